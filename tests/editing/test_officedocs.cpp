/*
 * Runs the Word, Excel and PowerPoint creators against real files and checks the path returned,
 * the bytes written, the messages shown and the program started. initTestCase() makes the
 * templates once; init() then sets up options, register, target folder, launcher recorder and
 * message script anew for each test. Most tests go through make(), which picks a creator by name
 * and fills in the arguments that do not vary. Answers to message boxes must be queued before the
 * creator is called, since it asks while it runs.
 */
#include "support/testmain.h"
#include "support/files.h"

#include "docfixture.h"
#include "support/providers.h"

#include "editing/officedocs.h"
#include "platform/apperror.h"
#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "platform/office.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace docfixture;

namespace {
// Tests read a made document back and compare its first eight bytes with these, so a file with the
// right extension but other contents does not pass.
const QByteArray kOleMagic = QByteArray::fromHex("d0cf11e0a1b11ae1");

using CreatorFn = std::optional<QString> (*)(const QString &, const QVariant &, const QVariant &, const QString &,
                                             const QString &);
// The creators share one signature, which lets a data row choose one by its name. Any name other
// than Word or Excel ends up at PowerPoint, a misspelt one too.
CreatorFn creator(const QString &app)
{
    if (app == QLatin1String("Word"))
        return CreateWordDocument;
    if (app == QLatin1String("Excel"))
        return CreateExcelWorkbook;
    return CreatePowerPointPresentation;
}
}

class OfficeDocsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_templates;  // made once: conversions take a while
    std::unique_ptr<testing::TestRegister> m_reg;
    // Replaced by init(), which also deletes the previous directory. Each test starts from number
    // 124 again, so a leftover AGR00124 file would be taken for an existing document.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Holds the programs started since init(); tests use it to tell whether a document was opened.
    std::unique_ptr<Launcher::Recorder> m_opener;
    qint32 m_agr = 0;

    QString templatePath(const char *name) const { return m_templates.filePath(QLatin1String(name)); }
    QString inFolder(const QString &name) const { return m_folder->filePath(name); }

    // Description, folder and category are fixed, so the template and the registration index are
    // what a test varies. The index matters for naming style 2 and may stay empty otherwise.
    std::optional<QString> make(const QString &app, const QVariant &templateValue, const QString &regIndex = QString())
    {
        return creator(app)(QStringLiteral("Letter"), m_folder->path(), templateValue, QString::number(m_agr),
                            regIndex);
    }

