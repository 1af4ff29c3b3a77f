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

namespace {
// Columns of the document statement's select part.
enum DocColumn {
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

const QString kMarker = QString::fromLatin1(kNullMarker);

QString cellText(const QVariant &value)
{
    return value.isNull() ? kMarker : value.toString();
}

// A stored moment as its wall-clock date and time. Read as local time, each
// value would cost the C library a look at the time zone file.
QDateTime wallClock(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString) {
        const QString stored = value.toString();
        const QStringView text(stored);
        if (text.size() == 19 && text.at(4) == QLatin1Char('-') && text.at(10) == QLatin1Char(' ')) {
            const QDate date(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
            const QTime time(text.mid(11, 2).toInt(), text.mid(14, 2).toInt(), text.mid(17, 2).toInt());
            if (date.isValid() && time.isValid())
                return QDateTime(date, time, Qt::UTC);
        }
    }
    const QDateTime moment = Db::toDateTime(value);
    return QDateTime(moment.date(), moment.time(), Qt::UTC);
}

// The shown text of each stored date, worked out once per fill: many
// documents share a registration day.
class DateTexts
{
public:
    QString text(const QVariant &value)
    {
        if (value.isNull())
            return kMarker;
        const QString stored = value.toString();
        auto known = m_texts.constFind(stored);
        if (known == m_texts.constEnd())
            known = m_texts.insert(stored, Runtime::DateText(wallClock(value)));
        return *known;
    }

private:
    QHash<QString, QString> m_texts;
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
        const qint32 key = Runtime::CLng(id);
        const auto known = m_names.constFind(key);
        if (known != m_names.constEnd())
            return *known;
        QSqlQuery query = m_db.query(m_sql, {key});
        // A row that is gone (deleted while documents still name it) shows
        // as a Null name.
        const QString found = query.next() ? cellText(query.value(1)) : kMarker;
        query.finish();
        m_names.insert(key, found);
        return found;
    }

private:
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

// Adds the kept records from the current one to the end; `keep` selects,
// `third` gives the third column's text.
template <typename Keep, typename Third>
void fillRows(QSqlQuery &records, Keep keep, Third third)
{
    ListView &list = documentList();
    DateTexts dates;
    int count = 0;
    {
        ListView::Batch batch(list);
        do {
            if (!keep(records))
                continue;
            const QVariant path = records.value(colRastoKel);
            const QString icon = GetFileIconKey(NullToValue(path, QString::fromLatin1(kNoFilePath)).toString());
            ListItem item;
            item.text = cellText(records.value(colDokAntraste));
            item.subItems = {cellText(records.value(colDokRegistracIndeksas)), third(records),
                             dates.text(records.value(colDokRegistracData)),
                             cellText(records.value(colDokPastaba))};
            item.key = QStringLiteral("a") + Runtime::Str(qint64(Runtime::CLng(records.value(colRastasID))));
            item.tag = path;
            item.icon = icon;
            item.smallIcon = icon;
            list.addItem(std::move(item));
            ++count;
        } while (records.next());
    }
    records.finish();
    setCountText(count);
    gbListHasItems = true;
}

QString senderName(const QSqlQuery &records)
{
    return cellText(records.value(colFullName));
}
}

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
    if (contactId.isNull())
        return kMarker;
    const Db::Connection db = Db::open();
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
        placeholder.key = QStringLiteral("Empty");
        list.addItem(std::move(placeholder));
    }
    setCountText(0);
    gsDocFilePath.clear();
    glDocumentID = 0;
    DisableDocumentCommands();
    gbListHasItems = false;
}

void FillDocumentRows(QSqlQuery &records)
{
    fillRows(records, [](const QSqlQuery &) { return true; }, senderName);
}

void FillDocumentRowsByLetter(QSqlQuery &records, qint16 letter)
{
    const QChar wanted{char16_t(letter)};
    fillRows(
        records,
        [wanted](const QSqlQuery &record) {
            const QString name = NullToMarker(record.value(colFullName)).toString();
            return !name.isEmpty() && name.at(0).toUpper() == wanted;
        },
        senderName);
}

void FillContactDocumentRows(QSqlQuery &records, const Db::Connection &db)
{
    NameLookup categories(db, kCategoryNameSql);
    const qint32 contact = glContactID;
    fillRows(
        records,
        [contact](const QSqlQuery &record) {
            const QVariant id = record.value(colContactID);
            return !id.isNull() && Runtime::CLng(id) == contact;
        },
        [&categories](const QSqlQuery &record) { return categories.name(record.value(colKategID)); });
}

namespace {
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
    const bool hasFile = !gsDocFilePath.isEmpty();
    for (const char *name : {"mnuOpen", "mnuCopy", "mnuMove", "mnuPrint", "mnuProperties"})
        setAction(name, hasFile);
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
