#include "fileicons.h"

#include "browser/form2.h"
#include "core/cfileinfo.h"
#include "core/globals.h"
#include "core/gpictool.h"
#include "platform/apperror.h"
#include "platform/appfolders.h"
#include "platform/imagelist.h"
#include "platform/shellinfo.h"

#include <QPixmap>

namespace {

QString gDefaultIconFile;

QString defaultIconFile()
{
    return gDefaultIconFile.isEmpty() ? AppFolders::resourceFolder() + QStringLiteral("snow.ico") : gDefaultIconFile;
}

QIcon blankPicture(int size)
{
    QPixmap blank(size, size);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

QIcon iconOr(const StdPicture &picture, int blankSize)
{
    const QIcon icon = picture ? picture->icon() : QIcon();
    return icon.isNull() ? blankPicture(blankSize) : icon;
}

// snow.ico, read afresh; a blank picture when it cannot be had, so that the
// list fill goes on.
QIcon defaultPicture(int blankSize)
{
    try {
        return iconOr(gPicTool().LoadAnyPicture(defaultIconFile()), blankSize);
    } catch (const AppError &) {
        return blankPicture(blankSize);
    }
}

}

void setDefaultIconFileForTests(const QString &path) { gDefaultIconFile = path; }

void AddDefaultIcon(const QString &Key)
{
    Form2 &form = Form2::instance();
    if (form.imlstLIcon()->contains(Key))
        return;
    form.imlstLIcon()->add(Key, defaultPicture(ShellInfo::kLargeIconSize));
    form.imlstSIcon()->add(Key, defaultPicture(ShellInfo::kSmallIconSize));
}

void AddFileIcons(const CFileInfo &Info, const QString &Key)
{
    Form2 &form = Form2::instance();
    if (form.imlstLIcon()->contains(Key))
        return;
    form.imlstLIcon()->add(Key, iconOr(Info.LargeIcon(), ShellInfo::kLargeIconSize));
    form.imlstSIcon()->add(Key, iconOr(Info.SmallIcon(), ShellInfo::kSmallIconSize));
}

QString GetFileIconKey(const QString &Path)
{
    const QString defaultKey = QLatin1String(kDefaultIconKey);
    ShellInfo::FindData found;
    if (Path == QLatin1String(kNoFilePath) || !ShellInfo::findFile(Path, found, ShellInfo::SearchError::Skip)) {
        AddDefaultIcon(defaultKey);
        return defaultKey;
    }
    // The existence test's search serves the file information too.
    const CFileInfo *info = GetFileInfo(Path, found);
    QString key = info->DisplayName();
    if (info->ItemType() == CFileInfo::Path && info->TypeName() != QLatin1String("Shortcut"))
        key = info->TypeName();
    AddFileIcons(*info, key);
    return key;
}
