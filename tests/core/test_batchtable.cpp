/*
 * Checks that a BatchTable writes its pending edits, deletions and new rows as one unit, and what
 * table and database hold when that unit fails or is undone. remindersOf() stores one document
 * with two reminders in a new register and reads them into the table. A test then changes rows
 * through the model, calls submitBatch(), and compares what reminders() reads straight from the
 * database with what the table shows. Expected failures are caught by raisedError() so that their
 * numbers can be compared. The _data functions repeat the tests for the database providers.
 */
#include "support/errors.h"
#include "support/providers.h"
#include "support/testmain.h"

#include "core/batchtable.h"
#include "platform/apperror.h"

#include <QTest>

namespace {
// Finds a row by the content of one cell, so the tests do not depend on row positions. The first
// match wins, and -1 means none.
int rowOf(const BatchTable &table, const QString &column, const QVariant &value)
{
    const int c = table.fieldIndex(column);
    for (int r = 0; r < table.rowCount(); ++r) {
        if (table.data(table.index(r, c)) == value)
            return r;
    }
    return -1;
}

// A failed QVERIFY leaves only this helper: the failure is recorded, but the calling test runs on
// to its next line.
void set(BatchTable &table, int row, const QString &column, const QVariant &value)
{
    QVERIFY(table.setData(table.index(row, table.fieldIndex(column)), value));
}

// Goes past the table under test and reads the database itself, in key order, which is the order
// of insertion. The cast returns the date as stored text, so a row looks like "1|old|2024-05-01
// 00:00:00"; a NULL date leaves the last part empty.
QStringList reminders(const Db::Connection &db)
{
    QStringList rows;
    QSqlQuery q = db.query(QStringLiteral("SELECT RastasID, TicklerText, CAST(TicklerDate AS TEXT) FROM tbl_Tickler "
                                          "ORDER BY TicklerID"));
    while (q.next())
        rows << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return rows;
}
}  // namespace

class BatchTableTest : public QObject
{
    Q_OBJECT

private:
    // A document with reminders "old" and "gone", read into a table.
    struct Fixture {
        qint32 document = 0;
        qint32 other = 0;
    };
    static Fixture remindersOf(const testing::TestRegister &reg, BatchTable &table)
    {
        Fixture f;
        f.document = reg.addDocument({{"DokAntraste", "Letter"}});
        f.other = reg.addDocument({{"DokAntraste", "Other"}});
        // The order matters: "old" gets the lower key and so comes first in the table and in
        // reminders().
        for (const char *text : {"old", "gone"})
            reg.insert(QStringLiteral("tbl_Tickler"),
                       {{"RastasID", f.document}, {"TicklerText", text}, {"TicklerDate", QDate(2024, 5, 1)}});
        // The table name must be set before fieldIndex() is used for the sort, since the columns
        // are known only from then on.
        table.setTable(QStringLiteral("tbl_Tickler"));
        table.setFilter(QStringLiteral("RastasID = ") + QString::number(f.document));
        // New rows get their document key from here. The tests set only text and date, yet the
        // rows they add belong to the document.
        table.setNewRowValue(QStringLiteral("RastasID"), f.document);
        table.setSort(table.fieldIndex(QStringLiteral("TicklerID")), Qt::AscendingOrder);
        table.select();
        return f;
    }

private slots:
    void batchGoesWhole_data() { testing::addProviderRows(); }
    void batchGoesWhole()
    {
        PM_TEST_REGISTER(reg);
        // Declared after the register, so it is destroyed first, while the connection it uses is
        // still there.
        BatchTable table(reg.db());
        const Fixture f = remindersOf(reg, table);
        QCOMPARE(table.rowCount(), 2);

        set(table, rowOf(table, QStringLiteral("TicklerText"), QStringLiteral("old")), QStringLiteral("TicklerText"),
            QStringLiteral("edited"));
        QVERIFY(table.removeRow(rowOf(table, QStringLiteral("TicklerText"), QStringLiteral("gone"))));
        for (const char *text : {"new one", "new two"}) {
            // Taken again on each turn, so the second new row goes behind the first.
            const int row = table.rowCount();
            QVERIFY(table.insertRow(row));
            set(table, row, QStringLiteral("TicklerText"), QString::fromLatin1(text));
            set(table, row, QStringLiteral("TicklerDate"), QDateTime(QDate(2024, 6, 2), QTime(9, 30)));
        }
        table.submitBatch();

        const QString d = QString::number(f.document);
        // The edited row keeps its date, midnight of 1 May, as only its text was changed. "gone"
        // is missing, and the new rows carry their time of day.
        QCOMPARE(reminders(reg.db()), (QStringList{d + "|edited|2024-05-01 00:00:00", d + "|new one|2024-06-02 09:30:00",
                                                   d + "|new two|2024-06-02 09:30:00"}));
        // The two reminders of the fixture have the keys 1 and 2, so the new rows get 3 and 4,
        // reported in the order they were inserted.
        QCOMPARE(table.insertedKeys(), (QList<qint32>{3, 4}));
        // Two rows read, one removed and two added leave three.
        QCOMPARE(table.rowCount(), 3);
        QVERIFY(!table.isDirty());
    }

