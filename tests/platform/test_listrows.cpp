/*
 * Checks that rows given to ListRows or ListView come back unchanged, are found by key, and keep
 * their sort order and selection. Rows arrive either as owning ListItem values or as ListRowView
 * string views, and both routes must give the same result. ListRows is tested alone first, with
 * rows counted from 0. The ListView tests then add columns, sorting, batches and Qt's selection
 * model, and there list indexes count from 1.
 */
#include "support/errors.h"
#include "support/listtexts.h"
#include "support/testmain.h"

#include "platform/apperror.h"
#include "platform/listrows.h"
#include "platform/listview.h"

#include <QItemSelectionModel>
#include <QTest>
#include <QTreeView>

namespace {
// Compares field by field so that a failure names the field. By default a failed QCOMPARE returns
// from this helper only, so a calling loop goes on to its next row.
void compareItems(const ListItem &actual, const ListItem &expected)
{
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.subItems, expected.subItems);
    QCOMPARE(actual.key, expected.key);
    QCOMPARE(actual.tag, expected.tag);
    // QVariant's == treats a Null text and an empty text as equal, so validity and nullness are
    // compared apart. In rowsComeBackAsGiven the tags of the second and fifth rows differ only in
    // isNull().
    QCOMPARE(actual.tag.isValid(), expected.tag.isValid());
    QCOMPARE(actual.tag.isNull(), expected.tag.isNull());
    QCOMPARE(actual.icon, expected.icon);
    QCOMPARE(actual.smallIcon, expected.smallIcon);
}

// The three columns of a document-like list.
void addColumns(ListView &list)
{
    list.setView(ListView::lvwReport);
    list.addColumn(QStringLiteral("Doc. description"), 2000);
    list.addColumn(QStringLiteral("Sender"), 1500);
    list.addColumn(QStringLiteral("Date"), 1500);
}
}

// Qt Test runs the private slots in the order they are declared. As the Q_OBJECT class sits in a
// .cpp file, its .moc has to be included after it.
class ListRowsTest : public QObject
{
    Q_OBJECT

private slots:
    // Whatever a row is given comes back as it was: tags of every kind (none,
    // a Null text, a text, a number), icons, texts that fill pool blocks.
    void rowsComeBackAsGiven()
    {
        const QString longText(70000, QLatin1Char('x'));
        const QList<ListItem> given = {
            {QStringLiteral("Letter"), {QStringLiteral("A-1"), QStringLiteral("Adams")}, QStringLiteral("a 1"),
             QStringLiteral("/docs/letter.odt"), QStringLiteral("Text"), QStringLiteral("Text")},
            {QStringLiteral("*_*_*_*"), {}, QStringLiteral("a 2"), QVariant(QMetaType::fromType<QString>()),
             QStringLiteral("pctEmpty"), QStringLiteral("pctEmpty")},
            {QString(), {QString(), QStringLiteral("x")}, QString(), QVariant(), QString(), QString()},
            {longText, {longText}, QStringLiteral("a 3"), QVariant(7), QStringLiteral("Text"), QStringLiteral("pctEmpty")},
            {QStringLiteral("Šilas ünd 𝔘"), {QStringLiteral("Ąžuolas")}, QStringLiteral("b 𝔘"), QStringLiteral(""),
             {}, {}},
        };
        ListRows rows;
        // 400 rounds of 5 rows make 2000, so row i must equal given[i % 5]; row 1999 is given[4].
        // The keys repeat in each round and ListRows takes them: it is ListView::addRow that
        // refuses a duplicate, as tested further down.
        for (int round = 0; round < 400; ++round)
            for (const ListItem &item : given)
                rows.append(item);
        QCOMPARE(rows.size(), 2000);
        for (int i = 0; i < rows.size(); ++i)
            compareItems(rows.item(i), given[i % given.size()]);

        // A fill's row by views: the Null tag is a Null text.
        const QStringView subs[] = {u"B-2", u"Baker"};
        rows.append(ListRowView{u"Memo", subs, u"a 9", std::nullopt, u"pctEmpty", u"pctEmpty"});
        compareItems(rows.item(rows.size() - 1),
                     {QStringLiteral("Memo"), {QStringLiteral("B-2"), QStringLiteral("Baker")}, QStringLiteral("a 9"),
                      QVariant(QMetaType::fromType<QString>()), QStringLiteral("pctEmpty"), QStringLiteral("pctEmpty")});
    }

