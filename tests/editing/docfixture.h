#pragma once
// Options for the document-editing tests: the first-run values only, on a
// clock standing at 23 November 2001, 10:00.
#include <QString>

namespace docfixture {

void freshOptions();
QString option(const QString &name);
void setOption(const QString &name, const QString &value);

}  // namespace docfixture
