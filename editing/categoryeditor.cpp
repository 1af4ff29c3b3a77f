/*
 * Implements the shared base of the category dialogs: seven boxes over one category row and a grid
 * of subcategories, all on one connection. bindCategory must run before saveCategoryAndRows, which
 * moves box texts into the row and sends row and grid in a single transaction. The hidden box 0
 * carries the category key, and an empty one marks a new category. Pickers and typing change only
 * the boxes, whereas a choice made by double-clicking the grid is written at once. User actions
 * run inside guarded, and the subclasses supply the refresh and the apply step.
 */
#include "categoryeditor.h"

#include "core/batchtable.h"
#include "core/guard.h"
#include "core/selection.h"
#include "core/shelldialogs.h"
#include "editing/subcategorygrid.h"
#include "platform/apperror.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/shell.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlError>
#include <QTableView>

namespace {
// The field each box shows, by the box's index.
const char *const kCategoryColumns[] = {"KategID",      "DokKategorija",    "Mnemonic",            "DokKategDaug",
                                        "DokTemplates", "DokTemplatesExel", "DokTemplatesPowPoint"};
// Must match the number of names in kCategoryColumns, since the loops index both the names and the
// boxes up to it.
constexpr int kBoxes = 7;

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // A push button in a QDialog is auto-default unless told otherwise, and would then answer
    // Enter.
    button->setAutoDefault(false);
    return button;
}

// Null and the empty text look the same here; boxesIntoCategoryRow relies on that when it
// compares.
QString fieldText(const QVariant &value) { return value.isNull() ? QString() : value.toString(); }
}  // namespace

CategoryEditor::CategoryEditor(const QString &name, const QString &caption, const QString &addName,
                               const QString &okName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    // Closing also deletes the dialog, so a pointer to it must not be used after close() without a
    // check such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);

    for (int i = 0; i < kBoxes; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
        // QLineEdit has no double-click signal, so eventFilter picks the event up for the template
        // boxes.
        box->installEventFilter(this);
        // textChanged fires for setText as well as for typing, so filling the boxes from a row
        // also sets bDetailsChanged; nothing in this class clears it.
        connect(box, &QLineEdit::textChanged, this, [this, i] { txtFields_Change(i); });
        txtFields.append(box);
    }
    txtFields[0]->hide();
    txtFields[2]->setMaxLength(3);
    lblLabel1 = new QLabel(QStringLiteral("Title of Category:"), this);
    lblLabel1->setObjectName(QStringLiteral("lblLabels(1)"));
    lblLabel2 = new QLabel(QStringLiteral("Mnemonic:"), this);
    lblLabel2->setObjectName(QStringLiteral("lblLabels(2)"));
    cmdPath = makeButton(QStringLiteral("cmdPath"), QStringLiteral("Path To &Files:"), this);
    cmdtemplateWord = makeButton(QStringLiteral("cmdtemplateWord"), QStringLiteral("&Word Template:"), this);
    cmdTemplateExcel = makeButton(QStringLiteral("cmdTemplateExcel"), QStringLiteral("E&xcel Template:"), this);
    cmdTemplatePP = makeButton(QStringLiteral("cmdTemplatePP"), QStringLiteral("P&owerPoint Template:"), this);
    m_addButton = makeButton(addName, QStringLiteral("&Add New SubCategory"), this);
    m_okButton = makeButton(okName, QStringLiteral("OK"), this);
    cmdDelete = makeButton(QStringLiteral("cmdDelete"), QStringLiteral("&Delete SubCategory"), this);
    cmdCancel = makeButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);
    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    m_grid = new SubCategoryGrid(grdDataGrid, this);

    connect(cmdPath, &QPushButton::clicked, this, [this] { guarded([this] { cmdPath_Click(); }); });
    connect(cmdtemplateWord, &QPushButton::clicked, this, [this] { guarded([this] { cmdtemplateWord_Click(); }); });
    connect(cmdTemplateExcel, &QPushButton::clicked, this, [this] { guarded([this] { cmdTemplateExcel_Click(); }); });
    connect(cmdTemplatePP, &QPushButton::clicked, this, [this] { guarded([this] { cmdTemplatePP_Click(); }); });

    // The dialog sees Escape before its controls.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setContext(Qt::WindowShortcut);
    connect(grdDataGrid, &QTableView::doubleClicked, this, [this] { guarded([this] { grdDataGrid_DblClick(); }); });
    connect(m_escape, &QShortcut::activated, this, [this] { guarded([this] { escapePressed(); }); });
}

// While the shortcut is off, an Escape that reaches keyPressEvent is swallowed there, so it does
// not close the dialog.
void CategoryEditor::setEscapeHandled(bool handled) { m_escape->setEnabled(handled); }

// ---------------------------------------------------------------- the category row

