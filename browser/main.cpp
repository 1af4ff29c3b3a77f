#include "browser/appcommands.h"
#include "browser/firstrun.h"
#include "browser/form2.h"
#include "core/guard.h"
#include "platform/safefile.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // A write over the file-size limit fails and is reported; it does not
    // end the program.
    SafeFile::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("parchmoria"));

    guarded(PrepareFirstRun);

    RegisterWindowCommands();

    Form2 window;
    window.show();
    return app.exec();
}
