#pragma once
// The window commands of the dialogs and reports that the main window's menus,
// toolbar and drops open. Start-up registers them once before the main window
// is built; tests that drive the whole program do the same.
#include "contacts/contactwindows.h"
#include "editing/frmcategory.h"
#include "editing/frmcopyfile.h"
#include "editing/frmnew.h"
#include "editing/frmnewcategory.h"
#include "editing/frmnewdocument.h"
#include "editing/frmrelated.h"
#include "editing/frmreldescr.h"
#include "reports/reportcommands.h"

inline void RegisterWindowCommands()
{
    frmNewDocument::registerCommand();
    frmCopyFile::registerCommand();
    frmCategory::registerCommand();
    frmNewCategory::registerCommand();
    frmNew::registerCommand();
    frmRelated::registerCommand();
    frmRelDescr::registerCommand();
    ContactWindows::registerCommands();
    ReportCommands::registerCommands();
}
