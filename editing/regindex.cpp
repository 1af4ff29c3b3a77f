/*
 * Builds the registration index proposed for a new document and keeps the day counter behind it.
 * GenerateRegIndex() compares the stored day with today, starts the counter again if they differ,
 * and joins mnemonic, date and counter with the configured separators. Proposing an index does not
 * count up, so repeated calls on one day give the same number until AdvanceDayCounter() is called.
 * The counter's state lives in the options Date and TodayNumber, not in memory. LookupField()
 * serves the mnemonic here and single values for the dialogs.
 */
#include "regindex.h"

#include "core/database.h"
#include "core/options.h"
#include "platform/apperror.h"
#include "platform/clock.h"
#include "platform/runtime.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

// The stored day of the counter, "yyyy mm dd"; anything else must read as a
// date or the generation fails.
QDate counterDay()
{
    const QVariant stored = GetRegValue(QStringLiteral("Date"));
    // Takes the form ResetDayCounter() writes, with loose spacing and short numbers: "2024 03 07"
    // and "2024 3 7" give the same day.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,4})\\s+(\\d{1,2})\\s+(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch match = form.match(stored.toString());
    if (match.hasMatch()) {
        const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        // "2024 13 01" fits the pattern but is no date, so it falls through to the general
        // conversion below.
        if (day.isValid())
            return day;
    }
    return Runtime::CDate(stored).date();
}

// The leading number of TodayNumber, rounded down.
double storedTodayNumber() { return std::floor(Runtime::Val(GetRegValue(QStringLiteral("TodayNumber")).toString())); }

bool isPlainName(const QString &name)
{
    // Spaces, quotes, dots and brackets fail, as does a leading digit: "tbl_Documents" passes,
    // "tbl Documents" does not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

}  // namespace

QString GenerateRegIndex(const QString &CategoryKey)
{
    // Read before the AutoRegIndex check, so an unreadable stored day raises even when automatic
    // indexes are switched off.
    const QDate storedDay = counterDay();
    if (!Runtime::CBool(GetRegValue(QStringLiteral("AutoRegIndex"))))
        return QString();

    const QDate today = Clock::today();
    QDate day = storedDay;
    qint32 counter = 1;
    // With yesterday stored and a counter of 7, the options become today and "1" and this index
    // uses 1. On the same day the stored 7 is used as it is.
    if (today != storedDay) {
        ResetDayCounter();
        day = today;
    } else {
        counter = Runtime::CInt(storedTodayNumber());
    }

    const qint32 category = Runtime::CLng(CategoryKey);
    // Looked up whether or not the mnemonic is used, so a category without a row raises in both
    // cases. A Null mnemonic becomes empty text.
    const QString mnemonic =
        NullToValue(LookupField(QStringLiteral("KategID"), QStringLiteral("Mnemonic"),
                                QStringLiteral("tbl_Document_Categories"), category),
                    QString())
            .toString();

    const QString separator1 = GetRegValue(QStringLiteral("Separator1")).toString();
    const QString separator2 = GetRegValue(QStringLiteral("Separator2")).toString();
    const bool useMnemonic = Runtime::CBool(GetRegValue(QStringLiteral("UseMnemonic")));
    const QString datePart = FormatIndexDate(day, Runtime::CLng(GetRegValue(QStringLiteral("IndexStyle"))));

    // For 7 March 2024 in style 4, separators "-" and "/", counter 3 and mnemonic "INV", the tail
    // is "240307/3" and the whole index "INV-240307/3". The first separator is dropped along with
    // the mnemonic.
    const QString tail = datePart + separator2 + QString::number(counter);
    if (mnemonic.isEmpty() || !useMnemonic)
        return tail;
    return mnemonic + separator1 + tail;
}

QString FormatIndexDate(const QDate &Day, qint32 Style)
{
    const QString yyyy = Day.toString(QStringLiteral("yyyy"));
    const QString yy = Day.toString(QStringLiteral("yy"));
    // Qt writes the month as upper-case MM.
    const QString mm = Day.toString(QStringLiteral("MM"));
    const QString dd = Day.toString(QStringLiteral("dd"));
    switch (Style) {
    case 1: return yyyy + mm + dd;
    case 2: return mm + dd + yyyy;
    case 3: return dd + mm + yyyy;
    case 4: return yy + mm + dd;
    case 5: return mm + dd + yy;
    case 6: return dd + mm + yy;
    default: return QString();
    }
}

QDate CounterDay() { return counterDay(); }

void ResetDayCounter()
{
    // The text must keep a form counterDay() can read back, year first and parted by spaces.
    SetRegValue(QStringLiteral("Date"), Clock::today().toString(QStringLiteral("yyyy MM dd")));
    SetRegValue(QStringLiteral("TodayNumber"), QStringLiteral("1"));
}

void AdvanceDayCounter()
{
    const qint32 stored = Runtime::CLng(storedTodayNumber());
    // Tested before adding, because 2147483647 + 1 would overflow the signed integer. A stored
    // "3.9" counts as 3 and becomes "4".
    if (stored == std::numeric_limits<qint32>::max())
        throw AppError::runtime(RuntimeErr::Overflow);
    SetRegValue(QStringLiteral("TodayNumber"), QString::number(stored + 1));
}

QVariant LookupField(const QString &KeyField, const QString &ValueField, const QString &Table, qint32 Id)
{
    // The statement is made of the callers' constant names; anything else is
    // refused rather than pasted into it.
    if (!isPlainName(KeyField) || !isPlainName(ValueField) || !isPlainName(Table))
        throw AppError::runtime(RuntimeErr::InvalidArgument);
    // For example: SELECT KategID,Mnemonic FROM tbl_Document_Categories WHERE KategID=5. The key
    // is a number, so it needs no quoting.
    const QString sql = QStringLiteral("SELECT ") + KeyField + QLatin1Char(',') + ValueField + QStringLiteral(" FROM ")
                        + Table + QStringLiteral(" WHERE ") + KeyField + QLatin1Char('=') + QString::number(Id);
    QSqlQuery query = Db::open().query(sql);
    if (!query.next())
        throw AppError(kNoCurrentRecord, QStringLiteral("ADODB.Field"),
                       QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                      "Requested operation requires a current record."));
    // Column 0 is the key, column 1 the value asked for. Only the first row is read.
    return query.value(1);
}
