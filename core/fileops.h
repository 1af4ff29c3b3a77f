#pragma once
// Copying, moving and deleting one file through the shell (its questions,
// progress and messages), with a fall-back to plain file statements where
// there is no shell; and file times as dates.
#include <QString>
#include <QWidget>

// Flags the callers may pass on to the shell; all other bits are dropped.
constexpr qint32 kCopyMoveFlagMask = 0x3DD;
constexpr qint32 kDeleteFlagMask = 0x154;

// True when the file was copied (moved) to target; target then holds where
// the file went (into a folder of that name, or under another name). Without
// the shell a target that cannot be written as a file is taken as a folder.
bool CopyAnyFile(const QString &source, QString &target, qint32 flags = 0, WId ownerWindow = 0);
// With keptReplaced, a file the move replaced is kept under a hidden name in
// the target's folder, which *keptReplaced receives (empty when none was
// replaced): the caller removes it once the move is final, or puts it back.
bool MoveAnyFile(const QString &source, QString &target, qint32 flags = 0, WId ownerWindow = 0,
                 QString *keptReplaced = nullptr);
// True when the one named file was deleted; a name with wildcards is refused.
bool DeleteAnyFile(const QString &file, qint32 flags = 0, WId ownerWindow = 0);
// The shell's question before a deletion, asked on its own (so that nothing
// waits on it): true on Yes, and when there is no shell to ask. The deletion
// itself then runs with FOF_NOCONFIRMATION.
bool ConfirmDeleteAnyFile(const QString &file, qint32 flags = 0, WId ownerWindow = 0);
// Whether a name holds the wildcards that DeleteAnyFile refuses.
bool HasWildcards(const QString &file);

// A file time (100-nanosecond units since 1 January 1601, UTC) as a date
// value in local time: days since 30 December 1899, the fraction the time.
double FileTimeToDate(qint64 fileTime);
