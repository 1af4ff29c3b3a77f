/*
 * Converts between box texts and stored values, with Null standing for an empty box in both
 * directions. Numbers and dates treat a box of blanks as empty, while textOrNull keeps the blanks
 * as text.
 */
#include "boxvalues.h"

#include "core/database.h"
#include "platform/runtime.h"

namespace BoxValues {

QVariant textOrNull(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }

QVariant numberOrNull(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(Runtime::CLng(text));
}

QVariant dateOrNull(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(Runtime::CDate(text.trimmed()));
}

QString dateText(const QVariant &stored)
{
    const QDateTime moment = Db::toDateTime(stored);
    return moment.isValid() ? Runtime::DateText(moment) : QString();
}

QString text(const QVariant &stored) { return stored.isNull() ? QString() : stored.toString(); }

}  // namespace BoxValues
