#pragma once
// The windows that main-window commands open live in modules the main window
// does not depend on (they depend on core, as it does). Each such module
// registers how its window is shown, by the window's name, when the program
// starts; the main window's handlers show it by that name.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

using WindowCommand = std::function<void(QWidget *owner)>;
// For windows that also take a file dropped on the main window's lists as
// their file before they are shown.
using DropWindowCommand = std::function<void(QWidget *owner, const QString &droppedFile)>;

void registerWindowCommand(const QString &window, WindowCommand command);
void registerDropWindowCommand(const QString &window, DropWindowCommand command);
// Shows the window through its registered command; false when no module
// registered one. droppedFile is empty for a menu command.
bool showWindow(const QString &window, QWidget *owner, const QString &droppedFile = QString());
// The names of the registered windows, sorted.
QStringList registeredWindows();
