#pragma once
// A date picker: a date box with a calendar pop-up. A value set from code
// through setValue() raises nothing; a change the user makes (typing, the
// calendar, or QDateEdit::setDate as a test's stand-in for the user) raises
// `changed`; Enter or a new pick of the same date is no change.
#include <QDate>
#include <QDateEdit>

class DatePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit DatePicker(QWidget *parent = nullptr);

    QDate value() const { return date(); }
    void setValue(const QDate &value);

signals:
    void changed();

private:
    bool m_fromCode = false;
    QDate m_last;  // the date last set or raised
};
