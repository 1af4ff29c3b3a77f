/*
 * Runs the folder, file and printer pickers as blocking Qt dialogs, or answers them from a script.
 * Each picker checks the script's active flag before it builds a dialog: when set, the request is
 * logged and the next queued choice becomes the result. Opening and saving share one routine, told
 * apart by the accept mode. Flag, queue and log form one process-wide state without a lock, so
 * script calls and pickers belong on the same thread.
 */
#include "dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>

namespace {
struct Choice {
    bool accept = false;
    QString path;
};

struct Script {
    bool active = false;
    QQueue<Choice> choices;
    QList<DialogScript::Shown> log;
};

Script &script()
{
    static Script s;
    return s;
}

// The next scripted choice: a cancel when none is queued.
Choice scripted(const DialogScript::Shown &shown)
{
    // The request is logged before the queue is read, so a picker that cancels for want of a
    // choice still shows up in the log. One queue serves all kinds of picker, so choices must be
    // queued in the order the pickers will open.
    Script &s = script();
    s.log.append(shown);
    return s.choices.isEmpty() ? Choice{} : s.choices.dequeue();
}

QWidget *ownerOrActive(QWidget *owner) { return owner ? owner : QApplication::activeWindow(); }

// Every picker leaves the process's current folder as it found it, whatever
// was picked or cancelled, so that the next picker (and every relative path)
// starts where it did before.
class CurrentFolderKept
{
public:
    CurrentFolderKept() : m_folder(QDir::currentPath()) {}
    ~CurrentFolderKept() { QDir::setCurrent(m_folder); }
    CurrentFolderKept(const CurrentFolderKept &) = delete;
    CurrentFolderKept &operator=(const CurrentFolderKept &) = delete;

private:
    QString m_folder;
};
}

namespace Dialogs {

QString pickFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    const CurrentFolderKept kept;
    const QString folder = startFolder.isEmpty() ? QDir::currentPath() : startFolder;
    if (script().active) {
        const Choice choice = scripted({QStringLiteral("folder"), title, {}, {}, folder});
        return choice.accept ? choice.path : QString();
    }
    return QFileDialog::getExistingDirectory(ownerOrActive(owner), title, folder, QFileDialog::ShowDirsOnly);
}

namespace {
QString pickFile(const FileRequest &request, QFileDialog::AcceptMode mode)
{
    // Declared before the dialog and so destroyed after it: the folder is put back on every return
    // path, once the dialog is gone.
    const CurrentFolderKept kept;
    const QString folder = request.initialFolder.isEmpty() ? QDir::currentPath() : request.initialFolder;
    // An index outside the list gives the empty text here instead of failing.
    const QString selected = request.filters.value(request.selectedFilter);
    if (script().active) {
        const QString kind = mode == QFileDialog::AcceptSave ? QStringLiteral("save") : QStringLiteral("open");
        const Choice choice = scripted({kind, request.title, request.filters, selected, folder});
        return choice.accept ? choice.path : QString();
    }
    QFileDialog dialog(ownerOrActive(request.owner), request.title, folder);
    dialog.setAcceptMode(mode);
    // A typed name need not exist, as with the old dialog.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The filters must be set first, since the selection is made among them.
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        dialog.selectNameFilter(selected);
    }
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
}  // namespace

QString pickOpenFile(const OpenRequest &request) { return pickFile(request, QFileDialog::AcceptOpen); }

QString pickSaveFile(const SaveRequest &request) { return pickFile(request, QFileDialog::AcceptSave); }

// For example, "Documents (*.doc)" with "*.doc;*.*" is cut to "Documents" and gives "Documents
// (*.doc *)". An empty pattern matches every file.
QString nameFilter(const QString &label, const QString &pattern)
{
    QStringList patterns;
    for (const QString &part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        patterns.append(trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    if (patterns.isEmpty())
        patterns.append(QStringLiteral("*"));
    // The label usually shows its pattern in parentheses; that part is
    // rebuilt from the patterns Qt will match with.
    QString text = label.trimmed();
    if (text.endsWith(QLatin1Char(')'))) {
        // Only the last parenthesis goes: "Files (old) (*.doc)" keeps "Files (old)".
        const qsizetype open = text.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            text = text.left(open).trimmed();
    }
    if (text.isEmpty())
        return patterns.join(QLatin1Char(' '));
    return QStringLiteral("%1 (%2)").arg(text, patterns.join(QLatin1Char(' ')));
}

bool pickPrinter(QPrinter *printer, QWidget *owner)
{
    // A scripted answer leaves the printer object untouched.
    if (script().active)
        return scripted({QStringLiteral("printer"), {}, {}, {}, {}}).accept;
    QPrintDialog dialog(printer, ownerOrActive(owner));
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace Dialogs

namespace DialogScript {
// Call this before queueing, because choices queued earlier are dropped.
void begin()
{
    Script &s = script();
    s.active = true;
    s.choices.clear();
    s.log.clear();
}

// The log stays readable after the end, until the next begin() or takeShown().
void end()
{
    script().active = false;
    script().choices.clear();
}

bool active() { return script().active; }

void queueChoice(const QString &path) { script().choices.enqueue({true, path}); }

void queueCancel() { script().choices.enqueue({false, QString()}); }

void queuePrinter(bool accept) { script().choices.enqueue({accept, QString()}); }

QList<Shown> shown() { return script().log; }

// Empties the log as it reads it, so the next call reports only pickers shown since.
QList<Shown> takeShown()
{
    QList<Shown> log = script().log;
    script().log.clear();
    return log;
}
}  // namespace DialogScript
