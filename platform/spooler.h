#pragma once
// The print spooler: the installed printers and the default one as CUPS
// knows them, the user's default options of a printer (orientation and
// sides, kept in the user's lpoptions file, which every program of the user
// reads), and the settings the program itself prints with on its current
// printer.
#include <QString>
#include <QStringList>

namespace Spooler {

// Orientation and duplex codes of the old printer settings.
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;
inline constexpr int kSimplex = 1;
inline constexpr int kDuplexVertical = 2;    // two-sided, long edge
inline constexpr int kDuplexHorizontal = 3;  // two-sided, short edge

// A printer's settings; 0 where a setting is not known.
struct PrinterSettings {
    QString name;
    int orientation = 0;
    int duplex = 0;
};

// The printers CUPS lists (destinations without their instances); empty when
// no printer is installed or the spooler does not answer.
QStringList installedPrinters();
// The user's default printer: $LPDEST, $PRINTER, the user's lpoptions
// "Default" line, else the spooler's default; only a printer that is
// installed; the empty text when there is none.
QString defaultPrinter();

// The printer the program prints on: the default printer unless the program
// has chosen another; the empty text when no printer is installed.
QString currentPrinter();
// Makes the named printer current; returns false (and changes nothing) when
// no installed printer has that name.
bool setCurrentPrinter(const QString &name);
// The settings the program prints with on its current printer: the ones the
// program set last, else the printer's defaults.
PrinterSettings currentSettings();
void setCurrentDuplex(int duplex);

// The user's default options of a printer, as the lpoptions file holds them.
PrinterSettings printerDefaults(const QString &name);
// Makes orientation and duplex the printer's defaults for every program of
// the user (options "orientation-requested" and "sides"), keeping its other
// options; the current settings follow when it is the current printer.
// Raises AppError 482 when the options file cannot be written.
void setPrinterDefaults(const QString &name, int orientation, int duplex);

// The user's lpoptions file: $HOME/.cups/lpoptions.
QString userOptionsFile();

// Tests: while an object lives, the installed printers and the spooler's
// default are the given ones instead of what CUPS answers; everything else
// (the options file, the environment) works as usual.
class FakePrinters
{
public:
    FakePrinters(const QStringList &names, const QString &defaultName);
    ~FakePrinters();
    FakePrinters(const FakePrinters &) = delete;
    FakePrinters &operator=(const FakePrinters &) = delete;

    const QStringList &names() const { return m_names; }
    const QString &defaultName() const { return m_default; }

private:
    FakePrinters *m_previous;
    QStringList m_names;
    QString m_default;
};

// Forgets the program's own printer choice and settings (tests).
void resetCurrent();

}  // namespace Spooler
