// Starts the program's first-run work as one more instance would, once the
// file named by the first argument exists (so that several instances start
// together), then opens the register the options name. Exit code 0 when
// both went through; otherwise the failure's description on stderr and 1.
#include "browser/firstrun.h"
#include "core/database.h"
#include "platform/apperror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("parchmoria"));
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    while (!QFileInfo::exists(args.at(1)))
        QThread::usleep(200);
    try {
        PrepareFirstRun();
        // As the window would next: the register the options name opens.
        Db::open().scalar(QStringLiteral("SELECT count(*) FROM tbl_Documents"));
    } catch (const AppError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
