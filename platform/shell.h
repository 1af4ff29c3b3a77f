#pragma once
// The desktop shell as the program uses it: file operations with the shell's
// confirmations, progress and trash; opening and printing documents and web
// links with the desktop's handlers; the properties of a file. All questions
// go through the message-box layer and all program starts through the
// launcher, so tests can script and observe them.
#include <QString>
#include <QWidget>

namespace Shell {

// File operations, with the old operation codes and flags.
enum Operation : int { FO_MOVE = 1, FO_COPY = 2, FO_DELETE = 3 };

constexpr quint16 FOF_MULTIDESTFILES = 0x1;
constexpr quint16 FOF_SILENT = 0x4;            // no progress display
constexpr quint16 FOF_RENAMEONCOLLISION = 0x8;
constexpr quint16 FOF_NOCONFIRMATION = 0x10;   // answer yes to every question
constexpr quint16 FOF_ALLOWUNDO = 0x40;        // deletions go to the trash
constexpr quint16 FOF_FILESONLY = 0x80;
constexpr quint16 FOF_SIMPLEPROGRESS = 0x100;  // progress without file names
constexpr quint16 FOF_NOCONFIRMMKDIR = 0x200;

struct FileOperation {
    WId owner = 0;  // window that owns the questions and the progress; 0 for none
    int operation = FO_COPY;
    QString from;   // one file
    QString to;     // a file or a folder; unused for deletions
    quint16 flags = 0;
    // A move that replaces a file keeps that file under a hidden name in the
    // same folder (replacedKeptAt), for the caller to remove once the move
    // is final or to put back.
    bool keepReplaced = false;
    bool anyOperationsAborted = false;  // set when the user refused or cancelled
    QString done;            // copy, move: where the file went
    QString replacedKeptAt;  // see keepReplaced; empty when nothing was replaced
};

// Copies, moves or deletes one file. The target of a copy or move is an
// existing folder (the file goes into it under its own name) or the new
// file's path. The shell asks before it replaces a file, creates a missing
// folder or deletes a file, shows a progress dialog (with Cancel) for long
// copies, and reports its failures in message boxes of its own. Returns 0 on
// success, otherwise a system error code (SysError::Cancelled when the user
// refused or cancelled). A failed or cancelled copy or move leaves source and
// target as they were: files are written under a temporary name in the
// target's folder and renamed into place when complete.
qint32 fileOperation(FileOperation &operation);
// The question a deletion asks ("Confirm File Delete"), on its own: true on
// Yes, or when the flags ask for no confirmation.
bool confirmDelete(const FileOperation &operation);

// Copies of files at or above this size show the progress dialog.
constexpr qint64 kProgressThreshold = 4 * 1024 * 1024;
// The progress dialog's objectName, for tests.
inline constexpr const char *kProgressName = "shellProgress";

// Plain file statements without questions or messages; 0 or a system code.
// A copy replaces an existing target when replaceExisting; a rename never
// replaces one (the old statement failed on an existing name).
qint32 copyFile(const QString &source, const QString &target, bool replaceExisting);
qint32 renameFile(const QString &source, const QString &target);
qint32 removeFile(const QString &path);

// Opening and printing through the desktop. Returns a value above 32 when
// the request was handed on, otherwise 2 (no such file), 5 (refused: a link
// with a scheme other than the web's (http, https, ftp) or mail's) or 31 (nothing handles it).
// Verbs: "open" or empty for the default action, "print". Local documents
// and internet shortcuts (.url) open with the desktop's opener; printing goes
// to CUPS for what it prints and to LibreOffice for office documents.
qint32 execute(QWidget *owner, const QString &verb, const QString &file, const QString &parameters = QString(),
               const QString &directory = QString(), int showCommand = 1);
// A web address: http, https or ftp, or no scheme at all (an internet
// shortcut takes that for http); never one holding a line break or another
// control character.
bool isWebAddress(const QString &address);
constexpr qint32 kExecuted = 42;
constexpr qint32 SE_ERR_FNF = 2;
constexpr qint32 SE_ERR_ACCESSDENIED = 5;
constexpr qint32 SE_ERR_NOASSOC = 31;

// The properties of a file: the file manager's over D-Bus
// (org.freedesktop.FileManager1.ShowItemProperties) when one runs, else a
// properties window of ours (name, folder, type, size, times), not modal.
void showProperties(const QString &path, QWidget *owner);
// The properties window's objectName, for tests.
inline constexpr const char *kPropertiesName = "fileProperties";
// Tests: keep the desktop's file manager out of it.
void setFileManagerAllowed(bool allowed);

}  // namespace Shell
