/*
 * Converts loosely typed values to numbers, texts and dates, and hands out random numbers. The
 * numeric conversions go through toNumber, which looks at the type stored in the variant; CInt and
 * CLng then round and check the range. toNumber and CDate both count dates as days from 30
 * December 1899, so the two must keep the same epoch. A failed conversion leaves through raise as
 * a thrown AppError, which IsNumeric catches and turns into an answer. Date texts are written and
 * read with the same system pattern, and Rnd and Randomize share one generator.
 */
#include "runtime.h"

#include "apperror.h"
#include "clock.h"

#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Runtime {
namespace {
[[noreturn]] void raise(qint32 number) { throw AppError::runtime(number); }

QString trimmedNumber(double value)
{
    // The runtime shows up to 15 significant digits, without trailing zeros
    // and without a zero before the decimal point.
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen digits hide binary rounding: 0.1 + 0.2 is stored as 0.30000000000000004, comes out
    // as "0.3" and ends as ".3" below.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        text = text.toUpper();
        return text;
    }
    if (text.startsWith(QStringLiteral("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("-0.")))
        text.remove(1, 1);
    return text;
}

double toNumber(const QVariant &value)
{
    if (!value.isValid())
        return 0;  // Empty
    // Null raises 94, but a null variant of text type goes on to be parsed as text.
    if (value.isNull() && value.metaType().id() != QMetaType::QString)
        raise(94);
    switch (value.metaType().id()) {
    // True counts as -1, so CInt of a true value is -1.
    case QMetaType::Bool: return value.toBool() ? -1 : 0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // The system's notation goes first and the plain C notation is the fallback. With a German
        // locale "1,5" is 1.5 and "1.500" is 1500, since the dot groups thousands there.
        double number = QLocale::system().toDouble(text, &ok);
        if (!ok)
            number = QLocale::c().toDouble(text, &ok);
        if (!ok && text.startsWith(QLatin1Char('&')))
            return Val(text);
        if (!ok)
            raise(RuntimeErr::TypeMismatch);
        return number;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
        return epoch.msecsTo(moment) / 86400000.0;
    }
    default: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            raise(RuntimeErr::TypeMismatch);
        return number;
    }
    }
}

// Ties go to the even neighbour, 2.5 to 2 and 3.5 to 4, as long as the floating-point rounding
// mode is left at its default.
double roundHalfEven(double value) { return std::nearbyint(value); }
}

QString Str(qint64 value)
{
    const QString text = QString::number(value);
    return value >= 0 ? QLatin1Char(' ') + text : text;
}

QString Str(double value)
{
    const QString text = trimmedNumber(value);
    return value >= 0 ? QLatin1Char(' ') + text : text;
}

QString FormatNumber(double value, const QString &pattern)
{
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int minIntDigits = intPart.count(QLatin1Char('0'));
    const bool grouped = intPart.contains(QLatin1Char(','));
    const int fracDigits = fracPart.size();
    const bool negative = value < 0;
    // The sign is left out here and put back at the end, so padding falls between it and the
    // digits: -42 with "00000" gives "-00042".
    QString digits = QString::number(std::fabs(value), 'f', fracDigits);
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    const QString frac = fracDigits > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();
    // Without a zero before the dot the pattern shows no lone 0: 0.5 with "#.00" gives ".50".
    if (whole == QLatin1String("0") && minIntDigits == 0)
        whole.clear();
    while (whole.size() < minIntDigits)
        whole.prepend(QLatin1Char('0'));
    // Commas go in from the right so that the positions still to come stay valid: 1234567 becomes
    // "1234,567", then "1,234,567". Stopping above 0 keeps a comma off the front.
    if (grouped)
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    QString result = whole;
    if (fracDigits > 0)
        result += QLatin1Char('.') + frac;
    return negative && std::fabs(value) > 0 ? QLatin1Char('-') + result : result;
}

