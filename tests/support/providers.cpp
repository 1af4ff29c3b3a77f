/*
 * Builds a throwaway register for one data row of a test and removes it afterwards. The provider
 * decides the form: a SQLite file in a temporary folder, or a PostgreSQL schema created and
 * dropped over a plain server connection. Both end in one connection target, which db() opens, the
 * insert helpers write through and pointOptions() stores in the options, so test and program reach
 * the same register.
 */
#include "providers.h"

#include "core/options.h"
#include "platform/apperror.h"

#include <QDir>
#include <QRandomGenerator>

namespace testing {

namespace {
// Trimmed, so a value of blanks alone counts as no server.
QString testServer() { return qEnvironmentVariable("PARCHMORIA_TEST_PG").trimmed(); }

// Connects without a test schema in the search path, so it serves before the schema exists and
// while it is dropped.
Db::Connection serverConnection()
{
    return Db::openTarget({QString::fromLatin1(Db::kProviderPostgreSQL), testServer()});
}
}  // namespace

QStringList providers()
{
    return {QString::fromLatin1(Db::kProviderSQLite), QString::fromLatin1(Db::kProviderPostgreSQL)};
}

void addProviderRows()
{
    QTest::addColumn<QString>("provider");
    for (const QString &provider : providers())
        QTest::newRow(provider.toUtf8().constData()) << provider;
}

void addProviderColumn() { QTest::addColumn<QString>("provider"); }

QTestData &newProviderRow(const QString &provider, const char *caseName)
{
    // The provider is streamed in first, so its column must be the first one added.
    return QTest::addRow("%s: %s", provider.toUtf8().constData(), caseName) << provider;
}

bool providerAvailable(const QString &provider)
{
    return Db::isFileProvider(provider) || !testServer().isEmpty();
}

TestRegister::TestRegister(const QString &provider)
{
    m_target.provider = provider;
    if (Db::isFileProvider(provider)) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_target.location = m_dir->filePath(QStringLiteral("Parchdata.sqlite"));
        Db::createSQLiteRegister(m_target.location);
    } else {
        // Process id and eight zero-padded hex digits keep parallel runs apart: process 412 with
        // the random value 255 gives t412_000000ff. The leading letter and lower case let the name
        // stand unquoted in SQL.
        m_schema = QStringLiteral("t%1_%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const Db::Connection server = serverConnection();
        server.execute(QStringLiteral("CREATE SCHEMA ") + m_schema);
        // citext lives in public, where every test schema finds it.
        m_target.location = testServer() + QStringLiteral(" options='-csearch_path=%1,public'").arg(m_schema);
        // Needs the schema and the location set above: db() connects through that search path, so
        // unqualified names in the script are created in the new schema.
        Db::runSchemaScript(db(), Db::schemaScript(provider));
    }
    pointOptions();
}

// Only an AppError becomes a null result with a text; on success *why stays untouched.
std::unique_ptr<TestRegister> TestRegister::create(const QString &provider, QString *why)
{
    try {
        return std::make_unique<TestRegister>(provider);
    } catch (const AppError &error) {
        *why = QStringLiteral("No %1 test register: %2").arg(provider, error.description());
    }
    return nullptr;
}

TestRegister::~TestRegister()
{
    // Connections go first, before the schema is dropped and before the temporary folder, a
    // member, is deleted after this body.
    Db::closeAll();
    if (!m_schema.isEmpty()) {
        try {
            const Db::Connection server = serverConnection();
            // Silences the notices PostgreSQL sends about the objects a CASCADE takes along.
            server.execute(QStringLiteral("SET client_min_messages = warning"));
            server.execute(QStringLiteral("DROP SCHEMA ") + m_schema + QStringLiteral(" CASCADE"));
        } catch (const AppError &error) {
            // Only warns, since an exception leaving a destructor would end the whole test run.
            qWarning("Test schema %s not dropped: %s", qPrintable(m_schema), qPrintable(error.description()));
        }
    }
}

bool TestRegister::isPostgreSQL() const { return !Db::isFileProvider(m_target.provider); }

QString TestRegister::connectionText() const
{
    return Db::connectionText(Db::ConnectionForm::Plain, m_target.provider, m_target.location);
}

Db::Connection TestRegister::db() const { return Db::openTarget(m_target); }

void TestRegister::pointOptions() const
{
    EnsureFirstRunOptions();
    SetRegValue(QStringLiteral("Provider"), m_target.provider);
    SetRegValue(QStringLiteral("DbLocation"), m_target.location);
}

QString TestRegister::keyColumn(const QString &table)
{
    // Keys are in lower case because the lookup lowers the table name: tbl_Documents finds
    // RastasID. An unlisted table yields an empty string, so a new table needs its entry here
    // before insert() is used on it.
    static const QHash<QString, QString> keys = {
        {QStringLiteral("tbl_documents"), QStringLiteral("RastasID")},
        {QStringLiteral("tbl_tickler"), QStringLiteral("TicklerID")},
        {QStringLiteral("tbl_sub_documents"), QStringLiteral("SubRastasID")},
        {QStringLiteral("tbl_document_categories"), QStringLiteral("KategID")},
        {QStringLiteral("tbl_sub_categories"), QStringLiteral("SubKategID")},
        {QStringLiteral("tbl_contacts"), QStringLiteral("ContactID")},
        {QStringLiteral("tbl_phones"), QStringLiteral("PhoneID")},
        {QStringLiteral("tbl_homepages"), QStringLiteral("HomeID")},
    };
    return keys.value(table.toLower());
}

qint32 TestRegister::insert(const QString &table, const Row &values) const
{
    return db().insertRow(table, keyColumn(table), values);
}

qint32 TestRegister::addContact(const QString &fullName, const Row &more) const
{
    return insert(QStringLiteral("tbl_Contacts"), Row{{QStringLiteral("FullName"), fullName}} + more);
}

qint32 TestRegister::addCategory(const QString &title, const QVariant &mnemonic, const Row &more) const
{
    return insert(QStringLiteral("tbl_Document_Categories"),
                  Row{{QStringLiteral("DokKategorija"), title}, {QStringLiteral("Mnemonic"), mnemonic}} + more);
}

qint32 TestRegister::addSubCategory(qint32 categoryId, const QString &title, const Row &more) const
{
    return insert(QStringLiteral("tbl_Sub_Categories"),
                  Row{{QStringLiteral("KategID"), categoryId}, {QStringLiteral("DokSubKategorija"), title}} + more);
}

// The triggers fire per row, so a statement that matches no row still succeeds. The name comes
// from verb and table, as in refuse_update_tbl_documents, so a second call with the same pair
// fails on the existing name.
void refuseStatements(const TestRegister &reg, const QString &verb, const QString &table)
{
    const Db::Connection db = reg.db();
    const QString name = QStringLiteral("refuse_%1_%2").arg(verb.toLower(), table.toLower());
    if (reg.isPostgreSQL()) {
        db.execute(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN "
                                  "RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql").arg(name));
        db.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                       .arg(name, verb, table));
    } else {
        db.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                       .arg(name, verb, table));
    }
}

}  // namespace testing
