/*
 * Makes Office files by running LibreOffice headless on a copy in a temporary folder and then
 * writing the result to the target path. createFile and convert both lead to convertInto; a blank
 * file first gets a small flat ODF seed as its source. convertInto checks the target, copies the
 * source, runs the program, looks for the output and hands it to putInPlace. Failures detected
 * here are thrown by fail under one source name, which isOfficeError looks for. The time limit and
 * the profile folder are statics shared by the conversions of the process.
 */
#include "office.h"

#include "platform/apperror.h"
#include "platform/busycursor.h"
#include "platform/launcher.h"
#include "platform/safefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace Office {
namespace {

int &timeoutSetting()
{
    // The first conversion of a fresh profile takes LibreOffice 10-20 s.
    static int ms = 60000;
    return ms;
}

QString source() { return executableName() + QStringLiteral(".Office"); }

[[noreturn]] void fail(qint32 number, const QString &description)
{
    throw AppError(number, source(), description);
}

// One profile per process, reused: a fresh one is slow to set up. It is
// dropped after a conversion that had to be killed, as a LibreOffice left
// behind may still hold it.
std::unique_ptr<QTemporaryDir> &profileHolder()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

QString profileUrl()
{
    // The holder is empty at the first call and after a conversion that did not finish; both lead
    // to a new folder. It is taken by reference so that the new folder is kept for later calls.
    auto &dir = profileHolder();
    if (!dir || !dir->isValid())
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/parchmoria-office-XXXXXX"));
    if (!dir->isValid())
        fail(kOfficeFailed, QStringLiteral("No private LibreOffice profile folder could be made in %1.")
                                .arg(QDir::toNativeSeparators(QDir::tempPath())));
    return QUrl::fromLocalFile(dir->path()).toString();
}

// The export filter for each old binary format; other extensions let
// LibreOffice pick its default filter.
QString convertTarget(const QString &extension)
{
    // Each value has the form --convert-to expects: output extension, colon, filter name. "doc"
    // gives "doc:MS Word 97", while "odt" has no entry and is passed as it stands.
    static const QHash<QString, QString> filters = {
        {QStringLiteral("doc"), QStringLiteral("doc:MS Word 97")},
        {QStringLiteral("dot"), QStringLiteral("dot:MS Word 97 Vorlage")},
        {QStringLiteral("xls"), QStringLiteral("xls:MS Excel 97")},
        {QStringLiteral("xlt"), QStringLiteral("xlt:MS Excel 97 Vorlage/Template")},
        {QStringLiteral("ppt"), QStringLiteral("ppt:MS PowerPoint 97")},
        {QStringLiteral("pot"), QStringLiteral("pot:MS PowerPoint 97 Vorlage")},
    };
    return filters.value(extension, extension);
}

// Blank documents of our own, in flat ODF, for a new file without template.
const char *seedText(Kind kind)
{
    switch (kind) {
    case Kind::Document:
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text><text:p/></office:text></office:body>
</office:document>
)";
    case Kind::Workbook:
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="Sheet1"><table:table-row><table:table-cell/></table:table-row></table:table>
 </office:spreadsheet></office:body>
</office:document>
)";
    case Kind::Presentation:
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:body><office:presentation><draw:page draw:name="page1"/></office:presentation></office:body>
</office:document>
)";
    }
    return "";
}

// These extensions match the XML of seedText kind by kind; a new Kind needs an entry in both.
const char *seedExtension(Kind kind)
{
    switch (kind) {
    case Kind::Document: return "fodt";
    case Kind::Workbook: return "fods";
    case Kind::Presentation: return "fodp";
    }
    return "fodt";
}

// What LibreOffice said, without its start-up chatter.
QString outputText(const QString &output)
{
    // The remaining lines are trimmed and joined by blanks, to fit into one error message. Output
    // of nothing but javaldx lines comes back empty, and convertInto then adds nothing.
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.contains(QLatin1String("javaldx")))
            lines << line.trimmed();
    }
    return lines.join(QLatin1Char(' ')).trimmed();
}

