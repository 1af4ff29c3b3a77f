#include "browser/appcommands.h"
#include "browser/form2.h"
#include "core/database.h"
#include "core/guard.h"
#include "core/options.h"
#include "platform/safefile.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char **argv)
{
    // A write over the file-size limit fails and is reported; it does not
    // end the program.
    SafeFile::ignoreFileSizeSignal();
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

    RegisterWindowCommands();

    Form2 window;
    window.show();
    return app.exec();
}
