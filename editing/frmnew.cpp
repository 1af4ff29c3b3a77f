/*
 * Edits one document's row and its reminders in a tabbed dialog and saves both in one transaction.
 * buildControls makes the controls; Form_Load then opens the tables for glDocumentID, fills the
 * boxes and keeps a snapshot of them in m_shownAtLoad. SaveChanges writes only the fields that
 * differ from that snapshot. MarkDirty sets IsDirty and enables Apply, m_quiet holds back the
 * grid's change handler while code alters reminder rows, and m_storedReminders is the index where
 * newly typed rows begin. OK, Apply, Escape and the close box all save through SaveChanges, and
 * the ways out end in unload.
 */
#include "frmnew.h"

#include "editing/boxvalues.h"
#include "editing/datacombo.h"
#include "editing/docformparts.h"
#include "editing/regindex.h"

#include "core/batchtable.h"
#include "core/celledit.h"
#include "core/cfileinfo.h"
#include "core/escapequestion.h"
#include "core/guard.h"
#include "core/selection.h"
#include "core/windowcommands.h"
#include "platform/appfolders.h"
#include "platform/apperror.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/datepicker.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <functional>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The two lists run with the engine's collateNames() after the name.
const QString kContactsQuery = QStringLiteral("select ContactID, FullName from tbl_Contacts order by FullName");
// No semicolon here, because Form_Load appends the collation to the "order by" before it closes
// the statement.
const QString kCategoriesQuery =
    QStringLiteral("select KategID,DokKategorija from tbl_Document_Categories order by DokKategorija");
// Ends at the equals sign: recordReached appends the category's number, so category 7 gives "where
// KategID=7".
const QString kSubCategoriesQuery =
    QStringLiteral("select SubKategID,KategID,DokSubKategorija from tbl_Sub_Categories where KategID=");

// A reminder cell's editor: typing in it is an edit of the dialog at once,
// before the cell's value reaches the row.
class ReminderCellDelegate : public QStyledItemDelegate
{
public:
    ReminderCellDelegate(std::function<void()> typed, QObject *parent)
        : QStyledItemDelegate(parent), m_typed(std::move(typed))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        // textEdited reports only the user's typing, not setText, so opening a cell and filling
        // its editor does not mark the dialog dirty.
        QObject::connect(editor, &QLineEdit::textEdited, editor, m_typed);
        return editor;
    }

private:
    std::function<void()> m_typed;
};

// A reminder's date as the grid shows and takes it: the short date form; a
// text that is no date goes to the register as typed, which refuses it.
class DateCellDelegate : public ReminderCellDelegate
{
public:
    using ReminderCellDelegate::ReminderCellDelegate;

    QString displayText(const QVariant &value, const QLocale &) const override { return BoxValues::dateText(value); }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The cast holds because createEditor, inherited from ReminderCellDelegate, makes nothing
        // but QLineEdit editors.
        static_cast<QLineEdit *>(editor)->setText(BoxValues::dateText(index.data(Qt::EditRole)));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text();
        QVariant value;
        // An AppError means the text was not accepted as a date. Catching it keeps the typed text
        // in the cell, where the user can correct it, instead of losing it when the editor closes.
        try {
            value = BoxValues::dateOrNull(text);
        } catch (const AppError &) {
            value = text;
        }
        model->setData(index, value);
    }
};

// The picker holds only a day, so the time read from the row is joined to it. A document sent at
// 14:30 keeps 14:30 when its day is changed, and an untouched date still equals its snapshot.
QVariant dateOf(const DatePicker *picker, const QTime &time) { return QDateTime(picker->value(), time); }

// A cell holding only spaces is not blank and counts as typed.
bool isBlank(const QVariant &value) { return value.isNull() || value.toString().isEmpty(); }

}  // namespace

void frmNew::registerCommand()
{
    registerWindowCommand(QStringLiteral("frmNew"), [](QWidget *owner) { showModal(owner); });
}

frmNew::frmNew(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(QStringLiteral("Document Description"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint)
                   & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));
    buildControls();
    // The window sees keys before its controls.
    qApp->installEventFilter(this);
}

