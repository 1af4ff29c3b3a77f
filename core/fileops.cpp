/*
 * Copies, moves and deletes go to the shell when gUtility() reports one and to plain file calls
 * otherwise, and they report failure as false. The shell route builds one request from the
 * arguments, with the flags already masked by the public function; the plain route uses neither
 * flags nor owner window. Copy and move may change the caller's target, so it must be read again
 * after the call. FileTimeToDate stands apart and raises an error on a time it cannot convert.
 */
#include "fileops.h"

#include "core/globals.h"
#include "core/gutility.h"
#include "core/merrors.h"
#include "platform/shell.h"
#include "platform/syserror.h"

#include <QDateTime>

namespace {
Shell::FileOperation request(int operation, const QString &source, const QString &target, qint32 flags, WId owner)
{
    Shell::FileOperation request;
    request.owner = owner;
    request.operation = operation;
    request.from = source;
    request.to = target;
    request.flags = quint16(flags);
    return request;
}

bool shellOperation(int operation, const QString &source, const QString &target, qint32 flags, WId owner)
{
    Shell::FileOperation asked = request(operation, source, target, flags, owner);
    return Shell::fileOperation(asked) == SysError::Success;
}

// A copy or move: target follows the file to where it went.
bool shellTransfer(int operation, const QString &source, QString &target, qint32 flags, WId owner,
                   QString *keptReplaced)
{
    Shell::FileOperation asked = request(operation, source, target, flags, owner);
    // A replaced file is kept only for a caller that gave a place to receive its name.
    asked.keepReplaced = keptReplaced != nullptr;
    if (Shell::fileOperation(asked) != SysError::Success)
        return false;
    // Reached only on success, so a failed transfer leaves target as the caller passed it.
    target = asked.done;
    if (keptReplaced)
        *keptReplaced = asked.replacedKeptAt;
    return true;
}

// The plain statement, and once more into the target taken as a folder.
bool plainTransfer(const QString &source, QString &target, bool move)
{
    const auto attempt = [&](const QString &to) {
        return move ? Shell::renameFile(source, to) : Shell::copyFile(source, to, true);
    };
    try {
        if (attempt(target) == SysError::Success)
            return true;
        // Nothing is put between the two parts, so the normalized folder must already end in a
        // separator. The longer name stays in target even if the second attempt fails.
        target = gUtility().NormalizePath(target) + gUtility().GetFileBaseExt(source);
        return attempt(target) == SysError::Success;
    } catch (const AppError &) {
        return false;
    }
}
}

bool CopyAnyFile(const QString &source, QString &target, qint32 flags, WId ownerWindow)
{
    if (gUtility().HasShell())
        return shellTransfer(Shell::FO_COPY, source, target, flags & kCopyMoveFlagMask, ownerWindow, nullptr);
    return plainTransfer(source, target, false);
}

bool MoveAnyFile(const QString &source, QString &target, qint32 flags, WId ownerWindow, QString *keptReplaced)
{
    // Cleared before the routes part, so a failed move and the plain route both leave it empty.
    if (keptReplaced)
        keptReplaced->clear();
    if (gUtility().HasShell())
        return shellTransfer(Shell::FO_MOVE, source, target, flags & kCopyMoveFlagMask, ownerWindow, keptReplaced);
    // The plain statement never replaces a file.
    return plainTransfer(source, target, true);
}

bool HasWildcards(const QString &file)
{
    return file.contains(QLatin1Char('*')) || file.contains(QLatin1Char('?'));
}

bool ConfirmDeleteAnyFile(const QString &file, qint32 flags, WId ownerWindow)
{
    if (!gUtility().HasShell())
        return true;
    return Shell::confirmDelete(request(Shell::FO_DELETE, file, QString(), flags & kDeleteFlagMask, ownerWindow));
}

bool DeleteAnyFile(const QString &file, qint32 flags, WId ownerWindow)
{
    // Exactly one named file: wildcards would reach other files.
    if (HasWildcards(file))
        return false;
    if (gUtility().HasShell())
        return shellOperation(Shell::FO_DELETE, file, QString(), flags & kDeleteFlagMask, ownerWindow);
    return Shell::removeFile(file) == SysError::Success;
}

double FileTimeToDate(qint64 fileTime)
{
    // Local time by today's offset from UTC, not the offset at the file's time.
    constexpr qint64 kTicksPerSecond = 10000000;
    const qint64 offset = qint64(QDateTime::currentDateTime().offsetFromUtc()) * kTicksPerSecond;
    qint64 local = 0;
    // The sum can overflow, and a time just after the start of 1601 can fall below zero west of
    // UTC.
    if (fileTime < 0 || __builtin_add_overflow(fileTime, offset, &local) || local < 0) {
        SysError::setLastError(SysError::InvalidParameter);
        RaiseApiError(SysError::InvalidParameter);
    }
    // Ticks become whole milliseconds, then days, less the 109205 days from 1601 to the date
    // origin: 109206 full days of ticks give 1.0, 31 December 1899.
    return double(local / 10000) / 86400000.0 - 109205.0;
}
