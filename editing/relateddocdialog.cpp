/*
 * Holds the boxes, the single row and the closing logic that both related-document dialogs share.
 * A derived dialog calls openRows(), fills the boxes with showRow() and ends its loading with
 * markClean(), which clears the unsaved-edits mark and takes a snapshot. Edits stay in the boxes
 * until OK, when sendRow() converts them into row 0 of datPrimaryRS and submits the batch. OK,
 * Cancel, Escape and the close box all end in unload(), which lets the derived class release its
 * instance before the dialog is closed.
 */
#include "relateddocdialog.h"

#include "editing/boxvalues.h"
#include "editing/datacombo.h"
#include "editing/docformparts.h"

#include "core/batchtable.h"
#include "core/escapequestion.h"
#include "core/guard.h"
#include "core/selection.h"
#include "platform/apperror.h"
#include "platform/controls.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kRowsQuery =
    QStringLiteral("select RastasID,SubDocDescript,SubRastasID,SubRastGavimoData,ContactID,SubRastoKelias "
                   "from tbl_Sub_Documents");
// Runs with the engine's collateNames() after the name.
const QString kContactsQuery = QStringLiteral("SELECT ContactID,FullName from tbl_Contacts order by FullName");

QLabel *label(const QString &name, const QString &caption, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// Read-only boxes take the button face's colour, so they read as not for typing.
void showAsReadOnly(QWidget *box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a QDialog push buttons are auto-default otherwise, and Enter in a one-line box would
    // click one of them.
    b->setAutoDefault(false);
    // Sizes are given in twips, 1440 to the inch: at 96 dots per inch, 1215 by 315 comes to 81 by
    // 21 pixels.
    b->setMinimumSize(Twips::toPixelsX(1215), Twips::toPixelsY(315));
    return b;
}
}  // namespace