double Val(const QString &text)
{
    QString compact;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            compact += c;
    if (compact.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive) ||
        compact.startsWith(QStringLiteral("&O"), Qt::CaseInsensitive)) {
        const int base = compact.at(1).toUpper() == QLatin1Char('H') ? 16 : 8;
        qint64 number = 0;
        // Each digit moves the number up by one place of the base: "&H1F" gives 1, then 1 * 16 +
        // 15 = 31.
        for (int i = 2; i < compact.size(); ++i) {
            const int digit = QString(compact.at(i)).toInt(nullptr, base);
            const bool valid = compact.at(i).isDigit() || (base == 16 && QStringLiteral("abcdefABCDEF").contains(compact.at(i)));
            if (!valid || (base == 8 && digit > 7))
                break;
            number = number * base + QString(compact.at(i)).toInt(nullptr, base);
        }
        return double(number);
    }
    int i = 0;
    QString number;
    if (i < compact.size() && (compact[i] == QLatin1Char('-') || compact[i] == QLatin1Char('+')))
        number += compact[i++];
    bool seenDot = false;
    bool seenDigit = false;
    for (; i < compact.size(); ++i) {
        const QChar c = compact[i];
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenDot) {
            number += c;
            seenDot = true;
        } else {
            break;
        }
    }
    // E and D both mark an exponent, written as "e" for the parser: "1D3" gives 1000. It joins the
    // number only when digits follow, so "5 east" stays 5.
    if (seenDigit && i < compact.size() && (compact[i].toUpper() == QLatin1Char('E') || compact[i].toUpper() == QLatin1Char('D'))) {
        QString exponent = QStringLiteral("e");
        int j = i + 1;
        if (j < compact.size() && (compact[j] == QLatin1Char('-') || compact[j] == QLatin1Char('+')))
            exponent += compact[j++];
        bool expDigits = false;
        for (; j < compact.size() && compact[j].isDigit(); ++j) {
            exponent += compact[j];
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    if (!seenDigit)
        return 0;
    return QLocale::c().toDouble(number);
}

bool IsNumeric(const QVariant &value)
{
    if (value.isNull())
        return false;
    try {
        // The conversion is tried for its exception alone. Dates convert without one, so their
        // types are ruled out on the next line.
        toNumber(value);
        return value.metaType().id() != QMetaType::QDate && value.metaType().id() != QMetaType::QDateTime;
    } catch (const AppError &) {
        return false;
    }
}

qint16 CInt(const QVariant &value)
{
    // Rounding comes before the range check: 32767.4 passes as 32767, while 32767.5 rounds to
    // 32768 and raises overflow. The check in turn must precede the cast, since casting a double
    // that does not fit is undefined.
    const double rounded = roundHalfEven(toNumber(value));
    if (rounded < -32768 || rounded > 32767)
        raise(RuntimeErr::Overflow);
    return qint16(rounded);
}

qint32 CLng(const QVariant &value)
{
    const double rounded = roundHalfEven(toNumber(value));
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        raise(RuntimeErr::Overflow);
    return qint32(rounded);
}

double CDbl(const QVariant &value) { return toNumber(value); }

QString CStr(const QVariant &value)
{
    if (!value.isValid())
        return QString();  // Empty
    if (value.isNull() && value.metaType().id() != QMetaType::QString)
        raise(94);
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return trimmedNumber(value.toDouble());
    case QMetaType::QDate: return DateText(value.toDate());
    case QMetaType::QDateTime: return DateText(value.toDateTime());
    default: return value.toString();
    }
}

bool CBool(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    // toNumber would raise 13 for these two words, so they are matched first. Other texts count by
    // their number, "0" being false.
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return toNumber(value) != 0;
}

QString ShortDatePattern()
{
    QString pattern = QLocale::system().dateFormat(QLocale::ShortFormat);
    // The check matters because "yyyy" contains "yy" twice and would grow to eight letters.
    // "M/d/yy" becomes "M/d/yyyy".
    if (!pattern.contains(QStringLiteral("yyyy")))
        pattern.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return pattern;
}

