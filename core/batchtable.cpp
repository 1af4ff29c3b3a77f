/*
 * Holds the edits made to one table and sends them to the database as a single transaction, so
 * that either all of them are stored or none. submitBatch() has sendPending() turn each marked row
 * into an insert, update or delete, and rereads the table after the commit. The statement helpers
 * report failure through m_conflict or m_failure, from which submitBatch() picks the error to
 * throw. pendingChanges() and restoreChanges() carry unsent edits across a reread, which would
 * otherwise discard them.
 */
#include "batchtable.h"

#include "platform/apperror.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

namespace {
QString errorSource(const Db::Connection &connection)
{
    return connection.isPostgreSQL() ? QString::fromLatin1(Db::kProviderPostgreSQL)
                                     : QString::fromLatin1(Db::kProviderSQLite);
}
}  // namespace

BatchTable::BatchTable(const Db::Connection &connection, QObject *parent)
    : QSqlTableModel(parent, connection.database()), m_connection(connection)
{
    // Edits stay in the model's cache until submitBatch(); any other strategy would write rows one
    // by one, outside the transaction.
    setEditStrategy(QSqlTableModel::OnManualSubmit);
}

void BatchTable::setTable(const QString &tableName)
{
    // PostgreSQL keeps unquoted names in lower case, and the model quotes the
    // name it is given.
    QSqlTableModel::setTable(m_connection.isPostgreSQL() ? tableName.toLower() : tableName);
}

void BatchTable::selectRows()
{
    if (!select())
        throw AppError(Db::kDbStatementError, objectName(), lastError().text());
}

void BatchTable::setNewRowValue(const QString &column, const QVariant &value)
{
    // Stored in lower case because insertRowIntoTable() looks the names up that way, whatever case
    // the database reports.
    m_newRowValues.insert(column.toLower(), value);
}

QString BatchTable::keyColumn() const
{
    const QSqlIndex key = primaryKey();
    // Empty for a table with no key or one of several columns. pendingChanges() then finds no key
    // field and keeps only the inserted rows.
    return key.count() == 1 ? key.fieldName(0) : QString();
}

void BatchTable::submitBatch()
{
    m_conflict = false;
    m_failure.clear();
    m_inserted.clear();
    bool sent = false;
    {
        // The inner block ends the transaction before any select() below, so the rereading never
        // runs inside a batch that was given up.
        Db::Transaction batch(m_connection);
        sent = sendPending();
        if (sent) {
            try {
                // A commit can fail even when each statement succeeded, and then counts as a
                // failure of the whole batch.
                batch.commit();
            } catch (const AppError &error) {
                sent = false;
                m_failure = error.description();
            }
        }
    }
    if (!sent) {
        // Keys gathered from inserts that did not last must not be reported as new rows.
        m_inserted.clear();
        if (m_conflict) {
            // Someone else's rows are shown as they are now, so that the
            // next batch can go onto them; rows typed here come back unsent.
            Changes typed;
            // Taken before select(), which empties the edit cache.
            typed.inserted = pendingChanges().inserted;
            select();
            restoreChanges(typed);
            throw AppError(Db::kDbConflictError, errorSource(m_connection),
                           QStringLiteral("Row cannot be located for updating. "
                                          "Some values may have been changed since it was last read."));
        }
        // The model still holds every change as it was, typed rows included,
        // for the user to mend and send again.
        throw AppError(Db::kDbStatementError, errorSource(m_connection), m_failure);
    }
    // All of it is in the register now: read it back as stored (new keys).
    select();
}

// The model's own submission marks each row sent as it goes, so a batch that
// fails half way would leave rows counted as written that were rolled back.
// The statements run here instead; the model learns of them only from the
// reading after the commit.
bool BatchTable::sendPending()
{
    for (int row = 0; row < rowCount(); ++row) {
        // The model marks a new row with "*" and a deleted one with "!" in its vertical header.
        // The marks are tested before rowChanged(), because a new row has dirty cells too and
        // would be taken for an update.
        const QString mark = headerData(row, Qt::Vertical).toString();
        bool sent = true;
        if (mark == QLatin1String("*"))
            sent = insertRowIntoTable(record(row));
        else if (mark == QLatin1String("!"))
            sent = deleteRowFromTable(row);
        else if (rowChanged(row))
            sent = updateRowInTable(row, record(row));
        if (!sent) {
            // Fills in a text only when the helper left neither a reason nor a conflict.
            if (m_failure.isEmpty() && !m_conflict)
                m_failure = lastError().text();
            return false;
        }
    }
    return true;
}

