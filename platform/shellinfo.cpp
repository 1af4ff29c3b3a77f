/*
 * Describes file system entries in the terms of the old Windows shell: display name, type name,
 * icon, attribute bits and file times. A path is first examined with lstat or statx, so a link is
 * seen as itself before its target is asked about, and the details are then built from the entry,
 * its name and its MIME type. Item lists are numbers that a single shared allocator maps to paths:
 * specialFolderLocation hands one out, getFileInfo turns it back into a path, and it stays valid
 * until it is freed. MIME types by extension and type descriptions are kept in static tables that
 * live as long as the process.
 */
#include "shellinfo.h"

#include "platform/registry.h"
#include "platform/safefile.h"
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
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Counts calls of ShellAllocator::obtain, including those made inside this file by the item-list
// form of getFileInfo and by specialFolderLocation.
int gObtained = 0;

// File time runs in steps of 100 nanoseconds from 1601, so this is the 11644473600 seconds between
// 1601 and 1970 times 10000000.
constexpr qint64 kFileTimeOfEpoch = 116444736000000000LL;  // 1970-01-01 in file time
// With the top bit set, both codes are negative as qint32, which keeps them apart from the 0 that
// specialFolderLocation returns on success.
constexpr qint32 kInvalidArgument = qint32(0x80070057u);
constexpr qint32 kFailure = qint32(0x80004005u);

const QMimeDatabase &mimeDatabase()
{
    static const QMimeDatabase database;
    return database;
}

// Stops at one character so that "/" survives, while "/mnt/disk//" becomes "/mnt/disk".
QString withoutFinalSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

bool isShortcut(const QString &name, bool isLink)
{
    return isLink || name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

// `name` is the item's file name, the display name of all but a drive.
QString displayNameOf(const QString &path, const QString &name, bool isRoot)
{
    return isRoot ? QStorageInfo(withoutFinalSlash(path)).displayName() : name;
}

// A name's type comes from its extension, as the old shell's type names did
// (an extension's type is looked up once); a name without one is matched
// whole, and an existing file whose name says nothing by its content.
QMimeType mimeTypeOf(const QFileInfo &info, const QString &name, bool isFolder, bool isRoot, bool byNameOnly)
{
    const QMimeDatabase &database = mimeDatabase();
    if (isRoot) {
        const QMimeType mount = database.mimeTypeForName(QStringLiteral("inode/mount-point"));
        if (mount.isValid())
            return mount;
    }
    if (isFolder)
        return database.mimeTypeForName(QStringLiteral("inode/directory"));
    // The dot must be neither first nor last: ".profile" and "notes." have no extension here and
    // are matched whole. Only the last extension counts, so "a.tar.gz" is looked up as "x.gz".
    const qsizetype dot = name.lastIndexOf(u'.');
    QMimeType byName;
    if (dot > 0 && dot < name.size() - 1) {
        static QHash<QString, QMimeType> byExtension;
        const QString extension = name.mid(dot);
        auto known = byExtension.constFind(extension);
        if (known == byExtension.constEnd())
            known = byExtension.insert(
                extension, database.mimeTypeForFile(QStringLiteral("x") + extension, QMimeDatabase::MatchExtension));
        byName = *known;
    } else {
        byName = database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    }
    // The default type means that the name matched nothing. With byNameOnly even that is returned,
    // because the caller asked for a description that does not touch the file.
    if (byNameOnly || !byName.isDefault())
        return byName;
    return database.mimeTypeForFile(info, QMimeDatabase::MatchContent);
}

// The type's description, looked up once per type.
QString commentOf(const QMimeType &mime)
{
    static QHash<QString, QString> comments;
    const QString name = mime.name();
    auto known = comments.constFind(name);
    if (known == comments.constEnd())
        known = comments.insert(name, mime.comment());
    return *known;
}

// Tries the theme from the most exact icon to the most general: the open folder if asked for, the
// type's own icon, its generic icon, and last Qt's file icon provider. An item that was not looked
// up on disk gets the provider's plain folder or file icon, since info may name nothing real.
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
    // SmallIcon wins when both size flags are set, and the registry is read only when
    // ShellIconSize alone decides.
    const int size = (flags & ShellInfo::SmallIcon) ? ShellInfo::kSmallIconSize
                     : (flags & ShellInfo::ShellIconSize) ? ShellInfo::shellIconSize()
                                                          : ShellInfo::kLargeIconSize;
    const QIcon::Mode mode = (flags & ShellInfo::Selected) ? QIcon::Selected : QIcon::Normal;
    QPixmap image = icon.pixmap(QSize(size, size), 1.0, mode);
    if (image.isNull())
        return QIcon();
    // QIcon may return a smaller pixmap than requested, so it is scaled up here. The aspect ratio
    // is kept: a 32 by 16 image asked for at 48 becomes 48 by 24.
    if (image.size() != QSize(size, size))
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (isLink && (flags & ShellInfo::LinkOverlay)) {
        const QIcon emblem = QIcon::fromTheme(QStringLiteral("emblem-symbolic-link"));
        if (!emblem.isNull()) {
            QPainter painter(&image);
            // The emblem covers the lower left quarter but is at least 8 pixels wide: at size 32
            // it is 16 pixels, drawn at (0, 16). The painter goes out of scope before the image is
            // handed on, which ends the painting.
            const int corner = qMax(size / 2, 8);
            painter.drawPixmap(0, size - corner, emblem.pixmap(corner, corner));
        }
    }
    return QIcon(image);
}

