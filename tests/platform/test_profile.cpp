/*
 * Checks the reading and writing of INI files through Profile, against files the tests write byte
 * by byte. Reading covers how names are matched, how values are trimmed and unquoted, and how the
 * result is cut to a buffer size; writing covers what stays untouched, new files, and line breaks
 * in values. A fresh TestEnv before each run supplies the folders, so a file left by one test
 * cannot reach the next.
 */
#include "support/files.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "platform/profile.h"

#include <QFile>
#include <QTest>

class ProfileTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row as well, so the rows of
    // readsWithTheOldRules also start from a new environment.
    void init() { m_env = std::make_unique<testing::TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void windowsDirectoryIsTheConfiguredFolder()
    {
        QCOMPARE(Profile::windowsDirectory(), m_env->path(QStringLiteral("windows")));
    }

    void readsWithTheOldRules_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("expected");
        const QString section = QStringLiteral("Vellsect");
        // The size counts the closing NUL, as in the Windows call: a size of 4 leaves 3
        // characters, so /docs/ becomes /do.
        QTest::newRow("plain") << section << QStringLiteral("AllDocs") << 255 << QStringLiteral("/docs/");
        QTest::newRow("names without case") << QStringLiteral("VELLSECT") << QStringLiteral("alldocs") << 255 << QStringLiteral("/docs/");
        QTest::newRow("blanks around dropped") << section << QStringLiteral("Company") << 255 << QStringLiteral("Acme  Ltd");
        // The file has Name=\"\"Jonas\" P\". Only the outer pair goes, and the quotes around Jonas
        // stay.
        QTest::newRow("one pair of quotes dropped") << section << QStringLiteral("Name") << 255 << QStringLiteral("\"Jonas\" P");
        QTest::newRow("single quotes too") << section << QStringLiteral("City") << 255 << QStringLiteral("Vilnius");
        // An opening ' and a closing \" are no pair, so both stay.
        QTest::newRow("unmatched quotes kept") << section << QStringLiteral("Country") << 255 << QStringLiteral("'LT\"");
        QTest::newRow("empty value") << section << QStringLiteral("State") << 255 << QString();
        // A key that is there but blank gives an empty text; the default is only for a key that is
        // not found.
        QTest::newRow("a lone blank is empty") << section << QStringLiteral("Postal_Code") << 255 << QString();
        QTest::newRow("cut to the buffer") << section << QStringLiteral("AllDocs") << 4 << QStringLiteral("/do");
        QTest::newRow("missing key") << section << QStringLiteral("Network") << 255 << QStringLiteral("dflt");
        QTest::newRow("comment is no key") << section << QStringLiteral(";Hidden") << 255 << QStringLiteral("dflt");
        QTest::newRow("key of another section") << section << QStringLiteral("Other") << 255 << QStringLiteral("dflt");
        // The file has both [ Second ] and [second]. Blanks inside the brackets and case do not
        // count, so both match, and the first one gives A=1.
        QTest::newRow("first section of the name wins") << QStringLiteral("Second") << QStringLiteral("A") << 255 << QStringLiteral("1");
        QTest::newRow("default cut too") << section << QStringLiteral("Network") << 3 << QStringLiteral("df");
    }
    void readsWithTheOldRules()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, size);
        QFETCH(QString, expected);
        const QString file = m_env->path(QStringLiteral("windows/parchmoria.ini"));
        // The byte order mark stands before the first comment and must not disturb what follows.
        // Other sits under [ Second ], so asking for it in Vellsect gives the default.
        QVERIFY(testing::writeFile(file,
                 "\xEF\xBB\xBF; company data\r\n"
                 "[Vellsect]\r\n"
                 "AllDocs=/docs/\r\n"
                 "  Company =  Acme  Ltd \t\r\n"
                 "Name=\"\"Jonas\" P\"\r\n"
                 "City='Vilnius'\r\n"
                 "Country='LT\"\r\n"
                 "State=\r\n"
                 "Postal_Code= \r\n"
                 ";Hidden=x\r\n"
                 "[ Second ]\r\n"
                 "A=1\r\n"
                 "Other=o\r\n"
                 "[second]\r\n"
                 "A=2\r\n"));
        QString out;
        // The default carries two trailing blanks, yet dflt is expected: they are dropped before
        // the cut, and a size of 3 then leaves df. The returned count leaves out the NUL.
        const int n = Profile::getString(section, key, QStringLiteral("dflt  "), &out, size, file);
        QCOMPARE(out, expected);
        QCOMPARE(n, int(expected.size()));
    }

    void missingFileGivesTheDefault()
    {
        QString out;
        // The count is 3, for c, the colon and one backslash.
        QCOMPARE(Profile::getString(QStringLiteral("Vellsect"), QStringLiteral("AllDocs"), QStringLiteral("c:\\"), &out, 255,
                                    m_env->path(QStringLiteral("windows/none.ini"))),
                 3);
        QCOMPARE(out, QStringLiteral("c:\\"));
    }

    void writesKeepEverythingElse()
    {
        const QString file = m_env->path(QStringLiteral("windows/parchmoria.ini"));
        // A line that is not UTF-8 and the file's CRLF line ends survive a write.
        const QByteArray before = "; notes \xE9t\xE9\r\n[vellsect]\r\nalldocs=/old/\r\nCompany=Acme\r\n\r\n[Other]\r\nX=1\r\n";
        QVERIFY(testing::writeFile(file, before));
        // The section and key are found without regard to case and keep the spelling they have in
        // the file; only the value changes.
        QVERIFY(Profile::writeString(QStringLiteral("Vellsect"), QStringLiteral("AllDocs"), QStringLiteral("/new/"), file));
        // A new key goes after the last entry of its section, ahead of the blank line that parts
        // it from [Other]. Its value, a single blank, is written as it is.
        QVERIFY(Profile::writeString(QStringLiteral("Vellsect"), QStringLiteral("Name"), QStringLiteral(" "), file));
        // An unknown section is added at the end of the file, with the file's own CRLF line ends.
        QVERIFY(Profile::writeString(QStringLiteral("Third"), QStringLiteral("Y"), QStringLiteral("2"), file));
        QCOMPARE(testing::readFile(file), QByteArray("; notes \xE9t\xE9\r\n[vellsect]\r\nalldocs=/new/\r\nCompany=Acme\r\nName= \r\n\r\n"
                                           "[Other]\r\nX=1\r\n[Third]\r\nY=2\r\n"));
        QString out;
        Profile::getString(QStringLiteral("Vellsect"), QStringLiteral("AllDocs"), QString(), &out, 255, file);
        QCOMPARE(out, QStringLiteral("/new/"));
    }

    void writeCreatesTheFile()
    {
        const QString file = m_env->path(QStringLiteral("windows/sub/parchmoria.ini"));
        // The folder sub does not exist yet and is created too. A new file gets plain LF line
        // ends, and the leading blank of the value is kept.
        QVERIFY(Profile::writeString(QStringLiteral("Vellsect"), QStringLiteral("Network"), QStringLiteral(" 1"), file));
        QCOMPARE(testing::readFile(file), QByteArray("[Vellsect]\nNetwork= 1\n"));
        // The lock file used for the write must not stay behind.
        QVERIFY(!QFile::exists(file + QStringLiteral(".lock")));
    }

    // A value never adds or changes another line: its line breaks are
    // written as blanks.
    void lineBreaksInAValueBecomeBlanks()
    {
        const QString file = m_env->path(QStringLiteral("windows/parchmoria.ini"));
        QVERIFY(testing::writeFile(file, "[Vellsect]\nAllDocs=/docs/\n"));
        const QString section = QStringLiteral("Vellsect");
        // CR LF counts as one break and gives one blank, while a lone CR or LF gives one each. The
        // break that ends the second value becomes a trailing blank.
        QVERIFY(Profile::writeString(section, QStringLiteral("Company"), QStringLiteral("Acme\r\nCity=Injected"), file));
        QVERIFY(Profile::writeString(section, QStringLiteral("Name"), QStringLiteral("a\rb\nAllDocs=/etc\n"), file));
        QCOMPARE(testing::readFile(file),
                 QByteArray("[Vellsect]\nAllDocs=/docs/\nCompany=Acme City=Injected\nName=a b AllDocs=/etc \n"));
        QString out;
        // City=Injected stayed part of the Company value, so there is no City key to find and the
        // default comes back.
        Profile::getString(section, QStringLiteral("City"), QStringLiteral("none"), &out, 255, file);
        QCOMPARE(out, QStringLiteral("none"));
        Profile::getString(section, QStringLiteral("AllDocs"), QString(), &out, 255, file);
        QCOMPARE(out, QStringLiteral("/docs/"));
    }

    // A file that cannot be written is left as it was, and the failure says why.
    void failedWriteSaysWhy()
    {
        const QString blocker = m_env->path(QStringLiteral("blocker"));
        QVERIFY(testing::writeFile(blocker, "a file where the folder should be"));
        QString why;
        // The folder of the target is an ordinary file, so no folder can be made there.
        QVERIFY(!Profile::writeString(QStringLiteral("Vellsect"), QStringLiteral("Company"), QStringLiteral("Acme"),
                                      blocker + QStringLiteral("/parchmoria.ini"), &why));
        QCOMPARE(why, QStringLiteral("cannot create the folder ") + blocker);
        QCOMPARE(testing::readFile(blocker), QByteArray("a file where the folder should be"));
    }

private:
    // Held by pointer so that init can build it anew and cleanup can destroy it between runs.
    std::unique_ptr<testing::TestEnv> m_env;
};

PM_TEST(ProfileTest)
#include "test_profile.moc"
