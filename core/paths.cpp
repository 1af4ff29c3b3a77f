/*
 * Resolves names to full paths, cuts them into parts, and finds, tests, reads and writes files.
 * GetFullPath is the centre: it cuts the name at a NUL, lets fullForm make it absolute, refuses it
 * in checkFits when too long, and has parsePath fill in the 1-based positions by which GetFileDir,
 * GetFileBase, GetFileBaseExt and GetFileExt slice the result. SearchDirs returns its hit through
 * the same call, and SearchForExe is a series of SearchDirs calls. Path, search and temporary-file
 * failures are raised as system errors, while reading and writing file text reports the runtime's
 * error numbers.
 */
#include "paths.h"

#include "core/merrors.h"
#include "platform/safefile.h"
#include "platform/syserror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QStringList>

#include <cerrno>

namespace {
// One flag for the whole process, not one per object: a test that clears it has to set it again,
// or later code still sees false.
bool gHasShell = true;

const QChar kSep = QLatin1Char('/');

// The platform's calls take C strings: a name ends at its first NUL.
QString cutAtNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// The full form of a name: made absolute against the current folder, "." and
// ".." resolved, repeated separators collapsed; a trailing "/" is kept, and a
// leading "//server/share" stays the root.
QString fullForm(const QString &name)
{
    QString path = name;
    if (!path.startsWith(kSep)) {
        const QString current = QDir::currentPath();
        // An empty current folder must not be joined: "a.txt" would become "/a.txt" and point into
        // the root.
        if (current.isEmpty())
            RaiseApiError(SysError::setLastErrorFromErrno());
        // The root folder already ends in "/": a second one would make a
        // network form of it.
        path = (current.endsWith(kSep) ? current : current + kSep) + path;
    }
    // Exactly two leading separators make the network form; "///a" is an ordinary path and ends up
    // as "/a".
    const bool network = path.startsWith(QLatin1String("//")) && !path.startsWith(QLatin1String("///"));
    // Noted before the split, which drops empty parts and with them the trace of a closing
    // separator.
    const bool trailing = path.endsWith(kSep);
    const QStringList parts = path.split(kSep, Qt::SkipEmptyParts);

    QStringList root;
    QStringList rest;
    for (const QString &part : parts) {
        // The server and share names go to root, out of reach of "..": "//srv/share/../x" becomes
        // "//srv/share/x".
        if (network && root.size() < 2) {
            root.append(part);
            continue;
        }
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // At the top there is nothing left to remove, so a surplus ".." is ignored and "/../a"
            // becomes "/a".
            if (!rest.isEmpty())
                rest.removeLast();
            continue;
        }
        rest.append(part);
    }
    QString full = network ? QStringLiteral("//") + root.join(kSep) : QString();
    // An ordinary path always gets its root separator. A network path gets one only when both
    // names are there and something follows them or the name ended in "/", so "//srv/share" stays
    // as it is.
    if (!network || (root.size() == 2 && (!rest.isEmpty() || trailing)))
        full += kSep;
    full += rest.join(kSep);
    // With no parts after the root, its separator is already the trailing one. "/" therefore stays
    // "/", while "/a/./b/../c/" becomes "/a/c/".
    if (trailing && !rest.isEmpty())
        full += kSep;
    return full;
}

// A full form that does not fit the 260-character buffer is refused.
void checkFits(const QString &full)
{
    if (full.size() >= GUtilityPaths::kMaxPath) {
        SysError::setLastError(SysError::FilenameTooLong);
        RaiseApiError(SysError::FilenameTooLong);
    }
}

