#pragma once
// The Add New Category of Document dialog: a new category with its folder and
// templates; once it is saved, its subcategories in a grid.
#include "core/singledialog.h"
#include "editing/categoryeditor.h"

class frmNewCategory : public CategoryEditor, public SingleDialog<frmNewCategory>
{
    Q_OBJECT

public:
    // Loads the dialog and shows it modally; a failed loading is reported
    // as the data control's error and shows nothing.
    static void showModal(QWidget *owner = nullptr);
    // Makes the main window's New Category commands open it.
    static void registerCommand();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend SingleDialog;
    explicit frmNewCategory(QWidget *parent = nullptr);
    void Form_Load();
    void AddNewCategoryRecord();
    // Saves the category (and rows started in the grid); false after a
    // failure, which is shown.
    bool SaveNewCategory();
    void BindSubCategories();
    void RefreshSubCategoryGrid();
    void datPrimaryRS_MoveComplete();
    void cmdAddSub_Click();
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void refreshAfterGridChoice() override;
    void grdDataGrid_KeyPress();
    void applyAndClose() override;
};