QString DateText(const QDate &date) { return QLocale::system().toString(date, ShortDatePattern()); }

QString DateText(const QDateTime &moment)
{
    QString text = DateText(moment.date());
    if (moment.time() != QTime(0, 0))
        text += QLatin1Char(' ') + QLocale::system().toString(moment.time(), QLocale::LongFormat).section(QLatin1Char(' '), 0, 0);
    return text;
}

double WidestDateText(const QFontMetricsF &metrics, bool withTime)
{
    double widest = 0;
    for (int month = 1; month <= 12; ++month) {
        const QDateTime moment(QDate(2000, month, 28), withTime ? QTime(20, 58, 58) : QTime(0, 0));
        widest = std::max(widest, metrics.horizontalAdvance(DateText(moment)));
    }
    return widest;
}

namespace {
QDateTime parseDate(const QString &raw, bool *ok)
{
    const QString text = raw.trimmed();
    *ok = true;
    const QLocale locale = QLocale::system();
    const QString datePattern = ShortDatePattern();
    // The first pattern that fits wins, so the system's order of day and month beats the fixed
    // patterns below: with "dd/MM/yyyy", "03/04/2024" is 3 April, though "M/d/yyyy" would make it
    // 4 March.
    for (const QString &pattern : {datePattern, datePattern + QStringLiteral(" HH:mm:ss"), datePattern + QStringLiteral(" H:mm:ss"),
                                   datePattern + QStringLiteral(" HH:mm"), locale.dateFormat(QLocale::ShortFormat)}) {
        const QDateTime moment = locale.toDateTime(text, pattern);
        if (moment.isValid())
            return moment;
    }
    for (const QString &pattern : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd"),
                                   QStringLiteral("yyyy MM dd"), QStringLiteral("M/d/yyyy"), QStringLiteral("d.M.yyyy")}) {
        const QDateTime moment = QDateTime::fromString(text, pattern);
        if (moment.isValid())
            return moment;
        const QDate date = QDate::fromString(text, pattern);
        if (date.isValid())
            return date.startOfDay();
    }
    *ok = false;
    return {};
}
}

QDateTime CDate(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return value.toDate().startOfDay();
    case QMetaType::QString: {
        bool ok = false;
        const QDateTime moment = parseDate(value.toString(), &ok);
        if (!ok)
            raise(RuntimeErr::TypeMismatch);
        return moment;
    }
    default:
        // An invalid value is null as well, so it raises 94 here instead of becoming day 0.
        if (value.isNull())
            raise(94);
        {
            const double days = toNumber(value);
            // Reverses toNumber: 1.5 is 129600000 milliseconds past the epoch, noon on 31 December
            // 1899. Rounding absorbs the small error of a binary fraction.
            return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(std::llround(days * 86400000.0)));
        }
    }
}

bool IsDate(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime)
        return true;
    // Numbers are no dates here, though CDate converts them. Text takes the same parser as in
    // CDate, so a yes means CDate will not raise 13 for it.
    if (value.metaType().id() != QMetaType::QString)
        return false;
    bool ok = false;
    parseDate(value.toString(), &ok);
    return ok;
}

namespace {
QRandomGenerator &generator()
{
    // The fixed seed gives the same sequence in each run until Randomize is called.
    static QRandomGenerator rng(12345u);
    return rng;
}
}

double Rnd() { return generator().generateDouble(); }
void Randomize() { generator().seed(quint32(Clock::now().toMSecsSinceEpoch() & 0xffffffff)); }
// The factor keeps three decimals of the seed, so 1.5 and 1.25 seed with 1500 and 1250.
void Randomize(double seed) { generator().seed(quint32(qint64(seed * 1000) & 0xffffffff)); }
}
