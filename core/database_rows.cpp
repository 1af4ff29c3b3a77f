// Reading many rows as texts: SQLite through its own handle (the Qt driver
// copies every value into a QVariant first), PostgreSQL through Qt SQL.
#include "database.h"
#include "database_p.h"

#include "platform/apperror.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QStringDecoder>
#include <sqlite3.h>
#include <vector>

namespace Db {

// Reads one statement row by row behind an abstract source with two implementations, chosen once
// by the TextRows constructor; the calls of TextRows just forward to it. The SQLite source
// compiles, binds and steps its own statement on the raw engine handle, while the other one wraps
// the query that Connection::query() returns. Both keep one text buffer per column and hand out
// views into it, so the texts of different columns of a row can be used side by side. A call of
// next() that returned true has to come before isNull(), text() and integer(), which look at the
// current row.
class TextRows::Source
{
public:
    virtual ~Source() = default;
    virtual bool next() = 0;
    virtual int columnCount() const = 0;
    virtual bool isNull(int column) const = 0;
    virtual QStringView text(int column) = 0;
    virtual qint64 integer(int column) const = 0;
};

namespace {

// The engine's message describes the latest call on the handle, so it is copied at once, before a
// later call such as the finalize in the constructor's catch block can change it.
AppError sqliteError(sqlite3 *handle)
{
    return AppError(kDbStatementError, detail::errorSource(QString::fromLatin1(kProviderSQLite)),
                    QString::fromUtf8(sqlite3_errmsg(handle)));
}

// Borrows the engine handle from the Qt driver; the Qt connection goes on owning it, so it must
// not be closed here.
sqlite3 *sqliteHandle(const Connection &connection)
{
    const QSqlDatabase db = connection.database();
    const QVariant handle = db.isValid() ? db.driver()->handle() : QVariant();
    // The type name is checked before the cast below, which would otherwise read another driver's
    // handle as a SQLite pointer.
    if (!db.isOpen() || !handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw detail::openError(QString::fromLatin1(kProviderSQLite),
                                QStringLiteral("The register connection is closed."));
    // The variant holds the pointer itself, so its data is the address of a pointer and is
    // dereferenced once.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Null as Qt SQL binds it: also a null text or byte array.
bool isNullValue(const QVariant &value)
{
    if (value.isNull())
        return true;
    // In Qt 6 a variant that holds a null QString is not null itself, so the text inside is asked.
    // An empty text that is not null gives false and is bound as text.
    if (value.typeId() == QMetaType::QString)
        return value.toString().isNull();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().isNull();
    return false;
}

class SQLiteSource final : public TextRows::Source
{
public:
    SQLiteSource(const Connection &connection, const QString &sql, const QVariantList &params)
        : m_handle(sqliteHandle(connection))
    {
        const QByteArray text = sql.toUtf8();
        // With no tail pointer passed, the engine compiles the first statement of the text and
        // ignores what follows. A failed prepare leaves m_statement null, so this throw has
        // nothing to release.
        if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
            throw sqliteError(m_handle);
        // SQLite counts parameters from 1 and the list from 0: params.at(0) goes to position 1. A
        // surplus parameter is out of range and raises; a "?" without a parameter stays NULL.
        try {
            for (int i = 0; i < params.size(); ++i)
                bind(i + 1, detail::bindable(params.at(i)));
        } catch (...) {
            // No destructor runs for a source that was never made.
            sqlite3_finalize(m_statement);
            throw;
        }
        // Known as soon as the statement is compiled, so columnCount() answers before the first
        // next(); it is 0 for a statement that returns no rows.
        m_columns = sqlite3_column_count(m_statement);
        m_texts.resize(size_t(m_columns));
    }
    ~SQLiteSource() override { sqlite3_finalize(m_statement); }

    bool next() override
    {
        // A lock that outlasts the connection's busy timeout also ends in the throw below. Loops
        // stop at the first false, because stepping a finished statement starts it again.
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            throw sqliteError(m_handle);
        return false;
    }
    int columnCount() const override { return m_columns; }
    // To be asked before text() on the same column: once SQLite has converted a value, its
    // reported type is no longer defined.
    bool isNull(int column) const override { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    QStringView text(int column) override
    {
        // The text is fetched before its size, since this call may convert the value to UTF-8 and
        // the size has to be that of the result. NULL gives no bytes and size 0, hence an empty
        // view.
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        const int size = sqlite3_column_bytes(m_statement, column);
        QString &buffer = m_texts[size_t(column)];
        // The buffer keeps its capacity from row to row: no allocation once
        // the longest value has been seen.
        buffer.resize(m_decoder.requiredSpace(size));
        // One decoder serves all columns; without the reset, a sequence cut off at the end of one
        // value would spill into the next.
        m_decoder.resetState();
        const QChar *end = m_decoder.appendToBuffer(buffer.data(), QByteArrayView(bytes, size));
        // The buffer is sized for the worst case, so the length comes from where decoding ended:
        // "Łódź" is 7 bytes but gives a view of 4 characters.
        return QStringView(buffer.constData(), end - buffer.constData());
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_statement, column); }

private:
    void bind(int position, const QVariant &value)
    {
        int result;
        // Nulls go first, since the default branch below would bind a null text as an empty one.
        if (isNullValue(value)) {
            result = sqlite3_bind_null(m_statement, position);
        } else {
            switch (value.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                // SQLITE_TRANSIENT makes the engine take its own copy; the local array is gone
                // before the statement is stepped.
                result = sqlite3_bind_blob(m_statement, position, bytes.constData(), int(bytes.size()),
                                           SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::Bool:
                // 64 bits hold every type listed above, so a large unsigned int stays positive; a
                // Bool becomes 1 or 0.
                result = sqlite3_bind_int64(m_statement, position, value.toLongLong());
                break;
            case QMetaType::Double:
                result = sqlite3_bind_double(m_statement, position, value.toDouble());
                break;
            // Whatever has no case of its own is bound as its text, including dates, which
            // bindable() has already put in the stored form.
            default: {
                const QByteArray text = value.toString().toUtf8();
                result = sqlite3_bind_text(m_statement, position, text.constData(), int(text.size()),
                                           SQLITE_TRANSIENT);
            }
            }
        }
        if (result != SQLITE_OK)
            throw sqliteError(m_handle);
    }

    // Not owned: the connection has to stay open for as long as this source is used.
    sqlite3 *m_handle;
    sqlite3_stmt *m_statement = nullptr;
    int m_columns = 0;
    std::vector<QString> m_texts;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
};

// Fills the digits from the right and pads with zeros: 7 in width 2 gives "07". The value must not
// be negative, the width is at most 8, and digits beyond the width are dropped.
void appendDigits(QString &text, int value, int width)
{
    char16_t digits[8];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        digits[i] = char16_t(u'0' + value % 10);
    text.append(QStringView(digits, width));
}

// A timestamp in the form SQLite registers store ("yyyy-MM-dd HH:mm:ss",
// milliseconds after a dot when there are any), without the cost of a
// general date format.
void storedForm(const QDateTime &moment, QString &text)
{
    text.clear();
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Such years do not fit four unsigned digits, so these and invalid dates take the general
    // conversion.
    if (!date.isValid() || date.year() < 0 || date.year() > 9999) {
        text = dateParam(moment, true).toString();
        return;
    }
    appendDigits(text, date.year(), 4);
    text.append(u'-');
    appendDigits(text, date.month(), 2);
    text.append(u'-');
    appendDigits(text, date.day(), 2);
    text.append(u' ');
    appendDigits(text, time.hour(), 2);
    text.append(u':');
    appendDigits(text, time.minute(), 2);
    text.append(u':');
    appendDigits(text, time.second(), 2);
    // Three digits keep the fraction right: 50 ms becomes ".050", not ".50".
    if (time.msec() != 0) {
        text.append(u'.');
        appendDigits(text, time.msec(), 3);
    }
}

class QtSqlSource final : public TextRows::Source
{
public:
    QtSqlSource(const Connection &connection, const QString &sql, const QVariantList &params)
        : m_query(connection.query(sql, params)), m_columns(m_query.record().count()), m_texts(size_t(m_columns))
    {
    }
    ~QtSqlSource() override { m_query.finish(); }

    bool next() override { return m_query.next(); }
    int columnCount() const override { return m_columns; }
    bool isNull(int column) const override { return m_query.isNull(column); }
    QStringView text(int column) override
    {
        QString &text = m_texts[size_t(column)];
        const QVariant value = m_query.value(column);
        // Qt's own text for a timestamp has a "T" between date and time; this form matches what a
        // SQLite register gives.
        if (value.typeId() == QMetaType::QDateTime)
            storedForm(value.toDateTime(), text);
        else
            text = value.toString();
        return text;
    }
    qint64 integer(int column) const override { return m_query.value(column).toLongLong(); }

private:
    // Declared first because members are initialised in this order, and the column count and
    // buffers are derived from the query.
    QSqlQuery m_query;
    int m_columns;
    std::vector<QString> m_texts;
};

}  // namespace

TextRows::TextRows(const Connection &connection, const QString &sql, const QVariantList &params)
{
    // Any connection that is not PostgreSQL goes to the SQLite source, where sqliteHandle() raises
    // if it is closed or has another driver.
    if (connection.isPostgreSQL())
        m_source = std::make_unique<QtSqlSource>(connection, sql, params);
    else
        m_source = std::make_unique<SQLiteSource>(connection, sql, params);
}

// Defined here, where Source is complete; the header only declares it, and unique_ptr needs the
// full type to delete it.
TextRows::~TextRows() = default;

bool TextRows::next() { return m_source->next(); }
int TextRows::columnCount() const { return m_source->columnCount(); }
bool TextRows::isNull(int column) const { return m_source->isNull(column); }
QStringView TextRows::text(int column) { return m_source->text(column); }
qint64 TextRows::integer(int column) const { return m_source->integer(column); }

}  // namespace Db
