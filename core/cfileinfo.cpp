/*
 * Describes one shell item at a time from what the shell reports about it. Each filling method
 * clears the previous item first, then stores the shell's record, and the item's kind ends as None
 * when the shell gives no description. That kind decides what the getters answer: names fall back
 * to fixed words, pictures to nullptr, and numbers to 0 when the kind does not fit. Names come
 * from the stored record, while icons are asked for anew on each call. The free functions refill
 * one static object, so a pointer they return shows the latest file asked for.
 */
#include "cfileinfo.h"

#include "core/fileops.h"
#include "core/globals.h"
#include "core/gpictool.h"
#include "core/gutility.h"
#include "core/mbytes.h"
#include "core/merrors.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"
#include "platform/syserror.h"

namespace {
constexpr quint32 kPassedIconFlags = ShellInfo::OpenIcon | ShellInfo::LinkOverlay | ShellInfo::Selected;
constexpr qint32 kDriveTypeBytes = 14;
}

CFileInfo::CFileInfo() : m_driveType(kDriveTypeBytes, '\0') {}

CFileInfo::~CFileInfo() { ClearItem(); }

void CFileInfo::ErrRaise(qint32 number) const { ErrRaiseFor(ErrorClass::FileInfo, number); }

void CFileInfo::ClearItem()
{
    // Only a special folder's list is owned here; an IdList stays with the caller. The list is
    // read out of m_item, so it must be freed before m_item is reset.
    if (m_itemType == SpecialFolder)
        GetShellAllocator().Free(ItemIdList(m_item.toInt()));
    m_itemType = None;
    m_item = QVariant();
}

quintptr CFileInfo::GetItemInfo(const QVariant &item, ShellInfo::FileInfo &record, quint32 flags,
                                quint32 attributes) const
{
    // Text goes to the shell as a path together with its attributes. Anything else is taken as an
    // item identifier list, which the shell recognises only by the extra flag.
    if (item.typeId() == QMetaType::QString)
        return ShellInfo::getFileInfo(item.toString(), attributes, record, flags);
    return ShellInfo::getFileInfo(ItemIdList(item.toInt()), record, flags | ShellInfo::ItemIdListGiven);
}

void CFileInfo::setItem(qint32 &number)
{
    ClearItem();
    if (number < 50) {
        ItemIdList list = 0;
        const qint32 result = ShellInfo::specialFolderLocation(number, &list);
        // ClearItem has already run, so a failed query leaves the object empty, with the kind
        // None.
        if (result != 0)
            throw AppError(result, executableName(), QString());
        // From here on number is a list in both branches, so the code below need not tell them
        // apart.
        number = list;
        m_itemType = SpecialFolder;
    } else {
        m_itemType = IdList;
    }
    // Values left by an earlier path are reset, or UseFileAttributes would be repeated in this
    // item's icon requests.
    m_attributes = 0;
    m_extraFlags = 0;
    const QVariant item(number);
    if (GetItemInfo(item, m_shellInfo, ShellInfo::DisplayName | ShellInfo::TypeName | ShellInfo::ItemIdListGiven, 0)) {
        m_item = item;
    } else {
        // A special folder's list is ours: it goes with the failed item.
        if (m_itemType == SpecialFolder)
            GetShellAllocator().Free(number);
        m_itemType = None;
    }
}

void CFileInfo::setItem(QString &path)
{
    ClearItem();
    // A drive root is not searched for, and the shell is asked about it without UseFileAttributes.
    if (ShellInfo::isDriveRoot(path)) {
        m_attributes = 0;
        m_extraFlags = 0;
    } else {
        gUtility().DenormalizePath(path);
        ShellInfo::FindData found;
        if (ShellInfo::findFile(path, found))
            m_findData = found;
        else
            MsgBox(QStringLiteral("API Error"), vbCritical | vbOKOnly, QStringLiteral("Operating System Error"));
        // After a failed search the last entry's attributes describe the name.
        m_attributes = m_findData.attributes;
        // With this flag the shell goes by the name and the attributes passed, so a file that was
        // not found can still be described. It is kept in a member because iconWith and Icon must
        // repeat it later.
        m_extraFlags = ShellInfo::UseFileAttributes;
    }
    m_itemType = Path;
    if (ShellInfo::getFileInfo(path, m_attributes, m_shellInfo,
                               ShellInfo::DisplayName | ShellInfo::TypeName | m_extraFlags))
        m_item = path;
    else
        m_itemType = None;
}

void CFileInfo::CreateFromFile(const QString &path, qint32 attributes, qint32 length, qint64 lastWrite,
                               qint64 lastAccess, qint64 creation)
{
    ClearItem();
    m_attributes = quint32(attributes);
    // The search record is filled from the arguments as if a search had been made here, since the
    // attribute, length and time getters read it.
    m_findData.attributes = quint32(attributes);
    m_findData.lastWriteTime = lastWrite;
    m_findData.lastAccessTime = lastAccess;
    m_findData.creationTime = creation;
    m_findData.length = quint32(length);
    // The shell describes the file by the attributes its search found, so
    // that the file is looked at once.
    if (ShellInfo::getFileInfo(path, m_attributes, m_shellInfo,
                               ShellInfo::DisplayName | ShellInfo::TypeName | ShellInfo::Attributes
                                   | ShellInfo::UseFileAttributes)) {
        // Set only on success; otherwise the object stays as ClearItem left it.
        m_item = path;
        m_itemType = Path;
    }
}

