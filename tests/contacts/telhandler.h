#pragma once
// Installs or removes a desktop handler for tel: links in the test's own
// XDG folders, so that the real xdg-mime query sees exactly what a test wants.
#include <QDir>
#include <QFile>
#include <QString>

namespace testing {
inline void setTelHandler(bool present)
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // Keep the machine's own handlers out of sight.
    qputenv("XDG_CONFIG_DIRS", QDir(config).filePath(QStringLiteral("none")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", QDir(data).filePath(QStringLiteral("none")).toLocal8Bit());
    QDir().mkpath(data + QStringLiteral("/applications"));
    QFile list(config + QStringLiteral("/mimeapps.list"));
    QFile desktop(data + QStringLiteral("/applications/testdialer.desktop"));
    if (!present) {
        list.remove();
        desktop.remove();
        return;
    }
    if (list.open(QIODevice::WriteOnly))
        list.write("[Default Applications]\nx-scheme-handler/tel=testdialer.desktop\n");
    if (desktop.open(QIODevice::WriteOnly))
        desktop.write("[Desktop Entry]\nType=Application\nName=Dialer\nExec=true %u\n"
                      "MimeType=x-scheme-handler/tel;\n");
}
}
