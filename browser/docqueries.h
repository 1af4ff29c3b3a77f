#pragma once
// The document statements behind every refill of the document list, the
// eight list routines that compose them from the tree selection, and the
// three runners that execute a statement and hand the rows to a filler.
#include <QDate>
#include <QString>
#include <QVariant>

// A document statement: its text, and the dates of its range bound as
// parameters ("?"), in order.
struct DocStatement {
    QString sql;
    QVariantList params;
};

// Both ends of a range are included; a date counts as its midnight.
struct DateRange {
    QDate start;
    QDate end;
};

namespace DocQueries {
// The select part: every document with the name of its contact (Null when it
// has none or its contact row is gone). Ends with one blank.
QString selectPart();
// The range clause, appended directly after the select part.
DocStatement periodClause(const DateRange &range);
// Select part, the range clause when given, the conditions whose values are
// not 0 (category, subcategory, direction: WHERE for the first, AND after),
// then the order by registration date.
DocStatement compose(const DateRange *range, qint32 category, qint32 subCategory, qint32 direction);

// The option Filter as a truth value, read now: a numeric text is true when
// it is not 0; the empty value of a missing options key is off; any other
// text raises type mismatch.
bool filterIsOn();
// The range set in the main window's two date pickers.
DateRange pickerRange();
}

// Select part and range clause only (no conditions, no order).
DocStatement BuildPeriodSQL();
// The contact views' statements: direction only, ordered.
DocStatement BuildContactViewSQL(qint32 direction);
DocStatement BuildContactViewSQLInPeriod(qint32 direction);

// The list routines: compose the statement and refill the document list.
// The plain ones respect the range only while Filter is on; the InPeriod ones
// always do.
void ListCategoryDocuments(qint32 category, qint32 direction);
void ListCategoryDocumentsInPeriod(qint32 category, qint32 direction);
void ListSubCategoryDocuments(qint32 category, qint32 subCategory, qint32 direction);
void ListSubCategoryDocumentsInPeriod(qint32 category, qint32 subCategory, qint32 direction);
void ListByLetter(qint16 letter, qint32 direction);
void ListByLetterInPeriod(qint16 letter, qint32 direction);
void ListByContact(qint32 direction);
void ListByContactInPeriod(qint32 direction);

// Refills the list for the tree's selection: in the category view the
// category or subcategory node ("a" or "b" in gsNodeType; any other refills
// nothing), in the contact view the letter node or the one contact. The
// plain routines, or the InPeriod ones.
void ListSelectedDocuments(qint32 direction, bool inPeriod);

// The runners: execute the statement on a connection of their own and
// replace the document list by its rows (or the empty state when there are
// none). By letter keeps the rows whose contact name starts with the letter;
// the contact runner keeps the rows of glContactID in the category layout.
void ShowDocumentQuery(const DocStatement &statement);
void ShowDocumentQueryByLetter(const DocStatement &statement, qint16 letter);
void ShowContactDocumentQuery(const DocStatement &statement);
