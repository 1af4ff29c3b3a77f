/*
 * Copies, moves, deletes, opens and prints files, and shows their properties. fileOperation leads
 * to transfer or remove, which ask the user, show message boxes and fill in the results of the
 * FileOperation; copyFile, renameFile and removeFile do the same work silently and return a code.
 * Both routes share copyContents and moveContents, which put a target in place by a rename as
 * their last step. execute tries its argument as a local file first and as an address second, and
 * passes it to an outside program. Its results are the SE_ERR codes or kExecuted, not SysError
 * codes.
 */
#include "shell.h"

#include "platform/busycursor.h"
#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "platform/office.h"
#include "platform/profile.h"
#include "platform/runtime.h"
#include "platform/safefile.h"
#include "platform/shellinfo.h"
#include "platform/syserror.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace Shell {
namespace {
// While false, fileManagerShows declines at once and showProperties falls back to the window built
// here.
bool gFileManagerAllowed = true;

// The unit of copying, and so also the distance between two looks at the Cancel button.
constexpr qint64 kChunk = 1024 * 1024;
const QString kCr = QStringLiteral("\r");

// Returns false when the user cancelled.
using ProgressFn = std::function<bool(qint64 done)>;

QByteArray native(const QString &path) { return QFile::encodeName(path); }

qint32 codeFromErrno(int error, const QString &path) { return SysError::fromErrnoForPath(error, path); }

// A failed read or write as a code; a short write sets no error of its own.
qint32 ioFailure(const QFileDevice &device, int savedErrno, qint32 otherwise)
{
    // The device's own error goes first, then the errno, then the caller's guess. Callers set
    // errno to 0 before the operation, or a value left by an earlier call would be reported as the
    // cause.
    const qint32 code = SysError::fromFileError(device.error(), savedErrno);
    if (code != SysError::Success)
        return code;
    return savedErrno != 0 ? SysError::fromErrno(savedErrno) : otherwise;
}

// rename(2) that fails with EEXIST instead of replacing a file.
int renameNoReplace(const QString &from, const QString &to)
{
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These two errors mean that the flag is not supported. Any other one is the real answer,
    // EEXIST among them.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the flag: a hard link fails on an existing name.
    if (::link(native(from).constData(), native(to).constData()) == 0)
        return ::unlink(native(from).constData()) == 0 ? 0 : errno;
    if (errno == EEXIST)
        return EEXIST;
    // Reached when hard links do not work here either. exists() follows links and reports a
    // dangling one as missing, hence the second test.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return EEXIST;
    return ::rename(native(from).constData(), native(to).constData()) == 0 ? 0 : errno;
}

// Writes the source's bytes under a temporary name in the target's folder and
// renames that into place, so the target is never half written.
qint32 copyContents(const QString &source, const QString &target, bool replace, const ProgressFn &progress)
{
    QFile in(source);
    // Qt can refuse to open a file without a system call that fails; errno then stays 0 and EACCES
    // is reported.
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return codeFromErrno(errno ? errno : EACCES, source);
    // Asks the open handle and not the path, so the rights and times applied below belong to the
    // very file being read.
    struct stat info {};
    if (::fstat(in.handle(), &info) != 0)
        return codeFromErrno(errno, source);
    if (S_ISDIR(info.st_mode))
        return SysError::AccessDenied;

    const QFileInfo targetInfo(target);
    // Lies in the target's folder because a rename cannot cross file systems. The object removes
    // its file when it goes out of scope, which cleans up after each early return below.
    QTemporaryFile out(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                       QStringLiteral(".XXXXXX"));
    errno = 0;
    if (!out.open())
        return codeFromErrno(errno ? errno : EACCES, target);

    QByteArray buffer;
    qint64 done = 0;
    for (;;) {
        errno = 0;
        buffer = in.read(kChunk);
        // An empty block means either the end of the file or a failed read, and the device's error
        // tells them apart.
        if (buffer.isEmpty()) {
            if (in.error() != QFileDevice::NoError)
                return ioFailure(in, errno, SysError::ReadFault);
            break;
        }
        errno = 0;
        if (out.write(buffer) != buffer.size())
            return ioFailure(out, errno, SysError::WriteFault);
        // Counted after the write, so a file of 2.5 MiB reports 1, 2 and 2.5 MiB. A cancel leaves
        // the target untouched, since the bytes so far are in the temporary file.
        done += buffer.size();
        if (progress && !progress(done))
            return SysError::Cancelled;
    }
    errno = 0;
    // flush empties Qt's buffer into the system and fsync brings it to the disk. Both must come
    // before the times are set, because a later write would change the modification time again.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return ioFailure(out, errno, SysError::WriteFault);
    // The copy keeps the source's permissions and times, as the old copy did.
    ::fchmod(out.handle(), info.st_mode & 07777);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::futimens(out.handle(), times);
    out.close();

    const QString temporary = out.fileName();
    int error = 0;
    if (replace)
        error = ::rename(native(temporary).constData(), native(target).constData()) == 0 ? 0 : errno;
    else
        error = renameNoReplace(temporary, target);
    if (error != 0)
        return codeFromErrno(error, target);
    // The temporary name is gone after the rename, so there is nothing left for the destructor to
    // remove. On the failure path above, automatic removal must still be on.
    out.setAutoRemove(false);
    return SysError::Success;
}

// Moves within a file system by renaming, across file systems by copying and
// then removing the source.
qint32 moveContents(const QString &source, const QString &target, bool replace, const ProgressFn &progress)
{
    int error = 0;
    if (replace)
        error = ::rename(native(source).constData(), native(target).constData()) == 0 ? 0 : errno;
    else
        error = renameNoReplace(source, target);
    if (error == 0)
        return SysError::Success;
    // Only EXDEV, source and target on different file systems, is worth a copy. For the rest the
    // message concerns the target if its name is taken, and otherwise the source.
    if (error != EXDEV)
        return codeFromErrno(error, error == EEXIST ? target : source);
    // The source must be removable before anything is written.
    if (::access(native(QFileInfo(source).absolutePath()).constData(), W_OK) != 0)
        return codeFromErrno(errno, source);
    const qint32 copied = copyContents(source, target, replace, progress);
    if (copied != SysError::Success)
        return copied;
    // When the source cannot be removed, the copy is taken away again, so that a failed move does
    // not leave the file in two places.
    if (::unlink(native(source).constData()) != 0) {
        const qint32 code = codeFromErrno(errno, source);
        ::unlink(native(target).constData());
        return code;
    }
    return SysError::Success;
}

// A dangling link still occupies its name, though exists() alone would call the name free.
bool existsOrLink(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// find knows the windows of this process alone; a handle from elsewhere gives a null owner, like
// 0.
QWidget *ownerWidget(WId owner) { return owner ? QWidget::find(owner) : nullptr; }

struct Wording {
    const char *verb;   // "copy"
    const char *title;  // of the error box
    const char *progressTitle;
};

const Wording kCopyWords = {"copy", "Error Copying File or Folder", "Copying..."};
const Wording kMoveWords = {"move", "Error Moving File or Folder", "Moving..."};
// The progress title is empty because remove shows no progress.
const Wording kDeleteWords = {"delete", "Error Deleting File or Folder", ""};

qint32 report(const Wording &words, const QString &name, qint32 code, QWidget *owner)
{
    QString reason = SysError::text(code).trimmed();
    // The three texts go in with a single arg call. Chained calls would also replace a "%3" that
    // happens to be part of a file name.
    MsgBox(QStringLiteral("Cannot %1 %2: %3").arg(QLatin1String(words.verb), name, reason), vbOKOnly | vbCritical,
           QLatin1String(words.title), owner);
    return code;
}

// Leaves without a message box, unlike report, since the user made the choice.
qint32 aborted(FileOperation &operation)
{
    operation.anyOperationsAborted = true;
    return SysError::Cancelled;
}

QString describe(const QFileInfo &info)
{
    return QStringLiteral("    %1 bytes").arg(Runtime::FormatNumber(double(info.size()), QStringLiteral("#,##0"))) + kCr +
           QStringLiteral("    modified %1").arg(Runtime::DateText(info.lastModified()));
}

// "Copy of a.txt", "Copy (2) of a.txt", ... : the first name free in the folder.
QString collisionName(const QString &folder, const QString &name)
{
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? QStringLiteral("Copy of %1").arg(name)
                                         : QStringLiteral("Copy (%1) of %2").arg(n).arg(name);
        const QString path = QDir(folder).filePath(candidate);
        if (!existsOrLink(path))
            return path;
    }
}

// Moves an existing file to a new hidden name in its folder; that name, or
// the empty text (errno set) when it could not be moved.
QString keepAside(const QString &path)
{
    const QFileInfo info(path);
    // Reserves a free name by creating an empty file, for example ".a.txt.replaced.Xy12Ab". The
    // rename below then puts the real file over it.
    QTemporaryFile placeholder(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                               QStringLiteral(".replaced.XXXXXX"));
    errno = 0;
    if (!placeholder.open())
        return QString();
    placeholder.close();
    const QString aside = placeholder.fileName();
    if (::rename(native(path).constData(), native(aside).constData()) != 0)
        return QString();  // the placeholder goes with the temporary object
    // From here on the name holds the user's file, which the destructor would otherwise delete.
    placeholder.setAutoRemove(false);
    return aside;
}

// Folders made for a target, removed again unless the operation succeeds.
class MadeFolders
{
public:
    MadeFolders() = default;
    MadeFolders(const MadeFolders &) = delete;
    MadeFolders &operator=(const MadeFolders &) = delete;
    ~MadeFolders() { undo(); }
    // Forgetting the list is what saves the folders: the destructor then finds nothing to undo.
    void keep() { m_made.clear(); }
    bool make(const QString &folder)
    {
        QStringList missing;
        // Climbs to the first folder that exists and lists the missing ones with parents first. If
        // only /a exists, "/a/b/c" gives "/a/b", "/a/b/c". The root is its own parent, so without
        // the break the climb would not end there.
        for (QString f = QDir::cleanPath(folder); !QFileInfo::exists(f); f = QFileInfo(f).absolutePath()) {
            missing.prepend(f);
            if (f == QLatin1String("/"))
                break;
        }
        for (const QString &f : std::as_const(missing)) {
            if (::mkdir(native(f).constData(), 0777) != 0) {
                // Read before undo, whose rmdir calls can change errno.
                m_error = codeFromErrno(errno, f);
                undo();
                return false;
            }
            // The deepest folder ends up first, the order undo needs, because rmdir refuses a
            // folder that still has one inside. For the same reason a folder that something else
            // has used in the meantime stays.
            m_made.prepend(f);
        }
        return true;
    }
    void undo()
    {
        for (const QString &f : std::as_const(m_made))
            ::rmdir(native(f).constData());
        m_made.clear();
    }
    qint32 error() const { return m_error; }

private:
    QStringList m_made;
    qint32 m_error = 0;
};

// Runs a copy or a move in a fixed order: check the source, work out the target, make its folder,
// settle a name clash, then transfer. Questions come before the file work, so a refusal changes at
// most the folders just made, and MadeFolders removes those on return.
qint32 transfer(FileOperation &operation, bool move)
{
    const Wording &words = move ? kMoveWords : kCopyWords;
    QWidget *owner = ownerWidget(operation.owner);
    const quint16 flags = operation.flags;
    // Answers both the question about a new folder and the one about replacing a file.
    const bool yesToAll = flags & FOF_NOCONFIRMATION;

    const QString source = operation.from;
    const QFileInfo sourceInfo(source);
    const QString name = sourceInfo.fileName();
    if (source.isEmpty() || !sourceInfo.exists())
        return report(words, name.isEmpty() ? QStringLiteral("file") : name, SysError::FileNotFound, owner);
    if (sourceInfo.isDir())
        return report(words, name, SysError::NotSupported, owner);
    // Opening a pipe or a device would wait for good, or read without end.
    if (SafeFile::isSpecialFile(source))
        return report(words, name, SysError::BadFileType, owner);

    const QString to = operation.to.isEmpty() ? QDir::currentPath() : operation.to;
    QString target;
    // A trailing slash marks a folder even when it does not exist yet: "out/" with a.txt gives
    // out/a.txt, while a missing "out" is taken as the name of the new file.
    if (QFileInfo(to).isDir() || to.endsWith(QLatin1Char('/')))
        target = QDir(to).absoluteFilePath(name);
    else
        target = QFileInfo(to).absoluteFilePath();
    const QString folder = QFileInfo(target).absolutePath();

    MadeFolders made;
    if (!QFileInfo(folder).isDir()) {
        // Something with that name exists but is no folder, so making one cannot work.
        if (existsOrLink(folder))
            return report(words, name, SysError::PathNotFound, owner);
        if (!yesToAll && !(flags & FOF_NOCONFIRMMKDIR)) {
            const int answer = MsgBox(QStringLiteral("The folder '%1' does not exist.").arg(folder) + kCr + kCr +
                                          QStringLiteral("Do you want to create it?"),
                                      vbYesNo | vbQuestion, QStringLiteral("Confirm Folder Create"), owner);
            if (answer != vbYes)
                return aborted(operation);
        }
        if (!made.make(folder))
            return report(words, name, made.error(), owner);
    }

    bool replace = false;
    const QFileInfo targetInfo(target);
    if (existsOrLink(target)) {
        // Canonical paths see through links and different spellings of one file. Without this test
        // a file could be replaced by itself.
        const bool same = targetInfo.exists() && targetInfo.canonicalFilePath() == sourceInfo.canonicalFilePath();
        // Comes before the test for the same file, so copying a file onto itself with this flag
        // gives "Copy of a.txt" instead of an error. replace stays false, so a file that takes the
        // new name in the meantime is not overwritten.
        if (flags & FOF_RENAMEONCOLLISION) {
            target = collisionName(folder, targetInfo.fileName());
        } else if (same) {
            MsgBox(QStringLiteral("Cannot %1 %2: The source and destination file names are the same.")
                       .arg(QLatin1String(words.verb), name),
                   vbOKOnly | vbCritical, QLatin1String(words.title), owner);
            return SysError::FileExists;
        } else if (targetInfo.isDir()) {
            return report(words, name, SysError::AccessDenied, owner);
        } else {
            if (!yesToAll) {
                const QString question =
                    QStringLiteral("This folder already contains a file named '%1'.").arg(targetInfo.fileName()) + kCr +
                    kCr + QStringLiteral("Would you like to replace the existing file") + kCr + kCr +
                    describe(targetInfo) + kCr + kCr + QStringLiteral("with this one?") + kCr + kCr +
                    describe(sourceInfo);
                const int answer =
                    MsgBox(question, vbYesNoCancel | vbQuestion, QStringLiteral("Confirm File Replace"), owner);
                // No and Cancel have the same effect, as there is a single file to decide on.
                if (answer != vbYes)
                    return aborted(operation);
            }
            replace = true;
        }
    }

    // The file replaced is moved aside first, so that it can come back.
    QString aside;
    if (replace && move && operation.keepReplaced) {
        aside = keepAside(target);
        if (aside.isEmpty())
            return report(words, name, codeFromErrno(errno ? errno : EACCES, target), owner);
        // The name is free now, so the move runs without replacing, and a file that turns up there
        // meanwhile makes it fail with EEXIST.
        replace = false;
    }
    // Used when the transfer fails or is cancelled; does nothing if no file was moved aside.
    const auto putBack = [&] {
        if (!aside.isEmpty())
            ::rename(native(aside).constData(), native(target).constData());
    };

    // Long copies show their progress, with Cancel.
    std::unique_ptr<QProgressDialog> dialog;
    // Stays empty for small files or with FOF_SILENT, and copyContents then skips the call.
    ProgressFn progress;
    const qint64 size = sourceInfo.size();
    if (!(flags & FOF_SILENT) && size >= kProgressThreshold) {
        QString label = QLatin1String(words.progressTitle);
        if (!(flags & FOF_SIMPLEPROGRESS))
            label = name + QLatin1Char('\n') +
                    QStringLiteral("From '%1' to '%2'").arg(sourceInfo.absolutePath(), QFileInfo(target).absolutePath());
        dialog = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 1000, owner);
        dialog->setObjectName(QLatin1String(kProgressName));
        dialog->setWindowTitle(QLatin1String(words.progressTitle));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setMinimumDuration(0);
        // With these two left on, the dialog would close or reset itself at 1000, while the flush
        // and the rename are still to come.
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setValue(0);
        dialog->show();
        QCoreApplication::processEvents();
        // The bare pointer is valid for as long as the lambda is used, since dialog is reset after
        // the transfer has returned.
        QProgressDialog *shown = dialog.get();
        progress = [shown, size](qint64 done) {
            // The bar runs in thousandths: 3 MiB of 12 MiB give 250.
            shown->setValue(int(done * 1000 / size));
            // The copy runs on the thread that also serves the window, so a click on Cancel is
            // noticed only when events are handled here.
            QCoreApplication::processEvents();
            return !shown->wasCanceled();
        };
    }

