#pragma once
// Data tests run once per register provider, from one test body:
//
//   void MyTest::lists_data() { testing::addProviderRows(); }   // rows "SQLite", "PostgreSQL"
//   void MyTest::lists()
//   {
//       PM_TEST_REGISTER(reg);   // a fresh empty register; the options point at it
//       const qint32 adams = reg.addContact(QStringLiteral("Adams"));
//       reg.insert(QStringLiteral("tbl_Documents"), {{"DokAntraste", "Letter"}, {"ContactID", adams}});
//       ... drive the window or call the code under test (it finds the register
//           through Db::open(), as the program does) ...
//       QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Documents")).toInt(), 1);
//   }
//
// A test with data columns of its own uses addProviderColumn() first, then its
// columns, then per case and provider newProviderRow(provider, "case") << ...
// (the row already holds the provider):
//
//   testing::addProviderColumn();
//   QTest::addColumn<QString>("name");
//   for (const QString &p : testing::providers())
//       testing::newProviderRow(p, "lower case") << QStringLiteral("adams");
//
// SQLite: a new register file in a temporary folder of the register's own.
// PostgreSQL: a new schema in the test database named by the connection text
// in PARCHMORIA_TEST_PG (scripts/test starts a private server and sets it),
// selected through the connection text's search_path and dropped at the
// end; without PARCHMORIA_TEST_PG the PostgreSQL row is skipped.
#include "core/database.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <memory>

namespace testing {

// The data column "provider" and one row per provider.
void addProviderRows();
// For tests with columns of their own: the column, then rows named
// "<provider>: <case>" holding the provider, for the caller to fill on.
void addProviderColumn();
QTestData &newProviderRow(const QString &provider, const char *caseName);
QStringList providers();

// Whether the provider can be tested here (PostgreSQL needs PARCHMORIA_TEST_PG).
bool providerAvailable(const QString &provider);

using Row = QList<QPair<QString, QVariant>>;

class TestRegister
{
public:
    explicit TestRegister(const QString &provider);
    // The same, with the failure's description in *why and no register
    // when it cannot be made (the PM_TEST_REGISTER macro fails the test then).
    static std::unique_ptr<TestRegister> create(const QString &provider, QString *why);
    ~TestRegister();
    TestRegister(const TestRegister &) = delete;
    TestRegister &operator=(const TestRegister &) = delete;

    const QString &provider() const { return m_target.provider; }
    bool isPostgreSQL() const;
    // The option value `DbLocation` of this register: the file, or the libpq text.
    const QString &location() const { return m_target.location; }
    const Db::ConnectionTarget &target() const { return m_target; }
    // The plain connection text of this register.
    QString connectionText() const;
    // An open connection to the register.
    Db::Connection db() const;

    // Points the options `Provider` and `DbLocation` at this register (the
    // constructor does it; again after a test changed them).
    void pointOptions() const;

    // Inserts a row and returns its generated key. Tables are the register's.
    qint32 insert(const QString &table, const Row &values) const;
    qint32 addContact(const QString &fullName, const Row &more = {}) const;
    qint32 addCategory(const QString &title, const QVariant &mnemonic = QVariant(), const Row &more = {}) const;
    qint32 addSubCategory(qint32 categoryId, const QString &title, const Row &more = {}) const;
    qint32 addDocument(const Row &values) const { return insert(QStringLiteral("tbl_Documents"), values); }

    // The key column of a register table ("tbl_Documents" -> "RastasID").
    static QString keyColumn(const QString &table);

private:
    Db::ConnectionTarget m_target;
    std::unique_ptr<QTemporaryDir> m_dir;  // SQLite
    QString m_schema;                      // PostgreSQL
};

// Makes the register refuse every statement of verb ("UPDATE", "DELETE")
// on table with the error text "refused", as a trigger of the database may.
void refuseStatements(const TestRegister &reg, const QString &verb, const QString &table);

}  // namespace testing

// Fetches the row's provider, skips PostgreSQL when no test server is set,
// and declares `var`, a fresh register of that provider (a reference).
#define PM_TEST_REGISTER(var)                                                                    \
    QFETCH(QString, provider);                                                                   \
    if (!::testing::providerAvailable(provider))                                                 \
        QSKIP("PARCHMORIA_TEST_PG is not set: no PostgreSQL server for this test");              \
    QString var##_why;                                                                           \
    const std::unique_ptr<::testing::TestRegister> var##_made =                                  \
        ::testing::TestRegister::create(provider, &var##_why);                                   \
    if (!var##_made)                                                                             \
        QFAIL(qPrintable(var##_why));                                                            \
    ::testing::TestRegister &var = *var##_made
