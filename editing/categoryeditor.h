#pragma once
// What the two category dialogs share: the category's seven boxes over its
// row, the subcategory grid, the pickers of folders and templates, the
// layout rule, the grid's double-click choices, template opening and the
// Escape question.
#include "core/database.h"

#include <QDialog>
#include <QList>
#include <QVariant>

class BatchTable;
class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;
class QTableView;
class SubCategoryGrid;

class CategoryEditor : public QDialog
{
    Q_OBJECT

protected:
    // The names of the add and OK buttons differ between the dialogs.
    CategoryEditor(const QString &name, const QString &caption, const QString &addName, const QString &okName,
                   QWidget *parent);

    // The category row: filter selects it (or nothing, for a new one).
    void bindCategory(const QString &filter);
    // Shows the row in the boxes; with keepTyped, a box the user changed
    // keeps its text.
    void showCategoryRow(bool keepTyped = false);
    // Puts the boxes' texts into the category row (an empty box is Null);
    // only fields whose text changed count as changed.
    void boxesIntoCategoryRow();
    // Writes the category row, then the grid's pending rows, in one batch.
    // A new category shows its key afterwards. On failure nothing is
    // written: the row is as the register holds it (or new again), boxes the
    // user changed keep their text, grid rows not yet sent stay pending.
    void saveCategoryAndRows();
    // Delete SubCategory: the current row goes after a question naming it.
    void deleteSubCategory();
    // The category's key in the hidden box, or Null when it has none yet.
    QVariant categoryKey() const;

    // Pickers of the category's fields: the choice goes into the box and the
    // current folder comes back.
    void cmdPath_Click();
    void cmdtemplateWord_Click();
    void cmdTemplateExcel_Click();
    void cmdTemplatePP_Click();
    void txtFields_Change(int index);
    void txtFields_DblClick(int index);

    // Steps shared by the grid's double-clicks: sets glCategoryID, notes the
    // current row, and by the current column picks a folder or a template
    // (written into the cell) or opens the template the cell names. True
    // when something was chosen or opened; folder is the current folder
    // remembered before, where file-open dialogs start.
    bool gridDoubleClickChoice(const QString &folder);
    // The grid's double-click: after a choice the pending rows are written,
    // the grid is read again (refreshAfterGridChoice) and the row stays
    // current.
    void grdDataGrid_DblClick();
    virtual void refreshAfterGridChoice() = 0;
    void openTemplate(const QString &path, const QString &folder);

    // The layout rule, run on every resize.
    void Form_Resize();
    void keepControlsWhole();
    // Escape: closes at once, or asks first when details were changed.
    void escapePressed();
    virtual void applyAndClose() = 0;
    void setEscapeHandled(bool handled);

    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

    QList<QLineEdit *> txtFields;  // 0 the hidden key, 1 to 6 the category's fields
    QLabel *lblLabel1;
    QLabel *lblLabel2;
    QPushButton *cmdPath;
    QPushButton *cmdtemplateWord;
    QPushButton *cmdTemplateExcel;
    QPushButton *cmdTemplatePP;
    QPushButton *m_addButton;
    QPushButton *m_okButton;
    QPushButton *cmdDelete;
    QPushButton *cmdCancel;
    QTableView *grdDataGrid;

    Db::Connection m_connection;
    BatchTable *m_category = nullptr;
    SubCategoryGrid *m_grid;
    QVariant vLastBookmark;
    bool bDetailsChanged = false;

private:
    void pickTemplate(int index, const QString &title, const QString &label, const QString &pattern);
    // The file-open dialog for a template; the empty text when cancelled.
    QString askTemplate(const QString &title, const QString &label, const QString &pattern, const QString &folder);
    QShortcut *m_escape;
};