void CFileInfo::CreateFromDrive(const QString &root, QString &driveType, double totalSize, double freeSize)
{
    ClearItem();
    m_attributes = 0;
    m_findData = ShellInfo::FindData();
    // Sizes are kept in millions of bytes: 2,500,000,000 becomes 2500.
    m_totalSize = Runtime::CLng(totalSize / 1000000.0);
    m_freeSize = Runtime::CLng(freeSize / 1000000.0);
    const quintptr described = ShellInfo::getFileInfo(
        root, 0, m_shellInfo, ShellInfo::DisplayName | ShellInfo::TypeName | ShellInfo::Attributes);
    MBytes::StrToBytes(m_driveType, driveType);
    if (described) {
        m_item = root;
        m_itemType = Drive;
    }
}

QString CFileInfo::DisplayName() const
{
    const QString name = MBytes::TrimAtNull(m_shellInfo.displayName);
    // The fallback serves both an object without an item and an item whose name the shell left
    // blank.
    return m_itemType == None || name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString CFileInfo::TypeName() const
{
    const QString name = MBytes::TrimAtNull(m_shellInfo.typeName);
    return m_itemType == None || name.isEmpty() ? QStringLiteral("None") : name;
}

StdPicture CFileInfo::iconWith(qint32 &flags, quint32 added) const
{
    if (m_itemType == None)
        return nullptr;
    // The caller's bits are masked before ours are added: 0x8003 is cut to 0x8002, then
    // m_extraFlags and the size bits join it. Without an item the caller's flags stay untouched.
    flags = qint32((quint32(flags) & kPassedIconFlags) | m_extraFlags | added);
    // A local record takes the icon, so that the names in m_shellInfo are kept.
    ShellInfo::FileInfo record;
    GetItemInfo(m_item, record, quint32(flags), m_attributes);
    return gPicTool().IconToPicture(record.icon);
}

StdPicture CFileInfo::SmallIcon(qint32 &flags) const { return iconWith(flags, ShellInfo::Icon | ShellInfo::SmallIcon); }

StdPicture CFileInfo::LargeIcon(qint32 &flags) const { return iconWith(flags, ShellInfo::Icon); }

StdPicture CFileInfo::ShellIcon(qint32 &flags) const
{
    return iconWith(flags, ShellInfo::Icon | ShellInfo::ShellIconSize);
}

StdPicture CFileInfo::SmallIcon() const
{
    // The other form writes the flags back, so it needs a variable even when the caller passes
    // none.
    qint32 flags = 0;
    return SmallIcon(flags);
}

StdPicture CFileInfo::LargeIcon() const
{
    qint32 flags = 0;
    return LargeIcon(flags);
}

StdPicture CFileInfo::ShellIcon() const
{
    qint32 flags = 0;
    return ShellIcon(flags);
}

StdPicture CFileInfo::Icon(qint32 flags) const
{
    if (m_itemType == None)
        return nullptr;
    ShellInfo::FileInfo record;
    // Unlike iconWith, this passes the caller's flags unmasked and does not write them back.
    GetItemInfo(m_item, record, quint32(flags) | m_extraFlags | ShellInfo::Icon, m_attributes);
    return gPicTool().IconToPicture(record.icon);
}

qint32 CFileInfo::Attributes() const { return m_itemType == Path ? qint32(m_findData.attributes) : 0; }

qint32 CFileInfo::length() const { return m_itemType == Path ? qint32(quint32(m_findData.length)) : 0; }

double CFileInfo::Modified() const { return m_itemType == Path ? FileTimeToDate(m_findData.lastWriteTime) : 0.0; }

double CFileInfo::Created() const { return m_itemType == Path ? FileTimeToDate(m_findData.creationTime) : 0.0; }

double CFileInfo::Accessed() const { return m_itemType == Path ? FileTimeToDate(m_findData.lastAccessTime) : 0.0; }

qint32 CFileInfo::TotalKilo() const { return m_itemType == Drive ? m_totalSize : 0; }

qint32 CFileInfo::FreeKilo() const { return m_itemType == Drive ? m_freeSize : 0; }

QString CFileInfo::DriveType() const { return m_itemType == Drive ? MBytes::BytesToStr(m_driveType) : QString(); }

CFileInfo *GetFileInfo(const QString &path)
{
    ShellInfo::FindData found;
    if (!ShellInfo::findFile(path, found)) {
        DebugMessage(QString::number(SysError::lastError()) + QStringLiteral(" : ") + LastSystemErrorText());
        return nullptr;
    }
    return GetFileInfo(path, found);
}

CFileInfo *GetFileInfo(const QString &path, const ShellInfo::FindData &found)
{
    static CFileInfo shared;
    // The length goes on as its low 32 bits: 5,000,000,000 bytes are recorded as 705,032,704.
    shared.CreateFromFile(path, qint32(found.attributes), qint32(quint32(found.length & 0xFFFFFFFFu)),
                          found.lastWriteTime, found.lastAccessTime, found.creationTime);
    return &shared;
}
