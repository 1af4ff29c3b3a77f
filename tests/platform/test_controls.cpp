/*
 * Drives the list, tree, toolbar, status bar, date picker, image list, twips and busy-pointer
 * classes through their public calls and through simulated mouse and key input, then compares what
 * they report, signal and draw. Rows, columns, nodes, buttons and panels count from 1 here, while
 * Qt's models, sections and signal arguments count from 0, so both bases stand side by side in one
 * test. Refused calls are checked by error number through errorOf. The test slots build their own
 * widgets, but the application font and the override cursor belong to the whole process and have
 * to be put back by the slot that changes them.
 */
#include "support/appfont.h"
#include "support/listtexts.h"
#include "support/testmain.h"

#include "platform/apperror.h"
#include "platform/busycursor.h"
#include "platform/controls.h"
#include "platform/datepicker.h"
#include "platform/imagelist.h"
#include "platform/listview.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "platform/treeview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Gives an icon of one flat colour, so that a test can tell which picture a control shows by
// reading a single pixel of it.
QIcon swatch(Qt::GlobalColor color)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap holds undefined pixels until it is filled, and the colour comparisons rest on
    // this fill.
    pixmap.fill(color);
    return QIcon(pixmap);
}

// The error number a call raises, 0 when it raises none.
template <class F>
qint32 errorOf(F &&call)
{
    // Only AppError becomes a number; other exceptions pass on to the caller. An AppError numbered
    // 0 would look the same as no error.
    try {
        call();
    } catch (const AppError &error) {
        return error.number();
    }
    return 0;
}

// A details list with two columns and four rows.
void fillSample(ListView &list)
{
    // The rows go in neither in text order nor in second-column order, so a sort by either key has
    // to move them. Their keys are "a 1" to "a 4", and the tests look them up by these.
    list.setView(ListView::lvwReport);
    list.addColumn(QStringLiteral("Doc. description"), 2000);
    list.addColumn(QStringLiteral("Date"), 1500);
    // The batch lasts until this function returns, so a caller gets the list with its fill already
    // finished.
    ListView::Batch batch(list);
    list.addItem({QStringLiteral("beta"), {QStringLiteral("2")}, QStringLiteral("a 2"), QStringLiteral("/b"), {}, {}});
    list.addItem({QStringLiteral("Alpha"), {QStringLiteral("3")}, QStringLiteral("a 1"), QStringLiteral("/a"), {}, {}});
    // This is the one row with a null tag; the check of item 3's tag depends on it.
    list.addItem({QStringLiteral("gamma"), {QStringLiteral("1")}, QStringLiteral("a 3"), QVariant(), {}, {}});
    list.addItem({QStringLiteral("Delta"), {QStringLiteral("10")}, QStringLiteral("a 4"), QStringLiteral("/d"), {}, {}});
}

// Takes a row counted from 0 and gives a point in viewport coordinates, so clicks at it must be
// sent to the view's viewport and not to the view itself.
QPoint rowCentre(QTreeView *view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}
}

