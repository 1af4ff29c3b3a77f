/*
 * Creates and converts files with the real LibreOffice, then puts small shell scripts named
 * soffice in its place for a hang and for an oversized result. Results are judged by the file's
 * first bytes, by its text after a further conversion, or by the number and words of the AppError
 * raised. The scripts are found through PATH, which PathOverride changes for a while; the time
 * bound in Office is shared too, so the failure test puts it back on both ways out.
 */
#include "support/testmain.h"
#include "support/faults.h"
#include "support/files.h"

#include "platform/apperror.h"
#include "platform/launcher.h"
#include "platform/office.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The signature of an OLE compound file, the container of the old .doc, .xls and .ppt formats, so
// one constant serves all three.
const QByteArray kOleMagic = QByteArray::fromHex("d0cf11e0a1b11ae1");

// Gives an empty array when the file cannot be opened and fewer bytes when it is short, so a
// missing or cut file fails the comparison with kOleMagic.
QByteArray head(const QString &path, int size = 8)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(size);
}

// A whole text document as one XML file, which a test can write without a zip archive. The marker
// goes in unescaped, so it must not contain & or <.
QByteArray flatText(const QByteArray &marker)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text><text:p>)" + marker + R"(</text:p></office:text></office:body>
</office:document>
)";
}

// The same for a spreadsheet, with the marker as the text of its only cell.
QByteArray flatSheet(const QByteArray &marker)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet><table:table table:name="Sheet1"><table:table-row>
 <table:table-cell office:value-type="string"><text:p>)" + marker + R"(</text:p></table:table-cell>
 </table:table-row></table:table></office:spreadsheet></office:body>
</office:document>
)";
}

