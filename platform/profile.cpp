/*
 * Reads and writes single text values in INI files, treating a file as a list of byte lines that
 * are decoded to recognise sections and keys. A read puts the default in place first, then walks
 * the lines until the key turns up in the first matching section. A write holds the file's lock
 * while it reads the lines, changes or inserts one, and hands the joined result to
 * SafeFile::write. Both directions go through splitLines and Line, so they agree on what counts as
 * a section, a comment and a key.
 */
#include "profile.h"

#include "appfolders.h"
#include "characters.h"
#include "safefile.h"

#include <QByteArrayList>

namespace Profile {
namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One line of the file, kept as bytes so that lines we do not touch are
// written back exactly.
struct Line {
    QByteArray bytes;  // without the line end
    QString text() const
    {
        QString t = QString::fromUtf8(bytes);
        // A byte order mark would hide the "[" of a section on the first line. It is dropped from
        // the decoded text alone, so the bytes written back still have it.
        if (t.startsWith(QChar(0xFEFF)))
            t.remove(0, 1);
        return t;
    }
    // "[name]" lines: the section's name.
    bool section(QString *name) const
    {
        const QString t = trimBlanks(text());
        if (!t.startsWith(QLatin1Char('[')))
            return false;
        // Without a "]" the rest of the line is the name: "[abc" gives close = 4 and the name
        // "abc".
        qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close < 0)
            close = t.size();
        *name = trimBlanks(t.mid(1, close - 1));
        return true;
    }
    // "key=value" lines: the key and the raw value.
    bool pair(QString *key, QString *value) const
    {
        const QString t = text();
        if (trimBlanks(t).startsWith(QLatin1Char(';')))
            return false;
        // The first "=" divides the line, so "a=b=c" is key "a" with value "b=c".
        const qsizetype equals = t.indexOf(QLatin1Char('='));
        if (equals < 0)
            return false;
        *key = trimBlanks(t.left(equals));
        if (value)
            *value = t.mid(equals + 1);
        return true;
    }
};

QList<Line> splitLines(const QByteArray &data, QByteArray *lineEnd)
{
    QList<Line> lines;
    *lineEnd = data.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    if (data.isEmpty())
        return lines;
    // A final line end leaves an empty last part, which is no line: "a\n" splits into "a" and "".
    // Keeping it would add a blank line at each write.
    QByteArrayList parts = data.split('\n');
    if (parts.last().isEmpty())
        parts.removeLast();
    for (QByteArray &part : parts) {
        if (part.endsWith('\r'))
            part.chop(1);
        lines.append(Line{part});
    }
    return lines;
}

QString unquote(QString value)
{
    value = trimBlanks(value);
    // Two characters are needed, or a lone quote would count as both the opening and the closing
    // one.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

// Cut in characters, never inside one.
QString cut(const QString &text, int size)
{
    if (size <= 0)
        return QString();
    // One place of size is kept back for the terminating NUL of the old buffer: size 5 gives at
    // most 4 characters.
    return Characters::left(text, size - 1);
}

// A value stays on its own line: every line break (CR LF, CR or LF) becomes
// one blank.
QString oneLine(const QString &value)
{
    QString line;
    line.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\r') && i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
            continue;  // the LF that follows stands for the pair
        line.append(c == QLatin1Char('\r') || c == QLatin1Char('\n') ? QLatin1Char(' ') : c);
    }
    return line;
}
}

QString windowsDirectory() { return AppFolders::windowsDirectory(); }

int getString(const QString &section, const QString &key, const QString &defaultValue,
              QString *out, int size, const QString &file)
{
    // The default goes into *out before the file is read, so an unreadable file, a missing section
    // and a missing key can all simply fall through to the count.
    QString defaultText = defaultValue;
    while (!defaultText.isEmpty() && isBlank(defaultText.back()))
        defaultText.chop(1);
    *out = cut(defaultText, size);

    QByteArray data;
    bool exists = false;
    if (!SafeFile::read(file, &data, &exists) || !exists)
        return int(Characters::count(*out));
    QByteArray lineEnd;
    bool inSection = false;
    for (const Line &line : splitLines(data, &lineEnd)) {
        QString name;
        if (line.section(&name)) {
            // The first section of the name holds the keys.
            if (inSection)
                break;
            inSection = sameName(name, section);
            continue;
        }
        QString lineKey;
        QString value;
        if (inSection && line.pair(&lineKey, &value) && sameName(lineKey, key)) {
            *out = cut(unquote(value), size);
            break;
        }
    }
    return int(Characters::count(*out));
}

bool writeString(const QString &section, const QString &key, const QString &text, const QString &file,
                 QString *error)
{
    const QString value = oneLine(text);
    // Taken before the read and held until return; locking only around the write could put back
    // lines that another writer had changed meanwhile.
    SafeFile::Lock lock(file);
    if (!lock.isLocked()) {
        if (error)
            *error = lock.failure().isEmpty() ? QStringLiteral("another program keeps the file locked") : lock.failure();
        return false;
    }
    QByteArray data;
    bool exists = false;
    if (!SafeFile::read(file, &data, &exists, error))
        return false;
    QByteArray lineEnd;
    QList<Line> lines = splitLines(data, &lineEnd);

    qsizetype sectionAt = -1;  // the section's line
    qsizetype insertAt = -1;   // after the section's last non-blank line
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (lines[i].section(&name)) {
            if (sectionAt >= 0)
                break;
            if (sameName(name, section)) {
                sectionAt = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionAt < 0)
            continue;
        QString lineKey;
        if (lines[i].pair(&lineKey, nullptr) && sameName(lineKey, key)) {
            // Keep the key as the file spells it.
            lines[i].bytes = (lineKey + QLatin1Char('=') + value).toUtf8();
            // With sectionAt set, -1 here means the key was replaced in place, so nothing is
            // inserted below.
            insertAt = -1;
            break;
        }
        // Blank lines do not move the insertion point, so a new key lands above the gap before the
        // next section: with "[a]", "x=1", "" and "[b]", insertAt is 2.
        if (!trimBlanks(lines[i].text()).isEmpty())
            insertAt = i + 1;
    }
    const Line pair{(key + QLatin1Char('=') + value).toUtf8()};
    if (sectionAt < 0) {
        lines.append(Line{(QLatin1Char('[') + section + QLatin1Char(']')).toUtf8()});
        lines.append(pair);
    } else if (insertAt >= 0) {
        lines.insert(insertAt, pair);
    }
    QByteArray out;
    for (const Line &line : lines)
        out += line.bytes + lineEnd;
    return SafeFile::write(file, out, error);
}
}
