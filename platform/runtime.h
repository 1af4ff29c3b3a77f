#pragma once
// Values to texts and back, in one place: numbers as texts, Format patterns
// ("00000"), Val, whole-number conversions that raise 6 (overflow) or 13
// (type mismatch), date texts, and the random generator.
#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QString>
#include <QVariant>

namespace Runtime {
// Str(): a number as text, with one leading blank when it is not negative
// (Str(5) is " 5", Str(-5) is "-5", Str(0.5) is " .5").
QString Str(qint64 value);
QString Str(double value);
// Format() of a number with a digit pattern of zeros and "#"s ("00000" pads
// to five digits; "#,##0" groups thousands).
QString FormatNumber(double value, const QString &pattern);
// Val(): the leading decimal number of a text (blanks, tabs and line feeds are
// skipped anywhere; "&H" and "&O" prefixes read hex and octal); 0 when the
// text starts with no number.
double Val(const QString &text);
// Whether a value converts to a number (IsNumeric).
bool IsNumeric(const QVariant &value);
// CInt / CLng: round half to even, raise 6 (overflow) out of range and 13 (type
// mismatch) for a value that is no number. Null raises 94.
qint16 CInt(const QVariant &value);
qint32 CLng(const QVariant &value);
double CDbl(const QVariant &value);
// CStr: the runtime's text of a value (numbers without the leading blank,
// dates as DateText, booleans "True"/"False"); Null raises 94.
QString CStr(const QVariant &value);
// CBool: numbers are true when not 0, "True"/"False" texts; else raises 13.
bool CBool(const QVariant &value);
// CDate: a date value or a date text in the system's short form (or ISO);
// raises 13 when it is none.
QDateTime CDate(const QVariant &value);
bool IsDate(const QVariant &value);
// A date as the runtime shows it: the system's short date with a four-digit
// year, followed by the time only when it is not midnight.
QString DateText(const QDateTime &moment);
QString DateText(const QDate &date);
// The width of the widest DateText in a font (each month's 28th, at
// 20:58:58 with a time): room for any date whole.
double WidestDateText(const QFontMetricsF &metrics, bool withTime);
// The system's short date pattern, with a four-digit year.
QString ShortDatePattern();
// Random numbers: Rnd() in [0, 1); Randomize() seeds from the clock.
double Rnd();
void Randomize();
void Randomize(double seed);
}
