#pragma once
// The dialogs' data controls: a table of the register whose edits stay in the
// model until the batch is sent (OK or Apply), and then go in one transaction.
//
//   BatchTable reminders(Db::open());
//   reminders.setTable(QStringLiteral("tbl_Tickler"));
//   reminders.setFilter(QStringLiteral("RastasID = ") + QString::number(documentId));
//   reminders.setNewRowValue(QStringLiteral("RastasID"), documentId);
//   reminders.select();
//   ... grids and mappers edit it ...
//   reminders.submitBatch();  // raises AppError; then nothing of the batch is written
//
// Edits use optimistic locking: a row is updated or deleted only while it
// still holds every value it had when it was read.
#include "core/database.h"

#include <QHash>
#include <QList>
#include <QSqlTableModel>

class BatchTable : public QSqlTableModel
{
    Q_OBJECT

public:
    explicit BatchTable(const Db::Connection &connection, QObject *parent = nullptr);

    const Db::Connection &connection() const { return m_connection; }
    void setTable(const QString &tableName) override;

    // Reads the rows; a statement the register refuses raises
    // Db::kDbStatementError, the table's objectName as its source.
    void selectRows();

    // A value that new rows get for a column they leave unset (a child row's
    // parent id).
    void setNewRowValue(const QString &column, const QVariant &value);

    // Sends every pending change in one transaction (a savepoint of one that
    // is already open), then reads the rows back. Nothing is written when it
    // fails, and no row typed is lost:
    // - a refused statement (Db::kDbStatementError): every change stays
    //   pending as it was, for the user to mend and send again;
    // - a row changed or removed by someone else since it was read
    //   (Db::kDbConflictError): the table shows the register's rows as they
    //   are now, followed by the new rows typed, still unsent.
    void submitBatch();
    // Changes not sent yet, taken before a batch that runs inside a larger
    // transaction, to be put back should that transaction be undone.
    struct Changes {
        QList<QSqlRecord> inserted;  // the fields set (generated) in each new row
        QList<QSqlRecord> updated;   // the key and the fields changed
        QVariantList deletedKeys;
    };
    Changes pendingChanges() const;
    // Puts changes back onto the rows as read now: new rows at the end,
    // edits onto the rows of their key, deletions where the row still is.
    void restoreChanges(const Changes &changes);

    // The keys the register gave the rows the last batch inserted, in order.
    const QList<qint32> &insertedKeys() const { return m_inserted; }

protected:
    bool insertRowIntoTable(const QSqlRecord &values) override;
    bool updateRowInTable(int row, const QSqlRecord &values) override;
    bool deleteRowFromTable(int row) override;

private:
    QString keyColumn() const;
    bool sendPending();
    bool rowChanged(int row) const;
    // " WHERE" with the row's values as read, for an update or delete.
    QString whereAsRead(int row, QVariantList *params) const;
    bool runGuarded(const QString &sql, const QVariantList &params);

    Db::Connection m_connection;
    QHash<QString, QVariant> m_newRowValues;
    QList<qint32> m_inserted;
    bool m_conflict = false;
    QString m_failure;
};
