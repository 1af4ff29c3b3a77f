/*
 * Fills the main window's document list from query records and keeps the object count, the
 * gbListHasItems flag and the document commands in step with it. The Fill functions each hand
 * fillRows a test for the records to keep and a source for the third column; fillRows then turns
 * records into rows, using caches that live for one fill. The columns have to be set first, with
 * the layout that suits the third column. A result without records belongs to
 * ShowEmptyDocumentList, which also drops the selected document.
 */
#include "doclist.h"

#include "browser/fileicons.h"
#include "browser/form2.h"
#include "core/database.h"
#include "core/selection.h"
#include "platform/apperror.h"
#include "platform/controls.h"
#include "platform/listview.h"
#include "platform/runtime.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"

#include <QAction>
#include <QHash>
#include <QSqlQuery>
#include <charconv>

namespace {
// Columns of the document statement's select part.
enum DocColumn {
    // Fields are read by position, so a change to the order of the statement's select part has to
    // be repeated here.
    colRastasID = 0,
    colDokRegistracData = 2,
    colDokRegistracIndeksas = 3,
    colDokAntraste = 4,
    colRastoKel = 7,
    colContactID = 8,
    colFullName = 9,
    colKategID = 10,
    colDokPastaba = 11,
};

// Lives as long as the program, so the functions below can return views of it and references to
// it.
const QString kMarker = QString::fromLatin1(kNullMarker);
const QString kNoFilePathText = QString::fromLatin1(kNoFilePath);

QString cellText(const QVariant &value)
{
    return value.isNull() ? kMarker : value.toString();
}

// A stored moment as its wall-clock date and time. Read as local time, each
// value would cost the C library a look at the time zone file.
QDateTime wallClock(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString) {
        // "yyyy-MM-dd HH:mm:ss", milliseconds after a dot when there are
        // any: the stored form, as the rows give every timestamp.
        const QString stored = value.toString();
        // The view points into stored, which therefore has to stay a named variable while the
        // parts are read.
        const QStringView text(stored);
        if (text.size() >= 19 && text.at(4) == QLatin1Char('-') && text.at(10) == QLatin1Char(' ')) {
            // Either exactly 19 characters or a dot with at least one digit after it; 20
            // characters are turned down.
            bool fine = text.size() == 19 || (text.size() > 20 && text.at(19) == QLatin1Char('.'));
            int milliseconds = 0;
            // Each digit weighs a tenth of the one before: ".25" gives 2*100 + 5*10 = 250. From
            // the fourth digit on the scale is 0, so further digits are checked but add nothing.
            for (qsizetype i = 20, scale = 100; fine && i < text.size(); ++i, scale /= 10) {
                fine = text.at(i).isDigit();
                milliseconds += text.at(i).digitValue() * int(scale);
            }
            const QDate date(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
            const QTime time(text.mid(11, 2).toInt(), text.mid(14, 2).toInt(), text.mid(17, 2).toInt(),
                             milliseconds);
            // A value out of range, such as month 13, is not taken here and goes on to the general
            // conversion.
            if (fine && date.isValid() && time.isValid())
                return QDateTime(date, time, Qt::UTC);
        }
    }
    // Date and clock time are taken over as they read and only labelled UTC, so the hour shown
    // does not shift.
    const QDateTime moment = Db::toDateTime(value);
    return QDateTime(moment.date(), moment.time(), Qt::UTC);
}

// The shown text of each stored date, worked out once per fill: many
// documents share a registration day, and the rows come in date order.
class DateTexts
{
public:
    // The result refers to the marker or to m_lastText, so it holds only until the next call;
    // fillRows calls this once a row.
    const QString &text(Db::TextRows &records, int column)
    {
        if (records.isNull(column))
            return kMarker;
        const QStringView stored = records.text(column);
        // A repeat of the previous row's value is answered without building a string or searching
        // the hash.
        if (m_hasLast && stored == m_lastStored)
            return m_lastText;
        m_lastStored = stored.toString();
        auto known = m_texts.constFind(m_lastStored);
        if (known == m_texts.constEnd())
            known = m_texts.insert(m_lastStored, Runtime::DateText(wallClock(QVariant(m_lastStored))));
        m_lastText = *known;
        m_hasLast = true;
        return m_lastText;
    }

private:
    QHash<QString, QString> m_texts;
    QString m_lastStored;
    QString m_lastText;
    // Keeps a first value of empty text from matching the still empty m_lastStored.
    bool m_hasLast = false;
};

ListView &documentList() { return *Form2::instance().ListDokSarasas(); }

void setCountText(int rows)
{
    Form2::instance().StatusBar1()->panel(1)->setText(QString::number(rows) + QStringLiteral(" object(s)"));
}

// A name looked up by id with one prepared statement; each id is asked once
// per fill.
class NameLookup
{
public:
    NameLookup(const Db::Connection &db, QString sql) : m_db(db), m_sql(std::move(sql)) {}

