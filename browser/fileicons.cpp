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

const QString &FileIconKeys::key(QStringView path)
{
    const QString noFile = QLatin1String(kNoFilePath);
    if (path == noFile)
        return m_defaultKey.isEmpty() ? (m_defaultKey = GetFileIconKey(noFile)) : m_defaultKey;
    const QString file = path.toString();
    ShellInfo::FindData found;
    if (!ShellInfo::findFile(file, found, ShellInfo::SearchError::Skip))
        return m_defaultKey.isEmpty() ? (m_defaultKey = GetFileIconKey(noFile)) : m_defaultKey;
    QStringView named = path;
    while (named.size() > 1 && named.endsWith(u'/'))
        named.chop(1);
    const QStringView name = named.mid(named.lastIndexOf(u'/') + 1);
    // Links and launchers are shortcuts: each has a key of its own.
    const bool shortcut = (found.attributes & ShellInfo::FileReparsePoint)
                          || name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
    if (!shortcut && (found.attributes & ShellInfo::FileDirectory))
        return m_folderKey.isEmpty() ? (m_folderKey = GetFileIconKey(file)) : m_folderKey;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (shortcut || dot <= 0 || dot == name.size() - 1)
        return m_uncached = GetFileIconKey(file);
    const QStringView extension = name.mid(dot);
    if (!m_lastKey.isEmpty() && extension == m_lastExtension)
        return m_lastKey;
    m_lastExtension = extension.toString();
    auto known = m_byExtension.constFind(m_lastExtension);
    if (known == m_byExtension.constEnd())
        known = m_byExtension.insert(m_lastExtension, GetFileIconKey(file));
    m_lastKey = *known;
    return m_lastKey;
}