    qint32 result = SysError::Success;
    {
        // The inner block ends the busy cursor before a message box can appear.
        const BusyCursor busy(Qt::BusyCursor);
        result = move ? moveContents(source, target, replace, progress) : copyContents(source, target, replace, progress);
    }
    dialog.reset();
    if (result == SysError::Success) {
        made.keep();
        operation.done = target;
        // Empty unless the old file was moved aside. With a path here, that hidden file is left
        // for the caller to deal with.
        operation.replacedKeptAt = aside;
        return result;
    }
    // The old file is back in place before the message box opens, so it does not wait for the
    // user's answer.
    putBack();
    if (result == SysError::Cancelled)
        return aborted(operation);
    return report(words, name, result, owner);
}

qint32 remove(FileOperation &operation)
{
    QWidget *owner = ownerWidget(operation.owner);
    const QString path = operation.from;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (path.isEmpty() || !existsOrLink(path))
        return report(kDeleteWords, name.isEmpty() ? QStringLiteral("file") : name, SysError::FileNotFound, owner);
    // A link to a folder may go, because only the link is removed; a real folder is refused.
    if (info.isDir() && !info.isSymLink())
        return report(kDeleteWords, name, SysError::NotSupported, owner);

    const bool toTrash = operation.flags & FOF_ALLOWUNDO;
    if (!confirmDelete(operation))
        return aborted(operation);
    qint32 result = SysError::Success;
    if (toTrash) {
        QFile file(path);
        errno = 0;
        // The errno goes through ioFailure, and AccessDenied is reported if neither the file nor
        // the system gives a cause.
        if (!file.moveToTrash())
            result = ioFailure(file, errno, SysError::AccessDenied);
    } else {
        result = removeFile(path);
    }
    return result == SysError::Success ? result : report(kDeleteWords, name, result, owner);
}