void CategoryEditor::bindCategory(const QString &filter)
{
    // The new table is selected before the old one is replaced, so a failed select leaves
    // m_category as it was.
    auto *row = new BatchTable(m_connection, this);
    row->setTable(QStringLiteral("tbl_Document_Categories"));
    row->setFilter(filter);
    if (!row->select()) {
        // Copied before the delete, because the error belongs to the table.
        const QString why = row->lastError().text();
        delete row;
        throw AppError(Db::kDbStatementError, m_connection.target().provider, why);
    }
    delete m_category;
    m_category = row;
}

void CategoryEditor::showCategoryRow(bool keepTyped)
{
    const bool hasRow = m_category && m_category->rowCount() > 0;
    for (int i = 0; i < kBoxes; ++i) {
        // Fields are looked up by name, so the column order of the table does not matter.
        const QString text = hasRow ? fieldText(m_category->data(m_category->index(0, m_category->fieldIndex(
                                                                     QString::fromLatin1(kCategoryColumns[i])))))
                                    : QString();
        // The key box is refreshed in any case. setText clears the modified flag, so the flag
        // marks boxes changed by the user since they were last filled; the pickers set it by hand.
        if (keepTyped && i > 0 && txtFields[i]->isModified())
            continue;
        txtFields[i]->setText(text);
    }
}

void CategoryEditor::boxesIntoCategoryRow()
{
    if (!m_category || m_category->rowCount() == 0)
        return;
    // Starts at 1 because the key in box 0 is never written from the box.
    for (int i = 1; i < kBoxes; ++i) {
        const QModelIndex cell = m_category->index(0, m_category->fieldIndex(QString::fromLatin1(kCategoryColumns[i])));
        const QString text = txtFields[i]->text();
        // An untouched Null field reads as empty text and is skipped, so it does not count as a
        // change.
        if (fieldText(m_category->data(cell)) == text)
            continue;
        m_category->setData(cell, text.isEmpty() ? QVariant() : QVariant(text));
    }
}

// Expects a bound category row. Any failure is passed on after row and boxes have been restored,
// so the caller must not close the dialog as if the save had worked.
void CategoryEditor::saveCategoryAndRows()
{
    // Decided before anything is sent, because the empty key box is what tells a new category from
    // an existing one.
    const bool isNew = m_category->rowCount() > 0 && categoryKey().isNull();
    bool gridSent = false;
    try {
        // Declared inside the try block so that the transaction object is gone before the handler
        // reads the tables again.
        Db::Transaction batch(m_connection);
        boxesIntoCategoryRow();
        m_category->submitBatch();
        m_grid->writePending();
        // Stays false when writePending itself raises, so the grid's pending rows are left alone;
        // it is true only when the commit fails after they were sent.
        gridSent = true;
        batch.commit();
    } catch (...) {
        // Drops the edits held in the table. A new category has no stored row to come back, so a
        // blank one is inserted again to take the boxes on the next try.
        m_category->select();
        if (isNew)
            m_category->insertRow(0);
        showCategoryRow(true);
        // Rows sent in the undone batch are read again.
        if (gridSent)
            m_grid->reread();
        throw;
    }
    // Set only after the commit, so a failed save never leaves a key that the register does not
    // hold. From here on categoryKey() returns a number and the next save is an update.
    if (isNew)
        txtFields[0]->setText(QString::number(m_category->insertedKeys().value(0)));
}

void CategoryEditor::deleteSubCategory()
{
    const int row = m_grid->currentRow();
    // Without a current row the grid reports that there is none.
    if (row >= 0) {
        const QString title = fieldText(m_grid->value(row, SubCategoryGrid::Title));
        if (MsgBox(QStringLiteral("Do you wish to delete SubCategory \"%1\"?").arg(title), vbYesNo | vbExclamation,
                   QStringLiteral("Confirm Deletion"), this)
            != vbYes)
            return;
    }
    // Also reached with no current row, in which case no question was asked.
    m_grid->deleteCurrent();
}

QVariant CategoryEditor::categoryKey() const
{
    bool number = false;
    // toInt fails on the empty text, which is how a category without a key becomes Null instead of
    // 0.
    const int key = txtFields[0]->text().toInt(&number);
    return number ? QVariant(key) : QVariant();
}

// ---------------------------------------------------------------- pickers

void CategoryEditor::cmdPath_Click()
{
    const QString chosen = BrowseForFolder(QStringLiteral("Select a folder in which to place the new files of - ")
                                           + txtFields[1]->text() + QStringLiteral(" - category:"));
    if (chosen.isEmpty())
        return;
    txtFields[3]->setText(chosen);
    // setText has just cleared the flag; without setting it again, a failed save would put the
    // stored folder back over the choice.
    txtFields[3]->setModified(true);
}

