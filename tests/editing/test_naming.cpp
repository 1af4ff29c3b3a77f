/*
 * Checks how names and paths of new documents are built from a category, a running file number and
 * the stored options. init() gives each test a new register with one category and sets the stored
 * number to 124, so the first numbered name ends in 00124 and leaves 125 behind.
 * NextFileNumberName() is called directly, while BuildNewDocPath() is mostly reached through
 * name(), which strips the folder and extension again. Options carry the state between test and
 * code: they are set before a call and read back after it, because the number moves on even where
 * no path comes out.
 */
#include "support/testmain.h"

#include "docfixture.h"
#include "support/errors.h"
#include "support/providers.h"

#include "editing/cdocfilename.h"
#include "editing/regindex.h"
#include "platform/appfolders.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using namespace docfixture;
using testing::raisedNumber;

namespace {
// Opening with WriteOnly empties an existing file, so the INI file ends up with this one section
// and entry. The QFile closes as the function returns, which puts the text on disk before a path
// is built from it.
void writeAllDocs(const QString &folder)
{
    QFile ini(AppFolders::windowsDirectory() + QStringLiteral("/parchmoria.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Vellsect]\r\nAllDocs=" + folder.toUtf8() + "\r\n");
}
}

class NamingTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<testing::TestRegister> m_reg;
    // Key of the Agreements category, inserted anew by init(); name() passes it on as text.
    qint32 m_agr = 0;

    // Takes variants rather than strings so that a row can hold Null as well as an empty title or
    // mnemonic; the two lead to different names.
    qint32 addCategory(const QVariant &title, const QVariant &mnemonic)
    {
        return m_reg->insert(QStringLiteral("tbl_Document_Categories"),
                             {{QStringLiteral("DokKategorija"), title}, {QStringLiteral("Mnemonic"), mnemonic}});
    }

    QString name(const QString &style, const QString &description, const QString &regIndex = QString())
    {
        setOption(QStringLiteral("FileName"), style);
        const auto path = BuildNewDocPath(description, QStringLiteral(".doc"), QStringLiteral("/docs"),
                                          QString::number(m_agr), regIndex);
        return path ? path->mid(6, path->size() - 10) : QStringLiteral("<none>");
    }

private slots:
    void init()
    {
        freshOptions();
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        MessageBoxScript::begin();
        m_agr = addCategory(QStringLiteral("Agreements"), QStringLiteral("AGR"));
        setOption(QStringLiteral("FileNumber"), QStringLiteral(" 124"));
    }
    void cleanup()
    {
        MessageBoxScript::end();
        m_reg.reset();
    }

    void categoryCodeAndFileNumber_data()
    {
        QTest::addColumn<QVariant>("title");
        QTest::addColumn<QVariant>("mnemonic");
        QTest::addColumn<QString>("name");
        // The mnemonic wins over the title; without one, Null or empty, the first three letters of
        // the title serve. A Null title gives the fixed code WMN, but an empty title gives no code
        // at all. The number is padded to five digits.
        QTest::newRow("mnemonic") << QVariant("Agreements") << QVariant("AGR") << "AGR00124";
        QTest::newRow("title") << QVariant("Contracts") << QVariant() << "Con00124";
        QTest::newRow("empty mnemonic") << QVariant("Contracts") << QVariant("") << "Con00124";
        QTest::newRow("title Null") << QVariant() << QVariant() << "WMN00124";
        QTest::newRow("title empty") << QVariant("") << QVariant() << "00124";
        // Three characters are taken, not three bytes: the first two letters need two bytes each
        // in UTF-8.
        QTest::newRow("non-ASCII title") << QVariant("Ąžuolas") << QVariant() << "Ąžu00124";
    }
    void categoryCodeAndFileNumber()
    {
        QFETCH(QVariant, title);
        QFETCH(QVariant, mnemonic);
        // init() has already stored a category titled Agreements, so the test must use the key
        // returned here and not look the row up by title.
        const qint32 id = addCategory(title, mnemonic);
        QTEST(NextFileNumberName(id), "name");
        QCOMPARE(option(QStringLiteral("FileNumber")), QStringLiteral(" 125"));
    }

