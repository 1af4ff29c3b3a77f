#include "browser/form2.h"
#include "contacts/contactwindows.h"
#include "core/database.h"
#include "core/guard.h"
#include "core/options.h"
#include "editing/frmcategory.h"
#include "editing/frmcopyfile.h"
#include "editing/frmnew.h"
#include "editing/frmnewcategory.h"
#include "editing/frmnewdocument.h"
#include "editing/frmrelated.h"
#include "editing/frmreldescr.h"
#include "reports/reportcommands.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("parchmoria"));

    // First run: the options key with its first values, and an empty
    // default register when none is there.
    guarded([] {
        EnsureFirstRunOptions();
        const QString defaultRegister = DefaultRegisterPath();
        if (!QFileInfo::exists(defaultRegister))
            Db::createSQLiteRegister(defaultRegister);
    });

    frmNewDocument::registerCommand();
    frmCopyFile::registerCommand();
    frmCategory::registerCommand();
    frmNewCategory::registerCommand();
    frmNew::registerCommand();
    frmRelated::registerCommand();
    frmRelDescr::registerCommand();
    ContactWindows::registerCommands();
    ReportCommands::registerCommands();

    Form2 window;
    window.show();
    return app.exec();
}