// Qt Test runs the private slots as tests, except that a slot ending in _data supplies the rows
// for the slot of the same name. There is no init or cleanup slot, so nothing is reset between
// tests unless a test does it.
class ControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void listSortsByColumnThenReverses_data()
    {
        // These names and types must match the QFETCH lines of the test, which look the columns up
        // by name.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        // Texts compare without regard to case; numbers sort as text.
        QTest::newRow("text ascending") << 0 << 0 << QStringList{"Alpha", "beta", "Delta", "gamma"};
        QTest::newRow("text descending") << 0 << 1 << QStringList{"gamma", "Delta", "beta", "Alpha"};
        // Key 1 sorts by the first sub-item. The values 2, 3, 1 and 10 compare as text in the
        // order 1, 10, 2, 3, which gives gamma, Delta, beta, Alpha; a numeric sort would put Delta
        // last.
        QTest::newRow("sub-item as text") << 1 << 0 << QStringList{"gamma", "Delta", "beta", "Alpha"};
    }
    void listSortsByColumnThenReverses()
    {
        QFETCH(int, key);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        ListView list;
        fillSample(list);
        list.setSortKey(key);
        list.setSortOrder(ListView::SortOrder(order));
        // Rows that are already in the list must be put in order when sorting is switched on, not
        // just rows added afterwards.
        list.setSorted(true);
        QCOMPARE(testing::columnTexts(list, 0), expected);
    }

    void sortedListKeepsSelectionAndSortsRefills()
    {
        ListView list;
        fillSample(list);
        // The key is found without regard to case: "A 3" finds "a 3", which is gamma in row 3.
        list.setSelectedIndex(list.findKey(QStringLiteral("A 3")));
        list.setSorted(true);
        QCOMPARE(list.selectedItem()->text, QStringLiteral("gamma"));
        // Sorting moves gamma from row 3 to row 4, and the selection follows the item rather than
        // staying at its old row number.
        QCOMPARE(list.selectedIndex(), 4);

        // A refill while sorted comes out sorted; a single add goes to its place.
        {
            // The inner block ends this batch before theta is added, so the two ways in are both
            // covered: a bulk fill and a single insert into a list that is already sorted.
            ListView::Batch batch(list);
            list.clear();
            list.addItem({QStringLiteral("zeta"), {}, QStringLiteral("a 9"), {}, {}, {}});
            list.addItem({QStringLiteral("eta"), {}, QStringLiteral("a 8"), {}, {}, {}});
        }
        list.addItem({QStringLiteral("theta"), {}, QStringLiteral("a 7"), {}, {}, {}});
        QCOMPARE(testing::columnTexts(list, 0), (QStringList{"eta", "theta", "zeta"}));
        // After a fill the first row is the selected one, as the old control had it.
        QCOMPARE(list.selectedItem()->text, QStringLiteral("eta"));
    }

    void listRowsAndColumnsRaiseTheCollectionErrors()
    {
        ListView list;
        fillSample(list);
        // "A 1" clashes with the key "a 1" of Alpha, since keys are unique without regard to case.
        QCOMPARE(errorOf([&] { list.addItem({QStringLiteral("x"), {}, QStringLiteral("A 1"), {}, {}, {}}); }), 35602);
        // The sample has two columns and four rows, so 3 and 5 are the first positions past the
        // end of each.
        QCOMPARE(errorOf([&] { list.column(3); }), 35600);
        QCOMPARE(errorOf([&] { list.item(5); }), 35600);
        // Sub-item 1 belongs to the second column, so sub-item 2 would need a third one. The same
        // limit refuses the next row, which brings two sub-item texts.
        QCOMPARE(errorOf([&] { list.setSubItem(1, 2, QStringLiteral("no column")); }), 380);
        QCOMPARE(errorOf([&] { list.addItem({QStringLiteral("x"), {"1", "2"}, {}, {}, {}, {}}); }), 380);
        // The refused adds must leave no half-made row behind.
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.column(2).caption, QStringLiteral("Date"));
        QCOMPARE(list.item(3).tag, QVariant());
        // An unknown key gives 0 instead of an error; 0 can't be mistaken for a row because rows
        // count from 1.
        QCOMPARE(list.findKey(QStringLiteral("nothing")), 0);
        // Emptying the list frees its keys.
        list.clear();
        // The key "a 1" was in use before the clear, so a result of 0 shows that it can be taken
        // again.
        QCOMPARE(errorOf([&] { list.addItem({QStringLiteral("again"), {}, QStringLiteral("a 1"), {}, {}, {}}); }), 0);
    }

    void batchTellsTheViewsOnce()
    {
        ListView list;
        list.setView(ListView::lvwReport);
        list.addColumn(QStringLiteral("Doc. description"), 2000);
        list.addColumn(QStringLiteral("Reg.index"), 1300);
        // The spies watch the model from before the batch opens, so every signal of the clear and
        // the fill is counted.
        QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(list.model(), &QAbstractItemModel::modelReset);
        {
            // The block makes the batch end before the counts are read; the views are told of the
            // fill as one model reset.
            ListView::Batch batch(list);
            list.clear();
            for (int id = 1; id <= 50000; ++id)
                list.addItem({QStringLiteral("Document %1").arg(id), {QString::number(id)},
                              QStringLiteral("a ") + QString::number(id), {}, {}, {}});
        }
        // With 50000 rows, one signal per row would show here as 50000; the batch must give none,
        // and a single reset in their place.
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(list.reportView()->model()->rowCount(), 50000);
        // The lookup by key has to be right after a bulk fill too, near the far end of the list.
        QCOMPARE(list.findKey(QStringLiteral("a 49999")), 49999);
    }

    void listMouseRaisesTheOldEvents()
    {
        ListView list;
        fillSample(list);
        list.resize(400, 200);
        list.show();
        // The rows need a shown, laid-out window before their positions can be asked for and
        // clicked.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy clicks(&list, &ListView::itemClick);
        QSignalSpy downs(&list, &ListView::mouseDown);
        QSignalSpy doubles(&list, &ListView::dblClick);
        QSignalSpy headers(&list, &ListView::columnClick);
        QWidget *viewport = list.reportView()->viewport();

        QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre(list.reportView(), 2));
        QCOMPARE(clicks.count(), 1);
        // Model row 2 is item 3 in the signal. Taking the entry out empties the spy, so the later
        // counts start from 0 again.
        QCOMPARE(clicks.takeFirst().at(0).toInt(), 3);
        QCOMPARE(list.selectedIndex(), 3);

        // The right button reports its press but leaves the selection alone.
        QTest::mouseClick(viewport, Qt::RightButton, Qt::ShiftModifier, rowCentre(list.reportView(), 0));
        QCOMPARE(list.selectedIndex(), 3);
        QCOMPARE(clicks.count(), 0);
        // The left click before this was recorded as a press too, so the right button's press is
        // the last entry.
        const QList<QVariant> down = downs.last();
        // The first argument is 2 for the right button, and the second is 1 while Shift is held.
        QCOMPARE(down.at(0).value<qint16>(), qint16(2));
        QCOMPARE(down.at(1).value<qint16>(), qint16(1));

        // A key that moves the current row picks it.
        QTest::keyClick(list.reportView(), Qt::Key_Down);
        QCOMPARE(clicks.count(), 1);
        // The selection was still on row 3 after the right click, so Down moves it to row 4.
        QCOMPARE(clicks.takeFirst().at(0).toInt(), 4);

        QTest::mouseDClick(viewport, Qt::LeftButton, {}, rowCentre(list.reportView(), 1));
        QCOMPARE(doubles.count(), 1);

        QHeaderView *header = list.reportView()->header();
        // Section 1 in Qt's count is the second column, reported as 2. The point lies 5 pixels
        // inside the section's left edge, at half the header's height.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        QCOMPARE(headers.count(), 1);
        QCOMPARE(headers.first().at(0).toInt(), 2);
    }

    void listViewModesAndHeaders()
    {
        // The list is given the addresses of these two, and being declared before it they are
        // destroyed after it.
        ImageList large, small;
        // Both image lists use the same key with different colours, so the colour alone tells
        // which of them a view draws from.
        large.add(QStringLiteral("pctEmpty"), swatch(Qt::blue));
        small.add(QStringLiteral("pctEmpty"), swatch(Qt::red));
        ListView list;
        list.setIcons(&large);
        list.setSmallIcons(&small);
        fillSample(list);
        // The icon keys are matched without regard to case as well: "PCTEMPTY" has to find
        // "pctEmpty".
        list.setItemIcons(1, QStringLiteral("PCTEMPTY"), QStringLiteral("pctEmpty"));
        const QModelIndex first = list.model()->index(0, 0);
        // Asks the model anew at each call, so the answer follows the current view: blue from the
        // large icons in icon view, red from the small ones in report and small icon view.
        const auto shownColour = [&] {
            const QIcon icon = list.model()->data(first, Qt::DecorationRole).value<QIcon>();
            return icon.pixmap(16, 16).toImage().pixelColor(4, 4);
        };

        // The list itself is not shown in this test, so isVisible would be false for its children;
        // isVisibleTo tells whether the view would appear along with the list.
        QVERIFY(list.reportView()->isVisibleTo(&list));
        QCOMPARE(shownColour(), QColor(Qt::red));
        list.setView(ListView::lvwIcon);
        QVERIFY(list.iconView()->isVisibleTo(&list));
        QCOMPARE(list.iconView()->viewMode(), QListView::IconMode);
        QCOMPARE(shownColour(), QColor(Qt::blue));
        list.setView(ListView::lvwSmallIcon);
        // Small icon and list view share Qt's ListMode and differ in the flow: rows from left to
        // right in the one, columns from top to bottom in the other.
        QCOMPARE(list.iconView()->viewMode(), QListView::ListMode);
        QCOMPARE(list.iconView()->flow(), QListView::LeftToRight);
        QCOMPARE(shownColour(), QColor(Qt::red));
        list.setView(ListView::lvwList);
        QCOMPARE(list.iconView()->flow(), QListView::TopToBottom);
        // A value outside the View constants is refused, and the view set before it stays in
        // force.
        QCOMPARE(errorOf([&] { list.setView(ListView::View(4)); }), 380);
        QCOMPARE(list.view(), ListView::lvwList);

        list.setView(ListView::lvwReport);
        // Column widths are given in twips and reach the header as pixels.
        QCOMPARE(list.reportView()->header()->sectionSize(0), Twips::toPixelsX(2000));
        list.setHideColumnHeaders(true);
        QVERIFY(list.reportView()->isHeaderHidden());
        list.setHideColumnHeaders(false);
        QVERIFY(!list.reportView()->isHeaderHidden());
    }

    void treeNodesByKeyAndIndex()
    {
        ImageList pictures;
        pictures.add(QStringLiteral("Open"), swatch(Qt::green));
        pictures.add(QStringLiteral("Closed"), swatch(Qt::gray));
        TreeView tree;
        tree.setImageList(&pictures);
        // An empty parent key makes a top-level node. This one gets no picture of its own, only
        // the expanded one set below.
        TreeNode *root = tree.addNode({}, TreeView::tvwChild, QStringLiteral("ALL"), QStringLiteral("CATEGORIES"));
        root->setExpandedImage(QStringLiteral("Open"));
        // The parent key "all" finds "ALL" without regard to case. The last two arguments are the
        // normal picture and the one shown while the node is selected.
        tree.addNode(QStringLiteral("all"), TreeView::tvwChild, QStringLiteral("a7"), QStringLiteral("Letters"),
                     QStringLiteral("Closed"), QStringLiteral("Open"));
        TreeNode *sub = tree.addNode(QStringLiteral("A7"), TreeView::tvwChild, QStringLiteral("b3"), QStringLiteral("Sent"),
                                     QStringLiteral("Closed"), QStringLiteral("Open"));
        // Two different refusals: 35602 for a key already taken, in whatever case, and 35601 for a
        // parent key that doesn't exist.
        QCOMPARE(errorOf([&] { tree.addNode({}, TreeView::tvwChild, QStringLiteral("B3"), QStringLiteral("again")); }), 35602);
        QCOMPARE(errorOf([&] { tree.addNode(QStringLiteral("a99"), TreeView::tvwChild, QStringLiteral("b4"), QStringLiteral("x")); }), 35601);

        QCOMPARE(tree.nodeCount(), 3);
        // The index runs across the levels: ALL is 1, a7 is 2 and b3 is 3. childNode, by contrast,
        // counts from 0 among the children of one node.
        QCOMPARE(sub->index(), 3);
        QCOMPARE(tree.nodeAt(2)->key(), QStringLiteral("a7"));
        QCOMPARE(sub->parentNode()->key(), QStringLiteral("a7"));
        QCOMPARE(root->childNode(0)->text(), QStringLiteral("Letters"));

        // A collapsed node without a normal picture shows none; its expanded picture must not
        // appear before it is expanded.
        QCOMPARE(root->shownImage(), QString());
        root->setExpanded(true);
        QCOMPARE(root->shownImage(), QStringLiteral("Open"));
        QCOMPARE(sub->shownImage(), QStringLiteral("Closed"));
        tree.setSelectedNode(sub);
        // The selected picture takes the place of the normal one as soon as the node is selected,
        // also when code selects it.
        QCOMPARE(sub->shownImage(), QStringLiteral("Open"));

        tree.clearNodes();
        QCOMPARE(tree.nodeCount(), 0);
        // Asking for an unknown key gives null and raises nothing, which also shows that the clear
        // emptied the key lookup.
        QVERIFY(!tree.node(QStringLiteral("a7")));
        QCOMPARE(tree.topLevelItemCount(), 0);
    }

    void treeMouseRaisesNodeClickButNotForTheRightButton()
    {
        ImageList pictures;
        pictures.add(QStringLiteral("Open"), swatch(Qt::green));
        pictures.add(QStringLiteral("Closed"), swatch(Qt::gray));
        TreeView tree;
        tree.setImageList(&pictures);
        TreeNode *root = tree.addNode({}, TreeView::tvwChild, QStringLiteral("ALL"), QStringLiteral("CATEGORIES"));
        TreeNode *first = tree.addNode(QStringLiteral("ALL"), TreeView::tvwChild, QStringLiteral("a1"), QStringLiteral("One"),
                                       QStringLiteral("Closed"), QStringLiteral("Open"));
        TreeNode *second = tree.addNode(QStringLiteral("ALL"), TreeView::tvwChild, QStringLiteral("a2"), QStringLiteral("Two"),
                                        QStringLiteral("Closed"), QStringLiteral("Open"));
        // The picture a node shows now, by its colour.
        const auto shown = [](TreeNode *node) { return node->icon(0).pixmap(16, 16).toImage().pixelColor(2, 2); };
        // The two children have a place on screen to be clicked only while their parent is
        // expanded.
        root->setExpanded(true);
        tree.resize(300, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QSignalSpy clicks(&tree, &TreeView::nodeClick);
        QSignalSpy downs(&tree, &TreeView::mouseDown);

        // Selecting from code raises nothing.
        tree.setSelectedNode(root);
        QCOMPARE(clicks.count(), 0);

        // visualItemRect gives viewport coordinates, so the click goes to the viewport.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(first).center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.takeFirst().at(0).value<TreeNode *>(), first);
        // The selected picture shows with the click that selects, not one later.
        QCOMPARE(shown(first), QColor(Qt::green));
        QCOMPARE(shown(second), QColor(Qt::gray));
        // Clicking the selected node again is a click again.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(first).center());
        QCOMPARE(clicks.count(), 1);
        clicks.clear();

        QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, tree.visualItemRect(second).center());
        QCOMPARE(clicks.count(), 0);
        // The right button reports its press through mouseDown but neither selects the node nor
        // raises nodeClick.
        QCOMPARE(tree.selectedNode(), first);
        QCOMPARE(downs.last().at(0).value<qint16>(), qint16(2));

        // Down moves from the first node to the second and counts as a click, as it does in the
        // list.
        QTest::keyClick(&tree, Qt::Key_Down);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(tree.selectedNode(), second);
        QCOMPARE(shown(second), QColor(Qt::green));
        QCOMPARE(shown(first), QColor(Qt::gray));
        // Selecting from code must swap both pictures: the node that loses the selection goes back
        // to its normal one.
        tree.setSelectedNode(first);
        QCOMPARE(shown(first), QColor(Qt::green));
        QCOMPARE(shown(second), QColor(Qt::gray));
    }

    void toolbarDispatchesByKey()
    {
        ImageList pictures;
        // Pictures without a key are reached by position: 1 is red and 2 is blue.
        pictures.add(QString(), swatch(Qt::red));
        pictures.add(QString(), swatch(Qt::blue));
        ToolBar bar;
        bar.setImageList(&pictures);
        bar.addButton(QStringLiteral("btnOpen"), ToolBar::tbrDefault, 2, QStringLiteral("Open Document (Ctrl+O)"));
        bar.addButton(QStringLiteral("firstSep"), ToolBar::tbrSeparator);
        bar.addButton(QStringLiteral("btnView"), ToolBar::tbrDropdown, 1, QStringLiteral("View Type"));
        // The menu entry finds its button without regard to case and has a key of its own.
        bar.addButtonMenu(QStringLiteral("BTNVIEW"), QStringLiteral("btnLarge"), QStringLiteral("Lar&ge"));
        QCOMPARE(errorOf([&] { bar.addButton(QStringLiteral("BtnOpen")); }), 35602);
        // btnOpen exists but was not added as a dropdown, so it can't take a menu entry and counts
        // as not found.
        QCOMPARE(errorOf([&] { bar.addButtonMenu(QStringLiteral("btnOpen"), QStringLiteral("x"), QStringLiteral("x")); }), 35601);

        // The separator counts as a button and has a key and a position, which makes btnView the
        // third.
        QCOMPARE(bar.buttonCount(), 3);
        QCOMPARE(bar.buttonAt(2)->objectName(), QStringLiteral("firstSep"));
        QVERIFY(bar.buttonAt(2)->isSeparator());
        QCOMPARE(bar.button(QStringLiteral("BTNOPEN"))->toolTip(), QStringLiteral("Open Document (Ctrl+O)"));
        // btnOpen was added with picture 2, the blue one.
        QCOMPARE(bar.button(QStringLiteral("btnOpen"))->icon().pixmap(16, 16).toImage().pixelColor(2, 2), QColor(Qt::blue));

        QSignalSpy clicks(&bar, &ToolBar::buttonClick);
        QSignalSpy entries(&bar, &ToolBar::buttonMenuClick);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        auto *open = qobject_cast<QToolButton *>(bar.widgetForAction(bar.button(QStringLiteral("btnOpen"))));
        QTest::mouseClick(open, Qt::LeftButton);
        // Disabling the action disables its tool button, so the second click must add nothing. The
        // count of 2 further down is one click on btnOpen and one on btnView.
        bar.button(QStringLiteral("btnOpen"))->setEnabled(false);
        QTest::mouseClick(open, Qt::LeftButton);
        auto *view = qobject_cast<QToolButton *>(bar.widgetForAction(bar.button(QStringLiteral("btnView"))));
        QCOMPARE(view->popupMode(), QToolButton::MenuButtonPopup);
        // The point lies near the left edge, in the main part of the button; a click on the arrow
        // part would open the menu instead.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(4, view->height() / 2));
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(clicks.at(0).at(0).toString(), QStringLiteral("btnOpen"));
        QCOMPARE(clicks.at(1).at(0).toString(), QStringLiteral("btnView"));
        // The entry is triggered without opening the menu. Its signal carries the entry's own key,
        // not that of the button it hangs on.
        bar.button(QStringLiteral("btnView"))->menu()->actions().first()->trigger();
        QCOMPARE(entries.count(), 1);
        QCOMPARE(entries.first().at(0).toString(), QStringLiteral("btnLarge"));
    }

    void toolbarOverflowReachesTheControlsItHides()
    {
        QWidget band;
        auto *bar = new ToolBar(&band);
        for (const char *key : {"b1", "b2", "b3", "b4"})
            bar->addButton(QLatin1String(key), ToolBar::tbrDefault, 0, QLatin1String(key));
        auto *direction = new QComboBox(bar);
        direction->setObjectName(QStringLiteral("cboDirection"));
        direction->addItems({QStringLiteral("All"), QStringLiteral("Inner")});
        auto *start = new DatePicker(bar);
        start->setObjectName(QStringLiteral("txtStartDate"));
        start->setValue(QDate(2026, 12, 1));
        bar->addControl(direction);
        bar->addControl(start);
        QSignalSpy changes(start, &DatePicker::changed);

        // Room for all: no arrow.
        band.resize(bar->sizeHint().width() + 20, bar->sizeHint().height());
        bar->setGeometry(band.rect());
        band.show();
        QVERIFY(QTest::qWaitForWindowExposed(&band));
        // This is the object name Qt gives to the extension button of a QToolBar.
        auto *arrow = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(arrow);
        // The bar is laid out through events, so the check is repeated until it holds or times
        // out.
        QTRY_VERIFY(start->isVisible());
        QVERIFY(arrow->isHidden());

        // Too short for the controls: the arrow, and its menu holds them.
        bar->setGeometry(0, 0, bar->widgetForAction(bar->buttonAt(4))->geometry().right() + 30, band.height());
        QTRY_VERIFY(!start->isVisible());
        QVERIFY(arrow->isVisible() && arrow->isEnabled());
        QMenu *menu = arrow->menu();
        QVERIFY(menu);
        // Queued before the click, because opening the menu can keep the click from returning
        // until the menu closes. The timer then fires inside the menu's own event loop.
        QTimer::singleShot(0, [&] {
            auto *shownPicker = menu->findChild<DatePicker *>(QStringLiteral("txtStartDate overflow"));
            auto *shownCombo = menu->findChild<QComboBox *>(QStringLiteral("cboDirection overflow"));
            // Without this check a missing control would be a null access. The menu is closed in
            // that case too, and the comparisons after the click then fail.
            if (shownPicker && shownCombo && shownPicker->isVisible()) {
                QCOMPARE(shownPicker->value(), QDate(2026, 12, 1));
                shownPicker->setDate(QDate(2026, 12, 9));  // the user's pick
                QTest::keyClick(shownCombo, Qt::Key_Down);
            }
            menu->close();
        });
        QTest::mouseClick(arrow, Qt::LeftButton);
        QTRY_VERIFY(!menu->isVisible());
        // What was picked in the menu has to arrive in the hidden controls: the new date with
        // exactly one change signal, and the combo box moved from entry 0 to entry 1.
        QCOMPARE(start->value(), QDate(2026, 12, 9));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(direction->currentIndex(), 1);
    }

    void statusPanelsByKeyAndPosition()
    {
        StatusBar bar;
        bar.addPanel(QStringLiteral("pnCount"), 1500, QStringLiteral("Object(s) count"));
        bar.addPanel(QStringLiteral("pnSource"), 3000);
        QCOMPARE(errorOf([&] { bar.addPanel(QStringLiteral("PNCOUNT"), 10); }), 35602);
        // An unknown position and an unknown key raise different errors, 35600 and 35601.
        QCOMPARE(errorOf([&] { bar.panel(3); }), 35600);
        QCOMPARE(errorOf([&] { bar.panel(QStringLiteral("pnNone")); }), 35601);
        // The key is matched without regard to case, and the trailing spaces of the text must
        // survive.
        bar.panel(QStringLiteral("pnsource"))->setText(QStringLiteral("Source : x   "));
        QCOMPARE(bar.panel(2)->text(), QStringLiteral("Source : x   "));
        QCOMPARE(bar.panel(1)->toolTip(), QStringLiteral("Object(s) count"));
        QCOMPARE(bar.panel(1)->width(), Twips::toPixelsX(1500));
    }

    void datePickerRaisesOnlyUserChanges()
    {
        DatePicker picker;
        QSignalSpy changes(&picker, &DatePicker::changed);
        // setValue is the silent way for code to set the date; setDate, inherited from Qt's
        // editor, counts as a change by the user.
        picker.setValue(QDate(2024, 12, 1));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(picker.value(), QDate(2024, 12, 1));
        QVERIFY(picker.calendarPopup());
        picker.setDate(QDate(2024, 12, 5));  // as the user would
        QCOMPARE(changes.count(), 1);

        // Enter, or leaving the box, without a change raises nothing.
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.setFocus();
        QTest::keyClick(&picker, Qt::Key_Return);
        QTest::keyClick(&picker, Qt::Key_Enter);
        picker.clearFocus();
        QCOMPARE(changes.count(), 1);
        // The user stepping the day on and back again: two changes.
        QTest::keyClick(&picker, Qt::Key_Up);
        QTest::keyClick(&picker, Qt::Key_Down);
        // One change from setDate and two from the steps make 3. The day ends where it began, yet
        // both steps are reported.
        QCOMPARE(changes.count(), 3);
        QTest::keyClick(&picker, Qt::Key_Return);
        QCOMPARE(changes.count(), 3);
    }

    void twipsGrowWithTheApplicationFont()
    {
        testing::AppFont font;
        const auto withPixelSize = [&](int pixels) { font.setPixelSize(pixels); };
        // A font no larger than the design font: 15 twips to a pixel, never fewer.
        withPixelSize(8);
        // At the design scale 1500 twips / 15 = 100 pixels, both across and down.
        QCOMPARE(Twips::toPixelsX(1500), 100);
        QCOMPARE(Twips::toPixelsY(1500), 100);
        QCOMPARE(Twips::fromPixelsX(100), 1500);

        // Larger fonts: the same twips take more pixels, across by the
        // letters' width and down by the line height, read back near.
        withPixelSize(16);
        const QFontMetricsF metrics(QApplication::font());
        // The average advance of the 52 letters, upper and lower case.
        const double letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
        // 9000 / 15 = 600 pixels at the design scale, multiplied by the letter width over 6 across
        // and by the line height over 13 down. With letters averaging 9 pixels the result across
        // would be 900.
        QCOMPARE(Twips::toPixelsX(9000), int(std::lround(9000 / 15.0 * letters / 6.0)));
        QCOMPARE(Twips::toPixelsY(9000), int(std::lround(9000 / 15.0 * metrics.height() / 13.0)));
        const int atSixteen = Twips::toPixelsY(6000);
        withPixelSize(24);
        // The font grows by 24 / 16 = 1.5. Font metrics don't grow in exact proportion, hence the
        // 2 pixels of tolerance.
        QVERIFY(qAbs(Twips::toPixelsY(6000) - atSixteen * 1.5) <= 2);
        for (int twips : {0, 75, 400, 4755, 9360}) {
            // Rounding to a whole pixel loses up to half of one, which is 7.5 twips at the design
            // scale and less with a larger font, so 10 is enough.
            QVERIFY(qAbs(Twips::fromPixelsX(Twips::toPixelsX(twips)) - twips) <= 10);
            QVERIFY(qAbs(Twips::fromPixelsY(Twips::toPixelsY(twips)) - twips) <= 10);
        }

        // A placed widget keeps its exact twips at any scale.
        QWidget widget;
        Twips::setGeometry(&widget, 75, 400, 4755, 855);
        QCOMPARE(Twips::height(&widget), 855);
        QCOMPARE(widget.height(), Twips::toPixelsY(855));
        font.restore();
        QVERIFY(Twips::toPixelsY(6000) < atSixteen);  // follows the font back

        // A control never shows below what its text needs, about its middle;
        // a list keeps its twips size.
        QWidget form;
        auto *button = new QPushButton(QStringLiteral("Add New SubCategory"), &form);
        // 75 twips are 5 pixels at the design scale, less than a button's text needs, so the
        // button must grow to its minimum size hint.
        Twips::setGeometry(button, 150, 1500, 300, 75);
        // The height read back is the one asked for, not the enlarged one on screen.
        QCOMPARE(Twips::height(button), 75);
        QCOMPARE(button->height(), button->minimumSizeHint().height());
        // Growing about the middle moves the top edge above the position that was asked for.
        QVERIFY(button->y() < Twips::toPixelsY(1500));
        QVERIFY(button->width() >= button->minimumSizeHint().width());
        auto *list = new QTreeView(&form);
        Twips::setGeometry(list, 0, 0, 300, 150);
        QCOMPARE(list->size(), QSize(Twips::toPixelsX(300), Twips::toPixelsY(150)));
    }

    void fixedSizeWindowsHoldWhatTheyShow()
    {
        // A laid-out window: its design size, or its layout's minimum.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *tabs = new QTabWidget;
        tabs->addTab(new QWidget, QStringLiteral("Your Address"));
        tabs->addTab(new QWidget, QStringLiteral("Registration Index"));
        tabs->addTab(new QWidget, QStringLiteral("Database Location"));
        tabs->addTab(new QWidget, QStringLiteral("File Name"));
        // Set on purpose to the opposite of what is expected: fixing the window's size has to turn
        // eliding off, so that the tab texts show in full.
        tabs->setElideMode(Qt::ElideRight);
        layout->addWidget(tabs);
        // 1500 twips are 100 pixels at the design scale, too narrow for four tabs, so the layout's
        // minimum decides the width.
        Twips::setFixedSize(&window, 1500, 1500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(tabs->tabBar()->elideMode(), Qt::ElideNone);
        QVERIFY(!tabs->tabBar()->usesScrollButtons());
        QVERIFY(window.width() >= window.minimumSizeHint().width() && window.width() > Twips::toPixelsX(1500));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        // Its texts grow: so does it.
        auto *label = new QLabel(QStringLiteral("A much longer caption than the window was drawn for, all of it shown"));
        layout->addWidget(label);
        // The layout takes in the new label through events, so the window is given time to grow.
        QTRY_VERIFY(window.width() >= window.minimumSizeHint().width());
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        // Bigger than the minimum: the design size.
        Twips::setFixedSize(&window, 30000, 15000);
        // At the design scale this is 30000 / 15 = 2000 by 15000 / 15 = 1000 pixels. The second
        // setFixedSize replaces the size set by the first.
        QCOMPARE(window.size(), QSize(Twips::toPixelsX(30000), Twips::toPixelsY(15000)));

        // A window of controls placed in twips holds them, with their margin.
        QWidget placed;
        auto *button = new QPushButton(QStringLiteral("&System Info..."), &placed);
        Twips::setGeometry(button, 150, 150, 600, 300);
        // The size asked for is smaller than the button's place in it, so the window has to grow
        // around the button.
        Twips::setFixedSize(&placed, 300, 300);
        placed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&placed));
        QVERIFY(placed.rect().contains(button->geometry()));
        // QRect::right() is one less than left plus width, hence the + 1. The margin on the right
        // must be at least the one on the left: a button at x 10 and 40 wide needs a window of 10
        // + 40 + 10 = 60.
        QVERIFY(placed.width() >= button->geometry().right() + 1 + button->x());
    }

    void busyPointerIsPutBackHoweverTheWorkEnds()
    {
        {
            const BusyCursor busy;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // A null override cursor means that Qt's stack of them is empty again.
        QVERIFY(!QApplication::overrideCursor());
        try {
            const BusyCursor busy(Qt::BusyCursor);
            // Nested on purpose: the exception destroys inner first and then busy, and each has to
            // take away its own entry on the stack.
            const BusyCursor inner;
            throw Controls::elementNotFound();
        } catch (const AppError &) {
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    void imageListKeysAndPositions()
    {
        ImageList list;
        QCOMPARE(list.add(QStringLiteral("Word document"), swatch(Qt::red)), 1);
        // A picture may have no key; it still takes a position.
        QCOMPARE(list.add(QString(), swatch(Qt::blue)), 2);
        QCOMPARE(errorOf([&] { list.add(QStringLiteral("WORD DOCUMENT"), swatch(Qt::red)); }), 35602);
        QCOMPARE(list.indexOf(QStringLiteral("word document")), 1);
        QVERIFY(!list.contains(QStringLiteral("Shortcut")));
        // A position past the end gives a null icon, unlike ListView::item, which raises an error.
        QVERIFY(list.iconAt(3).isNull());
        list.clear();
        QCOMPARE(list.count(), 0);
    }
};

PM_TEST(ControlsTest)
#include "test_controls.moc"
