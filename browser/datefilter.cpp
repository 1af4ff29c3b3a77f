/*
 * Both picker handlers share one check of the range read from the two pickers, and ApplyDateFilter
 * refills the list only when that check passes.
 */
#include "datefilter.h"

#include "browser/docqueries.h"
#include "browser/doclist.h"
#include "browser/form2.h"
#include "platform/datepicker.h"
#include "platform/messagebox.h"

#include <QComboBox>

namespace {
void dateChanged(const char *message)
{
    const DateRange range = DocQueries::pickerRange();
    // Equal values pass; only an end before the start stops here, and the pickers keep the refused
    // values.
    if (range.end < range.start) {
        MsgBox(QLatin1String(message), vbOKOnly | vbExclamation, QStringLiteral("Date Set Error"));
        return;
    }
    ApplyDateFilter();
}
}

namespace DocQueries {
DateRange pickerRange()
{
    const Form2 &form = Form2::instance();
    return {form.txtStartDate()->value(), form.txtEndDate()->value()};
}
}

void txtStartDate_Change() { dateChanged("Select Start Date LESS then End Date, please"); }

void txtEndDate_Change() { dateChanged("Select End Date GREATHER then Start Date, please."); }

void ApplyDateFilter()
{
    ListSelectedDocuments(Form2::instance().cboDirection()->currentIndex(), true);
}
