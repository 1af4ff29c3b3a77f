#include "childrows.h"

#include "platform/apperror.h"

#include <QSqlQuery>
#include <QSqlRecord>

ChildRows::ChildRows(const QString &table, const QString &keyColumn, const QStringList &columns, QObject *parent)
    : QStandardItemModel(0, int(columns.size()), parent), m_table(table), m_keyColumn(keyColumn), m_columns(columns)
{
    setHorizontalHeaderLabels(columns);
    connect(this, &QStandardItemModel::itemChanged, this, &ChildRows::onItemChanged);
}

void ChildRows::load(const Db::Connection &connection, const QString &sql)
{
    QSqlQuery q = connection.query(sql);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList values;
        for (const QString &column : std::as_const(m_columns))
            values.append(q.value(column));
        rows.append(values);
    }
    setLoadedRows(rows);
}

void ChildRows::setLoadedRows(const QList<QVariantList> &rows)
{
    m_loading = true;
    removeRows(0, rowCount());
    for (const QVariantList &values : rows) {
        QList<QStandardItem *> items;
        for (int c = 0; c < m_columns.size(); ++c) {
            const QVariant value = values.value(c);
            auto *item = new QStandardItem;
            item->setData(value.isNull() ? QVariant() : QVariant(value.toString()), Qt::EditRole);
            item->setData(value, OriginalRole);
            item->setData(true, LoadedRole);
            items.append(item);
        }
        appendRow(items);
    }
    m_loading = false;
    emit pendingChangesChanged();
}

QVariantList ChildRows::rowValues(int row) const
{
    QVariantList values;
    for (int c = 0; c < m_columns.size(); ++c)
        values.append(item(row, c)->data(Qt::EditRole));
    return values;
}

void ChildRows::clearRows()
{
    removeRows(0, rowCount());
    emit pendingChangesChanged();
}

int ChildRows::appendNewRow()
{
    m_loading = true;
    QList<QStandardItem *> items;
    for (int c = 0; c < m_columns.size(); ++c)
        items.append(new QStandardItem);
    appendRow(items);
    m_loading = false;
    return rowCount() - 1;
}

void ChildRows::dropUntouchedNewRows()
{
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (rowIsNew(row) && !rowIsTouched(row))
            removeRow(row);
    }
}

bool ChildRows::rowIsNew(int row) const { return !item(row, 0)->data(LoadedRole).toBool(); }

bool ChildRows::rowIsTouched(int row) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (item(row, c)->data(TouchedRole).toBool())
            return true;
    }
    return false;
}

bool ChildRows::hasPendingChanges() const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (rowIsTouched(row))
            return true;
    }
    return false;
}

void ChildRows::onItemChanged(QStandardItem *item)
{
    if (m_loading)
        return;
    const bool wasPending = hasPendingChanges();
    const QVariant original = item->data(OriginalRole);
    QVariant now = item->data(Qt::EditRole);
    m_loading = true;
    // A cell that held nothing and is left empty still holds nothing.
    if (original.isNull() && !now.isNull() && now.toString().isEmpty()) {
        now = QVariant();
        item->setData(now, Qt::EditRole);
    }
    const bool same = original.isNull() ? now.isNull() : (!now.isNull() && now.toString() == original.toString());
    item->setData(!same, TouchedRole);
    m_loading = false;
    if (wasPending != hasPendingChanges())
        emit pendingChangesChanged();
}

void ChildRows::setCellQuietly(int row, int column, const QVariant &value)
{
    m_loading = true;
    item(row, column)->setData(value.isNull() ? QVariant() : QVariant(value.toString()), Qt::EditRole);
    m_loading = false;
}

void ChildRows::setRowTexts(int row, const QList<QPair<QString, QString>> &texts)
{
    for (const auto &[column, value] : texts) {
        const int c = columnOf(column);
        if (c >= 0)
            item(row, c)->setData(value, Qt::EditRole);
    }
}

QString ChildRows::text(int row, int column) const
{
    const QStandardItem *cell = item(row, column);
    return cell ? cell->data(Qt::EditRole).toString() : QString();
}