// The read-only mark is the old file attribute: no one may write the file.
bool readOnlyMode(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// isLink means a real symbolic link here. A ".desktop" file is called a shortcut by getFileInfo
// and can carry the emblem, yet does not get ItemLink.
quint32 shellAttributesOf(const QString &name, bool isFolder, bool isLink, bool readOnly)
{
    quint32 attributes = ShellInfo::ItemFileSystem | ShellInfo::ItemCanCopy | ShellInfo::ItemCanMove
                         | ShellInfo::ItemCanRename | ShellInfo::ItemCanDelete;
    if (isFolder)
        attributes |= ShellInfo::ItemFolder;
    if (isLink)
        attributes |= ShellInfo::ItemLink;
    if (name.startsWith(u'.'))
        attributes |= ShellInfo::ItemHidden;
    if (readOnly)
        attributes |= ShellInfo::ItemReadOnly;
    return attributes;
}

// What lstat tells of an entry: whether it exists, is a symbolic link, and is
// (or links to) a folder.
struct Entry {
    bool exists = false;
    bool isLink = false;
    bool isFolder = false;
    bool readOnly = false;
};

// Because lstat does not follow links, a link whose target is gone still exists, but is no folder.
// For a link, readOnly reflects the mode of the link itself, not of its target.
Entry entryOf(const QString &path)
{
    Entry result;
    const QByteArray name = QFile::encodeName(path);
    struct stat entry;
    if (::lstat(name.constData(), &entry) != 0)
        return result;
    result.exists = true;
    result.isLink = S_ISLNK(entry.st_mode);
    result.isFolder = S_ISDIR(entry.st_mode);
    result.readOnly = readOnlyMode(entry.st_mode);
    if (result.isLink) {
        struct stat target;
        result.isFolder = ::stat(name.constData(), &target) == 0 && S_ISDIR(target.st_mode);
    }
    return result;
}

// One second and 500 nanoseconds after the 1970 epoch gives 10000000 + 5 on top of the constant; a
// remainder below 100 nanoseconds is dropped.
qint64 fileTimeOf(const struct statx_timestamp &moment)
{
    return qint64(moment.tv_sec) * 10000000 + moment.tv_nsec / 100 + kFileTimeOfEpoch;
}

// Returns an empty string for an unlisted number, and possibly for a listed one when Qt has no
// location for it; specialFolderLocation checks for that.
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

// Must list the same numbers as the switch in specialFolderPath. It lets specialFolderLocation
// tell a number it does not know (invalid argument) from a known folder that is not there
// (failure).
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

// Each call takes a new number, even for a path that already has one, so every list needs its own
// Free.
ItemIdList ShellAllocator::Alloc(const QString &path)
{
    const ItemIdList list = m_next++;
    m_lists.insert(list, path);
    return list;
}

void ShellAllocator::Free(ItemIdList list) { m_lists.remove(list); }

namespace ShellInfo {

// Falls back to the large icon size when the key cannot be opened, the value cannot be read, or
// the text is not a positive number.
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
    // Closed before the result is examined, so the key is released whether or not the query
    // succeeded.
    Registry::closeKey(key);
    bool ok = false;
    // The text is cut at its first null character; without one, indexOf gives -1 and left(-1)
    // keeps the whole string. "48" followed by a null thus reads as 48, while "0" or "abc" leads
    // to the fallback.
    const int pixels = value.left(value.indexOf(QChar(u'\0'))).trimmed().toInt(&ok);
    return result == Registry::Success && ok && pixels > 0 ? pixels : kLargeIconSize;
}

// QStorageInfo finds the mount point of the volume that holds the path, so the two agree only when
// the path is that mount point itself. With a volume mounted at "/home", "/home/" passes and
// "/home/docs" does not.
bool isDriveRoot(const QString &path)
{
    if (path.isEmpty() || !path.startsWith(u'/'))
        return false;
    const QString clean = QDir::cleanPath(path);
    if (!QFileInfo(clean).isDir())
        return false;
    const QStorageInfo storage(clean);
    return storage.isValid() && withoutFinalSlash(storage.rootPath()) == clean;
}

quintptr getFileInfo(const QString &path, quint32 fileAttributes, FileInfo &info, quint32 flags)
{
    // Cleared before the first check, so after a return of 0 the caller finds default values and
    // nothing from an earlier call.
    info = FileInfo();
    if (path.isEmpty())
        return 0;
    // With UseFileAttributes the item is described by its name and the given
    // attributes, without looking at the file.
    const bool byAttributes = flags & UseFileAttributes;
    // With UseFileAttributes, exists stays false. That rules out the drive root test below and
    // makes themeIcon use generic icons, which keeps the disk out of it.
    Entry entry;
    if (byAttributes) {
        entry.isFolder = fileAttributes & FileDirectory;
        entry.isLink = fileAttributes & FileReparsePoint;
        entry.readOnly = fileAttributes & FileReadOnly;
    } else {
        entry = entryOf(path);
        if (!entry.exists)
            return 0;
    }
    // QFileInfo reports an empty file name for a path ending in a slash, so "/tmp/docs/" has to
    // lose its slash to yield "docs".
    const QFileInfo file(withoutFinalSlash(path));
    const bool isFolder = entry.isFolder;
    // Only a folder that is there can be the root of a file system.
    const bool isRoot = entry.exists && entry.isFolder && isDriveRoot(path);
    const QString name = file.fileName();
    const bool shortcut = isShortcut(name, entry.isLink);

    if (flags & DisplayName)
        info.displayName = displayNameOf(path, name, isRoot).left(259);
    // Stays unset unless a type name or an icon is wanted, because finding the type may mean
    // reading the file's content.
    QMimeType mime;
    if (flags & (TypeName | Icon)) {
        mime = mimeTypeOf(file, name, isFolder, isRoot, byAttributes);
        if (flags & TypeName)
            info.typeName = (shortcut ? QStringLiteral("Shortcut") : commentOf(mime)).left(79);
    }
    if (flags & Icon)
        info.icon = sizedIcon(themeIcon(mime, isFolder, flags & OpenIcon, file, entry.exists),
                              flags, shortcut);
    if (flags & Attributes)
        info.attributes = shellAttributesOf(name, isFolder, entry.isLink, entry.readOnly);
    return 1;
}

quintptr getFileInfo(ItemIdList list, FileInfo &info, quint32 flags)
{
    info = FileInfo();
    const ShellAllocator &allocator = ShellAllocator::obtain();
    if (!allocator.isAllocated(list))
        return 0;
    // Both flags are cleared because the list has already become a path and the item is to be
    // looked up on disk. The 0 for the attributes is therefore not used, and an item deleted since
    // its list was made gives 0.
    return getFileInfo(allocator.pathOf(list), 0, info, flags & ~(ItemIdListGiven | UseFileAttributes));
}

// On success the caller owns the new list and has to free it; on failure the list is 0.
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

// Fills data only on success: a failed search returns before the reset and leaves the caller's
// data as it was. The last error is set only on failure, and only with SearchError::Report.
bool findFile(const QString &path, FindData &data, SearchError error)
{
    const QByteArray name = QFile::encodeName(path);
    struct statx entry;
    if (path.isEmpty()
        || ::statx(AT_FDCWD, name.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &entry) != 0) {
        // An empty path never reaches statx, so errno would be left over from some other call;
        // ENOENT is given instead.
        if (error == SearchError::Report)
            SysError::setLastError(SysError::fromErrnoForPath(path.isEmpty() ? ENOENT : errno, path));
        return false;
    }
    // A pipe, a device or a socket is no file to describe or open; only an
    // entry that is neither a file nor a folder (a link, say) needs the
    // second look.
    if (!S_ISREG(entry.stx_mode) && !S_ISDIR(entry.stx_mode) && SafeFile::isSpecialFile(path)) {
        if (error == SearchError::Report)
            SysError::setLastError(SysError::BadFileType);
        return false;
    }
    data = FindData();
    bool isFolder = S_ISDIR(entry.stx_mode);
    // A link to a folder gets both the reparse point and the directory mark. A link whose target
    // is missing counts as a file and gets the archive mark.
    if (S_ISLNK(entry.stx_mode)) {
        data.attributes |= FileReparsePoint;
        struct stat target;
        isFolder = ::stat(name.constData(), &target) == 0 && S_ISDIR(target.st_mode);
    }
    data.attributes |= isFolder ? FileDirectory : FileArchive;
    // Folders are not marked read-only here, unlike in entryOf, which takes the mark from the mode
    // of folders too.
    if (!isFolder && readOnlyMode(entry.stx_mode))
        data.attributes |= FileReadOnly;
    // Without a slash lastIndexOf gives -1, so the name starts at 0 and is the whole path.
    data.fileName = path.mid(path.lastIndexOf(u'/') + 1);
    if (data.fileName.startsWith(u'.'))
        data.attributes |= FileHidden;
    data.lastWriteTime = fileTimeOf(entry.stx_mtime);
    data.lastAccessTime = fileTimeOf(entry.stx_atime);
    // Where the file system keeps no birth time, the last write stands in.
    data.creationTime = (entry.stx_mask & STATX_BTIME) ? fileTimeOf(entry.stx_btime) : data.lastWriteTime;
    // A link to a file reports the size of the link itself, since statx was told not to follow it.
    data.length = isFolder ? 0 : quint64(entry.stx_size);
    return true;
}

// A millisecond is 10000 file time steps, so one second after the 1970 epoch adds 10000000 to the
// constant. The result is exact to the millisecond, coarser than what fileTimeOf gives.
qint64 toFileTime(const QDateTime &moment) { return moment.toMSecsSinceEpoch() * 10000 + kFileTimeOfEpoch; }

}
