#include "windowcommands.h"

#include <QHash>

namespace {
QHash<QString, WindowCommand> &commands()
{
    static QHash<QString, WindowCommand> registered;
    return registered;
}
}

void registerWindowCommand(const QString &window, WindowCommand command)
{
    commands().insert(window, std::move(command));
}

bool showWindow(const QString &window, QWidget *owner, const QString &droppedFile)
{
    const auto found = commands().constFind(window);
    if (found == commands().constEnd() || !*found)
        return false;
    (*found)(owner, droppedFile);
    return true;
}