// The filter sits on the whole application, so it is taken off before the dialog's members and
// controls go.
frmNew::~frmNew() { qApp->removeEventFilter(this); }

// The change signals are connected before the buttons exist, and MarkDirty uses cmdButton[2].
// Nothing in here may therefore change a box's value until the buttons are made.
void frmNew::buildControls()
{
    auto *SSTab1 = new QTabWidget;
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // Only these five slots are filled. The notes box carries the name of number 12 but lives in
    // its own member, so code that walks txtFields does not meet it.
    for (int i : {0, 3, 4, 7, 14}) {
        txtFields[i] = new QLineEdit;
        txtFields[i]->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
        // textChanged fires for setText as well as for typing, so loading the document marks the
        // dialog dirty too; Form_Load clears that at its end.
        connect(txtFields[i], &QLineEdit::textChanged, this, [this] { MarkDirty(); });
    }
    txtFields[7]->setToolTip(QStringLiteral("Short Description of Document"));
    txtFields[14]->setReadOnly(true);
    txtFields[14]->setToolTip(QStringLiteral("Location of File"));
    // The read-only box takes the window's colour as its background, so it does not look like a
    // field to type in.
    QPalette menuColour = txtFields[14]->palette();
    menuColour.setColor(QPalette::Base, menuColour.color(QPalette::Window));
    txtFields[14]->setPalette(menuColour);
    notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("txtFields(12)"));
    notes->setTabChangesFocus(true);
    connect(notes, &QPlainTextEdit::textChanged, this, [this] { MarkDirty(); });

    imdgLIcon = new QLabel;
    imdgLIcon->setObjectName(QStringLiteral("imdgLIcon"));
    imdgLIcon->setFixedSize(Twips::toPixelsX(825), Twips::toPixelsY(825));
    imdgLIcon->setAlignment(Qt::AlignCenter);

    cmbSender = new DataCombo(QStringLiteral("cmbSender"));
    cmbCategory = new DataCombo(QStringLiteral("cmbCategory"));
    cmbSubCategory = new DataCombo(QStringLiteral("cmbSubCategory"));
    connect(cmbSender, &DataCombo::boundValueChanged, this, [this] { MarkDirty(); });
    connect(cmbSubCategory, &DataCombo::boundValueChanged, this, [this] { MarkDirty(); });
    // Unlike the other two combos, a new category also needs a database query for its
    // subcategories, and that can fail, hence guarded.
    connect(cmbCategory, &DataCombo::boundValueChanged, this, [this] { guarded([this] { cmbCategory_Change(); }); });

    DTPicker1 = new DatePicker;
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker2 = new DatePicker;
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
    for (DatePicker *picker : {DTPicker1, DTPicker2})
        connect(picker, &DatePicker::changed, this, [this] { MarkDirty(); });

    DocFormParts::GeneralPage parts;
    parts.icon = imdgLIcon;
    parts.description = txtFields[7];
    parts.sender = cmbSender;
    parts.location = txtFields[14];
    parts.sendDate = DTPicker1;
    parts.registrationDate = DTPicker2;
    parts.registrationIndex = txtFields[3];
    parts.category = cmbCategory;
    parts.subCategory = cmbSubCategory;
    // Box 4 is out of sight but in use: it holds the direction's number as text, and shownFields
    // reads the direction from it, not from the option buttons.
    parts.hidden = {txtFields[0], txtFields[4]};
    parts.optionChosen = [this](int index) { Option_Click(index); };
    QWidget *general = DocFormParts::buildGeneralPage(parts, Option);
    SSTab1->addTab(general, QStringLiteral("General"));

    grdTickler = DocFormParts::addTicklerAndNotesPages(SSTab1, notes);

    const QStringList buttonCaptions = {QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("&Apply")};
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        cmdButton[i] = DocFormParts::button(QStringLiteral("cmdButton(%1)").arg(i), buttonCaptions.at(i));
        // The index is captured by value because the loop variable is gone when a click comes. It
        // must match the cases of cmdButton_Click: 0 is OK, 1 Cancel and 2 Apply.
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] { guarded([this, i] { cmdButton_Click(i); }); });
        buttons->addWidget(cmdButton[i]);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmNew::Form_Load()
{
    // This silences the grid's dataChanged handler only. The boxes still call MarkDirty while they
    // are being filled.
    m_quiet = true;
    m_db = Db::open();
    // Both tables have a RastasID column, so one filter text serves the document's row and its
    // reminders.
    const QString thisDocument = QStringLiteral("RastasID=") + QString::number(glDocumentID);
    Adodc1 = new BatchTable(m_db, this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));
    Adodc1->setTable(QStringLiteral("tbl_Documents"));
    Adodc1->setFilter(thisDocument);
    Adodc1->selectRows();
    cmbSender->fill(m_db, kContactsQuery + m_db.collateNames(), QStringLiteral("FullName"), QStringLiteral("ContactID"));
    cmbCategory->fill(m_db, kCategoriesQuery + m_db.collateNames() + QStringLiteral(";"), QStringLiteral("DokKategorija"),
                      QStringLiteral("KategID"));

    rsTickler = new BatchTable(m_db, this);
    rsTickler->setObjectName(QStringLiteral("rsTickler"));
    rsTickler->setTable(QStringLiteral("tbl_Tickler"));
    rsTickler->setFilter(thisDocument);
    // The RastasID column is hidden, so the user cannot fill it; each new row gets the document's
    // number from here.
    rsTickler->setNewRowValue(QStringLiteral("RastasID"), glDocumentID);
    rsTickler->selectRows();
    grdTickler->setModel(rsTickler);
    // Finishing a cell in the empty last row lands here, and a fresh empty row is added below it.
    // Changes made by code while m_quiet is set are passed over.
    connect(rsTickler, &QAbstractItemModel::dataChanged, this, [this] {
        if (!m_quiet) {
            MarkDirty();
            keepOneNewReminderRow();
        }
    });

    // Columns in the order RastasID, Date, TicklerID, Text; the keys hidden.
    const int rastasColumn = rsTickler->fieldIndex(QStringLiteral("RastasID"));
    const int dateColumn = rsTickler->fieldIndex(QStringLiteral("TicklerDate"));
    const int keyColumn = rsTickler->fieldIndex(QStringLiteral("TicklerID"));
    const int textColumn = rsTickler->fieldIndex(QStringLiteral("TicklerText"));
    QHeaderView *header = grdTickler->horizontalHeader();
    // Each move can shift the sections after it, so the visual index is asked for anew every time.
    // Were the table's order TicklerID, RastasID, TicklerDate, TicklerText, RastasID would go from
    // 1 to 0, pushing TicklerID to 1, and the date then from 2 to 1, pushing TicklerID on to 2.
    int position = 0;
    for (int column : {rastasColumn, dateColumn, keyColumn, textColumn})
        header->moveSection(header->visualIndex(column), position++);
    grdTickler->setColumnHidden(rastasColumn, true);
    grdTickler->setColumnHidden(keyColumn, true);
    rsTickler->setHeaderData(dateColumn, Qt::Horizontal, QStringLiteral("Date"));
    rsTickler->setHeaderData(textColumn, Qt::Horizontal, QStringLiteral("Text"));
    DocFormParts::setDateColumnWidth(grdTickler, dateColumn, 1000);
    grdTickler->setColumnWidth(textColumn, Twips::toPixelsX(6540));
    // SaveChanges returns at once when IsDirty is false, before it commits an open cell. Text
    // still in a cell's editor must therefore have set the flag already, or OK would close without
    // it.
    const auto typed = [this] { MarkDirty(); };
    grdTickler->setItemDelegateForColumn(dateColumn, new DateCellDelegate(typed, grdTickler));
    grdTickler->setItemDelegateForColumn(textColumn, new ReminderCellDelegate(typed, grdTickler));
    // Counted before the empty row is added: with three stored reminders they are rows 0 to 2, and
    // row 3 is the first new one.
    m_storedReminders = rsTickler->rowCount();
    keepOneNewReminderRow();

    showDocument();
    setWindowTitle(txtFields[7]->text() + QStringLiteral(" Description"));
    showIcon(txtFields[14]->text());

    // Row 0 is sure to exist here, since showDocument throws when the filter found nothing.
    const QVariant direction = Adodc1->record(0).value(QStringLiteral("KryptisID"));
    const int number = direction.isNull() ? 0 : direction.toInt();
    m_quiet = false;
    // Numbers 1 to 4 choose their own button, everything else the fourth: 2 checks button 2, while
    // null, 0 and 7 all check button 4.
    Option[number >= 1 && number <= 4 ? number : 4]->setChecked(true);

    // Filling the boxes has called MarkDirty through their signals, so the flag and the Apply
    // button are reset only after the last value is set.
    cmdButton[2]->setEnabled(false);
    IsDirty = false;
    m_shownAtLoad = shownFields();
    // Compared with the direction the row holds: one shown as Other for
    // none, 0 or an unknown number is stored by the next save.
    for (auto &[column, value] : m_shownAtLoad)
        if (column == QLatin1String("KryptisID"))
            value = BoxValues::text(direction);
}

