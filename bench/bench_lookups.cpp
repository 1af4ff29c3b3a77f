// Per-row lookups on a register: the cost of the kept statements.
//   bench_lookups [rows]                 SQLite, in a temporary folder
//   bench_lookups [rows] "host=... dbname=..."   PostgreSQL (an empty register)
#include "core/database.h"
#include "platform/apperror.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

// Adds the contacts in one transaction, then looks each name up by its id while the outer SELECT
// is still being read, and prints a time for both halves.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    QTemporaryDir dir;
    Db::ConnectionTarget target;
    if (argc > 2) {
        target = {QStringLiteral("PostgreSQL"), QString::fromLocal8Bit(argv[2])};
    } else {
        target = {QStringLiteral("SQLite"), dir.filePath(QStringLiteral("bench.sqlite"))};
        // The new file gets its tables here, before openTarget; a server register named on the
        // command line must already have them.
        Db::createSQLiteRegister(target.location);
    }
    try {
        const Db::Connection db = Db::openTarget(target);
        QElapsedTimer t;
        t.start();
        {
            Db::Transaction batch(db);
            for (int i = 0; i < rows; ++i)
                db.insertRow(QStringLiteral("tbl_Contacts"), QStringLiteral("ContactID"),
                             {{QStringLiteral("FullName"), QStringLiteral("Contact %1").arg(i)}});
            batch.commit();
        }
        // restart() returns the elapsed milliseconds and starts again from zero, so the lookup
        // figure leaves the inserts out.
        std::printf("%d inserts: %lld ms\n", rows, t.restart());
        qint64 sum = 0;
        QSqlQuery all = db.query(QStringLiteral("SELECT ContactID FROM tbl_Contacts"));
        while (all.next())
            sum += db.scalar(QStringLiteral("SELECT FullName FROM tbl_Contacts WHERE ContactID = ?"), {all.value(0)})
                       .toString()
                       .size();
        std::printf("%d lookups while reading: %lld ms (%lld)\n", rows, t.restart(), sum);
        // Removes every contact, not just the ones added above, which is why a server register has
        // to start out empty.
        db.execute(QStringLiteral("DELETE FROM tbl_Contacts"));
    } catch (const AppError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
