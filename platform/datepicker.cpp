#include "datepicker.h"

#include "runtime.h"

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(Runtime::ShortDatePattern());
    m_last = date();
    // The box reports its date again on Enter, changed or not: only a date
    // other than the last one is a change.
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate &now) {
        if (m_fromCode || now == m_last)
            return;
        m_last = now;
        emit changed();
    });
}

void DatePicker::setValue(const QDate &value)
{
    m_fromCode = true;
    setDate(value);
    m_last = date();
    m_fromCode = false;
}
