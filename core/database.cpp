/*
 * Opens and pools the register's SQLite and PostgreSQL connections and runs statements on them.
 * openTarget turns a target into a pool name, under which a live connection is reused or a new one
 * opened. The state kept per thread under that name holds the prepared statements and the
 * transaction depth. Parameters pass through bindAndRun, which turns dates into text and raises a
 * refused statement as an AppError. Transactions nest by the shared depth, so they must end in the
 * reverse order of their creation.
 */
#include "database.h"
#include "database_p.h"

#include "platform/appfolders.h"
#include "platform/apperror.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

#include <unordered_map>

namespace Db {

namespace {
const QString kSQLite = QString::fromLatin1(kProviderSQLite);
const QString kPostgreSQL = QString::fromLatin1(kProviderPostgreSQL);

// An unreachable server must fail within a few seconds.
const char *kDefaultConnectTimeout = "connect_timeout=5";
// Statements kept prepared per connection.
constexpr int kStatementCacheSize = 200;

// lastUse is the connection's useCounter at the latest call; the smallest one marks the statement
// to give up when the cache is full.
struct CachedStatement {
    QSqlQuery query;
    quint64 lastUse = 0;
};

// What the layer keeps per pooled connection. Connections belong to the
// thread that opened them, and so does this.
struct ConnectionState {
    // The map's elements keep their address when others are added, which keptStatement needs
    // because it returns a reference into it.
    std::unordered_map<QString, CachedStatement> statements;
    quint64 useCounter = 0;
    // The number of Transaction objects now open; a new one takes this value as its level.
    int transactionDepth = 0;
    bool postgres = false;
    QString fileIdentity;  // SQLite: the register file the connection opened
};

thread_local std::unordered_map<QString, ConnectionState> tStates;

// Creates an empty state on first use, so code that must not revive a dropped connection's state
// checks tStates first.
ConnectionState &stateOf(const QString &name) { return tStates[name]; }

// Gives the one spelling that the rest of the code compares with ==, or an empty text for an
// unknown provider.
QString canonicalProvider(const QString &provider)
{
    const QString p = provider.trimmed();
    if (p.compare(kSQLite, Qt::CaseInsensitive) == 0)
        return kSQLite;
    if (p.compare(kPostgreSQL, Qt::CaseInsensitive) == 0)
        return kPostgreSQL;
    return QString();
}

QString poolName(const QString &provider, const QString &location)
{
    // The thread is part of the name because Qt lets a connection be used only in the thread that
    // created it. The location comes last, so colons inside it do not shift the parts that
    // belongsToThisThread reads.
    return QStringLiteral("parchmoria:%1:%2:%3")
        .arg(provider, QString::number(quintptr(QThread::currentThread()), 16), location);
}

bool belongsToThisThread(const QString &name)
{
    const QString thread = QString::number(quintptr(QThread::currentThread()), 16);
    const QStringList parts = name.split(QLatin1Char(':'));
    return parts.size() > 2 && parts.at(0) == QLatin1String("parchmoria") && parts.at(2) == thread;
}

QString driverText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

AppError statementError(const QString &provider, const QSqlError &error)
{
    return AppError(kDbStatementError, detail::errorSource(provider), driverText(error));
}

// libpq's connection text with our defaults added where it has none.
QString postgresOptions(const QString &location)
{
    QString text = location.trimmed();
    // The option counts only at the start or after white space, so a longer word ending in the
    // same letters does not suppress the default. "host=db" becomes "host=db connect_timeout=5".
    static const QRegularExpression timeout(QStringLiteral("(^|\\s)connect_timeout\\s*="),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!timeout.match(text).hasMatch())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1String(kDefaultConnectTimeout);
    return text;
}

QSqlDatabase openPostgres(const QString &name, const QString &location)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setConnectOptions(postgresOptions(location));
    if (!db.open()) {
        // The error is read while the handle still exists. The handle is then emptied, because Qt
        // requires that none refer to a connection when it is removed.
        const QString text = driverText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        // The location is not repeated: it could carry a password.
        throw detail::openError(kPostgreSQL,
                                QStringLiteral("Could not connect to the PostgreSQL register: %1").arg(text));
    }
    return db;
}

}  // namespace

