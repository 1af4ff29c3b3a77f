#include "support/testmain.h"

#include "browser/form2.h"
#include "core/options.h"
#include "core/windowcommands.h"
#include "platform/messagebox.h"
#include "platform/treeview.h"

#include <QElapsedTimer>
#include <QTest>

// A workgroup register on a server that does not answer: the main window
// still comes up, quickly, and the tree reports the connection error and
// offers the settings instead of crashing or hanging.
class WorkgroupTest : public QObject
{
    Q_OBJECT

private slots:
    void unreachableServerIsReportedAtStartUp_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("no server at the socket") << QStringLiteral("host=/nonexistent/run dbname=parchmoria");
        QTest::newRow("host that never answers") << QStringLiteral("host=192.0.2.1 dbname=parchmoria connect_timeout=2");
    }
    void unreachableServerIsReportedAtStartUp()
    {
        QFETCH(QString, location);
        MessageBoxScript::begin();
        bool settingsShown = false;
        registerWindowCommand(QStringLiteral("frmSettings"), [&settingsShown](QWidget *) { settingsShown = true; });
        EnsureFirstRunOptions();
        SetRegValue(QStringLiteral("Provider"), QStringLiteral("PostgreSQL"));
        SetRegValue(QStringLiteral("DbLocation"), location);

        QElapsedTimer clock;
        clock.start();
        {
            Form2 form;
            QCOMPARE(form.acxTreeKategorijos()->nodeCount(), 0);
        }
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));

        // A server location is not a file: start-up keeps it as stored.
        QCOMPARE(GetRegValue(QStringLiteral("DbLocation")).toString(), location);
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        QVERIFY(!shown.isEmpty());
        const ShownMessage &report = shown.last();
        QCOMPARE(report.title, QStringLiteral("Connection to database error:"));
        QVERIFY2(report.text.startsWith(QStringLiteral("Error: -2147467259 ")), qPrintable(report.text));
        QVERIFY(settingsShown);
        registerWindowCommand(QStringLiteral("frmSettings"), {});
        MessageBoxScript::end();
    }
};

PM_TEST(WorkgroupTest)
#include "test_workgroup.moc"
