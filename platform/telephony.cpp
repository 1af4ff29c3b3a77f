#include "telephony.h"

#include "launcher.h"

#include <QStringList>

namespace Telephony {
namespace {
constexpr int kQueryTimeoutMs = 5000;
}

QString telHandler()
{
    const Launcher::RunResult result = Launcher::run(
        QStringLiteral("xdg-mime"),
        {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/tel")},
        kQueryTimeoutMs);
    if (!result.finished || result.exitCode != 0)
        return QString();
    return result.output.trimmed();
}

qint32 requestMakeCall(const QString &destAddress, const QString &, const QString &, const QString &)
{
    // Without a handler xdg-open would fall back to a browser or fail late;
    // asking first gives the caller a clear negative result.
    if (telHandler().isEmpty())
        return kNoRequestRecipient;
    if (!Launcher::startDetached(QStringLiteral("xdg-open"), {QStringLiteral("tel:") + destAddress}))
        return kRequestFailed;
    return kRequestAccepted;
}
}