// The three positions of a full path. dirPart keeps its value when the path
// has no root form; filePart keeps its value when no "/" is met.
void parsePath(const QString &full, qint32 &filePart, qint32 &dirPart, qint32 &extPart)
{
    // For "/home/a.b.txt" dirPart is 1, filePart 7 and extPart 10. GetFileDir then takes "/home/",
    // GetFileBase "a.b" and GetFileExt ".txt".
    const qint32 length = qint32(full.size());
    if (length >= 1 && full.at(0) == kSep) {
        if (length >= 2 && full.at(1) == kSep) {
            int found = 0;
            // Starts behind the leading "//" and looks for the second separator from there, the
            // one after the share name: position 12 in "//srv/share/a".
            for (qint32 pos = 3; pos <= length - 1; ++pos) {
                if (full.at(pos - 1) == kSep && ++found == 2) {
                    dirPart = pos;
                    break;
                }
            }
        } else {
            dirPart = 1;
        }
    }
    // Without a dot the extension starts just past the end, so it is empty and the base name runs
    // to the last character.
    extPart = length + 1;
    bool dotMet = false;
    // Going backwards, the first dot met is the last one in the name, and the first separator ends
    // the search, so dots in folder names never count. The root separator itself is included,
    // which gives "/a" its filePart of 2.
    for (qint32 pos = length; pos >= qMax(dirPart, 1); --pos) {
        const QChar c = full.at(pos - 1);
        if (c == QLatin1Char('.') && !dotMet) {
            extPart = pos;
            dotMet = true;
        } else if (c == kSep) {
            filePart = pos + 1;
            break;
        }
    }
}

// The positions start at zero because parsePath may leave filePart and dirPart as it found them.
struct Parsed {
    QString full;
    qint32 filePart = 0;
    qint32 extPart = 0;
    qint32 dirPart = 0;
};

Parsed parse(const GUtilityPaths &paths, const QString &name)
{
    Parsed parsed;
    parsed.full = paths.GetFullPath(name, &parsed.filePart, &parsed.extPart, &parsed.dirPart);
    return parsed;
}

// The runtime's error number for a file that could not be written.
qint32 writeErrorNumber(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return RuntimeErr::PathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 61;  // Disk full
    case EIO: return 57;    // Device I/O error
    // Whatever is not listed, a refused permission included, ends up here.
    default: return 75;     // Path/File access error
    }
}

// Replaces the file with the bytes in one step, so a failure leaves the old
// contents whole; 0 or the runtime's error number.
qint32 writeFile(const QString &fileName, const QByteArray &bytes)
{
    SafeFile::Failure failure;
    if (SafeFile::write(cutAtNul(fileName), bytes, &failure, SafeFile::MissingFolder::Fail))
        return 0;
    return writeErrorNumber(failure.errnoValue);
}

// The old listing's wildcards: "*" any run, "?" one character; "*.*" is
// everything, with or without a dot.
bool wildcardMatch(QStringView pattern, QStringView name)
{
    if (pattern == u"*.*")
        return true;
    // star is the place of the latest "*" and resume the spot in the name up to which it has
    // swallowed text. On a mismatch that star takes one character more and the pattern restarts
    // behind it. With "*.txt" and "a.b.txt" the first dot leads to a failure at "b", and the match
    // succeeds once the star covers "a.b". Letters are compared with their case.
    qsizetype p = 0, n = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over may stand for nothing, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool hasExtension(const QString &name)
{
    // Only a dot behind the last separator counts: "/v1.2/tool" has no extension, but ".profile"
    // does. Without a separator slash is -1 and the search starts at 0.
    const qsizetype slash = name.lastIndexOf(kSep);
    return name.indexOf(QLatin1Char('.'), slash + 1) >= 0;
}
}

void GUtilityPaths::setHasShellForTests(bool hasShell) { gHasShell = hasShell; }

bool GUtilityPaths::HasShell() const { return gHasShell; }

QString GUtilityPaths::NormalizePath(const QString &path) const
{
    // The empty text becomes "/", the root folder, so callers that give emptiness another meaning
    // must test for it first.
    return path.endsWith(kSep) ? path : path + kSep;
}