// For /docs/a.txt/sub/new.doc, where a.txt is a file, the walk starts at /docs/a.txt/sub, finds
// nothing, moves up to /docs/a.txt and names that in the error. When the nearest existing part is
// a folder, the general message is raised. The path is absolute, so the climb stops at "/" at the
// latest.
void requireFolder(const QString &targetPath)
{
    const QString folder = QFileInfo(targetPath).absolutePath();
    if (QFileInfo(folder).isDir())
        return;
    // The nearest part of the folder's path that is there tells why.
    for (QString part = folder;; part = QFileInfo(part).absolutePath()) {
        const QFileInfo info(part);
        if (info.exists() && !info.isDir())
            fail(RuntimeErr::PathNotFound, QStringLiteral("%1 is a file, not a folder; the new file %2 could not be saved.")
                                               .arg(QDir::toNativeSeparators(part), QDir::toNativeSeparators(targetPath)));
        if (info.exists() || part == QLatin1String("/"))
            break;
    }
    fail(RuntimeErr::PathNotFound, QStringLiteral("The folder of %1 does not exist; the new file could not be saved.")
                                       .arg(QDir::toNativeSeparators(targetPath)));
}

void requireFreeTarget(const QString &targetPath)
{
    // exists() follows links and is false for a link whose target is gone, so isSymLink is asked
    // as well: such a link also occupies the name.
    if (QFileInfo::exists(targetPath) || QFileInfo(targetPath).isSymLink())
        fail(RuntimeErr::FileAlreadyExists,
             QStringLiteral("File already exists: %1").arg(QDir::toNativeSeparators(targetPath)));
}

// Puts the converted bytes at the target path in one step (temporary file in
// the target's folder, then rename).
void putInPlace(const QString &convertedPath, const QString &targetPath)
{
    const QString shown = QDir::toNativeSeparators(targetPath);
    // The conversion may have taken many seconds since convertInto checked, so folder and target
    // are checked again, the target only after the bytes are read, right before the write.
    requireFolder(targetPath);
    QFile converted(convertedPath);
    if (!converted.open(QIODevice::ReadOnly))
        fail(kOfficeFailed, QStringLiteral("The converted file for %1 could not be read.").arg(shown));
    const QByteArray bytes = converted.readAll();
    requireFreeTarget(targetPath);
    SafeFile::Failure failure;
    if (!SafeFile::write(targetPath, bytes, &failure, SafeFile::MissingFolder::Fail))
        fail(kOfficeFailed, QStringLiteral("The new file %1 could not be saved: %2").arg(shown, failure.text));
}

