/*
 * Exercises the database layer against real SQLite files and provider-backed test registers:
 * building and parsing connection texts, opening and creating registers, running statements,
 * nesting transactions and turning failures into AppError. Slots paired with an _data method run
 * once per data row, and those using addProviderRows take their register from PM_TEST_REGISTER, so
 * one set of expectations has to hold for each provider row. A typical slot fills the register
 * through its add helpers, reads back through Db::Connection and compares whole lists of strings,
 * with Nulls spelled out as text. Tests that open files themselves go through a connection pool
 * that outlives a single Db::openTarget call, which is why some of them end with Db::closeAll.
 */
#include "support/errors.h"
#include "support/providers.h"
#include "support/testmain.h"

#include "core/database.h"
#include "core/options.h"
#include "platform/apperror.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

using testing::Row;

namespace {
// Reads the first column of the rows still ahead of the cursor, so the query must be passed in
// before any next(). Null becomes "<null>" so that a comparison can tell it from an empty text.
QStringList texts(QSqlQuery query)
{
    QStringList values;
    while (query.next())
        values << (query.value(0).isNull() ? QStringLiteral("<null>") : query.value(0).toString());
    return values;
}

// Lower-cases the names because PostgreSQL folds unquoted identifiers to lower case while SQLite
// reports them as written; one expected list then fits both.
QStringList fieldNames(const QSqlRecord &record)
{
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    return names;
}

// Builds a local date and time; leaving out the time gives midnight, the same moment a bare QDate
// is stored as in these tests.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}
}  // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// failed QCOMPARE or QVERIFY returns from the slot at once, so cleanup that has to happen must
// come before the checks or sit in a destructor.
class DatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void connectionTexts_data()
    {
        // With -1 the row skips the building half, because its text is a spelling that
        // connectionText does not produce but the parser must accept.
        QTest::addColumn<int>("form");  // -1: only parsed
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("location");
        // The location carries "=" signs, blanks and quotes of its own, so a parser that split the
        // text at each "=" or blank would cut it short.
        const QString pg = QStringLiteral("host=/run/pg dbname=reg user=ann options='-csearch_path=a'");
        QTest::newRow("plain") << int(Db::ConnectionForm::Plain)
                               << "Provider=SQLite;Data Source= /home/ann/Parchdata.sqlite" << "SQLite"
                               << "/home/ann/Parchdata.sqlite";
        QTest::newRow("category") << int(Db::ConnectionForm::Category)
                                  << "PROVIDER=PostgreSQL;Data Source= " + pg << "PostgreSQL" << pg;
        // Two provider keys appear here: the expected provider is that of "Data Provider", not the
        // leading MSDataShape. The path holds a ";" as well, so the location cannot end at the
        // first one.
        QTest::newRow("shaped") << int(Db::ConnectionForm::Shaped)
                                << "PROVIDER=MSDataShape;Data Provider=SQLite;Data Source= /a b/x;y.sqlite"
                                << "SQLite" << "/a b/x;y.sqlite";
        // This form closes the text with a ";" that is not part of the location, unlike the other
        // three, which end with the location itself.
        QTest::newRow("shaped new document")
            << int(Db::ConnectionForm::ShapedNewDocument)
            << "PROVIDER=MSDataShape;Data PROVIDER=PostgreSQL;Data Source= " + pg + ";" << "PostgreSQL" << pg;
        // The location exactly as stored: blanks and a ";" of its own kept.
        QTest::newRow("location ending in a blank") << int(Db::ConnectionForm::Plain)
                                                    << "Provider=SQLite;Data Source= /home/ann/Parchdata.sqlite "
                                                    << "SQLite" << "/home/ann/Parchdata.sqlite ";
        // One blank after "=" and one closing ";" belong to the form, the rest to the location: "=
        // /r;;" loses one of each and leaves " /r;". Trimming the value would break the round
        // trip.
        QTest::newRow("location with blanks and ; of its own")
            << int(Db::ConnectionForm::ShapedNewDocument) << "PROVIDER=MSDataShape;Data PROVIDER=SQLite;Data Source=  /r;;"
            << "SQLite" << " /r;";
        QTest::newRow("missing provider option") << int(Db::ConnectionForm::Plain)
                                                 << "Provider=Not Found;Data Source= /r.sqlite" << "Not Found"
                                                 << "/r.sqlite";
        // Shows the tolerance for hand-written texts: key case is ignored, blanks around the
        // provider key and its value are dropped, and the blank before the location may be absent.
        QTest::newRow("keys in any case, no blank") << -1 << "provider = SQLite ;data source=/r.sqlite"
                                                    << "SQLite" << "/r.sqlite";
    }
    void connectionTexts()
    {
        QFETCH(int, form);
        QFETCH(QString, text);
        QFETCH(QString, provider);
        QFETCH(QString, location);
        // Building and parsing are checked against the same row, so together they show that
        // provider and location survive the round trip unchanged.
        if (form >= 0)
            QCOMPARE(Db::connectionText(Db::ConnectionForm(form), provider, location), text);
        const Db::ConnectionTarget target = Db::parseConnectionText(text);
        QCOMPARE(target.provider, provider);
        QCOMPARE(target.location, location);
    }

    void unknownProviderFails()
    {
        // The description must name the refused provider, so that the user can see which option is
        // wrong.
        for (const QString &provider : {QStringLiteral("Not Found"), QStringLiteral("Microsoft.Jet.OLEDB.4.0")}) {
            const AppError error = testing::raisedError([&] { Db::openTarget({provider, QStringLiteral("/tmp/x.sqlite")}); });
            QCOMPARE(error.number(), -2147467259);
            QVERIFY2(error.description().contains(provider), qPrintable(error.description()));
        }
    }

    void badRegisterFileFails_data()
    {
        QTest::addColumn<QString>("kind");
        // "missing" creates nothing at the path, "foreign" writes plain text there, "empty" leaves
        // a file of zero bytes and "folder" puts a directory in the way.
        for (const char *kind : {"missing", "foreign", "empty", "folder"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void badRegisterFileFails()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Parchdata.sqlite"));
        const QByteArray foreign = "This is a letter, not a register.\n";
        // The QFile lives in this block only, so its destructor has flushed and closed the file
        // before the register is opened.
        if (kind == QLatin1String("foreign") || kind == QLatin1String("empty")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // An empty file needs its own case because SQLite itself accepts zero bytes as a new,
            // empty database; the refusal has to come from the layer above it.
            if (kind == QLatin1String("foreign"))
                f.write(foreign.repeated(200));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Parchdata.sqlite")));
        }
        // The listing is taken before the attempt and includes hidden entries, so that a file
        // created by a failed open would show up in the comparison below. For "missing" this
        // matters most, as SQLite by default creates a file that is not there.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        const AppError error = testing::raisedError([&] { Db::openTarget({QStringLiteral("SQLite"), path}); });
        QCOMPARE(error.number(), -2147467259);
        QVERIFY2(error.description().contains(path), qPrintable(error.description()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        // The listing compares names alone, so the contents are read back too: a refused file must
        // keep its 200 repeated lines byte for byte.
        if (kind == QLatin1String("foreign")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), foreign.repeated(200));
        }
    }

    void unreadableRegisterFails()
    {
        // Root can read the file whatever its mode, so the open would succeed and the test would
        // prove nothing.
        if (geteuid() == 0)
            QSKIP("file permissions do not bind root");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Parchdata.sqlite"));
        Db::createSQLiteRegister(path);
        // An empty permission set takes away reading and writing even from the owner, on a
        // register that is otherwise valid.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        const AppError error = testing::raisedError([&] { Db::openTarget({QStringLiteral("SQLite"), path}); });
        // Restored before the first check, since a failing QCOMPARE leaves the slot and would skip
        // it.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(error.number(), -2147467259);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Parchdata.sqlite")});
    }

    void createRefusesExistingFile()
    {
        QTemporaryDir dir;
        // The test does not make the folder "sub", so createSQLiteRegister has to create it along
        // with the file.
        const QString path = dir.filePath(QStringLiteral("sub/Parchdata.sqlite"));
        Db::createSQLiteRegister(path);
        Db::openTarget({QStringLiteral("SQLite"), path})
            .insertRow(QStringLiteral("tbl_Contacts"), QStringLiteral("ContactID"), {{"FullName", "Adams"}});
        QCOMPARE(testing::raisedError([&] { Db::createSQLiteRegister(path); }).number(), -2147467259);
        // A count of 1 proves that the refused second creation left the contents alone; a register
        // made anew would hold 0 contacts.
        QCOMPARE(Db::openTarget({QStringLiteral("SQLite"), path})
                     .scalar(QStringLiteral("SELECT count(*) FROM tbl_Contacts"))
                     .toInt(),
                 1);
        // Checked while the pooled connection is still open, so neither the refused creation nor
        // the live connection may leave a second file beside the register.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Parchdata.sqlite")});
        Db::closeAll();
    }

    void pooledConnectionFollowsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Parchdata.sqlite"));
        Db::createSQLiteRegister(path);
        const Db::Connection first = Db::openTarget({QStringLiteral("SQLite"), path});
        // Equal connection names show that the second open was served by the pooled connection
        // instead of a new one.
        QCOMPARE(Db::openTarget({QStringLiteral("SQLite"), path}).database().connectionName(),
                 first.database().connectionName());
        // On Unix a removed file goes on working through handles that are already open, and the
        // first connection is still held here. The pool therefore has to look at the path again
        // before it hands out the connection.
        QVERIFY(QFile::remove(path));
        QCOMPARE(testing::raisedError([&] { Db::openTarget({QStringLiteral("SQLite"), path}); }).number(), -2147467259);
        // The failed open must not put an empty database back where the register was.
        QVERIFY(!QFile::exists(path));
    }

    void pooledConnectionFollowsAReplacedFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Parchdata.sqlite"));
        const QString other = dir.filePath(QStringLiteral("other.sqlite"));
        Db::createSQLiteRegister(path);
        Db::createSQLiteRegister(other);
        Db::openTarget({QStringLiteral("SQLite"), other})
            .insertRow(QStringLiteral("tbl_Contacts"), QStringLiteral("ContactID"), {{"FullName", "Zorro"}});
        const QString count = QStringLiteral("SELECT count(*) FROM tbl_Contacts");
        // This read also puts a connection to the old file into the pool; without it the swap
        // below would have nothing stale to catch.
        QCOMPARE(Db::openTarget({QStringLiteral("SQLite"), path}).scalar(count).toInt(), 0);
        // Another register put in its place: reads and writes go to it.
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
        const Db::Connection now = Db::openTarget({QStringLiteral("SQLite"), path});
        // The replacement holds Zorro, the old file held no contact, so 1 can come only from the
        // new file.
        QCOMPARE(now.scalar(count).toInt(), 1);
        now.insertRow(QStringLiteral("tbl_Contacts"), QStringLiteral("ContactID"), {{"FullName", "Adams"}});
        // Closing the pool forces the next open to read the file from its path. The 2 then stands
        // for Zorro and Adams together; had the insert gone to the replaced file, the count would
        // be 1.
        Db::closeAll();
        QCOMPARE(Db::openTarget({QStringLiteral("SQLite"), path}).scalar(count).toInt(), 2);
        Db::closeAll();
    }

    void nullToValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("fallback");
        QTest::addColumn<QVariant>("expected");
        // Built from a type alone, a QVariant is valid, typed and Null, which is how a database
        // Null is told from QVariant(), which has no type.
        const QVariant null(QMetaType::fromType<QString>());
        QTest::newRow("Null gives the default") << null << QVariant(QStringLiteral("jj")) << QVariant(QStringLiteral("jj"));
        QTest::newRow("Null number") << QVariant(QMetaType::fromType<int>()) << QVariant(0) << QVariant(0);
        // In Qt 6 a QVariant holding a null QString does not count as Null itself, so the fallback
        // is not used and the empty text comes back.
        QTest::newRow("empty text stays") << QVariant(QString()) << QVariant(QStringLiteral("jj")) << QVariant(QString());
        QTest::newRow("0 stays") << QVariant(0) << QVariant(QStringLiteral(" ")) << QVariant(0);
        // QVariant::isNull is true for an invalid QVariant as well, so a test on isNull alone
        // would wrongly give "WMN" here.
        QTest::newRow("Empty is not Null") << QVariant() << QVariant(QStringLiteral("WMN")) << QVariant();
    }
    void nullToValue()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, fallback);
        QFETCH(QVariant, expected);
        const QVariant result = NullToValue(value, fallback);
        // Validity and type are compared before the value, because QVariant equality converts
        // between numeric types and would let a changed type pass.
        QCOMPARE(result.isValid(), expected.isValid());
        QCOMPARE(result.typeId(), expected.typeId());
        QCOMPARE(result, expected);
    }

    // The add helpers return the new key, and the rows below rely on keys counting up from 1 in
    // their own table on either engine.
    void sameRowsKeysAndNulls_data() { testing::addProviderRows(); }
    void sameRowsKeysAndNulls()
    {
        PM_TEST_REGISTER(reg);
        const Db::Connection db = reg.db();
        QCOMPARE(reg.addContact(QStringLiteral("Adams"), {{"City", QVariant()}}), 1);
        QCOMPARE(reg.addContact(QStringLiteral("Zorro")), 2);
        QCOMPARE(reg.addCategory(QStringLiteral("Letters"), QStringLiteral("LET")), 1);
        QCOMPARE(reg.addCategory(QStringLiteral("Orders")), 2);
        QCOMPARE(reg.addDocument({{"DokAntraste", "First"}, {"ContactID", 1}, {"KategID", 1}, {"SubKategID", 0},
                                  {"KryptisID", 1}, {"DokRegistracData", QDate(2024, 3, 5)}}),
                 1);
        // This document differs from the first in what it lacks: an explicit Null contact, an
        // empty title that must not turn into Null, and no KryptisID, which should read back as
        // Null.
        QCOMPARE(reg.addDocument({{"DokAntraste", ""}, {"ContactID", QVariant(QMetaType::fromType<int>())},
                                  {"KategID", 2}, {"RastoKel", "/home/ann/b.odt"}}),
                 2);

        // The document lists' join: a document without contact is listed too.
        QSqlQuery q = db.query(QStringLiteral(
            "SELECT tbl_Documents.RastasID, tbl_Contacts.FullName, tbl_Documents.DokAntraste, "
            "tbl_Documents.RastoKel, tbl_Documents.KryptisID, tbl_Documents.KategID "
            "FROM tbl_Contacts RIGHT JOIN tbl_Documents ON tbl_Contacts.ContactID = tbl_Documents.ContactID "
            "ORDER BY tbl_Documents.RastasID"));
        QStringList rows;
        while (q.next()) {
            // A per-row lookup on the same connection while the list is read.
            const QVariant category = db.scalar(
                QStringLiteral("SELECT DokKategorija FROM tbl_Document_Categories WHERE KategID = ?"), {q.value(5)});
            // The number is filled in first; the five texts then go in with a single arg call, so
            // a "%" sign inside a value is not taken for a placeholder. The last part checks that
            // FullName is found by name, which QSqlRecord does without regard to case.
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                        .arg(q.value(0).toInt())
                        .arg(NullToValue(q.value(1), QStringLiteral("*_*_*_*")).toString(),
                             q.value(2).isNull() ? QStringLiteral("<null>") : q.value(2).toString(),
                             NullToValue(q.value(3), QStringLiteral("jj")).toString(),
                             q.value(4).isNull() ? QStringLiteral("<null>") : q.value(4).toString(),
                             category.toString())
                        .arg(q.record().indexOf(QStringLiteral("FullName")) >= 0 ? "true" : "false");
        }
        // Row 2 has no contact and so shows the "*_*_*_*" fallback, but its empty title stays
        // empty between the bars. Row 1 has no RastoKel and shows "jj".
        QCOMPARE(rows, (QStringList{QStringLiteral("1|Adams|First|jj|1|Letters|true"),
                                    QStringLiteral("2|*_*_*_*||/home/ann/b.odt|<null>|Orders|true")}));

        const QSqlRecord adams = db.firstRow(
            QStringLiteral("SELECT FullName, City, ContactID FROM tbl_Contacts WHERE FullName = ?"), {"Adams"});
        QCOMPARE(adams.value(QStringLiteral("FullName")).toString(), QStringLiteral("Adams"));
        QVERIFY(adams.value(QStringLiteral("City")).isNull());
        QCOMPARE(adams.value(QStringLiteral("ContactID")).toInt(), 1);
        // No matching row is not an error: firstRow gives an empty record and scalar a Null.
        QVERIFY(db.firstRow(QStringLiteral("SELECT FullName FROM tbl_Contacts WHERE ContactID = 99")).isEmpty());
        QVERIFY(db.scalar(QStringLiteral("SELECT FullName FROM tbl_Contacts WHERE ContactID = 99")).isNull());
        // execute returns the number of rows changed. Document 1 already has KryptisID 1, so
        // document 2 alone is touched.
        QCOMPARE(db.execute(QStringLiteral("UPDATE tbl_Documents SET KryptisID = 4 WHERE KryptisID IS NULL")), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT KryptisID FROM tbl_Documents WHERE RastasID = 2")).toInt(), 4);
    }

    // The list reader gives each value as Qt SQL does (Nulls as Nulls, dates
    // in the stored form), binds parameters alike (a Null text matches no
    // row), raises the layer's error with the engine's words, and leaves no
    // statement behind on any path.
    void textRowsAsQtSql_data() { testing::addProviderRows(); }
    void textRowsAsQtSql()
    {
        PM_TEST_REGISTER(reg);
        const Db::Connection db = reg.db();
        reg.addContact(QStringLiteral("Ąžuolas"));
        reg.addDocument({{"DokAntraste", "First"}, {"ContactID", 1}, {"DokRegistracData", at(2024, 3, 5, 14, 30, 15)},
                         {"DokPastaba", ""}});
        reg.addDocument({{"DokAntraste", QVariant(QMetaType::fromType<QString>())}, {"KategID", 7},
                         {"DokRegistracData", QDate(2024, 3, 6)}});
        reg.addDocument({{"DokAntraste", "Third"}});
        const QString sql = QStringLiteral(
            "SELECT tbl_Documents.RastasID, tbl_Contacts.FullName, tbl_Documents.DokAntraste, "
            "tbl_Documents.DokRegistracData, tbl_Documents.DokPastaba, tbl_Documents.KategID "
            "FROM tbl_Contacts RIGHT JOIN tbl_Documents ON tbl_Contacts.ContactID = tbl_Documents.ContactID "
            "WHERE (tbl_Documents.DokRegistracData >= ? OR tbl_Documents.DokPastaba = ? OR tbl_Documents.DokAntraste = ? "
            "OR tbl_Documents.DokPastaba = ?) AND tbl_Documents.RastasID < ? ORDER BY tbl_Documents.RastasID");
        // Each Null text sits where binding it as "" would be noticed: document 1 has an empty
        // DokPastaba and would then match. As Nulls they match nothing, the date admits document
        // 2, and RastasID < 3 keeps out document 3, which leaves one row.
        const QVariantList params = {QDate(2024, 3, 6), QString(), QString(), QVariant(QMetaType::fromType<QString>()), 3};

        QStringList read;
        {
            // The inner block ends the reader's life before the same SQL runs through Qt SQL, so
            // its statement is released by then.
            Db::TextRows rows(db, sql, params);
            QCOMPARE(rows.columnCount(), 6);
            while (rows.next()) {
                QStringList cells{QString::number(rows.integer(0))};
                // Column 0 is read as an integer and the rest as text; isNull is asked first
                // because text() alone gives an empty string for a Null date, as the third row of
                // the next list shows.
                for (int c = 1; c < rows.columnCount(); ++c)
                    cells << (rows.isNull(c) ? QStringLiteral("<null>") : rows.text(c).toString());
                read << cells.join(u'|');
            }
        }
        QCOMPARE(read, (QStringList{QStringLiteral("2|<null>|<null>|2024-03-06 00:00:00|<null>|7")}));
        QSqlQuery same = db.query(sql, params);
        QVERIFY(same.next());
        QCOMPARE(same.value(0).toInt(), 2);
        QVERIFY(!same.next());
        same.finish();

        // Here the date takes in documents 1 and 2, and the title "Third" brings in document 3,
        // which has no date. The "x" values match nothing.
        const QVariantList all = {QDate(2000, 1, 1), QStringLiteral("x"), QStringLiteral("Third"), QStringLiteral("x"), 9};
        read.clear();
        for (Db::TextRows rows(db, sql, all); rows.next();)
            read << (rows.isNull(1) ? QStringLiteral("<null>") : rows.text(1).toString()) + u'|' + rows.text(3).toString()
                        + u'|' + (rows.isNull(4) ? QStringLiteral("<null>") : rows.text(4).toString());
        QCOMPARE(read, (QStringList{QStringLiteral("Ąžuolas|2024-03-05 14:30:15|"),
                                    QStringLiteral("<null>|2024-03-06 00:00:00|<null>"),
                                    QStringLiteral("<null>||<null>")}));

        // Refused when prepared, when a parameter is bound, when stepped.
        const QStringList refused = {QStringLiteral("SELECT NoSuchColumn FROM tbl_Documents"),
                                     QStringLiteral("SELECT RastasID FROM tbl_Documents WHERE RastasID = ?"),
                                     QStringLiteral("SELECT CAST(DokAntraste AS INTEGER) + 1 FROM tbl_Documents")};
        // The second statement has one placeholder but gets two values, which makes the binding
        // step fail.
        const QList<QVariantList> refusedParams = {{}, {1, 2}, {}};
        for (int i = 0; i < refused.size(); ++i) {
            if (i == 2 && !reg.isPostgreSQL())
                break;  // SQLite turns any text into a number
            const AppError error = testing::raisedError([&] {
                Db::TextRows rows(db, refused[i], refusedParams[i]);
                // The loop has to run, since some errors appear only when a row is computed;
                // constructing the reader is not enough for those.
                while (rows.next()) {
                }
            });
            QCOMPARE(error.number(), Db::kDbStatementError);
            QCOMPARE(error.source(), reg.provider());
            QVERIFY2(!error.description().isEmpty(), qPrintable(refused[i]));
        }
        // For RastasID 1 the sum is 1 - 9223372036854775807 - 2 = -9223372036854775808, the
        // smallest 64-bit integer, whose absolute value does not fit. Both engines therefore fail
        // while stepping, in their own words, and either wording is accepted.
        const AppError overflow = testing::raisedError([&] {
            Db::TextRows rows(db, QStringLiteral("SELECT abs(RastasID - 9223372036854775807 - 2) FROM tbl_Documents"));
            while (rows.next()) {
            }
        });
        QCOMPARE(overflow.number(), Db::kDbStatementError);
        QVERIFY2(overflow.description().contains(QLatin1String("overflow"), Qt::CaseInsensitive)
                     || overflow.description().contains(QLatin1String("out of range"), Qt::CaseInsensitive),
                 qPrintable(overflow.description()));
        if (!reg.isPostgreSQL()) {
            // The driver's QVariant holds a sqlite3 pointer and constData gives the address of
            // that pointer, hence the cast to a pointer to a pointer.
            const QVariant handle = db.database().driver()->handle();
            sqlite3 *engine = *static_cast<sqlite3 *const *>(handle.constData());
            // sqlite3_next_stmt walks the statements that are prepared but not yet finalized on
            // this connection. Finding the SQL whose binding was refused would mean that the error
            // path leaked it.
            for (sqlite3_stmt *s = sqlite3_next_stmt(engine, nullptr); s; s = sqlite3_next_stmt(engine, s))
                QVERIFY2(!QByteArray(sqlite3_sql(s)).contains("WHERE RastasID = ?"), sqlite3_sql(s));
        }
        // The connection goes on working.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM tbl_Documents")).toInt(), 3);
    }

    void openFollowsTheOptions_data() { testing::addProviderRows(); }
    void openFollowsTheOptions()
    {
        PM_TEST_REGISTER(first);
        // Created after the first register on purpose: the options now name the second, so the
        // checks start from the state that pointOptions has to change.
        testing::TestRegister second(provider);  // points the options at itself
        first.addContact(QStringLiteral("In the first"));
        // Opens anew on each call, so the result depends on the options at that moment and not on
        // a connection kept from before.
        const auto names = [] {
            return texts(Db::open().query(QStringLiteral("SELECT FullName FROM tbl_Contacts")));
        };
        QCOMPARE(Db::connectionText(), second.connectionText());
        QCOMPARE(names(), QStringList());
        first.pointOptions();
        QCOMPARE(names(), QStringList{QStringLiteral("In the first")});
        QCOMPARE(Db::open(Db::ConnectionForm::ShapedNewDocument).target().location, first.location());

        // Building the text does not check the provider: "Not Found" is passed through into it,
        // and the error comes only when the register is opened.
        SetRegValue(QStringLiteral("Provider"), QStringLiteral("Not Found"));
        QCOMPARE(Db::connectionText(Db::ConnectionForm::Category),
                 QStringLiteral("PROVIDER=Not Found;Data Source= ") + first.location());
        QCOMPARE(testing::raisedError([] { Db::open(); }).number(), -2147467259);
    }

    void dateRangeIncludesBothEnds_data() { testing::addProviderRows(); }
    void dateRangeIncludesBothEnds()
    {
        PM_TEST_REGISTER(reg);
        // The entries sit on both sides of the limits: one second before the start, exactly at the
        // start, exactly at the end and one second after it, plus one without a date.
        const QList<QPair<QString, QVariant>> documents = {
            {QStringLiteral("before"), at(2024, 2, 29, 23, 59, 59)},
            {QStringLiteral("start"), QDate(2024, 3, 1)},
            {QStringLiteral("inside"), at(2024, 3, 15, 14, 30, 15)},
            {QStringLiteral("end"), at(2024, 3, 31)},
            {QStringLiteral("end, later that day"), at(2024, 3, 31, 0, 0, 1)},
            {QStringLiteral("no date"), QVariant(QMetaType::fromType<QDateTime>())},
        };
        for (const auto &[title, date] : documents)
            reg.addDocument({{"DokAntraste", title}, {"DokRegistracData", date}});
        const Db::Connection db = reg.db();

        // A QDate limit means midnight, so the upper end takes in March 31 at 00:00:00 but not
        // 00:00:01 of that day. The entry without a date is left out because BETWEEN is not true
        // for Null.
        QCOMPARE(texts(db.query(QStringLiteral("SELECT DokAntraste FROM tbl_Documents WHERE "
                                               "tbl_Documents.DokRegistracData between ? and ? "
                                               "ORDER BY tbl_Documents.DokRegistracData"),
                                {QDate(2024, 3, 1), QDate(2024, 3, 31)})),
                 (QStringList{QStringLiteral("start"), QStringLiteral("inside"), QStringLiteral("end")}));

        // Read back as stored, in one text form on both engines.
        QCOMPARE(texts(db.query(QStringLiteral("SELECT CAST(DokRegistracData AS TEXT) FROM tbl_Documents "
                                               "ORDER BY RastasID"))),
                 (QStringList{QStringLiteral("2024-02-29 23:59:59"), QStringLiteral("2024-03-01 00:00:00"),
                              QStringLiteral("2024-03-15 14:30:15"), QStringLiteral("2024-03-31 00:00:00"),
                              QStringLiteral("2024-03-31 00:00:01"), QStringLiteral("<null>")}));
        QCOMPARE(Db::toDateTime(db.scalar(QStringLiteral("SELECT DokRegistracData FROM tbl_Documents WHERE DokAntraste = ?"),
                                          {QStringLiteral("inside")})),
                 at(2024, 3, 15, 14, 30, 15));
        // A Null date has to come through toDateTime as a null QDateTime, not as some default
        // date.
        QVERIFY(Db::toDateTime(db.scalar(QStringLiteral("SELECT DokRegistracData FROM tbl_Documents WHERE DokAntraste = ?"),
                                         {QStringLiteral("no date")}))
                    .isNull());
    }

    void namesOrderAndCompare_data() { testing::addProviderRows(); }
    void namesOrderAndCompare()
    {
        PM_TEST_REGISTER(reg);
        const Db::Connection db = reg.db();
        // The insertion order fixes the contact keys used further down: Zorro 1, Ąžuolas 2, ąsotis
        // 3, Adams 4.
        const QStringList inserted = {QStringLiteral("Zorro"), QStringLiteral("Ąžuolas"), QStringLiteral("ąsotis"),
                                      QStringLiteral("Adams")};
        // Plain code point order would put both Ą names after Zorro and the capital Ą before the
        // small one. The expected order places them after A and compares s with ž regardless of
        // case.
        const QStringList sorted = {QStringLiteral("Adams"), QStringLiteral("ąsotis"), QStringLiteral("Ąžuolas"),
                                    QStringLiteral("Zorro")};
        // This parent for the subcategories lands in the category table too, which is why the
        // category query below excludes its key.
        const qint32 category = reg.addCategory(QStringLiteral("Main"));
        for (const QString &name : inserted) {
            reg.addContact(name);
            reg.addCategory(name);
            reg.addSubCategory(category, name);
        }
        // A piece of SQL that is appended directly to a column name or a placeholder, so it has to
        // bring its own separating blank.
        const QString names = db.collateNames();
        QCOMPARE(texts(db.query(QStringLiteral("SELECT FullName FROM tbl_Contacts ORDER BY FullName") + names)), sorted);
        QCOMPARE(texts(db.query(QStringLiteral("SELECT DokKategorija FROM tbl_Document_Categories "
                                               "WHERE KategID <> ? ORDER BY DokKategorija")
                                    + names,
                                {category})),
                 sorted);
        QCOMPARE(texts(db.query(QStringLiteral("SELECT DokSubKategorija FROM tbl_Sub_Categories ORDER BY DokSubKategorija")
                                + names)),
                 sorted);

        // Equality and the letter test of the address book ignore case.
        const QString byName = QStringLiteral("SELECT ContactID FROM tbl_Contacts WHERE FullName = ?") + names;
        // Case is ignored beyond ASCII as well, as ĄSOTIS finds key 3, but the accents count:
        // Azuolas does not find Ąžuolas.
        QCOMPARE(db.scalar(byName, {QStringLiteral("ADAMS")}).toInt(), 4);
        QCOMPARE(db.scalar(byName, {QStringLiteral("ĄSOTIS")}).toInt(), 3);
        QVERIFY(db.scalar(byName, {QStringLiteral("Azuolas")}).isNull());
        // The appended collation belongs to ORDER BY here and does not govern Like. The pattern
        // "a%" must find Adams in spite of the case, yet not ąsotis.
        const QString byLetter =
            QStringLiteral("SELECT FullName FROM tbl_Contacts WHERE FullName Like ? ORDER BY FullName") + names;
        QCOMPARE(texts(db.query(byLetter, {QStringLiteral("a%")})), QStringList{QStringLiteral("Adams")});
        QCOMPARE(texts(db.query(byLetter, {QStringLiteral("Z%")})), QStringList{QStringLiteral("Zorro")});
    }

    void savedQueries_data() { testing::addProviderRows(); }
    void savedQueries()
    {
        PM_TEST_REGISTER(reg);
        const Db::Connection db = reg.db();
        const QDate today = QDate::currentDate();
        // The 15th exists in all months, so addMonths does not have to shorten the day, and
        // January steps back correctly into December of the year before.
        const QDate thisMonth(today.year(), today.month(), 15);
        const QDate previousMonth = thisMonth.addMonths(-1);
        const qint32 adams = reg.addContact(QStringLiteral("Adams"));
        // Zorro gets no phone, so his absence from the qry_Phones result below is part of the
        // check.
        reg.addContact(QStringLiteral("Zorro"));
        const qint32 letters = reg.addCategory(QStringLiteral("Letters"));
        for (const char *kind : {"Business", "Home"})
            reg.insert(QStringLiteral("tbl_Phones"), {{"ContactID", adams}, {"PhoneName", kind}, {"PhoneNumber", "123"}});
        const auto add = [&](const char *title, const QDate &date, const QVariant &contact, const QVariant &category) {
            return reg.addDocument({{"DokAntraste", title}, {"DokRegistracData", date}, {"ContactID", contact},
                                    {"KategID", category}, {"DokRegistracIndeksas", "LET-1"}});
        };
        // A typed Null for documents without contact and category; the month views must list them
        // all the same.
        const QVariant none(QMetaType::fromType<int>());
        add("this month", thisMonth, adams, letters);
        // The first day is the lower edge of a month. Together with the documents from two months
        // ago and next month it shows that neither view reaches beyond its own month.
        add("this month, first day", QDate(today.year(), today.month(), 1), none, none);
        add("previous month", previousMonth, adams, letters);
        add("previous month, first day", QDate(previousMonth.year(), previousMonth.month(), 1), none, none);
        add("two months ago", thisMonth.addMonths(-2), adams, letters);
        add("next month", thisMonth.addMonths(1), adams, letters);

        const QStringList monthColumns = {"dokkategorija", "kategid", "dokregistracdata", "dokregistracindeksas",
                                          "dokantraste", "fullname", "rastasid"};
        const QList<QPair<QString, QStringList>> expected = {
            {QStringLiteral("qry_This_Month"), {"this month|Letters|Adams", "this month, first day|<null>|<null>"}},
            {QStringLiteral("qry_Previous_Month"),
             {"previous month|Letters|Adams", "previous month, first day|<null>|<null>"}},
        };
        for (const auto &[view, rows] : expected) {
            QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + view + QStringLiteral(" ORDER BY RastasID"));
            // Checks the names and the order of the view's columns, since SELECT * passes on
            // whatever the view defines.
            QCOMPARE(fieldNames(q.record()), monthColumns);
            QStringList found;
            while (q.next()) {
                const auto text = [&](const char *column) {
                    const QVariant v = q.value(QString::fromLatin1(column));
                    return v.isNull() ? QStringLiteral("<null>") : v.toString();
                };
                found << text("DokAntraste") + QLatin1Char('|') + text("DokKategorija") + QLatin1Char('|')
                             + text("FullName");
            }
            QCOMPARE(found, rows);
        }

        QSqlQuery phones = db.query(QStringLiteral("SELECT * FROM qry_Phones ORDER BY PhoneName"));
        QCOMPARE(fieldNames(phones.record()), (QStringList{"fullname", "contactid", "phonename", "phonenumber"}));
        QStringList found;
        while (phones.next())
            found << phones.value(0).toString() + QLatin1Char('|') + phones.value(2).toString();
        // Adams appears once per phone, and the columns are read by position: 0 is the name and 2
        // the kind of phone.
        QCOMPARE(found, (QStringList{QStringLiteral("Adams|Business"), QStringLiteral("Adams|Home")}));
    }

    void relationsOnDelete_data() { testing::addProviderRows(); }
    void relationsOnDelete()
    {
        PM_TEST_REGISTER(reg);
        const Db::Connection db = reg.db();
        const qint32 letters = reg.addCategory(QStringLiteral("Letters"));
        const qint32 orders = reg.addCategory(QStringLiteral("Orders"));
        reg.addSubCategory(letters, QStringLiteral("Inbound"));
        reg.addSubCategory(letters, QStringLiteral("Outbound"));
        reg.addSubCategory(orders, QStringLiteral("Paid"));
        // Stored with 0 as its category although no such category exists, so the relation must
        // accept 0 and leave the row alone when other categories go.
        reg.addSubCategory(0, QStringLiteral("Not yet tied"));
        const qint32 contact = reg.addContact(QStringLiteral("Adams"));
        reg.insert(QStringLiteral("tbl_Phones"), {{"ContactID", contact}, {"PhoneNumber", "1"}});
        reg.insert(QStringLiteral("tbl_HomePages"), {{"ContactID", contact}, {"HomeWWW", "https://example.org"}});
        const qint32 doc = reg.addDocument({{"DokAntraste", "With reminders"}, {"KategID", letters}, {"ContactID", contact}});
        const qint32 other = reg.addDocument({{"DokAntraste", "Other"}});
        // Two reminders for the document to be deleted and one for the other, so that the final
        // count tells a delete that follows the key from one that clears the table.
        for (qint32 d : {doc, doc, other})
            reg.insert(QStringLiteral("tbl_Tickler"), {{"RastasID", d}, {"TicklerDate", QDate(2024, 1, 2)}});
        reg.insert(QStringLiteral("tbl_Sub_Documents"), {{"RastasID", doc}, {"SubDocDescript", "Annex"}});

        // The document goes first, so nothing refers to the category or the contact any longer
        // when these are deleted.
        db.execute(QStringLiteral("DELETE FROM tbl_Documents WHERE RastasID = %1").arg(doc));
        db.execute(QStringLiteral("DELETE FROM tbl_Document_Categories WHERE KategID = %1").arg(letters));
        db.execute(QStringLiteral("DELETE FROM tbl_Contacts WHERE ContactID = %1").arg(contact));

        const auto count = [&](const char *sql) { return db.scalar(QString::fromLatin1(sql)).toInt(); };
        // Of three reminders the one of the other document is left; the annex went with its
        // document.
        QCOMPARE(count("SELECT count(*) FROM tbl_Tickler"), 1);
        QCOMPARE(count("SELECT count(*) FROM tbl_Sub_Documents"), 0);
        // Inbound and Outbound disappear with Letters. Paid belongs to Orders and the untied one
        // to no category, so both stay.
        QCOMPARE(texts(db.query(QStringLiteral("SELECT DokSubKategorija FROM tbl_Sub_Categories ORDER BY SubKategID"))),
                 (QStringList{QStringLiteral("Paid"), QStringLiteral("Not yet tied")}));
        QCOMPARE(count("SELECT count(*) FROM tbl_Phones") + count("SELECT count(*) FROM tbl_HomePages"), 0);
        QCOMPARE(count("SELECT count(*) FROM tbl_Documents"), 1);
    }

    void transactions_data() { testing::addProviderRows(); }
    void transactions()
    {
        PM_TEST_REGISTER(reg);
        const Db::Connection db = reg.db();
        const auto names = [&] {
            return texts(db.query(QStringLiteral("SELECT FullName FROM tbl_Contacts ORDER BY ContactID")));
        };
        {
            // Leaving the block without commit() makes the destructor roll back, and the contact
            // is gone.
            Db::Transaction batch(db);
            reg.addContact(QStringLiteral("Dropped"));
        }
        QCOMPARE(names(), QStringList());
        {
            Db::Transaction batch(db);
            reg.addContact(QStringLiteral("A"));
            {
                // An inner transaction undoes only its own work: B is dropped while A, written by
                // the outer one before it, is kept.
                Db::Transaction inner(db);
                reg.addContact(QStringLiteral("B, rolled back"));
            }
            {
                Db::Transaction inner(db);
                reg.addContact(QStringLiteral("C"));
                inner.commit();
            }
            // The inner commit alone does not settle C; it becomes permanent with this outer
            // commit.
            batch.commit();
        }
        QCOMPARE(names(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));

        // A failing statement leaves nothing of its batch.
        const AppError error = testing::raisedError([&] {
            // The refused insert raises its error before commit() is reached, so batch is
            // destroyed uncommitted and D, although inserted without trouble, is rolled back too.
            Db::Transaction batch(db);
            reg.addContact(QStringLiteral("D"));
            reg.insert(QStringLiteral("tbl_Contacts"), {{"NoSuchColumn", 1}});
            batch.commit();
        });
        QCOMPARE(error.number(), Db::kDbStatementError);
        QCOMPARE(names(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    }

    void statementErrors_data() { testing::addProviderRows(); }
    void statementErrors()
    {
        PM_TEST_REGISTER(reg);
        const Db::Connection db = reg.db();
        for (const QString &sql : {QStringLiteral("SELECT * FROM tbl_Nope"),
                                   QStringLiteral("SELECT NoSuchColumn FROM tbl_Documents")}) {
            const AppError error = testing::raisedError([&] { db.query(sql); });
            QCOMPARE(error.number(), Db::kDbStatementError);
            // Kept in lower case and compared without regard to case, because PostgreSQL reports
            // the folded name and SQLite the name as typed.
            const QString name = sql.contains(QLatin1String("Nope")) ? QStringLiteral("tbl_nope")
                                                                      : QStringLiteral("nosuchcolumn");
            QVERIFY2(error.description().contains(name, Qt::CaseInsensitive), qPrintable(error.description()));
        }
        // The connection goes on working after a refused statement.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM tbl_Documents")).toInt(), 0);
    }

    void unreachableServerFailsFast_data()
    {
        QTest::addColumn<QString>("location");
        // The password is here only so that the last check can look for it in the error text.
        QTest::newRow("no server at the socket") << QStringLiteral("host=/nonexistent/run dbname=reg password=s3cret");
        // The address comes from a block reserved for documentation, so no real server is expected
        // to answer and the attempt depends on a time limit.
        QTest::newRow("unreachable host") << QStringLiteral("host=192.0.2.1 dbname=reg");
    }
    void unreachableServerFailsFast()
    {
        QFETCH(QString, location);
        QElapsedTimer clock;
        clock.start();
        const AppError error = testing::raisedError([&] { Db::openTarget({QStringLiteral("PostgreSQL"), location}); });
        // The limit is in milliseconds: ten seconds for the whole attempt, including the raising
        // of the error.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(error.number(), -2147467259);
        // The fixed opening is 46 characters long, so a size above 50 makes sure that a reason
        // follows it.
        QVERIFY2(error.description().startsWith(QLatin1String("Could not connect to the PostgreSQL register: "))
                     && error.description().size() > 50,
                 qPrintable(error.description()));
        // The location may hold a password, so the description must not repeat it in full.
        QVERIFY(!error.description().contains(QLatin1String("s3cret")));
    }
};

// The moc output is included below because a Q_OBJECT class defined in a .cpp file needs its
// meta-object code in the same translation unit.
PM_TEST(DatabaseTest)
#include "test_database.moc"
