#pragma once
// One shell item: a file or folder by path, a drive, a shell item by its item
// identifier list, or a special folder; its display and type names, icons as
// pictures, and for files their attributes, length and times.
#include "core/picture.h"
#include "platform/shellinfo.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class CFileInfo
{
public:
    enum ItemKind : qint32 { None = 0, Path = 1, Drive = 2, IdList = 3, SpecialFolder = 4 };

    CFileInfo();
    ~CFileInfo();
    CFileInfo(const CFileInfo &) = delete;
    CFileInfo &operator=(const CFileInfo &) = delete;

    QVariant Item() const { return m_item; }
    // A path: one final "/" is removed from the caller's text. A file that the
    // search cannot find shows "API Error" and is still described by its name.
    void setItem(QString &path);
    // Below 50 a special folder's number (the caller's variable receives the
    // item identifier list, which this object frees); from 50 an item
    // identifier list the caller owns. A failed folder query raises its result.
    void setItem(qint32 &number);
    // Sizes in bytes; the drive's type text is padded with NULs to 14 characters.
    void CreateFromDrive(const QString &root, QString &driveType, double totalSize, double freeSize);
    void CreateFromFile(const QString &path, qint32 attributes, qint32 length, qint64 lastWrite, qint64 lastAccess,
                        qint64 creation);

    QString DisplayName() const;
    QString TypeName() const;
    // The shell's icons; flags 0x2 (open), 0x8000 (link overlay) and 0x10000
    // (selected) pass, and the flags used are written back.
    StdPicture SmallIcon(qint32 &flags) const;
    StdPicture LargeIcon(qint32 &flags) const;
    StdPicture ShellIcon(qint32 &flags) const;
    StdPicture SmallIcon() const;
    StdPicture LargeIcon() const;
    StdPicture ShellIcon() const;
    StdPicture Icon(qint32 flags) const;

    qint32 Attributes() const;
    qint32 length() const;
    // Date values (days since 30 December 1899); 0 unless a file.
    double Modified() const;
    double Created() const;
    double Accessed() const;
    qint32 TotalKilo() const;
    qint32 FreeKilo() const;
    QString DriveType() const;
    qint32 ItemType() const { return m_itemType; }

private:
    void ClearItem();
    quintptr GetItemInfo(const QVariant &item, ShellInfo::FileInfo &record, quint32 flags,
                         quint32 attributes) const;
    StdPicture iconWith(qint32 &flags, quint32 added) const;
    [[noreturn]] void ErrRaise(qint32 number) const;

    qint32 m_itemType = None;
    QVariant m_item;
    ShellInfo::FileInfo m_shellInfo;
    ShellInfo::FindData m_findData;
    qint32 m_totalSize = 0;
    qint32 m_freeSize = 0;
    QByteArray m_driveType;
    quint32 m_attributes = 0;
    quint32 m_extraFlags = 0;
};

// The one shared object, refilled for the file at path; nothing when no file
// matches the path.
CFileInfo *GetFileInfo(const QString &path);
// The same for a search already made.
CFileInfo *GetFileInfo(const QString &path, const ShellInfo::FindData &found);
