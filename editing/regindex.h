#pragma once
// The registration index of a new document: category mnemonic, date part
// and per-day counter, joined by the configured separators; the day counter
// (options Date and TodayNumber); and the one-field lookup by numeric key.
#include <QDate>
#include <QString>
#include <QVariant>

// The proposed index for the category whose KategID is CategoryKey (decimal
// text). Reads the counter afresh and never advances it; starts it again at 1
// when its stored day is not today. Every failure is raised to the caller.
QString GenerateRegIndex(const QString &CategoryKey);

// The date part of an index: style 1 yyyymmdd, 2 mmddyyyy, 3 ddmmyyyy,
// 4 yymmdd, 5 mmddyy, 6 ddmmyy; the empty text for any other style.
QString FormatIndexDate(const QDate &Day, qint32 Style);

// The day of the counter: the option Date read as a date; raises when it
// is none.
QDate CounterDay();

// Date = today ("yyyy mm dd"), TodayNumber = "1".
void ResetDayCounter();

// After a new document was stored: TodayNumber = its leading number, rounded
// down, plus one, whatever the stored day.
void AdvanceDayCounter();

// The value of ValueField in the row of Table whose KeyField equals Id: a
// text, number, date or Null. The names are the callers' constants; a key
// without a row raises kNoCurrentRecord.
QVariant LookupField(const QString &KeyField, const QString &ValueField, const QString &Table, qint32 Id);

// "No current record", as the database reports reading a field of no row.
inline constexpr qint32 kNoCurrentRecord = 3021;
