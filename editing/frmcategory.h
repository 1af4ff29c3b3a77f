#pragma once
// The Category dialog: the category of the selection state (glCategoryID)
// with its folder and templates, and its subcategories in a grid.
#include "editing/categoryeditor.h"

class frmCategory : public CategoryEditor
{
    Q_OBJECT

public:
    // The one instance, loaded afresh after each closing.
    static frmCategory *instance();
    static bool exists();
    // Loads the dialog and shows it modally; a failed loading is reported
    // and shows nothing.
    static void showModal(QWidget *owner = nullptr);
    // Makes the main window's Category Options commands open it.
    static void registerCommand();

private:
    explicit frmCategory(QWidget *parent = nullptr);
    void Form_Load();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void cmdCancel_Click();
    void grdDataGrid_DblClick();
    void RefreshCategoryData();
    void applyAndClose() override;

    QString categoryFilter() const;

    bool bAddingSubCategory = false;
};