void ChildRows::submit(const Db::Connection &connection, const QList<QPair<QString, QVariant>> &fixed)
{
    m_insertedKeys.clear();
    m_fixed = fixed;
    const int keyIndex = columnOf(m_keyColumn);
    for (int row = 0; row < rowCount(); ++row) {
        if (!rowIsTouched(row))
            continue;
        if (rowIsNew(row)) {
            QList<QPair<QString, QVariant>> values = fixed;
            for (int c = 0; c < m_columns.size(); ++c) {
                const QString &column = m_columns[c];
                if (c == keyIndex)
                    continue;
                bool isFixed = false;
                for (const auto &pair : fixed)
                    isFixed = isFixed || pair.first.compare(column, Qt::CaseInsensitive) == 0;
                if (isFixed)
                    continue;
                const QVariant value = item(row, c)->data(Qt::EditRole);
                if (item(row, c)->data(TouchedRole).toBool() || !value.isNull())
                    values.append({column, value.isNull() ? QVariant() : QVariant(value.toString())});
            }
            if (values.isEmpty())  // a row of nothing but Nulls is still a row
                values.append({m_columns[keyIndex == 0 ? 1 : 0], QVariant()});
            m_insertedKeys.append({row, connection.insertRow(m_table, m_keyColumn, values)});
        } else {
            // Optimistic locking: the row must still hold what was read.
            QStringList sets;
            QStringList checks;
            QVariantList setParams;
            QVariantList checkParams;
            for (int c = 0; c < m_columns.size(); ++c) {
                if (c == keyIndex || !item(row, c)->data(TouchedRole).toBool())
                    continue;
                const QVariant value = item(row, c)->data(Qt::EditRole);
                sets.append(m_columns[c] + QStringLiteral(" = ?"));
                setParams.append(value.isNull() ? QVariant() : QVariant(value.toString()));
                const QVariant original = item(row, c)->data(OriginalRole);
                if (original.isNull()) {
                    checks.append(m_columns[c] + QStringLiteral(" IS NULL"));
                } else {
                    checks.append(m_columns[c] + QStringLiteral(" = ?"));
                    checkParams.append(original);
                }
            }
            if (sets.isEmpty())
                continue;
            const qint32 key = item(row, keyIndex)->data(OriginalRole).toInt();
            const QString sql = QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                                + QStringLiteral(" WHERE ") + m_keyColumn + QStringLiteral(" = ") + QString::number(key)
                                + QStringLiteral(" AND ") + checks.join(QStringLiteral(" AND "));
            if (connection.execute(sql, setParams + checkParams) != 1)
                throw AppError(Db::kDbConflictError, executableName(),
                               QStringLiteral("The row of %1 was changed or removed by another user since it was read; "
                                              "nothing was written.").arg(m_table));
        }
    }
}

void ChildRows::acceptSubmit()
{
    m_loading = true;
    const int keyIndex = columnOf(m_keyColumn);
    for (const auto &[row, key] : m_insertedKeys) {
        for (const auto &pair : m_fixed) {
            const int c = columnOf(pair.first);
            if (c >= 0)
                item(row, c)->setData(pair.second.isNull() ? QVariant() : QVariant(pair.second.toString()), Qt::EditRole);
        }
        item(row, keyIndex)->setData(QString::number(key), Qt::EditRole);
    }
    m_insertedKeys.clear();
    dropUntouchedNewRows();
    for (int row = 0; row < rowCount(); ++row) {
        for (int c = 0; c < m_columns.size(); ++c) {
            QStandardItem *cell = item(row, c);
            cell->setData(cell->data(Qt::EditRole), OriginalRole);
            cell->setData(true, LoadedRole);
            cell->setData(false, TouchedRole);
        }
    }
    m_loading = false;
    emit pendingChangesChanged();
}

void ChildRows::markRowPending(int row)
{
    m_loading = true;
    item(row, 0)->setData(true, TouchedRole);
    m_loading = false;
    emit pendingChangesChanged();
}

qint32 ChildRows::keyOf(int row) const
{
    for (const auto &[r, key] : m_insertedKeys) {
        if (r == row)
            return key;
    }
    return item(row, columnOf(m_keyColumn))->data(Qt::EditRole).toInt();
}