// Opening and printing.

QString schemeOf(const QString &text)
{
    // A scheme needs at least two characters before the colon, so "C:" at the start of a path is
    // not taken for one. The result is in lower case: "MAILTO:x" gives "mailto".
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const auto match = scheme.match(text);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

qint32 startOpener(const QString &argument)
{
    // The answer covers the start of xdg-open and not what it does with the argument later.
    return Launcher::startDetached(QStringLiteral("xdg-open"), {argument}) ? kExecuted : SE_ERR_NOASSOC;
}

qint32 openLink(const QString &link)
{
    // Only web addresses and mailto links go on to xdg-open. This also covers addresses read from
    // shortcut files, whose "file:" targets are refused here.
    if (!isWebAddress(link) && schemeOf(link) != QLatin1String("mailto"))
        return SE_ERR_ACCESSDENIED;
    const QUrl url(link);
    if (!url.isValid())
        return SE_ERR_ACCESSDENIED;
    // Full encoding leaves no blanks or special letters in the argument: "a b" becomes "a%20b".
    return startOpener(url.toString(QUrl::FullyEncoded));
}

// The address an internet shortcut points at.
QString shortcutTarget(const QString &path)
{
    // Our own profile reader: a settings reader would take a URL holding
    // commas for a list.
    QString url;
    Profile::getString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(), &url, 65536, path);
    // An address without a scheme would be refused or taken for a path further on, so it becomes a
    // web address.
    if (!url.isEmpty() && schemeOf(url).isEmpty())
        url.prepend(QStringLiteral("http://"));
    return url;
}

