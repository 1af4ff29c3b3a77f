#pragma once
// The register database: connection texts, pooled connections to the SQLite
// file or the PostgreSQL server named by the options, statements with bound
// parameters and cached preparation, transactions, and the Null default.
//
//   Db::Connection db = Db::open();             // reads Provider and DbLocation now
//   QSqlQuery q = db.query("SELECT ... WHERE KategID = " + QString::number(id)
//                          + " AND DokRegistracData >= ?", {fromDate});
//   while (q.next()) ...
//
// Every failure raises AppError: a connection that cannot be opened raises
// kDbOpenError (0x80004005) with the driver's text; a failing statement raises
// kDbStatementError with the driver's text.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>

namespace Db {

// A statement that the engine refused (missing table or column, bad syntax,
// broken constraint).
inline constexpr qint32 kDbStatementError = qint32(0x80040E14u);
// A batch that found a row changed or removed by someone else since it was
// read (optimistic locking); nothing of the batch is written.
inline constexpr qint32 kDbConflictError = qint32(0x80040E38u);

// The option values of `Provider`.
inline constexpr const char *kProviderSQLite = "SQLite";
inline constexpr const char *kProviderPostgreSQL = "PostgreSQL";

// The four forms of the connection text.
enum class ConnectionForm {
    Plain,             // "Provider=" P ";Data Source= " L
    Category,          // "PROVIDER=" P ";Data Source= " L
    Shaped,            // "PROVIDER=MSDataShape;Data Provider=" P ";Data Source= " L
    ShapedNewDocument, // "PROVIDER=MSDataShape;Data PROVIDER=" P ";Data Source= " L ";"
};

// The connection text of a form from the options `Provider` and `DbLocation`
// as they are stored now; raises kDbOpenError while the options file is
// damaged or cannot be read.
QString connectionText(ConnectionForm form = ConnectionForm::Plain);
QString connectionText(ConnectionForm form, const QString &provider, const QString &location);

// What a connection text names: the engine's provider and the location (a
// file path for SQLite, a libpq connection text for PostgreSQL). Keys match
// without regard to case; the blank after "Data Source=" is dropped; the data
// shape provider is looked through.
struct ConnectionTarget {
    QString provider;
    QString location;
};
ConnectionTarget parseConnectionText(const QString &text);

// Whether a provider value names an engine we have ("SQLite", "PostgreSQL").
bool isKnownProvider(const QString &provider);
bool isFileProvider(const QString &provider);  // SQLite

// The clause that makes a name (FullName, DokKategorija, DokSubKategorija)
// sort and compare without regard to case, Unicode-aware, written after the
// column or the compared value: "ORDER BY FullName" + collateNames(provider),
// "WHERE FullName = ?" + collateNames(provider). SQLite: " COLLATE names", the
// collation the layer registers on each connection (the register's columns
// carry none, so that standard tools can read the file). PostgreSQL: nothing,
// the name columns compare so by their type (citext under an ICU collation).
QString collateNames(const QString &provider);

class Connection
{
public:
    Connection() = default;  // not open

    bool isOpen() const;
    bool isPostgreSQL() const;
    // collateNames() for this connection's engine.
    QString collateNames() const;
    const ConnectionTarget &target() const { return m_target; }
    // The Qt connection, for the SQL models of the dialogs.
    QSqlDatabase database() const;