// locationIndex must differ from 0, 1, 2 and 3, which are taken by the parent's key, the
// description, the row's own key and the date. The derived dialogs pass 4 and 5.
RelatedDocDialog::RelatedDocDialog(const QString &name, const QString &caption, int locationIndex, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint)
                   & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *page = new QWidget;
    // The tab has no caption; the blanks give it some width.
    SSTab1->addTab(page, QString(10, QLatin1Char(' ')));
    SSTab1->setElideMode(Qt::ElideNone);
    SSTab1->setUsesScrollButtons(false);
    m_tabLayout = new QGridLayout(page);

    txtParent = new QPlainTextEdit(page);
    txtParent->setObjectName(QStringLiteral("txtParent"));
    // Makes Tab move to the next control instead of being taken by the text box, so the dialogs'
    // tab order works.
    txtParent->setTabChangesFocus(true);
    txtParent->setReadOnly(true);
    txtParent->setFixedHeight(Twips::toPixelsY(600));
    showAsReadOnly(txtParent);

    m_description = new QPlainTextEdit(page);
    m_description->setObjectName(QStringLiteral("txtFields(1)"));
    m_description->setTabChangesFocus(true);
    m_description->setFixedHeight(Twips::toPixelsY(600));

    // Number 1 is missing because the description is a multi-line box of another class, kept in
    // m_description.
    for (int index : {0, 2, 3, locationIndex}) {
        auto *box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
        m_boxes.append({index, box});
        // Fires for text set by code as well as for typing, which is why loading has to finish
        // with markClean().
        connect(box, &QLineEdit::textChanged, this, [this] { IsDirty = true; });
        // These two carry keys and are not placed in the grid; left visible, they would lie over
        // the page's corner.
        if (index == 0 || index == 2)
            box->hide();
        if (index == locationIndex)
            m_location = box;
    }
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] { IsDirty = true; });
    // Stops typing only: setText() from a file drop or a button still works and still raises the
    // unsaved-edits mark.
    m_location->setReadOnly(true);
    m_location->setToolTip(QStringLiteral("Location of File"));
    showAsReadOnly(m_location);

    cmbContact = new DataCombo(QStringLiteral("cmbContact"), page);
    cmbContact->setPlaceholderText(QStringLiteral("Select a Contact"));
    connect(cmbContact, &DataCombo::boundValueChanged, this, [this] { IsDirty = true; });

    // Found again by its number because the loop above keeps no pointer of its own to it. The list
    // there contains 3, so it is not null below.
    QLineEdit *date = nullptr;
    for (const auto &[index, box] : m_boxes)
        if (index == 3)
            date = box;
    m_tabLayout->addWidget(label(QStringLiteral("Label1"), QStringLiteral("Parent Document:"), page), 0, 0);
    m_tabLayout->addWidget(txtParent, 0, 1);
    m_tabLayout->addWidget(label(QStringLiteral("lblLabels(1)"), QStringLiteral("Related Document Description:"), page),
                           1, 0);
    m_tabLayout->addWidget(m_description, 1, 1);
    m_tabLayout->addWidget(label(QStringLiteral("lblLabels(3)"), QStringLiteral("Send/Receive Date:"), page), 2, 0);
    m_tabLayout->addWidget(date, 2, 1, Qt::AlignLeft);
    m_tabLayout->addWidget(label(QStringLiteral("lblLabels(4)"), QStringLiteral("Sender/Receiver:"), page), 3, 0);
    m_tabLayout->addWidget(cmbContact, 3, 1, Qt::AlignLeft);
    m_tabLayout->addWidget(label(QStringLiteral("lblLabels(5)"), QStringLiteral("Location:"), page), 4, 0);
    m_tabLayout->addWidget(m_location, 4, 1);
    date->setMinimumWidth(Twips::toPixelsX(2235));
    cmbContact->setMinimumWidth(Twips::toPixelsX(2265));
    m_description->setMinimumWidth(Twips::toPixelsX(3765));

    cmdOK = button(QStringLiteral("cmdOK"), QStringLiteral("OK"), this);
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);
    // Clicks go through guarded() because an error must not travel out of a slot into Qt's event
    // loop.
    connect(cmdOK, &QPushButton::clicked, this, [this] { guarded([this] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { guarded([this] { cmdCancel_Click(); }); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    // The window follows the layout's size hint and cannot be resized by hand, so it also makes
    // room for controls a derived dialog adds to the tab.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The window sees Escape before any of its controls.
    qApp->installEventFilter(this);
}

RelatedDocDialog::~RelatedDocDialog() { qApp->removeEventFilter(this); }

bool RelatedDocDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the application and sees events of all its objects. The widget test must
    // come before the cast below.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // isAncestorOf() is true only within the same window, so Escape in a message box opened
        // over this dialog is left to that box.
        if (widget == this || isAncestorOf(widget)) {
            guarded([this] { escapePressed(); });
            // Swallowing the key keeps QDialog's own Escape handling from calling reject(), which
            // would unload without the question.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Static and without an owner window, since it reports a loading that left no dialog to show.
void RelatedDocDialog::reportDataError(const AppError &error)
{
    MsgBox(QStringLiteral("Data error event hit err:") + error.description());
}

// A number that belongs to no box gives empty text, and setFieldText() ignores such a number.
QString RelatedDocDialog::fieldText(int index) const
{
    if (index == 1)
        return m_description->toPlainText();
    for (const auto &[number, box] : m_boxes)
        if (number == index)
            return box->text();
    return QString();
}

void RelatedDocDialog::setFieldText(int index, const QString &text)
{
    if (index == 1) {
        m_description->setPlainText(text);
        return;
    }
    for (const auto &[number, box] : m_boxes)
        if (number == index)
            box->setText(text);
}

void RelatedDocDialog::openRows(const QString &filter)
{
    // The connection is kept in a member, as the table goes on using it when OK submits the batch.
    m_db = Db::open();
    datPrimaryRS = new BatchTable(m_db, this);
    datPrimaryRS->setObjectName(QStringLiteral("datPrimaryRS"));
    datPrimaryRS->setTable(QStringLiteral("tbl_Sub_Documents"));
    // Table and filter have to be set before selectRows() reads the rows.
    datPrimaryRS->setFilter(filter);
    datPrimaryRS->selectRows();
    cmbContact->fill(m_db, kContactsQuery + m_db.collateNames(), QStringLiteral("FullName"), QStringLiteral("ContactID"));
}

void RelatedDocDialog::showRow()
{
    // Also covers a call before openRows(), when the table pointer is still null. An empty record
    // then stands in for the row.
    const bool hasRow = datPrimaryRS && datPrimaryRS->rowCount() > 0;
    const QSqlRecord row = hasRow ? datPrimaryRS->record(0) : QSqlRecord();
    setFieldText(0, BoxValues::text(row.value(QStringLiteral("RastasID"))));
    setFieldText(1, BoxValues::text(row.value(QStringLiteral("SubDocDescript"))));
    setFieldText(2, BoxValues::text(row.value(QStringLiteral("SubRastasID"))));
    setFieldText(3, BoxValues::dateText(row.value(QStringLiteral("SubRastGavimoData"))));
    cmbContact->setBoundValue(row.value(QStringLiteral("ContactID")));
    m_location->setText(BoxValues::text(row.value(QStringLiteral("SubRastoKelias"))));
}

// What the boxes hold, by the column they show.
QList<QPair<QString, QVariant>> RelatedDocDialog::shownFields() const
{
    // The order must stay fixed, because sendRow() compares with the snapshot by position.
    // SubRastasID is left out: it is the row's own key and is not written from its box.
    return {{QStringLiteral("RastasID"), fieldText(0)},
            {QStringLiteral("SubDocDescript"), fieldText(1)},
            {QStringLiteral("SubRastGavimoData"), fieldText(3)},
            {QStringLiteral("ContactID"), cmbContact->boundValue()},
            {QStringLiteral("SubRastoKelias"), m_location->text()}};
}

void RelatedDocDialog::markClean()
{
    m_shownAtLoad = shownFields();
    IsDirty = false;
}

// The boxes' values into the row, then the batch.
void RelatedDocDialog::sendRow()
{
    // Makes up for an insert that failed during loading; without it a new document would have no
    // row to fill.
    if (m_newRow && datPrimaryRS->rowCount() == 0)
        datPrimaryRS->insertRow(0);
    if (datPrimaryRS->rowCount() == 0)
        return;  // the row to edit is gone: nothing to send
    const QList<QPair<QString, QVariant>> shown = shownFields();
    for (int i = 0; i < shown.size(); ++i) {
        const auto &[column, value] = shown[i];
        // In a stored row an unchanged box is skipped, so its column keeps the stored value
        // instead of one converted back from text. If only the description was edited, i = 1 alone
        // is written. A new row skips nothing.
        if (!m_newRow && i < m_shownAtLoad.size() && m_shownAtLoad[i].second == value)
            continue;
        // The boxes hold text, so each value is converted to suit its column; the contact is
        // passed on as the combo's bound value.
        QVariant stored;
        if (column == QLatin1String("RastasID"))
            stored = BoxValues::numberOrNull(value.toString());
        else if (column == QLatin1String("SubRastGavimoData"))
            stored = BoxValues::dateOrNull(value.toString());
        else if (column == QLatin1String("ContactID"))
            stored = value;
        else
            stored = BoxValues::textOrNull(value.toString());
        datPrimaryRS->setData(datPrimaryRS->index(0, datPrimaryRS->fieldIndex(column)), stored);
    }
    datPrimaryRS->submitBatch();
    // The key is known only after the batch was submitted, so the hidden box receives it here.
    if (m_newRow && !datPrimaryRS->insertedKeys().isEmpty())
        setFieldText(2, QString::number(datPrimaryRS->insertedKeys().constFirst()));
}

void RelatedDocDialog::cmdOK_Click()
{
    // A new row belongs to the document selected in the main window; a row
    // being edited keeps the parent it has.
    if (m_newRow)
        setFieldText(0, QString::number(glDocumentID));
    // On failure the message appears and the dialog stays open with the edits in its boxes, ready
    // for another OK or Cancel.
    const bool sent = guarded([this] { sendRow(); }, [this](const AppError &error) {
        MsgBox(error.description(), vbOKOnly, QString(), this);
    });
    if (sent)
        unload();
}

void RelatedDocDialog::cmdCancel_Click() { unload(); }

void RelatedDocDialog::escapePressed()
{
    // Both outcomes run the buttons' own handlers, so applying from here stays open on a failed
    // save just as OK does.
    EscapeWithChanges(IsDirty,
                      QStringLiteral("You have details changes that have not applied.\r\n\r\n"
                                     "Do you want to apply these now?"),
                      this, [this] { cmdOK_Click(); }, [this] { cmdCancel_Click(); });
}

// The close box unloads without a question, as Cancel does.
void RelatedDocDialog::reject() { unload(); }

void RelatedDocDialog::unload()
{
    // reject() leads back here, so the flag keeps a second call from releasing the instance and
    // ending the dialog twice.
    if (m_unloading)
        return;
    m_unloading = true;
    unloaded();
    // The result is Rejected after OK as well, so it does not tell a caller whether the row was
    // sent.
    DocFormParts::endUnloading(this, Rejected);
}