    QString name(const QVariant &id)
    {
        if (id.isNull())
            return kMarker;
        return name(Runtime::CLng(id));
    }
    // The reference points into m_names, where a later insert may move the entry: use or copy it
    // before the next lookup.
    const QString &name(qint32 key)
    {
        const auto known = m_names.constFind(key);
        if (known != m_names.constEnd())
            return *known;
        QSqlQuery query = m_db.query(m_sql, {key});
        // A row that is gone (deleted while documents still name it) shows
        // as a Null name.
        const QString found = query.next() ? cellText(query.value(1)) : kMarker;
        query.finish();
        // The marker for a missing row is stored too, so that id is not queried again.
        return *m_names.insert(key, found);
    }

private:
    // Not owned: the connection has to outlive the lookup.
    const Db::Connection &m_db;
    QString m_sql;
    QHash<qint32, QString> m_names;
};

const QString kContactNameSql = QStringLiteral(
    "SELECT tbl_Contacts.ContactID, tbl_Contacts.FullName FROM tbl_Contacts WHERE tbl_Contacts.ContactID=?");
const QString kCategoryNameSql = QStringLiteral(
    "SELECT tbl_Document_Categories.KategID, tbl_Document_Categories.DokKategorija "
    "FROM tbl_Document_Categories WHERE tbl_Document_Categories.KategID=?");

enum class Layout { Sender, Category };

// Removes the rows as well as the columns, so it has to run before a fill. The layouts differ in
// the third heading only: Sender goes with senderName, Category with the names from
// FillContactDocumentRows.
void setColumns(Layout layout)
{
    ListView &list = documentList();
    ListView::Batch batch(list);
    list.clear();
    list.setHideColumnHeaders(true);
    list.clearColumns();
    list.addColumn(QStringLiteral("Doc. description"), 2000);
    list.addColumn(QStringLiteral("Reg.index"), 1300);
    list.addColumn(layout == Layout::Sender ? QStringLiteral("Sender/Receiver") : QStringLiteral("Category"), 1800);
    list.addColumn(QStringLiteral("Date"), 1500);
    list.addColumn(QStringLiteral("Notes"), 2000);
    list.setHideColumnHeaders(false);
}

QStringView cellText(Db::TextRows &records, int column)
{
    return records.isNull(column) ? QStringView(kMarker) : records.text(column);
}

// "a", Str() of the id: the row's key.
QStringView rowKey(qint64 id, char16_t (&buffer)[24])
{
    // A sign and 19 digits are the longest 64-bit value, 20 characters; the finished key takes at
    // most 21 of the buffer's 24.
    char digits[21];
    const char *end = std::to_chars(digits, digits + sizeof digits, id).ptr;
    qsizetype size = 0;
    buffer[size++] = u'a';
    // Str() leaves a space where a minus would stand: 12 becomes "a 12" and -5 becomes "a-5". Code
    // that looks a row up by key has to build it the same way.
    if (id >= 0)
        buffer[size++] = u' ';
    for (const char *digit = digits; digit != end; ++digit)
        buffer[size++] = char16_t(*digit);
    // A view of the caller's buffer, which fillRows overwrites for the next row.
    return QStringView(buffer, size);
}

// Adds the kept records from the current one to the end; `keep` selects,
// `third` gives the third column's text. The columns are laid out already.
template <typename Keep, typename Third>
void fillRows(Db::TextRows &records, Keep keep, Third third)
{
    ListView &list = documentList();
    DateTexts dates;
    FileIconKeys icons;
    int count = 0;
    {
        ListView::Batch batch(list);
        char16_t key[24];
        // The current record is used before next() is called, so the records must already stand on
        // a row.
        do {
            // In a do loop this jumps to the condition, so a skipped record still advances to the
            // next one.
            if (!keep(records))
                continue;
            // Only Null means no file. Such a row gets the icon key of the no-file text and no
            // tag.
            const bool noFile = records.isNull(colRastoKel);
            // A column's view lasts until that column is read again.
            const QStringView path = noFile ? QStringView() : records.text(colRastoKel);
            const QString &icon = icons.key(noFile ? QStringView(kNoFilePathText) : path);
            // The order follows the columns after the first: index, third column, date, notes. No
            // text column is read twice between here and addRow, so the views stay valid.
            const QStringView subItems[] = {cellText(records, colDokRegistracIndeksas), third(records),
                                            dates.text(records, colDokRegistracData),
                                            cellText(records, colDokPastaba)};
            ListRowView row;
            row.text = cellText(records, colDokAntraste);
            row.subItems = subItems;
            row.key = rowKey(records.integer(colRastasID), key);
            if (!noFile)
                row.tag = path;
            row.icon = icon;
            row.smallIcon = icon;
            list.addRow(row);
            ++count;
        } while (records.next());
    }
    // Counts the rows kept, not the records read.
    setCountText(count);
    gbListHasItems = true;
}

QStringView senderName(Db::TextRows &records)
{
    return cellText(records, colFullName);
}
}

