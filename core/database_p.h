#pragma once
// Inside the register database layer: what its files share.
#include <QSqlDatabase>
#include <QString>

class AppError;

namespace Db::detail {
// The error source of a provider's failures.
QString errorSource(const QString &provider);
AppError openError(const QString &provider, const QString &description);

// Adds and opens the pooled SQLite connection `name` on an existing register
// file; raises kDbOpenError (and removes the connection) when the file is
// missing, unreadable or not a database.
QSqlDatabase openSQLite(const QString &name, const QString &path);
// Installs the name collation and the foreign-key switch on an open SQLite
// connection.
void prepareSQLite(QSqlDatabase &db);
// Runs a schema script on an open connection (see Db::runSchemaScript).
void runScript(QSqlDatabase &db, const QString &provider, const QString &scriptText);
// Whether the pooled SQLite file still exists (a register replaced or removed
// behind a pooled connection must be opened anew).
bool sqliteFileStillThere(const QString &path);
}
