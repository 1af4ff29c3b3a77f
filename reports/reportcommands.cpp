#include "reportcommands.h"

#include "core/guard.h"
#include "core/mainwindowlink.h"
#include "reports/dataenvironment.h"
#include "reports/orient.h"
#include "reports/reportwindow.h"

#include <QString>

namespace ReportCommands {
namespace {

enum class Orientation { Landscape, Portrait, Kept };

QWidget *owner()
{
    MainWindowLink *link = mainWindowLink();
    return link ? link->window() : nullptr;
}

void showReport(const char *report, Orientation orientation, bool modal)
{
    if (orientation == Orientation::Landscape)
        SetLandscape();
    else if (orientation == Orientation::Portrait)
        SetPortrait();
    ReportWindow *window = ReportWindow::instance(QString::fromLatin1(report), owner());
    window->showReport(modal);
}

void run(const char *report, Orientation orientation, bool modal, FailurePolicy policy)
{
    guarded([&] { showReport(report, orientation, modal); }, policy);
}

}  // namespace

void mnuCategoriesRep_Click()
{
    run("DataReport1", Orientation::Landscape, true, FailurePolicy::Silent);
}

void mnuThisMonth_Click()
{
    run("rptThisMonth", Orientation::Landscape, true, FailurePolicy::ShowDescription);
}

void mnurptPrevMonth_Click()
{
    guarded([] {
        DataCommand &command = DataEnvironment1::instance().Commands(QStringLiteral("This_Month"));
        // The month's command gets its own text back however the report
        // ends, so that This Month shows the current month again.
        struct Restore {
            DataCommand &command;
            QString text;
            ~Restore() { command.setCommandText(text); }
        } restore{command, command.CommandText()};
        command.setCommandText(QStringLiteral("qry_Previous_Month"));
        showReport("rptThisMonth", Orientation::Kept, true);
    });
}

void mnuAll_Click()
{
    run("DataReport4", Orientation::Landscape, true, FailurePolicy::Silent);
}

void mnuDocByContacts_Click()
{
    run("DataReport2", Orientation::Landscape, true, FailurePolicy::ShowDescription);
}

void mnurptPhones_Click()
{
    run("DataReport3", Orientation::Portrait, true, FailurePolicy::ShowDescription);
}

void mnuContacts_Click()
{
    run("AddressBooks", Orientation::Portrait, true, FailurePolicy::ShowDescription);
}

void mnuReminder_Click()
{
    run("DataReport5", Orientation::Portrait, false, FailurePolicy::ShowDescription);
}

}  // namespace ReportCommands
