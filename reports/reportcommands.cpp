/*
 * Turns the report menu items into guarded calls that set the printer's orientation and then open
 * a report window. Most handlers go through run(), which puts showReport() under a failure policy.
 * Previous Month calls showReport() under its own guard, because it has to swap a command's text
 * around the call. registerCommands() ties the handlers to their menu names and has to run before
 * those names can be used.
 */
#include "reportcommands.h"

#include "core/guard.h"
#include "core/mainwindowlink.h"
#include "core/windowcommands.h"
#include "reports/dataenvironment.h"
#include "reports/orient.h"
#include "reports/reportwindow.h"

#include <QList>
#include <QPair>
#include <QString>

namespace ReportCommands {
namespace {

// Kept makes no spooler call at all, so the printer stays as the last report or program left it.
enum class Orientation { Landscape, Portrait, Kept };

QWidget *ownerOr(QWidget *owner)
{
    // An owner that was passed in wins over the main window; without a main window link the report
    // gets no owner.
    MainWindowLink *link = mainWindowLink();
    return owner ? owner : link ? link->window() : nullptr;
}

void showReport(const char *report, Orientation orientation, bool modal, QWidget *owner)
{
    // The orientation is only a preference: printer settings that cannot be
    // saved are reported, and the report shows all the same.
    guarded([orientation] {
        if (orientation == Orientation::Landscape)
            SetLandscape();
        else if (orientation == Orientation::Portrait)
            SetPortrait();
    });
    ReportWindow *window = ReportWindow::instance(QString::fromLatin1(report), ownerOr(owner));
    window->showReport(modal);
}

// The policy covers opening the report; a failure to set the orientation is already dealt with by
// the inner guard in showReport().
void run(const char *report, Orientation orientation, bool modal, FailurePolicy policy, QWidget *owner)
{
    guarded([&] { showReport(report, orientation, modal, owner); }, policy);
}

}  // namespace

void mnuCategoriesRep_Click(QWidget *owner)
{
    run("DataReport1", Orientation::Landscape, true, FailurePolicy::Silent, owner);
}

void mnuThisMonth_Click(QWidget *owner)
{
    run("rptThisMonth", Orientation::Landscape, true, FailurePolicy::ShowDescription, owner);
}

void mnurptPrevMonth_Click(QWidget *owner)
{
    guarded([owner] {
        DataCommand &command = DataEnvironment1::instance().Commands(QStringLiteral("This_Month"));
        // The month's command gets its own text back however the report
        // ends, so that This Month shows the current month again.
        struct Restore {
            DataCommand &command;
            QString text;
            ~Restore() { command.setCommandText(text); }
        } restore{command, command.CommandText()};
        // The swap comes after restore has copied the old text. The rptThisMonth layout is bound
        // to This_Month_Grouping, which runs the current text of This_Month, so the same layout
        // serves for both months.
        command.setCommandText(QStringLiteral("qry_Previous_Month"));
        showReport("rptThisMonth", Orientation::Kept, true, owner);
    });
}

void mnuAll_Click(QWidget *owner)
{
    run("DataReport4", Orientation::Landscape, true, FailurePolicy::Silent, owner);
}

void mnuDocByContacts_Click(QWidget *owner)
{
    run("DataReport2", Orientation::Landscape, true, FailurePolicy::ShowDescription, owner);
}

void mnurptPhones_Click(QWidget *owner)
{
    run("DataReport3", Orientation::Portrait, true, FailurePolicy::ShowDescription, owner);
}

void mnuContacts_Click(QWidget *owner)
{
    run("AddressBooks", Orientation::Portrait, true, FailurePolicy::ShowDescription, owner);
}

void mnuReminder_Click(QWidget *owner)
{
    run("DataReport5", Orientation::Portrait, false, FailurePolicy::ShowDescription, owner);
}

void registerCommands()
{
    const QList<QPair<const char *, void (*)(QWidget *)>> all = {
        {"mnuCategoriesRep", mnuCategoriesRep_Click}, {"mnuThisMonth", mnuThisMonth_Click},
        {"mnurptPrevMonth", mnurptPrevMonth_Click},   {"mnuAll", mnuAll_Click},
        {"mnuDocByContacts", mnuDocByContacts_Click}, {"mnurptPhones", mnurptPhones_Click},
        {"mnuContacts", mnuContacts_Click},           {"mnuReminder", mnuReminder_Click},
    };
    for (const auto &command : all)
        registerWindowCommand(QString::fromLatin1(command.first), command.second);
}

}  // namespace ReportCommands
