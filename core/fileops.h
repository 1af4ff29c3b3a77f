#pragma once
// Copying, moving and deleting one file through the shell (its questions,
// progress and messages), with a fall-back to plain file statements where
// there is no shell; and file times as dates.
#include <QString>
#include <QWidget>

// Flags the callers may pass on to the shell; all other bits are dropped.
constexpr qint32 kCopyMoveFlagMask = 0x3DD;
constexpr qint32 kDeleteFlagMask = 0x154;

// True when the file was copied (moved) to target. Without the shell a
// target that cannot be written as a file is taken as a folder, and target
// then holds the folder and the source's name.
bool CopyAnyFile(const QString &source, QString &target, qint32 flags = 0, WId ownerWindow = 0);
bool MoveAnyFile(const QString &source, QString &target, qint32 flags = 0, WId ownerWindow = 0);
// True when the one named file was deleted; a name with wildcards is refused.
bool DeleteAnyFile(const QString &file, qint32 flags = 0, WId ownerWindow = 0);

// A file time (100-nanosecond units since 1 January 1601, UTC) as a date
// value in local time: days since 30 December 1899, the fraction the time.
double FileTimeToDate(qint64 fileTime);
