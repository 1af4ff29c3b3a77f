/*
 * Works out the program's folders from environment variables, with fixed defaults under the home
 * folder, beside the executable or in /etc. Two helpers settle the trailing slash, so callers know
 * for each folder whether to add one before a file name.
 */
#include "appfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString withoutSlash(QString path)
{
    // The size test keeps the root folder "/" from becoming an empty path.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString xdgHome(const char *variable, const char *fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    // A variable set to nothing counts as not set.
    if (!value.isEmpty())
        return withoutSlash(value);
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackUnderHome);
}

QString configFolder() { return xdgHome("XDG_CONFIG_HOME", ".config") + QStringLiteral("/parchmoria"); }
}

namespace AppFolders {
QString resourceFolder()
{
    // cleanPath() resolves the ".." and drops a trailing slash, so withSlash() comes last.
    return withSlash(QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/parchmoria")));
}

QString dataFolder()
{
    const QString folder = xdgHome("XDG_DATA_HOME", ".local/share") + QStringLiteral("/parchmoria");
    // mkpath() also creates missing parent folders.
    QDir().mkpath(folder);
    return withSlash(folder);
}

QString windowsDirectory()
{
    const QString value = qEnvironmentVariable("PARCHMORIA_WINDIR");
    return value.isEmpty() ? configFolder() : withoutSlash(value);
}

QString userRegistryFolder()
{
    const QString value = qEnvironmentVariable("PARCHMORIA_REGISTRY");
    return value.isEmpty() ? configFolder() : withoutSlash(value);
}

QString machineRegistryFolder()
{
    const QString value = qEnvironmentVariable("PARCHMORIA_MACHINE_REGISTRY");
    return value.isEmpty() ? QStringLiteral("/etc/parchmoria") : withoutSlash(value);
}

QString homeRoot() { return withSlash(QDir::homePath()); }
}
