/*
 * Drives the list of related documents that sits under the document list and checks its rows, its
 * columns and its place in the window. Each test runs once for every row that addProviderRows
 * adds, builds a Scene on the register it is given and opens the window before it touches a list.
 * The list is then filled in one of two ways: by clicking a row of the document list, or by
 * setting glDocumentID and gbListHasItems and calling FillRelatedList directly. Because those
 * globals outlive a test, cleanup resets the selection after each run.
 */
#include "support/testmain.h"

#include "actionsfixture.h"

#include "browser/relatedlist.h"
#include "platform/controls.h"
#include "platform/treeview.h"

using namespace testing;

class RelatedListTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { MessageBoxScript::begin(); }
    void cleanup()
    {
        MessageBoxScript::end();
        resetSelectionState();
        Db::closeAll();
    }

    void documentWithRelatedDocumentsShowsThemUnderTheList_data() { addProviderRows(); }
    void documentWithRelatedDocumentsShowsThemUnderTheList()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        ListView &related = *form->ListSusieti();
        QVERIFY(related.isHidden());

        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.offer)));
        QVERIFY(!related.isHidden());
        // column() and item() count from 1, but subItems is a plain string list counted from 0. So
        // the text under column 2 is subItems[0], and a row of three columns has two sub-items.
        QCOMPARE(related.columnCount(), 3);
        QCOMPARE(related.column(1).caption, QStringLiteral("Doc. Description"));
        QCOMPARE(related.column(2).caption, QStringLiteral("Sender/Receiver"));
        QCOMPARE(related.column(3).caption, QStringLiteral("Date"));
        QCOMPARE(related.column(1).width, 3000);
        QCOMPARE(related.column(3).width, 1500);
        QVERIFY(!related.hideColumnHeaders());

        // In the register's order, not by date.
        QCOMPARE(related.count(), 2);
        const ListItem &reply = related.item(1);
        QCOMPARE(reply.text, QStringLiteral("Reply"));
        QCOMPARE(reply.subItems, (QStringList{"Baker", Runtime::DateText(QDate(2024, 3, 5))}));
        QCOMPARE(reply.key, rowKey(scene.reply));
        QCOMPARE(reply.tag.toString(), scene.replyFile);
        QVERIFY(reply.icon != QLatin1String("pctEmpty"));
        QCOMPARE(reply.smallIcon, reply.icon);
        // Null description, contact, date and path: the marker, the default icon.
        const ListItem &memo = related.item(2);
        QCOMPARE(memo.text, QStringLiteral("*_*_*_*"));
        QCOMPARE(memo.subItems, (QStringList{"*_*_*_*", "*_*_*_*"}));
        QVERIFY(memo.tag.isNull());
        QCOMPARE(memo.icon, QStringLiteral("pctEmpty"));

        const QWidget *tree = form->acxTreeKategorijos();
        const QWidget *documents = form->ListDokSarasas();
        // The document list keeps four fifths of the tree's height, and the cast cuts off the
        // fraction: a tree of 5001 twips gives 4000.8, so 4000.
        QCOMPARE(Twips::height(documents), int(Twips::height(tree) * 0.8));
        // The related list fills the rest, from 75 twips under the document list down to 400 twips
        // above the bottom.
        QCOMPARE(Twips::top(&related), Twips::top(documents) + Twips::height(documents) + 75);
        QCOMPARE(Twips::top(&related) + Twips::height(&related), form->ScaleHeight() - 400);

        // A document without related documents hides the list again and gives
        // the document list the tree's height.
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.letter)));
        QVERIFY(related.isHidden());
        QCOMPARE(related.count(), 0);
        QCOMPARE(related.columnCount(), 0);
        QCOMPARE(Twips::height(documents), Twips::height(tree));
    }

    void emptyDocumentListOrNoDocumentKeepsItHidden_data() { addProviderRows(); }
    void emptyDocumentListOrNoDocumentKeepsItHidden()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        glDocumentID = scene.offer;
        // Each condition is tried alone: a valid document with the flag off, then the flag on with
        // document 0.
        gbListHasItems = false;
        FillRelatedList();
        QVERIFY(form->ListSusieti()->isHidden());
        gbListHasItems = true;
        glDocumentID = 0;
        FillRelatedList();
        QVERIFY(form->ListSusieti()->isHidden());
    }

    void shortWindowNeverGetsANegativeHeight_data() { addProviderRows(); }
    void shortWindowNeverGetsANegativeHeight()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        // A tall tree in a short window: the related list would start below
        // the window's bottom.
        const int menu = form->height() - form->client()->height();
        form->resize(form->width(), Twips::toPixelsY(2000) + menu);
        QTRY_COMPARE(form->client()->height(), Twips::toPixelsY(2000));
        // Four fifths of 5655 is 4524. Even with a document list that starts at 0, 2000 - 400 -
        // 4524 - 75 leaves -2999 twips, and the height must then come out as 0.
        Twips::setHeight(form->acxTreeKategorijos(), 5655);
        glDocumentID = scene.offer;
        gbListHasItems = true;
        FillRelatedList();
        QVERIFY(!form->ListSusieti()->isHidden());
        QCOMPARE(Twips::height(form->ListSusieti()), 0);
        QCOMPARE(form->ListSusieti()->height(), 0);
    }
};

PM_TEST(RelatedListTest)
#include "test_relatedlist.moc"
