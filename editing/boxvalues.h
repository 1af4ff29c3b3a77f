#pragma once
// Between the text a dialog's box shows and the value the register stores:
// an empty box is Null, a date box holds a date in the system's short form.
#include <QString>
#include <QVariant>

namespace BoxValues {

// The text, or Null for an empty box.
QVariant textOrNull(const QString &text);
// The whole number of a box (CLng), or Null for an empty box; raises 13
// (type mismatch) for a text that is no number.
QVariant numberOrNull(const QString &text);
// The date of a box (CDate), or Null for an empty box; raises 13 for a
// text that is no date.
QVariant dateOrNull(const QString &text);
// A stored date as a date box shows it (DateText); empty for Null.
QString dateText(const QVariant &stored);
// A stored value as a text box shows it; empty for Null.
QString text(const QVariant &stored);

}  // namespace BoxValues
