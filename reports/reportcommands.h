#pragma once
// The main window's report commands: each sets the printer's orientation
// first (Previous Month keeps the one set last), then shows its report,
// modally but for the Reminder. Each handles its own failures (Categories and
// All silently, the others with the error's description).
//
// registerCommands() makes them known by their menu items' names
// ("mnuCategoriesRep", ...) to showWindow() (core/windowcommands.h), through
// which the main window's handlers run them.
class QWidget;

namespace ReportCommands {
void registerCommands();

// Owner: the window the reports belong to (the main window when null).
void mnuCategoriesRep_Click(QWidget *owner = nullptr);
void mnuThisMonth_Click(QWidget *owner = nullptr);
void mnurptPrevMonth_Click(QWidget *owner = nullptr);
void mnuAll_Click(QWidget *owner = nullptr);
void mnuDocByContacts_Click(QWidget *owner = nullptr);
void mnurptPhones_Click(QWidget *owner = nullptr);
void mnuContacts_Click(QWidget *owner = nullptr);
void mnuReminder_Click(QWidget *owner = nullptr);
}
