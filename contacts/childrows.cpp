/*
 * Holds the editable rows that belong to one parent record and collects changes until
 * submitPending sends them as a batch. loadFor picks the parent and reads its rows; after that,
 * edits pass through setData, which reports by pendingChangesChanged when the pending state
 * changes. Inserted rows that nobody typed into do not count as changes. pendingEdits and
 * restoreEdits carry unsaved work across a fresh read.
 */
#include "childrows.h"

#include <QSqlIndex>
#include <QSqlRecord>

ChildRows::ChildRows(const Db::Connection &connection, const QString &table, const QString &parentColumn,
                     const QStringList &columns, QObject *parent)
    : BatchTable(connection, parent), m_parentColumn(parentColumn)
{
    // Must come before the loop, because fieldIndex looks the columns up in the table set here. A
    // column the table lacks is skipped.
    setTable(table);
    for (const QString &column : columns) {
        const int c = fieldIndex(column);
        if (c >= 0)
            setHeaderData(c, Qt::Horizontal, column);
    }
}

// This and the two functions below return a new object that its parent deletes; with a null parent
// the caller owns it.
ChildRows *ChildRows::contacts(const Db::Connection &connection, QObject *parent)
{
    return new ChildRows(connection, QStringLiteral("tbl_Contacts"), QStringLiteral("ContactID"),
                         QStringLiteral("ContactID,CompanyName,Title,Dear,FullName,Address,City,StateOrProvince,"
                                        "PostalCode,Region,Country,EmailName,Notes")
                             .split(QLatin1Char(',')),
                         parent);
}

ChildRows *ChildRows::phones(const Db::Connection &connection, QObject *parent)
{
    return new ChildRows(connection, QStringLiteral("tbl_Phones"), QStringLiteral("ContactID"),
                         {QStringLiteral("PhoneID"), QStringLiteral("ContactID"), QStringLiteral("PhoneName"),
                          QStringLiteral("PhoneNumber")},
                         parent);
}

ChildRows *ChildRows::homePages(const Db::Connection &connection, QObject *parent)
{
    return new ChildRows(connection, QStringLiteral("tbl_HomePages"), QStringLiteral("ContactID"),
                         {QStringLiteral("HomeID"), QStringLiteral("ContactID"), QStringLiteral("Description"),
                          QStringLiteral("HomeWWW")},
                         parent);
}

void ChildRows::loadFor(qint32 parentId)
{
    setFilter(m_parentColumn + QStringLiteral(" = ") + QString::number(parentId));
    // New rows take the parent's id only when that column is not part of the primary key, where a
    // preset value would repeat an existing key.
    if (primaryKey().indexOf(m_parentColumn) < 0)
        setNewRowValue(m_parentColumn, parentId);
    select();
}

bool ChildRows::select()
{
    // The signal follows even when the read fails, so listeners check the pending state again
    // either way.
    const bool selected = BatchTable::select();
    emit pendingChangesChanged();
    return selected;
}

int ChildRows::appendNewRow()
{
    // The count before the insert is the new row's number: with three rows, the new one is row 3.
    const int row = rowCount();
    insertRow(row);
    return row;
}

bool ChildRows::isBlankNewRow(int row) const
{
    // A row of the batch in which no cell was set is an inserted one that
    // nothing was typed into.
    if (!isDirty(index(row, 0)))
        return false;
    const QSqlRecord values = record(row);
    for (int c = 0; c < values.count(); ++c) {
        if (values.isGenerated(c))
            return false;
    }
    return true;
}

void ChildRows::dropUntouchedNewRows()
{
    // Runs from the bottom up because reverting an inserted row removes it and moves the rows
    // below it up by one.
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (isBlankNewRow(row))
            revertRow(row);
    }
}

// Any cell of the row: an edited row read from the register marks only the
// cells typed into.
bool ChildRows::isRowChanged(int row) const
{
    for (int c = 0; c < columnCount(); ++c) {
        if (isDirty(index(row, c)))
            return true;
    }
    return false;
}

