#include "windowcommands.h"

#include <QHash>

namespace {
QHash<QString, WindowCommand> &commands()
{
    static QHash<QString, WindowCommand> registered;
    return registered;
}

QHash<QString, FileWindowCommand> &fileCommands()
{
    static QHash<QString, FileWindowCommand> registered;
    return registered;
}
}

void registerWindowCommand(const QString &window, WindowCommand command)
{
    commands().insert(window, std::move(command));
}

bool showWindow(const QString &window, QWidget *owner)
{
    const auto found = commands().constFind(window);
    if (found == commands().constEnd() || !*found)
        return false;
    (*found)(owner);
    return true;
}

void registerFileWindowCommand(const QString &window, FileWindowCommand command)
{
    fileCommands().insert(window, std::move(command));
}

bool showWindowWithFile(const QString &window, QWidget *owner, const QString &path)
{
    const auto found = fileCommands().constFind(window);
    if (found == fileCommands().constEnd() || !*found)
        return false;
    (*found)(owner, path);
    return true;
}
