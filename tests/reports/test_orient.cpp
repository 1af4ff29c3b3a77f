/*
 * Checks that switching the page orientation changes the right printer's options and nothing else.
 * A test fakes the installed printers, may write an options file, calls SetLandscape or
 * SetPortrait, and then compares the raw file or the settings Spooler reads back. The options
 * file, the current printer and gOrientation outlive a single call, so init resets all three
 * before each test. LPDEST is process-wide as well, and is set and cleared by the one test that
 * needs it.
 */
#include "support/files.h"
#include "support/printers.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "platform/apperror.h"
#include "platform/spooler.h"
#include "reports/orient.h"

#include <QDir>
#include <QTest>
#include <memory>

// The orientation routines write the user's CUPS options (HOME/.cups/lpoptions
// in the test's folder); the installed printers are faked, so no spooler is
// asked.
class OrientTest : public QObject
{
    Q_OBJECT

    testing::TestEnv env;
    // Held by pointer so that it can be built from env when the run starts and dropped when it
    // ends. Declared after env, so env still exists when it goes.
    std::unique_ptr<testing::PrivateHome> home;

    QString optionsFile() const { return env.path(QStringLiteral("home/.cups/lpoptions")); }
    void writeOptions(const QByteArray &text)
    {
        // The folder has to be made here because init removes it before each test.
        QDir().mkpath(env.path(QStringLiteral("home/.cups")));
        QVERIFY(testing::writeFile(optionsFile(), text));
    }

private slots:
    void initTestCase()
    {
        home = std::make_unique<testing::PrivateHome>(env);
    }
    void cleanupTestCase() { home.reset(); }
    void init()
    {
        QDir(env.path(QStringLiteral("home/.cups"))).removeRecursively();
        // Drops the printer chosen so far, so that the next test makes its choice from its own
        // fake printers and options.
        Spooler::resetCurrent();
        gOrientation = 0;
    }

    void landscapeThenPortraitKeepsOtherOptions()
    {
        // The spooler's default is Lab and the options file names Office, so the two sources
        // cannot be mistaken for each other.
        Spooler::FakePrinters printers({QStringLiteral("Office"), QStringLiteral("Lab")}, QStringLiteral("Lab"));
        writeOptions("Default Office media=A4 sides=two-sided-long-edge printer-location=\"Room 1\"\n"
                     "Dest Lab orientation-requested=3\n"
                     "# kept as it is\n");
        QCOMPARE(Spooler::currentPrinter(), QStringLiteral("Office"));  // the user's default wins

        SetLandscape();
        QCOMPARE(gOrientation, qint16(2));
        QByteArray text = testing::readFile(optionsFile());
        // The whole text is compared to show what moves. On Office's line the old sides entry goes
        // and the new sides and orientation are added at the end, while media and the quoted
        // location with its space stay. The Lab line and the comment are left alone. Landscape is
        // 2 in gOrientation but 4 in the file.
        QCOMPARE(text, QByteArray("Default Office media=A4 printer-location=\"Room 1\" sides=one-sided "
                                  "orientation-requested=4\n"
                                  "Dest Lab orientation-requested=3\n"
                                  "# kept as it is\n"));
        Spooler::PrinterSettings now = Spooler::currentSettings();
        QCOMPARE(now.name, QStringLiteral("Office"));
        QCOMPARE(now.orientation, Spooler::kLandscape);
        QCOMPARE(now.duplex, Spooler::kSimplex);

        SetPortrait();
        QCOMPARE(gOrientation, qint16(1));
        now = Spooler::printerDefaults(QStringLiteral("Office"));
        QCOMPARE(now.orientation, Spooler::kPortrait);
        QCOMPARE(now.duplex, Spooler::kSimplex);
        QVERIFY(testing::readFile(optionsFile()).contains("printer-location=\"Room 1\""));
        QCOMPARE(Spooler::printerDefaults(QStringLiteral("Lab")).orientation, Spooler::kPortrait);
    }

