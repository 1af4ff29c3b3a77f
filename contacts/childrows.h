#pragma once
// The rows of one table that belong to a contact (the contact itself, its
// phones or its web pages), as a grid edits them: a batch table whose
// new-row line stays unwritten while nothing is typed in it.
#include "core/batchtable.h"

class ChildRows : public BatchTable
{
    Q_OBJECT

public:
    // parentColumn names the contact the rows belong to; the columns head
    // the grid as the table spells them (the server may fold their case).
    ChildRows(const Db::Connection &connection, const QString &table, const QString &parentColumn,
              const QStringList &columns, QObject *parent = nullptr);

    // Shows the rows of one contact (0: a contact not saved yet, so none);
    // rows added from now on belong to it (unless parentColumn is the
    // table's own key).
    void loadFor(qint32 parentId);
    // Appends the blank row of the grid's new-row line and returns its number.
    int appendNewRow();
    // A new row with nothing typed in it (the new-row line).
    bool isBlankNewRow(int row) const;
    // Drops new rows in which nothing was typed.
    void dropUntouchedNewRows();
    // A new row with something typed in it, or a row with any changed cell.
    bool hasPendingChanges() const;
    // The edits not yet written: cells changed in rows read from the
    // register (by the row's key) and rows typed into new-row lines.
    struct Edits {
        QList<QPair<QVariant, QList<QPair<int, QVariant>>>> changed;
        QList<QList<QPair<int, QVariant>>> added;
    };
    Edits pendingEdits() const;
    // Puts edits back after the rows were read again (a failed write reloads
    // them), so that nothing typed is lost; a changed row no longer there
    // is left out.
    void restoreEdits(const Edits &edits);
    // Writes the rows typed or changed (see BatchTable::submitBatch).
    void submitPending();
    // Sets the cells of a row as typed into boxes bound to it.
    void setRowTexts(int row, const QList<QPair<QString, QString>> &texts);
    // The text a cell shows (Null as the empty text).
    QString text(int row, int column) const;

    // The contacts, a contact's phones and its web pages.
    static ChildRows *contacts(const Db::Connection &connection, QObject *parent);
    static ChildRows *phones(const Db::Connection &connection, QObject *parent);
    static ChildRows *homePages(const Db::Connection &connection, QObject *parent);

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool select() override;

signals:
    // Pending rows came or went, or a blank new row was typed into.
    void pendingChangesChanged();

private:
    bool isRowChanged(int row) const;
    QList<QPair<int, QVariant>> changedCells(int row) const;

    QString m_parentColumn;
};
