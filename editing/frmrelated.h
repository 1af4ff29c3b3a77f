#pragma once
// The New Related Document dialog: files a new related document under the
// document selected in the main window, with a file made from Word, Excel or
// PowerPoint or an existing file picked.
//
// One instance per process at a time: instance() loads it (a file drop sets
// its location box first), showModal() shows it and unloads it when it closes.
#include "core/singledialog.h"
#include "editing/relateddocdialog.h"

class frmRelated : public RelatedDocDialog, public SingleDialog<frmRelated, DialogEnd::Unload>
{
    Q_OBJECT
    friend SingleDialog;

public:
    // Shows the dialog modally over owner; a failed loading is reported as
    // the rows' data error and shows nothing.
    static void showModal(QWidget *owner);
    // The same, with a dropped file's path in the location box.
    static void showModalWithFile(const QString &path, QWidget *owner);

    // Lets the main window's commands show the dialog.
    static void registerCommand();

private:
    explicit frmRelated(QWidget *parent);
    void Form_Load();
    void AddNewRelated();
    void createWith(QPushButton *button);
    void cmdAddExisting_Click();
    void unloaded() override;

    QPushButton *cmdWord = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdPower = nullptr;
    QPushButton *cmdAddExisting = nullptr;
};