// The document's row in the boxes.
void frmNew::showDocument()
{
    // Without a row there is nothing to edit, so loading stops with an error instead of showing
    // empty boxes that a save could not store.
    if (Adodc1->rowCount() == 0)
        throw AppError(kNoCurrentRecord, QStringLiteral("ADODB.Field"),
                       QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                      "Requested operation requires a current record."));
    const QSqlRecord row = Adodc1->record(0);
    txtFields[7]->setText(BoxValues::text(row.value(QStringLiteral("DokAntraste"))));
    cmbSender->setBoundValue(row.value(QStringLiteral("ContactID")));
    txtFields[14]->setText(BoxValues::text(row.value(QStringLiteral("RastoKel"))));
    const QDateTime sent = Db::toDateTime(row.value(QStringLiteral("DokGavSiuntData")));
    const QDateTime registered = Db::toDateTime(row.value(QStringLiteral("DokRegistracData")));
    // A missing date is shown as today at 0:00. The snapshot is taken afterwards, so the row keeps
    // its null until the user picks another day.
    DTPicker1->setValue(sent.isValid() ? sent.date() : Clock::today());
    DTPicker2->setValue(registered.isValid() ? registered.date() : Clock::today());
    m_sendTime = sent.isValid() ? sent.time() : QTime(0, 0);
    m_registerTime = registered.isValid() ? registered.time() : QTime(0, 0);
    txtFields[3]->setText(BoxValues::text(row.value(QStringLiteral("DokRegistracIndeksas"))));
    txtFields[4]->setText(BoxValues::text(row.value(QStringLiteral("KryptisID"))));
    notes->setPlainText(BoxValues::text(row.value(QStringLiteral("DokPastaba"))));
    const QVariant category = row.value(QStringLiteral("KategID"));
    cmbCategory->setBoundValue(category);  // its change lists the category's subcategories
    // This must follow the category, because the category's change refills this list, and the
    // value has to be set on the refilled one.
    cmbSubCategory->setBoundValue(row.value(QStringLiteral("SubKategID")));
}

