#include "shellinfo.h"

#include "platform/registry.h"
#include "platform/syserror.h"

#include <QDateTime>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int gObtained = 0;

constexpr qint64 kFileTimeOfEpoch = 116444736000000000LL;  // 1970-01-01 in file time
constexpr qint32 kInvalidArgument = qint32(0x80070057u);
constexpr qint32 kFailure = qint32(0x80004005u);

const QMimeDatabase &mimeDatabase()
{
    static const QMimeDatabase database;
    return database;
}

QString withoutFinalSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

bool isShortcut(const QFileInfo &info)
{
    return info.isSymLink() || info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0;
}

QString displayNameOf(const QString &path)
{
    const QString clean = withoutFinalSlash(path);
    if (ShellInfo::isDriveRoot(clean))
        return QStorageInfo(clean).displayName();
    return QFileInfo(clean).fileName();
}

QMimeType mimeTypeOf(const QFileInfo &info, bool isFolder, bool isRoot, bool byNameOnly)
{
    const QMimeDatabase &database = mimeDatabase();
    if (isRoot) {
        const QMimeType mount = database.mimeTypeForName(QStringLiteral("inode/mount-point"));
        if (mount.isValid())
            return mount;
    }
    if (isFolder)
        return database.mimeTypeForName(QStringLiteral("inode/directory"));
    return byNameOnly ? database.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension)
                      : database.mimeTypeForFile(info, QMimeDatabase::MatchDefault);
}

QIcon themeIcon(const QMimeType &mime, bool isFolder, bool open, const QFileInfo &info, bool exists)
{
    if (isFolder && open) {
        const QIcon opened = QIcon::fromTheme(QStringLiteral("folder-open"));
        if (!opened.isNull())
            return opened;
    }
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (icon.isNull()) {
        static const QFileIconProvider provider;
        icon = exists ? provider.icon(info)
                      : provider.icon(isFolder ? QFileIconProvider::Folder : QFileIconProvider::File);
    }
    return icon;
}

// One image of the icon at the size the flags ask for, with the link
// emblem and the selected look when asked.
QIcon sizedIcon(const QIcon &icon, quint32 flags, bool isLink)
{
    const int size = (flags & ShellInfo::SmallIcon) ? ShellInfo::kSmallIconSize
                     : (flags & ShellInfo::ShellIconSize) ? ShellInfo::shellIconSize()
                                                          : ShellInfo::kLargeIconSize;
    const QIcon::Mode mode = (flags & ShellInfo::Selected) ? QIcon::Selected : QIcon::Normal;
    QPixmap image = icon.pixmap(QSize(size, size), 1.0, mode);
    if (image.isNull())
        return QIcon();
    if (image.size() != QSize(size, size))
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (isLink && (flags & ShellInfo::LinkOverlay)) {
        const QIcon emblem = QIcon::fromTheme(QStringLiteral("emblem-symbolic-link"));
        if (!emblem.isNull()) {
            QPainter painter(&image);
            const int corner = qMax(size / 2, 8);
            painter.drawPixmap(0, size - corner, emblem.pixmap(corner, corner));
        }
    }
    return QIcon(image);
}

quint32 shellAttributesOf(const QFileInfo &info, bool isFolder, bool exists)
{
    quint32 attributes = ShellInfo::ItemFileSystem | ShellInfo::ItemCanCopy;
    if (isFolder)
        attributes |= ShellInfo::ItemFolder;
    if (info.isSymLink())
        attributes |= ShellInfo::ItemLink;
    if (info.fileName().startsWith(u'.'))
        attributes |= ShellInfo::ItemHidden;
    if (exists && !info.isWritable())
        attributes |= ShellInfo::ItemReadOnly;
    if (!exists || QFileInfo(info.absolutePath()).isWritable())
        attributes |= ShellInfo::ItemCanMove | ShellInfo::ItemCanRename | ShellInfo::ItemCanDelete;
    return attributes;
}

bool entryExists(const QString &path)
{
    struct stat entry;
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

qint64 fileTimeOf(const struct timespec &moment)
{
    return qint64(moment.tv_sec) * 10000000 + moment.tv_nsec / 100 + kFileTimeOfEpoch;
}

QString specialFolderPath(int folder)
{
    auto standard = [](QStandardPaths::StandardLocation location) {
        return QStandardPaths::writableLocation(location);
    };
    switch (folder) {
    case 0x00:  // desktop
    case 0x10: return standard(QStandardPaths::DesktopLocation);
    case 0x02:  // programs
    case 0x0b: return standard(QStandardPaths::ApplicationsLocation);
    case 0x05: return standard(QStandardPaths::DocumentsLocation);
    case 0x0d: return standard(QStandardPaths::MusicLocation);
    case 0x0e: return standard(QStandardPaths::MoviesLocation);
    case 0x11: return QStringLiteral("/");  // the computer
    case 0x14: return standard(QStandardPaths::FontsLocation);
    case 0x1a: return standard(QStandardPaths::GenericConfigLocation);
    case 0x1c: return standard(QStandardPaths::GenericDataLocation);
    case 0x20: return standard(QStandardPaths::GenericCacheLocation);
    case 0x27: return standard(QStandardPaths::PicturesLocation);
    case 0x28: return standard(QStandardPaths::HomeLocation);
    default: return QString();
    }
}

bool isKnownFolderNumber(int folder)
{
    static const QList<int> known = {0x00, 0x02, 0x05, 0x0b, 0x0d, 0x0e, 0x10, 0x11,
                                     0x14, 0x1a, 0x1c, 0x20, 0x27, 0x28};
    return known.contains(folder);
}

}

