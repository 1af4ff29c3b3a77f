#pragma once
// The Description of Related Document dialog: edits the description, the
// send/receive date and the sender or receiver of the related document
// selected in the main window's related list.
//
// One instance per process at a time: instance() loads it, showModal() shows
// it and unloads it when it closes.
#include "core/singledialog.h"
#include "editing/relateddocdialog.h"

class frmRelDescr : public RelatedDocDialog, public SingleDialog<frmRelDescr, DialogEnd::Unload>
{
    Q_OBJECT
    friend SingleDialog;

public:
    // Shows the dialog modally over owner; a failed loading is reported as
    // the rows' data error and shows nothing.
    static void showModal(QWidget *owner);

    // Lets the main window's commands show the dialog.
    static void registerCommand();

private:
    explicit frmRelDescr(QWidget *parent);
    void Form_Load();
    void unloaded() override;
};