// The subcategories of the reached row's category; none asked for a row
// without one.
void frmNew::recordReached(const QVariant &category)
{
    // The query text needs a number after its equals sign, so a null category must not get that
    // far.
    if (category.isNull())
        return;
    cmbSubCategory->fill(m_db, kSubCategoriesQuery + QString::number(category.toLongLong()),
                         QStringLiteral("DokSubKategorija"), QStringLiteral("SubKategID"));
}

void frmNew::showIcon(const QString &path)
{
    QIcon icon;
    // An empty path, a folder or a file that is gone gets the stock icon. An existing file for
    // which the shell gives no picture leaves icon null, which clears the label.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // The helper is made for the first existing file and then kept for later calls.
        if (!FileInfo)
            FileInfo = std::make_unique<CFileInfo>();
        QString item = path;
        FileInfo->setItem(item);
        const StdPicture picture = FileInfo->ShellIcon();
        if (picture)
            icon = picture->icon();
    } else {
        icon = QIcon(AppFolders::resourceFolder() + QStringLiteral("snow.ico"));
    }
    imdgLIcon->setPixmap(icon.pixmap(imdgLIcon->size()));
}

// The flag and the Apply button change together here. Code that sets boxes itself has to undo both
// afterwards, as Form_Load does.
void frmNew::MarkDirty()
{
    cmdButton[2]->setEnabled(true);
    IsDirty = true;
}

