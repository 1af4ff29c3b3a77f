/*
 * Holds the named report commands of one shared data environment and turns a command name into
 * rows. Shape texts are kept as command texts but are not sent to the database by rows(): it runs
 * plain queries and builds the hierarchy in memory, by relating child rows to parent rows or by
 * grouping a flat child result. The constructor fills the command list from the tables below,
 * after the connection target is known, because the sort clause depends on the provider. A change
 * to a hierarchical command therefore has to be made in its shape text and also in the parent
 * query, child command or grouping that produces its rows.
 */
#include "dataenvironment.h"

#include "platform/apperror.h"

#include <QRegularExpression>
#include <memory>

namespace {

// Sole owner of the environment. References from instance(), and those from Commands(), end with
// discard().
std::unique_ptr<DataEnvironment1> gInstance;

// ADO's "item not found" for a command name the data environment lacks.
constexpr qint32 kItemNotFound = 3265;

// The queries of the parent levels of the related commands. Here and in the
// queries below, "%1" stands where a name sorts: it becomes the engine's
// collateNames() clause.
const QString kCategoriesParent = QStringLiteral(
    "SELECT tbl_Document_Categories.KategID, tbl_Document_Categories.DokKategorija, "
    "tbl_Document_Categories.Mnemonic, tbl_Document_Categories.DokKategDaug, tbl_Document_Categories.DokTemplates, "
    "tbl_Document_Categories.DokTemplatesExel, tbl_Document_Categories.DokTemplatesPowPoint "
    "FROM tbl_Document_Categories ORDER BY tbl_Document_Categories.DokKategorija%1");
// Only FullName carries the sort mark; CompanyName, the second sort column, is ordered by the
// engine's default.
const QString kContactsParent = QStringLiteral(
    "SELECT ContactID, FullName, CompanyName FROM tbl_Contacts ORDER BY FullName%1, CompanyName");
// The join gives one row per document, not per category: a category with three documents yields
// three parent rows with the same KategID. It has no sort mark, so it runs exactly as written.
const QString kDocByCategParent = QStringLiteral(
    "SELECT tbl_Documents.KategID, tbl_Document_Categories.Mnemonic, tbl_Document_Categories.DokKategorija, "
    "tbl_Document_Categories.KategID AS Expr1 FROM tbl_Document_Categories, tbl_Documents "
    "WHERE tbl_Document_Categories.KategID = tbl_Documents.KategID");

// Commands and their texts: the hierarchical commands with their shape
// texts, then the child commands with the queries they run.
const QList<QPair<const char *, const char *>> kCommands = {
    {"Categories",
     "SHAPE {SELECT tbl_Document_Categories.KategID, tbl_Document_Categories.DokKategorija, \r\n"
     "tbl_Document_Categories.Mnemonic,\r\n"
     "tbl_Document_Categories.DokKategDaug, tbl_Document_Categories.DokTemplates, tbl_Document_Categories.DokTemplatesExel, "
     "tbl_Document_Categories.DokTemplatesPowPoint FROM tbl_Document_Categories ORDER By tbl_Document_Categories.DokKategorija}  "
     "AS Categories APPEND ({SELECT tbl_Sub_Categories.SubKategID,\r\n"
     "tbl_Sub_Categories.KategID, tbl_Sub_Categories.DokSubKategorija, tbl_Sub_Categories.SubPathToFiles, "
     "tbl_Sub_Categories.SubDokTemplates, tbl_Sub_Categories.SubDokTemplatesExel, tbl_Sub_Categories.SubDokTemplatesPowPoint FROM\r\n"
     "tbl_Sub_Categories}  AS SubCategories RELATE 'KategID' TO 'KategID') AS SubCategories"},
    {"Contacts",
     "SHAPE {SELECT ContactID, FullName, CompanyName FROM tbl_Contacts ORDER BY FullName, CompanyName}  AS Contacts "
     "APPEND ({SELECT PhoneID, ContactID, PhoneName, PhoneNumber FROM tbl_Phones ORDER BY PhoneName}  AS Phones "
     "RELATE 'ContactID' TO 'ContactID') AS Phones,({SELECT HomeID, ContactID, Description, HomeWWW FROM tbl_HomePages "
     "ORDER BY Description}  AS HomePages RELATE 'ContactID' TO 'ContactID') AS HomePages"},
    {"DocByCateg",
     "SHAPE {SELECT tbl_Documents.KategID, tbl_Document_Categories.Mnemonic, tbl_Document_Categories.DokKategorija, "
     "tbl_Document_Categories.KategID AS Expr1 FROM tbl_Document_Categories, tbl_Documents WHERE "
     "tbl_Document_Categories.KategID = tbl_Documents.KategID}  AS DocByCateg APPEND ({SELECT tbl_Documents.KategID, "
     "tbl_Documents.RastasID, tbl_Documents.DokAntraste, tbl_Documents.DokGavSiuntData, tbl_Documents.ContactID, "
     "tbl_Contacts.FullName, tbl_Documents.DokRegistracIndeksas FROM tbl_Documents, tbl_Contacts WHERE "
     "tbl_Documents.ContactID = tbl_Contacts.ContactID ORDER BY tbl_Documents.DokGavSiuntData, "
     "tbl_Documents.DokRegistracIndeksas}  AS Documents RELATE 'KategID' TO 'KategID') AS Documents"},
    {"DocByCor_Grouping",
     "SHAPE {SELECT tbl_Contacts.ContactID, tbl_Contacts.FullName, tbl_Contacts.CompanyName, tbl_Documents.RastasID, "
     "tbl_Documents.DokRegistracIndeksas, tbl_Documents.DokRegistracData, tbl_Documents.DokAntraste, "
     "tbl_Documents.KategID, tbl_Document_Categories.DokKategorija FROM tbl_Document_Categories, tbl_Contacts, "
     "tbl_Documents WHERE tbl_Document_Categories.KategID = tbl_Documents.KategID AND tbl_Contacts.ContactID = "
     "tbl_Documents.ContactID ORDER BY tbl_Contacts.FullName}  AS DocByCor COMPUTE DocByCor, "
     "COUNT(DocByCor.'RastasID') AS Aggr1 BY 'ContactID','FullName'"},
    {"Command2_Grouping",
     "SHAPE {SELECT tbl_Documents.RastasID, tbl_Documents.DokRegistracData, tbl_Documents.DokRegistracIndeksas, "
     "tbl_Documents.DokAntraste, tbl_Documents.ContactID, tbl_Contacts.FullName, tbl_Documents.KategID, "
     "tbl_Document_Categories.DokKategorija\r\n"
     "FROM tbl_Contacts RIGHT JOIN (tbl_Document_Categories INNER JOIN tbl_Documents ON "
     "tbl_Document_Categories.KategID=tbl_Documents.KategID) ON tbl_Contacts.ContactID=tbl_Documents.ContactID\r\n"
     "}  AS Command2 COMPUTE Command2 BY 'KategID','DokKategorija'"},
    {"Tickler_Grouping",
     "SHAPE {SELECT tbl_Documents.RastasID, tbl_Documents.DokAntraste, tbl_Tickler.TicklerDate, tbl_Tickler.TicklerText "
     "FROM tbl_Documents INNER JOIN tbl_Tickler ON tbl_Documents.RastasID = tbl_Tickler.RastasID ORDER BY "
     "tbl_Tickler.TicklerDate;}  AS Tickler COMPUTE Tickler BY 'RastasID','DokAntraste'"},
    {"AddressBook_Grouping",
     "SHAPE {SELECT tbl_Contacts.ContactID, tbl_Contacts.FullName, tbl_Contacts.Dear, tbl_Contacts.Address, "
     "tbl_Contacts.City, tbl_Contacts.StateOrProvince, tbl_Contacts.PostalCode, tbl_Contacts.Region, "
     "tbl_Contacts.Country, tbl_Contacts.CompanyName, tbl_Contacts.Title, tbl_Contacts.EmailName, "
     "tbl_Phones.PhoneName, tbl_Phones.PhoneNumber\r\n"
     "FROM tbl_Contacts INNER JOIN tbl_Phones ON tbl_Contacts.ContactID = tbl_Phones.ContactID\r\n"
     "ORDER BY tbl_Contacts.FullName;}  AS AddressBook COMPUTE AddressBook BY 'FullName','ContactID','Dear',"
     "'Address','City','StateOrProvince','PostalCode','Region','Country','CompanyName','Title','EmailName'"},
    {"Command1_Grouping",
     "SHAPE {SELECT * FROM `qry_Phones`}  AS Command1 COMPUTE Command1 BY 'FullName','ContactID'"},
    {"This_Month_Grouping",
     "SHAPE {SELECT * FROM `qry_This_Month`}  AS This_Month COMPUTE This_Month BY 'DokKategorija','KategID'"},

    {"SubCategories",
     "SELECT tbl_Sub_Categories.SubKategID, tbl_Sub_Categories.KategID, tbl_Sub_Categories.DokSubKategorija, "
     "tbl_Sub_Categories.SubPathToFiles, tbl_Sub_Categories.SubDokTemplates, tbl_Sub_Categories.SubDokTemplatesExel, "
     "tbl_Sub_Categories.SubDokTemplatesPowPoint FROM tbl_Sub_Categories"},
    {"Phones", "SELECT PhoneID, ContactID, PhoneName, PhoneNumber FROM tbl_Phones ORDER BY PhoneName"},
    {"HomePages", "SELECT HomeID, ContactID, Description, HomeWWW FROM tbl_HomePages ORDER BY Description"},
    {"Documents",
     "SELECT tbl_Documents.KategID, tbl_Documents.RastasID, tbl_Documents.DokAntraste, tbl_Documents.DokGavSiuntData, "
     "tbl_Documents.ContactID, tbl_Contacts.FullName, tbl_Documents.DokRegistracIndeksas FROM tbl_Documents, "
     "tbl_Contacts WHERE tbl_Documents.ContactID = tbl_Contacts.ContactID ORDER BY tbl_Documents.DokGavSiuntData, "
     "tbl_Documents.DokRegistracIndeksas"},
    {"DocByCor",
     "SELECT tbl_Contacts.ContactID, tbl_Contacts.FullName, tbl_Contacts.CompanyName, tbl_Documents.RastasID, "
     "tbl_Documents.DokRegistracIndeksas, tbl_Documents.DokRegistracData, tbl_Documents.DokAntraste, "
     "tbl_Documents.KategID, tbl_Document_Categories.DokKategorija FROM tbl_Document_Categories, tbl_Contacts, "
     "tbl_Documents WHERE tbl_Document_Categories.KategID = tbl_Documents.KategID AND tbl_Contacts.ContactID = "
     "tbl_Documents.ContactID ORDER BY tbl_Contacts.FullName%1"},
    // Documents without a contact are kept (the contacts' side of the join is
    // the optional one).
    {"Command2",
     "SELECT tbl_Documents.RastasID, tbl_Documents.DokRegistracData, tbl_Documents.DokRegistracIndeksas, "
     "tbl_Documents.DokAntraste, tbl_Documents.ContactID, tbl_Contacts.FullName, tbl_Documents.KategID, "
     "tbl_Document_Categories.DokKategorija FROM (tbl_Document_Categories INNER JOIN tbl_Documents ON "
     "tbl_Document_Categories.KategID = tbl_Documents.KategID) LEFT JOIN tbl_Contacts ON "
     "tbl_Contacts.ContactID = tbl_Documents.ContactID"},
    {"Tickler",
     "SELECT tbl_Documents.RastasID, tbl_Documents.DokAntraste, tbl_Tickler.TicklerDate, tbl_Tickler.TicklerText "
     "FROM tbl_Documents INNER JOIN tbl_Tickler ON tbl_Documents.RastasID = tbl_Tickler.RastasID "
     "ORDER BY tbl_Tickler.TicklerDate"},
    {"AddressBook",
     "SELECT tbl_Contacts.ContactID, tbl_Contacts.FullName, tbl_Contacts.Dear, tbl_Contacts.Address, "
     "tbl_Contacts.City, tbl_Contacts.StateOrProvince, tbl_Contacts.PostalCode, tbl_Contacts.Region, "
     "tbl_Contacts.Country, tbl_Contacts.CompanyName, tbl_Contacts.Title, tbl_Contacts.EmailName, "
     "tbl_Phones.PhoneName, tbl_Phones.PhoneNumber FROM tbl_Contacts INNER JOIN tbl_Phones ON "
     "tbl_Contacts.ContactID = tbl_Phones.ContactID ORDER BY tbl_Contacts.FullName%1"},
    {"Command1", "qry_Phones"},
    {"This_Month", "qry_This_Month"},
};

// How the grouped commands group their child command's rows.
struct Grouping {
    // The name callers ask for; its shape text in kCommands describes the same grouping.
    const char *command;
    // The command whose flat rows are grouped. It must also be in kCommands, or runQuery throws,
    // and its name is handed to computeBy along with the rows.
    const char *child;
    // Columns that make up a group, spelled as the child query returns them. Rows agreeing in all
    // of them belong together, so the list mirrors the BY part of the shape text.
    QStringList by;
    // Name of the column that counts a group's rows, or nullptr for a grouping without a count.
    const char *countAs;
};

// A grouped command missing from this table would fall through in rows() to runQuery, which would
// send its SHAPE text to the database as it stands.
const QList<Grouping> kGroupings = {
    {"DocByCor_Grouping", "DocByCor", {QStringLiteral("ContactID"), QStringLiteral("FullName")}, "Aggr1"},
    {"Command2_Grouping", "Command2", {QStringLiteral("KategID"), QStringLiteral("DokKategorija")}, nullptr},
    {"Tickler_Grouping", "Tickler", {QStringLiteral("RastasID"), QStringLiteral("DokAntraste")}, nullptr},
    {"AddressBook_Grouping", "AddressBook",
     {QStringLiteral("FullName"), QStringLiteral("ContactID"), QStringLiteral("Dear"), QStringLiteral("Address"),
      QStringLiteral("City"), QStringLiteral("StateOrProvince"), QStringLiteral("PostalCode"),
      QStringLiteral("Region"), QStringLiteral("Country"), QStringLiteral("CompanyName"), QStringLiteral("Title"),
      QStringLiteral("EmailName")},
     nullptr},
    {"Command1_Grouping", "Command1", {QStringLiteral("FullName"), QStringLiteral("ContactID")}, nullptr},
    {"This_Month_Grouping", "This_Month", {QStringLiteral("DokKategorija"), QStringLiteral("KategID")}, nullptr},
};

// Ignores case, as Commands() does, so a name is matched the same way at both places.
bool sameName(const QString &a, const char *b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

// Created on first use. After a discard() the next call builds a new environment, which reads the
// connection text again and starts from the original command texts.
DataEnvironment1 &DataEnvironment1::instance()
{
    if (!gInstance)
        gInstance.reset(new DataEnvironment1);
    return *gInstance;
}

// Lets a caller ask without creating the environment, which instance() would do.
bool DataEnvironment1::exists() { return bool(gInstance); }

// Harmless when there is no environment. Otherwise it destroys the commands along with any changes
// made to them.
void DataEnvironment1::discard() { gInstance.reset(); }

// m_target is parsed from m_connectionText, so the class must declare the text before the target:
// members are initialised in the order of declaration, not in the order written here.
DataEnvironment1::DataEnvironment1()
    : m_connectionText(Db::connectionText(Db::ConnectionForm::Shaped)),
      m_target(Db::parseConnectionText(m_connectionText))
{
    // The sort marks are resolved once, here, so runQuery can use a stored text directly. The
    // shape texts carry no mark and are stored unchanged.
    for (const auto &command : kCommands)
        m_commands.append(DataCommand(QString::fromLatin1(command.first), withNameOrder(QString::fromLatin1(command.second))));
}

// Gives a reference to the stored command, not a copy. The search ignores case, and an unknown
// name throws instead of returning an empty command, so callers need no null check.
DataCommand &DataEnvironment1::Commands(const QString &name)
{
    for (DataCommand &command : m_commands) {
        if (command.Name().compare(name, Qt::CaseInsensitive) == 0)
            return command;
    }
    throw AppError(kItemNotFound, QStringLiteral("DataEnvironment1"),
                   QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
}

// Names come in the order of kCommands, the hierarchical commands ahead of the child commands.
QStringList DataEnvironment1::commandNames() const
{
    QStringList names;
    for (const DataCommand &command : m_commands)
        names.append(command.Name());
    return names;
}

// No connection is kept in the environment; each call asks for one to the target settled in the
// constructor.
Db::Connection DataEnvironment1::connection1() const { return Db::openTarget(m_target); }

// The clause lands directly behind the column name, as in "ORDER BY FullName%1, CompanyName", so
// it has to bring its own leading space. Texts without the mark skip arg(), which would otherwise
// log a warning about a missing argument.
QString DataEnvironment1::withNameOrder(const QString &sql) const
{
    return sql.contains(QLatin1String("%1")) ? sql.arg(Db::collateNames(m_target.provider)) : sql;
}

// Runs one command flat, with no relating or grouping. It suits the child commands, whose texts
// are plain SQL or a bare name; the hierarchical ones go through rows().
RowSet DataEnvironment1::runQuery(const QString &command)
{
    // Works on its own copy of the text, so the prefix added below does not alter the stored
    // command.
    QString sql = Commands(command).CommandText();
    // A command text that is a name reads that saved query or table whole.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // "qry_Phones" matches and becomes "SELECT * FROM qry_Phones". A full SELECT contains spaces,
    // fails the match and runs unchanged.
    if (name.match(sql).hasMatch())
        sql = QStringLiteral("SELECT * FROM ") + sql;
    QSqlQuery query = connection1().query(sql);
    return RowSet::read(query);
}

// Chooses between three ways of building the result: related parent and child rows, grouped rows,
// or a flat query. For "contacts" it reads the contacts, then attaches Phones and HomePages, both
// matched on ContactID.
RowSet DataEnvironment1::rows(const QString &command)
{
    // Takes the stored spelling of the name, and throws for an unknown command before any query is
    // run.
    const QString name = Commands(command).Name();
    // The same column name serves on the parent's and the child's side, so both queries must
    // return it. Children are attached in list order, each under its own command name.
    auto related = [&](const QString &parentSql, const QList<const char *> &children, const char *column) {
        QSqlQuery query = connection1().query(parentSql);
        RowSet parent = RowSet::read(query);
        for (const char *child : children)
            Shape::relate(parent, runQuery(QString::fromLatin1(child)), QString::fromLatin1(column),
                          QString::fromLatin1(column), QString::fromLatin1(child));
        return parent;
    };
    // Parent queries are not stored commands, so their sort mark has not been resolved yet and is
    // filled in here.
    if (sameName(name, "Categories"))
        return related(withNameOrder(kCategoriesParent), {"SubCategories"}, "KategID");
    if (sameName(name, "Contacts"))
        return related(withNameOrder(kContactsParent), {"Phones", "HomePages"}, "ContactID");
    // Passed without withNameOrder because this query has no sort mark; adding one to it would
    // mean wrapping it here as well.
    if (sameName(name, "DocByCateg"))
        return related(kDocByCategParent, {"Documents"}, "KategID");
    // The child's flat rows are read first and grouped afterwards. DocByCor_Grouping, for
    // instance, runs DocByCor, groups it by ContactID and FullName, and counts each group in
    // Aggr1.
    for (const Grouping &grouping : kGroupings) {
        if (sameName(name, grouping.command)) {
            const QString child = QString::fromLatin1(grouping.child);
            // An empty count name stands for no count column.
            return Shape::computeBy(runQuery(child), grouping.by, child,
                                    grouping.countAs ? QString::fromLatin1(grouping.countAs) : QString());
        }
    }
    // What is left are the child commands asked for by themselves, such as Documents or Command1,
    // which come back as flat rows.
    return runQuery(name);
}
