#pragma once
// The page orientation of the default printer, set before a report is shown.
#include <QtGlobal>

// The orientation set last (1 portrait, 2 landscape); written, never read.
extern qint16 gOrientation;

// Landscape (2) and simplex printing (1) on the current printer.
void SetLandscape();
// Portrait (1) and simplex printing (1) on the current printer.
void SetPortrait();
// Makes Orientation and Duplex the current printer's defaults for every
// program and the settings the program prints with; does nothing when no
// printer is installed. Spooler failures raise to the caller.
void SetPrinterDefaults(qint32 Duplex, qint16 Orientation);
