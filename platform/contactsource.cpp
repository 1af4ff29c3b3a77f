/*
 * Finds contact stores on disk and turns the vCard files in them into ContactItem records.
 * stores(), contactsFolder() and itemFiles() lead from the root folder to single files, and
 * readItems() hands a file's bytes to parseVCards(). There utf8Text() and unfold() make logical
 * lines, parseLine() splits each into name, parameters and raw value, and itemOf() maps the lines
 * between BEGIN and END to properties. Values stay bytes until decodeText(), because only their
 * own parameters tell how to decode them. A broken card becomes an item with its unreadable text
 * set, so the cards around it still come through.
 */
#include "contactsource.h"

#include "appfolders.h"
#include "apperror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace ContactSource {
namespace {

struct Line {
    QString name;                  // upper case, without a group prefix
    QStringList types;             // upper case TYPE values and bare parameters
    QHash<QString, QString> params;  // upper-case names
    QByteArray rawValue;
};

// Undoes the line folding of both versions: a line break followed by a
// blank or a tab continues the line; a quoted-printable soft break ("=" at
// the end) continues it too.
QList<QByteArray> unfold(const QByteArray &data)
{
    QList<QByteArray> lines;
    const QList<QByteArray> raw = data.split('\n');
    for (QByteArray line : raw) {
        // Splitting at the line feed leaves the carriage return of a CRLF ending on the line.
        if (line.endsWith('\r'))
            line.chop(1);
        // Only the one folding character is removed: "NOTE:ab" followed by " cd" becomes
        // "NOTE:abcd".
        if (!lines.isEmpty() && !line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.last() += line.mid(1);
            continue;
        }
        // An "=" at the end is not enough, since base64 values may end in one too; the line must
        // also name the encoding. The joined line still names it, so a value can run over several
        // soft breaks.
        if (!lines.isEmpty() && lines.last().endsWith('=') && lines.last().toUpper().contains("QUOTED-PRINTABLE")) {
            lines.last().chop(1);
            lines.last() += line;
            continue;
        }
        lines.append(line);
    }
    return lines;
}

Line parseLine(const QByteArray &text)
{
    Line line;
    // The name and parameters end at the first colon outside quotes.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    // A line without a colon comes back with an empty name, which matches no property.
    if (colon < 0)
        return line;
    line.rawValue = text.mid(colon + 1);
    const QList<QByteArray> parts = text.left(colon).split(';');
    QByteArray name = parts.value(0).trimmed().toUpper();
    // A group prefix is cut off: "item1.EMAIL" becomes "EMAIL".
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    line.name = QString::fromLatin1(name);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = QString::fromUtf8(parts[i]).trimmed();
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // Version 2.1 writes types without a key: "TEL;WORK;FAX:" gives WORK and FAX. They land in
        // the same list as those of "TYPE=work,fax".
        if (eq < 0) {
            line.types.append(part.toUpper());
            continue;
        }
        const QString key = part.left(eq).trimmed().toUpper();
        QString value = part.mid(eq + 1).trimmed();
        if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')) && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        if (key == QLatin1String("TYPE")) {
            for (const QString &type : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                line.types.append(type.trimmed().toUpper());
        } else {
            line.params.insert(key, value);
        }
    }
    return line;
}