    void changesAndKeys()
    {
        ListRows rows;
        rows.append(ListItem{QStringLiteral("one"), {}, QStringLiteral("A 1"), {}, {}, {}});
        rows.append(ListItem{QStringLiteral("two"), {QStringLiteral("s1")}, QStringLiteral("a 2"), {}, {}, {}});
        // Column 0 is the row's text and column n is subItems[n - 1]. Writing column 3 of a row
        // that has no sub-items fills the two before it with empty texts.
        rows.setText(0, 3, QStringLiteral("third"));
        QCOMPARE(rows.item(0).subItems, (QStringList{QString(), QString(), QStringLiteral("third")}));
        rows.setText(1, 0, QStringLiteral("TWO"));
        rows.setTag(1, QStringLiteral("/f"));
        rows.setIcons(1, QStringLiteral("big"), QStringLiteral("small"));
        compareItems(rows.item(1), {QStringLiteral("TWO"), {QStringLiteral("s1")}, QStringLiteral("a 2"),
                                    QStringLiteral("/f"), QStringLiteral("big"), QStringLiteral("small")});

        QCOMPARE(rows.findKey(u"a 1"), 0);
        QCOMPARE(rows.findKey(u"A 2"), 1);
        QCOMPARE(rows.findKey(u"a 3"), -1);
        QCOMPARE(rows.findKey(u""), -1);
        // Keys a 3 to a 4999 go to rows 2 to 4998, so for now key n stands at row n - 1.
        for (int i = 3; i < 5000; ++i)
            rows.append(ListItem{QString(), {}, QStringLiteral("a %1").arg(i), {}, {}, {}});
        // The last row goes to the front and the others move down by one: a 4999 is at 0, a 1 goes
        // from 0 to 1 and a 2500 from 2499 to 2500. Key lookup has to follow all these shifts.
        rows.moveLastTo(0);
        QCOMPARE(rows.findKey(u"A 4999"), 0);
        QCOMPARE(rows.findKey(u"a 1"), 1);
        QCOMPARE(rows.findKey(u"a 2500"), 2500);
        // National letters and letters beyond the basic plane fold too.
        rows.append(ListItem{QString(), {}, QStringLiteral("Ąžuolas 𐐀"), {}, {}, {}});
        QCOMPARE(rows.findKey(u"ąŽUOLAS 𐐨"), rows.size() - 1);
        // Only case is folded, not accents: plain a and z do not match Ą and ž.
        QCOMPARE(rows.findKey(u"azuolas 𐐨"), -1);
    }

