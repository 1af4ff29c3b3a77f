#pragma once
// Faults made real for tests of failure paths (tests run as root, so file
// permissions stop no write):
//
//   testing::FileSizeLimit limit(64 * 1024);   // writes beyond 64 KiB fail with EFBIG
//   testing::makeFifo(path);                   // a named pipe where a file is expected
//   testing::makeSocket(path);                 // a socket there (closed when the test ends)
#include "platform/safefile.h"

#include <QFile>
#include <QString>

#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing {

// While it lives, no file of this process grows beyond the limit: the write
// fails (the program ignores SIGXFSZ from start-up, and so does this).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        SafeFile::ignoreFileSizeSignal();
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isActive() const { return m_active; }

private:
    rlimit m_saved {};
    bool m_active = false;
};

inline bool makeFifo(const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }

// A listening Unix socket bound at the path; false when it cannot be made.
inline bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return false;
    }
    ::close(fd);  // the socket's entry stays in its folder
    return true;
}

}  // namespace testing
