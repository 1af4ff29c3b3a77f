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

private:
    std::unique_ptr<QLockFile> m_lock;
};

// Writes data to a temporary file in the target's folder and renames it over
// the target (creating the folder when needed). On failure the target is
// unchanged, false is returned and error (when given) says why.
bool write(const QString &path, const QByteArray &data, QString *error = nullptr);

// Reads the whole file. Missing: true with empty data and exists false.
// Present but unreadable: false, error says why.
bool read(const QString &path, QByteArray *data, bool *exists, QString *error = nullptr);
}
