// Connections named by the options `Provider` and `DbLocation`, read afresh
// at every call.
#include "database.h"

#include "core/options.h"

namespace Db {

QString connectionText(ConnectionForm form)
{
    return connectionText(form, GetRegValue(QStringLiteral("Provider")).toString(),
                          GetRegValue(QStringLiteral("DbLocation")).toString());
}

Connection open(ConnectionForm form)
{
    return openSpec(parseConnectionText(connectionText(form)));
}

}  // namespace Db
