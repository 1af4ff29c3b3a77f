#pragma once
// The main window's commands that open another window. The windows live in
// modules the main window does not depend on; each registers how its window
// is shown (core/windowcommands.h) and the commands show it by name.
class QWidget;

namespace Commands {
// Show Details: the description dialog of the item picked last, by the list
// it was picked in (gsActiveList, without regard to case); nothing before a
// row was clicked.
void ShowDetails(QWidget *owner);
}
