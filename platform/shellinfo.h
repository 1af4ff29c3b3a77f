#pragma once
// What the desktop's shell tells about its items: display names, type names
// (the MIME type's description; "Shortcut" for symbolic links and .desktop
// launchers), icons of the icon theme, and attributes of files, folders,
// drives (mounted file systems) and special folders (the desktop's standard
// folders); and the file search that reports a file's attributes and times.
#include <QHash>
#include <QIcon>
#include <QString>

// An item identifier list: a number that stands for one shell item (a path)
// while it is allocated; 0 is none.
using ItemIdList = qint32;

// The shell's task allocator: hands out and frees item identifier lists.
class ShellAllocator
{
public:
    // Asks the shell for its allocator (there is one per process).
    static ShellAllocator &obtain();
    // How often obtain() was asked.
    static int obtainedCount();

    ItemIdList Alloc(const QString &path);
    void Free(ItemIdList list);
    bool isAllocated(ItemIdList list) const { return m_lists.contains(list); }
    // The item's path; the empty text for a list that is not allocated.
    QString pathOf(ItemIdList list) const { return m_lists.value(list); }

private:
    ShellAllocator() = default;
    QHash<ItemIdList, QString> m_lists;
    // Well above the small numbers that name special folders.
    ItemIdList m_next = 0x10000;
};

namespace ShellInfo {

// Query flags, the old values.
constexpr quint32 SmallIcon = 0x1;
constexpr quint32 OpenIcon = 0x2;
constexpr quint32 ShellIconSize = 0x4;
constexpr quint32 ItemIdListGiven = 0x8;
constexpr quint32 UseFileAttributes = 0x10;  // describe by name and attributes, without the file
constexpr quint32 Icon = 0x100;
constexpr quint32 DisplayName = 0x200;
constexpr quint32 TypeName = 0x400;
constexpr quint32 Attributes = 0x800;
constexpr quint32 LinkOverlay = 0x8000;
constexpr quint32 Selected = 0x10000;

// File attributes, the old values.
constexpr quint32 FileReadOnly = 0x1;
constexpr quint32 FileHidden = 0x2;
constexpr quint32 FileDirectory = 0x10;
constexpr quint32 FileArchive = 0x20;
constexpr quint32 FileNormal = 0x80;
constexpr quint32 FileReparsePoint = 0x400;

// Shell attributes reported with the Attributes flag.
constexpr quint32 ItemCanCopy = 0x1;
constexpr quint32 ItemCanMove = 0x2;
constexpr quint32 ItemCanRename = 0x10;
constexpr quint32 ItemCanDelete = 0x20;
constexpr quint32 ItemLink = 0x10000;
constexpr quint32 ItemReadOnly = 0x40000;
constexpr quint32 ItemHidden = 0x80000;
constexpr quint32 ItemFolder = 0x20000000;
constexpr quint32 ItemFileSystem = 0x40000000;

// What a query reports; the texts are cut to the old buffers (259 and 79
// characters).
struct FileInfo {
    QIcon icon;            // one image at the asked size; null when not asked
    int iconIndex = 0;
    quint32 attributes = 0;
    QString displayName;
    QString typeName;
};

// Icon sizes in pixels: small, large, and the shell's own size (the current
// user's "Shell Icon Size" setting, else the large size).
constexpr int kSmallIconSize = 16;
constexpr int kLargeIconSize = 32;
int shellIconSize();

// Describes a path (with UseFileAttributes: by its name and the given file
// attributes, whether it exists or not), or with ItemIdListGiven the item of
// an allocated list given as the path's number. Returns 0 on failure.
quintptr getFileInfo(const QString &path, quint32 fileAttributes, FileInfo &info, quint32 flags);
quintptr getFileInfo(ItemIdList list, FileInfo &info, quint32 flags);

// The item identifier list of a special folder by its old number (0 the
// desktop, 5 documents, 17 the computer, 40 the home folder, ...), allocated
// from the shell allocator. Returns 0 or a failure result (0x80070057 for a
// number that names no folder here, 0x80004005 for one the desktop lacks).
qint32 specialFolderLocation(int folder, ItemIdList *list);

// Whether a path is the root of a mounted file system ("/" and the like), with
// or without a final "/".
bool isDriveRoot(const QString &path);

// The file search of one exact name (no wildcards): true and the entry's data
// when it exists; otherwise false with the last error set (2, 3, ...). A
// caller that only tests for the entry skips the error: telling a missing
// folder (3) from a missing file (2) costs a second look at the disk. A named
// pipe, a device or a socket is not found (222): it is no document's file.
struct FindData {
    quint32 attributes = 0;
    qint64 creationTime = 0;    // file times: 100 ns since 1601-01-01 UTC
    qint64 lastAccessTime = 0;
    qint64 lastWriteTime = 0;
    quint64 length = 0;
    QString fileName;
};
enum class SearchError { Report, Skip };
bool findFile(const QString &path, FindData &data, SearchError error = SearchError::Report);

// A moment as a file time, and back.
qint64 toFileTime(const QDateTime &moment);
}