void GUtilityPaths::DenormalizePath(QString &path) const
{
    // Changes the caller's own string and removes one separator at most; "/" becomes the empty
    // text.
    if (path.endsWith(kSep))
        path.chop(1);
}

QString GUtilityPaths::GetFullPath(const QString &fileName, qint32 *filePart, qint32 *extPart, qint32 *dirPart) const
{
    const QString name = cutAtNul(fileName);
    // Leaves before the positions are touched, so they keep the caller's values.
    if (name.isEmpty())
        return QString();
    const QString full = fullForm(name);
    checkFits(full);
    // The caller's values go in as well as out, since parsePath may leave the file and directory
    // positions alone. Its backward scan also stops at dirPart, so pass zeros, as parse does,
    // unless an older value is wanted.
    qint32 file = filePart ? *filePart : 0;
    qint32 dir = dirPart ? *dirPart : 0;
    qint32 ext = extPart ? *extPart : 0;
    parsePath(full, file, dir, ext);
    if (filePart)
        *filePart = file;
    if (dirPart)
        *dirPart = dir;
    if (extPart)
        *extPart = ext;
    return full;
}

QString GUtilityPaths::GetFileFullSpec(const QString &fileName) const
{
    return fileName.isEmpty() ? QString() : GetFullPath(fileName);
}

QString GUtilityPaths::GetFileDir(const QString &fileName) const
{
    if (fileName.isEmpty())
        return QString();
    const Parsed p = parse(*this, fileName);
    return p.full.left(qMax(p.filePart - 1, 0));
}

QString GUtilityPaths::GetFileBase(const QString &fileName) const
{
    if (fileName.isEmpty())
        return QString();
    const Parsed p = parse(*this, fileName);
    // In "/home/.profile" both positions are 7, so the base name is empty and the whole name
    // counts as extension.
    return p.full.mid(p.filePart - 1, qMax(p.extPart - p.filePart, 0));
}

QString GUtilityPaths::GetFileBaseExt(const QString &fileName) const
{
    if (fileName.isEmpty())
        return QString();
    const Parsed p = parse(*this, fileName);
    return p.full.mid(p.filePart - 1);
}

QString GUtilityPaths::GetFileExt(const QString &fileName) const
{
    if (fileName.isEmpty())
        return QString();
    const Parsed p = parse(*this, fileName);
    return p.full.mid(p.extPart - 1);
}

qint16 GUtilityPaths::GetExtPos(const QString &path) const
{
    // Works on the text as given, without resolving it, and has two answers for no extension:
    // "a/bc" gives 5, one past the end, while "abc", with neither dot nor separator, gives 0.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path.at(i) == QLatin1Char('.'))
            return qint16(i + 1);
        if (path.at(i) == kSep)
            return qint16(path.size() + 1);
    }
    return 0;
}

bool GUtilityPaths::ExistFile(const QString &fileName) const
{
    // The exact name only: a name with wildcards names no file.
    const QString name = cutAtNul(fileName);
    return !name.isEmpty() && QFileInfo(name).isFile();
}

bool GUtilityPaths::ExistFileDir(const QString &path) const
{
    const QString name = cutAtNul(path);
    return !name.isEmpty() && QFileInfo::exists(name);
}

bool GUtilityPaths::Exists(const QString &pattern) const
{
    const QString text = cutAtNul(pattern);
    if (text.isEmpty())
        return false;
    const qsizetype slash = text.lastIndexOf(kSep);
    // A bare pattern is looked up in the current folder. "/x*" needs its own case, because the
    // text left of its separator is empty.
    const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QString(kSep) : text.left(slash));
    QString namePattern = text.mid(slash + 1);
    if (namePattern.isEmpty())
        namePattern = QStringLiteral("*");
    if (!namePattern.contains(QLatin1Char('*')) && !namePattern.contains(QLatin1Char('?'))) {
        const QFileInfo info(text);
        // exists() follows a link to its target, so a link whose target is gone is counted through
        // isSymLink.
        return info.exists() || info.isSymLink();
    }
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : names) {
        if (wildcardMatch(namePattern, name))
            return true;
    }
    return false;
}

