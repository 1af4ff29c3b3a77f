/*
 * Finds the image-list key for a file path and makes sure the icons for it are in the main
 * window's large and small image lists. GetFileIconKey does the full work for one path: search,
 * file information, icons. FileIconKeys stands in front of it for long fills, using cheap system
 * calls to learn what a path is and then reusing one key per extension. It keeps folder handles
 * and listings until forgetFolders, but its keys for as long as it lives, so the image lists must
 * not be emptied while it is in use.
 */
#include "fileicons.h"

#include "browser/form2.h"
#include "core/cfileinfo.h"
#include "core/globals.h"
#include "core/gpictool.h"
#include "platform/apperror.h"
#include "platform/appfolders.h"
#include "platform/imagelist.h"
#include "platform/shellinfo.h"

#include <QFile>
#include <QPixmap>
#include <QStringEncoder>
#include <cstring>
#include <dirent.h>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Covers two failures alike: no picture at all, and a picture that yields a null icon.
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
    // Asking the large list is enough, because both lists are filled together under the same key.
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
    // Ordinary items share one key per type name, so their icons are stored once. Shortcuts keep
    // the display name as key, as each may have its own picture.
    if (info->ItemType() == CFileInfo::Path && info->TypeName() != QLatin1String("Shortcut"))
        key = info->TypeName();
    AddFileIcons(*info, key);
    return key;
}

namespace {
// A folder's entries: names with their types, packed one after another
// ([type][length][bytes]) and found through an open-addressing table.
class FolderEntries
{
public:
    static constexpr int kNone = -1;

    qsizetype size() const { return m_count; }
    void clear() { *this = FolderEntries(); }

    void insert(const char *name, quint8 type)
    {
        // The length is stored in one byte, so 255 is the most an entry can hold.
        const size_t length = std::min<size_t>(std::strlen(name), 255);
        // Keeps the table at most half full, so a probe always reaches a free slot and ends. With
        // 1024 slots the 513th entry doubles it (513 * 2 > 1024). Growing comes before the append
        // because grow places whatever is in m_names, and the new entry would be placed twice.
        if (size_t(m_count + 1) * 2 > m_slots.size())
            grow();
        const auto offset = quint32(m_names.size());
        m_names.push_back(char(type));
        m_names.push_back(char(length));
        m_names.insert(m_names.end(), name, name + length);
        place(offset, hashOf(name, length));
        ++m_count;
    }

    // The entry's type, kNone when there is no entry of that name.
    int find(const char *name, size_t length) const
    {
        if (m_slots.empty())
            return kNone;
        // The slot count is a power of two, so the mask wraps a probe from the last slot to the
        // first.
        const size_t mask = m_slots.size() - 1;
        for (size_t slot = hashOf(name, length) & mask;; slot = (slot + 1) & mask) {
            const quint32 stored = m_slots[slot];
            if (stored == 0)
                return kNone;
            const char *entry = m_names.data() + stored - 1;
            if (size_t(quint8(entry[1])) == length && std::memcmp(entry + 2, name, length) == 0)
                return quint8(entry[0]);
        }
    }

private:
    static quint32 hashOf(const char *name, size_t length)
    {
        quint32 hash = 2166136261u;
        for (size_t i = 0; i < length; ++i)
            hash = (hash ^ quint8(name[i])) * 16777619u;
        return hash;
    }
    void place(quint32 offset, quint32 hash)
    {
        const size_t mask = m_slots.size() - 1;
        size_t slot = hash & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        // The 1 added keeps 0 free as the empty mark: the very first entry, at offset 0, is stored
        // as 1.
        m_slots[slot] = offset + 1;
    }
    void grow()
    {
        m_slots.assign(std::max<size_t>(1024, m_slots.size() * 2), 0);
        // Walks the packed entries: "a.txt" takes 2 + 5 bytes, so the next entry begins 7 further
        // on.
        for (size_t at = 0; at < m_names.size(); at += 2 + quint8(m_names[at + 1]))
            place(quint32(at), hashOf(m_names.data() + at + 2, quint8(m_names[at + 1])));
    }

    std::vector<char> m_names;
    std::vector<quint32> m_slots;  // offset + 1 into m_names, 0 free
    qsizetype m_count = 0;
};
}

// A folder of the fill: its handle (-1 when it is not there) and, once read
// whole, its entries' names with their types.
struct FileIconKeys::Folder {
    int handle = -1;
    int lookups = 0;
    // The lookup count at which a listing is tried: 256, then 2048, then 16384, as kindOf
    // multiplies it by 8 at each try.
    int nextListing = 256;
    bool listed = false;
    FolderEntries entries;

    ~Folder()
    {
        if (handle >= 0)
            ::close(handle);
    }

