#include "datefilter.h"

#include "browser/docqueries.h"
#include "browser/doclist.h"
#include "browser/form2.h"
#include "core/selection.h"
#include "platform/datepicker.h"
#include "platform/messagebox.h"

#include <QComboBox>

namespace {
void dateChanged(const char *message)
{
    const DateRange range = DocQueries::pickerRange();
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
    const qint32 direction = Form2::instance().cboDirection()->currentIndex();
    if (Form2::instance().mbCategoryView) {
        if (gsNodeType.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0)
            ListCategoryDocumentsInPeriod(glCategoryID, direction);
        else if (gsNodeType.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0)
            ListSubCategoryDocumentsInPeriod(glCategoryID, glSubCategoryID, direction);
    } else if (giContactLetter != 0) {
        ListByLetterInPeriod(giContactLetter, direction);
    } else {
        ListByContactInPeriod(direction);
    }
}