void CategoryEditor::cmdtemplateWord_Click()
{
    pickTemplate(4, QStringLiteral("Select the Word Template"), QStringLiteral("Word templates (*.dot)"),
                 QStringLiteral("*.dot"));
}

void CategoryEditor::cmdTemplateExcel_Click()
{
    pickTemplate(5, QStringLiteral("Select the Excel Template"), QStringLiteral("Excel templates (*.xlt)"),
                 QStringLiteral("*.xlt"));
}

void CategoryEditor::cmdTemplatePP_Click()
{
    pickTemplate(6, QStringLiteral("Select the PowerPoint Template"), QStringLiteral("PowerPoint templates (*.pot)"),
                 QStringLiteral("*.pot"));
}

void CategoryEditor::pickTemplate(int index, const QString &title, const QString &label, const QString &pattern)
{
    const QString chosen = askTemplate(title, label, pattern, QDir::currentPath());
    if (chosen.isEmpty())
        return;
    txtFields[index]->setText(chosen);
    txtFields[index]->setModified(true);
}

QString CategoryEditor::askTemplate(const QString &title, const QString &label, const QString &pattern,
                                    const QString &folder)
{
    OPENFILENAME request;
    // Passed as a window handle, which ShowOpenDialog turns back into the widget that owns the
    // file dialog.
    request.hwndOwner = winId();
    request.lpstrTitle = title;
    // Label and pattern are separated by a NUL; ShowOpenDialog adds the closing one.
    request.lpstrFilter = label + QChar(0) + pattern;
    request.lpstrInitialDir = folder;
    return ShowOpenDialog(request);
}

void CategoryEditor::txtFields_Change(int) { bDetailsChanged = true; }

void CategoryEditor::txtFields_DblClick(int index)
{
    // Only boxes 4 to 6 name templates, and an empty one has nothing to open.
    if (index < 4 || index > 6 || txtFields[index]->text().isEmpty())
        return;
    const QString remembered = QDir::currentPath();
    openTemplate(txtFields[index]->text(), remembered);
    QDir::setCurrent(remembered);
}

void CategoryEditor::openTemplate(const QString &path, const QString &folder)
{
    // The result is not looked at: the desktop reports its own failures.
    Shell::execute(this, QStringLiteral("open"), path, QString(), folder, 1);
}

// ---------------------------------------------------------------- the grid's double-click

bool CategoryEditor::gridDoubleClickChoice(const QString &folder)
{
    // Returns true also when a template was merely opened, so grdDataGrid_DblClick then writes and
    // refreshes as after a choice. False means cancelled, a column without a picker, or no usable
    // row.
    const QVariant category = categoryKey();
    const int row = m_grid->currentRow();
    // Without a row or a category number there is nothing to fill.
    if (category.isNull() || row < 0)
        return false;
    // Set before the picker runs, so the global keeps this category even when the user cancels.
    glCategoryID = category.toInt();
    const int column = m_grid->currentColumn();
    vLastBookmark = m_grid->currentKey();

    const QString cell = fieldText(m_grid->value(row, column));
    QString chosen;
    switch (column) {
    case SubCategoryGrid::Folder:
        chosen = BrowseForFolder(QStringLiteral("Select a folder in which to place the new files of SubCategory:"));
        break;
    case SubCategoryGrid::WordTemplate:
    case SubCategoryGrid::ExcelTemplate:
    case SubCategoryGrid::PowerPointTemplate:
        // A filled template cell is opened, not replaced; the picker comes up only for an empty
        // one.
        if (!cell.isEmpty()) {
            openTemplate(cell, folder);
            return true;
        }
        if (column == SubCategoryGrid::WordTemplate)
            chosen = askTemplate(QStringLiteral("Select a Word Template"), QStringLiteral("Word templates (*.dot)"),
                                 QStringLiteral("*.dot"), folder);
        else if (column == SubCategoryGrid::ExcelTemplate)
            chosen = askTemplate(QStringLiteral("Select a Excel Template"), QStringLiteral("Excel templates (*.xlt)"),
                                 QStringLiteral("*.xlt"), folder);
        else
            chosen = askTemplate(QStringLiteral("Select a PowerPoint Template"),
                                 QStringLiteral("PowerPoint templates (*.pot)"), QStringLiteral("*.pot"), folder);
        break;
    default:
        return false;
    }
    if (chosen.isEmpty())
        return false;
    // Changes the grid only; the caller sends it with writePending.
    m_grid->setValue(row, column, chosen);
    return true;
}

void CategoryEditor::grdDataGrid_DblClick()
{
    if (!gridDoubleClickChoice(QDir::currentPath()))
        return;
    // The order matters: the choice is written before the refresh reads the grid again, and the
    // key is taken before that refresh so that the row can be found afterwards.
    m_grid->writePending();
    vLastBookmark = m_grid->currentKey();
    refreshAfterGridChoice();
    // A Null key converts to 0, so no row is looked for then.
    if (vLastBookmark.toInt() > 0)
        m_grid->makeCurrent(vLastBookmark);
}

