/*
 * Shows the address book: contacts, all or those of one letter, are read into rsContacts and
 * listed, and the current one fills the text boxes, with its phones and web pages in two grids.
 * refreshContacts() reads the set, showContactSet() rebuilds the list and loads the grids, and
 * moveTo() makes a contact current. Three flags record unsaved changes to the contact, the phones
 * and the pages; a letter, another contact or closing the window checks them first. writePending()
 * sends the flagged parts over cnShape in one transaction.
 */
#include "frmcoresp.h"

#include "childrows.h"
#include "dialing.h"
#include "frmcorr.h"
#include "core/guard.h"
#include "platform/appfolders.h"
#include "platform/apperror.h"
#include "platform/controls.h"
#include "platform/imagelist.h"
#include "platform/launcher.h"
#include "platform/listview.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlRecord>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The order is relied on throughout: a column's position is also its index in a record of
// rsContacts and in txtFields. Position 0 is the key, 1 the company, 4 the full name and 10 the
// e-mail address. Moving a column means changing listText(), kEmailBox and the box numbers in the
// constructor as well.
const QString kContactColumns = QStringLiteral(
    "ContactID,CompanyName,Title,Dear,FullName,Address,City,StateOrProvince,PostalCode,Country,EmailName,Notes");
// Split from the constant above, so it must stay below it: objects of one source file are
// initialised in the order they are defined.
const QStringList kColumns = kContactColumns.split(QLatin1Char(','));
constexpr int kEmailBox = 10;
const char *const kNullMarker = "*_*_*_*";

// Contacts without a name come first, as the old engine sorted them, on
// both engines.
QString allContactsQuery(const Db::Connection &db)
{
    return QStringLiteral("select ") + kContactColumns + QStringLiteral(" from tbl_Contacts ORDER BY FullName")
           + db.collateNames() + QStringLiteral(" NULLS FIRST");
}

// The first letter of the full name, without regard to case; the letter is
// bound, never pasted into the statement.
QString letterQuery(const Db::Connection &db)
{
    return QStringLiteral("select ") + kContactColumns
           + QStringLiteral(" from tbl_Contacts  WHERE UPPER(FullName) LIKE ? ORDER BY FullName") + db.collateNames()
           + QStringLiteral(" NULLS FIRST");
}

QTableView *makeGrid(const QString &name, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A cell opens its editor as soon as it becomes current, so an editor is often still open when
    // the user leaves the contact. commitGridEdits() exists for that case.
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

// Room for three rows under the headings, over a scroll bar; the headings'
// height is known once the grid has its columns.
void showThreeRows(QTableView *grid)
{
    grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() + 3 * grid->verticalHeader()->defaultSectionSize()
                           + grid->horizontalScrollBar()->sizeHint().height() + 2 * grid->frameWidth());
}

// A letter button is a small square: it needs only its letter's room, not
// the width the style gives a button with a caption.
class LetterButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    QSize minimumSizeHint() const override
    {
        const int margin = 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this);
        // Measured with the mnemonic flag, so the "&" in a caption such as "&A" takes no room.
        const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
        return {text.width() + margin, text.height() + margin};
    }
};

// Picks the text that stands for a contact in the list and in the deletion question. Only Null
// moves on to the next choice: a Null name with the company "Acme" gives "Acme", and when both are
// Null the marker is shown.
QString listText(const QVariantList &record)
{
    const QVariant fullName = record.value(4);
    if (!fullName.isNull())
        return fullName.toString();
    const QVariant company = record.value(1);
    return company.isNull() ? QString::fromLatin1(kNullMarker) : company.toString();
}
}

