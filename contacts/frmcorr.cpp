/*
 * Runs the dialog that enters a new contact with its phones, web pages and notes. The constructor
 * builds the tabs and wires the signals; Form_Load then opens the connection and creates the three
 * row sets, and must succeed before a command runs. Text box 0 holds the contact's key: while it
 * is empty, writeContact inserts a contact, afterwards it updates that one. Add Phone and Add URL
 * save the contact first through SaveNewContact, while OK writes everything and closes. Enter in a
 * grid ends in gridEnter, from an open cell editor through EnterDelegate, otherwise through the
 * event filter.
 */
#include "frmcorr.h"

#include "childrows.h"
#include "core/escapequestion.h"
#include "core/guard.h"
#include "platform/apperror.h"
#include "platform/controls.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// The column of each text box, by the box's index.
const QStringList kFieldColumns = {
    QStringLiteral("ContactID"), QStringLiteral("CompanyName"), QStringLiteral("Title"), QStringLiteral("Dear"),
    QStringLiteral("FullName"), QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("Country"),
    QStringLiteral("StateOrProvince"), QStringLiteral("PostalCode"), QStringLiteral("EmailName"), QStringLiteral("Notes"),
};
// Same index as kFieldColumns. Entry 0 is blank because the key box is hidden, and there is no
// entry 11 because the notes box has a tab of its own without a label.
const QStringList kFieldLabels = {
    QString(), QStringLiteral("Company Name:"), QStringLiteral("Title:"), QStringLiteral("Dear:"),
    QStringLiteral("FullName:"), QStringLiteral("Address:"), QStringLiteral("City:"), QStringLiteral("Country:"),
    QStringLiteral("State/Province:"), QStringLiteral("Zip/Postal Code:"), QStringLiteral("EmailName:"),
};

