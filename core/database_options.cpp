// Connections named by the options `Provider` and `DbLocation`, read afresh
// at every call.
#include "database.h"

#include "core/options.h"
#include "platform/apperror.h"

namespace Db {

QString connectionText(ConnectionForm form)
{
    // A damaged options file names no register: say so rather than report
    // the empty provider it reads as.
    const QString fault = OptionsFileFault();
    if (!fault.isEmpty())
        throw AppError(kDbOpenError, QStringLiteral("Register database"),
                       fault + QStringLiteral(", so the register it names cannot be opened."));
    return connectionText(form, GetRegValue(QStringLiteral("Provider")).toString(),
                          GetRegValue(QStringLiteral("DbLocation")).toString());
}

Connection open(ConnectionForm form)
{
    return openTarget(parseConnectionText(connectionText(form)));
}

}  // namespace Db