    // Rows added by views inside a batch sort and look up as rows added one
    // by one: by the sort column's text without regard to case, ties kept in
    // their order, keys unique without regard to case.
    void fillRowsSortAsAddedRows()
    {
        const QList<QStringList> data = {{"Offer", "zorro", "2024"}, {"letter", "Adams", "2023"},
                                         {"Invoice", "baker", "2024"}, {"memo", "adams", "2022"},
                                         {"*_*_*_*", "*_*_*_*", "*_*_*_*"}};
        ListView byItems;
        ListView byRows;
        // Sorting is switched on before the first row arrives, so the lists do the ordering
        // themselves. Sort key 1 is the second column, the first sub-item.
        for (ListView *list : {&byItems, &byRows}) {
            addColumns(*list);
            list->setSortKey(1);
            list->setSortOrder(ListView::lvwDescending);
            list->setSorted(true);
        }
        for (int i = 0; i < data.size(); ++i)
            byItems.addItem({data[i][0], {data[i][1], data[i][2]}, QStringLiteral("a %1").arg(i), {}, {}, {}});
        {
            // The batch ends with this block, before the order is read below.
            ListView::Batch batch(byRows);
            for (int i = 0; i < data.size(); ++i) {
                const QString key = QStringLiteral("a %1").arg(i);
                const QStringView subs[] = {data[i][1], data[i][2]};
                byRows.addRow(ListRowView{data[i][0], subs, key, std::nullopt, {}, {}});
            }
            // A 1 clashes with the a 1 added in the loop, and three sub-items are one more than
            // the columns after the first can take. Both calls raise, and the five texts compared
            // below show that neither row stays in the list.
            QCOMPARE(testing::raisedNumber([&] { byRows.addRow(ListRowView{u"again", {}, u"A 1", std::nullopt, {}, {}}); }), 35602);
            const QStringView tooMany[] = {u"1", u"2", u"3"};
            QCOMPARE(testing::raisedNumber([&] { byRows.addRow(ListRowView{u"wide", tooMany, u"a 99", std::nullopt, {}, {}}); }),
                     380);
        }
        // Descending without case: zorro, baker, then Adams before adams because ties keep the
        // order of adding even here. The row of asterisks comes last, as * sorts before letters.
        QCOMPARE(testing::columnTexts(byRows, 1), (QStringList{"zorro", "baker", "Adams", "adams", "*_*_*_*"}));
        for (int column = 0; column < 3; ++column)
            QCOMPARE(testing::columnTexts(byRows, column), testing::columnTexts(byItems, column));
        for (int i = 1; i <= byRows.count(); ++i)
            QCOMPARE(byRows.findKey(byItems.item(i).key), i);
        // a 3 is the memo row, which the sort puts in fourth place.
        QCOMPARE(byRows.findKey(QStringLiteral("A 3")), 4);
    }

    // After a fill the first row is the selected one, but only a row the
    // program or the user picks shows highlighted; a sort keeps either state.
    void firstRowIsCurrentButNotHighlighted()
    {
        ListView list;
        addColumns(list);
        {
            // Texts run against keys: a 1 is row 3, a 2 is row 2 and a 3 is row 1. A sort by text
            // therefore moves the current row, and its key shows whether it was followed.
            ListView::Batch batch(list);
            for (int i = 1; i <= 3; ++i)
                list.addItem({QStringLiteral("row %1").arg(4 - i), {}, QStringLiteral("a %1").arg(i), {}, {}, {}});
        }
        QItemSelectionModel *selection = list.reportView()->selectionModel();
        QCOMPARE(list.selectedIndex(), 1);
        QCOMPARE(list.selectedItem()->key, QStringLiteral("a 1"));
        QVERIFY(!selection->hasSelection());

        list.setSorted(true);
        QCOMPARE(list.selectedItem()->key, QStringLiteral("a 1"));
        QVERIFY(!selection->hasSelection());

        // List index 2 is model row 1, since Qt counts rows from 0.
        list.setSelectedIndex(2);
        QVERIFY(selection->isRowSelected(1, {}));
        list.setSortOrder(ListView::lvwDescending);
        QCOMPARE(list.selectedItem()->text, QStringLiteral("row 2"));
        QVERIFY(selection->isRowSelected(list.selectedIndex() - 1, {}));

        list.clear();
        list.addItem({QStringLiteral("only"), {}, QStringLiteral("a 9"), {}, {}, {}});
        QCOMPARE(list.selectedIndex(), 1);
        QVERIFY(!selection->hasSelection());
        // Index 0 stands for no row, and selectedItem() is then empty.
        list.setSelectedIndex(0);
        QVERIFY(!list.selectedItem());
    }
};

PM_TEST(ListRowsTest)
#include "test_listrows.moc"