bool ChildRows::hasPendingChanges() const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (isRowChanged(row) && !isBlankNewRow(row))
            return true;
    }
    return false;
}

// Pairs of column and value for the cells marked as generated, the same mark isBlankNewRow tests.
QList<QPair<int, QVariant>> ChildRows::changedCells(int row) const
{
    QList<QPair<int, QVariant>> cells;
    const QSqlRecord values = record(row);
    for (int c = 0; c < values.count(); ++c) {
        if (values.isGenerated(c))
            cells.append({c, values.value(c)});
    }
    return cells;
}

ChildRows::Edits ChildRows::pendingEdits() const
{
    Edits edits;
    const int keyColumn = fieldIndex(primaryKey().fieldName(0));
    // New rows follow the rows read from the register.
    const int readRows = QSqlQueryModel::rowCount();
    for (int row = 0; row < rowCount(); ++row) {
        if (!isRowChanged(row) || isBlankNewRow(row))
            continue;
        // With five rows read, row 5 is the first added one. Added rows have no key to find them
        // by, so only their cells are kept. Changed rows are stored with the key as it was read,
        // not as it may have been edited.
        if (row >= readRows)
            edits.added.append(changedCells(row));
        else if (keyColumn >= 0)
            edits.changed.append({QSqlQueryModel::data(index(row, keyColumn), Qt::EditRole), changedCells(row)});
    }
    return edits;
}

void ChildRows::restoreEdits(const Edits &edits)
{
    const int keyColumn = fieldIndex(primaryKey().fieldName(0));
    for (const auto &[key, cells] : edits.changed) {
        for (int row = 0; keyColumn >= 0 && row < QSqlQueryModel::rowCount(); ++row) {
            // Matches by key since row numbers may differ after a new read. An edit whose key no
            // longer appears is dropped.
            if (QSqlQueryModel::data(index(row, keyColumn), Qt::EditRole) != key)
                continue;
            for (const auto &[column, value] : cells)
                setData(index(row, column), value);
            break;
        }
    }
    for (const auto &cells : edits.added) {
        // Into the blank new-row line when the grid has one.
        const int last = rowCount() - 1;
        const int row = last >= 0 && isBlankNewRow(last) ? last : appendNewRow();
        for (const auto &[column, value] : cells)
            setData(index(row, column), value);
    }
}

void ChildRows::submitPending()
{
    // Has to come first, or untouched new rows would go into the batch as inserts.
    dropUntouchedNewRows();
    submitBatch();
}

bool ChildRows::setData(const QModelIndex &index, const QVariant &value, int role)
{
    QVariant now = value;
    // A cell that was read (or started) empty and is left empty still holds
    // nothing.
    if (role == Qt::EditRole && !now.isNull() && now.toString().isEmpty()
        && QSqlQueryModel::data(index, Qt::EditRole).isNull())
        now = QVariant();
    // Null over null is reported as done without a write. Leaving an empty cell therefore does not
    // mark it as set, and a blank new row stays blank.
    if (role == Qt::EditRole && now.isNull() && data(index, Qt::EditRole).isNull())
        return true;
    // Both states are taken before the write so they can be compared with those after it.
    const bool wasPending = hasPendingChanges();
    const bool wasBlank = isBlankNewRow(index.row());
    const bool set = BatchTable::setData(index, now, role);
    // Typing into a further new row is news too: the grid opens the next
    // new-row line below it.
    if (wasPending != hasPendingChanges() || (wasBlank && !isBlankNewRow(index.row())))
        emit pendingChangesChanged();
    return set;
}

void ChildRows::setRowTexts(int row, const QList<QPair<QString, QString>> &texts)
{
    // Each text goes through setData, so the rule for empty values applies here too. Unknown
    // column names are skipped.
    for (const auto &[column, value] : texts) {
        const int c = fieldIndex(column);
        if (c >= 0)
            setData(index(row, c), value);
    }
}

QString ChildRows::text(int row, int column) const { return data(index(row, column), Qt::EditRole).toString(); }