    void fileNumberLimits()
    {
        // Past the 16-bit range the numbering goes on.
        setOption(QStringLiteral("FileNumber"), QStringLiteral(" 32767"));
        QCOMPARE(NextFileNumberName(m_agr), QStringLiteral("AGR32767"));
        QCOMPARE(option(QStringLiteral("FileNumber")), QStringLiteral(" 32768"));
        setOption(QStringLiteral("FileNumber"), QStringLiteral(" 2147483647"));
        // 2147483647 is the largest 32-bit signed value, so the next number cannot be formed. The
        // error has to come before the option is written, and the stored text therefore stays as
        // it was.
        QCOMPARE(raisedNumber([&] { NextFileNumberName(m_agr); }), RuntimeErr::Overflow);
        QCOMPARE(option(QStringLiteral("FileNumber")), QStringLiteral(" 2147483647"));
        setOption(QStringLiteral("FileNumber"), QStringLiteral("Not Found"));
        // Style 1 puts no file number into the name, yet an unreadable number still fails the
        // call, because the number is taken whatever the style.
        QCOMPARE(raisedNumber([&] { name(QStringLiteral("1"), QStringLiteral("Letter")); }), RuntimeErr::TypeMismatch);
        // FileNumber still holds "Not Found" here, so getting the missing-record error shows that
        // the category is looked up before the number is converted.
        QCOMPARE(raisedNumber([&] { NextFileNumberName(m_agr + 50); }), kNoCurrentRecord);
        // A readable number is stored again so that the mismatch below comes from the empty
        // category key. The Null folder is not the cause, as folders() shows that one is accepted.
        setOption(QStringLiteral("FileNumber"), QStringLiteral(" 5"));
        QCOMPARE(raisedNumber([&] {
                     BuildNewDocPath(QStringLiteral("x"), QStringLiteral(".doc"), QVariant(), QString(), QString());
                 }),
                 RuntimeErr::TypeMismatch);
    }

