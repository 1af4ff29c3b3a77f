/*
 * Redirects the program's folders into one temporary directory through environment variables,
 * recording what each variable held so that the destructor can put it back.
 */
#include "testenv.h"

#include <QDir>

namespace testing {
TestEnv::TestEnv()
{
    QDir root(m_dir.path());
    for (const char *sub : {"registry", "windows", "data", "config", "machine"})
        root.mkpath(QString::fromLatin1(sub));
    set("PARCHMORIA_REGISTRY", m_dir.filePath(QStringLiteral("registry")));
    set("PARCHMORIA_MACHINE_REGISTRY", m_dir.filePath(QStringLiteral("machine")));
    set("PARCHMORIA_WINDIR", m_dir.filePath(QStringLiteral("windows")));
    set("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")));
    set("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")));
}

TestEnv::~TestEnv()
{
    // Going backwards leaves a name set twice at its oldest value; names first found unset are
    // removed last.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it)
        qputenv(it->first.constData(), it->second);
    for (const QByteArray &name : m_unset)
        qunsetenv(name.constData());
}

void TestEnv::set(const char *name, const QString &value)
{
    // A variable set to empty text counts as set and returns as such.
    if (qEnvironmentVariableIsSet(name))
        m_saved.append({QByteArray(name), qgetenv(name)});
    else
        m_unset.append(QByteArray(name));
    qputenv(name, value.toLocal8Bit());
}
}
