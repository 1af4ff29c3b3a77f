/*
 * Keeps one table from window name to the command that shows it. Both kinds of registration share
 * it, so the latest one for a name wins, and an empty command removes the name.
 */
#include "windowcommands.h"

#include <QHash>

namespace {
QHash<QString, DropWindowCommand> &commands()
{
    // Created on first use, so registering works even during static initialisation.
    static QHash<QString, DropWindowCommand> registered;
    return registered;
}
}

void registerWindowCommand(const QString &window, WindowCommand command)
{
    if (!command) {
        commands().remove(window);
        return;
    }
    // Wrapped to fit the common signature; the dropped file is ignored.
    commands().insert(window, [command](QWidget *owner, const QString &) { command(owner); });
}

void registerDropWindowCommand(const QString &window, DropWindowCommand command)
{
    if (!command) {
        commands().remove(window);
        return;
    }
    commands().insert(window, std::move(command));
}

bool showWindow(const QString &window, QWidget *owner, const QString &droppedFile)
{
    const auto found = commands().constFind(window);
    if (found == commands().constEnd())
        return false;
    (*found)(owner, droppedFile);
    return true;
}

QStringList registeredWindows()
{
    QStringList names = commands().keys();
    names.sort();
    return names;
}