// Runs for the user's choice and for showDocument's setBoundValue alike, so the subcategory list
// is filled the same way in both cases.
void frmNew::cmbCategory_Change()
{
    const QVariant category = cmbCategory->boundValue();
    if (!category.isNull())
        recordReached(category);
    MarkDirty();
}

void frmNew::Option_Click(int index)
{
    MarkDirty();
    // A save takes the direction from this text, so a choice that did not reach the box would not
    // be stored.
    txtFields[4]->setText(QString::number(index));
}

// What the boxes hold, by the column they show.
QList<QPair<QString, QVariant>> frmNew::shownFields() const
{
    // writeDocumentRow compares this list with the snapshot by position, so the order must be the
    // same on every call. The names are the columns of tbl_Documents that the values are written
    // to.
    return {{QStringLiteral("DokAntraste"), txtFields[7]->text()},
            {QStringLiteral("ContactID"), cmbSender->boundValue()},
            {QStringLiteral("RastoKel"), txtFields[14]->text()},
            {QStringLiteral("DokGavSiuntData"), dateOf(DTPicker1, m_sendTime)},
            {QStringLiteral("DokRegistracData"), dateOf(DTPicker2, m_registerTime)},
            {QStringLiteral("DokRegistracIndeksas"), txtFields[3]->text()},
            {QStringLiteral("KategID"), cmbCategory->boundValue()},
            {QStringLiteral("SubKategID"), cmbSubCategory->boundValue()},
            {QStringLiteral("KryptisID"), txtFields[4]->text()},
            {QStringLiteral("DokPastaba"), notes->toPlainText()}};
}

// The fields edited since the row was read (or last saved) into the row.
void frmNew::writeDocumentRow()
{
    const QList<QPair<QString, QVariant>> shown = shownFields();
    for (int i = 0; i < shown.size(); ++i) {
        const auto &[column, value] = shown[i];
        // A field equal to its snapshot is left out: if only the notes changed, nine of the ten
        // entries are skipped and DokPastaba alone is set. With an empty snapshot every field
        // would be written.
        if (i < m_shownAtLoad.size() && m_shownAtLoad[i].second == value)
            continue;
        QVariant stored = value;
        // The direction is tested first because its box holds text too; the general text case
        // below would store it as text instead of a number.
        if (column == QLatin1String("KryptisID"))
            stored = BoxValues::numberOrNull(value.toString());
        else if (value.typeId() == QMetaType::QString)
            stored = BoxValues::textOrNull(value.toString());
        // This changes only the table's pending row; the database sees it when SaveChanges calls
        // submitBatch.
        Adodc1->setData(Adodc1->index(0, Adodc1->fieldIndex(column)), stored);
    }
}

// The grid ends in one empty row, where a new reminder is typed.
void frmNew::keepOneNewReminderRow()
{
    const int dateColumn = rsTickler->fieldIndex(QStringLiteral("TicklerDate"));
    const int textColumn = rsTickler->fieldIndex(QStringLiteral("TicklerText"));
    // In an empty grid this is -1, which is below m_storedReminders, so a row is added. With three
    // stored reminders and no new row it is 2, again too low; once row 3 exists and is blank,
    // nothing is added. A stored row the user has emptied does not count as the new one.
    const int last = rsTickler->rowCount() - 1;
    if (last >= m_storedReminders && isBlank(rsTickler->index(last, dateColumn).data(Qt::EditRole))
        && isBlank(rsTickler->index(last, textColumn).data(Qt::EditRole)))
        return;
    // The old value is put back rather than false, because Form_Load and SaveChanges call this
    // while already quiet. Without the flag, adding the row could come back here through
    // dataChanged and mark the dialog dirty.
    const bool quiet = m_quiet;
    m_quiet = true;
    rsTickler->insertRow(rsTickler->rowCount());
    m_quiet = quiet;
}

