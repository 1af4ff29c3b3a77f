/*
 * Lays out the category dialog and connects its buttons to loading, editing and saving. Form_Load
 * opens the connection and binds first the category and then its subcategory grid, both by
 * glCategoryID, which therefore has to be set before the dialog loads. Typing in the grid sets
 * bDetailsChanged; a completed save or a fresh load clears it. The controls and the saving itself
 * come from the CategoryEditor base.
 */
#include "frmcategory.h"

#include "core/batchtable.h"
#include "core/guard.h"
#include "core/selection.h"
#include "core/windowcommands.h"
#include "editing/subcategorygrid.h"
#include "platform/controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace {

// The design's grid widths of columns 2 to 5, until the first layout.
const QList<int> kLoadWidths = {1760, 2000, 2000, 2000};
}  // namespace

void frmCategory::registerCommand()
{
    registerWindowCommand(QStringLiteral("frmCategory"), [](QWidget *owner) { showModal(owner); });
}

frmCategory::frmCategory(QWidget *parent)
    : CategoryEditor(QStringLiteral("frmCategory"), QStringLiteral("Category"), QStringLiteral("cmdAdd"),
                     QStringLiteral("cmdClose"), parent)
{
    Twips::setGeometry(txtFields[0], 2970, 420, 150, 285);
    Twips::setGeometry(lblLabel1, 90, 90, 1815, 255);
    Twips::setGeometry(txtFields[1], 1935, 90, 2625, 285);
    Twips::setGeometry(lblLabel2, 90, 430, 1815, 255);
    Twips::setGeometry(txtFields[2], 1935, 450, 915, 285);
    // The four rows are 360 twips apart: field 3 sits at 810, field 4 at 1170 and field 6 at 1890,
    // close to the buttons placed beside them below.
    for (int i = 3; i <= 6; ++i)
        Twips::setGeometry(txtFields[i], 1935, 810 + (i - 3) * 360, 6855, 285);
    Twips::setGeometry(grdDataGrid, 90, 2250, 7000, 1875);
    Twips::setGeometry(cmdPath, 90, 810, 1770, 285);
    Twips::setGeometry(cmdtemplateWord, 90, 1166, 1770, 285);
    Twips::setGeometry(cmdTemplateExcel, 90, 1522, 1770, 285);
    Twips::setGeometry(cmdTemplatePP, 90, 1880, 1770, 285);
    Twips::setGeometry(m_addButton, 90, 4320, 1905, 300);
    Twips::setGeometry(m_okButton, 4560, 4325, 1200, 300);
    Twips::setGeometry(cmdDelete, 2070, 4320, 1905, 300);
    Twips::setGeometry(cmdCancel, 5970, 4320, 1200, 300);
    for (int i = 4; i <= 6; ++i)
        txtFields[i]->setToolTip(QStringLiteral("To edit template double click this field"));

    const QList<QWidget *> tabOrder = {txtFields[0], txtFields[1], txtFields[2], txtFields[3], txtFields[4],
                                       txtFields[5], txtFields[6], grdDataGrid, cmdPath, cmdtemplateWord,
                                       cmdTemplateExcel, cmdTemplatePP, m_addButton, m_okButton, cmdDelete, cmdCancel};
    // Qt sets the order pair by pair, so each call links a widget to the one after it. A control
    // added to the dialog has to go into this list at its place.
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    setGeometry(Twips::toPixelsX(1110), Twips::toPixelsY(345), Twips::toPixelsX(7185), Twips::toPixelsY(4695));

    // Each handler runs inside guarded, so that an error it raises is dealt with there and does
    // not escape into Qt's event loop.
    connect(m_addButton, &QPushButton::clicked, this, [this] { guarded([this] { cmdAdd_Click(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { guarded([this] { cmdDelete_Click(); }); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { guarded([this] { cmdClose_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { guarded([this] { cmdCancel_Click(); }); });
    connect(m_grid, &SubCategoryGrid::cellTyped, this, [this] { bDetailsChanged = true; });
}

QString frmCategory::categoryFilter() const
{
    return QStringLiteral("KategID=") + QString::number(glCategoryID);
}

void frmCategory::Form_Load()
{
    m_connection = Db::open(Db::ConnectionForm::Category);
    bindCategory(categoryFilter());
    showCategoryRow();
    m_grid->bind(m_connection, glCategoryID, kLoadWidths);
    // The flags are reset after the binding, so a change noted while the grid was being filled
    // does not count as the user's edit.
    bDetailsChanged = false;
    bAddingSubCategory = false;
    m_grid->setNewRowLine(false);
}

void frmCategory::cmdAdd_Click()
{
    // The new-row line is switched on before the row is started; Form_Load switches it off, so it
    // shows only once a subcategory is being added. The new row is given the current category's
    // key.
    m_grid->setNewRowLine(true);
    m_grid->startNewRow(glCategoryID);
    bAddingSubCategory = true;
    // From now on Escape is the focused control's.
    setEscapeHandled(false);
}

void frmCategory::cmdDelete_Click() { deleteSubCategory(); }

void frmCategory::cmdClose_Click()
{
    // Saving comes first: if it raises, the flags keep their state and accept is not reached, so
    // the dialog stays open with what was typed.
    saveCategoryAndRows();
    bAddingSubCategory = false;
    bDetailsChanged = false;
    accept();
}

void frmCategory::cmdCancel_Click() { close(); }

void frmCategory::applyAndClose() { cmdClose_Click(); }

void frmCategory::refreshAfterGridChoice()
{
    // The data is read again before the layout runs, so the sizes are worked out for the rows now
    // shown.
    RefreshCategoryData();
    Form_Resize();
}

void frmCategory::RefreshCategoryData()
{
    bindCategory(categoryFilter());
    // Category changes typed and not yet saved survive the re-reading.
    showCategoryRow(true);
    // Bound on the connection that Form_Load opened, this time without the design widths, which
    // serve only the first load.
    m_grid->bind(m_connection, glCategoryID);
}