bool isOfficeType(const QMimeType &type)
{
    static const char *const exact[] = {"application/msword", "application/vnd.ms-excel", "application/vnd.ms-powerpoint",
                                        "application/rtf", "text/rtf"};
    for (const char *name : exact) {
        // inherits also accepts types derived from the named one. The prefixes below cover whole
        // families, such as the separate types for texts, sheets and slides.
        if (type.inherits(QLatin1String(name)))
            return true;
    }
    const QString name = type.name();
    return name.startsWith(QLatin1String("application/vnd.openxmlformats-officedocument.")) ||
           name.startsWith(QLatin1String("application/vnd.oasis.opendocument.")) ||
           name.startsWith(QLatin1String("application/vnd.ms-word")) ||
           name.startsWith(QLatin1String("application/vnd.ms-excel")) ||
           name.startsWith(QLatin1String("application/vnd.ms-powerpoint"));
}

bool isSpoolerType(const QMimeType &type)
{
    return type.inherits(QStringLiteral("application/pdf")) || type.inherits(QStringLiteral("application/postscript")) ||
           type.inherits(QStringLiteral("text/plain")) || type.name().startsWith(QLatin1String("image/"));
}

qint32 printFile(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // Must come before the spooler test: RTF can count as a kind of plain text, and lp would then
    // print its markup.
    if (isOfficeType(type)) {
        const QString office = Office::program();
        if (office.isEmpty())
            return SE_ERR_NOASSOC;
        return Launcher::startDetached(office, {QStringLiteral("--headless"), QStringLiteral("-p"), path})
                   ? kExecuted
                   : SE_ERR_NOASSOC;
    }
    if (isSpoolerType(type))
        return Launcher::startDetached(QStringLiteral("lp"), {path}) ? kExecuted : SE_ERR_NOASSOC;
    return SE_ERR_NOASSOC;
}