ShellAllocator &ShellAllocator::obtain()
{
    static ShellAllocator allocator;
    ++gObtained;
    return allocator;
}

int ShellAllocator::obtainedCount() { return gObtained; }

ItemIdList ShellAllocator::Alloc(const QString &path)
{
    const ItemIdList list = m_next++;
    m_lists.insert(list, path);
    return list;
}

void ShellAllocator::Free(ItemIdList list) { m_lists.remove(list); }

namespace ShellInfo {

int shellIconSize()
{
    HKEY key = 0;
    if (Registry::openKey(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop\\WindowMetrics"),
                          Registry::KeyQueryValue, &key) != Registry::Success)
        return kLargeIconSize;
    quint32 type = 0;
    quint32 size = 64;
    QString value;
    const long result = Registry::queryValue(key, QStringLiteral("Shell Icon Size"), &type, &value, &size);
    Registry::closeKey(key);
    bool ok = false;
    const int pixels = value.left(value.indexOf(QChar(u'\0'))).trimmed().toInt(&ok);
    return result == Registry::Success && ok && pixels > 0 ? pixels : kLargeIconSize;
}

bool isDriveRoot(const QString &path)
{
    if (path.isEmpty() || !path.startsWith(u'/'))
        return false;
    const QString clean = QDir::cleanPath(path);
    const QStorageInfo storage(clean);
    return storage.isValid() && withoutFinalSlash(storage.rootPath()) == clean;
}

quintptr getFileInfo(const QString &path, quint32 fileAttributes, FileInfo &info, quint32 flags)
{
    info = FileInfo();
    if (path.isEmpty())
        return 0;
    const bool byAttributes = flags & UseFileAttributes;
    const bool exists = entryExists(path);
    if (!byAttributes && !exists)
        return 0;
    const QFileInfo file(withoutFinalSlash(path));
    const bool isRoot = exists && isDriveRoot(path);
    const bool isFolder = byAttributes ? (fileAttributes & FileDirectory) != 0 : file.isDir();
    const bool shortcut = isShortcut(file);

    if (flags & DisplayName)
        info.displayName = displayNameOf(path).left(259);
    QMimeType mime;
    if (flags & (TypeName | Icon)) {
        mime = mimeTypeOf(file, isFolder, isRoot, byAttributes);
        if (flags & TypeName)
            info.typeName = (shortcut ? QStringLiteral("Shortcut") : mime.comment()).left(79);
    }
    if (flags & Icon)
        info.icon = sizedIcon(themeIcon(mime, isFolder, flags & OpenIcon, file, exists && !byAttributes), flags,
                              shortcut);
    if (flags & Attributes)
        info.attributes = shellAttributesOf(file, isFolder, exists);
    return 1;
}

quintptr getFileInfo(ItemIdList list, FileInfo &info, quint32 flags)
{
    info = FileInfo();
    const ShellAllocator &allocator = ShellAllocator::obtain();
    if (!allocator.isAllocated(list))
        return 0;
    return getFileInfo(allocator.pathOf(list), 0, info, flags & ~(ItemIdListGiven | UseFileAttributes));
}

qint32 specialFolderLocation(int folder, ItemIdList *list)
{
    *list = 0;
    if (!isKnownFolderNumber(folder))
        return kInvalidArgument;
    const QString path = specialFolderPath(folder);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return kFailure;
    *list = ShellAllocator::obtain().Alloc(path);
    return 0;
}

bool findFile(const QString &path, FindData &data)
{
    struct stat entry;
    const QByteArray name = QFile::encodeName(path);
    if (path.isEmpty() || ::lstat(name.constData(), &entry) != 0) {
        SysError::setLastError(SysError::fromErrnoForPath(path.isEmpty() ? ENOENT : errno, path));
        return false;
    }
    const QFileInfo info(path);
    bool isFolder = S_ISDIR(entry.st_mode);
    data = FindData();
    if (S_ISLNK(entry.st_mode)) {
        data.attributes |= FileReparsePoint;
        struct stat target;
        isFolder = ::stat(name.constData(), &target) == 0 && S_ISDIR(target.st_mode);
    }
    data.attributes |= isFolder ? FileDirectory : FileArchive;
    if (!isFolder && ::access(name.constData(), W_OK) != 0)
        data.attributes |= FileReadOnly;
    if (info.fileName().startsWith(u'.'))
        data.attributes |= FileHidden;
    data.lastWriteTime = fileTimeOf(entry.st_mtim);
    data.lastAccessTime = fileTimeOf(entry.st_atim);
    const QDateTime born = info.isSymLink() ? QDateTime() : info.birthTime();
    data.creationTime = born.isValid() ? toFileTime(born) : data.lastWriteTime;
    data.length = isFolder ? 0 : quint64(entry.st_size);
    data.fileName = info.fileName();
    return true;
}

qint64 toFileTime(const QDateTime &moment) { return moment.toMSecsSinceEpoch() * 10000 + kFileTimeOfEpoch; }

}
