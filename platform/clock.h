#pragma once
// The program's one clock. Tests set it; everything that needs today's date
// or the time asks here.
#include <QDate>
#include <QDateTime>

namespace Clock {
QDateTime now();
QDate today();
void setFixed(const QDateTime &moment);  // tests: the clock stands at this moment
void reset();                            // back to the system clock
}