// Properties.

QString typeName(const QFileInfo &info)
{
    ShellInfo::FileInfo described;
    ShellInfo::getFileInfo(info.absoluteFilePath(), 0, described, ShellInfo::TypeName);
    return described.typeName;
}

bool fileManagerShows(const QString &path)
{
    if (!gFileManagerAllowed)
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    // A service that is not running still counts if the bus can start it on demand.
    if (!bus.interface()->isServiceRegistered(service).value() &&
        !bus.interface()->activatableServiceNames().value().contains(service))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       service, QStringLiteral("ShowItemProperties"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Waits up to five seconds for the answer. An error or a timeout gives false, and
    // showProperties then opens its own window.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void showPropertiesWindow(const QFileInfo &info, QWidget *owner)
{
    auto *window = new QDialog(owner);
    window->setObjectName(QLatin1String(kPropertiesName));
    // The window is not modal and nobody keeps the pointer, so it frees itself on closing.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("%1 Properties").arg(info.fileName()));
    auto *form = new QFormLayout;
    const auto add = [&](const char *objectName, const QString &label, const QString &value) {
        auto *field = new QLabel(value);
        field->setObjectName(QLatin1String(objectName));
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, field);
    };
    // File systems without a creation time give an invalid moment, shown as an empty field.
    const auto when = [](const QDateTime &moment) { return moment.isValid() ? Runtime::DateText(moment) : QString(); };
    add("propName", QStringLiteral("Name:"), info.fileName());
    add("propType", QStringLiteral("Type of file:"), typeName(info));
    add("propFolder", QStringLiteral("Location:"), info.absolutePath());
    add("propSize", QStringLiteral("Size:"),
        QStringLiteral("%1 bytes").arg(Runtime::FormatNumber(double(info.size()), QStringLiteral("#,##0"))));
    add("propCreated", QStringLiteral("Created:"), when(info.birthTime()));
    add("propModified", QStringLiteral("Modified:"), when(info.lastModified()));
    add("propAccessed", QStringLiteral("Accessed:"), when(info.lastRead()));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, window, &QDialog::accept);
    // Passing the window installs the layout, and the window thereby becomes the parent of the
    // fields and buttons added through it.
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(form);
    layout->addWidget(buttons);
    window->show();
    window->raise();
    window->activateWindow();
}
}  // namespace

