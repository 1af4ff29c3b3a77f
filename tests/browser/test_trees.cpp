/*
 * Checks the tree beside the document list in its two views, by category and by contact: which
 * nodes it holds, what a click on one publishes and lists, and what the menu commands do to it.
 * The records must be in the register and pointOptionsAt must have run before a Form2 is built,
 * because its constructor already fills the tree. A click then goes from the node's key to globals
 * such as gsNodeType, glCategoryID and glContactID, and from there to the document list and the
 * caption. The pop-up hook notes menus in m_popups, and the last test does without a register that
 * can be opened.
 */
#include "support/testmain.h"

#include "docfixture.h"

#include "browser/contacttree.h"
#include "browser/form2.h"
#include "core/selection.h"
#include "core/windowcommands.h"
#include "platform/controls.h"
#include "platform/listview.h"
#include "platform/messagebox.h"
#include "platform/toolbar.h"
#include "platform/treeview.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTest>

using testing::clickNode;
using testing::moment;
using testing::rowTexts;

namespace {
// Each node in tree order: "key text parent-key image/selected-image".
QStringList describeNodes(const TreeView &tree)
{
    // nodeAt counts from 1. The root has neither parent nor images, so it reads "ALL CATEGORIES <>
    // /". All the texts go into one arg call, which fills the places in a single pass, so a title
    // containing "%1" would not be taken for a place.
    QStringList nodes;
    for (int i = 1; i <= tree.nodeCount(); ++i) {
        const TreeNode *node = tree.nodeAt(i);
        nodes << QStringLiteral("%1 %2 <%3> %4/%5")
                     .arg(node->key(), node->text(), node->parentNode() ? node->parentNode()->key() : QString(),
                          node->image(), node->selectedImage());
    }
    return nodes;
}

QStringList childTexts(const TreeView &tree, const QString &key)
{
    // childNode counts from 0, unlike nodeAt. An unknown key gives an empty list instead of a
    // crash, because parent is tested before each use.
    QStringList texts;
    const TreeNode *parent = tree.node(key);
    for (int i = 0; parent && i < parent->childCount(); ++i)
        texts << parent->childNode(i)->text();
    return texts;
}

void rightClickTree(TreeView &tree)
{
    // The point is a fixed one near the top left corner, whichever node is selected. That is
    // enough because the handler goes by the selected node, not by the one under the pointer.
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, QPoint(5, 5));
}

QAction *item(const Form2 &form, const char *name)
{
    return form.menuItem(QLatin1String(name));
}

QString dash(const char *before, const QString &text)
{
    // The long dash is outside Latin-1, so it is written as a UTF-16 literal, while the text
    // before it must stay within Latin-1. dash("Exploring Category ", "Letters") gives the words,
    // the dash, a space and the title.
    return QLatin1String(before) + QStringLiteral("\u2014 ") + text;
}
}

class TreesTest : public QObject
{
    Q_OBJECT

private:
    // Menus in the order they came up. They belong to the form, so the pointers are compared only
    // while it exists.
    QList<QMenu *> m_popups;

    // Needed where a test clicks or asks isVisible: a child of a window that is not shown reports
    // false, so a check for a hidden list would pass without proving anything.
    void showForm(Form2 &form)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

private slots:
    void init()
    {
        testing::beginDataTest();
        m_popups.clear();
        Form2::setPopupMenuHook([this](QMenu *menu) { m_popups << menu; });
    }
    void cleanup()
    {
        // The hook captures this object and is set on the class, so it must not stay behind for
        // the next test.
        Form2::setPopupMenuHook({});
        testing::endDataTest();
    }

