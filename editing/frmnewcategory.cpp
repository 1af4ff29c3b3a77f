/*
 * Runs the dialog that creates a category and then, once that category has a key, its
 * subcategories. Loading opens a connection, binds to an empty result and inserts a blank row; the
 * grid is bound to the current category's key whenever that row is set up again. Adding a
 * subcategory saves the category first and rebinds to the saved row, while OK saves and closes.
 * The button handlers run inside guarded(), so a failed save ends there and the dialog stays open
 * with what was typed.
 */
#include "frmnewcategory.h"

#include "core/batchtable.h"
#include "core/guard.h"
#include "core/windowcommands.h"
#include "editing/subcategorygrid.h"
#include "platform/apperror.h"
#include "platform/controls.h"
#include "platform/messagebox.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// No category row is read: the dialog starts with a new one.
const QString kNoCategory = QStringLiteral("KategID IS NULL");

void showDataError(const AppError &error) { MsgBox(QStringLiteral("Data error event hit err:") + error.description()); }
}  // namespace

// The category rows that cannot be read at load are the data control's own
// error.
void frmNewCategory::showModal(QWidget *owner) { showModalWith(owner, {}, showDataError); }

void frmNewCategory::registerCommand()
{
    registerWindowCommand(QStringLiteral("frmNewCategory"), [](QWidget *owner) { showModal(owner); });
}

// The controls placed here already exist when this body runs, because the base class constructor
// comes first. Positions and sizes are in twips and are converted to pixels.
frmNewCategory::frmNewCategory(QWidget *parent)
    : CategoryEditor(QStringLiteral("frmNewCategory"), QStringLiteral("Add New Category of Document"),
                     QStringLiteral("cmdAddSub"), QStringLiteral("cmdOK"), parent)
{
    setWindowIcon(QIcon::fromTheme(QStringLiteral("folder-new"), QIcon(QStringLiteral(":/icons/snow.ico"))));
    Twips::setGeometry(txtFields[1], 1950, 90, 3375, 285);
    Twips::setGeometry(txtFields[2], 1950, 450, 1185, 285);
    Twips::setGeometry(cmdPath, 90, 810, 1770, 285);
    Twips::setGeometry(cmdtemplateWord, 90, 1166, 1770, 285);
    Twips::setGeometry(cmdTemplateExcel, 90, 1522, 1770, 285);
    Twips::setGeometry(cmdTemplatePP, 90, 1880, 1770, 285);
    // The four path boxes sit 360 twips apart, level with their buttons: box 3 at 810, box 4 at
    // 1170, box 6 at 810 + 3 * 360 = 1890.
    for (int i = 3; i <= 6; ++i)
        Twips::setGeometry(txtFields[i], 1950, 810 + (i - 3) * 360, 3375, 285);
    Twips::setGeometry(m_addButton, 90, 4320, 1950, 300);
    Twips::setGeometry(cmdDelete, 2100, 4320, 1950, 300);
    Twips::setGeometry(cmdCancel, 5370, 4320, 1200, 300);
    Twips::setGeometry(m_okButton, 4140, 4320, 1200, 300);
    Twips::setGeometry(grdDataGrid, 120, 2250, 6705, 1875);
    Twips::setGeometry(txtFields[0], 3390, 450, 915, 285);
    Twips::setGeometry(lblLabel1, 90, 90, 1815, 255);
    Twips::setGeometry(lblLabel2, 90, 430, 1815, 255);

    const QList<QWidget *> tabOrder = {txtFields[1], txtFields[2], cmdPath, cmdtemplateWord, cmdTemplateExcel,
                                       cmdTemplatePP, txtFields[3], txtFields[4], txtFields[5], txtFields[6],
                                       m_addButton, cmdDelete, cmdCancel, m_okButton, grdDataGrid, txtFields[0]};
    // Each call puts the second widget right after the first, so the pairs have to be linked from
    // front to back.
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    setGeometry(Twips::toPixelsX(1110), Twips::toPixelsY(345), Twips::toPixelsX(7185), Twips::toPixelsY(4710));

    connect(m_addButton, &QPushButton::clicked, this, [this] { guarded([this] { cmdAddSub_Click(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { guarded([this] { cmdDelete_Click(); }); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { guarded([this] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { guarded([this] { cmdCancel_Click(); }); });
    connect(m_grid, &SubCategoryGrid::enterPressed, this, [this] { guarded([this] { grdDataGrid_KeyPress(); }); });
}

// The connection has to be open before anything is bound to it. The change flag is cleared last,
// so setting up the blank row does not count as an edit.
void frmNewCategory::Form_Load()
{
    m_connection = Db::open(Db::ConnectionForm::Category);
    bindCategory(kNoCategory);
    AddNewCategoryRecord();
    bDetailsChanged = false;
}

void frmNewCategory::AddNewCategoryRecord()
{
    guarded([this] {
        m_category->insertRow(0);
        showCategoryRow();
        datPrimaryRS_MoveComplete();
    });
}

// The grid follows the current category row, on a connection taken from the
// options afresh.
void frmNewCategory::datPrimaryRS_MoveComplete()
{
    m_connection = Db::open(Db::ConnectionForm::Category);
    BindSubCategories();
}

void frmNewCategory::BindSubCategories() { m_grid->bind(m_connection, categoryKey()); }

void frmNewCategory::RefreshSubCategoryGrid()
{
    guarded([this] { BindSubCategories(); });
}

// The save has to come first: it gives the category its key, from which the filter is built (key
// 12 gives "KategID = 12"). If it fails, the steps after it are skipped and the row shown stays
// bound as before.
bool frmNewCategory::SaveNewCategory()
{
    return guarded([this] {
        saveCategoryAndRows();
        // The row just saved becomes current, which binds the grid to it.
        bindCategory(QStringLiteral("KategID = ") + QString::number(categoryKey().toInt()));
        showCategoryRow();
        datPrimaryRS_MoveComplete();
    });
}

void frmNewCategory::cmdAddSub_Click()
{
    // Without a saved category there is no key for a subcategory row; after
    // a failed save the rows typed stay as they are.
    if (!SaveNewCategory() || categoryKey().isNull())
        return;
    m_grid->setNewRowLine(true);
    m_grid->startNewRow(categoryKey());
}

void frmNewCategory::cmdDelete_Click() { deleteSubCategory(); }

// A failing save leaves before accept(), so the dialog closes with success only after the rows are
// stored.
void frmNewCategory::cmdOK_Click()
{
    saveCategoryAndRows();
    accept();
}

// close() sends a close event, the same route as the window's own close button.
void frmNewCategory::cmdCancel_Click() { close(); }

void frmNewCategory::applyAndClose() { cmdOK_Click(); }

void frmNewCategory::refreshAfterGridChoice() { RefreshSubCategoryGrid(); }

void frmNewCategory::grdDataGrid_KeyPress()
{
    m_grid->setNewRowLine(false);
    grdDataGrid->setFocus();
    m_grid->moveRight();
}

bool frmNewCategory::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a text box moves on to the next control.
    if (event->type() == QEvent::KeyPress && txtFields.contains(static_cast<QLineEdit *>(watched))) {
        // The cast above serves the pointer comparison alone; nothing is read through it, so it
        // does no harm when the watched object is no text box.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Returning true consumes the key, which would otherwise go on to the dialog and could
            // press its default button.
            return true;
        }
    }
    return CategoryEditor::eventFilter(watched, event);
}