bool confirmDelete(const FileOperation &operation)
{
    if (operation.flags & FOF_NOCONFIRMATION)
        return true;
    const QString name = QFileInfo(operation.from).fileName();
    const QString question = (operation.flags & FOF_ALLOWUNDO)
                                 ? QStringLiteral("Are you sure you want to move '%1' to the Trash?").arg(name)
                                 : QStringLiteral("Are you sure you want to delete '%1'?").arg(name);
    // Closing the box or choosing No both count as a refusal, since only vbYes is accepted.
    return MsgBox(question, vbYesNo | vbQuestion, QStringLiteral("Confirm File Delete"),
                  ownerWidget(operation.owner)) == vbYes;
}

qint32 fileOperation(FileOperation &operation)
{
    // The results are cleared first, so a reused FileOperation does not show values from its last
    // run after a failure.
    operation.anyOperationsAborted = false;
    operation.done.clear();
    operation.replacedKeptAt.clear();
    switch (operation.operation) {
    case FO_COPY: return transfer(operation, false);
    case FO_MOVE: return transfer(operation, true);
    case FO_DELETE: return remove(operation);
    default: return SysError::InvalidParameter;
    }
}

qint32 copyFile(const QString &source, const QString &target, bool replaceExisting)
{
    if (SafeFile::isSpecialFile(source))
        return SysError::BadFileType;
    const QFileInfo sourceInfo(source);
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir())
        return SysError::AccessDenied;
    // Replacing would otherwise turn a link to the source into a separate copy of it.
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == sourceInfo.canonicalFilePath())
        return SysError::SharingViolation;
    // With replaceExisting false an existing target is refused by the final rename, which leaves
    // it as it was.
    return copyContents(source, target, replaceExisting, {});
}