    void defaultPrinterChoice_data()
    {
        QTest::addColumn<QString>("lpdest");
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QString>("expected");
        // A null lpdest stands for a variable that is not set, and empty options for no options
        // file at all.
        QTest::newRow("spooler's default") << QString() << QByteArray() << QStringLiteral("Lab");
        QTest::newRow("lpoptions default") << QString() << QByteArray("Default Office\n") << QStringLiteral("Office");
        QTest::newRow("LPDEST over lpoptions, instance dropped")
            << QStringLiteral("Office/draft") << QByteArray("Default Lab\n") << QStringLiteral("Office");
        QTest::newRow("last lpoptions default wins")
            << QString() << QByteArray("Default Lab\nDefault Office\n") << QStringLiteral("Office");
        // Neither Gone nor Away is among the fake printers, so the choice falls through both
        // sources to the spooler's Lab.
        QTest::newRow("uninstalled names skipped")
            << QStringLiteral("Gone") << QByteArray("Default Away\n") << QStringLiteral("Lab");
    }
    void defaultPrinterChoice()
    {
        QFETCH(QString, lpdest);
        QFETCH(QByteArray, options);
        QFETCH(QString, expected);
        Spooler::FakePrinters printers({QStringLiteral("Office"), QStringLiteral("Lab")}, QStringLiteral("Lab"));
        if (!options.isEmpty())
            writeOptions(options);
        if (!lpdest.isEmpty())
            qputenv("LPDEST", lpdest.toUtf8());
        const QString chosen = Spooler::currentPrinter();
        // Cleared before the comparison, because a failed QCOMPARE returns at once and would leave
        // LPDEST set for the rows that follow.
        qunsetenv("LPDEST");
        QCOMPARE(chosen, expected);

        // The second half checks that the setting is written for the same printer that was chosen.
        // Rows without LPDEST now have it set but empty, which must not change the outcome.
        qputenv("LPDEST", lpdest.toUtf8());
        SetLandscape();
        qunsetenv("LPDEST");
        QCOMPARE(Spooler::printerDefaults(expected).orientation, Spooler::kLandscape);
    }

    // A printer named on two lines: the setting written goes to the later
    // line, which is also the one read back.
    void printerOnTwoLinesReadsTheLaterOne()
    {
        Spooler::FakePrinters printers({QStringLiteral("Office")}, QStringLiteral("Office"));
        writeOptions("Default Office orientation-requested=3 sides=two-sided-long-edge\n"
                     "Dest Office orientation-requested=3\n");
        SetLandscape();
        // The earlier line keeps its 3, so the 4 must have gone to the later one. The earlier line
        // also still asks for two-sided printing, yet the settings read back below are simplex, as
        // the later line rules.
        QVERIFY(testing::readFile(optionsFile()).startsWith("Default Office orientation-requested=3 "));
        Spooler::resetCurrent();
        const Spooler::PrinterSettings settings = Spooler::printerDefaults(QStringLiteral("Office"));
        QCOMPARE(settings.orientation, Spooler::kLandscape);
        QCOMPARE(settings.duplex, Spooler::kSimplex);
        QCOMPARE(Spooler::currentSettings().orientation, Spooler::kLandscape);
    }

    void noPrinterChangesNothing()
    {
        // With no printer the orientation is still remembered in gOrientation, but there is no one
        // to write it for, so not even an empty options file may appear.
        Spooler::FakePrinters printers({}, QString());
        SetLandscape();
        QCOMPARE(gOrientation, qint16(2));
        QVERIFY(!QFile::exists(optionsFile()));
        QVERIFY(Spooler::currentSettings().name.isEmpty());
    }

    void unwritableOptionsRaise()
    {
        Spooler::FakePrinters printers({QStringLiteral("Office")}, QStringLiteral("Office"));
        // A plain file takes the place of the folder, so creating the folder must fail, whatever
        // rights the user running the test has.
        QVERIFY(testing::writeFile(env.path(QStringLiteral("home/.cups")), "not a folder"));
        try {
            SetPortrait();
            QFAIL("no error raised");
        } catch (const AppError &error) {
            QCOMPARE(error.number(), 482);
            QVERIFY(error.description().startsWith(QStringLiteral("Printer error")));
            // The cause, not a lock that was never the matter.
            QVERIFY2(error.description().endsWith(QStringLiteral("(cannot create the folder %1)").arg(env.path(QStringLiteral("home/.cups")))),
                     qPrintable(error.description()));
        }
        // Makes room again for the folder other tests create under this name.
        QFile::remove(env.path(QStringLiteral("home/.cups")));
    }
};

PM_TEST(OrientTest)
#include "test_orient.moc"