    // Parameters are positional ("?"). QDate and QDateTime parameters are
    // bound in the engine's date form; a null QVariant binds NULL.
    //
    // Runs a statement and returns it positioned before the first row; the
    // caller owns it (it is prepared for this call). Forward only on SQLite;
    // on PostgreSQL the rows are fetched at once, so that statements run
    // while they are read (per-row lookups) leave them intact.
    QSqlQuery query(const QString &sql, const QVariantList &params = {}) const;
    // The calls below keep their statement prepared per connection and
    // reuse it: they are the cheap way for per-row lookups and writes.
    //
    // Runs a statement that returns no rows; returns the rows it affected.
    int execute(const QString &sql, const QVariantList &params = {}) const;
    // The first column of the first row, or a null QVariant when there is none.
    QVariant scalar(const QString &sql, const QVariantList &params = {}) const;
    // The first row (fields by name), or an empty record when there is none.
    QSqlRecord firstRow(const QString &sql, const QVariantList &params = {}) const;
    // Inserts one row and returns the key the database gave it. Table and
    // column names are the program's constants, never user text.
    qint32 insertRow(const QString &table, const QString &keyColumn,
                     const QList<QPair<QString, QVariant>> &values) const;

private:
    friend Connection open(ConnectionForm);
    friend Connection openTarget(const ConnectionTarget &);
    friend class Transaction;
    QString m_name;  // the pooled QSqlDatabase connection name
    ConnectionTarget m_target;
};

// The rows of a statement read once, forward only, each value as its text:
// the cheap way to read many rows for display. On SQLite the statement runs
// on the connection's own engine handle (no per-value copies beyond the
// text); on PostgreSQL through Qt SQL, its rows fetched at once, so that
// statements run while they are read leave them intact. Raises as query().
//
//   Db::TextRows rows(db, sql, params);
//   while (rows.next()) use(rows.isNull(0) ? marker : rows.text(0));
class TextRows
{
public:
    TextRows(const Connection &connection, const QString &sql, const QVariantList &params = {});
    ~TextRows();
    TextRows(const TextRows &) = delete;
    TextRows &operator=(const TextRows &) = delete;

    bool next();
    int columnCount() const;
    bool isNull(int column) const;
    // The value's text (a timestamp in the stored form "yyyy-MM-dd HH:mm:ss");
    // valid until the next call of next() or of text() for the column.
    QStringView text(int column);
    qint64 integer(int column) const;

    class Source;

private:
    std::unique_ptr<Source> m_source;
};

// Opens (or reuses) the connection that the options name now. A changed
// `Provider` or `DbLocation` takes effect at the next call. SQLite files are
// opened read-write, never created: a missing, unreadable or foreign file
// raises kDbOpenError and leaves no file behind.
Connection open(ConnectionForm form = ConnectionForm::Plain);
Connection openTarget(const ConnectionTarget &target);

// All statements of a batch, or none: commits in commit(), rolls back when it
// goes without a commit. A transaction begun while another is open on the same
// connection nests as a savepoint of it.
class Transaction
{
public:
    explicit Transaction(const Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    // Raises kDbStatementError when the engine refuses the commit (nothing
    // of the batch is then written).
    void commit();

private:
    QString m_name;
    QSqlDatabase m_db;
    int m_level = 0;  // 0: the transaction itself; above: a savepoint inside it
    bool m_done = false;
};

// Dates as the engines store them: SQLite text "yyyy-MM-dd HH:mm:ss" (a date
// without time is midnight), PostgreSQL timestamp; both are bound as that
// text. Code that writes through Qt's SQL models binds dateParam() values
// itself (the SQLite register refuses any other form). toDateTime reads
// either back (a null or empty value gives a null QDateTime).
QVariant dateParam(const QDateTime &moment, bool postgres);
QDateTime toDateTime(const QVariant &value);

// Creates an empty register (the eight tables, relations and saved queries)
// in a new SQLite file at path; raises kDbOpenError when it cannot.
void createSQLiteRegister(const QString &path);
// The same unless a file is there already, also one that another process put
// there while this one was making its own.
void ensureSQLiteRegister(const QString &path);
// Runs a schema script (statements separated by ";" at line ends) on an open
// connection; for tests and the workgroup set-up.
void runSchemaScript(const Connection &connection, const QString &scriptText);
// The schema script of a provider, from the program's resources.
QString schemaScript(const QString &provider);

// Closes every pooled connection (tests, and before a register file is
// replaced).
void closeAll();

}  // namespace Db

// Value, or Default when Value is Null; anything not Null (an empty text, 0)
// comes back unchanged.
QVariant NullToValue(const QVariant &value, const QVariant &defaultValue);
