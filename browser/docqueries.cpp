/*
 * Turns a tree selection, a direction and an optional date range into one SELECT over
 * tbl_Documents and refills the main window's list from its result. The list routines pass their
 * values through documentStatement to compose, which returns the text together with its bound
 * dates. A runner then opens a connection, executes that pair and hands the rows to a filler.
 * Letter and contact selection happens in the filler, not in the SQL. ListSelectedDocuments reads
 * the selection from globals and from Form2, so these must be set before it is called.
 */
#include "docqueries.h"

#include "browser/doclist.h"
#include "browser/form2.h"
#include "core/database.h"
#include "core/options.h"
#include "core/selection.h"
#include "platform/listview.h"
#include "platform/runtime.h"

namespace {
const QString kSelectPart = QStringLiteral(
    "SELECT tbl_Documents.RastasID, tbl_Documents.DokGavSiuntData, tbl_Documents.DokRegistracData, "
    "tbl_Documents.DokRegistracIndeksas, tbl_Documents.DokAntraste, tbl_Documents.DokVykdytojas, "
    "tbl_Documents.DokIvykdymoZyma, tbl_Documents.RastoKel, tbl_Documents.ContactID, tbl_Contacts.FullName, "
    "tbl_Documents.KategID, tbl_Documents.DokPastaba "
    "FROM tbl_Documents LEFT JOIN tbl_Contacts ON tbl_Contacts.ContactID = tbl_Documents.ContactID ");

// Documents without a registration date come first, on every engine.
const QString kOrder = QStringLiteral(" ORDER BY tbl_Documents.DokRegistracData NULLS FIRST");

// A value of 0 means no restriction and leaves the text as it is. The flag tells whether a WHERE
// is already there, including the one of the range clause. With no range, category 5 and direction
// 2 give " WHERE tbl_Documents.KategID=5 AND tbl_Documents.KryptisID=2".
void appendCondition(DocStatement &statement, bool &opened, const char *column, qint32 value)
{
    if (value == 0)
        return;
    // The number goes into the text itself, so the parameter list holds just the two dates and
    // their order stays fixed.
    statement.sql += (opened ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + QLatin1String(column)
                     + QLatin1Char('=') + QString::number(value);
    opened = true;
}

DocStatement documentStatement(bool inPeriod, qint32 category, qint32 subCategory, qint32 direction)
{
    // Asking for the period short-circuits the test: the Filter option is not read then, and an
    // unusable text in it cannot raise here.
    if (inPeriod || DocQueries::filterIsOn()) {
        const DateRange range = DocQueries::pickerRange();
        return DocQueries::compose(&range, category, subCategory, direction);
    }
    return DocQueries::compose(nullptr, category, subCategory, direction);
}
}

namespace DocQueries {
QString selectPart() { return kSelectPart; }

DocStatement periodClause(const DateRange &range)
{
    // No leading blank is needed, as the select part ends with one. The two values must stay in
    // the order of the two question marks.
    return {QStringLiteral("WHERE tbl_Documents.DokRegistracData between ? and ?"),
            {QVariant(range.start), QVariant(range.end)}};
}

DocStatement compose(const DateRange *range, qint32 category, qint32 subCategory, qint32 direction)
{
    DocStatement statement{kSelectPart, {}};
    bool opened = false;
    // The range has to come before the conditions: it brings its own WHERE, and the flag makes
    // whatever follows join with AND.
    if (range) {
        const DocStatement period = periodClause(*range);
        statement.sql += period.sql;
        statement.params = period.params;
        opened = true;
    }
    appendCondition(statement, opened, "tbl_Documents.KategID", category);
    // A subcategory only ever comes with its category.
    if (category != 0)
        appendCondition(statement, opened, "tbl_Documents.SubKategID", subCategory);
    appendCondition(statement, opened, "tbl_Documents.KryptisID", direction);
    statement.sql += kOrder;
    return statement;
}

bool filterIsOn()
{
    const QVariant value = GetRegValue(QStringLiteral("Filter"));
    if (!value.isValid())
        return false;
    return Runtime::CBool(value);
}
}

DocStatement BuildPeriodSQL()
{
    // Joins the two texts directly, because compose would also append the order.
    const DocStatement period = DocQueries::periodClause(DocQueries::pickerRange());
    return {kSelectPart + period.sql, period.params};
}

DocStatement BuildContactViewSQL(qint32 direction)
{
    return documentStatement(false, 0, 0, direction);
}

DocStatement BuildContactViewSQLInPeriod(qint32 direction)
{
    return documentStatement(true, 0, 0, direction);
}

void ListCategoryDocuments(qint32 category, qint32 direction)
{
    ShowDocumentQuery(documentStatement(false, category, 0, direction));
}

void ListCategoryDocumentsInPeriod(qint32 category, qint32 direction)
{
    ShowDocumentQuery(documentStatement(true, category, 0, direction));
}

void ListSubCategoryDocuments(qint32 category, qint32 subCategory, qint32 direction)
{
    ShowDocumentQuery(documentStatement(false, category, subCategory, direction));
}

void ListSubCategoryDocumentsInPeriod(qint32 category, qint32 subCategory, qint32 direction)
{
    ShowDocumentQuery(documentStatement(true, category, subCategory, direction));
}

void ListByLetter(qint16 letter, qint32 direction)
{
    ShowDocumentQueryByLetter(BuildContactViewSQL(direction), letter);
}

void ListByLetterInPeriod(qint16 letter, qint32 direction)
{
    ShowDocumentQueryByLetter(BuildContactViewSQLInPeriod(direction), letter);
}

void ListByContact(qint32 direction)
{
    ShowContactDocumentQuery(BuildContactViewSQL(direction));
}

void ListByContactInPeriod(qint32 direction)
{
    ShowContactDocumentQuery(BuildContactViewSQLInPeriod(direction));
}

void ListSelectedDocuments(qint32 direction, bool inPeriod)
{
    if (Form2::instance().mbCategoryView) {
        if (gsNodeType.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0)
            inPeriod ? ListCategoryDocumentsInPeriod(glCategoryID, direction)
                     : ListCategoryDocuments(glCategoryID, direction);
        else if (gsNodeType.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0)
            inPeriod ? ListSubCategoryDocumentsInPeriod(glCategoryID, glSubCategoryID, direction)
                     : ListSubCategoryDocuments(glCategoryID, glSubCategoryID, direction);
    } else if (giContactLetter != 0) {
        inPeriod ? ListByLetterInPeriod(giContactLetter, direction) : ListByLetter(giContactLetter, direction);
    } else {
        // The contact's id is not part of the statement; the filler picks the matching rows by
        // glContactID.
        inPeriod ? ListByContactInPeriod(direction) : ListByContact(direction);
    }
}

namespace {
enum class Layout { Sender, Category };

// Runs the statement; on rows, lays out the columns and hands the rows (on
// the first) to the filler, the list told once at the end. Nothing of the
// list changes when the statement fails.
template <typename Filler>
void runDocumentQuery(const DocStatement &statement, Layout layout, Filler fill)
{
    // Declared before the records so that it is destroyed after them. The contact filler also uses
    // it for its category lookups while the rows are still being read.
    const Db::Connection db = Db::open();
    Db::TextRows records(db, statement.sql, statement.params);
    // This call already moves to the first row, so a filler must use the current record before it
    // advances, or that row is lost.
    if (!records.next()) {
        ShowEmptyDocumentList();
        return;
    }
    // Must stay a named local that outlives the fill: a temporary would end before the columns are
    // set.
    ListView::Batch batch(*Form2::instance().ListDokSarasas());
    if (layout == Layout::Sender)
        SetSenderColumns();
    else
        SetCategoryColumns();
    fill(db, records);
}
}

void ShowDocumentQuery(const DocStatement &statement)
{
    runDocumentQuery(statement, Layout::Sender,
                     [](const Db::Connection &, Db::TextRows &records) { FillDocumentRows(records); });
}

void ShowDocumentQueryByLetter(const DocStatement &statement, qint16 letter)
{
    runDocumentQuery(statement, Layout::Sender, [letter](const Db::Connection &, Db::TextRows &records) {
        FillDocumentRowsByLetter(records, letter);
    });
}

void ShowContactDocumentQuery(const DocStatement &statement)
{
    runDocumentQuery(statement, Layout::Category,
                     [](const Db::Connection &db, Db::TextRows &records) { FillContactDocumentRows(records, db); });
}