frmCoresp::frmCoresp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCoresp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Address Book"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Toolbar along the top, the two text boxes in its placeholders.
    auto *coolBar = new QWidget(this);
    coolBar->setObjectName(QStringLiteral("CoolBar2"));
    Toolbar1 = new ToolBar(coolBar);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    txtDial = new QLineEdit;
    txtDial->setObjectName(QStringLiteral("txtDial"));
    txtDial->setToolTip(QStringLiteral("Dialing Number"));
    txtDial->setFixedWidth(Twips::toPixelsX(2000));
    txtURL = new QLineEdit;
    txtURL->setObjectName(QStringLiteral("txtURL"));
    txtURL->setFixedWidth(Twips::toPixelsX(5000));
    Toolbar1->addButton(QStringLiteral("mnuNewContact"), ToolBar::tbrDefault, 1, QStringLiteral("New Contact"));
    Toolbar1->addButton(QStringLiteral("mnuDelete"), ToolBar::tbrDefault, 2, QStringLiteral("Delete Contact"));
    // Disabled until gridRowColChange() finds a number in the current phone row; the Browse URL
    // button waits for a web page row in the same way.
    Toolbar1->addButton(QStringLiteral("mnuDial"), ToolBar::tbrDefault, 3, QStringLiteral("Dial"))->setEnabled(false);
    Toolbar1->addButton(QStringLiteral("plch1"), ToolBar::tbrPlaceholder)->setVisible(false);
    Toolbar1->addControl(txtDial);
    Toolbar1->addButton(QStringLiteral("mnuInternet"), ToolBar::tbrDefault, 4, QStringLiteral("Browse URL"))->setEnabled(false);
    Toolbar1->addButton(QStringLiteral("plc3"), ToolBar::tbrPlaceholder)->setVisible(false);
    Toolbar1->addControl(txtURL);
    Toolbar1->addButton(QStringLiteral("mnuEMail"), ToolBar::tbrDefault, 5, QStringLiteral("Mail to"));
    auto *images = new ImageList(this);
    // The image numbers 1 to 5 given to the buttons above follow the order in which the pictures
    // are added here, so the two have to be changed together.
    images->setObjectName(QStringLiteral("ImageList2"));
    images->add(QStringLiteral("new"), style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    images->add(QStringLiteral("delete"), style()->standardIcon(QStyle::SP_TrashIcon));
    images->add(QStringLiteral("dial"), style()->standardIcon(QStyle::SP_MediaPlay));
    images->add(QStringLiteral("browse"), style()->standardIcon(QStyle::SP_DirLinkIcon));
    images->add(QStringLiteral("mail"), style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Toolbar1->setImageList(images);
    auto *coolLayout = new QHBoxLayout(coolBar);
    coolLayout->setContentsMargins(0, 0, 0, 0);
    coolLayout->addWidget(Toolbar1);

    // Letter buttons: "All" above, A to M on the left, N to Z on the right.
    auto *Frame1 = new QGroupBox(QStringLiteral("Filter"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *letters = new QGridLayout(Frame1);
    letters->setSpacing(0);
    const int side = Twips::toPixelsX(375);
    // Indexes 0 to 25 are the letters A to Z and 26 is "All". FilterContactsByLetter() gets the
    // same index and relies on that meaning.
    for (int i = 0; i <= 26; ++i) {
        const QString caption = i < 26 ? QStringLiteral("&") + QChar(u'A' + i) : QStringLiteral("All");
        QPushButton *button = i < 26 ? new LetterButton(caption, Frame1) : new QPushButton(caption, Frame1);
        button->setObjectName(QStringLiteral("Command2(%1)").arg(i));
        button->setAutoDefault(false);
        Command2.append(button);
        if (i < 26) {
            button->setFixedSize(side, side);
            // Row 0 belongs to "All", hence the 1 added. M has index 12 and lands in row 13 of
            // column 0; N has index 13 and starts again in row 1 of column 1.
            letters->addWidget(button, 1 + i % 13, i / 13);
        } else {
            button->setFixedHeight(side);
            letters->addWidget(button, 0, 0, 1, 2);
        }
        connect(button, &QPushButton::clicked, this, [this, i] { guarded([this, i] { FilterContactsByLetter(i); }); });
    }
    // Row 14 lies just below the last letters and holds nothing. It takes up the spare height, so
    // the buttons stay together at the top.
    letters->setRowStretch(14, 1);

    lvwFullNames = new ListView(this);
    lvwFullNames->setObjectName(QStringLiteral("lvwFullNames"));
    lvwFullNames->setView(ListView::lvwReport);
    lvwFullNames->addColumn(QStringLiteral("Contact"), 2600);

    // The contact's fields and grids.
    auto *Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *fields = new QGridLayout(Frame2);
    // The box number is the column's position in kColumns. Boxes 5 (street) and 11 (notes) have
    // several lines, the others one; showCurrentRecord() and fieldText() tell the two kinds apart
    // by a cast.
    for (int i = 0; i <= 11; ++i) {
        QWidget *box;
        if (i == 5 || i == 11) {
            auto *text = new QPlainTextEdit(Frame2);
            text->setTabChangesFocus(true);
            box = text;
            box->setMaximumHeight(i == 5 ? 48 : QWIDGETSIZE_MAX);
            if (i == 5) {
                // The street keeps at most 50 characters, as the name boxes do.
                connect(text, &QPlainTextEdit::textChanged, this, [text] {
                    // The document's character count includes its closing paragraph mark, hence
                    // the 1 taken off: 53 typed characters count as 54 and give an excess of 3.
                    // The excess is cut from the end of the text, wherever the cursor stands. The
                    // removal fires textChanged again, and that second pass finds no excess and
                    // returns.
                    const int excess = text->document()->characterCount() - 1 - 50;
                    if (excess <= 0)
                        return;
                    QTextCursor cursor = text->textCursor();
                    cursor.movePosition(QTextCursor::End);
                    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, excess);
                    cursor.removeSelectedText();
                });
            }
            connect(text, &QPlainTextEdit::textChanged, this, [this] {
                // Filling the boxes from a record fires the same signal as typing. m_binding keeps
                // that from marking the contact as changed.
                if (!m_binding)
                    bContactChanged = true;
            });
        } else {
            auto *line = new QLineEdit(Frame2);
            if (i == 1 || i == 2 || i == 4 || i == 6)
                line->setMaxLength(50);
            connect(line, &QLineEdit::textChanged, this, [this] {
                if (!m_binding)
                    bContactChanged = true;
            });
            box = line;
        }
        box->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
        box->installEventFilter(this);
        txtFields.append(box);
    }
    // The key's box is hidden but still in use: the grids and the deletion read the contact's
    // number from it.
    txtFields[0]->hide();
    // Labels beside boxes 1, 2, 4, 5, 6, 7, 9, 8 and 10; "Dear:" beside 3.
    const QList<QPair<int, QString>> labels = {
        {1, QStringLiteral("Company Name:")}, {2, QStringLiteral("Contact Title:")}, {3, QStringLiteral("Dear:")},
        {4, QStringLiteral("Contact Name:")}, {5, QStringLiteral("Street:")}, {6, QStringLiteral("City:")},
        {7, QStringLiteral("State/Province:")}, {8, QStringLiteral("Postal/Zip code:")}, {9, QStringLiteral("Country:")},
        {10, QStringLiteral("EMail Address:")},
    };
    int row = 0;
    for (const auto &[box, caption] : labels) {
        auto *label = new QLabel(caption, Frame2);
        label->setObjectName(box == 3 ? QStringLiteral("Label1") : QStringLiteral("lblLabels(%1)").arg(row));
        label->setBuddy(txtFields[box]);
        fields->addWidget(label, row, 0);
        fields->addWidget(txtFields[box], row, 1);
        ++row;
    }
    // Box 11 has no entry among the labels; it stands in a third column and spans all the label
    // rows, whose number is now in row.
    fields->addWidget(txtFields[11], 0, 2, row, 1);
    grdDataGrid = makeGrid(QStringLiteral("grdDataGrid"), Frame2);
    auto *hpCaption = new QLabel(QStringLiteral("Web Pages URL's:"), Frame2);
    dgrHP = makeGrid(QStringLiteral("dgrHP"), Frame2);
    fields->addWidget(grdDataGrid, row, 0, 1, 3);
    fields->addWidget(hpCaption, row + 1, 0, 1, 3);
    fields->addWidget(dgrHP, row + 2, 0, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(2, 1);

    StatusBar1 = new StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(QStringLiteral("items"), 2400);

    auto *middle = new QHBoxLayout;
    middle->addWidget(Frame1);
    middle->addWidget(lvwFullNames, 1);
    middle->addWidget(Frame2, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(coolBar);
    layout->addLayout(middle, 1);
    layout->addWidget(StatusBar1);
    Twips::setFixedSize(this, 11300, 7200);

    // Qt does not support exceptions that leave a slot, so these handlers do their work inside
    // guarded().
    connect(Toolbar1, &ToolBar::buttonClick, this,
            [this](const QString &key) { guarded([this, key] { Toolbar1_ButtonClick(key); }); });
    connect(lvwFullNames, &ListView::itemClick, this,
            [this](int index) { guarded([this, index] { lvwFullNames_ItemClick(index); }); });
    connect(lvwFullNames, &ListView::columnClick, this,
            [this](int position) { guarded([this, position] { lvwFullNames_ColumnClick(position); }); });
    txtDial->installEventFilter(this);
    txtURL->installEventFilter(this);

    // The form sees keys before its controls: Escape anywhere closes it.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // Goes through close() so that closeEvent() can ask about unsaved changes and keep the window
    // open.
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void frmCoresp::Form_Load()
{
    // The contact's row, the phones and the web pages share this connection, which is what lets
    // one transaction in writePending() cover all three.
    cnShape = Db::open(Db::ConnectionForm::Shaped);
    m_contact = ChildRows::contacts(cnShape, this);
    rsPhones = ChildRows::phones(cnShape, this);
    rsHomePages = ChildRows::homePages(cnShape, this);
    grdDataGrid->setModel(rsPhones);
    dgrHP->setModel(rsHomePages);
    // setModel() gives a view a new selection model, so this connection can only be made after the
    // models are set.
    for (QTableView *grid : {grdDataGrid, dgrHP}) {
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, grid] { guarded([this, grid] { gridRowColChange(grid); }); });
    }
    // The grids mark their pending rows; typing into the new-row line opens
    // the next one.
    connect(rsPhones, &ChildRows::pendingChangesChanged, this, [this] {
        bPhonesChanged = rsPhones->hasPendingChanges();
        ensureNewRowLine(rsPhones);
    });
    connect(rsHomePages, &ChildRows::pendingChangesChanged, this, [this] {
        bHomePagesChanged = rsHomePages->hasPendingChanges();
        ensureNewRowLine(rsHomePages);
    });
    m_recordSource = allContactsQuery(cnShape);
    m_recordParams.clear();
    refreshContacts();
    showContactSet();
}

// Runs the record source of the contact data control.
void frmCoresp::refreshContacts()
{
    try {
        const Db::Connection connection = Db::open(Db::ConnectionForm::Plain);
        QSqlQuery q = connection.query(m_recordSource, m_recordParams);
        // The records are collected aside and take the place of rsContacts only when all were
        // read, so a failure halfway leaves the former set whole.
        QList<QVariantList> records;
        while (q.next()) {
            QVariantList record;
            for (int c = 0; c < kColumns.size(); ++c)
                record.append(q.value(c));
            records.append(record);
        }
        rsContacts = records;
    } catch (const AppError &error) {
        dataError(error);
        // Passed on after the report, so that the caller does not rebuild the list from a set that
        // was not read.
        throw;
    }
}

// What the contact data control reports of its failures; its own report
// (the description) follows.
void frmCoresp::dataError(const AppError &error)
{
    MsgBox(QString::number(error.number()) + QStringLiteral("  ") + error.description() + QStringLiteral("  ")
               + QCoreApplication::applicationDirPath() + QStringLiteral("   "),
           vbOKOnly, QString(), this);
}

// The order matters: filling the list makes the first contact current and puts its key into box 0,
// and the grids are then loaded by that key.
void frmCoresp::showContactSet()
{
    FillContactList();
    BindPhoneAndHomePageGrids();
    StatusBar1->panel(1)->setText(QString::number(lvwFullNames->count()) + QStringLiteral(" item(s)"));
}

void frmCoresp::FillContactList()
{
    ListView::Batch batch(*lvwFullNames);
    lvwFullNames->clear();
    m_current = -1;
    for (int i = 0; i < rsContacts.size(); ++i) {
        ListItem item;
        item.text = listText(rsContacts[i]);
        // The tag is the contact's place in rsContacts counted from 1. It goes with the item when
        // a column click sorts the list, whereas the item's own index would then point to another
        // contact.
        item.tag = i + 1;
        lvwFullNames->addItem(item);
    }
    moveTo(rsContacts.isEmpty() ? -1 : 0);
}

// Position counts from 0 in rsContacts, and -1 means no contact. It neither asks about unsaved
// changes nor loads the grids; callers see to both.
void frmCoresp::moveTo(int position)
{
    m_current = position;
    showCurrentRecord();
}

void frmCoresp::showCurrentRecord()
{
    m_binding = true;
    // Without a current contact the record is empty. Reading a missing place in it gives an
    // invalid value whose text is empty, so the same loop clears the boxes.
    const QVariantList record = hasCurrentContact() ? rsContacts[m_current] : QVariantList();
    for (int i = 0; i < txtFields.size(); ++i) {
        const QString text = record.value(i).toString();
        if (auto *line = qobject_cast<QLineEdit *>(txtFields[i]))
            line->setText(text);
        else
            static_cast<QPlainTextEdit *>(txtFields[i])->setPlainText(text);
    }
    m_binding = false;
    // Loads the same contact as an editable row, the one that writePending() fills and submits.
    // The number 0 leaves it without rows.
    m_contact->loadFor(hasCurrentContact() ? record.value(0).toInt() : 0);
}

QString frmCoresp::fieldText(int index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(txtFields[index]))
        return line->text();
    return static_cast<QPlainTextEdit *>(txtFields[index])->toPlainText();
}

void frmCoresp::BindPhoneAndHomePageGrids()
{
    // Without a current contact both grids stay without rows.
    const qint32 n = hasCurrentContact() ? fieldText(0).toInt() : 0;
    rsPhones->loadFor(n);
    rsHomePages->loadFor(n);
    grdDataGrid->setColumnWidth(0, 0);
    grdDataGrid->setColumnHidden(0, true);
    grdDataGrid->setColumnHidden(1, true);
    grdDataGrid->setColumnWidth(2, Twips::toPixelsX(2000));
    grdDataGrid->setColumnWidth(3, Twips::toPixelsX(3000));
    dgrHP->setColumnHidden(0, true);
    dgrHP->setColumnHidden(1, true);
    dgrHP->setColumnWidth(2, Twips::toPixelsX(2000));
    dgrHP->setColumnWidth(3, Twips::toPixelsX(5000));
    showThreeRows(grdDataGrid);
    showThreeRows(dgrHP);
    // The flags are cleared last: a pendingChangesChanged signal sent while the rows load would
    // set the grid flags again from its handler.
    bPhonesChanged = false;
    bHomePagesChanged = false;
    bContactChanged = false;
}

// The grids' new-row line: one blank row at the end while there is a
// contact for it to belong to.
void frmCoresp::ensureNewRowLine(ChildRows *rows)
{
    if (!hasCurrentContact())
        return;
    const int last = rows->rowCount() - 1;
    // This test also ends the recursion. The function runs on pendingChangesChanged; if appending
    // a row sends that signal again, the second call finds the blank row and stops.
    if (last >= 0 && rows->isBlankNewRow(last))
        return;
    rows->appendNewRow();
}

void frmCoresp::FilterContactsByLetter(int index)
{
    // Asked before the query is changed, so that Cancel leaves both the list and the record source
    // as they were.
    if (!askToSaveContact())
        return;
    if (index >= 0 && index < 26) {
        m_recordSource = letterQuery(cnShape);
        // The pattern is the capital letter and "%", so index 2 gives "C%". The statement compares
        // it with the name in capitals, and "carter" is found as well.
        m_recordParams = {QString(QChar(u'A' + index)) + QStringLiteral("%")};
    } else {
        m_recordSource = allContactsQuery(cnShape);
        m_recordParams.clear();
    }
    refreshContacts();
    showContactSet();
}

// Writes what the flags name, all or nothing.
void frmCoresp::writePending(bool contact, bool phones, bool homePages)
{
    if (!hasCurrentContact())
        return;
    QList<QPair<QString, QString>> texts;
    // Starts at 1 because box 0 is the key, which is not edited.
    for (int i = 1; i < txtFields.size(); ++i)
        texts.append({kColumns[i], fieldText(i)});
    // Taken before anything is sent, since the reload after a failure discards what the grids
    // hold.
    const ChildRows::Edits phoneEdits = rsPhones->pendingEdits();
    const ChildRows::Edits pageEdits = rsHomePages->pendingEdits();
    try {
        Db::Transaction transaction(cnShape);
        // Without exactly one row loaded for the contact there is nothing to update, so its part
        // is left out while the grids' parts still go ahead.
        if (contact && m_contact->rowCount() == 1) {
            m_contact->setRowTexts(0, texts);
            m_contact->submitBatch();
        }
        if (phones)
            rsPhones->submitPending();
        if (homePages)
            rsHomePages->submitPending();
        transaction.commit();
    } catch (...) {
        // Parts sent before the failure were rolled back with it: show the
        // register as it is, with what was typed still in the grids.
        for (ChildRows *rows : {m_contact, rsPhones, rsHomePages})
            rows->select();
        rsPhones->restoreEdits(phoneEdits);
        rsHomePages->restoreEdits(pageEdits);
        // Thrown on so that the callers do not carry on as if saved: askToSaveContact() does not
        // return true, and closeEvent() keeps the window open.
        throw;
    }
    // Brings the saved values into the list's record too. Without this, coming back to the contact
    // would fill the boxes with its old texts, because showCurrentRecord() reads rsContacts.
    if (contact && m_contact->rowCount() == 1) {
        const QSqlRecord saved = m_contact->record(0);
        for (int c = 0; c < kColumns.size(); ++c)
            rsContacts[m_current][c] = saved.value(kColumns[c]);
    }
}

void frmCoresp::saveContact() { writePending(bContactChanged, bPhonesChanged, bHomePagesChanged); }

// A cell still being typed in goes into its row first, so that what the
// grid shows is what counts as changed.
void frmCoresp::commitGridEdits()
{
    for (QTableView *grid : {grdDataGrid, dgrHP}) {
        const QModelIndex current = grid->currentIndex();
        QWidget *editor = current.isValid() ? grid->indexWidget(current) : nullptr;
        if (!editor)
            continue;
        QAbstractItemDelegate *delegate = grid->itemDelegateForIndex(current);
        // These are the delegate's own signals, sent on its behalf. The first makes the view store
        // the editor's value in the model and the second takes the editor away, so the order must
        // stay.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor);
    }
}

// Before leaving the contact: false when the user chose to stay on it.
bool frmCoresp::askToSaveContact()
{
    // Comes before the flags are tested, because storing an open cell can be what sets them.
    commitGridEdits();
    if (!bContactChanged && !bPhonesChanged && !bHomePagesChanged)
        return true;
    const int answer = MsgBox(QStringLiteral("Do you want to save changes you made to Contact?"),
                              vbYesNoCancel | vbQuestion, QStringLiteral("Saving Contact Changes"), this);
    if (answer == vbCancel)
        return false;
    if (answer == vbYes)
        saveContact();
    // No also ends here. The changes are then dropped when the caller loads the next contact,
    // which clears the flags as well.
    return true;
}

void frmCoresp::lvwFullNames_ItemClick(int index)
{
    if (!askToSaveContact())
        return;
    moveTo(lvwFullNames->item(index).tag.toInt() - 1);
    BindPhoneAndHomePageGrids();
}

void frmCoresp::lvwFullNames_ColumnClick(int position)
{
    // The signal counts columns from 1 and the sort key from 0, so position 1 is key 0. A click on
    // the column already sorted by turns the order round; another column starts ascending.
    const int column = position - 1;
    if (column == lvwFullNames->sortKey()) {
        lvwFullNames->setSortOrder(lvwFullNames->sortOrder() == ListView::lvwAscending ? ListView::lvwDescending
                                                                                      : ListView::lvwAscending);
    } else {
        lvwFullNames->setSortKey(column);
        lvwFullNames->setSortOrder(ListView::lvwAscending);
    }
    lvwFullNames->setSorted(true);
    lvwFullNames->ensureSelectedVisible();
}

void frmCoresp::Toolbar1_ButtonClick(const QString &key)
{
    if (key.compare(QStringLiteral("mnuDial"), Qt::CaseInsensitive) == 0) {
        DialNumber(txtDial->text());
    } else if (key.compare(QStringLiteral("mnuDelete"), Qt::CaseInsensitive) == 0) {
        if (!hasCurrentContact())
            return;
        // The register deletes the contact's phones and web pages with it.
        const QString question = QStringLiteral("Do you wish to delete contact \"%1\" with its phones and web pages?")
                                     .arg(listText(rsContacts[m_current]));
        if (MsgBox(question, vbYesNo | vbQuestion, QStringLiteral("Confirm Deletion"), this) != vbYes)
            return;
        // The key goes through an integer, so the statement ends in digits whatever the box holds.
        cnShape.execute(QStringLiteral("DELETE FROM tbl_Contacts WHERE ContactID = ") + QString::number(fieldText(0).toInt()));
        // Runs the record source last chosen, so a letter filter stays in force after the
        // deletion.
        refreshContacts();
        showContactSet();
    } else if (key.compare(QStringLiteral("mnuNewContact"), Qt::CaseInsensitive) == 0) {
        frmCorr::showModal(this);
    } else if (key.compare(QStringLiteral("mnuInternet"), Qt::CaseInsensitive) == 0) {
        OpenURL(txtURL->text());
    } else if (key.compare(QStringLiteral("mnuEMail"), Qt::CaseInsensitive) == 0) {
        SendMailTo(fieldText(kEmailBox));
    }
}

void frmCoresp::gridRowColChange(QTableView *grid)
{
    auto *rows = static_cast<ChildRows *>(grid->model());
    const QModelIndex current = grid->currentIndex();
    // Column 3, the number or the web address, can be read only when the model has its four
    // columns and a row is current. Otherwise the box and its button stay as they are.
    if (rows->columnCount() != 4 || !current.isValid())
        return;
    QLineEdit *box = grid == grdDataGrid ? txtDial : txtURL;
    box->setText(rows->text(current.row(), 3));
    QCoreApplication::processEvents();
    // Reads the box again instead of the cell, since the events handled just before may have
    // changed its text.
    Toolbar1->button(grid == grdDataGrid ? QStringLiteral("mnuDial") : QStringLiteral("mnuInternet"))
        ->setEnabled(!box->text().isEmpty());
}

// Through a temporary internet shortcut, as the desktop opens web pages; the
// shell hands on web addresses only.
void frmCoresp::OpenURL(const QString &url)
{
    // Anything but a web address (a local file, a script, a second line) is
    // refused, so that a stored address never starts something else.
    if (!url.isEmpty() && !Shell::isWebAddress(url)) {
        MsgBox(QStringLiteral("The address \"%1\" is not a web address (http, https or ftp) and was not opened.").arg(url),
               vbOKOnly | vbExclamation, QString(), this);
        return;
    }
    const QString shortcut = AppFolders::dataFolder() + QStringLiteral("temp.url");
    QFile file(shortcut);
    // A shortcut that cannot be written ends the request here with an error, before the shell is
    // asked to open anything.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(RuntimeErr::PathNotFound, executableName(), file.errorString());
    file.write("[InternetShortcut]\r\nURL=" + url.toUtf8() + "\r\n");
    file.close();
    Shell::execute(nullptr, QStringLiteral("Open"), shortcut, QString(), QString(), 1);
    QFile::remove(shortcut);
}

// A new message to the address; "?", "&" and "#" stay part of the address,
// so that a stored address cannot add headers or attachments.
void frmCoresp::SendMailTo(const QString &address)
{
    QString escaped = address;
    // "%" has to be replaced first. "a?b" becomes "a%3Fb"; if "%" came last, the new "%3F" would
    // be escaped once more, to "%253F".
    escaped.replace(QLatin1Char('%'), QStringLiteral("%25"))
        .replace(QLatin1Char('?'), QStringLiteral("%3F"))
        .replace(QLatin1Char('&'), QStringLiteral("%26"))
        .replace(QLatin1Char('#'), QStringLiteral("%23"));
    Shell::execute(this, QString(), QStringLiteral("mailto:") + escaped, QString(), QDir::currentPath(), 1);
}

void frmCoresp::closeEvent(QCloseEvent *event)
{
    bool closing = true;
    const bool ran = guarded([&] {
        // Done first here too, so that a cell still open in a grid is counted by the flags below.
        commitGridEdits();
        // With a changed contact, one question covers the grids as well: Yes writes all that is
        // flagged, and No writes nothing.
        if (bContactChanged) {
            const int answer = MsgBox(QStringLiteral("Do you want to save changes you made to Contact?"),
                                      vbYesNoCancel | vbQuestion, QStringLiteral("Saving Contact Changes"), this);
            if (answer == vbCancel)
                closing = false;
            else if (answer == vbYes)
                saveContact();
        } else if (bPhonesChanged || bHomePagesChanged) {
            // Rows typed into the grids are kept, as the grids keep the
            // rows they write; the question is only about the contact.
            writePending(false, bPhonesChanged, bHomePagesChanged);
        }
    });
    // A failed save is treated like Cancel: the window stays open with the typed texts, so the
    // user can correct them or try again.
    if (!ran || !closing) {
        event->ignore();
        return;
    }
    QApplication::restoreOverrideCursor();
    QDialog::closeEvent(event);
}

void frmCoresp::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Enter by pressing its default button, so the key is taken here and goes
    // no further.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmCoresp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == txtDial) {
                guarded([this] { DialNumber(txtDial->text()); });
                // Returns false so that the box still gets the key after the call; if it then
                // travels up to the dialog, keyPressEvent() takes it.
                return false;
            }
            if (watched == txtURL) {
                guarded([this] { OpenURL(txtURL->text()); });
                return false;
            }
            if (txtFields.contains(static_cast<QWidget *>(watched))) {
                // Enter moves on to the next control like Tab. The key is held back from the box,
                // so in the street and notes boxes it does not start a new line.
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
