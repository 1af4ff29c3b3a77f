#include "datepicker.h"

#include "runtime.h"

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(Runtime::ShortDatePattern());
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_fromCode)
            emit changed();
    });
}

void DatePicker::setValue(const QDate &value)
{
    m_fromCode = true;
    setDate(value);
    m_fromCode = false;
}