private slots:
    void initTestCase()
    {
        // The sentence in this letter is what wordFromItsTemplate() looks for later, so the two
        // texts must stay the same.
        const QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text><text:p>Dear committee</text:p></office:text></office:body>
</office:document>
)";
        QVERIFY(testing::writeFile(templatePath("letter.fodt"), text));
        // The Word template is produced by converting the flat XML letter, so no binary file has
        // to be kept with the tests. It needs a working Office, as do most of the tests below.
        Office::convert(templatePath("letter.fodt"), templatePath("letter.dot"));
        Office::createFile(Office::Kind::Presentation, QString(), templatePath("slides.pot"));
    }

    void init()
    {
        freshOptions();
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        m_agr = m_reg->addCategory(QStringLiteral("Agreements"), QStringLiteral("AGR"));
        setOption(QStringLiteral("FileNumber"), QStringLiteral(" 124"));
        m_folder = std::make_unique<QTemporaryDir>();
        m_opener = std::make_unique<Launcher::Recorder>();
        MessageBoxScript::begin();
    }
    void cleanup()
    {
        MessageBoxScript::end();
        m_opener.reset();
        m_reg.reset();
    }

    void wordFromItsTemplate()
    {
        const auto path = make(QStringLiteral("Word"), templatePath("letter.dot"));
        QVERIFY(path);
        QCOMPARE(*path, inFolder(QStringLiteral("AGR00124.doc")));
        QVERIFY(testing::readFile(*path).startsWith(kOleMagic));
        QVERIFY(MessageBoxScript::shown().isEmpty());
        // One start is expected, with the new path as its sole argument; a second entry would mean
        // that the document was opened twice.
        QCOMPARE(m_opener->started().size(), 1);
        QCOMPARE(m_opener->started()[0].program, QStringLiteral("xdg-open"));
        QCOMPARE(m_opener->started()[0].arguments, QStringList{*path});

        // The words cannot be searched for reliably in the binary document, so it is converted to
        // plain text first. Finding the sentence proves that the template was used and not just an
        // empty document made.
        Office::convert(*path, inFolder(QStringLiteral("check.txt")));
        QVERIFY(testing::readFile(inFolder(QStringLiteral("check.txt"))).contains("Dear committee"));
    }

    void missingTemplate_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<int>("answer");
        // Word and Excel ask before going on without their template. PowerPoint does not, and its
        // case is in withoutTemplateOrWithoutWarning().
        QTest::newRow("Word, OK") << "Word" << int(vbOK);
        QTest::newRow("Word, Cancel") << "Word" << int(vbCancel);
        QTest::newRow("Excel, OK") << "Excel" << int(vbOK);
        QTest::newRow("Excel, Cancel") << "Excel" << int(vbCancel);
    }
    void missingTemplate()
    {
        QFETCH(QString, app);
        QFETCH(int, answer);
        // Lies in the folder just made for this test, so the file cannot exist.
        const QString missing = m_folder->filePath(QStringLiteral("gone.dot"));
        MessageBoxScript::queue(answer);
        const auto path = make(app, missing);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Can't achieve desired template ") + missing
                                    + QStringLiteral(".\r\n\r\nIf you want to continue without template click OK"));
        QCOMPARE(shown[0].title, QStringLiteral("Warning: Desired template not found"));
        // vbDefaultButton2 makes Cancel the default, so going on without the template takes a
        // deliberate choice.
        QCOMPARE(shown[0].style, int(vbOKCancel | vbCritical | vbDefaultButton2));
        const QString expected = inFolder(app == QLatin1String("Word") ? QStringLiteral("AGR00124.doc")
                                                                       : QStringLiteral("AGR00124.xls"));
        // OK makes a plain document and opens it. Cancel returns no path, and neither a file nor a
        // started program may be left behind.
        if (answer == vbOK) {
            QCOMPARE(path, std::optional<QString>(expected));
            QVERIFY(testing::readFile(expected).startsWith(kOleMagic));
            QCOMPARE(m_opener->started().size(), 1);
        } else {
            QVERIFY(!path);
            QVERIFY(!QFile::exists(expected));
            QVERIFY(m_opener->started().isEmpty());
        }
        // The file number is used either way.
        QCOMPARE(option(QStringLiteral("FileNumber")), QStringLiteral(" 125"));
    }

    void withoutTemplateOrWithoutWarning_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QVariant>("templateValue");
        QTest::addColumn<QString>("name");
        QTest::newRow("Word, Null") << "Word" << QVariant() << "AGR00124.doc";
        QTest::newRow("Excel, empty") << "Excel" << QVariant(QString()) << "AGR00124.xls";
        // The missing template is passed over without a message and a presentation is still made.
        QTest::newRow("PowerPoint, missing: no word") << "PowerPoint" << QVariant("/nowhere/x.pot") << "AGR00124.ppt";
        QTest::newRow("PowerPoint, template") << "PowerPoint" << QVariant("slides.pot") << "AGR00124.ppt";
    }
    void withoutTemplateOrWithoutWarning()
    {
        QFETCH(QString, app);
        QFETCH(QVariant, templateValue);
        QFETCH(QString, name);
        // The row carries just the bare file name; the full path in the temporary template
        // directory is put in here.
        if (templateValue.toString() == QLatin1String("slides.pot"))
            templateValue = templatePath("slides.pot");
        const auto path = make(app, templateValue);
        QCOMPARE(path, std::optional<QString>(inFolder(name)));
        // QCOMPARE has left the test if the path was absent, so it can be dereferenced here.
        QVERIFY(testing::readFile(*path).startsWith(kOleMagic));
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void takenPathStopsBeforeOffice_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("Word") << "Word" << "AGR00124.doc" << "Can't create a file";
        QTest::newRow("Excel") << "Excel" << "AGR00124.xls" << "Can't create a file. Try again.";
        QTest::newRow("PowerPoint") << "PowerPoint" << "AGR00124.ppt" << "Can't create a file";
    }
    void takenPathStopsBeforeOffice()
    {
        QFETCH(QString, app);
        QFETCH(QString, name);
        // Occupies the very path that number 124 leads to, with contents that would show any
        // overwriting.
        QVERIFY(testing::writeFile(inFolder(name), "mine"));
        // The same Word template is passed to all three creators, which does not matter as they
        // stop at the taken path. Just one message appears, so nothing is asked about the template
        // either.
        QVERIFY(!make(app, templatePath("letter.dot")));
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("The File with name ") + inFolder(name)
                                    + QStringLiteral(" exist. Depending on the File Name style, check Doc. "
                                                     "Description, Registration Index or other parameters."));
        // The titles differ by program, Excel adding "Try again.", so they come from the row while
        // the text is shared.
        QTEST(shown[0].title, "title");
        QCOMPARE(shown[0].style, int(vbOKOnly | vbCritical));
        QCOMPARE(testing::readFile(inFolder(name)), QByteArray("mine"));
        QVERIFY(m_opener->started().isEmpty());
        // Pressing again takes the next number and succeeds.
        QCOMPARE(option(QStringLiteral("FileNumber")), QStringLiteral(" 125"));
        // replace() changes name itself, so from here on it stands for the second document, for
        // example AGR00125.doc.
        QCOMPARE(make(app, QVariant()), std::optional<QString>(inFolder(name.replace("124", "125"))));
    }

    void wildcardsAreOrdinaryCharacters()
    {
        setOption(QStringLiteral("FileName"), QStringLiteral("2"));
        // As a wildcard pattern, "A*.doc" would match this file and the creator would report the
        // path as taken. Style 2 keeps the star in the name, so the check for an existing file has
        // to compare it literally.
        QVERIFY(testing::writeFile(inFolder(QStringLiteral("AB.doc")), "other"));
        const auto path = make(QStringLiteral("Word"), QVariant(), QStringLiteral("A*"));
        QCOMPARE(path, std::optional<QString>(inFolder(QStringLiteral("A*.doc"))));
        QVERIFY(testing::readFile(*path).startsWith(kOleMagic));
        QCOMPARE(testing::readFile(inFolder(QStringLiteral("AB.doc"))), QByteArray("other"));
    }

    // The category's folder is a file: the error says so, not that the
    // folder does not exist, and nothing is made or opened.
    void folderThatIsAFileIsNamed()
    {
        const QString plain = inFolder(QStringLiteral("plain.txt"));
        QVERIFY(testing::writeFile(plain, "text"));
        QString description;
        try {
            // Called directly because make() passes the temporary folder, and this test needs a
            // file in its place.
            CreateWordDocument(QStringLiteral("Letter"), plain, QVariant(), QString::number(m_agr), QString());
        } catch (const AppError &e) {
            QVERIFY(Office::isOfficeError(e));
            description = e.description();
        }
        // If nothing was thrown, the description is still empty and this check fails, so a missing
        // exception does not go unnoticed.
        QVERIFY2(description.contains(plain + QStringLiteral(" is a file, not a folder")), qPrintable(description));
        QCOMPARE(testing::readFile(plain), QByteArray("text"));
        QVERIFY(m_opener->started().isEmpty());
    }

    void officeMissingIsAnErrorBeforeAnyQuestion()
    {
        QTemporaryDir emptyBin;
        // Programs are found through PATH, so pointing it at an empty directory makes Office look
        // uninstalled. The variable belongs to the whole process and later tests need the old
        // value.
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", emptyBin.path().toLocal8Bit());
        qint32 number = 0;
        try {
            // The template is missing too, which would normally bring up the question for Word.
            // Getting the error and no message shows that Office is looked for first.
            make(QStringLiteral("Word"), m_folder->filePath(QStringLiteral("gone.dot")));
        } catch (const AppError &e) {
            number = e.number();
            QVERIFY(Office::isOfficeError(e));
        }
        // Put back before the comparisons, because a failing QCOMPARE leaves the function at once.
        qputenv("PATH", savedPath);
        QCOMPARE(number, Office::kOfficeMissing);
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(!QFile::exists(inFolder(QStringLiteral("AGR00124.doc"))));
    }
};

PM_TEST(OfficeDocsTest)
#include "test_officedocs.moc"
