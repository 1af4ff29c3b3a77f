/*
 * Answers printer questions by merging three sources on each call: the CUPS destination list (or
 * the innermost living FakePrinters), the LPDEST and PRINTER variables, and the user's lpoptions
 * file. The file is parsed into OptionsLine records that keep their raw text, so a save can change
 * one printer's line and write the others back untouched. gCurrent holds what the program chose
 * itself and overrides these sources in currentPrinter and currentSettings. Only
 * setPrinterDefaults writes to disk, under a lock that covers both its read and its write.
 */
#include "spooler.h"

#include "platform/apperror.h"
#include "platform/safefile.h"

#include <QByteArrayList>
#include <QDir>
#include <QList>

#include <cups/cups.h>

namespace Spooler {
namespace {

// The innermost living fake, or null to ask CUPS. Fakes nest through m_previous, so they must be
// destroyed in the reverse order of their creation.
FakePrinters *gFake = nullptr;

// What the program chose itself: a printer other than the default, and the
// settings it set last on a printer.
struct Current {
    // Empty while the program has made no choice of its own.
    QString chosen;
    // The printer that orientation and duplex below belong to; for any other printer they are
    // ignored.
    QString settingsFor;
    // 0 here and in duplex means not set, so the printer's default shows through.
    int orientation = 0;
    int duplex = 0;
} gCurrent;

struct CupsList {
    QStringList names;
    QString defaultName;
};

// Asks CUPS afresh on each call and caches nothing. The list stays empty when CUPS returns no
// destinations.
CupsList askCups()
{
    CupsList list;
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(dests[i].name);
        // CUPS lists "office" and "office/draft" as separate entries with the same name, the
        // second with an instance. Only the entry without an instance adds the name.
        if (!dests[i].instance && !list.names.contains(name))
            list.names.append(name);
        // Checked apart from the instance test above, because the default can be an instance; its
        // bare printer name is kept then.
        if (dests[i].is_default && list.defaultName.isEmpty())
            list.defaultName = name;
    }
    // The names were copied into QStrings above, so the CUPS array can go.
    cupsFreeDests(count, dests);
    return list;
}

CupsList printerList()
{
    if (gFake)
        return {gFake->names(), gFake->defaultName()};
    return askCups();
}

// One line of an lpoptions file: "Dest name opt=value ..." or "Default name
// ...". Lines we do not understand are kept as they are.
struct OptionsLine {
    // The line as read. It is what gets written back, so a changed line needs its raw text rebuilt
    // with formatLine.
    QByteArray raw;
    bool parsed = false;
    bool isDefault = false;
    QByteArray destination;  // name, or name/instance
    QList<QPair<QByteArray, QByteArray>> options;
};

// Leaves quoting and escapes to CUPS and copies the pairs out before freeing its array.
QList<QPair<QByteArray, QByteArray>> parseOptions(const QByteArray &text)
{
    QList<QPair<QByteArray, QByteArray>> result;
    cups_option_t *options = nullptr;
    const int count = cupsParseOptions(text.constData(), 0, &options);
    for (int i = 0; i < count; ++i)
        result.append({QByteArray(options[i].name), QByteArray(options[i].value)});
    cupsFreeOptions(count, options);
    return result;
}

// "Dest office sides=one-sided" gives destination "office" and the one option sides. The keyword
// matches in upper or lower case. A line with another keyword, or with no name after it, comes
// back with parsed false and only raw to rely on.
OptionsLine parseLine(const QByteArray &raw)
{
    OptionsLine line;
    line.raw = raw;
    const QByteArray text = raw.trimmed();
    const int firstBlank = text.indexOf(' ');
    const QByteArray keyword = (firstBlank < 0 ? text : text.left(firstBlank)).toLower();
    if (keyword != "dest" && keyword != "default")
        return line;
    QByteArray rest = firstBlank < 0 ? QByteArray() : text.mid(firstBlank + 1).trimmed();
    const int nameEnd = rest.indexOf(' ');
    line.destination = nameEnd < 0 ? rest : rest.left(nameEnd);
    if (line.destination.isEmpty())
        return line;
    line.parsed = true;
    line.isDefault = keyword == "default";
    line.options = parseOptions(nameEnd < 0 ? QByteArray() : rest.mid(nameEnd + 1));
    return line;
}

// Quotes a value so that it can be parsed as one option value again: a"b c becomes "a\"b c". An
// empty value is quoted too, and a plain one is returned as it is.
QByteArray quoted(const QByteArray &value)
{
    bool plain = !value.isEmpty();
    for (char c : value) {
        if (c == ' ' || c == '\t' || c == '\'' || c == '"' || c == '\\')
            plain = false;
    }
    if (plain)
        return value;
    QByteArray out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

QByteArray formatLine(const OptionsLine &line)
{
    QByteArray out = line.isDefault ? "Default " : "Dest ";
    out += line.destination;
    for (const auto &option : line.options)
        out += ' ' + option.first + '=' + quoted(option.second);
    return out;
}

// On a failed read *ok is false and the list is empty, so a caller that means to write must check
// *ok first, or it would replace the user's file with almost nothing.
QList<OptionsLine> readOptionsFile(bool *ok, QString *error)
{
    QByteArray data;
    bool exists = false;
    *ok = SafeFile::read(userOptionsFile(), &data, &exists, error);
    QList<OptionsLine> lines;
    // Splitting empty data would give one empty line, which a later save would write out.
    if (!*ok || data.isEmpty())
        return lines;
    // Drops only the final newline: "a\nb\n" gives two lines, not three. Without this each save
    // would add a blank line at the end.
    if (data.endsWith('\n'))
        data.chop(1);
    for (const QByteArray &raw : data.split('\n'))
        lines.append(parseLine(raw));
    return lines;
}

// For callers that only read: a file that cannot be read counts as one without options.
QList<OptionsLine> readOptionsFile()
{
    bool ok = false;
    QString error;
    return readOptionsFile(&ok, &error);
}

void setOption(OptionsLine &line, const QByteArray &name, const QByteArray &value)
{
    for (auto &option : line.options) {
        if (option.first.compare(name, Qt::CaseInsensitive) == 0) {
            option.second = value;
            return;
        }
    }
    line.options.append({name, value});
}

// Cuts the instance off: "office/draft" gives "office", the form in which installed printers are
// listed.
QString printerPart(const QString &destination)
{
    return destination.section(QLatin1Char('/'), 0, 0);
}

// IPP numbers 3 portrait, 4 landscape, 5 reverse landscape and 6 reverse portrait. The reverse
// forms fold into the plain ones, so saving a 5 again writes 4. Text that is no number becomes 0,
// not known.
int orientationFromIpp(const QByteArray &value)
{
    const int code = value.trimmed().toInt();
    if (code == 4 || code == 5)
        return kLandscape;
    if (code == 3 || code == 6)
        return kPortrait;
    return 0;
}

QByteArray orientationToIpp(int orientation)
{
    return orientation == kLandscape ? "4" : "3";
}

int duplexFromSides(const QByteArray &value)
{
    const QByteArray sides = value.trimmed().toLower();
    if (sides == "one-sided")
        return kSimplex;
    if (sides == "two-sided-long-edge")
        return kDuplexVertical;
    if (sides == "two-sided-short-edge")
        return kDuplexHorizontal;
    return 0;
}

QByteArray duplexToSides(int duplex)
{
    if (duplex == kDuplexVertical)
        return "two-sided-long-edge";
    if (duplex == kDuplexHorizontal)
        return "two-sided-short-edge";
    return "one-sided";
}

}  // namespace

QString userOptionsFile()
{
    return QDir::homePath() + QStringLiteral("/.cups/lpoptions");
}

QStringList installedPrinters() { return printerList().names; }

QString defaultPrinter()
{
    const CupsList list = printerList();
    QStringList candidates;
    // Candidates are gathered in order of precedence and checked against the installed printers at
    // the end, so an LPDEST naming a removed printer falls through to PRINTER instead of hiding
    // it.
    for (const char *variable : {"LPDEST", "PRINTER"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            candidates.append(printerPart(value));
    }
    // Of several "Default" lines CUPS keeps the last.
    const QList<OptionsLine> lines = readOptionsFile();
    // Read backwards to meet the last "Default" line first. The search stops there even if that
    // printer is not installed; earlier ones are not tried.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->parsed && line->isDefault) {
            candidates.append(printerPart(QString::fromUtf8(line->destination)));
            break;
        }
    }
    candidates.append(list.defaultName);
    for (const QString &name : candidates) {
        if (!name.isEmpty() && list.names.contains(name))
            return name;
    }
    return QString();
}