void convertInto(const QString &sourcePath, const QString &targetPath)
{
    const BusyCursor busy;
    const QString program = Office::program();
    if (program.isEmpty())
        ensureAvailable();
    // Both checks come before the slow run, so a bad target costs no conversion.
    requireFolder(targetPath);
    requireFreeTarget(targetPath);

    // The folder is deleted with its contents when the function is left, by return or by throw, so
    // the result has to be put in place before that.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/parchmoria-convert-XXXXXX"));
    if (!work.isValid())
        fail(kOfficeFailed, QStringLiteral("No work folder for LibreOffice could be made in %1.")
                                .arg(QDir::toNativeSeparators(QDir::tempPath())));
    // LibreOffice names its output after its input, and leaves lock files
    // beside it: it works on a copy with a name of ours.
    const QString sourceSuffix = QFileInfo(sourcePath).suffix();
    const QString input = work.filePath(sourceSuffix.isEmpty() ? QStringLiteral("source")
                                                               : QStringLiteral("source.") + sourceSuffix);
    // A pipe or a device as the source would hold the copy for good.
    if (SafeFile::isSpecialFile(sourcePath) || !QFile::copy(sourcePath, input))
        fail(kOfficeFailed, QStringLiteral("The file %1 could not be read.").arg(QDir::toNativeSeparators(sourcePath)));
    // The output gets a folder apart from the input: converting .doc to .doc would otherwise give
    // both the same path, source.doc.
    const QString outDir = work.filePath(QStringLiteral("out"));
    // Lower case, because the filter table has lower-case keys and the expected output name is
    // built from it: AGR.DOC gives "doc" and source.doc.
    const QString extension = QFileInfo(targetPath).suffix().toLower();

    const QStringList arguments = {
        QStringLiteral("-env:UserInstallation=") + profileUrl(),
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--nolockcheck"),
        QStringLiteral("--convert-to"),
        convertTarget(extension),
        QStringLiteral("--outdir"),
        outDir,
        input,
    };
    QElapsedTimer clock;
    clock.start();
    const Launcher::RunResult result = Launcher::run(program, arguments, timeoutSetting(), work.path());
    const QString shownTarget = QDir::toNativeSeparators(targetPath);
    if (!result.started)
        fail(kOfficeFailed, QStringLiteral("LibreOffice (%1) could not be started.").arg(program));
    if (!result.finished) {
        // Destroying the QTemporaryDir also deletes its folder; the next profileUrl call makes
        // another.
        profileHolder().reset();
        // The clock started before the run, so it tells a run that used up its limit from one that
        // ended early. Dividing by 1000.0 keeps fractions: 1500 ms reads as 1.5 seconds.
        if (clock.elapsed() >= timeoutSetting())
            fail(kOfficeFailed, QStringLiteral("LibreOffice did not finish making %1 within %2 seconds.")
                                    .arg(shownTarget).arg(timeoutSetting() / 1000.0));
        fail(kOfficeFailed, QStringLiteral("LibreOffice stopped unexpectedly while making %1.").arg(shownTarget));
    }
    const QString converted = QDir(outDir).filePath(QStringLiteral("source.") + extension);
    const QFileInfo convertedInfo(converted);
    // Success is judged by the output file: a missing or empty one counts as a failure, even
    // though the program ran to its end.
    if (!convertedInfo.exists() || convertedInfo.size() == 0) {
        QString description = QStringLiteral("LibreOffice could not make %1 from %2.")
                                  .arg(shownTarget, QDir::toNativeSeparators(sourcePath));
        const QString said = outputText(result.output);
        if (!said.isEmpty())
            description += QLatin1Char(' ') + said;
        fail(kOfficeFailed, description);
    }
    putInPlace(converted, targetPath);
}

}  // namespace

QString program()
{
    QString found = Launcher::findProgram(QStringLiteral("soffice"));
    if (found.isEmpty())
        found = Launcher::findProgram(QStringLiteral("libreoffice"));
    return found;
}

void ensureAvailable()
{
    if (program().isEmpty())
        fail(kOfficeMissing, QStringLiteral("LibreOffice is not installed (no program soffice was found), "
                                            "so no Office document can be made."));
}

// With a template, kind is not looked at: the extension of targetPath picks the format. Without
// one, kind picks the seed and the extension still picks the format.
void createFile(Kind kind, const QString &templatePath, const QString &targetPath)
{
    if (!templatePath.isEmpty()) {
        convertInto(templatePath, targetPath);
        return;
    }
    ensureAvailable();
    QTemporaryDir seedDir(QDir::tempPath() + QStringLiteral("/parchmoria-seed-XXXXXX"));
    const QString seed = seedDir.filePath(QStringLiteral("blank.") + QLatin1String(seedExtension(kind)));
    QFile file(seed);
    if (!seedDir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(seedText(kind)) < 0)
        fail(kOfficeFailed, QStringLiteral("No blank document could be prepared in %1.")
                                .arg(QDir::toNativeSeparators(QDir::tempPath())));
    // Closing writes out buffered bytes; convertInto copies the seed by its path and could
    // otherwise miss them.
    file.close();
    convertInto(seed, targetPath);
}

void convert(const QString &sourcePath, const QString &targetPath) { convertInto(sourcePath, targetPath); }

// The source is compared, not the number, since fail also raises general numbers such as
// RuntimeErr::FileAlreadyExists.
bool isOfficeError(const AppError &error) { return error.source() == source(); }

// True says only that xdg-open was started, not that the file was opened.
bool showToUser(const QString &path)
{
    return Launcher::startDetached(QStringLiteral("xdg-open"), {path});
}

int timeoutMs() { return timeoutSetting(); }
void setTimeoutMs(int ms) { timeoutSetting() = ms; }

}  // namespace Office
