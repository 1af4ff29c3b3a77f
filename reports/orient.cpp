/*
 * Sets a page orientation with simplex printing as the current printer's defaults and as the
 * settings the program prints with.
 */
#include "orient.h"

#include "platform/spooler.h"

qint16 gOrientation = 0;

void SetLandscape()
{
    SetPrinterDefaults(Spooler::kSimplex, Spooler::kLandscape);
    // Set even when no printer is installed, but not when the spooler call raises.
    gOrientation = Spooler::kLandscape;
}

void SetPortrait()
{
    SetPrinterDefaults(Spooler::kSimplex, Spooler::kPortrait);
    gOrientation = Spooler::kPortrait;
}

void SetPrinterDefaults(qint32 Duplex, qint16 Orientation)
{
    const QString name = Spooler::currentPrinter();
    if (name.isEmpty())
        return;
    Spooler::setPrinterDefaults(name, Orientation, Duplex);
    // The printer stays the current one and prints with the new settings.
    Spooler::setCurrentPrinter(name);
    Spooler::setCurrentDuplex(Duplex);
}