// Enter in a cell editor ends the edit and hands the key to the dialog.
class EnterDelegate : public QStyledItemDelegate
{
public:
    EnterDelegate(QObject *parent, std::function<void()> onEnter)
        : QStyledItemDelegate(parent), m_onEnter(std::move(onEnter))
    {
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto *editor = static_cast<QWidget *>(object);
                // The typed text has to reach the model before the callback runs: gridEnter drops
                // untouched new rows, and a row whose text was still in the editor would count as
                // one of them. NoHint keeps the view from moving by itself, so gridEnter alone
                // picks the next cell.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_onEnter();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void()> m_onEnter;
};

QTableView *makeGrid(const QString &name, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Widens the grid's columns that are narrower than their headings.
void keepHeadingsWhole(QTableView *grid)
{
    const QHeaderView *header = grid->horizontalHeader();
    // A column 60 pixels wide under a heading that needs 85 becomes 85; one already 120 wide stays
    // so. The loop runs over the header's sections, so the grid needs its model first.
    for (int column = 0; column < header->count(); ++column)
        grid->setColumnWidth(column, qMax(grid->columnWidth(column), header->sectionSizeHint(column)));
}

// A page of child rows: the grid and, under it, its Add button.
QWidget *gridPage(QTableView **grid, const QString &gridName, QPushButton **add, const QString &addName,
                  const QString &addCaption)
{
    // Made without a parent: addTab takes the page over, and the grid and button belong to the
    // page. The two pointers go back through the arguments into the dialog's members.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    *grid = makeGrid(gridName, page);
    *add = new QPushButton(addCaption, page);
    (*add)->setObjectName(addName);
    layout->addWidget(*grid);
    layout->addWidget(*add, 0, Qt::AlignLeft);
    return page;
}
}

frmCorr::frmCorr(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCorr"));
    // The dialog is deleted once it closes, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("New Contact"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto *info = new QWidget;
    auto *infoLayout = new QGridLayout(info);
    // Boxes are appended in index order, so txtFields[i] matches kFieldColumns[i]. Row i - 1 makes
    // up for the hidden key box: box 4, FullName, lands in grid row 3.
    for (int i = 0; i <= 10; ++i) {
        auto *box = new QLineEdit(info);
        box->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
        txtFields.append(box);
        if (i == 0) {
            box->hide();
            continue;
        }
        auto *label = new QLabel(kFieldLabels[i], info);
        label->setObjectName(QStringLiteral("lblLabels(%1)").arg(i));
        label->setBuddy(box);
        infoLayout->addWidget(label, i - 1, 0);
        infoLayout->addWidget(box, i - 1, 1);
    }
    SSTab1->addTab(info, QStringLiteral("Contact Info"));

    SSTab1->addTab(gridPage(&grdDataGrid, QStringLiteral("grdDataGrid"), &cmdAddPhone, QStringLiteral("cmdAddPhone"),
                            QStringLiteral("Add Phone")),
                   QStringLiteral("Phones"));
    SSTab1->addTab(gridPage(&grdHomePages, QStringLiteral("grdHomePages"), &cmdAddURL, QStringLiteral("cmdAddURL"),
                            QStringLiteral("Add URL")),
                   QStringLiteral("Home pages"));

    auto *notesTab = new QWidget;
    auto *notesLayout = new QVBoxLayout(notesTab);
    auto *notes = new QPlainTextEdit(notesTab);
    notes->setObjectName(QStringLiteral("txtFields(11)"));
    notes->setTabChangesFocus(true);
    // Has to be the twelfth append, after boxes 0 to 10, so that the notes get index 11 and are
    // written to the Notes column.
    txtFields.append(notes);
    notesLayout->addWidget(notes);
    SSTab1->addTab(notesTab, QStringLiteral("Notes"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = new QPushButton(QStringLiteral("Cancel"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
    // one instead of moving on.
    for (QPushButton *button : {cmdAddPhone, cmdAddURL, cmdOK, cmdClose})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    // Tab captions whole: the dialog starts wide enough for all of them.
    SSTab1->setElideMode(Qt::ElideNone);
    // Without scroll buttons the tab bar asks for room for all captions in its minimum size, and
    // expandedTo below widens the dialog to match when the converted twips give less.
    SSTab1->setUsesScrollButtons(false);
    resize(QSize(Twips::toPixelsX(5200), Twips::toPixelsY(5100)).expandedTo(minimumSizeHint()));

    // The form sees keys before its controls: Escape anywhere is the
    // dialog's, Enter moves on (event filter).
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { guarded([this] { escapePressed(); }); });
    for (int i = 0; i < txtFields.size(); ++i) {
        txtFields[i]->installEventFilter(this);
        if (auto *box = qobject_cast<QLineEdit *>(txtFields[i]))
            connect(box, &QLineEdit::textChanged, this, [this] { bContactChanged = true; });
        else if (auto *notesBox = qobject_cast<QPlainTextEdit *>(txtFields[i]))
            connect(notesBox, &QPlainTextEdit::textChanged, this, [this] { bContactChanged = true; });
    }
    for (QTableView *grid : {grdDataGrid, grdHomePages}) {
        grid->installEventFilter(this);
        // The grid does not take ownership of a delegate, so the delegate gets the grid as its
        // parent and is deleted with it.
        grid->setItemDelegate(new EnterDelegate(grid, [this, grid] { guarded([this, grid] { gridEnter(grid); }); }));
    }
    connect(cmdAddPhone, &QPushButton::clicked, this, [this] { guarded([this] { cmdAddPhone_Click(); }); });
    connect(cmdAddURL, &QPushButton::clicked, this, [this] { guarded([this] { cmdAddURL_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { guarded([this] { cmdOK_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guarded([this] { cmdClose_Click(); }); });
}

void frmCorr::Form_Load()
{
    try {
        m_connection = Db::open(Db::ConnectionForm::Shaped);
    } catch (const AppError &error) {
        // The contact data control reports its failure; the loading then
        // ends with it.
        MsgBox(QStringLiteral("Data error event hit err:") + error.description());
        // Rethrown so that the caller learns of the failure; at this point no row set exists and
        // the grids have no model.
        throw;
    }
    m_contact = ChildRows::contacts(m_connection, this);
    m_phones = ChildRows::phones(m_connection, this);
    m_homePages = ChildRows::homePages(m_connection, this);
    // Comes before the hiding and widening below, which act on columns the grid has only once a
    // model is set.
    grdDataGrid->setModel(m_phones);
    AddNewContactRecord();
    grdDataGrid->setColumnHidden(0, true);
    grdDataGrid->setColumnHidden(1, true);
    keepHeadingsWhole(grdDataGrid);
    // Filling the boxes can raise their change signals, so the flag is cleared last; otherwise
    // Escape could ask about changes nobody typed.
    bContactChanged = false;
}

void frmCorr::AddNewContactRecord()
{
    guarded([this] {
        // Key 0 stands for no contact, so the set loads empty and the appended row becomes row 0,
        // the row writeContact fills from the boxes.
        m_contact->loadFor(0);
        m_contact->appendNewRow();
        m_phones->loadFor(0);
        for (int i = 0; i < txtFields.size(); ++i)
            setFieldText(i, QString());
        currentRowChanged();
    }, [](const AppError &error) { MsgBox(error.description()); });
}

// The web pages follow the current contact.
void frmCorr::currentRowChanged()
{
    // A contact not saved yet has no key: its web pages are those of 0, none.
    m_homePages->loadFor(fieldText(0).toInt());
    // The first call attaches the model; later calls pass the same one, which leaves the view's
    // model as it is.
    grdHomePages->setModel(m_homePages);
    grdHomePages->setColumnHidden(0, true);
    grdHomePages->setColumnHidden(1, true);
    keepHeadingsWhole(grdHomePages);
}

QString frmCorr::fieldText(int index) const
{
    if (auto *box = qobject_cast<QLineEdit *>(txtFields[index]))
        return box->text();
    // The cast holds because the constructor puts only these two kinds of box in txtFields; a
    // third kind would need its own branch here and in setFieldText.
    return static_cast<QPlainTextEdit *>(txtFields[index])->toPlainText();
}

void frmCorr::setFieldText(int index, const QString &text)
{
    if (auto *box = qobject_cast<QLineEdit *>(txtFields[index]))
        box->setText(text);
    else
        static_cast<QPlainTextEdit *>(txtFields[index])->setPlainText(text);
}

QList<QPair<QString, QString>> frmCorr::contactTexts() const
{
    QList<QPair<QString, QString>> texts;
    // Starts at 1 so that the key is not written as a text. Index 4, for example, yields the pair
    // FullName and the text of box 4.
    for (int i = 1; i < txtFields.size(); ++i)
        texts.append({kFieldColumns[i], fieldText(i)});
    return texts;
}

// The contact and its phones (and the web pages when asked) in one
// transaction; returns the contact's key. After a failure the rows show the
// register as it is, with a contact not saved yet still new.
qint32 frmCorr::writeContact(bool homePages)
{
    const bool wasNew = fieldText(0).isEmpty();
    // An empty key box converts to 0, the key for no contact, which the failure path below uses to
    // reload.
    const qint32 before = fieldText(0).toInt();
    // Copied before anything is submitted, because the reload after a failure discards the unsaved
    // edits and these copies bring them back.
    const BatchTable::Changes phoneEdits = m_phones->pendingChanges();
    const BatchTable::Changes pageEdits = m_homePages->pendingChanges();
    try {
        Db::Transaction transaction(m_connection);
        m_contact->setRowTexts(0, contactTexts());
        m_contact->submitBatch();  // a new contact is written even when empty
        // The key exists only after submitBatch. If a new contact gets key 42, before is 0,
        // contactId is 42, and the phone rows typed earlier are stamped with 42 before they are
        // submitted.
        const qint32 contactId = wasNew ? m_contact->insertedKeys().value(0) : before;
        m_phones->setNewRowValue(QStringLiteral("ContactID"), contactId);
        m_phones->submitPending();
        if (homePages) {
            // Web pages belong to the contact as written now, never to none.
            m_homePages->setNewRowValue(QStringLiteral("ContactID"), contactId);
            m_homePages->submitPending();
        }
        transaction.commit();
        return contactId;
    } catch (...) {
        // The transaction object went out of scope uncommitted before this handler started, so the
        // reloads run outside it. The text boxes are not touched: the user keeps what was typed,
        // and a key box still empty makes the next attempt an insert again.
        m_contact->loadFor(before);
        if (wasNew)
            m_contact->appendNewRow();
        m_phones->loadFor(before);
        // Must follow loadFor, which would otherwise wipe the restored edits.
        m_phones->restoreChanges(phoneEdits);
        if (homePages) {
            m_homePages->loadFor(before);
            m_homePages->restoreChanges(pageEdits);
        }
        throw;
    }
}

bool frmCorr::SaveNewContact()
{
    return guarded([this] {
        const bool wasNew = fieldText(0).isEmpty();
        // Web pages are left out here, so their unsaved rows stay pending until OK writes them.
        const qint32 contactId = writeContact(false);
        // The move to the saved contact rewrites its key box and reloads its
        // web pages; rows typed there and not yet written are kept.
        m_contact->loadFor(contactId);
        m_phones->loadFor(contactId);
        // Set before currentRowChanged, which reads this box to choose the web pages. From here on
        // writeContact sees a key and updates the contact instead of inserting a second one.
        setFieldText(0, QString::number(contactId));
        if (wasNew || !m_homePages->hasPendingChanges())
            currentRowChanged();
    }, [](const AppError &error) { MsgBox(error.description()); });
}

void frmCorr::openNewRowLine(QTableView *grid, ChildRows *rows, int firstColumn)
{
    // Dropping comes before appending: it keeps repeated clicks from piling up blank rows, and the
    // row number returned by the append stays valid.
    rows->dropUntouchedNewRows();
    const int row = rows->appendNewRow();
    grid->setFocus();
    const QModelIndex cell = rows->index(row, firstColumn);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
}

// A phone or web page needs its contact written first: without it the
// command stops after the failure was shown.
void frmCorr::cmdAddPhone_Click()
{
    if (!SaveNewContact())
        return;
    // Tabs are numbered in the order they were added: contact info 0, phones 1, home pages 2,
    // notes 3. The page is brought up before its grid takes the focus and opens an editor.
    SSTab1->setCurrentIndex(1);
    openNewRowLine(grdDataGrid, m_phones, m_phones->fieldIndex(QStringLiteral("PhoneName")));
}

void frmCorr::cmdAddURL_Click()
{
    if (!SaveNewContact())
        return;
    SSTab1->setCurrentIndex(2);
    m_homePages->dropUntouchedNewRows();
    // The new web page belongs to the saved contact.
    m_homePages->setNewRowValue(QStringLiteral("ContactID"), fieldText(0).toInt());
    const int row = m_homePages->appendNewRow();
    grdHomePages->setFocus();
    const QModelIndex cell = m_homePages->index(row, m_homePages->fieldIndex(QStringLiteral("Description")));
    grdHomePages->setCurrentIndex(cell);
    grdHomePages->edit(cell);
}

void frmCorr::cmdOK_Click()
{
    // A failure leaves by exception and skips accept(), so the dialog stays open with the entered
    // data.
    writeContact(true);
    accept();
}

void frmCorr::cmdClose_Click() { QDialog::reject(); }

// The close box writes nothing and asks nothing.
void frmCorr::reject() { QDialog::reject(); }

// Every way out leaves the mouse pointer as the desktop's default.
void frmCorr::done(int result)
{
    // OK, Cancel and the close box all arrive here through accept() or reject(). With no override
    // cursor set the call does nothing.
    QApplication::restoreOverrideCursor();
    QDialog::done(result);
}

void frmCorr::keyPressEvent(QKeyEvent *event)
{
    // Escape is the shortcut's; Enter presses no default button here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmCorr::escapePressed()
{
    // Both outcomes reuse a button's path: applying writes and closes as OK does, declining closes
    // as Cancel does.
    EscapeWithChanges(bContactChanged,
                      QStringLiteral("Changes to contact have not applied.\r\n\r\nDo you want to apply these now?"), this,
                      [this] { cmdOK_Click(); }, [this] { cmdClose_Click(); });
}

void frmCorr::gridEnter(QTableView *grid)
{
    ChildRows *rows = grid == grdDataGrid ? m_phones : m_homePages;
    QModelIndex current = grid->currentIndex();
    // The new-row line closes: an untouched blank row goes with it.
    const int row = current.row();
    // The row count tells whether a blank row was dropped: 3 before and 2 after means the entry
    // line was closed, and the focus stays on the grid without moving to another cell.
    const int rowsBefore = rows->rowCount();
    rows->dropUntouchedNewRows();
    grid->setFocus();
    if (rows->rowCount() != rowsBefore || !current.isValid())
        return;
    // With 4 columns, Enter in column 2 moves to column 3, and in column 3 stays there; it does
    // not go on to the next row.
    if (current.column() + 1 < rows->columnCount())
        grid->setCurrentIndex(rows->index(row, current.column() + 1));
}

bool frmCorr::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == grdDataGrid || watched == grdHomePages) {
                guarded([this, watched] { gridEnter(static_cast<QTableView *>(watched)); });
                return true;
            }
            // This includes the notes box, where Enter therefore moves the focus on and inserts no
            // line break.
            if (txtFields.contains(static_cast<QWidget *>(watched))) {
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