// PATH holding only the given folder, for the length of a test.
class PathOverride
{
public:
    // The old value is saved before PATH is changed, and the destructor restores it on each way
    // out of a test, a failed check or an exception included.
    explicit PathOverride(const QString &folder) : m_saved(qgetenv("PATH")) { qputenv("PATH", folder.toLocal8Bit()); }
    ~PathOverride() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

// A stand-in soffice: the shell lines `output` make its output file in the
// folder "$2" it is given, and `last` runs at the end.
void writeStandInOffice(const QString &folder, const QByteArray &output, const QByteArray &last)
{
    // The script walks through its arguments; at --outdir the next one, \"$2\", is the output
    // folder, and the output commands run there and then. The last command runs after the loop and
    // so decides the exit status.
    const QString script = folder + QStringLiteral("/soffice");
    QVERIFY(testing::writeFile(script, "#!/bin/sh\n"
                  "while [ $# -gt 0 ]; do\n"
                  "  if [ \"$1\" = --outdir ]; then mkdir -p \"$2\"; " + output + "; fi\n"
                  "  shift\n"
                  "done\n" + last + "\n"));
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// One that writes half a file and then hangs.
void writeHangingOffice(const QString &folder)
{
    // exec replaces the shell, so killing the process ends the sleep itself and leaves no child
    // behind. sleep has a full path because the test leaves only the script's folder in PATH.
    writeStandInOffice(folder, "printf half > \"$2/source.doc\"", "exec /bin/sleep 30");
}

// One that makes a 200 KB file, free of the file-size limit the test puts on
// itself.
void writeBigOffice(const QString &folder)
{
    // The parentheses start a subshell, which keeps the lifted limit to this one write. The
    // closing true reports success, so the failure comes only when the result is saved.
    writeStandInOffice(folder, "(ulimit -f unlimited; head -c 200000 /dev/zero > \"$2/source.xls\")", "true");
}
}

class OfficeTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The tests of this class share one folder, and createFile refuses a target that exists, so
    // each new file needs a name of its own.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase keeps the other tests from running, so a machine without
        // LibreOffice gives one clear message.
        QVERIFY2(!Office::program().isEmpty(), "LibreOffice (soffice) must be installed: run scripts/setup");
        QVERIFY(m_dir.isValid());
    }

    void blankFilesInTheOldBinaryFormats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("document") << int(Office::Kind::Document) << QStringLiteral("blank.doc");
        QTest::newRow("workbook") << int(Office::Kind::Workbook) << QStringLiteral("blank.xls");
        QTest::newRow("presentation") << int(Office::Kind::Presentation) << QStringLiteral("blank.ppt");
    }
    void blankFilesInTheOldBinaryFormats()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        // An empty template path asks for a blank file.
        Office::createFile(Office::Kind(kind), QString(), path(name));
        QCOMPARE(head(path(name)), kOleMagic);
        // Only the new file is left in its folder: no temporary or lock file.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*") + name + QStringLiteral("*")},
                                              QDir::Files | QDir::Hidden),
                 QStringList{name});
    }

    void templatesGiveTheirContent()
    {
        // The old-format templates are made on the spot by converting flat XML; the extension of
        // the target sets the format.
        QVERIFY(testing::writeFile(path(QStringLiteral("letter.fodt")), flatText("Dear committee")));
        Office::convert(path(QStringLiteral("letter.fodt")), path(QStringLiteral("letter.dot")));
        QVERIFY(testing::writeFile(path(QStringLiteral("sheet.fods")), flatSheet("Budget line")));
        Office::convert(path(QStringLiteral("sheet.fods")), path(QStringLiteral("sheet.xlt")));

        Office::createFile(Office::Kind::Document, path(QStringLiteral("letter.dot")), path(QStringLiteral("AGR00124.doc")));
        Office::createFile(Office::Kind::Workbook, path(QStringLiteral("sheet.xlt")), path(QStringLiteral("AGR00125.xls")));
        QCOMPARE(head(path(QStringLiteral("AGR00124.doc"))), kOleMagic);
        QCOMPARE(head(path(QStringLiteral("AGR00125.xls"))), kOleMagic);

        // Text inside the binary formats is hard to search, so the new files are converted once
        // more, to plain text and CSV, and the marker is looked for there.
        Office::convert(path(QStringLiteral("AGR00124.doc")), path(QStringLiteral("check.txt")));
        QVERIFY(testing::readFile(path(QStringLiteral("check.txt"))).contains("Dear committee"));
        Office::convert(path(QStringLiteral("AGR00125.xls")), path(QStringLiteral("check.csv")));
        QVERIFY(testing::readFile(path(QStringLiteral("check.csv"))).contains("Budget line"));
    }

    void anExistingFileIsNeverReplaced()
    {
        const QString target = path(QStringLiteral("taken.doc"));
        QVERIFY(testing::writeFile(target, "mine"));
        // QFAIL returns from the test and does not throw, so the handler below sees only errors
        // raised by createFile.
        try {
            Office::createFile(Office::Kind::Document, QString(), target);
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), RuntimeErr::FileAlreadyExists);
        }
        QCOMPARE(testing::readFile(target), QByteArray("mine"));
    }

    void failuresLeaveNothingAtThePath_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("words");
        // Each row gives a situation that the test sets up, the error number, and words that must
        // appear somewhere in the description.
        QTest::newRow("LibreOffice missing") << "missing" << int(Office::kOfficeMissing) << "LibreOffice is not installed";
        QTest::newRow("template of another application") << "foreign" << int(Office::kOfficeFailed) << "could not make";
        QTest::newRow("template unreadable") << "unreadable" << int(Office::kOfficeFailed) << "could not be read";
        QTest::newRow("no end within the bound") << "hang" << int(Office::kOfficeFailed) << "did not finish";
        QTest::newRow("folder missing") << "nofolder" << int(RuntimeErr::PathNotFound) << "does not exist";
        QTest::newRow("folder is a file") << "fileasfolder" << int(RuntimeErr::PathNotFound)
                                          << "plain.txt is a file, not a folder; the new file";
        QTest::newRow("a file further up") << "fileabove" << int(RuntimeErr::PathNotFound)
                                           << "plain.txt is a file, not a folder; the new file";
        QTest::newRow("disk full: file-size limit")
            << "full" << int(Office::kOfficeFailed)
            << "could not be saved: The file size exceeds the limit allowed and cannot be saved.";
    }
    void failuresLeaveNothingAtThePath()
    {
        QFETCH(QString, situation);
        QFETCH(int, number);
        QFETCH(QString, words);
        QTemporaryDir bin;
        // Declared after bin, so it is destroyed first: PATH is restored before the folder it
        // points to is deleted.
        std::unique_ptr<PathOverride> path_;
        QString templatePath;
        QString target = path(situation + QStringLiteral(".xls"));
        const int savedBound = Office::timeoutMs();
        if (situation == QLatin1String("missing")) {
            path_ = std::make_unique<PathOverride>(bin.path());
        } else if (situation == QLatin1String("foreign")) {
            // A text document offered as the template of a workbook, which LibreOffice can read
            // but not save as a spreadsheet.
            QVERIFY(testing::writeFile(path(QStringLiteral("word.fodt")), flatText("Words")));
            templatePath = path(QStringLiteral("word.fodt"));
        } else if (situation == QLatin1String("unreadable")) {
            templatePath = path(QStringLiteral("no such template.xlt"));
        } else if (situation == QLatin1String("hang")) {
            writeHangingOffice(bin.path());
            path_ = std::make_unique<PathOverride>(bin.path());
            target = path(QStringLiteral("hang.doc"));
            // 1.5 seconds against the script's sleep of 30, so the bound has to end the run.
            Office::setTimeoutMs(1500);
        } else if (situation == QLatin1String("fileasfolder") || situation == QLatin1String("fileabove")) {
            // plain.txt stands where a folder should be, as the direct parent or one level higher.
            // Both must name the file as the cause instead of saying that the folder does not
            // exist.
            QVERIFY(testing::writeFile(path(QStringLiteral("plain.txt")), "text"));
            target = path(situation == QLatin1String("fileasfolder") ? QStringLiteral("plain.txt/x.xls")
                                                                      : QStringLiteral("plain.txt/sub/x.xls"));
        } else if (situation == QLatin1String("full")) {
            writeBigOffice(bin.path());
            path_ = std::make_unique<PathOverride>(bin.path() + QStringLiteral(":/usr/bin:/bin"));
        } else {
            target = path(QStringLiteral("no/such/folder/x.xls"));
        }

        QElapsedTimer clock;
        clock.start();
        try {
            // Lives inside the try block, so the limit is gone before the handler runs. The
            // script's 200000 bytes exceed the 65536 allowed here.
            std::unique_ptr<testing::FileSizeLimit> limit;
            if (situation == QLatin1String("full"))
                limit = std::make_unique<testing::FileSizeLimit>(64 * 1024);
            Office::createFile(Office::Kind::Workbook, templatePath, target);
            Office::setTimeoutMs(savedBound);
            QFAIL("no error");
        } catch (const AppError &e) {
            Office::setTimeoutMs(savedBound);
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().contains(words), qPrintable(e.description()));
        }
        // Waiting for the hanging script to end by itself would take 30 seconds and fail here.
        QVERIFY(clock.elapsed() < 30000);
        QVERIFY(!QFileInfo::exists(target));
        // No fragment is left beside it either.
        const QString name = QFileInfo(target).fileName();
        QVERIFY(QDir(QFileInfo(target).path()).entryList({QStringLiteral("*") + name + QStringLiteral("*")},
                                                         QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(!QApplication::overrideCursor());  // the busy pointer is put back
    }

    void showToUserUsesTheDesktopOpener()
    {
        Launcher::Recorder recorder;
        // The blank in the path must not split it: the opener gets one argument.
        QVERIFY(Office::showToUser(QStringLiteral("/docs/a b.doc")));
        QCOMPARE(recorder.started().size(), 1);
        QCOMPARE(recorder.started().first().program, QStringLiteral("xdg-open"));
        QCOMPARE(recorder.started().first().arguments, QStringList{QStringLiteral("/docs/a b.doc")});
    }
};

PM_TEST(OfficeTest)
#include "test_office.moc"