QString GUtilityPaths::GetFileText(const QString &fileName) const
{
    QFile file(cutAtNul(fileName));
    // Tested apart from the open, so that a missing file gets its own error number and not the
    // general access error.
    if (!file.exists())
        ErrRaiseFor(ErrorClass::Utility, RuntimeErr::FileNotFound);
    // A pipe or a device is refused before it is opened: reading one waits.
    if (SafeFile::isSpecialFile(file.fileName()) || !file.open(QIODevice::ReadOnly))
        ErrRaiseFor(ErrorClass::Utility, 75);  // Path/File access error
    return QString::fromUtf8(file.readAll());
}

bool GUtilityPaths::IsRTF(const QString &fileName) const
{
    if (!ExistFile(fileName))
        return false;
    QFile file(cutAtNul(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than five bytes yields fewer and simply fails the comparison.
    return file.read(5) == QByteArrayLiteral("{\\rtf");
}

void GUtilityPaths::SaveFileStr(const QString &fileName, const QString &text) const
{
    // Both save calls share writeFile, but this one raises the number while SaveFileText returns
    // it and adds a line break. Text read with GetFileText and saved again through SaveFileText
    // therefore grows by two characters each time.
    const qint32 number = writeFile(fileName, text.toUtf8());
    if (number != 0)
        throw AppError::runtime(number);
}

qint32 GUtilityPaths::SaveFileText(const QString &fileName, const QString &text) const
{
    return writeFile(fileName, (text + QStringLiteral("\r\n")).toUtf8());
}

QString GUtilityPaths::SearchDirs(const QString &fileName, const QString &extension, const QString &searchPath,
                                  qint32 *filePart, qint32 *extPart, qint32 *dirPart) const
{
    QString name = cutAtNul(fileName);
    if (name.isEmpty()) {
        SysError::setLastError(SysError::InvalidParameter);
        RaiseApiError(SysError::InvalidParameter);
    }
    // The extension is added only to a name that has none.
    if (!extension.isEmpty() && !hasExtension(name))
        name += extension;

    QStringList folders;
    if (name.startsWith(kSep)) {
        folders.append(QString());
    } else if (!searchPath.isEmpty()) {
        // Empty entries have to go, because an empty folder in this list means that the name is
        // used as it stands.
        folders = searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    } else {
        folders.append(QCoreApplication::applicationDirPath());
        folders.append(QDir::currentPath());
        folders += qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    }
    for (const QString &folder : folders) {
        // An absolute name must not pass through NormalizePath with an empty folder: "/" +
        // "/bin/x" would be "//bin/x", a network form.
        const QString candidate = folder.isEmpty() ? name : NormalizePath(folder) + name;
        const QFileInfo info(candidate);
        if (info.exists() && !info.isDir())
            return GetFullPath(candidate, filePart, extPart, dirPart);
    }
    // Nothing found is an ordinary result here: empty text with the last error set, and nothing
    // raised.
    SysError::setLastError(SysError::FileNotFound);
    return QString();
}

QString GUtilityPaths::SearchForExe(const QString &programName) const
{
    // Programs here carry no extension, so the bare name comes first.
    for (const char *extension : {"", ".EXE", ".COM", ".PIF", ".BAT", ".CMD"}) {
        // One extension is tried in all the folders before the next, so a bare name late in PATH
        // wins over an ".EXE" in the program's folder. A name with a dot is never extended, and an
        // empty one raises from SearchDirs.
        const QString found = SearchDirs(programName, QLatin1String(extension), QString());
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString GUtilityPaths::GetTempDir() const
{
    const QString folder = NormalizePath(QDir::tempPath());
    checkFits(folder);
    return folder;
}

QString GUtilityPaths::GetTempFile(const QString &prefix, QString &folder) const
{
    // The folder chosen is handed back through the caller's variable.
    if (folder.isEmpty())
        folder = GetTempDir();
    const QString base = NormalizePath(cutAtNul(folder)) + prefix.left(3);
    if (!QFileInfo(cutAtNul(folder)).isDir()) {
        SysError::setLastError(SysError::InvalidDirectory);
        RaiseApiError(SysError::InvalidDirectory);
    }
    // Unique numbers are tried from a random start, as the old call started
    // from the clock, until a name is free.
    const quint32 start = QRandomGenerator::global()->bounded(1u, 0x10000u);
    for (quint32 step = 0; step < 0xFFFFu; ++step) {
        // Runs through 1 to 65535 once each and wraps past the top: from a start of 65535 the next
        // number is 1. Zero is never used.
        const quint32 unique = (start - 1 + step) % 0xFFFFu + 1;
        const QString name = base + QString::number(unique, 16).toUpper() + QStringLiteral(".TMP");
        checkFits(fullForm(name));
        QFile file(name);
        errno = 0;
        // NewOnly tests and creates in one step, so two programs cannot both get the same name.
        // The empty file stays on disk after closing and keeps the name taken.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            return GetFullPath(name);
        }
        // Only a name already in use moves on to the next number; any other failure would just
        // repeat, so it is raised at once.
        if (errno != EEXIST) {
            const qint32 code = SysError::fromErrnoForPath(errno, name);
            SysError::setLastError(code);
            RaiseApiError(code);
        }
    }
    SysError::setLastError(SysError::FileExists);
    RaiseApiError(SysError::FileExists);
}

QString GUtilityPaths::ExpandEnvStr(const QString &text) const
{
    // Both the old %NAME% form and this platform's $NAME and ${NAME}; a name
    // that is not set stays as written. Nothing is run.
    QString result;
    qsizetype i = 0;
    const auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%')) {
            const qsizetype end = text.indexOf(QLatin1Char('%'), i + 1);
            // Covers both a missing second "%" (end is -1) and an empty name, "%%"; the sign is
            // then copied as plain text.
            if (end > i + 1) {
                const QString name = text.mid(i + 1, end - i - 1);
                if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
                    result += qEnvironmentVariable(name.toLocal8Bit().constData());
                    i = end + 1;
                    continue;
                }
            }
        } else if (c == QLatin1Char('$') && i + 1 < text.size()) {
            qsizetype nameStart = i + 1;
            qsizetype nameEnd = nameStart;
            qsizetype after = 0;
            // With "${}" or no closing brace nameEnd stays equal to nameStart, and the "$" is
            // copied like any other character.
            if (text.at(nameStart) == QLatin1Char('{')) {
                const qsizetype close = text.indexOf(QLatin1Char('}'), nameStart + 1);
                if (close > nameStart + 1) {
                    nameStart += 1;
                    nameEnd = close;
                    after = close + 1;
                }
            } else {
                while (nameEnd < text.size() && isNameChar(text.at(nameEnd)))
                    ++nameEnd;
                after = nameEnd;
            }
            if (nameEnd > nameStart) {
                const QByteArray name = text.mid(nameStart, nameEnd - nameStart).toLocal8Bit();
                if (qEnvironmentVariableIsSet(name.constData())) {
                    result += qEnvironmentVariable(name.constData());
                    i = after;
                    continue;
                }
            }
        }
        // Only this one character is passed over, so with FOO unset in "%FOO%BAR%" the second "%"
        // can still open BAR. Inserted values go straight to the result and are not expanded
        // again.
        result += c;
        ++i;
    }
    return result;
}

QString GUtilityPaths::GetLabel(const QString &root) const
{
    const QString path = cutAtNul(root);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    // Any path on a volume will do, as QStorageInfo looks up the volume that holds it.
    const QStorageInfo storage(path);
    return storage.isValid() ? storage.name() : QString();
}
