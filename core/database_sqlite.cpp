// The SQLite side of the register database: opening a register file without
// ever creating one, the name collation, and the first run's empty register.
#include "database.h"
#include "database_p.h"

#include "platform/apperror.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>
#include <sys/stat.h>

namespace Db {

namespace {
// Opens existing register files as named Qt connections and builds new, empty ones. Both ways pass
// through prepareSQLite(), which gives the connection its collation and foreign-key checks before
// any other statement runs. Failures on an added connection are first gathered as text, so that
// the connection is removed before the error is raised. A new register is filled and closed under
// a temporary name and only then renamed, which lets several processes attempt it at once.
const QString kSQLite = QString::fromLatin1(kProviderSQLite);

// Names order without regard to case by the Unicode collation (root order, as
// the PostgreSQL registers' ICU collation); names that differ only in case
// are equal, as citext makes them there.
struct NameCollation {
    // A fixed locale keeps the order of names independent of the system's language.
    QCollator collator{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// Called by SQLite with byte lengths, as the texts need not end in a zero. "ANNA" and "anna" both
// become "anna" and give 0.
int compareNames(void *context, int lengthA, const void *a, int lengthB, const void *b)
{
    auto *names = static_cast<NameCollation *>(context);
    const QString left = QString::fromUtf8(static_cast<const char *>(a), lengthA).toLower();
    const QString right = QString::fromUtf8(static_cast<const char *>(b), lengthB).toLower();
    int order = names->collator.compare(left, right);
    // The collator may call different texts equal, such as é written as one character or as e with
    // a combining accent. Comparing code units separates them, so 0 means the same lowered text.
    if (order == 0)
        order = left.compare(right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// SQLite calls this when the collation is replaced or the connection closes, so the collator lives
// as long as it can be used.
void destroyCollation(void *context) { delete static_cast<NameCollation *>(context); }

// Qt wants no QSqlDatabase object left on a connection that is removed, so the caller's own
// variable is emptied through the reference first.
void removeConnection(QSqlDatabase &db, const QString &name)
{
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

QString describeFailure(const QString &path, const QString &driverText)
{
    if (driverText.contains(QLatin1String("not a database"), Qt::CaseInsensitive))
        return QStringLiteral("Unrecognized database format '%1'.").arg(path);
    return QStringLiteral("Cannot open the register file '%1': %2").arg(path, driverText);
}
}  // namespace

// Needed on each new connection, since neither setting is stored in the file. When it raises,
// removing the connection is left to the caller.
void detail::prepareSQLite(QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw openError(kSQLite, QStringLiteral("The SQLite driver gives no database handle."));
    sqlite3 *sqlite = *static_cast<sqlite3 *const *>(handle.constData());
    auto *names = new NameCollation;
    if (sqlite3_create_collation_v2(sqlite, "names", SQLITE_UTF8, names, compareNames, destroyCollation)
        != SQLITE_OK) {
        // SQLite does not call the destroy function when the registration itself fails, so the
        // object is still ours here.
        delete names;
        throw openError(kSQLite, QString::fromUtf8(sqlite3_errmsg(sqlite)));
    }
    QSqlQuery q(db);
    // SQLite ignores this switch inside a transaction, so it has to run before one begins.
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys = ON")))
        throw openError(kSQLite, q.lastError().text());
}

// Device 2049 and inode 131 give "2049:131". Links are followed, and anything but a regular file
// counts as no file.
QString detail::sqliteFileIdentity(const QString &path)
{
    struct stat entry;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &entry) != 0 || !S_ISREG(entry.st_mode))
        return QString();
    return QString::number(quint64(entry.st_dev)) + QLatin1Char(':') + QString::number(quint64(entry.st_ino));
}

QSqlDatabase detail::openSQLite(const QString &name, const QString &location)
{
    if (location.trimmed().isEmpty())
        throw openError(kSQLite, QStringLiteral("No register file is named."));
    const QFileInfo info(location);
    const QString path = info.absoluteFilePath();
    if (!info.exists())
        throw openError(kSQLite, QStringLiteral("Could not find file '%1'.").arg(path));
    if (!info.isFile())
        throw openError(kSQLite, QStringLiteral("'%1' is not a register file.").arg(path));
    // SQLite takes a file of zero bytes for a valid empty database, so the test read further down
    // would not catch it.
    if (info.size() == 0)
        throw openError(kSQLite, QStringLiteral("Unrecognized database format '%1'.").arg(path));

    // mode=rw: SQLite never creates the file, whatever happens to it meanwhile.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // Encoding keeps special characters of the path out of the URI syntax: "a?b.db" becomes
    // "a%3Fb.db", and the mode stays the one query part.
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    // Without the URI option the whole text, mode included, would be taken as a file name. A
    // locked file is waited for up to 5000 ms.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    QString failure;
    if (!db.open()) {
        failure = describeFailure(path, db.lastError().text());
    } else {
        try {
            prepareSQLite(db);
        } catch (const AppError &error) {
            failure = error.description();
        }
        // The query lives in this inner block so that it is gone before removeConnection() runs.
        if (failure.isEmpty()) {
            // Opening is lazy: the first read tells a register from a foreign file.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                failure = describeFailure(path, q.lastError().databaseText());
        }
    }
    if (!failure.isEmpty()) {
        removeConnection(db, name);
        throw openError(kSQLite, failure);
    }
    return db;
}

void createSQLiteRegister(const QString &path)
{
    const QFileInfo info(path);
    const QString target = info.absoluteFilePath();
    if (info.exists())
        throw detail::openError(kSQLite, QStringLiteral("The register file '%1' already exists.").arg(target));
    if (!QDir().mkpath(info.absolutePath()))
        throw detail::openError(kSQLite, QStringLiteral("Cannot create the folder '%1'.").arg(info.absolutePath()));
    // Loaded before the connection is made, so a failure here leaves no temporary file.
    const QString script = schemaScript(kSQLite);

    // Built under a temporary name and renamed at the end, so that a failure
    // leaves no half-made register behind.
    const QString suffix = QString::number(QRandomGenerator::global()->generate(), 16);
    // In the target's own folder, so the rename stays within one file system.
    const QString temporary = target + QStringLiteral(".new-") + suffix;
    const QString name = QStringLiteral("parchmoria-create:") + suffix;
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(temporary);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            try {
                detail::prepareSQLite(db);
                // One transaction holds the whole schema; it begins after prepareSQLite() because
                // of the foreign-key switch.
                db.transaction();
                detail::runScript(db, kSQLite, script);
                if (!db.commit())
                    failure = db.lastError().text();
            } catch (const AppError &error) {
                failure = error.description();
            }
        }
        // Closing comes before the rename, so the file that goes into place is complete and no
        // longer in use here.
        removeConnection(db, name);
    }
    // QFile::rename() does not overwrite, so a register that appeared meanwhile is kept and this
    // attempt fails.
    if (failure.isEmpty() && !QFile::rename(temporary, target))
        failure = QStringLiteral("the file could not be put in place");
    if (!failure.isEmpty()) {
        QFile::remove(temporary);
        // An interrupted transaction can leave its rollback journal beside the file.
        QFile::remove(temporary + QStringLiteral("-journal"));
        throw detail::openError(kSQLite,
                                QStringLiteral("Cannot create the register file '%1': %2").arg(target, failure));
    }
}

// A folder at this path is no register: creation raises, the second look finds no file either, and
// the error goes on to the caller.
void ensureSQLiteRegister(const QString &path)
{
    if (QFileInfo(path).isFile())
        return;
    try {
        createSQLiteRegister(path);
    } catch (const AppError &) {
        // Another instance made it meanwhile (its file went into place
        // first, whole): that one is the register.
        if (QFileInfo(path).isFile())
            return;
        throw;
    }
}

}  // namespace Db
