#pragma once
// The main window's report commands: each sets the printer's orientation
// first (Previous Month keeps the one set last), then shows its report,
// modally but for the Reminder. The main window's click handlers call these;
// each handles its own failures (Categories and All silently, the others
// with the error's description).
namespace ReportCommands {
void mnuCategoriesRep_Click();
void mnuThisMonth_Click();
void mnurptPrevMonth_Click();
void mnuAll_Click();
void mnuDocByContacts_Click();
void mnurptPhones_Click();
void mnuContacts_Click();
void mnuReminder_Click();
}
