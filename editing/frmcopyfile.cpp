/*
 * Copies or moves the file named by gsDocFilePath into a chosen folder, and on a move also changes
 * the path stored in the database. The dialog works on selection globals set elsewhere: activeList
 * turns gsActiveList into a choice of table, and Form_Load shows what the globals hold. A copy
 * leaves the register alone. A move runs in a fixed order, first the file, then the row, then the
 * globals and the label, so that a failed row update can still be undone by renaming the file
 * back. When that undo fails too, reportStranded makes the dialog follow the file.
 */
#include "frmcopyfile.h"

#include "core/database.h"
#include "core/fileops.h"
#include "core/globals.h"
#include "core/gutility.h"
#include "core/guard.h"
#include "core/selection.h"
#include "core/shelldialogs.h"
#include "core/windowcommands.h"
#include "platform/apperror.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/syserror.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Where a file replaced by a move waits when it cannot be put back.
QString keptAsText(const QString &replaced)
{
    return QStringLiteral("The file it replaced is kept as \"%1\".").arg(replaced);
}

// None stands for every other value of gsActiveList, the empty text included; copying and moving
// then do nothing.
enum class ActiveList { None, Documents, Related };

ActiveList activeList()
{
    if (gsActiveList.compare(QLatin1String("ListDokSarasas"), Qt::CaseInsensitive) == 0)
        return ActiveList::Documents;
    if (gsActiveList.compare(QLatin1String("ListSusieti"), Qt::CaseInsensitive) == 0)
        return ActiveList::Related;
    return ActiveList::None;
}

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in the destination box
    // could press one of them.
    button->setAutoDefault(false);
    return button;
}
}  // namespace

QString GetFileNameFromPath(const QString &Path)
{
    // Only "/" separates: "docs/a.pdf" has its last slash at 4, so mid(5) gives "a.pdf", while
    // "docs\a.pdf" comes back whole.
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? Path : Path.mid(slash + 1);
}

void frmCopyFile::registerCommand()
{
    registerWindowCommand(QStringLiteral("frmCopyFile"), [](QWidget *owner) { showModal(owner); });
}

