/*
 * Translates failures from errno values and Qt file errors into one set of system codes, and turns
 * those codes into message texts. The translating functions return the code without storing it,
 * except setLastErrorFromErrno, which also leaves it in the thread's last-error value. That value
 * changes only when one of the two setters is called; reading it does not clear it.
 */
#include "syserror.h"

#include <QFileInfo>
#include <QHash>
#include <cerrno>

namespace SysError {

namespace {
// One value for each thread, so a failure in one thread cannot overwrite what another is about to
// read. A new thread starts with Success.
thread_local qint32 tLastError = Success;
}

// Several errno values share a code, so the mapping cannot be reversed. Some codes, such as
// AlreadyExists or InvalidName, do not come from here: EEXIST gives FileExists (80), not
// AlreadyExists (183).
qint32 fromErrno(int errnoValue)
{
    switch (errnoValue) {
    case 0: return Success;
    case ENOENT: return FileNotFound;
    // A part of the path that should be a folder is something else, so the path is at fault, not
    // the file.
    case ENOTDIR: return PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return AccessDenied;
    case EMFILE:
    case ENFILE: return TooManyOpenFiles;
    case EBADF: return InvalidHandle;
    case ENOMEM: return NotEnoughMemory;
    case ENODEV: return InvalidDrive;
    case EXDEV: return NotSameDevice;
    case EROFS: return WriteProtect;
    case ENXIO: return NotReady;
    case EBUSY:
    case ETXTBSY: return SharingViolation;
    case ENOSYS:
    // On Linux ENOTSUP has the same value as EOPNOTSUPP, so it is covered here and a case of its
    // own would not compile.
    case EOPNOTSUPP: return NotSupported;
    case EEXIST: return FileExists;
    case EINVAL: return InvalidParameter;
    case EPIPE: return BrokenPipe;
    case ENOSPC:
    case EDQUOT: return DiskFull;
    case ERANGE: return InsufficientBuffer;
    case ENOTEMPTY: return DirNotEmpty;
    case ENAMETOOLONG: return FilenameTooLong;
    case EFBIG: return FileTooLarge;
    case EIO: return IoDevice;
    case ECANCELED: return Cancelled;
    case ELOOP: return CantResolveFilename;
    default: return GenFailure;
    }
}

// For "/a/b.txt" and ENOENT the result is 2 when the folder "/a" exists and 3 when it does not. An
// empty path, or another errno, gets the plain mapping. The folder is looked up at the time of
// this call, not when the failure happened, and a relative path is resolved against the current
// folder.
qint32 fromErrnoForPath(int errnoValue, const QString &path)
{
    if (errnoValue == ENOENT && !path.isEmpty() && !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return PathNotFound;
    return fromErrno(errnoValue);
}

// Sources are tried in order: NoError gives Success whatever the errno, then a nonzero errno
// decides, and the enum is used last. With WriteError and ENOSPC the result is DiskFull (112);
// with WriteError and no errno it is WriteFault (29).
qint32 fromFileError(QFileDevice::FileError error, int savedErrno)
{
    // Must come first: errno is not reset by calls that succeed, so a saved value may be left from
    // an earlier failure.
    if (error == QFileDevice::NoError)
        return Success;
    if (savedErrno != 0)
        return fromErrno(savedErrno);
    switch (error) {
    case QFileDevice::ReadError: return ReadFault;
    case QFileDevice::WriteError: return WriteFault;
    case QFileDevice::OpenError: return OpenFailed;
    case QFileDevice::AbortError: return Cancelled;
    case QFileDevice::TimeOutError: return Timeout;
    // Without an errno the cause of these is unknown; a refused access stands for all three.
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
    case QFileDevice::PermissionsError: return AccessDenied;
    case QFileDevice::PositionError: return InvalidParameter;
    case QFileDevice::ResourceError:
    case QFileDevice::ResizeError: return DiskFull;
    // Takes in the enum values not listed above, such as UnspecifiedError and FatalError.
    default: return GenFailure;
    }
}

QString text(qint32 code)
{
    // Built once, on the first call, and only read afterwards, so threads can share it. A new code
    // needs an entry here, or its text will be empty.
    static const QHash<qint32, QString> texts = {
        {Success, QStringLiteral("The operation completed successfully.")},
        {InvalidFunction, QStringLiteral("Incorrect function.")},
        {FileNotFound, QStringLiteral("The system cannot find the file specified.")},
        {PathNotFound, QStringLiteral("The system cannot find the path specified.")},
        {TooManyOpenFiles, QStringLiteral("The system cannot open the file.")},
        {AccessDenied, QStringLiteral("Access is denied.")},
        {InvalidHandle, QStringLiteral("The handle is invalid.")},
        {NotEnoughMemory, QStringLiteral("Not enough storage is available to process this command.")},
        {InvalidDrive, QStringLiteral("The system cannot find the drive specified.")},
        {NotSameDevice, QStringLiteral("The system cannot move the file to a different disk drive.")},
        {NoMoreFiles, QStringLiteral("There are no more files.")},
        {WriteProtect, QStringLiteral("The media is write protected.")},
        {NotReady, QStringLiteral("The device is not ready.")},
        {WriteFault, QStringLiteral("The system cannot write to the specified device.")},
        {ReadFault, QStringLiteral("The system cannot read from the specified device.")},
        {GenFailure, QStringLiteral("A device attached to the system is not functioning.")},
        {SharingViolation, QStringLiteral("The process cannot access the file because it is being used by another process.")},
        {NotSupported, QStringLiteral("The request is not supported.")},
        {FileExists, QStringLiteral("The file exists.")},
        {InvalidParameter, QStringLiteral("The parameter is incorrect.")},
        {BrokenPipe, QStringLiteral("The pipe has been ended.")},
        {OpenFailed, QStringLiteral("The system cannot open the device or file specified.")},
        {DiskFull, QStringLiteral("There is not enough space on the disk.")},
        {InsufficientBuffer, QStringLiteral("The data area passed to a system call is too small.")},
        {InvalidName, QStringLiteral("The filename, directory name, or volume label syntax is incorrect.")},
        {DirNotEmpty, QStringLiteral("The directory is not empty.")},
        {BadPathName, QStringLiteral("The specified path is invalid.")},
        {AlreadyExists, QStringLiteral("Cannot create a file when that file already exists.")},
        {FilenameTooLong, QStringLiteral("The filename or extension is too long.")},
        {BadFileType, QStringLiteral("It is a named pipe, a device or a socket, not a regular file.")},
        {FileTooLarge, QStringLiteral("The file size exceeds the limit allowed and cannot be saved.")},
        {MoreData, QStringLiteral("More data is available.")},
        {RegistryCorrupt, QStringLiteral("The configuration registry database is corrupt.")},
        {RegistryCantWrite, QStringLiteral("The configuration registry key could not be written.")},
        {InvalidDirectory, QStringLiteral("The directory name is invalid.")},
        {IoDevice, QStringLiteral("The request could not be performed because of an I/O device error.")},
        {Cancelled, QStringLiteral("The operation was canceled by the user.")},
        {Timeout, QStringLiteral("This operation returned because the timeout period expired.")},
        {CantResolveFilename, QStringLiteral("The name of the file cannot be resolved by the system.")},
    };
    const auto found = texts.constFind(code);
    if (found == texts.constEnd())
        return QString();
    // The line end is added here for all messages, so the table entries must not carry their own.
    // A caller that puts the text inside a sentence has to trim it.
    return *found + QStringLiteral("\r\n");
}

qint32 lastError() { return tLastError; }

// Stores the code as given, without checking that it has a text.
void setLastError(qint32 code) { tLastError = code; }

// Call it directly after the failing call, since any library call in between may change errno. An
// errno of 0 stores Success and so clears the last error. The path is not known here, so ENOENT
// becomes FileNotFound even when the folder is missing; fromErrnoForPath with setLastError tells
// the two apart.
qint32 setLastErrorFromErrno()
{
    tLastError = fromErrno(errno);
    return tLastError;
}

}