// An unknown name raises an error that carries the name, so callers can use the result without a
// null test.
QAction &FormItem(const char *name)
{
    QAction *item = Form2::instance().menuItem(QLatin1String(name));
    if (!item)
        throw AppError(RuntimeErr::ObjectRequired, executableName(),
                       runtimeErrorText(RuntimeErr::ObjectRequired) + QStringLiteral(": ") + QLatin1String(name));
    return *item;
}

QVariant NullToMarker(const QVariant &value)
{
    return value.isNull() ? QVariant(kMarker) : value;
}

QString GetContactName(const QVariant &contactId)
{
    // Tested before the database is opened, so a Null id costs no connection.
    if (contactId.isNull())
        return kMarker;
    const Db::Connection db = Db::open();
    // This overload returns the text by value, so it outlives the temporary lookup.
    return NameLookup(db, kContactNameSql).name(contactId);
}

QString GetCategoryName(const QVariant &categoryId)
{
    if (categoryId.isNull())
        return kMarker;
    const Db::Connection db = Db::open();
    return NameLookup(db, kCategoryNameSql).name(categoryId);
}

void SetSenderColumns() { setColumns(Layout::Sender); }

void SetCategoryColumns() { setColumns(Layout::Category); }

void ShowEmptyDocumentList()
{
    ListView &list = documentList();
    {
        ListView::Batch batch(list);
        list.clearColumns();
        list.addColumn(QStringLiteral("Documents"), 9000);
        list.clear();
        ListItem placeholder;
        placeholder.text = QStringLiteral("There aren't any data to display!");
        // Cannot clash with a document row, whose key is a small "a" followed by the id.
        placeholder.key = QStringLiteral("Empty");
        list.addItem(std::move(placeholder));
    }
    setCountText(0);
    gsDocFilePath.clear();
    // With 0 here DeleteSelectedDocument asks for a selection instead of acting on a document
    // listed before.
    glDocumentID = 0;
    DisableDocumentCommands();
    gbListHasItems = false;
}

