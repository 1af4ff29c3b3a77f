#pragma once
// The Category dialog: the category of the selection state (glCategoryID)
// with its folder and templates, and its subcategories in a grid.
#include "core/singledialog.h"
#include "editing/categoryeditor.h"

class frmCategory : public CategoryEditor, public SingleDialog<frmCategory>
{
    Q_OBJECT

public:
    // Makes the main window's Category Options commands open it.
    static void registerCommand();

private:
    friend SingleDialog;
    explicit frmCategory(QWidget *parent = nullptr);
    void Form_Load();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void cmdCancel_Click();
    void refreshAfterGridChoice() override;
    void RefreshCategoryData();
    void applyAndClose() override;

    QString categoryFilter() const;

    bool bAddingSubCategory = false;
};
