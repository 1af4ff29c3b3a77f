/*
 * Replaces whole files so that a reader sees either the old contents or the new, and reads them
 * back. write follows links to the final file, checks the folder and the kind of target, then
 * fills a temporary file beside it and renames that into place. Its failures pass through failed,
 * which pairs an errno with a text; read reports a text alone. Lock is separate: write does not
 * take it, so a caller that reads, changes and writes must hold one across all three steps.
 */
#include "safefile.h"

#include "platform/syserror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {
namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// The system's words for an errno; its own text where we have none.
QString systemText(int errnoValue)
{
    // An errno of 0 names no cause and counts as a write fault. GenFailure is too general to show,
    // so strerror speaks instead.
    const qint32 code = errnoValue ? SysError::fromErrno(errnoValue) : SysError::WriteFault;
    if (code == SysError::GenFailure)
        return QString::fromLocal8Bit(std::strerror(errnoValue)) + QLatin1Char('.');
    return SysError::text(code).trimmed();
}

bool failed(Failure *failure, int errnoValue, const QString &text = QString())
{
    if (failure) {
        failure->errnoValue = errnoValue;
        failure->text = text.isEmpty() ? systemText(errnoValue) : text;
    }
    return false;
}

// Where a symbolic link leads, followed to its end (a dangling link to the
// file it would name); the path itself for a loop.
QString finalPath(const QString &path)
{
    // Renaming over a link would replace the link itself, so the write needs the file behind it.
    // The 64 steps bound a circle of links.
    QFileInfo info(path);
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.absoluteFilePath();
}

// A new file beside the target under a name of its own, with the rights of a
// new file (the umask applied); -1 and errno on failure.
int openTemporary(const QString &folder, const QString &name, QByteArray *temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString suffix = QString::number(QRandomGenerator::global()->generate(), 36);
        *temporary = native(folder + QStringLiteral("/.") + name + QLatin1Char('.') + suffix);
        // O_EXCL refuses a name that is already there, a link included, and only that case is
        // worth another random name.
        const int fd = ::open(temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray &data)
{
    const char *next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // write may take fewer bytes than offered: if 4 of 10 go out, next moves on by 4 and 6 are
        // left. EINTR means no byte was taken, so the same call is repeated.
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}
}

Lock::Lock(const QString &path, int timeoutMs)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_failure = QStringLiteral("cannot create the folder %1").arg(folder);
        return;
    }
    m_lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // A writer holds the lock for milliseconds; anything older is a crash.
    m_lock->setStaleLockTime(30000);
    // The outcome is read later through isLocked. A timeout leaves m_failure empty, which tells it
    // apart from a folder that could not be made.
    m_lock->tryLock(timeoutMs);
}

// Defined here because the unique_ptr needs the complete QLockFile, which the header only
// declares.
Lock::~Lock() = default;

bool Lock::isLocked() const { return m_lock && m_lock->isLocked(); }

bool write(const QString &path, const QByteArray &data, Failure *failure, MissingFolder folder)
{
    if (path.isEmpty())
        return failed(failure, 0, QStringLiteral("no file name"));
    const QString target = finalPath(path);
    const QFileInfo info(target);
    const QString folderPath = info.absolutePath();
    if (!QFileInfo(folderPath).isDir()) {
        if (folder == MissingFolder::Fail || !QDir().mkpath(folderPath)) {
            // The errno of the folder itself: ENOENT, or ENOTDIR under a file.
            struct stat entry {};
            const int why = ::stat(native(folderPath).constData(), &entry) == 0 ? ENOTDIR : errno;
            return failed(failure, why, folder == MissingFolder::Fail
                                            ? QString()
                                            : QStringLiteral("cannot create the folder %1").arg(folderPath));
        }
    }
    if (info.isDir())
        return failed(failure, EISDIR, QStringLiteral("it is a folder"));
    if (isSpecialFile(target))
        return failed(failure, 0, SysError::text(SysError::BadFileType).trimmed());

    struct stat existing {};
    const bool replaces = ::stat(native(target).constData(), &existing) == 0;
    QByteArray temporary;
    const int fd = openTemporary(folderPath, info.fileName(), &temporary);
    if (fd < 0)
        return failed(failure, errno);
    // The new file keeps the old one's permissions.
    if (!writeAll(fd, data) || (replaces && ::fchmod(fd, existing.st_mode & 07777) != 0) || ::fsync(fd) != 0) {
        // Kept before close and unlink can overwrite errno.
        const int why = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        return failed(failure, why);
    }
    // Some file systems report a write error as late as close, so a failure there stops the
    // rename. The fsync above has put the data on disk before the target's name points to it.
    if (::close(fd) != 0 || ::rename(temporary.constData(), native(target).constData()) != 0) {
        const int why = errno;
        ::unlink(temporary.constData());
        return failed(failure, why);
    }
    return true;
}

bool write(const QString &path, const QByteArray &data, QString *error)
{
    Failure failure;
    if (write(path, data, &failure))
        return true;
    if (error)
        *error = failure.text;
    return false;
}

bool read(const QString &path, QByteArray *data, bool *exists, QString *error)
{
    data->clear();
    QFile file(path);
    *exists = file.exists();
    if (!*exists)
        return true;
    if (QFileInfo(path).isDir()) {
        if (error)
            *error = QStringLiteral("it is a folder");
        return false;
    }
    if (isSpecialFile(path)) {
        if (error)
            *error = SysError::text(SysError::BadFileType).trimmed();
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *data = file.readAll();
    // readAll returns what it got before an error, so data can hold part of the file when false is
    // returned.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool isSpecialFile(const QString &path)
{
    struct stat entry {};
    if (path.isEmpty() || ::stat(native(path).constData(), &entry) != 0)
        return false;
    return !S_ISREG(entry.st_mode) && !S_ISDIR(entry.st_mode);
}

// Holds for the whole process, and programs it starts inherit an ignored signal.
void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }
}
