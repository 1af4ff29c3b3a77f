#pragma once
// The rows of one table that a grid edits (the phones or the web pages of a
// contact): loaded by a query, edited in place, written on demand inside the
// caller's transaction. New rows are inserted, changed rows updated only
// when nobody changed them since they were read.
#include <QStandardItemModel>
#include <QStringList>

#include "core/database.h"

class ChildRows : public QStandardItemModel
{
    Q_OBJECT

public:
    // columns: the grid's columns in order; keyColumn is one of them.
    ChildRows(const QString &table, const QString &keyColumn, const QStringList &columns, QObject *parent = nullptr);

    int columnOf(const QString &name) const { return m_columns.indexOf(name); }
    // Replaces the rows by those of a query whose columns are the grid's.
    void load(const Db::Connection &connection, const QString &sql);
    // Replaces the rows by these values, as read (no pending change).
    void setLoadedRows(const QList<QVariantList> &rows);
    // The values a row holds now (Null where it holds nothing).
    QVariantList rowValues(int row) const;
    // Empties the grid.
    void clearRows();
    // Appends the blank row of the grid's new-row line and returns its number.
    int appendNewRow();
    // Drops new rows in which nothing was typed.
    void dropUntouchedNewRows();
    // Sets a cell as if it had been read so (no pending change).
    void setCellQuietly(int row, int column, const QVariant &value);
    // Sets cells of a row as typed: an empty text where nothing was stays
    // nothing (Null).
    void setRowTexts(int row, const QList<QPair<QString, QString>> &texts);
    // Makes a row count as changed, so that submit writes it (a new row
    // with nothing typed in it).
    void markRowPending(int row);
    // The row's key: the one the last submit gave it, else the one it holds
    // (0 for none).
    qint32 keyOf(int row) const;
    // A new row with nothing typed in it (the new-row line).
    bool isBlankNewRow(int row) const { return rowIsNew(row) && !rowIsTouched(row); }
    // A new row with something typed in it, or a changed row.
    bool hasPendingChanges() const;
    // Writes new and changed rows; a new row takes `fixed` values for the
    // columns named there (the contact it belongs to) and gets its key.
    // Raises AppError; a row changed by someone else raises kDbConflictError.
    // Nothing in the grid changes until acceptSubmit(), called once the
    // caller's transaction is committed; a failed batch stays pending.
    void submit(const Db::Connection &connection, const QList<QPair<QString, QVariant>> &fixed = {});
    void acceptSubmit();
    // The text a cell shows (Null as the empty text).
    QString text(int row, int column) const;

signals:
    void pendingChangesChanged();

private:
    enum Role { OriginalRole = Qt::UserRole + 1, LoadedRole, TouchedRole };
    bool rowIsNew(int row) const;
    bool rowIsTouched(int row) const;
    void onItemChanged(QStandardItem *item);

    QString m_table;
    QString m_keyColumn;
    QStringList m_columns;
    bool m_loading = false;
    QList<QPair<int, qint32>> m_insertedKeys;  // row, key of the last submit
    QList<QPair<QString, QVariant>> m_fixed;
};