    void namingStyles_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("regIndex");
        QTest::addColumn<QString>("pattern");  // of the name without extension
        // Exactly 25 characters, the longest description that style 1 keeps whole. The next row
        // adds 15 more and expects the same name.
        const QString x25 = QStringLiteral("Letter to the ministry ab");
        QTest::newRow("0") << "0" << "Letter" << "AGR-20011123/5" << "AGR00124";
        QTest::newRow("1 short") << "1" << "Letter" << "" << "Letter [0-9]{1,3}";
        QTest::newRow("1 exactly 25") << "1" << x25 << "" << QRegularExpression::escape(x25) + " [0-9]{1,3}";
        QTest::newRow("1 first 25 of 40") << "1" << x25 + "cdefghijklmnopq" << "" << QRegularExpression::escape(x25) + " [0-9]{1,3}";
        // The emoji is one character but two UTF-16 units. Cutting after 25 units would keep 24
        // letters and half of the emoji; cutting after 25 characters keeps it whole and drops
        // "bcd".
        QTest::newRow("1 characters, not units") << "1" << QString(24, 'a') + "😀bcd" << "" << QString(24, 'a') + "😀 [0-9]{1,3}";
        QTest::newRow("1 slash and control") << "1" << "Order 12/3\tnow" << "" << "Order 12p3pnow [0-9]{1,3}";
        QTest::newRow("1 keeps others") << "1" << "A.b,c:(d)" << "" << "A\\.b,c:\\(d\\) [0-9]{1,3}";
        // Style 2 names the file after the registration index and turns each refused character
        // into "p", one for one: "AGR.01:(7)" becomes "AGRp01pp7p", with two in a row for ":(".
        QTest::newRow("2") << "2" << "x" << "12/2001-05" << "12p2001-05";
        QTest::newRow("2 brackets") << "2" << "x" << "AGR.01:(7)" << "AGRp01pp7p";
        QTest::newRow("2 the nineteen") << "2" << "x" << "'!~@#$%^&/\\()<>.,:;" << "p{19}";
        QTest::newRow("2 kept") << "2" << "x" << "A b?*\"|_-" << "A b\\?\\*\"\\|_-";
        QTest::newRow("2 control") << "2" << "x" << "A\nB" << "ApB";
        QTest::newRow("other style") << "3" << "x" << "AGR/1" << "";
        QTest::newRow("style missing") << "Not Found" << "x" << "AGR/1" << "";
    }
    void namingStyles()
    {
        QFETCH(QString, style);
        QFETCH(QString, description);
        QFETCH(QString, regIndex);
        QFETCH(QString, pattern);
        const QString made = name(style, description, regIndex);
        // The pattern is anchored so that the whole name must match; unanchored, the empty
        // patterns of the last two rows would accept any name.
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(made).hasMatch(),
                 qPrintable(made));
        // Every style takes a file number.
        QCOMPARE(option(QStringLiteral("FileNumber")), QStringLiteral(" 125"));
        if (style == QLatin1String("1")) {
            // The description may contain spaces itself, so the number is taken from the last
            // field. The range check is still needed, because the pattern alone would let 0 or 000
            // through.
            const int number = made.section(QLatin1Char(' '), -1).toInt();
            QVERIFY(number >= 1 && number <= 999);
        }
    }

    void emptyIndexStopsStyle2()
    {
        QCOMPARE(name(QStringLiteral("2"), QStringLiteral("x"), QString()), QStringLiteral("<none>"));
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Can't create a file, because the Registration Index is empty. "
                                               "Enter valid Registration Index, please."));
        QCOMPARE(shown[0].title, QStringLiteral("The file name must be like Registration Index"));
        QCOMPARE(shown[0].style, int(vbOKOnly | vbCritical));
        // The number is used up although no path was returned, so a second try would start from
        // 125.
        QCOMPARE(option(QStringLiteral("FileNumber")), QStringLiteral(" 125"));
    }

    void folders_data()
    {
        QTest::addColumn<QVariant>("folder");
        QTest::addColumn<QString>("allDocs");  // "-" for none in the INI file
        QTest::addColumn<QString>("path");
        QTest::newRow("folder") << QVariant("/srv/docs") << "-" << "/srv/docs/AGR00124.doc";
        QTest::newRow("trailing slash: one") << QVariant("/srv/docs/") << "-" << "/srv/docs/AGR00124.doc";
        // AllDocs is set here to show that it is not consulted: an empty folder is a value of its
        // own and gives a path at the root, while Null asks for the fallback.
        QTest::newRow("empty folder unchanged") << QVariant("") << "/srv/all" << "/AGR00124.doc";
        QTest::newRow("Null takes AllDocs") << QVariant() << "/srv/all" << "/srv/all/AGR00124.doc";
        // homeRoot() is joined to the name without a slash, so it has to end in one itself.
        QTest::newRow("Null, no AllDocs") << QVariant() << "-" << AppFolders::homeRoot() + "AGR00124.doc";
    }
    void folders()
    {
        QFETCH(QVariant, folder);
        QFETCH(QString, allDocs);
        if (allDocs != QLatin1String("-"))
            writeAllDocs(allDocs);
        QTEST(*BuildNewDocPath(QStringLiteral("x"), QStringLiteral(".doc"), folder, QString::number(m_agr), QString()),
              "path");
        // The INI file outlives a row unless it is removed, and the last row needs it gone to
        // reach the fallback to homeRoot().
        QFile::remove(AppFolders::windowsDirectory() + QStringLiteral("/parchmoria.ini"));
    }

    void existsMessage()
    {
        QCOMPARE(FileExistsMessage(QStringLiteral("/d/AGR00124.doc")),
                 QStringLiteral("The File with name /d/AGR00124.doc exist. Depending on the File Name style, "
                                "check Doc. Description, Registration Index or other parameters."));
    }
};

// The moc file has to be included below because the Q_OBJECT class is defined in a .cpp file, not
// in a header.
PM_TEST(NamingTest)
#include "test_naming.moc"