QByteArray decodeQuotedPrintable(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "=C3=A9" becomes the two bytes C3 and A9, which only the later charset decoding turns
        // into one letter. An "=" without two characters after it, or before something that is not
        // a hexadecimal number, is kept as it stands.
        if (text[i] == '=' && i + 2 < text.size()) {
            bool ok = false;
            const int byte = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(byte));
                i += 2;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

QString decodeText(const Line &line)
{
    QByteArray bytes = line.rawValue;
    // Quoted-printable encodes bytes, not characters, so it is undone before the charset is
    // applied. The encoding may be given with its key or as a bare parameter.
    if (line.params.value(QStringLiteral("ENCODING")).compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0
        || line.types.contains(QStringLiteral("QUOTED-PRINTABLE")))
        bytes = decodeQuotedPrintable(bytes);
    const QString charset = line.params.value(QStringLiteral("CHARSET"));
    if (!charset.isEmpty() && charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(charset.toLatin1().constData());
        // A charset the decoder does not know is read as UTF-8, like a value that names none.
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

// The components of a structured value, split at unescaped ";", with the
// escapes of the text undone.
QStringList components(const QString &value)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // The escaped character is added without being looked at as a separator: "a\;b;c" gives
        // "a;b" and "c". A backslash at the very end has nothing to escape and is kept.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            current += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QStringLiteral("\r\n") : QString(next);
        } else if (c == QLatin1Char(';')) {
            parts.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last component has no ";" after it. An empty value therefore gives one empty component,
    // not an empty list.
    parts.append(current);
    return parts;
}

// For values that are not structured: splitting undoes the escapes, and joining puts the unescaped
// ";" back.
QString plainText(const QString &value) { return components(value).join(QLatin1Char(';')).trimmed(); }

bool has(const Line &line, const char *type) { return line.types.contains(QLatin1String(type)); }
// True when the line has none of the given kinds; types outside the list do not count against it.
bool untyped(const Line &line, std::initializer_list<const char *> kinds)
{
    for (const char *kind : kinds) {
        if (has(line, kind))
            return false;
    }
    return true;
}

// A telephone value; version 4 writes it as a "tel:" address.
QString telephone(const QString &value)
{
    QString number = plainText(value);
    if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        number = number.mid(4);
    return number;
}

void setOnce(ContactItem &item, const QString &name, const QString &value)
{
    // The first value that is not empty wins. An empty one does not take the place, so a later
    // line can still fill the property.
    if (!value.isEmpty() && item.property(name).isEmpty())
        item.properties.insert(name, value);
}

// The text as UTF-8: a UTF-8 byte order mark is dropped, UTF-16 with its
// mark is converted.
QByteArray utf8Text(const QByteArray &data)
{
    // A mark left in place would stick to the first line's name, and BEGIN would not be
    // recognised. UTF-16 has to be converted before unfold(), which looks for single bytes. Data
    // without a mark passes unchanged.
    if (data.startsWith("\xEF\xBB\xBF"))
        return data.mid(3);
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        // The decoder takes the byte order from the mark and drops it.
        QStringDecoder decoder(QStringDecoder::Utf16);
        const QString text = decoder.decode(data);
        return text.toUtf8();
    }
    return data;
}

ContactItem itemOf(const QList<Line> &lines)
{
    ContactItem item;
    QString firstEmail;
    QString structuredName;  // N: family;given;additional;prefixes;suffixes
    bool addressTaken = false;  // the business address is the first one that fits
    for (const Line &line : lines) {
        const QString value = decodeText(line);
        if (line.name == QLatin1String("FN")) {
            setOnce(item, QStringLiteral("FullName"), plainText(value));
        } else if (line.name == QLatin1String("N")) {
            // The name parts are only kept here and used after the loop, so that FN wins even when
            // it comes later in the card.
            if (structuredName.isEmpty())
                structuredName = value;
        } else if (line.name == QLatin1String("ORG")) {
            setOnce(item, QStringLiteral("CompanyName"), components(value).value(0).trimmed());
        } else if (line.name == QLatin1String("TITLE")) {
            setOnce(item, QStringLiteral("Title"), plainText(value));
        } else if (line.name == QLatin1String("ADR") && (has(line, "WORK") || untyped(line, {"HOME", "OTHER"}))) {
            // Once a line is taken, further addresses are ignored as a whole. With setOnce()
            // alone, a second address could fill the gaps of the first and mix two places.
            if (addressTaken)
                continue;
            addressTaken = true;
            const QStringList parts = components(value);
            // Components 0 and 1, the post office box and the extended address, are not taken
            // over.
            setOnce(item, QStringLiteral("BusinessAddressStreet"), parts.value(2).trimmed());
            setOnce(item, QStringLiteral("BusinessAddressCity"), parts.value(3).trimmed());
            setOnce(item, QStringLiteral("BusinessAddressState"), parts.value(4).trimmed());
            setOnce(item, QStringLiteral("BusinessAddressPostalCode"), parts.value(5).trimmed());
            setOnce(item, QStringLiteral("BusinessAddressCountry"), parts.value(6).trimmed());
        } else if (line.name == QLatin1String("EMAIL")) {
            // A preferred address goes in at once, wherever it stands; the first of the others is
            // kept back and used after the loop only if no preferred one was found. PREF may be a
            // type or a parameter of its own.
            if (has(line, "PREF") || line.params.contains(QStringLiteral("PREF")))
                setOnce(item, QStringLiteral("Email1Address"), plainText(value));
            else if (firstEmail.isEmpty())
                firstEmail = plainText(value);
        } else if (line.name == QLatin1String("URL") && (has(line, "WORK") || untyped(line, {"HOME"}))) {
            setOnce(item, QStringLiteral("BusinessHomePage"), plainText(value));
        } else if (line.name == QLatin1String("TEL")) {
            const QString number = telephone(value);
            // The kind of device is tested before the place: a number marked both WORK and CELL is
            // the mobile number. A fax marked HOME is not taken over at all.
            if (has(line, "PAGER"))
                setOnce(item, QStringLiteral("PagerNumber"), number);
            else if (has(line, "CELL"))
                setOnce(item, QStringLiteral("MobileTelephoneNumber"), number);
            else if (has(line, "FAX")) {
                if (!has(line, "HOME"))
                    setOnce(item, QStringLiteral("BusinessFaxNumber"), number);
            } else if (has(line, "HOME"))
                setOnce(item, QStringLiteral("HomeTelephoneNumber"), number);
            else if (has(line, "WORK") || untyped(line, {"HOME", "CELL", "FAX", "PAGER"}))
                setOnce(item, QStringLiteral("BusinessTelephoneNumber"), number);
        }
    }
    setOnce(item, QStringLiteral("Email1Address"), firstEmail);
    // FN is optional in version 2.1 cards: the full name is then made of the
    // name parts, in reading order.
    if (!structuredName.isEmpty()) {
        const QStringList parts = components(structuredName);
        QStringList ordered;
        // The indexes put prefixes, given, additional, family and suffixes in that order:
        // "Family;Given;;Dr.;" gives "Dr. Given Family". Empty parts are skipped, so no double
        // blanks arise.
        for (int i : {3, 1, 2, 0, 4}) {
            const QString part = parts.value(i).trimmed();
            if (!part.isEmpty())
                ordered << part;
        }
        setOnce(item, QStringLiteral("FullName"), ordered.join(QLatin1Char(' ')));
    }
    return item;
}
}  // namespace

