/*
 * Runs the dialog that registers one new document. Loading fills the contact and category lists,
 * clears the boxes, applies the preselected category and subcategory and proposes an index and
 * dates; choosing a category reloads the subcategories and the index. A file is created from an
 * Office template or picked, and either way its path ends up in box 5. OK writes the document and
 * its reminders in one transaction, advances the day counter and unloads; Cancel unloads without
 * storing. IsLoaded holds back index proposals during loading, and m_stored decides the dialog's
 * result.
 */
#include "frmnewdocument.h"

#include "editing/docformparts.h"
#include "editing/officedocs.h"
#include "editing/regindex.h"

#include "core/database.h"
#include "core/guard.h"
#include "core/selection.h"
#include "core/shelldialogs.h"
#include "core/windowcommands.h"
#include "platform/apperror.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/office.h"
#include "platform/runtime.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QSqlError>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Reminder grid columns.
enum TicklerColumn { colRastasID = 0, colTicklerDate = 1, colTicklerID = 2, colTicklerText = 3 };

// The combo shows the model directly, so its current index is also the model's row. The model
// passed must therefore be the one set on that combo. No selection, or a row outside the model,
// gives an invalid QVariant, which callers test with isValid().
QVariant comboValue(const QComboBox *combo, const QSqlQueryModel *model, const char *keyField)
{
    const int row = combo->currentIndex();
    if (!model || row < 0 || row >= model->rowCount())
        return QVariant();
    return model->record(row).value(QLatin1String(keyField));
}

void setComboValue(QComboBox *combo, QSqlQueryModel *model, const char *keyField, qint32 value)
{
    // QSqlQueryModel may load a large result in blocks. Without fetching the rest, a key in a row
    // not yet loaded would not be found.
    while (model && model->canFetchMore())
        model->fetchMore();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->record(row).value(QLatin1String(keyField)).toLongLong() == value) {
            // Changing the index emits currentIndexChanged, so selecting a category this way also
            // runs cmbCategory_Change() and loads its subcategories.
            combo->setCurrentIndex(row);
            return;
        }
    }
    combo->setCurrentIndex(-1);
}

// Fills a list's model; a statement the database refuses is a failure.
void requery(QSqlQueryModel *model, const QString &sql, const Db::Connection &db)
{
    // setQuery() does not throw on a bad statement; the error has to be asked for afterwards and
    // turned into an exception so that guarded() can deal with it.
    model->setQuery(sql, db.database());
    if (model->lastError().isValid())
        throw AppError(Db::kDbStatementError, QStringLiteral("Adodc"), model->lastError().text());
}

QVariant textOrNull(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// A date typed or shown in a date box; Null for an empty box. Besides the
// system's short form the boxes show "yyyy.MM.dd".
QVariant dateOrNull(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QVariant();
    // The dotted form is tried first: "2024.03.05" becomes midnight on 5 March 2024. Text that
    // does not fit it, or is no real day, such as "2024.02.30", goes on to CDate.
    const QDate dotted = QDate::fromString(trimmed, QStringLiteral("yyyy.MM.dd"));
    if (dotted.isValid())
        return dotted.startOfDay();
    return Runtime::CDate(trimmed);
}

// Used for the key columns: an unselected combo or an empty box is stored as Null instead of being
// converted, while "3" becomes 3.
QVariant integerOrNull(const QVariant &value)
{
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return QVariant();
    return Runtime::CLng(value);
}

}  // namespace

void frmNewDocument::registerCommand()
{
    registerDropWindowCommand(QStringLiteral("frmNewDocument"), [](QWidget *owner, const QString &droppedFile) {
        // The path is captured by reference, so this callback may run only while the call is in
        // progress; it must not be kept for later.
        showModalWith(owner, [&droppedFile](frmNewDocument &dialog) {
            if (!droppedFile.isEmpty())
                dialog.locationBox()->setText(droppedFile);
        });
    });
}

