#pragma once
// The standard pickers: a folder, a file to open or to save, the printer. Each is one
// small function over Qt's dialogs; tests script the next choice
// (DialogScript) and read what was shown, as with the message boxes. A file
// or folder picker leaves the current folder as it was before it opened.
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace Dialogs {

// A folder picked by the user; the empty text when cancelled.
QString pickFolder(QWidget *owner, const QString &title, const QString &startFolder = QString());

struct FileRequest {
    QWidget *owner = nullptr;
    QString title;
    QStringList filters;       // Qt filter texts, "Label (*.a *.b)"
    int selectedFilter = 0;    // index into filters
    QString initialFolder;     // the current folder when empty
    QString defaultExtension;  // without its dot; added to a typed name without one
};
using OpenRequest = FileRequest;
using SaveRequest = FileRequest;
// A file picked (or a name typed: it need not exist) for opening; the empty
// text when cancelled.
QString pickOpenFile(const OpenRequest &request);
// A name to save under (its button reads Save); the empty text when
// cancelled. Replacing an existing file is the caller's question.
QString pickSaveFile(const SaveRequest &request);

// A filter of the old form (a label and a pattern such as "*.doc;*.dot") as
// a Qt filter text. "*.*" is every file here, with or without a dot.
QString nameFilter(const QString &label, const QString &pattern);

// The printer dialog on the given printer; true when the user pressed OK
// (the printer then holds the choices).
bool pickPrinter(QPrinter *printer, QWidget *owner);

}  // namespace Dialogs

// Tests: while active, no dialog is shown; each picker takes the next queued
// choice, or cancels when nothing is queued.
namespace DialogScript {
struct Shown {
    QString kind;  // "folder", "open", "save" or "printer"
    QString title;
    QStringList filters;
    QString selectedFilter;
    QString folder;  // the folder the picker started in
};

void begin();  // start scripting, clearing queue and log
void end();
bool active();
void queueChoice(const QString &path);  // the next folder or file picked
void queueCancel();
void queuePrinter(bool accept);
QList<Shown> shown();
QList<Shown> takeShown();
}  // namespace DialogScript
