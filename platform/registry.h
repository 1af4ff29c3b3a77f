#pragma once
// The registry on this desktop: one hive file per hive, in the registry
// editor's text export format (UTF-8):
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\SOFTWARE\Parchmoria\Options]
//   "Provider"="SQLite"
//
// The current user's hive is HKEY_CURRENT_USER.reg in
// AppFolders::userRegistryFolder(); the machine's is HKEY_LOCAL_MACHINE.reg in
// AppFolders::machineRegistryFolder() and is never written. Key paths and
// value names match without regard to case. Every call reads the file afresh;
// a write reads, changes and replaces the file under a lock file, so two
// processes writing at once lose neither write. A hive file that cannot be
// read or parsed is reported once (a message box) and then left alone: reads
// and writes on it fail until it is repaired.
//
// The calls keep the old registry functions' shape: they return a system
// error code (0 for success) and hand back handles of opened keys.
#include "platform/syserror.h"

#include <QList>
#include <QPair>
#include <QString>

// A key handle: a predefined hive or a key opened by openKey/createKey.
using HKEY = quintptr;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

namespace Registry {

// Access rights of an opened key.
inline constexpr quint32 KeyQueryValue = 0x1;
inline constexpr quint32 KeySetValue = 0x2;
inline constexpr quint32 KeyCreateSubKey = 0x4;
inline constexpr quint32 KeyRead = 0x20019;
inline constexpr quint32 KeyAllAccess = 0xF003F;

// Value types.
inline constexpr quint32 RegSz = 1;
inline constexpr quint32 RegExpandSz = 2;
inline constexpr quint32 RegBinary = 3;
inline constexpr quint32 RegDword = 4;
inline constexpr quint32 RegMultiSz = 7;

// Result codes (the system's error numbers).
inline constexpr long Success = SysError::Success;
inline constexpr long FileNotFound = SysError::FileNotFound;      // no such key or value
inline constexpr long AccessDenied = SysError::AccessDenied;      // read-only hive or key, or an unreadable file
inline constexpr long InvalidHandle = SysError::InvalidHandle;
inline constexpr long InvalidParameter = SysError::InvalidParameter;
inline constexpr long AlreadyExists = SysError::AlreadyExists;
inline constexpr long MoreData = SysError::MoreData;              // the value does not fit the buffer
inline constexpr long BadDb = SysError::RegistryCorrupt;          // the hive file is damaged
inline constexpr long CantWrite = SysError::RegistryCantWrite;    // the hive file could not be replaced

// Opens an existing key below parent (a hive or an opened key).
long openKey(HKEY parent, const QString &subKey, quint32 access, HKEY *result);
// Opens a key below parent, creating it (and writing the hive) when absent.
long createKey(HKEY parent, const QString &subKey, quint32 access, HKEY *result);
long closeKey(HKEY key);
// Sets a text value (REG_SZ) of an opened key; the name keeps the case it
// was first stored with.
long setValue(HKEY key, const QString &valueName, const QString &text);
// Reads a value as the old query did into a buffer of *size characters:
// with data null, only *type and *size (characters including the
// terminating NUL of a text) are set; otherwise a value that needs more than
// *size characters fails with MoreData, and on success data holds the
// buffer's *size characters (a text followed by its NUL).
long queryValue(HKEY key, const QString &valueName, quint32 *type, QString *data, quint32 *size);
// Creates the key with these text values in one write, unless it exists
// already (AlreadyExists, nothing written).
long createKeyWithValues(HKEY parent, const QString &subKey, const QList<QPair<QString, QString>> &values);

// The hive file of a predefined hive; empty for any other handle.
QString hiveFilePath(HKEY hive);
}
