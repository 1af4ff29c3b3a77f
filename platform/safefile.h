#pragma once
// Whole-file writes that never leave a half-written file behind, serialised
// between processes by a lock file next to the target:
//
//   SafeFile::Lock lock(path);          // waits for other writers
//   if (!lock.isLocked()) ...           // gave up waiting
//   QByteArray old = ...read path...;   // read afresh under the lock
//   SafeFile::write(path, changed, &error);
//
// Readers need no lock: the new file replaces the old one in one rename.
#include <QByteArray>
#include <QString>

#include <memory>

class QLockFile;

namespace SafeFile {

// Holds "<path>.lock" while it lives. A lock left by a process that died is
// taken over.
class Lock
{
public:
    explicit Lock(const QString &path, int timeoutMs = 10000);
    ~Lock();
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;
    bool isLocked() const;
    // Why the lock is not held when that is not another program holding it:
    // "cannot create the folder <folder>"; the empty text otherwise.
    const QString &failure() const { return m_failure; }

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_failure;
};

// Why a write failed: the failing call's errno (0 when the refusal was ours)
// and the system's words for it.
struct Failure {
    int errnoValue = 0;
    QString text;
};

enum class MissingFolder { Create, Fail };

// Writes data to a temporary file in the target's folder and renames it over
// the target (a symbolic link is written through to its file). On failure
// the target is unchanged, no temporary file is left, false is returned and
// failure (when given) says why. A missing folder is created, or with
// MissingFolder::Fail is a failure (ENOENT). A folder, a named pipe, a device
// or a socket at the path is never written over.
bool write(const QString &path, const QByteArray &data, Failure *failure,
           MissingFolder folder = MissingFolder::Create);
bool write(const QString &path, const QByteArray &data, QString *error = nullptr);

// Reads the whole file. Missing: true with empty data and exists false.
// Present but unreadable (a folder, a pipe, a device): false, error says why.
bool read(const QString &path, QByteArray *data, bool *exists, QString *error = nullptr);

// Whether the path names a named pipe, a device or a socket (a symbolic link
// is followed). Such an entry is never opened as a file: reading one can wait
// for good or never end. False for regular files, folders and missing paths.
bool isSpecialFile(const QString &path);

// Makes a write over the file-size limit (RLIMIT_FSIZE) fail with EFBIG, to
// be reported like any other failed write, instead of the signal SIGXFSZ
// ending the process. Called first at start-up.
void ignoreFileSizeSignal();
}
