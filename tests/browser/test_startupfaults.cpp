#include "support/testenv.h"
#include "support/testmain.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sys/resource.h>

// The program itself, started on a disk where no file can grow (the
// file-size limit at 0): its first writes fail and are reported, and the
// signal SIGXFSZ does not end it.
class StartupFaultsTest : public QObject
{
    Q_OBJECT

    testing::TestEnv env;  // the child inherits this private world

private slots:
    void fileSizeLimitDoesNotEndTheProgram()
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/parchmoria");
        if (!QFileInfo(program).isExecutable())
            QSKIP("the program is not built");
        QProcess process;
        process.setChildProcessModifier([] {
            rlimit none {};
            ::getrlimit(RLIMIT_FSIZE, &none);
            none.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &none);
        });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        // Its first-run writes come at once; it is then waiting on the user.
        const bool ended = process.waitForFinished(4000);
        if (ended) {
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            return;
        }
        process.kill();
        process.waitForFinished();
    }
};

PM_TEST(StartupFaultsTest)
#include "test_startupfaults.moc"
