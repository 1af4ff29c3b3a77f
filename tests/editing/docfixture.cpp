/*
 * Puts the options back to first-run values under a fixed clock, and reads or writes one by name.
 */
#include "docfixture.h"

#include "core/options.h"
#include "platform/clock.h"
#include "platform/registry.h"

#include <QFile>

namespace docfixture {

void freshOptions()
{
    Clock::setFixed(QDateTime(QDate(2001, 11, 23), QTime(10, 0)));
    // The stored options go first, so that none outlives the reset.
    QFile::remove(Registry::hiveFilePath(HKEY_CURRENT_USER));
    EnsureFirstRunOptions();
}

QString option(const QString &name) { return GetRegValue(name).toString(); }
void setOption(const QString &name, const QString &value) { SetRegValue(name, value); }

}  // namespace docfixture
