/*
 * Makes a new Word, Excel or PowerPoint file and opens it for the user. The three public functions
 * differ in the Creator record they hand to create(), which builds the path, refuses one that is
 * taken, settles the template and then calls Office. An empty result means that no path was built,
 * the file was there already or the user declined to go on without a template. Errors are not
 * caught here and reach the caller.
 */
#include "officedocs.h"

#include "editing/cdocfilename.h"

#include "platform/messagebox.h"
#include "platform/office.h"

#include <QFileInfo>

namespace {

// What sets one Office program apart in create(): the kind of file, its extension, the title used
// when the path is taken and whether a missing template is asked about.
struct Creator {
    Office::Kind kind;
    const char *extension;
    const char *existsTitle;
    bool warnMissingTemplate;  // PowerPoint goes on without a word
};

constexpr Creator kWord{Office::Kind::Document, ".doc", "Can't create a file", true};
constexpr Creator kExcel{Office::Kind::Workbook, ".xls", "Can't create a file. Try again.", true};
constexpr Creator kPowerPoint{Office::Kind::Presentation, ".ppt", "Can't create a file", false};

// Only the exact path counts: "*" and "?" in a name are ordinary characters.
bool normalFileAt(const QString &path)
{
    // A folder or a hidden file at the path does not count as a normal file, so create() goes on
    // in those cases.
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

std::optional<QString> create(const Creator &creator, const QString &description, const QVariant &folder,
                              const QVariant &templateValue, const QString &categoryKey, const QString &regIndex)
{
    const std::optional<QString> path =
        BuildNewDocPath(description, QLatin1String(creator.extension), folder, categoryKey, regIndex);
    if (!path)
        return std::nullopt;
    // Checked before Office is involved, so an existing document is neither overwritten nor
    // opened.
    if (normalFileAt(*path)) {
        MsgBox(FileExistsMessage(*path), vbOKOnly | vbCritical, QLatin1String(creator.existsTitle));
        return std::nullopt;
    }
    // An error raised here comes before the template question and before a file is made.
    Office::ensureAvailable();

    const QString templatePath = templateValue.isNull() ? QString() : templateValue.toString();
    // Stays empty for a blank file: when no template was given, when the user accepts going on
    // without it, or when a PowerPoint template is missing.
    QString used;
    if (!templatePath.isEmpty() && QFileInfo(templatePath).isFile()) {
        used = templatePath;
    } else if (!templatePath.isEmpty() && creator.warnMissingTemplate) {
        // Cancel is the default button, so pressing Enter at once gives up instead of making a
        // blank file.
        const int answer = MsgBox(QStringLiteral("Can't achieve desired template ") + templatePath
                                      + QStringLiteral(".\r\n\r\nIf you want to continue without template click OK"),
                                  vbOKCancel | vbCritical | vbDefaultButton2,
                                  QStringLiteral("Warning: Desired template not found"));
        if (answer != vbOK)
            return std::nullopt;
    }
    // The file must exist before it can be shown, and the path is returned only when neither call
    // raises.
    Office::createFile(creator.kind, used, *path);
    Office::showToUser(*path);
    return path;
}

}  // namespace

std::optional<QString> CreateWordDocument(const QString &Description, const QVariant &Folder, const QVariant &Template,
                                          const QString &CategoryKey, const QString &RegIndex)
{
    return create(kWord, Description, Folder, Template, CategoryKey, RegIndex);
}

std::optional<QString> CreateExcelWorkbook(const QString &Description, const QVariant &Folder, const QVariant &Template,
                                           const QString &CategoryKey, const QString &RegIndex)
{
    return create(kExcel, Description, Folder, Template, CategoryKey, RegIndex);
}

std::optional<QString> CreatePowerPointPresentation(const QString &Description, const QVariant &Folder,
                                                    const QVariant &Template, const QString &CategoryKey,
                                                    const QString &RegIndex)
{
    return create(kPowerPoint, Description, Folder, Template, CategoryKey, RegIndex);
}
