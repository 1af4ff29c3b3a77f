// Connections named by the options `Provider` and `DbLocation`, read afresh
// at every call.
#include "database.h"

#include "core/options.h"
#include "platform/apperror.h"

namespace Db {

QString connectionText(ConnectionForm form)
{
    const QVariant provider = GetRegValue(QStringLiteral("Provider"));
    const QVariant location = GetRegValue(QStringLiteral("DbLocation"));
    // A damaged options file names no register: say so rather than report
    // the empty provider it reads as. Only a read that gave nothing can be
    // that case, so a sound file is not read once more for it.
    if (!provider.isValid()) {
        const QString fault = OptionsFileFault();
        if (!fault.isEmpty())
            throw AppError(kDbOpenError, QStringLiteral("Register database"),
                           fault + QStringLiteral(", so the register it names cannot be opened."));
    }
    return connectionText(form, provider.toString(), location.toString());
}

Connection open(ConnectionForm form)
{
    return openTarget(parseConnectionText(connectionText(form)));
}

}  // namespace Db