qint32 renameFile(const QString &source, const QString &target)
{
    if (!existsOrLink(source))
        return codeFromErrno(ENOENT, source);
    if (SafeFile::isSpecialFile(source))
        return SysError::BadFileType;
    // Does not replace an existing target, and falls back to copying when the new name is on
    // another file system.
    return moveContents(source, target, false, {});
}

qint32 removeFile(const QString &path)
{
    // unlink removes a link itself and leaves the file it points at.
    return ::unlink(native(path).constData()) == 0 ? SysError::Success : codeFromErrno(errno, path);
}

// An empty verb means open. The unnamed parameters have no effect on the result.
qint32 execute(QWidget *, const QString &verb, const QString &file, const QString &, const QString &directory, int)
{
    const QString action = verb.toLower();
    const bool print = action == QLatin1String("print");
    if (!print && !action.isEmpty() && action != QLatin1String("open"))
        return SE_ERR_NOASSOC;
    if (file.isEmpty())
        return SE_ERR_FNF;

    QString local = file;
    if (schemeOf(file) == QLatin1String("file"))
        local = QUrl(file).toLocalFile();
    // Relative paths are resolved against the given folder. An address also passes through here,
    // becomes a path that normally does not exist, and so reaches the scheme test below.
    if (QFileInfo(local).isRelative())
        local = QDir(directory.isEmpty() ? QDir::currentPath() : directory).absoluteFilePath(local);
    // An existing file wins over an address, so a file called "notes:1.txt" opens as a file
    // although "notes" looks like a scheme.
    if (QFileInfo::exists(local)) {
        if (print)
            return printFile(local);
        // Shortcuts are read here instead of going to xdg-open, so that their target passes the
        // checks in openLink.
        if (local.endsWith(QLatin1String(".url"), Qt::CaseInsensitive)) {
            const QString target = shortcutTarget(local);
            return target.isEmpty() ? SE_ERR_NOASSOC : openLink(target);
        }
        return startOpener(local);
    }
    const QString scheme = schemeOf(file);
    if (scheme.isEmpty() || scheme == QLatin1String("file"))
        return SE_ERR_FNF;
    if (print)
        return SE_ERR_NOASSOC;
    return openLink(file);
}

bool isWebAddress(const QString &address)
{
    if (address.isEmpty())
        return false;
    // A line break or another control character disqualifies the whole text, wherever it stands.
    for (const QChar c : address) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    const QString scheme = schemeOf(address);
    // Text without a scheme counts as a web address too, so a true result does not promise that
    // "http" is present.
    return scheme.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https")
           || scheme == QLatin1String("ftp");
}

void showProperties(const QString &path, QWidget *owner)
{
    // As the old sheet with its errors turned off: a missing file shows nothing.
    const QFileInfo info(path);
    if (path.isEmpty() || !(info.exists() || info.isSymLink()))
        return;
    // The file manager gets an absolute path because it does not share this program's current
    // folder.
    if (fileManagerShows(info.absoluteFilePath()))
        return;
    showPropertiesWindow(info, owner);
}

void setFileManagerAllowed(bool allowed) { gFileManagerAllowed = allowed; }

}  // namespace Shell
