#pragma once
// Inside the register database layer: what its files share.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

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
// A parameter as the engines take it: dates in the stored text form.
QVariant bindable(const QVariant &value);
// Runs a schema script on an open connection (see Db::runSchemaScript).
void runScript(QSqlDatabase &db, const QString &provider, const QString &scriptText);
// The identity of a register file (its device and inode), the empty text
// when there is no file. A pooled connection is reused only while its file is
// still the one it opened: a register removed, or replaced by another file at
// the same path, is opened anew.
QString sqliteFileIdentity(const QString &path);
}