// ---------------------------------------------------------------- layout and keys

void CategoryEditor::Form_Resize()
{
    // Sizes are converted to twips, the unit of the layout numbers below; width and height are
    // those of the client area, without the frame.
    const int width = Twips::fromPixelsX(this->width());
    const int height = Twips::fromPixelsY(this->height());
    Twips::setWidth(grdDataGrid, width - Twips::left(grdDataGrid) - 50);
    for (int i = 3; i <= 6; ++i)
        Twips::setWidth(txtFields[i], width - Twips::left(txtFields[i]) - 90);

    // The smallest outer size; setting it lays the dialog out again.
    const QSize frame = frameGeometry().size() - size();
    const int outerWidth = Twips::fromPixelsX(frameGeometry().width());
    const int outerHeight = Twips::fromPixelsY(frameGeometry().height());
    if (outerHeight < 4000 || outerWidth < 7300) {
        resize(outerWidth < 7300 ? Twips::toPixelsX(7300) - frame.width() : this->width(),
               outerHeight < 4000 ? Twips::toPixelsY(4000) - frame.height() : this->height());
    }

    if (width > 7100) {
        // The shares add up to seven sevenths, less 340 in the last column: a grid 7000 wide gives
        // 1000, 1000, 2000, 2000 and 660.
        const int seventh = qRound(Twips::width(grdDataGrid) / 7.0);
        m_grid->setColumnWidths({seventh, seventh, 2 * seventh, 2 * seventh, seventh - 340});
        // The grid ends 385 above the bottom edge and the buttons start 325 above it, which leaves
        // a gap of 60.
        Twips::setHeight(grdDataGrid, height - Twips::top(grdDataGrid) - 385);
        for (QPushButton *button : {m_addButton, cmdDelete, m_okButton, cmdCancel})
            Twips::setTop(button, height - 325);
        Twips::setLeft(cmdCancel, width - 1290);
        Twips::setLeft(m_okButton, width - 2580);
    }
    // Must come last, since the steps above set sizes that may be too small for the current style.
    keepControlsWhole();
}

// The twips keep the rule's places; a box or button shorter than its
// style needs for its text is shown that much taller, from the same top.
void CategoryEditor::keepControlsWhole()
{
    QList<QWidget *> placed = {lblLabel1, lblLabel2, cmdPath, cmdtemplateWord, cmdTemplateExcel,
                               cmdTemplatePP, m_addButton, m_okButton, cmdDelete, cmdCancel};
    for (QLineEdit *box : txtFields)
        placed.append(box);
    for (QWidget *control : placed) {
        const QSize needed = control->minimumSizeHint();
        // expandedTo takes the larger value in each direction: 75 by 20 with a need of 60 by 25
        // becomes 75 by 25. Controls are never shrunk.
        if (control->height() < needed.height() || control->width() < needed.width())
            control->resize(control->size().expandedTo(needed));
    }
}

void CategoryEditor::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Layout failures are ignored.
    guarded([this] { Form_Resize(); }, FailurePolicy::Silent);
}

void CategoryEditor::escapePressed()
{
    if (!bDetailsChanged) {
        close();
        return;
    }
    // Cancel matches neither branch below, so the dialog stays open with its changes.
    const int answer = MsgBox(QStringLiteral("You have category details changes that have not applied.\r\n\r\n"
                                             "Do you want to apply these now?"),
                              vbYesNoCancel | vbExclamation, QStringLiteral("Warning"), this);
    if (answer == vbYes)
        applyAndClose();
    else if (answer == vbNo)
        close();
}

void CategoryEditor::keyPressEvent(QKeyEvent *event)
{
    // Escape is the shortcut's (or the focused control's); Enter presses no
    // button here.
    switch (event->key()) {
    // Accepted here because QDialog would otherwise reject the dialog on Escape and click its
    // default button on Enter.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool CategoryEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The cast serves only to compare pointers; an object that is not one of the boxes gives
        // -1 and is never used as a QLineEdit.
        const int index = txtFields.indexOf(static_cast<QLineEdit *>(watched));
        if (index >= 0)
            guarded([this, index] { txtFields_DblClick(index); });
    }
    // The event is passed on even after a template was opened, so the box still gets its own
    // double-click.
    return QDialog::eventFilter(watched, event);
}

// Override cursors form a stack, so one restore would uncover the next; the loop runs until none
// is left, including those set elsewhere in the program.
void CategoryEditor::done(int result)
{
    // Unloading gives the screen its default mouse pointer back.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QDialog::done(result);
}