BatchTable::Changes BatchTable::pendingChanges() const
{
    Changes changes;
    const int key = fieldIndex(keyColumn());
    for (int row = 0; row < rowCount(); ++row) {
        const QString mark = headerData(row, Qt::Vertical).toString();
        if (mark == QLatin1String("*"))
            changes.inserted << record(row);
        else if (mark == QLatin1String("!") && key >= 0)
            changes.deletedKeys << QSqlQueryModel::data(index(row, key), Qt::EditRole);
        else if (rowChanged(row) && key >= 0)
            changes.updated << record(row);
    }
    return changes;
}

void BatchTable::restoreChanges(const Changes &changes)
{
    // Rows are found again by key, since their positions may differ after a reread. An edited or
    // deleted row that is no longer there is skipped.
    const int key = fieldIndex(keyColumn());
    const auto rowOf = [&](const QVariant &id) {
        for (int row = 0; key >= 0 && row < rowCount(); ++row) {
            if (data(index(row, key), Qt::EditRole) == id)
                return row;
        }
        return -1;
    };
    // Sets only the fields that were edited, so the others keep their freshly read values. The key
    // is left out so that a restored new row does not carry an old one.
    const auto setFields = [&](int row, const QSqlRecord &values) {
        for (int i = 0; i < values.count(); ++i) {
            if (values.isGenerated(i) && i != key)
                setData(index(row, i), values.value(i));
        }
    };
    for (const QSqlRecord &values : changes.updated) {
        const int row = rowOf(values.value(key));
        if (row >= 0)
            setFields(row, values);
    }
    for (const QVariant &id : changes.deletedKeys) {
        const int row = rowOf(id);
        if (row >= 0)
            removeRow(row);
    }
    for (const QSqlRecord &values : changes.inserted) {
        const int row = rowCount();
        insertRow(row);
        setFields(row, values);
    }
}

bool BatchTable::rowChanged(int row) const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (isDirty(index(row, column)))
            return true;
    }
    return false;
}

bool BatchTable::runGuarded(const QString &sql, const QVariantList &params)
{
    try {
        // No row affected means that the WHERE clause no longer matches, so the row was changed or
        // removed since it was read. That is a conflict, not a statement error, and sets no text.
        if (m_connection.execute(sql, params) == 0) {
            m_conflict = true;
            return false;
        }
        return true;
    } catch (const AppError &error) {
        m_failure = error.description();
        return false;
    }
}

QString BatchTable::whereAsRead(int row, QVariantList *params) const
{
    const QSqlRecord columns = record();
    // A plain "=" is never true for NULL. A row read as 7 and NULL in columns a and b gives "
    // WHERE a IS ? AND b IS ?" on SQLite and still matches.
    const QString same = m_connection.isPostgreSQL() ? QStringLiteral(" IS NOT DISTINCT FROM ?")
                                                     : QStringLiteral(" IS ?");
    QStringList conditions;
    for (int c = 0; c < columns.count(); ++c) {
        // The base model's data is the row as it was read, not as edited.
        const QVariant read = QSqlQueryModel::data(index(row, c), Qt::EditRole);
        conditions << columns.fieldName(c) + same;
        *params << read;
    }
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

bool BatchTable::insertRowIntoTable(const QSqlRecord &values)
{
    QList<QPair<QString, QVariant>> columns;
    for (int i = 0; i < values.count(); ++i) {
        const QString name = values.fieldName(i);
        // A typed value wins over the one from setNewRowValue(). A column with neither is left out
        // of the statement, so the database's own default applies.
        if (values.isGenerated(i))
            columns.append({name, values.value(i)});
        else if (m_newRowValues.contains(name.toLower()))
            columns.append({name, m_newRowValues.value(name.toLower())});
    }
    try {
        m_inserted.append(m_connection.insertRow(tableName(), keyColumn(), columns));
        return true;
    } catch (const AppError &error) {
        m_failure = error.description();
        return false;
    }
}

bool BatchTable::updateRowInTable(int row, const QSqlRecord &values)
{
    QStringList assignments;
    QVariantList params;
    for (int i = 0; i < values.count(); ++i) {
        // Only edited columns are generated, so columns the user did not touch are not written.
        if (!values.isGenerated(i))
            continue;
        assignments << values.fieldName(i) + QStringLiteral(" = ?");
        params << values.value(i);
    }
    if (assignments.isEmpty())
        return true;
    // whereAsRead() appends its values to params, so the SET values must already be in the list to
    // match the order of the placeholders.
    const QString sql = QStringLiteral("UPDATE ") + tableName() + QStringLiteral(" SET ")
                        + assignments.join(QStringLiteral(", ")) + whereAsRead(row, &params);
    return runGuarded(sql, params);
}

// Compares all columns as an update does, so a row that someone else has changed meanwhile is
// reported as a conflict and not deleted.
bool BatchTable::deleteRowFromTable(int row)
{
    QVariantList params;
    const QString sql = QStringLiteral("DELETE FROM ") + tableName() + whereAsRead(row, &params);
    return runGuarded(sql, params);
}
