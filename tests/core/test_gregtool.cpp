/*
 * Reads text values through gRegTool().GetRegStr from registry hives kept as .reg text files, and
 * checks either the text returned or the AppError raised. Qt Test runs init and cleanup around
 * each data row, so a row starts with a new environment, a running message box script and a
 * freshly written current-user hive. Failures are expected as 0x80047148 plus a system code, with
 * the code coming from the data table.
 */
#include "support/files.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "core/globals.h"
#include "core/gregtool.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"

#include <QTest>

class GRegToolTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<testing::TestEnv>();
        MessageBoxScript::begin();
        // Only the current-user hive gets a file; the machine hive row further down depends on
        // that. Blank holds an empty text, while Hollow is a text value with no bytes, not even a
        // closing NUL, and both must read as empty.
        QVERIFY(testing::writeFile(Registry::hiveFilePath(HKEY_CURRENT_USER),
                                   "Windows Registry Editor Version 5.00\n\n"
                                   "[HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics]\n"
                                   "\"Shell Icon Size\"=\"32\"\n"
                                   "\"Blank\"=\"\"\n"
                                   "\"Hollow\"=hex(1):\n"));
    }
    void cleanup()
    {
        MessageBoxScript::end();
        m_env.reset();
    }

    void readsTextValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The name is in lower case on purpose: the file has "Shell Icon Size", so the lookup must
        // ignore case.
        QTest::newRow("text") << QStringLiteral("shell icon size") << QStringLiteral("32");
        QTest::newRow("empty text") << QStringLiteral("Blank") << QString();
        QTest::newRow("no data at all") << QStringLiteral("Hollow") << QString();
    }
    void readsTextValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(gRegTool().GetRegStr(QStringLiteral("Control Panel\\Desktop\\WindowMetrics"), name, HKEY_CURRENT_USER),
                 expected);
    }

    void failuresRaiseTheSystemError_data()
    {
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QString>("name");
        QTest::addColumn<HKEY>("hive");
        QTest::addColumn<qint32>("code");
        const QString metrics = QStringLiteral("Control Panel\\Desktop\\WindowMetrics");
        QTest::newRow("missing value") << metrics << QStringLiteral("Missing") << HKEY_CURRENT_USER << 2;
        QTest::newRow("missing key") << QStringLiteral("Control Panel\\None") << QStringLiteral("A") << HKEY_CURRENT_USER << 2;
        QTest::newRow("machine hive without file") << metrics << QStringLiteral("Shell Icon Size") << HKEY_LOCAL_MACHINE << 2;
        // A handle that is neither of the two hives gives 6, which keeps it apart from a known
        // hive without a file, which gives 2.
        QTest::newRow("no such hive") << metrics << QStringLiteral("Shell Icon Size") << HKEY(0x80000003u) << 6;
    }
    void failuresRaiseTheSystemError()
    {
        QFETCH(QString, keyPath);
        QFETCH(QString, name);
        QFETCH(HKEY, hive);
        QFETCH(qint32, code);
        try {
            gRegTool().GetRegStr(keyPath, name, hive);
            // QFAIL records the failure and returns, so the catch block below is reached only by a
            // raised AppError.
            QFAIL("no error raised");
        } catch (const AppError &error) {
            // The base does not fit a positive qint32, so it is cast first and the code added to
            // the negative number: code 2 gives 0x8004714A.
            QCOMPARE(error.number(), qint32(0x80047148u) + code);
            QVERIFY(error.source().endsWith(QStringLiteral(".Windows")));
            QVERIFY(!error.description().isEmpty());
        }
    }

    void damagedHiveRaisesItsCode()
    {
        // Replaces the good file from init. The text lacks the header line, so the read ends in
        // 1009 and not in the 2 of a missing key or value.
        QVERIFY(testing::writeFile(Registry::hiveFilePath(HKEY_CURRENT_USER), "not a registry file\n"));
        try {
            gRegTool().GetRegStr(QStringLiteral("Control Panel"), QStringLiteral("A"), HKEY_CURRENT_USER);
            QFAIL("no error raised");
        } catch (const AppError &error) {
            QCOMPARE(error.number(), qint32(0x80047148u) + 1009);
            QCOMPARE(error.description(), QStringLiteral("The configuration registry database is corrupt.\r\n"));
        }
        // Besides raising, the read has put up one message box, which the script begun in init has
        // recorded.
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
    }

private:
    std::unique_ptr<testing::TestEnv> m_env;
};

PM_TEST(GRegToolTest)
#include "test_gregtool.moc"