QString currentPrinter()
{
    // A chosen printer that has gone is passed over but not forgotten, so it is current again once
    // it is back.
    if (!gCurrent.chosen.isEmpty() && installedPrinters().contains(gCurrent.chosen))
        return gCurrent.chosen;
    return defaultPrinter();
}

bool setCurrentPrinter(const QString &name)
{
    if (!installedPrinters().contains(name))
        return false;
    gCurrent.chosen = name;
    return true;
}

PrinterSettings printerDefaults(const QString &name)
{
    PrinterSettings settings;
    settings.name = name;
    // CUPS reads every line of a printer in turn: a later line's option wins.
    const QByteArray destination = name.toUtf8();
    for (const OptionsLine &line : readOptionsFile()) {
        // Compares the full destination, so a line for "office/draft" does not affect "office".
        if (!line.parsed || line.destination != destination)
            continue;
        for (const auto &option : line.options) {
            if (option.first.compare("orientation-requested", Qt::CaseInsensitive) == 0)
                settings.orientation = orientationFromIpp(option.second);
            else if (option.first.compare("sides", Qt::CaseInsensitive) == 0)
                settings.duplex = duplexFromSides(option.second);
        }
    }
    return settings;
}

PrinterSettings currentSettings()
{
    const QString name = currentPrinter();
    if (name.isEmpty())
        return {};
    PrinterSettings settings = printerDefaults(name);
    if (gCurrent.settingsFor == name) {
        // Each setting overrides on its own: with only duplex set, the orientation still comes
        // from the options file.
        if (gCurrent.orientation)
            settings.orientation = gCurrent.orientation;
        if (gCurrent.duplex)
            settings.duplex = gCurrent.duplex;
    }
    return settings;
}

