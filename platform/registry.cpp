/*
 * Keeps registry hives as text files. A query or change loads the whole file, has Parser turn it
 * into a Hive of keys and entries, and works on that copy; changes go through modify, which locks,
 * loads, lets a callback edit the Hive and writes the serialized text back. Handles are numbers in
 * a process-wide table that records a hive, a path and a write flag, not the key's contents, so a
 * key can disappear between opening and use. One mutex guards that table and the set of files
 * already reported, and it is not held during file work.
 */
#include "registry.h"

#include "appfolders.h"
#include "messagebox.h"
#include "safefile.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>

#include <functional>

namespace Registry {
namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kOldHeader = QStringLiteral("REGEDIT4");

// A line of a key: a value or a comment kept as it stands.
struct Entry {
    bool comment = false;
    QString line;        // a comment's text
    QString name;        // "" is the key's default value ("@")
    // Describes the data for the parser; serialize and bufferOf go by raw instead. An empty raw
    // marks a quoted text, and parsed typed data never has one because typedData refuses an empty
    // string.
    quint32 type = RegSz;
    QString text;        // a quoted text value
    QString raw;         // the data of any other value, as written after "="
};

struct Key {
    QString path;        // below the hive's root, "" for the root itself
    QList<Entry> entries;
};

struct Hive {
    QStringList preamble;  // comments before the first key
    QList<Key> keys;
};

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString normalPath(const QString &path)
{
    // Paths are compared as whole strings, so stray separators must go first: "\A\\B\" becomes
    // "A\B".
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

QString joinPath(const QString &parent, const QString &sub)
{
    const QString child = normalPath(sub);
    if (parent.isEmpty())
        return child;
    // An empty sub key names the parent itself, which lets a caller open a second handle to the
    // same key.
    return child.isEmpty() ? parent : parent + QLatin1Char('\\') + child;
}

QString rootName(HKEY hive)
{
    if (hive == HKEY_CURRENT_USER)
        return QStringLiteral("HKEY_CURRENT_USER");
    if (hive == HKEY_LOCAL_MACHINE)
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    return QString();
}

// ---- the text format ----------------------------------------------------

class Parser
{
public:
    Parser(const QString &text, const QString &root) : s(text), root(root) {}

    bool parse(Hive *hive, QString *why)
    {
        if (s.startsWith(QChar(0xFEFF)))
            i = 1;
        QString first;
        // Skips blank lines ahead of the header. If the text runs out first, first stays empty and
        // the hive is left without keys.
        while (!atEnd() && (first = readLine().trimmed()).isEmpty()) {
        }
        if (first.isEmpty())
            return true;  // an empty file holds no keys
        if (first != kHeader && first != kOldHeader)
            return fail(why, QStringLiteral("it does not begin with \"%1\"").arg(kHeader));
        Key *current = nullptr;
        while (!atEnd()) {
            const qsizetype lineStart = i;
            // Taken before anything is read, because a quoted text may span lines and move lineNo
            // on; messages name the line where the item starts.
            const int here = lineNo + 1;
            skipBlanks();
            if (atLineEnd()) {
                readLine();
                continue;
            }
            const QChar c = s.at(i);
            if (c == QLatin1Char(';')) {
                // Goes back over the blanks just skipped, so the comment keeps its indentation
                // when it is written again.
                i = lineStart;
                const QString line = readLine();
                // A comment belongs to the key above it, even when it stands directly before the
                // next "[" line. Comments ahead of the first key go to the preamble.
                if (current)
                    current->entries.append(Entry{true, line, {}, 0, {}, {}});
                else
                    hive->preamble.append(line);
            } else if (c == QLatin1Char('[')) {
                const QString line = readLine().trimmed();
                if (!line.endsWith(QLatin1Char(']')))
                    return fail(why, QStringLiteral("line %1: a key line without \"]\"").arg(here));
                const QString full = line.mid(1, line.size() - 2);
                QString path;
                // The path is stored without the root name, and a key of another hive is refused.
                // With root HKEY_CURRENT_USER, "HKEY_CURRENT_USER\A\B" is stored as "A\B".
                if (sameName(full, root))
                    path = QString();
                else if (full.startsWith(root + QLatin1Char('\\'), Qt::CaseInsensitive))
                    path = normalPath(full.mid(root.size() + 1));
                else
                    return fail(why, QStringLiteral("line %1: \"%2\" is not a key of %3").arg(here).arg(full, root));
                // Adding a key can move the list's storage, so an earlier pointer must not be used
                // after this; current is replaced at once. A key that appears twice has its values
                // gathered under the first.
                current = findOrAdd(hive, path);
            } else if (c == QLatin1Char('"') || c == QLatin1Char('@')) {
                if (!current)
                    return fail(why, QStringLiteral("line %1: a value outside any key").arg(here));
                Entry entry;
                if (!parseValue(&entry))
                    return fail(why, QStringLiteral("line %1: %2").arg(here).arg(problem));
                setEntry(current, entry);
            } else {
                return fail(why, QStringLiteral("line %1: not a key, a value or a comment").arg(here));
            }
        }
        return true;
    }

    static Key *findOrAdd(Hive *hive, const QString &path)
    {
        // The returned pointer leads into hive->keys and holds until that list next grows.
        for (Key &key : hive->keys)
            if (sameName(key.path, path))
                return &key;
        hive->keys.append(Key{path, {}});
        return &hive->keys.last();
    }

    static void setEntry(Key *key, const Entry &entry)
    {
        for (Entry &existing : key->entries) {
            // A comment has an empty name, just like the default value "@", so without the comment
            // test setting "@" could overwrite a comment.
            if (!existing.comment && sameName(existing.name, entry.name)) {
                // Everything but the name is replaced, including type and raw data. When a file
                // holds "Abc" and later "ABC", the later data wins under the spelling "Abc".
                const QString name = existing.name;
                existing = entry;
                existing.name = name;
                return;
            }
        }
        key->entries.append(entry);
    }

private:
    bool atEnd() const { return i >= s.size(); }
    bool atLineEnd() const
    {
        // A CR counts as part of a line end only before an LF or at the end of the text; elsewhere
        // it is ordinary content.
        return atEnd() || s.at(i) == QLatin1Char('\n')
            || (s.at(i) == QLatin1Char('\r') && (i + 1 >= s.size() || s.at(i + 1) == QLatin1Char('\n')));
    }
    void skipBlanks()
    {
        while (!atEnd() && (s.at(i) == QLatin1Char(' ') || s.at(i) == QLatin1Char('\t')))
            ++i;
    }
    // The rest of the line, without its line end; moves past the line end.
    QString readLine()
    {
        const qsizetype start = i;
        while (!atEnd() && s.at(i) != QLatin1Char('\n'))
            ++i;
        QString line = s.mid(start, i - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!atEnd())
            ++i;
        ++lineNo;
        return line;
    }
    // Returns false so that a failing step can record its reason and give up in one statement;
    // parse puts the line number in front.
    bool problemIs(const QString &text)
    {
        problem = text;
        return false;
    }
    static bool fail(QString *why, const QString &text)
    {
        *why = text;
        return false;
    }

    bool parseQuoted(QString *out)
    {
        ++i;  // the opening quote
        while (!atEnd()) {
            const QChar c = s.at(i);
            if (c == QLatin1Char('\\')) {
                // Just the two escapes that quoted() writes are accepted, so "C:\Temp" with a
                // single backslash makes the whole parse fail.
                if (i + 1 >= s.size() || (s.at(i + 1) != QLatin1Char('\\') && s.at(i + 1) != QLatin1Char('"')))
                    return problemIs(QStringLiteral("a \"\\\" that escapes nothing"));
                out->append(s.at(i + 1));
                i += 2;
                continue;
            }
            if (c == QLatin1Char('"')) {
                ++i;
                return true;
            }
            // A line break inside quotes is part of the text, as quoted() writes it unescaped. It
            // is counted here because readLine does not see it.
            if (c == QLatin1Char('\n'))
                ++lineNo;
            out->append(c);
            ++i;
        }
        return problemIs(QStringLiteral("a text without its closing quote"));
    }

    bool parseValue(Entry *entry)
    {
        // "@" leaves the name empty, and so does a quoted empty name; both mean the default value
        // and are written back as "@".
        if (s.at(i) == QLatin1Char('@')) {
            ++i;
        } else if (!parseQuoted(&entry->name)) {
            return false;
        }
        skipBlanks();
        if (atEnd() || s.at(i) != QLatin1Char('='))
            return problemIs(QStringLiteral("no \"=\" after the value name"));
        ++i;
        skipBlanks();
        if (!atEnd() && s.at(i) == QLatin1Char('"')) {
            entry->type = RegSz;
            if (!parseQuoted(&entry->text))
                return false;
            skipBlanks();
            if (!atLineEnd())
                return problemIs(QStringLiteral("text after the closing quote"));
            readLine();
            return true;
        }
        // Typed data: the rest of the line, continued by a trailing "\".
        QString raw = readLine();
        // The pieces are joined with their "\" and line break kept, so long hex data is written
        // back in the same layout. typedData strips both when it decodes.
        while (raw.trimmed().endsWith(QLatin1Char('\\')) && !atEnd())
            raw += QLatin1Char('\n') + readLine();
        entry->raw = raw.trimmed();
        // Checks the data without storing the bytes. Later calls on a stored entry can therefore
        // ignore typedData's result.
        return typedData(entry->raw, &entry->type, nullptr) || problemIs(QStringLiteral("data of an unknown form"));
    }

public:
    // Decodes "dword:0000001f", "hex:01,02" and "hex(N):..." data.
    static bool typedData(const QString &raw, quint32 *type, QByteArray *bytes)
    {
        if (raw.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            const QString digits = raw.mid(6);
            bool ok = false;
            const quint32 number = digits.toUInt(&ok, 16);
            // Exactly eight digits are required. Below, the bytes come out lowest first:
            // "0000001f" gives 1F 00 00 00.
            if (!ok || digits.size() != 8)
                return false;
            *type = RegDword;
            if (bytes) {
                bytes->clear();
                for (int b = 0; b < 4; ++b)
                    bytes->append(char((number >> (8 * b)) & 0xFF));
            }
            return true;
        }
        if (!raw.startsWith(QLatin1String("hex"), Qt::CaseInsensitive))
            return false;
        qsizetype colon = raw.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return false;
        // The text between "hex" and the colon chooses the type: nothing means binary, and "(7)"
        // is read as hexadecimal 7, a multi-string.
        const QString kind = raw.mid(3, colon - 3);
        if (kind.isEmpty()) {
            *type = RegBinary;
        } else {
            if (!kind.startsWith(QLatin1Char('(')) || !kind.endsWith(QLatin1Char(')')))
                return false;
            bool ok = false;
            *type = kind.mid(1, kind.size() - 2).toUInt(&ok, 16);
            if (!ok)
                return false;
        }
        QString list = raw.mid(colon + 1);
        // Removes what continuation lines bring in: "01,\", a line break and "  02" become
        // "01,02", two bytes. An empty list is valid and decodes to no bytes, but an empty part
        // between commas is refused.
        list.remove(QLatin1Char('\\')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'))
            .remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
        QByteArray decoded;
        if (!list.isEmpty()) {
            for (const QString &part : list.split(QLatin1Char(','))) {
                bool ok = false;
                const uint byte = part.toUInt(&ok, 16);
                if (!ok || part.size() > 2)
                    return false;
                decoded.append(char(byte));
            }
        }
        if (bytes)
            *bytes = decoded;
        return true;
    }

    QString problem;

private:
    const QString &s;
    // A copy, since load passes a temporary. The text, by contrast, is held by reference above and
    // must outlive the parser.
    const QString root;
    qsizetype i = 0;
    int lineNo = 0;
};

QString quoted(const QString &text)
{
    QString out = text;
    // Backslashes are doubled first; in the other order, the ones added before quotes would be
    // doubled too and parseQuoted would end the text early.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QByteArray serialize(const Hive &hive, const QString &root)
{
    // The newer header is written even if the file began with the old one. Blank lines are not
    // stored by the parser, so the spacing is rebuilt here.
    QString out = kHeader + QLatin1String("\n\n");
    for (const QString &line : hive.preamble)
        out += line + QLatin1Char('\n');
    for (const Key &key : hive.keys) {
        out += QLatin1Char('[') + (key.path.isEmpty() ? root : root + QLatin1Char('\\') + key.path) + QLatin1String("]\n");
        for (const Entry &entry : key.entries) {
            if (entry.comment) {
                out += entry.line + QLatin1Char('\n');
                continue;
            }
            out += entry.name.isEmpty() ? QStringLiteral("@") : quoted(entry.name);
            out += QLatin1Char('=');
            // Raw data goes out as it was read, which preserves types that setValue cannot create.
            out += entry.raw.isEmpty() ? quoted(entry.text) : entry.raw;
            out += QLatin1Char('\n');
        }
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

// The value's contents as the old buffer held them: a text and its NUL.
QString bufferOf(const Entry &entry)
{
    if (entry.raw.isEmpty())
        return entry.text + QChar(0);
    quint32 type = 0;
    QByteArray bytes;
    Parser::typedData(entry.raw, &type, &bytes);
    // Text types hold two bytes per UTF-16 unit, so 41 00 00 00 becomes "A" and a NUL. Other types
    // become one character per byte, which makes the size that queryValue gives a byte count for
    // them.
    if (type == RegSz || type == RegExpandSz || type == RegMultiSz)
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    return QString::fromLatin1(bytes);
}

// ---- process state ------------------------------------------------------

struct OpenKey {
    // One of the two predefined hives, never an opened handle, so load and modify can use it
    // directly.
    HKEY hive = 0;
    QString path;
    bool writable = false;
};

struct State {
    QMutex mutex;
    QHash<HKEY, OpenKey> open;
    // Starts at 1, which leaves 0 to mean "no key" in the results of openKey and createKey.
    HKEY next = 1;
    QSet<QString> reported;  // hive files whose damage was shown
};

State &state()
{
    static State s;
    return s;
}

void report(const QString &path, const QString &text)
{
    {
        QMutexLocker locker(&state().mutex);
        // A damaged file would otherwise bring up a box at each query. The mutex is released
        // before MsgBox, because it is not recursive and a registry call made while the box is
        // open would block on it.
        if (state().reported.contains(path))
            return;
        state().reported.insert(path);
    }
    MsgBox(text, vbExclamation);
}

void reportedFine(const QString &path)
{
    QMutexLocker locker(&state().mutex);
    // Forgets the earlier report after a good load, so that a file damaged again later is shown
    // again.
    state().reported.remove(path);
}

// Reads a hive afresh. A missing file is an empty hive.
long load(HKEY hive, Hive *out)
{
    const QString path = hiveFilePath(hive);
    if (path.isEmpty())
        return InvalidHandle;
    // The caller passes in an empty Hive, as parsing adds to it. After a failure it may be partly
    // filled, and callers return the code without looking at it.
    QByteArray bytes;
    bool exists = false;
    QString why;
    if (!SafeFile::read(path, &bytes, &exists, &why)) {
        report(path, QStringLiteral("The registry file %1 cannot be read (%2). It is left as it is; "
                                    "the options stored in it cannot be read or changed until it can be read.")
                         .arg(path, why));
        return AccessDenied;
    }
    if (!exists) {
        reportedFine(path);
        return Success;
    }
    // Stateless makes a sequence cut off at the end of the data an error instead of holding it for
    // a next call. Accepting bad bytes would let a later write replace them for good.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    bool parsed = !decoder.hasError();
    if (!parsed)
        why = QStringLiteral("it is not UTF-8 text");
    else
        parsed = Parser(text, rootName(hive)).parse(out, &why);
    if (!parsed) {
        report(path, QStringLiteral("The registry file %1 is damaged: %2. It is left as it is; "
                                    "the options stored in it cannot be read or changed until it is repaired.")
                         .arg(path, why));
        return BadDb;
    }
    reportedFine(path);
    return Success;
}

const Key *findKey(const Hive &hive, const QString &path)
{
    // Finds a key with a line of its own and nothing else. With just "A\B" in the file, keyExists
    // accepts "A" but this gives null.
    for (const Key &key : hive.keys)
        if (sameName(key.path, path))
            return &key;
    return nullptr;
}

// A key exists when it has a line of its own or a key below it has one.
bool keyExists(const Hive &hive, const QString &path)
{
    if (path.isEmpty())
        return true;
    // The separator keeps "Soft" from matching "Software\X".
    const QString prefix = path + QLatin1Char('\\');
    for (const Key &key : hive.keys)
        if (sameName(key.path, path) || key.path.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

bool resolve(HKEY handle, OpenKey *out)
{
    // Predefined hives work without being opened and are not in the table. The current user's is
    // writable at once, the machine's is not.
    if (!rootName(handle).isEmpty()) {
        *out = OpenKey{handle, QString(), handle != HKEY_LOCAL_MACHINE};
        return true;
    }
    QMutexLocker locker(&state().mutex);
    const auto it = state().open.constFind(handle);
    if (it == state().open.constEnd())
        return false;
    *out = *it;
    return true;
}

HKEY addHandle(const OpenKey &key)
{
    QMutexLocker locker(&state().mutex);
    const HKEY handle = state().next++;
    state().open.insert(handle, key);
    return handle;
}

// Reads the hive under its lock, lets change edit it, and writes it back
// when change asks for it.
long modify(HKEY hive, const std::function<long(Hive &, bool *write)> &change)
{
    if (hive != HKEY_CURRENT_USER)
        return AccessDenied;
    const QString path = hiveFilePath(hive);
    // The lock must come before load and last through the write, or a change made by another
    // process in between would be overwritten.
    SafeFile::Lock lock(path);
    if (!lock.isLocked())
        return CantWrite;
    Hive contents;
    if (const long rc = load(hive, &contents))
        return rc;
    bool write = false;
    // An error from change ends the call with nothing written, whatever it did to the copy or to
    // write.
    if (const long rc = change(contents, &write))
        return rc;
    if (write && !SafeFile::write(path, serialize(contents, rootName(hive))))
        return CantWrite;
    return Success;
}

// Any of these bits makes a handle writable. KeyRead (0x20019) shares none with the mask 0xD0026,
// while KeyAllAccess (0xF003F) contains them all.
constexpr quint32 kWriteRights = KeySetValue | KeyCreateSubKey | 0x20 /* create link */ | 0xD0000 /* delete, DAC, owner */;
}

long openKey(HKEY parent, const QString &subKey, quint32 access, HKEY *result)
{
    *result = 0;
    OpenKey base;
    if (!resolve(parent, &base))
        return InvalidHandle;
    const bool writable = (access & kWriteRights) != 0;
    if (writable && base.hive == HKEY_LOCAL_MACHINE)
        return AccessDenied;
    Hive hive;
    if (const long rc = load(base.hive, &hive))
        return rc;
    const QString path = joinPath(base.path, subKey);
    // The handle is given out only for a key present now; since it stores just a path, later calls
    // look the key up again.
    if (!keyExists(hive, path))
        return FileNotFound;
    *result = addHandle(OpenKey{base.hive, path, writable});
    return Success;
}

long createKey(HKEY parent, const QString &subKey, quint32 access, HKEY *result)
{
    *result = 0;
    OpenKey base;
    if (!resolve(parent, &base))
        return InvalidHandle;
    const QString path = joinPath(base.path, subKey);
    const long rc = modify(base.hive, [&path](Hive &hive, bool *write) {
        if (!keyExists(hive, path)) {
            // One line is enough for a deep path: after "A\B\C" is added, keyExists finds "A" and
            // "A\B" through it. A key that exists already causes no write.
            hive.keys.append(Key{path, {}});
            *write = true;
        }
        return Success;
    });
    if (rc)
        return rc;
    *result = addHandle(OpenKey{base.hive, path, (access & kWriteRights) != 0});
    return Success;
}

long closeKey(HKEY key)
{
    // Closing a predefined hive does nothing and succeeds. Closing an opened handle twice gives
    // InvalidHandle the second time.
    if (!rootName(key).isEmpty())
        return Success;
    QMutexLocker locker(&state().mutex);
    return state().open.remove(key) ? Success : InvalidHandle;
}

long setValue(HKEY key, const QString &valueName, const QString &text)
{
    OpenKey target;
    if (!resolve(key, &target))
        return InvalidHandle;
    if (!target.writable)
        return AccessDenied;
    return modify(target.hive, [&](Hive &hive, bool *write) {
        Entry entry;
        entry.name = valueName;
        entry.text = text;
        // findOrAdd is needed although the handle was opened: the key may exist only through a key
        // below it, or may have gone since, and then gets its line here.
        Parser::setEntry(Parser::findOrAdd(&hive, target.path), entry);
        *write = true;
        return Success;
    });
}

long queryValue(HKEY key, const QString &valueName, quint32 *type, QString *data, quint32 *size)
{
    OpenKey target;
    if (!resolve(key, &target))
        return InvalidHandle;
    if (data && !size)
        return InvalidParameter;
    Hive hive;
    if (const long rc = load(target.hive, &hive))
        return rc;
    const Key *found = findKey(hive, target.path);
    if (!found)
        return FileNotFound;  // gone, or a key without values of its own
    for (const Entry &entry : found->entries) {
        // Comments have empty names and would otherwise match a query for the default value.
        if (entry.comment || !sameName(entry.name, valueName))
            continue;
        if (type) {
            quint32 t = RegSz;
            if (!entry.raw.isEmpty())
                Parser::typedData(entry.raw, &t, nullptr);
            *type = t;
        }
        const QString buffer = bufferOf(entry);
        // Counts the NUL that bufferOf adds to a quoted text: "abc" needs 4. With *size 3 the call
        // sets *size to 4 and returns MoreData, leaving *data untouched; *type is already set by
        // then.
        const quint32 needed = quint32(buffer.size());
        if (data) {
            if (needed > *size) {
                *size = needed;
                return MoreData;
            }
            *data = buffer;
        }
        if (size)
            *size = needed;
        return Success;
    }
    return FileNotFound;
}

long createKeyWithValues(HKEY parent, const QString &subKey, const QList<QPair<QString, QString>> &values)
{
    OpenKey base;
    if (!resolve(parent, &base))
        return InvalidHandle;
    const QString path = joinPath(base.path, subKey);
    return modify(base.hive, [&](Hive &hive, bool *write) {
        // Tested inside modify, under the lock, so two processes cannot both find the key absent
        // and create it. A key that exists only through one below it counts as existing too.
        if (keyExists(hive, path))
            return AlreadyExists;
        // The pointer stays good through the loop, which adds entries but no keys. If a name is
        // repeated in values, the last text wins.
        Key *key = Parser::findOrAdd(&hive, path);
        for (const auto &value : values) {
            Entry entry;
            entry.name = value.first;
            entry.text = value.second;
            Parser::setEntry(key, entry);
        }
        *write = true;
        return Success;
    });
}

QString hiveFilePath(HKEY hive)
{
    if (hive == HKEY_CURRENT_USER)
        return AppFolders::userRegistryFolder() + QStringLiteral("/HKEY_CURRENT_USER.reg");
    if (hive == HKEY_LOCAL_MACHINE)
        return AppFolders::machineRegistryFolder() + QStringLiteral("/HKEY_LOCAL_MACHINE.reg");
    // An empty path is how load recognises a handle that is no predefined hive and answers
    // InvalidHandle.
    return QString();
}
}