frmCopyFile::frmCopyFile(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCopyFile"));
    // Closing destroys the dialog and its child controls, so no pointer to them may be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Copy/Move File"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    cmdDestFolder = makeButton(QStringLiteral("cmdDestFolder"), QStringLiteral("Destination"), this);
    cmdCopy = makeButton(QStringLiteral("cmdCopy"), QStringLiteral("Copy"), this);
    cmdMove = makeButton(QStringLiteral("cmdMove"), QStringLiteral("Move"), this);
    cmdClose = makeButton(QStringLiteral("cmdClose"), QStringLiteral("Close"), this);
    txtDestination = new QLineEdit(this);
    txtDestination->setObjectName(QStringLiteral("txtDestination"));
    Label1 = makeLabel(QStringLiteral("Label1"), QStringLiteral("Current Location:"), this);
    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("Size:"), this);
    Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("Document Description:"), this);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4 = makeLabel(QStringLiteral("Label4"), QStringLiteral("Date:"), this);
    txtPathNow = makeLabel(QStringLiteral("txtPathNow"), QString(), this);
    txtDocument = new QPlainTextEdit(this);
    txtDocument->setObjectName(QStringLiteral("txtDocument"));
    txtDocument->setBackgroundRole(QPalette::Button);
    // The viewport is a widget of its own, so it needs the colour role as well as the box around
    // it.
    txtDocument->viewport()->setBackgroundRole(QPalette::Button);
    txtDocument->setTabChangesFocus(true);
    // A twip is 1/1440 inch, so 870 twips come to 58 pixels at 96 dots per inch.
    txtDocument->setFixedHeight(Twips::toPixelsY(870));
    txtFileSize = makeLabel(QStringLiteral("txtFileSize"), QString(), this);
    txtFileDate = makeLabel(QStringLiteral("txtFileDate"), QString(), this);

    // The design's rows: description, location, size, date, destination,
    // and the buttons at the bottom right.
    auto *fields = new QGridLayout;
    fields->addWidget(Label3, 0, 0);
    fields->addWidget(txtDocument, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(txtPathNow, 1, 1);
    fields->addWidget(Label2, 2, 0);
    fields->addWidget(txtFileSize, 2, 1);
    fields->addWidget(Label4, 3, 0);
    fields->addWidget(txtFileDate, 3, 1);
    fields->setColumnMinimumWidth(0, Twips::toPixelsX(1320));
    auto *destination = new QHBoxLayout;
    destination->addWidget(cmdDestFolder);
    destination->addWidget(txtDestination, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdMove);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(destination);
    layout->addLayout(buttons);
    setMinimumSize(Twips::toPixelsX(7260), Twips::toPixelsY(3120));
    // The layout fixes the window at its size hint; a long path in txtPathNow therefore widens the
    // dialog instead of being cut off.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtPathNow->setMinimumWidth(Twips::toPixelsX(5655));

    // Each call places its second widget after its first, so the chain works only when the calls
    // run in this order.
    setTabOrder(cmdDestFolder, cmdCopy);
    setTabOrder(cmdCopy, cmdMove);
    setTabOrder(cmdMove, cmdClose);
    setTabOrder(cmdClose, txtDestination);
    setTabOrder(txtDestination, txtDocument);

    // Exceptions must not pass through Qt's signal delivery, and cmdMove_Click throws AppError on
    // purpose, so each click runs inside guarded.
    connect(cmdDestFolder, &QPushButton::clicked, this, [this] { guarded([this] { cmdDestFolder_Click(); }); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { guarded([this] { cmdCopy_Click(); }); });
    connect(cmdMove, &QPushButton::clicked, this, [this] { guarded([this] { cmdMove_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guarded([this] { cmdClose_Click(); }); });
}

void frmCopyFile::Form_Load()
{
    // With neither list active the path stays empty and the file fields are blank, but the
    // description is still shown.
    const QString path = activeList() == ActiveList::None ? QString() : gsDocFilePath;
    txtDocument->setPlainText(gsDocDescription);
    // A missing file (or no item picked) shows no size and no date.
    const QFileInfo file(path);
    const bool present = !path.isEmpty() && file.isFile();
    txtFileSize->setText(present ? QString::number(file.size()) : QString());
    txtFileDate->setText(present ? Runtime::DateText(file.lastModified()) : QString());
    txtPathNow->setText(path);
}

void frmCopyFile::cmdDestFolder_Click()
{
    // A cancel clears what the box held.
    txtDestination->setText(BrowseForFolder(QStringLiteral("Select a Folder in which you'll to copy/move:")));
}

// Only an empty box is refused here; whether the folder exists is left to the copy or move. The
// file name is joined without a separator, so this relies on NormalizePath to end the folder with
// one. On false the target is left unset.
bool frmCopyFile::destinationTarget(QString *target)
{
    if (txtDestination->text().isEmpty()) {
        MsgBox(QStringLiteral("Select the destination folder, please!"), vbOKOnly, QString(), this);
        return false;
    }
    *target = gUtility().NormalizePath(txtDestination->text()) + GetFileNameFromPath(gsDocFilePath);
    return true;
}

void frmCopyFile::cmdCopy_Click()
{
    QString target;
    if (!destinationTarget(&target) || activeList() == ActiveList::None)
        return;
    // The shell reports its own failures.
    CopyAnyFile(gsDocFilePath, target, 0, 0);
}

void frmCopyFile::cmdMove_Click()
{
    QString target;
    if (!destinationTarget(&target))
        return;
    // Checked before the file is touched: without an active list there is no row that could take
    // the new path.
    const ActiveList list = activeList();
    if (list == ActiveList::None)
        return;
    // This has to be a copy. reportStranded assigns gsDocFilePath before it prints source, so a
    // reference to the global would show the new path twice.
    const QString source = gsDocFilePath;
    // A file the move replaces is kept aside until the register names the
    // moved file.
    QString replaced;
    if (!MoveAnyFile(source, target, 0, 0, &replaced))
        return;
    try {
        storeMovedPath(list == ActiveList::Documents, target);
    } catch (const AppError &error) {
        // The register still names the old place.
        if (Shell::renameFile(target, source) != SysError::Success) {
            // The error is not thrown on, because reportStranded shows it together with the file's
            // whereabouts. The replaced file stays aside, since the moved file still occupies its
            // place.
            reportStranded(source, target, replaced, error);
            return;
        }
        // A replaced file that cannot come back stays under its hidden name.
        if (!replaced.isEmpty() && Shell::renameFile(replaced, target) != SysError::Success)
            throw AppError(error.number(), error.source(),
                           error.description() + QLatin1Char('\r') + keptAsText(replaced));
        // Reached when the moved file is back at source and a replaced one, if any, is back at
        // target; the same error goes on to guarded.
        throw;
    }
    // Until the row is stored the replaced file is needed for the undo, so it is deleted only now.
    if (!replaced.isEmpty())
        Shell::removeFile(replaced);
    // A second move must start from the new place, and gsDocFilePath is where it reads its source.
    gsDocFilePath = target;
    txtPathNow->setText(target);
}

// The flag picks both the table and the global that holds the row's number. The path is bound to
// the "?", so quotes in a file name need no escaping. A failure has to come out as AppError, which
// is what cmdMove_Click catches to undo the move.
void frmCopyFile::storeMovedPath(bool document, const QString &path)
{
    const Db::Connection db = Db::open();
    if (document)
        db.execute(QStringLiteral("UPDATE tbl_Documents SET RastoKel = ? WHERE RastasID = ") + QString::number(glDocumentID),
                   {path});
    else
        db.execute(QStringLiteral("UPDATE tbl_Sub_Documents SET SubRastoKelias = ? WHERE SubRastasID = ")
                       + QString::number(glSubDocumentID),
                   {path});
}

// The file stays where it went: the selection and the location line follow
// it, and the message says where it is and what the register still names.
void frmCopyFile::reportStranded(const QString &source, const QString &target, const QString &replaced,
                                 const AppError &error)
{
    gsDocFilePath = target;
    txtPathNow->setText(target);
    // Both paths go into one arg call, which fills the places in a single pass; with two calls, a
    // "%2" inside the target path would be replaced as well.
    QString text = QStringLiteral("The file was moved to \"%1\" and could not be moved back; the register still "
                                  "names its old place \"%2\".")
                       .arg(target, source);
    if (!replaced.isEmpty())
        text += QLatin1Char('\r') + keptAsText(replaced);
    MsgBox(text + QLatin1Char('\r') + error.description(), vbOKOnly | vbExclamation, QString(), this);
}

void frmCopyFile::cmdClose_Click() { close(); }

void frmCopyFile::keyPressEvent(QKeyEvent *event)
{
    // No button is the cancel button: Escape does not close the dialog.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would reject the dialog on Escape, so the key is accepted here and
        // does not reach it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