frmNewDocument::frmNewDocument(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewDocument"));
    setWindowTitle(QStringLiteral("New Document"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
    // The filter is set on the application, so it also sees keys sent to widgets inside the grid,
    // not just to the dialog itself.
    qApp->installEventFilter(this);
}

frmNewDocument::~frmNewDocument()
{
    // Removed before the members go away, so no event reaches eventFilter() while the dialog is
    // being destroyed.
    qApp->removeEventFilter(this);
}

void frmNewDocument::buildControls()
{
    auto *SSTab1 = new QTabWidget;
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The design size, or more when a page needs it.
    SSTab1->setMinimumSize(Twips::toPixelsX(6960), Twips::toPixelsY(3195));

    // Index 6 is left out because the notes box takes its place. txtFields[6] stays null, so a
    // loop over the array has to check for null.
    for (int i : {0, 1, 2, 3, 4, 5, 7}) {
        txtFields[i] = new QLineEdit;
        txtFields[i]->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
    }
    // The hidden boxes hold values: box 0 receives the key of the stored document, box 7 the index
    // of the chosen option.
    txtFields[0]->hide();
    txtFields[7]->hide();
    // The user cannot type a location; it is set by a file drop, by creating a file or by picking
    // an existing one.
    txtFields[5]->setReadOnly(true);
    notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("txtFields(6)"));
    notes->setTabChangesFocus(true);

    cmbSender = new QComboBox;
    cmbSender->setObjectName(QStringLiteral("cmbSender"));
    cmbCategory = new QComboBox;
    cmbCategory->setObjectName(QStringLiteral("cmbCategory"));
    cmbSubCategory = new QComboBox;
    cmbSubCategory->setObjectName(QStringLiteral("cmbSubCategory"));

    Adodc2 = new QSqlQueryModel(this);
    Adodc2->setObjectName(QStringLiteral("Adodc2"));
    Adodc3 = new QSqlQueryModel(this);
    Adodc3->setObjectName(QStringLiteral("Adodc3"));
    Adodc4 = new QSqlQueryModel(this);
    Adodc4->setObjectName(QStringLiteral("Adodc4"));

    // General
    DocFormParts::GeneralPage parts;
    parts.description = txtFields[4];
    parts.sender = cmbSender;
    parts.location = txtFields[5];
    parts.sendDate = txtFields[1];
    parts.registrationDate = txtFields[2];
    parts.registrationIndex = txtFields[3];
    parts.category = cmbCategory;
    parts.subCategory = cmbSubCategory;
    parts.hidden = {txtFields[0], txtFields[7]};
    // Set before buildGeneralPage() receives the struct. That call also fills the Option array,
    // which Form_Load() uses.
    parts.optionChosen = [this](int index) { Option_Click(index); };
    QWidget *general = DocFormParts::buildGeneralPage(parts, Option);
    SSTab1->addTab(general, QStringLiteral("General"));

    // Tickler
    tickler = new QStandardItemModel(0, 4, this);
    tickler->setHorizontalHeaderLabels({QStringLiteral("RastasID"), QStringLiteral("Date"), QStringLiteral("TicklerID"),
                                        QStringLiteral("Text")});
    grdTickler = DocFormParts::addTicklerAndNotesPages(SSTab1, notes);
    grdTickler->setModel(tickler);
    // An edit in the last row makes it filled, and this check then adds the next empty one below
    // it.
    connect(tickler, &QStandardItemModel::itemChanged, this, [this] { keepOneNewReminderRow(); });

    // Create With, Cancel, OK
    const DocFormParts::CreateWithFrame createWithFrame = DocFormParts::buildCreateWithFrame();
    QGroupBox *Frame3 = createWithFrame.frame;
    cmdWord = createWithFrame.word;
    cmdExcel = createWithFrame.excel;
    cmdPower = createWithFrame.power;
    cmdAddExisting = createWithFrame.addExisting;
    cmdCancel = DocFormParts::button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdOK = DocFormParts::button(QStringLiteral("cmdOK"), QStringLiteral("OK"));

    // createWith() and cmdOK_Click() guard themselves, so these connections need no wrapper; the
    // handlers for adding an existing file and for Cancel get theirs here.
    for (QPushButton *b : {cmdWord, cmdExcel, cmdPower})
        connect(b, &QPushButton::clicked, this, [this, b] { createWith(b); });
    connect(cmdAddExisting, &QPushButton::clicked, this, [this] { guarded([this] { cmdAddExisting_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { guarded([this] { cmdCancel_Click(); }); });
    // This fires for changes made by code as well as by the user, so Form_Load() has to block or
    // allow it on purpose.
    connect(cmbCategory, &QComboBox::currentIndexChanged, this, [this] { cmbCategory_Change(); });

    auto *right = new QVBoxLayout;
    right->addWidget(Frame3);
    right->addStretch();
    right->addWidget(cmdCancel);
    right->addWidget(cmdOK);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(SSTab1, 0, Qt::AlignTop);
    layout->addLayout(right);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QVariant frmNewDocument::categoryValue() const { return comboValue(cmbCategory, Adodc3, "KategID"); }
QVariant frmNewDocument::subCategoryValue() const { return comboValue(cmbSubCategory, Adodc4, "SubKategID"); }

// The order matters: lists first, then the cleared boxes, then preselection and defaults. The
// whole load is guarded, so a failure ends it at that step and the later defaults are not set.
void frmNewDocument::Form_Load()
{
    guarded(
        [this] {
            const Db::Connection db = Db::open();
            requery(Adodc2, QStringLiteral("select ContactID, FullName from tbl_Contacts order by FullName") + db.collateNames(),
                    db);
            cmbSender->setModel(Adodc2);
            cmbSender->setModelColumn(1);
            // A combo box selects a first row by itself when it gets a filled model; resetting to
            // -1 makes "nobody chosen" the starting state.
            cmbSender->setCurrentIndex(-1);
            {
                // While the list is filled, the combo's own first selection must not run
                // cmbCategory_Change(), which would load subcategories for a category nobody
                // chose.
                const QSignalBlocker quiet(cmbCategory);
                requery(Adodc3,
                        QStringLiteral("select KategID,DokKategorija from tbl_Document_Categories order by DokKategorija")
                            + db.collateNames() + QStringLiteral(";"),
                        db);
                cmbCategory->setModel(Adodc3);
                cmbCategory->setModelColumn(1);
                cmbCategory->setCurrentIndex(-1);
            }
            // The model is still empty here; cmbCategory_Change() gives it its query. Column 2 is
            // the third field selected there, the subcategory's name.
            cmbSubCategory->setModel(Adodc4);
            cmbSubCategory->setModelColumn(2);

            // Stays false through the preselection below, so cmbCategory_Change() loads the
            // subcategories but leaves the index to the single proposal made further down.
            IsLoaded = false;
            guarded([this] { AddNewDocument(); });
            // Zero means nothing is preselected. The category has to be set before the
            // subcategory: its change handler runs at once and fills Adodc4, which the subcategory
            // search goes through.
            if (glCategoryID != 0)
                setComboValue(cmbCategory, Adodc3, "KategID", glCategoryID);
            if (glSubCategoryID != 0)
                setComboValue(cmbSubCategory, Adodc4, "SubKategID", glSubCategoryID);
            const QVariant category = categoryValue();
            // Guarded on its own, so a failure to generate the index leaves the box empty and the
            // remaining defaults are still set.
            if (category.isValid())
                guarded([&] { txtFields[3]->setText(GenerateRegIndex(category.toString())); }, FailurePolicy::Silent);
            IsLoaded = true;
            // Has to follow AddNewDocument(), which clears box 7, where the chosen option's index
            // is kept.
            Option[1]->setChecked(true);
            txtFields[1]->setText(Runtime::DateText(Clock::today()));
            txtFields[2]->setText(Runtime::DateText(Clock::today()));
            // The two key columns are hidden; the user sees just the date and the text of a
            // reminder.
            grdTickler->setColumnHidden(colRastasID, true);
            grdTickler->setColumnHidden(colTicklerID, true);
            DocFormParts::setDateColumnWidth(grdTickler, colTicklerDate, 1000);
            grdTickler->setColumnWidth(colTicklerText, Twips::toPixelsX(5200));
        },
        FailurePolicy::Silent);
}

void frmNewDocument::AddNewDocument()
{
    for (QLineEdit *box : txtFields) {
        // Box 5 keeps its text, so a location already set survives the clearing. The null check
        // covers the unused entry 6.
        if (box && box != txtFields[5])
            box->clear();
    }
    notes->clear();
    // Removing the rows, unlike clearing the model, keeps the column headers. The call after it
    // puts the one empty row back.
    tickler->removeRows(0, tickler->rowCount());
    keepOneNewReminderRow();
    m_stored = false;
}

// The grid always ends in one empty row, where a new reminder is typed.
void frmNewDocument::keepOneNewReminderRow()
{
    // This is -1 for an empty grid, in which case a row is added without looking at any cell.
    const int last = tickler->rowCount() - 1;
    const auto filled = [this](int row) {
        return !tickler->data(tickler->index(row, colTicklerDate)).toString().isEmpty()
               || !tickler->data(tickler->index(row, colTicklerText)).toString().isEmpty();
    };
    // A date or a text alone makes a row filled. With three rows and text in the third, a fourth
    // is added; if the third is blank nothing happens, so repeated calls do no harm.
    if (last < 0 || filled(last)) {
        QList<QStandardItem *> row;
        for (int c = 0; c < 4; ++c)
            row << new QStandardItem;
        // The model takes ownership of the new items.
        tickler->appendRow(row);
    }
}

void frmNewDocument::cmbCategory_Change()
{
    guarded(
        [this] {
            const QVariant value = categoryValue();
            // With no category chosen, the subcategory list and the index stay as they are.
            if (!value.isValid() || value.isNull())
                return;
            // Built from the number: the box's text never reaches the statement.
            bool isNumber = false;
            // "12" gives 12; empty text or "12.5" clears the flag and ends the handler before any
            // statement is built.
            const qint32 category = value.toString().toInt(&isNumber);
            if (!isNumber)
                return;
            requery(Adodc4,
                    QStringLiteral("select SubKategID,KategID,DokSubKategorija from tbl_Sub_Categories where KategID=")
                        + QString::number(category),
                    Db::open());
            // The new list must not start with a subcategory the user did not choose.
            cmbSubCategory->setCurrentIndex(-1);
            // Pending events run here, other handlers included, before the index is proposed. The
            // index below still uses the category read at the start.
            QCoreApplication::processEvents();
            if (IsLoaded)
                txtFields[3]->setText(GenerateRegIndex(QString::number(category)));
        },
        FailurePolicy::Silent);
}

// storeDocument() later reads this box and writes the number to KryptisID.
void frmNewDocument::Option_Click(int index) { txtFields[7]->setText(QString::number(index)); }

// The subcategory's folder wins; a Null there, or no chosen subcategory, falls back to the
// category's. A category has to be chosen before the call, which createWith() checks.
QVariant frmNewDocument::GetDefaultFolder()
{
    const QVariant subCategory = subCategoryValue();
    if (subCategory.isValid()) {
        const QVariant folder = LookupField(QStringLiteral("SubKategID"), QStringLiteral("SubPathToFiles"),
                                            QStringLiteral("tbl_Sub_Categories"), Runtime::CLng(subCategory));
        if (!folder.isNull())
            return folder;
    }
    return LookupField(QStringLiteral("KategID"), QStringLiteral("DokKategDaug"), QStringLiteral("tbl_Document_Categories"),
                       Runtime::CLng(categoryValue()));
}

// One path serves the three Office buttons. The table gives each its creator function, the two
// template fields and the message title; whatever is neither cmdWord nor cmdExcel is handled as
// PowerPoint.
void frmNewDocument::createWith(QPushButton *button)
{
    using Creator = std::optional<QString> (*)(const QString &, const QVariant &, const QVariant &, const QString &,
                                               const QString &);
    struct Variant {
        Creator creator;
        const char *categoryField;
        const char *subCategoryField;
        const char *title;
    };
    static const Variant word{CreateWordDocument, "DokTemplates", "SubDokTemplates", "Unable to create a New Word Document"};
    static const Variant excel{CreateExcelWorkbook, "DokTemplatesExel", "SubDokTemplatesExel",
                               "Unable to create a New Excel Document"};
    static const Variant power{CreatePowerPointPresentation, "DokTemplatesPowPoint", "SubDokTemplatesPowPoint",
                               "Unable to create a New PowerPoint Document"};
    const Variant &v = button == cmdWord ? word : button == cmdExcel ? excel : power;
    const QString title = QLatin1String(v.title);

    guarded([&] {
        const QString noted = QDir::currentPath();
        const QVariant category = categoryValue();
        if (!category.isValid()) {
            MsgBox(QStringLiteral("Select any Category, please!"), vbOKOnly | vbExclamation, title, this);
            return;
        }
        if (txtFields[4]->text().isEmpty()) {
            MsgBox(QStringLiteral("Document Description Required!"), vbOKOnly | vbExclamation, title, this);
            return;
        }
        // A location already present means there is a file, so no second one is made and the box
        // is not overwritten.
        if (txtFields[5]->text().isEmpty()) {
            bool madeIt = guarded(
                [&] {
                    const QVariant subCategory = subCategoryValue();
                    // Unlike the folder, the template has no fallback: once a subcategory is
                    // chosen its own template field is used, even if it is Null.
                    const QVariant templateValue =
                        subCategory.isValid()
                            ? LookupField(QStringLiteral("SubKategID"), QLatin1String(v.subCategoryField),
                                          QStringLiteral("tbl_Sub_Categories"), Runtime::CLng(subCategory))
                            : LookupField(QStringLiteral("KategID"), QLatin1String(v.categoryField),
                                          QStringLiteral("tbl_Document_Categories"), Runtime::CLng(category));
                    const QVariant folder = GetDefaultFolder();
                    const std::optional<QString> path =
                        v.creator(txtFields[4]->text(), folder, templateValue, category.toString(), txtFields[3]->text());
                    // A creator that returns no path leaves the location empty, which is not
                    // treated as a failure.
                    if (path)
                        txtFields[5]->setText(*path);
                },
                [&](const AppError &e) {
                    // Why Office made no file must reach the user; other
                    // failures here end without a word.
                    if (Office::isOfficeError(e))
                        MsgBox(e.description(), vbOKOnly | vbCritical, title, this);
                });
            if (!madeIt)
                return;
        }
        // Puts back the working directory noted at the start, in case making the file changed it.
        QDir::setCurrent(noted);
    });
}

void frmNewDocument::cmdAddExisting_Click()
{
    const QString chosen = DocFormParts::pickExistingDocument(this, QStringLiteral("Select Document"));
    // An empty result means nothing was picked; the location already set is kept.
    if (!chosen.isEmpty())
        txtFields[5]->setText(chosen);
}

// The document goes in first because its new key links the reminders to it. The commit comes after
// the last reminder, so an exception on the way leaves it uncalled. Empty boxes and unselected
// combos are written as Null.
void frmNewDocument::storeDocument()
{
    const Db::Connection db = Db::open();
    Db::Transaction batch(db);
    const qint32 id = db.insertRow(
        QStringLiteral("tbl_Documents"), QStringLiteral("RastasID"),
        {{QStringLiteral("DokGavSiuntData"), dateOrNull(txtFields[1]->text())},
         {QStringLiteral("DokRegistracData"), dateOrNull(txtFields[2]->text())},
         {QStringLiteral("DokRegistracIndeksas"), textOrNull(txtFields[3]->text())},
         {QStringLiteral("DokAntraste"), textOrNull(txtFields[4]->text())},
         {QStringLiteral("DokPastaba"), textOrNull(notes->toPlainText())},
         {QStringLiteral("RastoKel"), textOrNull(txtFields[5]->text())},
         {QStringLiteral("ContactID"), integerOrNull(comboValue(cmbSender, Adodc2, "ContactID"))},
         {QStringLiteral("KategID"), integerOrNull(categoryValue())},
         {QStringLiteral("SubKategID"), integerOrNull(subCategoryValue())},
         {QStringLiteral("KryptisID"), integerOrNull(txtFields[7]->text())}});
    for (int row = 0; row < tickler->rowCount(); ++row) {
        const QString date = tickler->data(tickler->index(row, colTicklerDate)).toString();
        const QString text = tickler->data(tickler->index(row, colTicklerText)).toString();
        // Skips blank rows, including the empty one at the end: two filled rows and the blank one
        // give two inserts. A row with just a date is stored with a Null text.
        if (date.isEmpty() && text.isEmpty())
            continue;
        db.insertRow(QStringLiteral("tbl_Tickler"), QStringLiteral("TicklerID"),
                     {{QStringLiteral("RastasID"), id},
                      {QStringLiteral("TicklerDate"), dateOrNull(date)},
                      {QStringLiteral("TicklerText"), textOrNull(text)}});
    }
    batch.commit();
    // Set after the commit, so the box never shows the key of a document that was not stored.
    txtFields[0]->setText(QString::number(id));
}

void frmNewDocument::cmdOK_Click()
{
    // A failed store keeps the dialog open and the counter where it was.
    if (!guarded([this] { storeDocument(); },
                 [this](const AppError &e) { MsgBox(e.description(), vbOKOnly, QString(), this); }))
        return;
    // Set before unload(), which derives the dialog's result from it.
    m_stored = true;
    // Guarded separately because the document is already stored: if this failure kept the dialog
    // open, pressing OK again would register the document twice.
    guarded([] { AdvanceDayCounter(); });
    unload();
}

void frmNewDocument::cmdCancel_Click() { unload(); }

// Escape and the window's close button arrive here. Going through the Cancel button leads them to
// unload(), so the instance is released as well.
void frmNewDocument::reject() { cmdCancel->click(); }

void frmNewDocument::unload()
{
    // From here on a category change no longer writes a new index.
    IsLoaded = false;
    releaseInstance(this);
    DocFormParts::endUnloading(this, m_stored ? Accepted : Rejected);
}

// enterMove() decides from the watched object what Enter does: in the grid it moves on through the
// date and text columns, in a field it goes to the next control. The result tells eventFilter()
// whether the key was used up.
bool frmNewDocument::handleEnter(QObject *watched)
{
    const DocFormParts::EnterMove move = DocFormParts::enterMove(this, watched, txtFields, notes, grdTickler);
    if (move == DocFormParts::EnterMove::Grid)
        DocFormParts::reminderGridEnter(grdTickler, colTicklerDate, colTicklerText,
                                        [this](int) { keepOneNewReminderRow(); });
    else if (move == DocFormParts::EnterMove::NextField)
        focusNextChild();
    return move != DocFormParts::EnterMove::None;
}

bool frmNewDocument::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter pressed together with a key such as Ctrl or Shift is not handled here and goes on
        // to the base class, as does Enter in a widget that handleEnter() does not recognise.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier
            && handleEnter(watched))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