// Date and text of the reminders typed into new rows.
QList<QPair<QVariant, QVariant>> frmNew::newReminders() const
{
    const int dateColumn = rsTickler->fieldIndex(QStringLiteral("TicklerDate"));
    const int textColumn = rsTickler->fieldIndex(QStringLiteral("TicklerText"));
    QList<QPair<QVariant, QVariant>> typed;
    for (int row = m_storedReminders; row < rsTickler->rowCount(); ++row) {
        const QVariant date = rsTickler->index(row, dateColumn).data(Qt::EditRole);
        const QVariant text = rsTickler->index(row, textColumn).data(Qt::EditRole);
        // A row with only a date or only a text counts as typed; just the wholly empty ones are
        // left out.
        if (!isBlank(date) || !isBlank(text))
            typed.append({date, text});
    }
    return typed;
}

// Takes out the empty new rows before a save, so the grid's typing row is not stored as a
// reminder. Stored rows are not touched, even when blank.
void frmNew::dropBlankReminderRows()
{
    const int dateColumn = rsTickler->fieldIndex(QStringLiteral("TicklerDate"));
    const int textColumn = rsTickler->fieldIndex(QStringLiteral("TicklerText"));
    // Goes from the bottom up, so a row that disappears does not shift the ones still to be looked
    // at.
    for (int row = rsTickler->rowCount() - 1; row >= m_storedReminders; --row) {
        if (isBlank(rsTickler->index(row, dateColumn).data(Qt::EditRole))
            && isBlank(rsTickler->index(row, textColumn).data(Qt::EditRole)))
            rsTickler->revertRow(row);
    }
}

// A reminder cell still being typed in goes into its row first, so a save
// takes what the grid shows.
bool frmNew::SaveChanges()
{
    // Nothing to save counts as success, so OK closes an unchanged dialog.
    if (!IsDirty)
        return true;
    // Done before m_quiet is set and before the new reminders are copied, so the cell's text is
    // handled as a normal edit and is part of that copy.
    CommitCellEdit(grdTickler);
    m_quiet = true;
    const QList<QPair<QVariant, QVariant>> typed = newReminders();
    bool remindersReread = false;
    // Tells whether the batch reread the reminder rows. The handler writes to a local variable, so
    // it has to be disconnected before this method returns.
    const QMetaObject::Connection watch =
        connect(rsTickler, &QAbstractItemModel::modelReset, this, [&] { remindersReread = true; });
    const bool saved = guarded(
        [this] {
            dropBlankReminderRows();
            // Both tables share one transaction: if a reminder is refused, say for a date that is
            // only text, the document's changes are not kept either. An exception leaves the block
            // before commit is reached.
            Db::Transaction batch(m_db);
            writeDocumentRow();
            Adodc1->submitBatch();
            rsTickler->submitBatch();
            batch.commit();
        },
        [this](const AppError &error) { MsgBox(error.description(), vbOKOnly, QString(), this); });
    disconnect(watch);
    if (saved) {
        // The saved values become the new snapshot, so the next Apply writes only what is edited
        // after this one.
        m_shownAtLoad = shownFields();
        // The blank rows were dropped before the batch, so every row counted here is a stored one.
        m_storedReminders = rsTickler->rowCount();
    } else {
        // The register holds none of it: read the rows as they are, and give
        // back the reminders typed when the failed batch dropped them.
        guarded([this] { Adodc1->select(); }, FailurePolicy::Silent);
        // Without a reread the typed rows are still in the grid, and adding them again would
        // double them. The boxes and their snapshot stay as they were, so a second try finds the
        // same fields changed.
        if (remindersReread) {
            guarded([this] { rsTickler->select(); }, FailurePolicy::Silent);
            // Counted after the reread but before the typed rows are added, so those are still
            // treated as new.
            m_storedReminders = rsTickler->rowCount();
            const int dateColumn = rsTickler->fieldIndex(QStringLiteral("TicklerDate"));
            const int textColumn = rsTickler->fieldIndex(QStringLiteral("TicklerText"));
            for (const auto &[date, text] : typed) {
                const int row = rsTickler->rowCount();
                rsTickler->insertRow(row);
                rsTickler->setData(rsTickler->index(row, dateColumn), date);
                rsTickler->setData(rsTickler->index(row, textColumn), text);
            }
        }
    }
    // The typing row was dropped for the batch, so it is needed again whether the save worked or
    // not.
    keepOneNewReminderRow();
    m_quiet = false;
    // After a failure the flag and the Apply button stay on, so the edits can be sent again and
    // closing still asks about them.
    if (saved) {
        cmdButton[2]->setEnabled(false);
        IsDirty = false;
    }
    return saved;
}

