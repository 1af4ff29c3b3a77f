#pragma once
// Dialing a telephone number through the desktop's telephony handler.
#include <QString>

// Asks the user to pick up the phone and hands the number to telephony;
// reports everything by message boxes.
void DialNumber(const QString &number);
// The question and the call request; called by DialNumber only.
void PlaceCall(const QString &number);
