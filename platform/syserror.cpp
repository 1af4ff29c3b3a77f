#include "syserror.h"

#include <QFileInfo>
#include <QHash>

#include <cerrno>

namespace SysError {
namespace {
thread_local qint32 lastCode = 0;
}

QString text(qint32 code)
{
    static const QHash<qint32, const char *> texts = {
        {Success, "The operation completed successfully."},
        {InvalidFunction, "Incorrect function."},
        {FileNotFound, "The system cannot find the file specified."},
        {PathNotFound, "The system cannot find the path specified."},
        {TooManyOpenFiles, "The system cannot open the file."},
        {AccessDenied, "Access is denied."},
        {InvalidHandle, "The handle is invalid."},
        {NotEnoughMemory, "Not enough storage is available to process this command."},
        {InvalidDrive, "The system cannot find the drive specified."},
        {NotSameDevice, "The system cannot move the file to a different disk drive."},
        {NoMoreFiles, "There are no more files."},
        {WriteProtect, "The media is write protected."},
        {NotReady, "The device is not ready."},
        {WriteFault, "The system cannot write to the specified device."},
        {ReadFault, "The system cannot read from the specified device."},
        {GenFailure, "A device attached to the system is not functioning."},
        {SharingViolation, "The process cannot access the file because it is being used by another process."},
        {LockViolation, "The process cannot access the file because another process has locked a portion of the file."},
        {HandleEof, "Reached the end of the file."},
        {HandleDiskFull, "The disk is full."},
        {NotSupported, "The request is not supported."},
        {BadNetPath, "The network path was not found."},
        {BadNetName, "The network name cannot be found."},
        {FileExists, "The file exists."},
        {CannotMake, "The directory or file cannot be created."},
        {InvalidParameter, "The parameter is incorrect."},
        {BrokenPipe, "The pipe has been ended."},
        {OpenFailed, "The system cannot open the device or file specified."},
        {BufferOverflow, "The file name is too long."},
        {DiskFull, "There is not enough space on the disk."},
        {InsufficientBuffer, "The data area passed to a system call is too small."},
        {InvalidName, "The filename, directory name, or volume label syntax is incorrect."},
        {DirNotEmpty, "The directory is not empty."},
        {BadPathName, "The specified path is invalid."},
        {Busy, "The requested resource is in use."},
        {AlreadyExists, "Cannot create a file when that file already exists."},
        {FilenameExcedRange, "The filename or extension is too long."},
        {Directory, "The directory name is invalid."},
        {IoDevice, "The request could not be performed because of an I/O device error."},
        {Cancelled, "The operation was canceled by the user."},
        {Timeout, "This operation returned because the timeout period expired."},
        {CantResolveFilename, "The name of the file cannot be resolved by the system."},
    };
    const auto found = texts.constFind(code);
    if (found == texts.constEnd())
        return QString();
    return QString::fromLatin1(*found) + QStringLiteral("\r\n");
}

qint32 fromErrno(int error)
{
    switch (error) {
    case 0: return Success;
    case ENOENT: return FileNotFound;
    case ENOTDIR: return PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return AccessDenied;
    case EMFILE:
    case ENFILE: return TooManyOpenFiles;
    case EBADF: return InvalidHandle;
    case ENOMEM: return NotEnoughMemory;
    case ENODEV:
    case ENXIO: return NotReady;
    case EXDEV: return NotSameDevice;
    case EROFS: return WriteProtect;
    case ETXTBSY: return SharingViolation;
    case EAGAIN: return LockViolation;
    case ENOSYS: return InvalidFunction;
    case EOPNOTSUPP: return NotSupported;
    case EEXIST: return FileExists;
    case EINVAL: return InvalidParameter;
    case EPIPE: return BrokenPipe;
    case ENAMETOOLONG: return FilenameExcedRange;
    case ENOSPC:
    case EDQUOT: return DiskFull;
    case ENOTEMPTY: return DirNotEmpty;
    case EBUSY: return Busy;
    case EIO: return IoDevice;
    case ELOOP: return CantResolveFilename;
    case ECANCELED: return Cancelled;
    case ETIMEDOUT: return Timeout;
    default: return GenFailure;
    }
}

qint32 fromErrnoForPath(int error, const QString &path)
{
    if (error == ENOENT && !path.isEmpty()) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo(folder).isDir())
            return PathNotFound;
    }
    return fromErrno(error);
}

qint32 fromFileError(QFileDevice::FileError error, int savedErrno)
{
    if (error == QFileDevice::NoError)
        return Success;
    if (savedErrno != 0)
        return fromErrno(savedErrno);
    switch (error) {
    case QFileDevice::ReadError: return ReadFault;
    case QFileDevice::WriteError: return WriteFault;
    case QFileDevice::ResourceError: return DiskFull;
    case QFileDevice::OpenError: return OpenFailed;
    case QFileDevice::AbortError: return Cancelled;
    case QFileDevice::TimeOutError: return Timeout;
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
    case QFileDevice::PermissionsError: return AccessDenied;
    case QFileDevice::PositionError: return InvalidParameter;
    case QFileDevice::ResizeError: return DiskFull;
    default: return GenFailure;
    }
}

qint32 last() { return lastCode; }

void setLast(qint32 code) { lastCode = code; }

qint32 setLastFromErrno(int error, const QString &path)
{
    lastCode = fromErrnoForPath(error, path);
    return lastCode;
}
}