    // Categories by title without regard to case, their subcategories below
    // them, everything open, the root selected; subcategory rows without a
    // title or category are deleted at start-up and at every reload.
    void categoryTree_data() { testing::addProviderRows(); }
    void categoryTree()
    {
        PM_TEST_REGISTER(reg);
        // Added out of order, so that the expected order cannot come from the order of insertion.
        const qint32 beta = reg.addCategory(QStringLiteral("beta"));
        const qint32 alpha = reg.addCategory(QStringLiteral("Alpha"));
        const qint32 zeta = reg.addCategory(QStringLiteral("Zeta"));
        const qint32 azuolas = reg.addCategory(QStringLiteral("\u0104\u017Euolas"));
        // Two is added before One and also comes first in the expected tree: subcategories are not
        // put in order of title as the categories are.
        const qint32 two = reg.addSubCategory(alpha, QStringLiteral("Two"));
        const qint32 one = reg.addSubCategory(alpha, QStringLiteral("One"));
        const qint32 gamma = reg.addSubCategory(zeta, QStringLiteral("Gamma"));
        // The two rows to be deleted: one with a category but no title, one with a title but
        // category 0.
        reg.insert(QStringLiteral("tbl_Sub_Categories"), {{QStringLiteral("KategID"), alpha}});
        reg.addSubCategory(0, QStringLiteral("Lost"));
        testing::pointOptionsAt(reg);
        Form2 form;
        const TreeView &tree = *form.acxTreeKategorijos();

        // The prefix keeps the two kinds of number apart, since both come from their own table:
        // category 3 is "a3", subcategory 3 is "b3".
        const QString a = QStringLiteral("a%1"), b = QStringLiteral("b%1");
        QCOMPARE(describeNodes(tree),
                 (QStringList{"ALL CATEGORIES <> /",
                              a.arg(alpha) + " Alpha <ALL> Closed/Open",
                              b.arg(two) + " Two <" + a.arg(alpha) + "> Closed/Open",
                              b.arg(one) + " One <" + a.arg(alpha) + "> Closed/Open",
                              a.arg(azuolas) + " \u0104\u017Euolas <ALL> Closed/Open",
                              a.arg(beta) + " beta <ALL> Closed/Open",
                              a.arg(zeta) + " Zeta <ALL> Closed/Open",
                              b.arg(gamma) + " Gamma <" + a.arg(zeta) + "> Closed/Open"}));
        QCOMPARE(tree.nodeAt(1)->expandedImage(), QStringLiteral("Open"));
        for (int i = 1; i < tree.nodeCount(); ++i)
            QVERIFY2(tree.nodeAt(i)->isExpanded(), qPrintable(tree.nodeAt(i)->key()));
        QCOMPARE(tree.selectedNode(), tree.nodeAt(1));
        const QString subCount = QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories");
        // Five subcategory rows went in and building the form removed two, so 3 are left.
        QCOMPARE(reg.db().scalar(subCount).toInt(), 3);

        // A fresh row without a title shows that a reload cleans up too. The count returns to 3,
        // and the tree keeps 1 root, 4 categories and 3 subcategories, 8 nodes.
        reg.insert(QStringLiteral("tbl_Sub_Categories"), {{QStringLiteral("KategID"), zeta}});
        item(form, "mnuRefresh")->trigger();
        QCOMPARE(reg.db().scalar(subCount).toInt(), 3);
        QCOMPARE(tree.nodeCount(), 8);
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    // Contacts under their letters in name order, the seven national letters
    // with their plain ones; any other first character under no letter.
    void contactTree_data() { testing::addProviderRows(); }
    void contactTree()
    {
        PM_TEST_REGISTER(reg);
        for (const char *name : {"Zorro", "\u0104\u017Euolas", "\u016Ala", "Adams", "3M", " Blank", "\"",
                                 "\u0105sotis", "bob", "\u0116gl\u0117", "\u010Cekas", "\u0118 first",
                                 "\u0161arka", "Smith"})
            reg.addContact(QString::fromUtf8(name));
        // No FullName at all, only a company name. The node count below shows that such a contact
        // gets no node.
        reg.insert(QStringLiteral("tbl_Contacts"), {{QStringLiteral("CompanyName"), QStringLiteral("No name")}});
        const qint32 adams = reg.db().scalar(QStringLiteral("SELECT ContactID FROM tbl_Contacts WHERE FullName = ?"),
                                             {QStringLiteral("Adams")}).toInt();
        testing::pointOptionsAt(reg);
        Form2 form;
        item(form, "mnuByContacts")->trigger();
        const TreeView &tree = *form.acxTreeKategorijos();

        QCOMPARE(tree.nodeAt(1)->key(), QStringLiteral("ALL"));
        QCOMPARE(tree.nodeAt(1)->text(), QStringLiteral("CONTACTS"));
        QCOMPARE(tree.nodeAt(1)->expandedImage(), QStringLiteral("Open"));
        QStringList letters;
        // A letter has its node even when no contact falls under it, so all 26 are expected.
        for (char c = 'A'; c <= 'Z'; ++c)
            letters << QString(QLatin1Char(c));
        QCOMPARE(childTexts(tree, QStringLiteral("ALL")), letters);
        QCOMPARE(childTexts(tree, QStringLiteral("A")),
                 (QStringList{"Adams", "\u0105sotis", "\u0104\u017Euolas"}));
        QCOMPARE(childTexts(tree, QStringLiteral("B")), QStringList{"bob"});
        QCOMPARE(childTexts(tree, QStringLiteral("C")), QStringList{"\u010Cekas"});
        QCOMPARE(childTexts(tree, QStringLiteral("E")), QStringList{"\u0116gl\u0117"});
        QCOMPARE(childTexts(tree, QStringLiteral("S")), (QStringList{"\u0161arka", "Smith"}));
        QCOMPARE(childTexts(tree, QStringLiteral("Z")), QStringList{"Zorro"});
        // The root, 26 letters and 9 contacts. Of the 14 names, 5 get no letter: 3M, the one with
        // a leading blank, the lone quotation mark, and those starting with U with macron and E
        // with ogonek.
        QCOMPARE(tree.nodeCount(), 1 + 26 + 9);

        const TreeNode *contact = tree.node(QStringLiteral("ID%1").arg(adams));
        QVERIFY(contact);
        QCOMPARE(contact->image(), QStringLiteral("Open"));
        QCOMPARE(contact->selectedImage(), QStringLiteral("Point"));
        const TreeNode *letter = tree.node(QStringLiteral("A"));
        QCOMPARE(letter->image(), QStringLiteral("Closed"));
        QCOMPARE(letter->selectedImage(), QStringLiteral("Twist"));
        // Letters start closed, so a test that clicks a contact has to open its letter first.
        QVERIFY(!letter->isExpanded());
        QVERIFY(tree.nodeAt(1)->isExpanded());
        QCOMPARE(tree.selectedNode(), tree.nodeAt(1));
    }

    void letterOfAName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        // The result is a capital whatever the case of the name. Accents are not simply stripped:
        // E with a dot gives E, but E with an ogonek gives nothing.
        QTest::newRow("plain") << "Adams" << "A";
        QTest::newRow("lower case") << "zorro" << "Z";
        QTest::newRow("national, lower case") << "\u0161arka" << "S";
        QTest::newRow("Z with caron") << "\u017Dolyn\u0117" << "Z";
        QTest::newRow("I with ogonek") << "\u012Fvadas" << "I";
        QTest::newRow("U with ogonek") << "\u0173\u017Eiai" << "U";
        QTest::newRow("E with dot") << "\u0117gl\u0117" << "E";
        QTest::newRow("E with ogonek is none") << "\u0119 first" << "";
        QTest::newRow("U with macron is none") << "\u016Ala" << "";
        QTest::newRow("digit") << "3M" << "";
        QTest::newRow("blank") << " Adams" << "";
        QTest::newRow("empty") << "" << "";
    }
    void letterOfAName()
    {
        QFETCH(QString, name);
        QFETCH(QString, letter);
        const QChar found = ContactTreeLetter(name);
        // The null character stands for "no letter". QString(QChar()) would be a string of length
        // 1 and not equal to the empty text expected, so null is turned into an empty string here.
        QCOMPARE(found.isNull() ? QString() : QString(found), letter);
    }