void frmNew::cmdButton_Click(int index)
{
    switch (index) {
    case 0:
        // A failed save has shown its message and leaves the dialog open with the edits.
        if (SaveChanges()) {
            IsDirty = false;
            unload();
        }
        break;
    case 1:
        // Cancel drops the edits without asking.
        IsDirty = false;
        unload();
        break;
    case 2:
        SaveChanges();
        break;
    }
}

void frmNew::escapePressed()
{
    // The first action is Apply, which saves and does not unload; the second is Cancel, which
    // unloads without saving. In reject, by contrast, a successful save is followed by unload.
    EscapeWithChanges(IsDirty,
                      QStringLiteral("You have details changes that have not applied.\r\n\r\n"
                                     "Do you want to apply these now?"),
                      this, [this] { cmdButton_Click(2); }, [this] { cmdButton_Click(1); });
}

// The close box: pending edits are saved or dropped as the user answers. A
// save that fails keeps the dialog open with the edits, its failure shown.
void frmNew::reject()
{
    // Starts as true, so an unchanged dialog and the answer No both go on to unload; only a failed
    // SaveChanges turns it to false.
    bool close = true;
    guarded([this, &close] {
        if (IsDirty) {
            const int answer = MsgBox(QStringLiteral("You have details changes that have not applied.\r\n\r\n"
                                                     "Do you want to apply these now?"),
                                      vbYesNo | vbExclamation, QStringLiteral("Warning"), this);
            if (answer == vbYes)
                close = SaveChanges();
        }
    });
    if (!close)
        return;
    IsDirty = false;
    unload();
}

void frmNew::unload()
{
    // The steps below run once per dialog, even if a button or reject calls this again while it is
    // closing.
    if (m_unloading)
        return;
    m_unloading = true;
    releaseInstance(this);
    DocFormParts::endUnloading(this, Rejected);
}

// Enter in the grid: in the Text column on to the next row's date, else to
// the right.
void frmNew::gridEnter()
{
    const int dateColumn = rsTickler->fieldIndex(QStringLiteral("TicklerDate"));
    const int textColumn = rsTickler->fieldIndex(QStringLiteral("TicklerText"));
    DocFormParts::reminderGridEnter(grdTickler, dateColumn, textColumn, [this, dateColumn](int row) {
        grdTickler->setCurrentIndex(rsTickler->index(row, dateColumn));  // ends the edit
    });
}

bool frmNew::handleEnter(QObject *watched)
{
    // The kind of move depends on which control has the key. None means the key is not handled
    // here, and the false result lets eventFilter pass it on.
    const DocFormParts::EnterMove move = DocFormParts::enterMove(this, watched, txtFields, notes, grdTickler);
    if (move == DocFormParts::EnterMove::Grid)
        guarded([this] { gridEnter(); });
    else if (move == DocFormParts::EnterMove::NextField)
        focusNextChild();
    return move != DocFormParts::EnterMove::None;
}

bool frmNew::eventFilter(QObject *watched, QEvent *event)
{
    // The filter gets the events of every object in the application, and not all of them are
    // widgets, so the cast below needs this check.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        // isAncestorOf stops at window borders, so Escape in the main window or in a message box
        // above this dialog keeps its usual effect.
        if (key->key() == Qt::Key_Escape && (widget == this || isAncestorOf(widget))) {
            guarded([this] { escapePressed(); });
            return true;
        }
        // Enter with Shift or Ctrl held is left to the control. When handleEnter has acted,
        // returning true swallows the key, so it neither reaches the control nor presses a default
        // button.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier
            && handleEnter(watched))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