// Gives both drivers the same text for dates: the day 2024-03-05 is bound as "2024-03-05
// 00:00:00". A null passes unchanged, so it still reaches the register as NULL.
QVariant detail::bindable(const QVariant &value)
{
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return dateParam(value.toDate().startOfDay(), false);
    case QMetaType::QDateTime:
        return dateParam(value.toDateTime(), false);
    default:
        return value;
    }
}

namespace {
void dropConnection(const QString &name)
{
    // The kept statements refer to the connection, so they are destroyed before it is closed and
    // removed.
    tStates.erase(name);
    {
        // The block ends this handle's life before removeDatabase, and false keeps Qt from opening
        // the connection just to close it.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
}  // namespace

namespace detail {
QString errorSource(const QString &provider)
{
    const QString known = canonicalProvider(provider);
    return known.isEmpty() ? QStringLiteral("Register database") : known;
}

AppError openError(const QString &provider, const QString &description)
{
    return AppError(kDbOpenError, errorSource(provider), description);
}
}  // namespace detail

QString connectionText(ConnectionForm form, const QString &provider, const QString &location)
{
    switch (form) {
    case ConnectionForm::Plain:
        return QStringLiteral("Provider=") + provider + QStringLiteral(";Data Source= ") + location;
    case ConnectionForm::Category:
        return QStringLiteral("PROVIDER=") + provider + QStringLiteral(";Data Source= ") + location;
    case ConnectionForm::Shaped:
        return QStringLiteral("PROVIDER=MSDataShape;Data Provider=") + provider + QStringLiteral(";Data Source= ")
               + location;
    case ConnectionForm::ShapedNewDocument:
        return QStringLiteral("PROVIDER=MSDataShape;Data PROVIDER=") + provider + QStringLiteral(";Data Source= ")
               + location + QStringLiteral(";");
    }
    return QString();
}

ConnectionTarget parseConnectionText(const QString &text)
{
    ConnectionTarget target;
    // The location runs to the end of the text: a file name or a libpq text
    // may hold ";" and "=" of its own.
    static const QRegularExpression dataSource(QStringLiteral("(^|;)\\s*Data Source\\s*="),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = dataSource.match(text);
    // Only the part before the location is split at semicolons, so nothing inside a location can
    // be read as a provider.
    const QString head = m.hasMatch() ? text.left(m.capturedStart()) : text;
    if (m.hasMatch()) {
        // The location is taken exactly as stored: only the form's one blank
        // after "Data Source=" and the New Document form's closing ";" go.
        QString location = text.mid(m.capturedEnd());
        if (location.startsWith(QLatin1Char(' ')))
            location.remove(0, 1);
        // The comparison minds case because only the capitals in "Data PROVIDER" tell this form
        // from the Shaped one, where a final ";" belongs to the location.
        if (text.startsWith(QLatin1String("PROVIDER=MSDataShape;Data PROVIDER=")) && location.endsWith(QLatin1Char(';')))
            location.chop(1);
        target.location = location;
    }
    QString provider, dataProvider;
    for (const QString &part : head.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // simplified() also folds inner blanks, so "Data  Provider" with two blanks still matches.
        const QString key = part.left(eq).simplified();
        const QString value = part.mid(eq + 1).trimmed();
        if (key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
            provider = value;
        else if (key.compare(QLatin1String("Data Provider"), Qt::CaseInsensitive) == 0)
            dataProvider = value;
    }
    // MSDataShape only wraps another provider, so the engine is then the one named by Data
    // Provider.
    target.provider = provider.compare(QLatin1String("MSDataShape"), Qt::CaseInsensitive) == 0 ? dataProvider : provider;
    return target;
}

bool isKnownProvider(const QString &provider) { return !canonicalProvider(provider).isEmpty(); }

bool isFileProvider(const QString &provider) { return canonicalProvider(provider) == kSQLite; }

QString collateNames(const QString &provider)
{
    // The leading blank lets callers append the clause straight to an expression.
    return isFileProvider(provider) ? QStringLiteral(" COLLATE names") : QString();
}

Connection openTarget(const ConnectionTarget &requested)
{
    const QString provider = canonicalProvider(requested.provider);
    if (provider.isEmpty())
        throw detail::openError(requested.provider,
                                QStringLiteral("Provider cannot be found. It may not be properly installed. "
                                               "(Provider \"%1\"; use \"SQLite\" or \"PostgreSQL\".)")
                                    .arg(requested.provider));
    const bool postgres = provider == kPostgreSQL;
    // Blanks around a connection text mean nothing, so trimming lets such texts share one pooled
    // connection. In a file name they may count, so that is kept as given.
    const QString location = postgres ? requested.location.trimmed() : requested.location;

    Connection connection;
    connection.m_target = {provider, location};
    connection.m_name = poolName(provider, location);

    if (QSqlDatabase::contains(connection.m_name)) {
        // For SQLite an open connection is not enough: the file now at the location must be the
        // one that was opened. An empty stored identity cannot prove that, so it leads to a new
        // open.
        const bool alive = QSqlDatabase::database(connection.m_name, false).isOpen()
                           && (postgres || (!stateOf(connection.m_name).fileIdentity.isEmpty()
                                            && stateOf(connection.m_name).fileIdentity
                                                   == detail::sqliteFileIdentity(location)));
        if (alive)
            return connection;
        dropConnection(connection.m_name);
    }
    // Taken before the open, so that a file replaced meanwhile is not taken
    // for the one opened.
    const QString identity = postgres ? QString() : detail::sqliteFileIdentity(location);
    if (postgres)
        openPostgres(connection.m_name, location);
    else
        detail::openSQLite(connection.m_name, location);
    // The identity kept here is what the next openTarget for this name compares with the file on
    // disk.
    ConnectionState &state = stateOf(connection.m_name);
    state.postgres = postgres;
    state.fileIdentity = identity;
    return connection;
}

void closeAll()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        // Connections of other threads are left alone, since both they and their state belong to
        // those threads.
        if (belongsToThisThread(name))
            dropConnection(name);
    }
}

// ---- Connection

bool Connection::isOpen() const
{
    // The name is looked up first, and false keeps a mere question from opening the connection.
    return !m_name.isEmpty() && QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

bool Connection::isPostgreSQL() const { return m_target.provider == kPostgreSQL; }

QString Connection::collateNames() const { return Db::collateNames(m_target.provider); }

QSqlDatabase Connection::database() const
{
    if (m_name.isEmpty())
        return QSqlDatabase();
    return QSqlDatabase::database(m_name, false);
}

namespace {
// A Connection refers to its database by name, so it can outlive it, for example after closeAll.
// This check turns such a use into a kDbOpenError.
void requireOpen(const QString &name, const QString &provider)
{
    if (name.isEmpty() || !QSqlDatabase::contains(name))
        throw detail::openError(provider, QStringLiteral("The register connection is closed."));
}

void bindAndRun(QSqlQuery &query, const QString &provider, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, detail::bindable(params.at(i)));
    if (!query.exec()) {
        // The error is copied before finish(), which resets the query; finishing matters because
        // the statement may be a kept one that the next call runs again.
        const QSqlError error = query.lastError();
        query.finish();
        throw statementError(provider, error);
    }
}

// The connection's prepared statement for sql, kept for the next call. Its
// user finishes it before returning, so a kept statement holds no result.
// (PostgreSQL prepares only statements with rows or parameters; a statement
// without parameters runs there as it is, at the same one round trip.)
QSqlQuery &keptStatement(const QString &name, const QString &provider, const QString &sql)
{
    requireOpen(name, provider);
    ConnectionState &state = stateOf(name);
    const quint64 use = ++state.useCounter;
    auto it = state.statements.find(sql);
    if (it != state.statements.end()) {
        it->second.lastUse = use;
        return it->second.query;
    }
    QSqlQuery query(QSqlDatabase::database(name, false));
    // Forward-only spares Qt from caching rows. It stays off for PostgreSQL, where that mode reads
    // rows from the server as they are stepped through, and another statement on the connection
    // would disturb them.
    query.setForwardOnly(!state.postgres);
    // A statement that fails to prepare is raised here and never enters the cache.
    if (!query.prepare(sql))
        throw statementError(provider, query.lastError());
    // Room is made before the new statement goes in, so the cache holds at most 200. The scan
    // drops the one unused for longest, so a returned reference should not be held across later
    // calls.
    if (state.statements.size() >= kStatementCacheSize) {
        auto oldest = state.statements.begin();
        for (auto i = state.statements.begin(); i != state.statements.end(); ++i) {
            if (i->second.lastUse < oldest->second.lastUse)
                oldest = i;
        }
        state.statements.erase(oldest);
    }
    it = state.statements.emplace(sql, CachedStatement{std::move(query), use}).first;
    return it->second.query;
}
}  // namespace

QSqlQuery Connection::query(const QString &sql, const QVariantList &params) const
{
    // The query made here is the caller's own and not a kept one: its rows may still be read while
    // other calls run the same SQL.
    requireOpen(m_name, m_target.provider);
    QSqlQuery query(database());
    query.setForwardOnly(!isPostgreSQL());
    if (isPostgreSQL() && params.isEmpty()) {
        if (!query.exec(sql))
            throw statementError(m_target.provider, query.lastError());
        return query;
    }
    if (!query.prepare(sql))
        throw statementError(m_target.provider, query.lastError());
    bindAndRun(query, m_target.provider, params);
    return query;
}

int Connection::execute(const QString &sql, const QVariantList &params) const
{
    if (isPostgreSQL() && params.isEmpty()) {
        QSqlQuery q = query(sql);
        return q.numRowsAffected();
    }
    QSqlQuery &q = keptStatement(m_name, m_target.provider, sql);
    bindAndRun(q, m_target.provider, params);
    // Read before finish(), after which the query is inactive and no longer reports a count.
    const int affected = q.numRowsAffected();
    q.finish();
    return affected;
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params) const
{
    if (isPostgreSQL() && params.isEmpty()) {
        QSqlQuery q = query(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    QSqlQuery &q = keptStatement(m_name, m_target.provider, sql);
    bindAndRun(q, m_target.provider, params);
    // Stays invalid when no row comes, whereas a row holding NULL gives a valid QVariant that is
    // null.
    QVariant value;
    if (q.next())
        value = q.value(0);
    // The value is already copied, so the statement can be reset; on SQLite an unfinished read
    // would keep its lock on the file.
    q.finish();
    return value;
}

QSqlRecord Connection::firstRow(const QString &sql, const QVariantList &params) const
{
    if (isPostgreSQL() && params.isEmpty()) {
        QSqlQuery q = query(sql);
        return q.next() ? q.record() : QSqlRecord();
    }
    QSqlQuery &q = keptStatement(m_name, m_target.provider, sql);
    bindAndRun(q, m_target.provider, params);
    // An empty record tells the caller that no row matched.
    QSqlRecord row;
    if (q.next())
        row = q.record();
    q.finish();
    return row;
}

// Table and column names go into the SQL as they are, and only values are bound. Table T with A
// and B gives "INSERT INTO T (A, B) VALUES (?, ?)".
qint32 Connection::insertRow(const QString &table, const QString &keyColumn,
                             const QList<QPair<QString, QVariant>> &values) const
{
    QString sql = QStringLiteral("INSERT INTO ") + table;
    QVariantList params;
    // An empty column list is not valid SQL, so a row without values needs its own form.
    if (values.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList columns, marks;
        for (const auto &[column, value] : values) {
            columns << column;
            marks << QStringLiteral("?");
            params << value;
        }
        sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
               + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    // The new key comes back as the statement's own result, which scalar reads from the first
    // column. keyColumn is needed only on this path.
    if (isPostgreSQL()) {
        sql += QStringLiteral(" RETURNING ") + keyColumn;
        return scalar(sql, params).toInt();
    }
    QSqlQuery &q = keptStatement(m_name, m_target.provider, sql);
    bindAndRun(q, m_target.provider, params);
    // Must be asked for before finish(), while the insert is still the active result.
    const qint32 key = q.lastInsertId().toInt();
    q.finish();
    return key;
}

// ---- Transaction

Transaction::Transaction(const Connection &connection)
    : m_name(connection.m_name), m_db(connection.database())
{
    if (!m_db.isOpen())
        throw detail::openError(connection.target().provider, QStringLiteral("The register connection is closed."));
    ConnectionState &state = stateOf(m_name);
    // The outermost object gets level 0 and a real transaction; one made inside it gets 1 and the
    // savepoint parchmoria_1.
    m_level = state.transactionDepth;
    if (m_level == 0) {
        if (!m_db.transaction())
            throw statementError(connection.target().provider, m_db.lastError());
    } else {
        connection.execute(QStringLiteral("SAVEPOINT parchmoria_%1").arg(m_level));
    }
    // Raised only after the start succeeded: a constructor that throws runs no destructor to lower
    // it again.
    ++state.transactionDepth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    // The connection may have been dropped meanwhile. stateOf would then create a fresh state, and
    // its depth would go to -1.
    if (tStates.count(m_name)) {
        --stateOf(m_name).transactionDepth;
    }
    if (!m_db.isOpen())
        return;
    if (m_level == 0) {
        m_db.rollback();
    } else {
        QSqlQuery q(m_db);
        // Rolling back to a savepoint undoes its work but leaves it in place, so it is released as
        // well. Results are not checked, because a destructor should not throw.
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT parchmoria_%1").arg(m_level));
        q.exec(QStringLiteral("RELEASE SAVEPOINT parchmoria_%1").arg(m_level));
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    const QString provider = m_db.driverName() == QLatin1String("QPSQL") ? kPostgreSQL : kSQLite;
    if (m_level == 0) {
        if (!m_db.commit()) {
            // Copied first, since the rollback may replace the connection's last error.
            const QSqlError error = m_db.lastError();
            m_db.rollback();
            // The rollback has been done here, so the destructor must not repeat it or lower the
            // depth a second time.
            m_done = true;
            --stateOf(m_name).transactionDepth;
            throw statementError(provider, error);
        }
    } else {
        // Releasing a savepoint only merges its work into the enclosing transaction; a rollback
        // further out still undoes it.
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("RELEASE SAVEPOINT parchmoria_%1").arg(m_level)))
            throw statementError(provider, q.lastError());  // the destructor rolls the savepoint back
    }
    m_done = true;
    --stateOf(m_name).transactionDepth;
}

// ---- Dates

QVariant dateParam(const QDateTime &moment, bool postgres)
{
    Q_UNUSED(postgres);  // both engines take the same text; no time zone is involved
    // An invalid moment becomes a null of text type, which is bound as NULL.
    if (!moment.isValid())
        return QVariant(QMetaType::fromType<QString>());
    // Whole seconds are kept; milliseconds are dropped.
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime toDateTime(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QDateTime();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return QDateTime();
    // The form that dateParam writes is tried first, then the ISO forms. Text that fits none gives
    // an invalid QDateTime, not an error.
    QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        // A text with only a day stands for the start of that day.
        if (day.isValid())
            moment = day.startOfDay();
    }
    return moment;
}

// ---- Schema

void runSchemaScript(const Connection &connection, const QString &scriptText)
{
    QSqlDatabase db = connection.database();
    detail::runScript(db, connection.target().provider, scriptText);
}

void detail::runScript(QSqlDatabase &db, const QString &provider, const QString &scriptText)
{
    QString statement;
    const QStringList lines = scriptText.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        // Blank and comment lines are skipped even in the middle of a statement.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        // A statement ends only where a line ends in ";". One with semicolons inside, such as a
        // trigger body, must keep them off its line ends, and the script's last statement needs
        // its own.
        if (!trimmed.endsWith(QLatin1Char(';')))
            continue;
        // No transaction is opened here, so statements already run stand when a later one fails,
        // unless the caller has one open.
        QSqlQuery q(db);
        if (!q.exec(statement.trimmed())) {
            // Only the statement's first line goes into the message, enough to find it in the
            // script.
            const QString first = statement.trimmed().section(QLatin1Char('\n'), 0, 0);
            throw AppError(kDbStatementError, detail::errorSource(provider),
                           driverText(q.lastError()) + QStringLiteral(" (") + first + QStringLiteral(")"));
        }
        statement.clear();
    }
}

QString schemaScript(const QString &provider)
{
    const QString file = isFileProvider(provider) ? QStringLiteral("schema/sqlite.sql")
                                                  : QStringLiteral("schema/postgresql.sql");
    // The script built into the program's resources comes first; the resource folder on disk is
    // the fallback.
    for (const QString &path : {QStringLiteral(":/") + file, AppFolders::resourceFolder() + file}) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll());
    }
    throw detail::openError(provider, QStringLiteral("The schema script %1 is missing.").arg(file));
}

}  // namespace Db

// Connection::scalar shows the difference: a NULL it read is replaced by defaultValue, while the
// invalid value it gives for no row is returned unchanged.
QVariant NullToValue(const QVariant &value, const QVariant &defaultValue)
{
    // Only Null gives way: an uninitialised (Empty) value is not Null.
    return value.isValid() && value.isNull() ? defaultValue : value;
}
