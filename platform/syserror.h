#pragma once
// The operating system's failures in the old system's terms: each errno is
// mapped to the system error code the program reports (2 file not found,
// 5 access denied, ...), and each code has the system's message text.
// Platform calls leave their failure as the "last error", as the old system
// did, so that callers can read it afterwards.
#include <QFileDevice>
#include <QString>

namespace SysError {
constexpr qint32 Success = 0;
constexpr qint32 InvalidFunction = 1;
constexpr qint32 FileNotFound = 2;
constexpr qint32 PathNotFound = 3;
constexpr qint32 TooManyOpenFiles = 4;
constexpr qint32 AccessDenied = 5;
constexpr qint32 InvalidHandle = 6;
constexpr qint32 NotEnoughMemory = 8;
constexpr qint32 InvalidDrive = 15;
constexpr qint32 NotSameDevice = 17;
constexpr qint32 NoMoreFiles = 18;
constexpr qint32 WriteProtect = 19;
constexpr qint32 NotReady = 21;
constexpr qint32 WriteFault = 29;
constexpr qint32 ReadFault = 30;
constexpr qint32 GenFailure = 31;
constexpr qint32 SharingViolation = 32;
constexpr qint32 NotSupported = 50;
constexpr qint32 FileExists = 80;
constexpr qint32 InvalidParameter = 87;
constexpr qint32 BrokenPipe = 109;
constexpr qint32 OpenFailed = 110;
constexpr qint32 DiskFull = 112;
constexpr qint32 InsufficientBuffer = 122;
constexpr qint32 InvalidName = 123;
constexpr qint32 DirNotEmpty = 145;
constexpr qint32 BadPathName = 161;
constexpr qint32 AlreadyExists = 183;
constexpr qint32 FilenameTooLong = 206;
constexpr qint32 BadFileType = 222;  // a named pipe, a device or a socket where a file is read or written
constexpr qint32 FileTooLarge = 223;
constexpr qint32 MoreData = 234;
constexpr qint32 InvalidDirectory = 267;
constexpr qint32 RegistryCorrupt = 1009;
constexpr qint32 RegistryCantWrite = 1013;
constexpr qint32 IoDevice = 1117;
constexpr qint32 Cancelled = 1223;
constexpr qint32 Timeout = 1460;
constexpr qint32 CantResolveFilename = 1921;

// The system code for an errno value (GenFailure for one without a match).
qint32 fromErrno(int errnoValue);
// The same, telling "path not found" from "file not found" for ENOENT by
// whether the path's folder exists.
qint32 fromErrnoForPath(int errnoValue, const QString &path);
// A QFileDevice failure; a saved errno, when given, says more than the enum.
qint32 fromFileError(QFileDevice::FileError error, int savedErrno = 0);
// The system's message for a code, ending in CR LF as the old system gave it;
// the empty text for a code it does not know.
QString text(qint32 code);

// The last-error value of this thread.
qint32 lastError();
void setLastError(qint32 code);
// Sets the last error from the current errno and returns it.
qint32 setLastErrorFromErrno();
}
