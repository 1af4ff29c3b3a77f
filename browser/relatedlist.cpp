/*
 * Reads the documents related to the selected one into memory, then rebuilds the related list from
 * them and shares the tree's height between it and the document list. FillRelatedList drives this,
 * with readRelatedDocuments as its first step. Its input is global state, glDocumentID and
 * gbListHasItems, so both must be up to date before the call.
 */
#include "relatedlist.h"

#include "browser/doclist.h"
#include "browser/fileicons.h"
#include "browser/form2.h"
#include "core/database.h"
#include "core/selection.h"
#include "platform/controls.h"
#include "platform/listview.h"
#include "platform/runtime.h"
#include "platform/treeview.h"

#include <QSqlQuery>
#include <vector>

namespace {
// Fields stay QVariants so that a database null is still recognisable when the list row is built.
struct RelatedRecord {
    QVariant id;
    QVariant description;
    QVariant contact;
    QVariant path;
    QVariant date;
};

std::vector<RelatedRecord> readRelatedDocuments(qint32 documentId)
{
    const QString sql = QStringLiteral("SELECT tbl_Sub_Documents.SubRastasID, tbl_Sub_Documents.RastasID, "
                                       "tbl_Sub_Documents.SubDocDescript, ")
                        + QStringLiteral("tbl_Sub_Documents.ContactID, tbl_Sub_Documents.SubRastoKelias, "
                                         "tbl_Sub_Documents.SubRastGavimoData ")
                        + QStringLiteral("FROM tbl_Sub_Documents ") + QStringLiteral("WHERE tbl_Sub_Documents.RastasID=")
                        + QString::number(documentId);
    const Db::Connection db = Db::open();
    QSqlQuery records = db.query(sql);
    std::vector<RelatedRecord> rows;
    // Copies every row out before the list is touched. Value 1, RastasID, is skipped because the
    // WHERE clause makes it equal to documentId.
    while (records.next())
        rows.push_back({records.value(0), records.value(2), records.value(3), records.value(4), records.value(5)});
    return rows;
}
}

void FillRelatedList()
{
    Form2 &form = Form2::instance();
    ListView &related = *form.ListSusieti();
    ListView *documents = form.ListDokSarasas();
    const TreeView *tree = form.acxTreeKategorijos();

    const std::vector<RelatedRecord> rows = readRelatedDocuments(glDocumentID);
    // An empty-state document list leads here even when related rows were read.
    if (rows.empty() || !gbListHasItems) {
        {
            // The inner block ends the batch before the list is hidden and the layout changes.
            ListView::Batch batch(related);
            related.clearColumns();
            related.clear();
        }
        related.hide();
        Twips::setHeight(documents, Twips::height(tree));
        return;
    }

    {
        ListView::Batch batch(related);
        related.clear();
        related.setHideColumnHeaders(true);
        related.clearColumns();
        related.addColumn(QStringLiteral("Doc. Description"), 3000);
        related.addColumn(QStringLiteral("Sender/Receiver"), 2000);
        related.addColumn(QStringLiteral("Date"), 1500);
        related.setHideColumnHeaders(false);
        for (const RelatedRecord &row : rows) {
            // A null path is replaced by kNoFilePath first, so the icon lookup gets a text in
            // either case.
            const QString icon = GetFileIconKey(NullToValue(row.path, QLatin1String(kNoFilePath)).toString());
            ListItem item;
            item.text = NullToMarker(row.description).toString();
            item.subItems = {GetContactName(row.contact),
                             row.date.isNull() ? QLatin1String(kNullMarker) : Runtime::DateText(Db::toDateTime(row.date))};
            item.key = QStringLiteral("a") + Runtime::Str(qint64(Runtime::CLng(row.id)));
            // Keeps the path as it was read, possibly null, unlike the value used for the icon.
            item.tag = row.path;
            item.icon = icon;
            item.smallIcon = icon;
            related.addItem(std::move(item));
        }
    }

    // The document list gives up a fifth of the tree's height; the related
    // list fills the rest down to the margin above the status bar.
    Twips::setHeight(documents, int(double(Twips::height(tree)) * 0.8));
    // Reads the height back, so it must follow the call that sets it. With a tree height of 5000
    // the document list gets 4000; if its top is 300, the related list starts at 300 + 4000 + 75 =
    // 4375, and a form height of 7000 leaves it 7000 - 4375 - 400 = 2225.
    const int top = Twips::top(documents) + Twips::height(documents) + 75;
    Twips::setTop(&related, top);
    // In a very low window the remainder can drop below zero, and qMax turns that into 0.
    Twips::setHeight(&related, qMax(0, form.ScaleHeight() - top - 400));
    related.show();
}
