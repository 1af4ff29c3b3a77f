#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace SafeFile {

Lock::Lock(const QString &path, int timeoutMs)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // A writer holds the lock for milliseconds; anything older is a crash.
    m_lock->setStaleLockTime(30000);
    m_lock->tryLock(timeoutMs);
}

Lock::~Lock() = default;

bool Lock::isLocked() const { return m_lock && m_lock->isLocked(); }

bool write(const QString &path, const QByteArray &data, QString *error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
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
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
}
