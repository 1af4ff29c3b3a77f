#pragma once
// A home folder of the test's own, so the user's CUPS options
// (HOME/.cups/lpoptions) are the test's, and no LPDEST or PRINTER picks a
// printer behind the test's back. HOME comes back when the object goes.
#include "support/files.h"
#include "support/testenv.h"

#include "platform/spooler.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace testing {
class PrivateHome
{
public:
    explicit PrivateHome(const TestEnv &env)
        : m_saved(qgetenv("HOME")), m_path(env.path(QStringLiteral("home")))
    {
        QDir().mkpath(m_path);
        qputenv("HOME", m_path.toUtf8());
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
    }
    ~PrivateHome() { qputenv("HOME", m_saved); }
    PrivateHome(const PrivateHome &) = delete;
    PrivateHome &operator=(const PrivateHome &) = delete;

    QString path() const { return m_path; }

private:
    QByteArray m_saved;
    QString m_path;
};

// The orientation the user's CUPS options ask for ("3", "4"), empty without one.
inline QByteArray orientationOption()
{
    const QByteArray text = readFile(Spooler::userOptionsFile());
    const int at = text.indexOf("orientation-requested=");
    return at < 0 ? QByteArray() : text.mid(at + 22, 1);
}
}
