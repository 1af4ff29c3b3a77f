/*
 * Asks for confirmation and hands a telephone number to the telephony service, reporting refusals
 * in message boxes. DialNumber() is the way in: it turns away an empty number and runs PlaceCall()
 * inside guarded(), where errors 91 and 2467 end the request silently and others show their
 * description.
 */
#include "dialing.h"

#include "core/guard.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "platform/telephony.h"

namespace {
// A missing object and a closed form: the request just ends.
constexpr qint32 kObjectVariableNotSet = 91;
constexpr qint32 kFormClosed = 2467;
}

void DialNumber(const QString &number)
{
    if (number.isEmpty()) {
        MsgBox(QStringLiteral("Dial number isn't selected!"), vbOKOnly | vbCritical, QStringLiteral("Unable to dial"));
        return;
    }
    guarded([&] { PlaceCall(number); },
            [](const AppError &error) {
                if (error.number() == kObjectVariableNotSet || error.number() == kFormClosed)
                    return;
                MsgBox(error.description());
            });
}

void PlaceCall(const QString &number)
{
    const int answer = MsgBox(QStringLiteral("Please pickup the phone and choose OK to dial ") + number,
                              vbOKCancel | vbInformation, QStringLiteral("Dial Number"));
    if (answer != vbOK)
        return;
    // A negative result is the service's refusal; zero and above count as accepted and are not
    // reported.
    if (Telephony::requestMakeCall(number, QString(), QString(), QString()) < 0) {
        MsgBox(QStringLiteral("Unable to dial number ") + number + QStringLiteral("\r\r")
                   + QStringLiteral("Make sure no other devices are using the Com port"),
               vbOKOnly | vbCritical, QStringLiteral("Dial Number Error"));
    }
}