QString rootFolder()
{
    const QString configured = qEnvironmentVariable("PARCHMORIA_CONTACT_STORES");
    // dataFolder() ends in a slash, so the name can follow directly.
    return configured.isEmpty() ? AppFolders::dataFolder() + QStringLiteral("contact stores") : configured;
}

bool available() { return QFileInfo(rootFolder()).isDir(); }

QStringList stores()
{
    QStringList result;
    const QDir root(rootFolder());
    // A root that does not exist gives an empty list; available() tells that case from a root
    // without stores.
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        result.append(root.filePath(name));
    return result;
}

QString contactsFolder(const QString &store)
{
    const QDir dir(store);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Compared without regard to case, since the file system may tell "contacts" from
        // "Contacts". If several match, the first in the listing's order is used; if none does,
        // the result is empty.
        if (name.compare(QLatin1String("Contacts"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return QString();
}

QStringList itemFiles(const QString &folder)
{
    QStringList result;
    const QDir dir(folder);
    const QStringList patterns = {QStringLiteral("*.vcf"), QStringLiteral("*.vcard")};
    // QDir leaves out links that lead nowhere unless System is given. Listed here, such a link
    // makes readItems() report an error instead of going unnoticed. The patterns also match
    // upper-case extensions.
    for (const QString &name : dir.entryList(patterns, QDir::Files | QDir::System | QDir::Hidden,
                                             QDir::Name | QDir::IgnoreCase))
        result.append(dir.filePath(name));
    return result;
}

QList<ContactItem> readItems(const QString &file)
{
    QFile input(file);
    // A file that cannot be opened raises an error, while a broken card inside a readable file is
    // only marked in its item.
    if (!input.open(QIODevice::ReadOnly))
        throw AppError(RuntimeErr::PermissionDenied, executableName(),
                       QStringLiteral("The contact file %1 cannot be read: %2").arg(file, input.errorString()));
    QList<ContactItem> items = parseVCards(input.readAll());
    for (ContactItem &item : items) {
        // parseVCards() does not know the file, so its name is added here. Passing both texts to
        // one arg() call keeps a "%2" in the file name from being replaced.
        if (!item.unreadable.isEmpty())
            item.unreadable = QStringLiteral("A card of the contact file %1 cannot be read: %2").arg(file, item.unreadable);
    }
    return items;
}

QList<ContactItem> parseVCards(const QByteArray &data)
{
    QList<ContactItem> items;
    auto unreadable = [&](const QString &why) {
        ContactItem item;
        item.unreadable = why;
        items.append(item);
    };
    QList<Line> card;
    bool inCard = false;
    bool strayText = false;  // text outside a card since the last card
    int number = 0;          // of the line in the unfolded text, from 1
    int begun = 0;           // the line that began the current card
    for (const QByteArray &text : unfold(utf8Text(data))) {
        ++number;
        if (text.trimmed().isEmpty())
            continue;
        const Line line = parseLine(text);
        if (line.name == QLatin1String("BEGIN") && line.rawValue.trimmed().toUpper() == "VCARD") {
            // A BEGIN inside an open card gives up that card: it is reported and the lines
            // gathered for it are discarded.
            if (inCard)
                unreadable(QStringLiteral("the card that begins on line %1 has no end").arg(begun));
            inCard = true;
            strayText = false;
            begun = number;
            card.clear();
        } else if (line.name == QLatin1String("END") && line.rawValue.trimmed().toUpper() == "VCARD") {
            // An END without an open card is passed over without a report.
            if (inCard)
                items.append(itemOf(card));
            inCard = false;
        } else if (inCard) {
            card.append(line);
        } else if (!strayText) {
            // One item stands for a whole run of stray lines; the next BEGIN allows a new report.
            strayText = true;
            unreadable(QStringLiteral("line %1 is not part of a card").arg(number));
        }
    }
    // The data ended inside a card, which is reported and not returned half read.
    if (inCard)
        unreadable(QStringLiteral("the card that begins on line %1 has no end").arg(begun));
    return items;
}

}  // namespace ContactSource