    // Reads the folder whole unless it holds many more entries than the
    // rows looked up in it so far.
    void list()
    {
        // The folder's own handle is opened with O_PATH and cannot be read, so "." is opened
        // through it. fdopendir takes over the new descriptor; only when it fails must that be
        // closed by hand.
        const int readable = ::openat(handle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR *folder = readable >= 0 ? ::fdopendir(readable) : nullptr;
        if (!folder) {
            if (readable >= 0)
                ::close(readable);
            return;
        }
        // At 256 lookups the limit is 8192 entries. Past it the partial listing is dropped and
        // single lookups go on.
        const qsizetype most = qsizetype(lookups) * 32;
        while (const dirent *entry = ::readdir(folder)) {
            if (entries.size() > most) {
                entries.clear();
                ::closedir(folder);
                return;
            }
            entries.insert(entry->d_name, entry->d_type);
        }
        ::closedir(folder);
        // Set only after the whole folder was read, because kindOf then takes an absent name for a
        // missing file.
        listed = true;
    }
};

FileIconKeys::FileIconKeys() = default;

FileIconKeys::~FileIconKeys()
{
    forgetFolders();
}

void FileIconKeys::forgetFolders()
{
    qDeleteAll(m_folders);
    m_folders.clear();
    // Pointed into the folders just deleted; left set, folderOf could return it for the next path.
    m_lastFolder = nullptr;
    m_lastFolderPath.clear();
}

const QString &FileIconKeys::defaultKey()
{
    if (m_defaultKey.isEmpty())
        m_defaultKey = GetFileIconKey(QLatin1String(kNoFilePath));
    return m_defaultKey;
}

FileIconKeys::Folder *FileIconKeys::folderOf(QStringView path)
{
    if (m_lastFolder && path == m_lastFolderPath)
        return m_lastFolder;
    const QString text = path.toString();
    Folder *folder = m_folders.value(text);
    if (!folder) {
        // Few handles stay open: a register whose files lie in many folders
        // starts over now and then.
        constexpr qsizetype kMostFolders = 64;
        if (m_folders.size() >= kMostFolders)
            forgetFolders();
        folder = new Folder;
        // O_PATH needs no read permission on the folder. A failed open is kept too, as handle -1,
        // so a missing folder is tried once and not for each row.
        folder->handle = ::open(QFile::encodeName(text).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        m_folders.insert(text, folder);
    }
    m_lastFolderPath = text;
    m_lastFolder = folder;
    return folder;
}

FileIconKeys::Kind FileIconKeys::kindOf(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView name = path.mid(slash + 1);
    // The file name's bytes as QFile::encodeName gives them.
    m_name.resize(name.size() * 3 + 1);
    // The encoder is reused from name to name, so nothing of the previous one may carry over. The
    // buffer has 3 bytes per UTF-16 unit, enough for UTF-8, and one for the final zero.
    m_encoder.resetState();
    char *end = m_encoder.appendToBuffer(m_name.data(), name);
    *end = 0;
    const qsizetype nameSize = end - m_name.constData();

    int handle = AT_FDCWD;
    if (slash >= 0) {
        // For "/a.txt" the part before the slash is empty, so the root is named outright.
        Folder *folder = folderOf(slash == 0 ? QStringView(u"/") : path.left(slash));
        if (folder->handle < 0)
            return Kind::Missing;
        if (!folder->listed && ++folder->lookups >= folder->nextListing) {
            // Raised before the attempt, so a listing that fails or is given up is not repeated at
            // the very next lookup.
            folder->nextListing *= 8;
            folder->list();
        }
        if (folder->listed) {
            const int type = folder->entries.find(m_name.constData(), size_t(nameSize));
            if (type == FolderEntries::kNone)
                return Kind::Missing;
            if (type == DT_LNK)
                return Kind::Link;
            if (type == DT_DIR)
                return Kind::Folder;
            if (type == DT_REG)
                return Kind::File;
            // Some file systems report no type in their listings; such entries fall through to
            // fstatat below.
            if (type != DT_UNKNOWN)
                return Kind::Other;
        }
        handle = folder->handle;
    }
    struct stat entry;
    if (::fstatat(handle, m_name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Missing;
    if (S_ISLNK(entry.st_mode))
        return Kind::Link;
    if (S_ISDIR(entry.st_mode))
        return Kind::Folder;
    return S_ISREG(entry.st_mode) ? Kind::File : Kind::Other;
}

// The result refers to a member that a later call may overwrite, so copy it if it is needed
// longer.
const QString &FileIconKeys::key(QStringView path)
{
    if (path == QLatin1String(kNoFilePath) || path.isEmpty())
        return defaultKey();
    // A path with a final slash, or one naming a folder of its own, goes the
    // long way.
    if (path.endsWith(u'/') || path.endsWith(QLatin1String("/.")) || path.endsWith(QLatin1String("/..")))
        return m_uncached = GetFileIconKey(path.toString());
    const Kind kind = kindOf(path);
    if (kind == Kind::Missing)
        return defaultKey();
    const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
    // Links and launchers are shortcuts: each has a key of its own. A pipe
    // or a device is no file of its type.
    if (kind == Kind::Link || kind == Kind::Other || name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
        return m_uncached = GetFileIconKey(path.toString());
    if (kind == Kind::Folder)
        return m_folderKey.isEmpty() ? (m_folderKey = GetFileIconKey(path.toString())) : m_folderKey;
    // Names like "README", ".profile" or "notes." have no usable extension and are looked up one
    // by one. For "a.tar.gz" the extension is ".gz".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return m_uncached = GetFileIconKey(path.toString());
    const QStringView extension = name.mid(dot);
    // Runs of files with the same extension skip the hash. Case counts here: ".TXT" and ".txt" are
    // looked up separately.
    if (!m_lastKey.isEmpty() && extension == m_lastExtension)
        return m_lastKey;
    m_lastExtension = extension.toString();
    auto known = m_byExtension.constFind(m_lastExtension);
    if (known == m_byExtension.constEnd())
        known = m_byExtension.insert(m_lastExtension, GetFileIconKey(path.toString()));
    m_lastKey = *known;
    return m_lastKey;
}