void setCurrentDuplex(int duplex)
{
    const QString name = currentPrinter();
    if (name.isEmpty())
        return;
    if (gCurrent.settingsFor != name) {
        gCurrent.settingsFor = name;
        // The remembered orientation belonged to another printer and must not carry over to this
        // one.
        gCurrent.orientation = 0;
    }
    gCurrent.duplex = duplex;
}

void setPrinterDefaults(const QString &name, int orientation, int duplex)
{
    const QString path = userOptionsFile();
    // Only builds the error; each caller throws it.
    auto fail = [&](const QString &why) {
        return AppError(482, executableName(),
                        QStringLiteral("Printer error: the settings of %1 cannot be saved in %2 (%3)")
                            .arg(name, path, why));
    };
    // Held until the function returns, so that another holder of this lock cannot change the file
    // between the read and the write.
    SafeFile::Lock lock(path);
    if (!lock.isLocked())
        throw fail(lock.failure().isEmpty() ? QStringLiteral("the file is locked") : lock.failure());
    bool ok = false;
    QString error;
    QList<OptionsLine> lines = readOptionsFile(&ok, &error);
    if (!ok)
        throw fail(error);

    const QByteArray destination = name.toUtf8();
    OptionsLine *target = nullptr;
    for (OptionsLine &line : lines) {
        // No break here: the last matching line is the one to change, since later lines win when
        // read.
        if (line.parsed && line.destination == destination)
            target = &line;
    }
    if (!target) {
        OptionsLine line;
        line.parsed = true;
        line.destination = destination;
        lines.append(line);
        // Taken after the append, which may move the list's elements; nothing may be added while
        // target is in use.
        target = &lines.last();
    }
    setOption(*target, "orientation-requested", orientationToIpp(orientation));
    setOption(*target, "sides", duplexToSides(duplex));
    target->raw = formatLine(*target);

    QByteArray data;
    for (const OptionsLine &line : lines)
        data += line.raw + '\n';
    if (!SafeFile::write(path, data, &error))
        throw fail(error);

    // Reached only after a successful write, so a failed save leaves the program's own settings as
    // they were.
    gCurrent.settingsFor = name;
    gCurrent.orientation = orientation;
    gCurrent.duplex = duplex;
}

FakePrinters::FakePrinters(const QStringList &names, const QString &defaultName)
    : m_previous(gFake), m_names(names), m_default(defaultName)
{
    gFake = this;
}

FakePrinters::~FakePrinters() { gFake = m_previous; }

void resetCurrent() { gCurrent = Current(); }

}  // namespace Spooler
