/*
 * Runs /bin/sh through Launcher::run to check its two outcomes: a program that outlives its time
 * limit is ended together with its child, and one that finishes hands back its exit code and
 * output. The checks read /proc, so they need Linux.
 */
#include "support/testmain.h"

#include "platform/launcher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {
// Whether a process still runs (a zombie waiting to be reaped counts as ended).
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The program name stands in parentheses and may itself contain one, so the last is taken. In
    // "12 (sh) S" it is at index 6 and the state letter at 8.
    const int close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line.at(close + 2) != 'Z';
}
}  // namespace

class LauncherTest : public QObject
{
    Q_OBJECT

private slots:
    void timeOutEndsWhatTheProgramStarted()
    {
        // A wrapper that starts the real work as its child and waits, as
        // LibreOffice's does.
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("child.pid"));
        // sh hands pidFile to the script as $0. The child sleeps 30 seconds against a limit of
        // 1000 ms.
        const Launcher::RunResult result =
            Launcher::run(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QStringLiteral("sleep 30 & echo $! > \"$0\"; wait"), pidFile}, 1000);
        QVERIFY(result.started);
        QVERIFY(!result.finished);

        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const qint64 child = file.readAll().trimmed().toLongLong();
        QVERIFY(child > 0);
        QElapsedTimer waited;
        waited.start();
        // The child may take a moment to end, so it gets up to 3 seconds.
        while (running(child) && waited.elapsed() < 3000)
            QTest::qWait(50);
        // Remembered before the kill, so a leftover child is cleared away and still fails the
        // test.
        const bool lingered = running(child);
        if (lingered)
            ::kill(pid_t(child), SIGKILL);
        QVERIFY(!lingered);
    }

    void finishedProgramGivesItsOutput()
    {
        const Launcher::RunResult result =
            Launcher::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo said; exit 3")}, 5000);
        QVERIFY(result.started && result.finished);
        QCOMPARE(result.exitCode, 3);
        QCOMPARE(result.output.trimmed(), QStringLiteral("said"));
    }
};

PM_TEST(LauncherTest)
#include "test_launcher.moc"
