#pragma once
// Assisted telephony on this desktop: a call request is a "tel:" link handed
// to the desktop's handler for that scheme. Like the old call request, the
// result is negative on failure and 0 when the request was handed on.
#include <QString>

namespace Telephony {
inline constexpr qint32 kRequestAccepted = 0;
inline constexpr qint32 kNoRequestRecipient = -2;  // no program handles tel: links
inline constexpr qint32 kRequestFailed = -3;       // the handler could not be started

// Hands the destination address to the desktop's tel: handler as typed. The
// application name, called party and comment have no place in a tel: link
// and are accepted for the old call's shape only.
qint32 requestMakeCall(const QString &destAddress, const QString &appName = QString(),
                       const QString &calledParty = QString(), const QString &comment = QString());

// The desktop file of the tel: handler, or the empty text when there is none.
QString telHandler();
}