    // What each node kind publishes, lists and shows in the caption.
    void nodeClicks_data() { testing::addProviderRows(); }
    void nodeClicks()
    {
        PM_TEST_REGISTER(reg);
        const qint32 letters = reg.addCategory(QStringLiteral("Letters"));
        const qint32 orders = reg.addCategory(QStringLiteral("Orders"));
        const qint32 priv = reg.addSubCategory(letters, QStringLiteral("Private"));
        const qint32 cekas = reg.addContact(QStringLiteral("\u010Cekas"));
        const qint32 clark = reg.addContact(QStringLiteral("Clark"));
        const auto add = [&](const char *title, qint32 category, qint32 sub, qint32 direction, qint32 contact,
                             int day) {
            reg.addDocument({{QStringLiteral("DokAntraste"), QLatin1String(title)},
                             {QStringLiteral("KategID"), category},
                             {QStringLiteral("SubKategID"), sub},
                             {QStringLiteral("KryptisID"), direction},
                             {QStringLiteral("ContactID"), contact},
                             {QStringLiteral("DokRegistracData"), moment(2001, 11, day)}});
        };
        // The three documents make each filter visible. Category Letters alone gives the first two
        // and direction 2 alone the last two; only both together leave just "Outgoing letter".
        add("Inner letter", letters, 0, 1, clark, 1);
        add("Outgoing letter", letters, priv, 2, cekas, 2);
        add("Order", orders, 0, 2, clark, 3);
        testing::pointOptionsAt(reg);
        Form2 form;
        showForm(form);
        TreeView &tree = *form.acxTreeKategorijos();
        ListView &list = *form.ListDokSarasas();
        const QStringList everything{"Inner letter", "Outgoing letter", "Order"};
        QCOMPARE(rowTexts(list), everything);

        // The root right after start-up was listed already.
        list.clear();
        // With the list emptied by hand, a count of 0 proves that the click listed nothing. A
        // count equal to the old one would not tell the two cases apart.
        clickNode(tree, QStringLiteral("ALL"));
        QCOMPARE(list.count(), 0);
        QCOMPARE(form.windowTitle(), QStringLiteral("Parchmoria"));

        // A category, with a document selected before and Outgoing chosen.
        form.cboDirection()->setCurrentIndex(2);
        // A left-over document number and an enabled pop-up item, both set by hand, so that the
        // checks after the click show they are really reset.
        glDocumentID = 7;
        item(form, "mnuPopOpen")->setEnabled(true);
        // The related list of the document clicked before, under a shorter
        // document list.
        ListView &related = *form.ListSusieti();
        related.addItem({QStringLiteral("Annex")});
        related.show();
        // Half the tree's height, so that the return to full height can be seen.
        Twips::setHeight(&list, Twips::height(&tree) / 2);
        clickNode(tree, QStringLiteral("a%1").arg(letters));
        QCOMPARE(rowTexts(list), QStringList{"Outgoing letter"});
        QCOMPARE(gsNodeType, QStringLiteral("a"));
        QCOMPARE(glCategoryID, letters);
        // A category click must also clear the subcategory, or the list would stay narrowed to one
        // chosen earlier.
        QCOMPARE(glSubCategoryID, 0);
        QCOMPARE(glDocumentID, 0);
        QCOMPARE(form.windowTitle(), dash("Exploring Category ", "Letters"));
        QVERIFY(item(form, "mnuCategoryOptions")->isEnabled());
        QVERIFY(item(form, "mnuDeleteCategory")->isEnabled());
        QVERIFY(!item(form, "mnuPopOpen")->isEnabled());
        QVERIFY(!item(form, "mnuOpen")->isEnabled());
        QVERIFY(!related.isVisible());
        QCOMPARE(related.count(), 0);
        QCOMPARE(Twips::height(&list), Twips::height(&tree));

        // A subcategory takes its category from the parent.
        form.cboDirection()->setCurrentIndex(0);
        clickNode(tree, QStringLiteral("b%1").arg(priv));
        QCOMPARE(rowTexts(list), QStringList{"Outgoing letter"});
        QCOMPARE(gsNodeType, QStringLiteral("b"));
        QCOMPARE(glCategoryID, letters);
        QCOMPARE(glSubCategoryID, priv);
        // The caption has the same lead for a subcategory, with the subcategory's own title and
        // not that of its category.
        QCOMPARE(form.windowTitle(), dash("Exploring Category ", "Private"));

        // The same node again does nothing.
        list.clear();
        clickNode(tree, QStringLiteral("b%1").arg(priv));
        QCOMPARE(list.count(), 0);

        // The root lists everything and keeps the node type.
        clickNode(tree, QStringLiteral("ALL"));
        QCOMPARE(rowTexts(list), everything);
        // The root's own text becomes the caption, unlike after start-up, when the click on it was
        // skipped.
        QCOMPARE(form.windowTitle(), QStringLiteral("CATEGORIES"));
        QCOMPARE(glCategoryID, 0);
        QCOMPARE(glSubCategoryID, 0);
        QCOMPARE(gsNodeType, QStringLiteral("b"));
        // The two items differ at the root: the category options go off, while deletion keeps the
        // state it had.
        QVERIFY(!item(form, "mnuCategoryOptions")->isEnabled());
        QVERIFY(item(form, "mnuDeleteCategory")->isEnabled());

        // The contact view: a letter, then one contact.
        item(form, "mnuByContacts")->trigger();
        // Switching the view rebuilds only the tree, so caption and list are still those of the
        // category root.
        QCOMPARE(form.windowTitle(), QStringLiteral("CATEGORIES"));
        QCOMPARE(rowTexts(list), everything);
        // The contact nodes below a closed letter are not on screen and could not be clicked.
        tree.node(QStringLiteral("C"))->setExpanded(true);
        clickNode(tree, QStringLiteral("C"));
        // The letter is held as its character code, 67 for C.
        QCOMPARE(giContactLetter, qint16('C'));
        QCOMPARE(rowTexts(list), (QStringList{"Inner letter", "Order"}));
        QCOMPARE(form.windowTitle(), dash("Exploring  ", "C"));
        clickNode(tree, QStringLiteral("ID%1").arg(cekas));
        // Letter and contact exclude each other: choosing a contact sets the letter back to 0, so
        // that just one of them narrows the list.
        QCOMPARE(giContactLetter, qint16(0));
        QCOMPARE(glContactID, cekas);
        QCOMPARE(rowTexts(list), QStringList{"Outgoing letter"});
        QCOMPARE(list.column(3).caption, QStringLiteral("Category"));
        QCOMPARE(form.windowTitle(), dash("Exploring Contact  ", "\u010Cekas"));
        // Clicks in the contact view leave the node type from the last category click, so "b" does
        // not mean that a subcategory is selected now.
        QCOMPARE(gsNodeType, QStringLiteral("b"));
        QCOMPARE(glCategoryID, 0);

        // The contact root lists every category's documents.
        clickNode(tree, QStringLiteral("ALL"));
        QCOMPARE(rowTexts(list), everything);
        QCOMPARE(form.windowTitle(), QStringLiteral("CONTACTS"));
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    // The right button shows the category pop-up only for a selected
    // category in the category view; with none selected it disables the two
    // category items.
    void rightButton_data() { testing::addProviderRows(); }
    void rightButton()
    {
        PM_TEST_REGISTER(reg);
        const qint32 letters = reg.addCategory(QStringLiteral("Letters"));
        testing::pointOptionsAt(reg);
        Form2 form;
        showForm(form);
        TreeView &tree = *form.acxTreeKategorijos();

        // Enabled by hand, so that the right click has something to turn off.
        item(form, "mnuDeleteCategory")->setEnabled(true);
        rightClickTree(tree);
        QVERIFY(m_popups.isEmpty());
        QVERIFY(!item(form, "mnuCategoryOptions")->isEnabled());
        QVERIFY(!item(form, "mnuDeleteCategory")->isEnabled());
        // The right click itself must not move the selection, otherwise the next steps would start
        // from another node.
        QCOMPARE(tree.selectedNode(), tree.nodeAt(1));

        clickNode(tree, QStringLiteral("a%1").arg(letters));
        rightClickTree(tree);
        // The click lands near the top of the tree while the category further down is selected;
        // the menu still comes up, and glCategoryID stays with that category.
        QCOMPARE(m_popups, QList<QMenu *>{form.mnuPopCat()});
        QCOMPARE(glCategoryID, letters);

        item(form, "mnuByContacts")->trigger();
        rightClickTree(tree);
        // Still the one pop-up from before: the contact view adds none. It also skips the
        // disabling step, so the delete item stays as it was.
        QCOMPARE(m_popups.size(), 1);
        QVERIFY(item(form, "mnuDeleteCategory")->isEnabled());
    }

    // The view commands rebuild the tree with their marks; the list, the
    // caption and the selection stay; the first click after a rebuild runs.
    void viewSwitch_data() { testing::addProviderRows(); }
    void viewSwitch()
    {
        PM_TEST_REGISTER(reg);
        const qint32 letters = reg.addCategory(QStringLiteral("Letters"));
        reg.addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Letter")}, {QStringLiteral("KategID"), letters}});
        reg.addContact(QStringLiteral("Adams"));
        testing::pointOptionsAt(reg);
        Form2 form;
        showForm(form);
        TreeView &tree = *form.acxTreeKategorijos();
        ListView &list = *form.ListDokSarasas();
        clickNode(tree, QStringLiteral("a%1").arg(letters));
        // Kept from before the switch, because the rebuilt tree must not change it.
        const QString caption = form.windowTitle();

        item(form, "mnuByContacts")->trigger();
        QVERIFY(!item(form, "mnuByCategory")->isChecked());
        QVERIFY(item(form, "mnuByContacts")->isChecked());
        QVERIFY(!form.mbCategoryView);
        // Nodes count from 1, so 0 matches none of them. Without this reset, the first click after
        // a rebuild could be taken for a repeat of the node last clicked and do nothing.
        QCOMPARE(form.mlLastNodeIndex, 0);
        QCOMPARE(tree.nodeAt(1)->text(), QStringLiteral("CONTACTS"));
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(glCategoryID, letters);
        QCOMPARE(rowTexts(list), QStringList{"Letter"});

        // Refresh brings back the categories, also from the contact view.
        item(form, "mnuRefresh")->trigger();
        QVERIFY(item(form, "mnuByCategory")->isChecked());
        QVERIFY(!item(form, "mnuByContacts")->isChecked());
        QVERIFY(form.mbCategoryView);
        QCOMPARE(form.mlLastNodeIndex, 0);
        QCOMPARE(tree.nodeAt(1)->text(), QStringLiteral("CATEGORIES"));

        // Emptied so that the row found afterwards can only come from this click. The same click
        // on the root does nothing straight after start-up, but here the index is 0 and it runs,
        // leaving 1, the root's own number.
        list.clear();
        clickNode(tree, QStringLiteral("ALL"));
        QCOMPARE(rowTexts(list), QStringList{"Letter"});
        QCOMPARE(form.mlLastNodeIndex, 1);
    }

    // A register that cannot be opened: the start-up listing fails with its
    // own message, the tree reports the connection error in its words, then
    // offers the settings, and holds no node.
    void unreadableRegister()
    {
        QList<int> settingsShownAfter;  // boxes shown when the settings came up
        // Puts a recorder in place of the settings window. It notes how many boxes had been shown
        // by then, which is how the order of the messages and the window can be checked.
        registerWindowCommand(QStringLiteral("frmSettings"), [&settingsShownAfter](QWidget *) {
            settingsShownAfter << int(MessageBoxScript::shown().size());
        });
        // Comes first, so that the provider and path set next replace what the first run wrote and
        // are not overwritten by it.
        EnsureFirstRunOptions();
        SetRegValue(QStringLiteral("Provider"), QStringLiteral("SQLite"));
        SetRegValue(QStringLiteral("DbLocation"), DefaultRegisterPath());
        // Without the file the register cannot be opened, which is the failure this test needs.
        QFile::remove(DefaultRegisterPath());
        Form2 form;
        QCOMPARE(form.acxTreeKategorijos()->nodeCount(), 0);
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 2);
        // The first box is that of the start-up listing, so the tree's report is the second.
        const ShownMessage &report = shown.at(1);
        QVERIFY2(report.text.startsWith(QStringLiteral("Error: -2147467259 ")), qPrintable(report.text));
        QVERIFY2(report.text.endsWith(QStringLiteral("\rSelect correct database type and file, please!")),
                 qPrintable(report.text));
        QCOMPARE(report.title, QStringLiteral("Connection to database error:"));
        QCOMPARE(report.style, int(vbOKOnly | vbCritical));
        // One entry means the settings came up once; its value 2 means that both boxes had been
        // shown before.
        QCOMPARE(settingsShownAfter, QList<int>{2});
        // SQLite by default creates a database file that is missing. This checks that the failed
        // start did not leave an empty register behind.
        QVERIFY(!QFile::exists(DefaultRegisterPath()));
        // The recorder refers to a local list of this test, so the command is cleared before that
        // list goes out of scope.
        registerWindowCommand(QStringLiteral("frmSettings"), {});
    }
};

PM_TEST(TreesTest)
#include "test_trees.moc"
