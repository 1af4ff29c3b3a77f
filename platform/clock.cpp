/*
 * Answers with the fixed moment while a valid one is set, otherwise with the system's current
 * time.
 */
#include "clock.h"

namespace {
QDateTime &fixedMoment()
{
    static QDateTime moment;
    return moment;
}
}

namespace Clock {
QDateTime now() { return fixedMoment().isValid() ? fixedMoment() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void setFixed(const QDateTime &moment) { fixedMoment() = moment; }
void reset() { fixedMoment() = QDateTime(); }
}