void FillDocumentRows(Db::TextRows &records)
{
    fillRows(records, [](Db::TextRows &) { return true; }, senderName);
}

void FillDocumentRowsByLetter(Db::TextRows &records, qint16 letter)
{
    // The letter is a character code and has to be a capital, since only the name's side is
    // raised: 65 finds "Adam" and "adam", 97 finds neither. A Null name is matched by the marker's
    // first character.
    const QChar wanted{char16_t(letter)};
    fillRows(
        records,
        [wanted](Db::TextRows &record) {
            const QStringView name = cellText(record, colFullName);
            return !name.isEmpty() && name.at(0).toUpper() == wanted;
        },
        senderName);
}

void FillContactDocumentRows(Db::TextRows &records, const Db::Connection &db)
{
    // Declared outside the call because the third column's views point at names held in it while
    // rows are added.
    NameLookup categories(db, kCategoryNameSql);
    const qint64 contact = glContactID;
    fillRows(
        records,
        [contact](Db::TextRows &record) {
            // Null is ruled out first, so a document without a contact is not compared as a
            // number.
            return !record.isNull(colContactID) && record.integer(colContactID) == contact;
        },
        [&categories](Db::TextRows &record) -> QStringView {
            if (record.isNull(colKategID))
                return kMarker;
            return categories.name(qint32(record.integer(colKategID)));
        });
}

namespace {
// These names are looked up at run time, and one that the form or toolbar lacks makes
// DisableDocumentCommands throw partway through.
const char *const kFileMenuCommands[] = {"mnuOpen",    "mnuCopy",    "mnuMove",        "mnuDelete",
                                         "mnuPrint",   "mnuRelated", "mnuShowDetails", "mnuProperties"};
const char *const kDocumentButtons[] = {"btnOpen",  "btnCopy",    "btnMove",      "btnDelete",
                                        "btnPrint", "btnDetails", "btnProperties"};
// The document pop-up follows the File menu, so that after a refill it cannot
// act on a document clicked before.
const char *const kPopUpCommands[] = {"mnuPopOpen",    "mnuPopCopy",    "mnuPopDelete",    "mnuPopPrint",
                                      "mnuPopRelated", "mnuPopDetails", "mnuPopProperties"};

void setAction(const char *name, bool enabled)
{
    FormItem(name).setEnabled(enabled);
}

void setButton(const char *key, bool enabled)
{
    QAction *button = Form2::instance().Toolbar1()->button(QLatin1String(key));
    if (!button)
        throw Controls::elementNotFound();
    button->setEnabled(enabled);
}
}

void DisableDocumentCommands()
{
    for (const char *name : kFileMenuCommands)
        setAction(name, false);
    for (const char *key : kDocumentButtons)
        setButton(key, false);
    for (const char *name : kPopUpCommands)
        setAction(name, false);
}

void EnableDocumentCommands()
{
    // Reads the stored path, so gsDocFilePath has to be set for the clicked row before this runs.
    const bool hasFile = !gsDocFilePath.isEmpty();
    for (const char *name : {"mnuOpen", "mnuCopy", "mnuMove", "mnuPrint", "mnuProperties"})
        setAction(name, hasFile);
    // Deleting needs no file: deleteRowWithFile can remove a row on its own after a question.
    setAction("mnuDelete", true);
    for (const char *key : {"btnOpen", "btnCopy", "btnMove", "btnPrint", "btnProperties"})
        setButton(key, hasFile);
    setButton("btnDelete", true);
    setButton("btnDetails", true);
    for (const char *name : {"mnuPopOpen", "mnuPopCopy", "mnuPopPrint", "mnuPopProperties"})
        setAction(name, hasFile);
    setAction("mnuPopDelete", true);
    // The row clicks set New Related Document and Show Details before this
    // runs; their pop-up twins follow them.
    setAction("mnuPopRelated", FormItem("mnuRelated").isEnabled());
    setAction("mnuPopDetails", FormItem("mnuShowDetails").isEnabled());
}