    // Three ways in which someone else can touch the row after it was read. "date changed" alters
    // a column the test does not edit, and must count as a conflict all the same.
    void changedByOthersOverwritesNothing_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<QString>("others");
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "row changed") << QStringLiteral("UPDATE tbl_Tickler SET TicklerText = 'theirs' "
                                                                        "WHERE TicklerText = 'old'");
            testing::newProviderRow(p, "date changed")
                << QStringLiteral("UPDATE tbl_Tickler SET TicklerDate = NULL WHERE TicklerText = 'old'");
            testing::newProviderRow(p, "row removed") << QStringLiteral("DELETE FROM tbl_Tickler WHERE TicklerText = 'old'");
        }
    }
    void changedByOthersOverwritesNothing()
    {
        QFETCH(QString, others);
        PM_TEST_REGISTER(reg);
        BatchTable table(reg.db());
        remindersOf(reg, table);
        const int old = rowOf(table, QStringLiteral("TicklerText"), QStringLiteral("old"));
        // Changes to other rows come first in the batch: they are undone too.
        QVERIFY(table.removeRow(rowOf(table, QStringLiteral("TicklerText"), QStringLiteral("gone"))));
        const int row = table.rowCount();
        QVERIFY(table.insertRow(row));
        set(table, row, QStringLiteral("TicklerText"), QStringLiteral("added"));
        set(table, old, QStringLiteral("TicklerText"), QStringLiteral("mine"));

        // Runs after the table has read its rows and before it sends them, so the batch works from
        // an outdated "old" row.
        reg.db().execute(others);
        // Taken after the foreign change: the failed batch must leave exactly this state, with the
        // other user's change in it.
        const QStringList before = reminders(reg.db());
        const AppError error = testing::raisedError([&] { table.submitBatch(); });
        QCOMPARE(error.number(), Db::kDbConflictError);
        QCOMPARE(reminders(reg.db()), before);
        // A new row was in the batch too, but its insert was undone, so no key may be reported for
        // it.
        QVERIFY(table.insertedKeys().isEmpty());
        // The table shows the register as it is now, and the row typed, still
        // unsent; a new batch goes through.
        QCOMPARE(table.rowCount(), before.size() + 1);
        // The rows read again fill 0 to before.size() - 1, so the typed row follows at
        // before.size().
        QCOMPARE(table.data(table.index(before.size(), table.fieldIndex(QStringLiteral("TicklerText")))).toString(),
                 QStringLiteral("added"));
        QVERIFY(table.insertRow(table.rowCount()));
        set(table, table.rowCount() - 1, QStringLiteral("TicklerText"), QStringLiteral("again"));
        table.submitBatch();
        // Only "added" and "again" go in. With a changed row, 2 reminders become 4, which also
        // shows that the earlier deletion of "gone" was dropped with the failed batch and is not
        // sent later.
        QCOMPARE(reminders(reg.db()).size(), before.size() + 2);
    }

    void refusedStatementWritesNothing_data() { testing::addProviderRows(); }
    void refusedStatementWritesNothing()
    {
        PM_TEST_REGISTER(reg);
        // This category is row 0 of the table, so the two typed rows below are 1 and 2.
        reg.addCategory(QStringLiteral("Letters"), QStringLiteral("LET"));
        BatchTable table(reg.db());
        table.setTable(QStringLiteral("tbl_Document_Categories"));
        table.select();
        QVERIFY(table.insertRow(1));
        set(table, 1, QStringLiteral("DokKategorija"), QStringLiteral("Orders"));
        QVERIFY(table.insertRow(2));
        set(table, 2, QStringLiteral("DokKategorija"), QStringLiteral("Bills"));
        set(table, 2, QStringLiteral("Mnemonic"), QStringLiteral("BILL"));  // one character too many

        const AppError error = testing::raisedError([&] { table.submitBatch(); });
        QCOMPARE(error.number(), Db::kDbStatementError);
        QVERIFY(!error.description().isEmpty());
        // "Orders" was acceptable by itself, but it shares the batch with the refused row, so only
        // "Letters" remains.
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Document_Categories")).toInt(), 1);
        // Both typed rows are still there, unsent, the one that went first
        // included; mended, the batch goes in.
        QCOMPARE(table.rowCount(), 3);
        QCOMPARE(table.data(table.index(1, table.fieldIndex(QStringLiteral("DokKategorija")))).toString(),
                 QStringLiteral("Orders"));
        // The row's statement had already run before the batch was undone. It must count as unsent
        // again, or the next batch would leave it out.
        QVERIFY(table.isDirty(table.index(1, table.fieldIndex(QStringLiteral("DokKategorija")))));
        set(table, 2, QStringLiteral("Mnemonic"), QStringLiteral("BIL"));
        table.submitBatch();
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Document_Categories")).toInt(), 3);
        QCOMPARE(table.rowCount(), 3);
        QVERIFY(!table.isDirty());
    }

    void refusedReadingRaises_data() { testing::addProviderRows(); }
    void refusedReadingRaises()
    {
        PM_TEST_REGISTER(reg);
        BatchTable table(reg.db());
        // The object name becomes the source of the error, which tells the reader of a message
        // which table failed.
        table.setObjectName(QStringLiteral("rsTickler"));
        table.setTable(QStringLiteral("tbl_Tickler"));
        // The filter is only text until the rows are read, so the unknown column is refused in
        // selectRows(), not here.
        table.setFilter(QStringLiteral("NoSuchColumn = 1"));
        const AppError error = testing::raisedError([&] { table.selectRows(); });
        QCOMPARE(error.number(), Db::kDbStatementError);
        QCOMPARE(error.source(), QStringLiteral("rsTickler"));
        QVERIFY(!error.description().isEmpty());
    }

    void nestsInAnOpenBatch_data() { testing::addProviderRows(); }
    void nestsInAnOpenBatch()
    {
        PM_TEST_REGISTER(reg);
        const Db::Connection db = reg.db();
        BatchTable table(db);
        const Fixture f = remindersOf(reg, table);
        {
            // The dialog's OK: the parent row first, then its child rows, one batch.
            Db::Transaction ok(db);
            db.execute(QStringLiteral("UPDATE tbl_Documents SET DokAntraste = ? WHERE RastasID = %1").arg(f.document),
                       {QStringLiteral("Renamed")});
            QVERIFY(table.insertRow(table.rowCount()));
            set(table, table.rowCount() - 1, QStringLiteral("TicklerText"), QStringLiteral("child"));
            table.submitBatch();
            // no commit: the whole OK is abandoned
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT DokAntraste FROM tbl_Documents WHERE RastasID = %1").arg(f.document))
                     .toString(),
                 QStringLiteral("Letter"));
        // The two reminders of the fixture remain; "child" was undone together with the renaming.
        QCOMPARE(reminders(db).size(), 2);
    }

    // A batch inside a larger one that is undone afterwards: the changes
    // taken before it go back onto the rows as read again (the edit onto its
    // row, the deletion where the row still is, the typed row at the end),
    // still pending, and the next batch writes them.
    void changesComeBackWhenTheLargerBatchIsUndone_data() { testing::addProviderRows(); }
    void changesComeBackWhenTheLargerBatchIsUndone()
    {
        PM_TEST_REGISTER(reg);
        const Db::Connection db = reg.db();
        BatchTable table(db);
        const Fixture f = remindersOf(reg, table);
        const QStringList before = reminders(db);
        set(table, rowOf(table, QStringLiteral("TicklerText"), QStringLiteral("old")), QStringLiteral("TicklerText"),
            QStringLiteral("edited"));
        QVERIFY(table.removeRow(rowOf(table, QStringLiteral("TicklerText"), QStringLiteral("gone"))));
        const int row = table.rowCount();
        QVERIFY(table.insertRow(row));
        set(table, row, QStringLiteral("TicklerText"), QStringLiteral("typed"));
        set(table, row, QStringLiteral("TicklerDate"), QDateTime(QDate(2024, 6, 2), QTime(9, 30)));

        // Must be taken before submitBatch(): once the batch has gone through, the table has no
        // pending changes left to hand out.
        const BatchTable::Changes pending = table.pendingChanges();
        {
            Db::Transaction ok(db);
            table.submitBatch();
            // no commit: the larger batch is undone
        }
        QCOMPARE(reminders(db), before);
        // Reading comes first, because the changes are put back onto the rows as the database
        // holds them now.
        table.selectRows();
        table.restoreChanges(pending);
        // A row marked for deletion is still counted until the batch is sent: "edited", "gone" and
        // "typed" make three. After the next batch two are left.
        QCOMPARE(table.rowCount(), 3);
        QVERIFY(table.isDirty());

        table.submitBatch();
        const QString d = QString::number(f.document);
        QCOMPARE(reminders(db), (QStringList{d + "|edited|2024-05-01 00:00:00", d + "|typed|2024-06-02 09:30:00"}));
        QCOMPARE(table.rowCount(), 2);
        QVERIFY(!table.isDirty());
    }
};

PM_TEST(BatchTableTest)
#include "test_batchtable.moc"
