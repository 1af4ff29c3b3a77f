#pragma once
// The operating system's error codes in the form the program reports them:
// the old system's codes (2 file not found, 3 path not found, 5 access
// denied, ...) and their message texts. Failures of this platform's calls
// (errno, QFileDevice errors) are mapped onto them, and the last one is kept
// as the old "last error" value.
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
constexpr qint32 LockViolation = 33;
constexpr qint32 HandleEof = 38;
constexpr qint32 HandleDiskFull = 39;
constexpr qint32 NotSupported = 50;
constexpr qint32 BadNetPath = 53;
constexpr qint32 BadNetName = 67;
constexpr qint32 FileExists = 80;
constexpr qint32 CannotMake = 82;
constexpr qint32 InvalidParameter = 87;
constexpr qint32 BrokenPipe = 109;
constexpr qint32 OpenFailed = 110;
constexpr qint32 BufferOverflow = 111;
constexpr qint32 DiskFull = 112;
constexpr qint32 InsufficientBuffer = 122;
constexpr qint32 InvalidName = 123;
constexpr qint32 DirNotEmpty = 145;
constexpr qint32 BadPathName = 161;
constexpr qint32 Busy = 170;
constexpr qint32 AlreadyExists = 183;
constexpr qint32 FilenameExcedRange = 206;
constexpr qint32 Directory = 267;
constexpr qint32 IoDevice = 1117;
constexpr qint32 Cancelled = 1223;
constexpr qint32 Timeout = 1460;
constexpr qint32 CantResolveFilename = 1921;

// The system's message for a code, ending in CR LF as the old system gave
// it; the empty text for a code it has no message for.
QString text(qint32 code);

// An errno value as a system code (0 for 0). ENOENT is "file not found";
// fromErrnoForPath() tells it apart from "path not found" by looking at the
// path's folder.
qint32 fromErrno(int error);
qint32 fromErrnoForPath(int error, const QString &path);
// A QFileDevice failure; a saved errno, when given, says more than the enum.
qint32 fromFileError(QFileDevice::FileError error, int savedErrno = 0);

// The last error value of this thread, as the old system kept it for its
// callers to read after a failed call.
qint32 last();
void setLast(qint32 code);
// Sets the last error from errno (with the path for ENOENT) and returns it.
qint32 setLastFromErrno(int error, const QString &path = QString());
}
