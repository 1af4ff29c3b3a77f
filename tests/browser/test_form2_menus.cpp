/*
 * Checks the main form's menus, pop-up menus and toolbar: which items exist, where they sit, what
 * state they start in, and what triggering them does to the two lists. init() resets the selection
 * and sets up the options before it builds the form, so that each test starts from the state the
 * tables describe. One table holds the menu items and another the toolbar buttons, and both have
 * to change along with the form. The behaviour tests trigger actions by name and then look at the
 * view, the sort, the dialogs or the captured messages. Tests that need document rows call
 * fillDocuments() instead of opening a register.
 */
#include "support/testenv.h"
#include "support/testmain.h"

#include "browser/form2.h"
#include "core/options.h"
#include "core/selection.h"
#include "platform/dialogs.h"
#include "platform/listview.h"
#include "platform/messagebox.h"
#include "platform/toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QTreeView>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {
// The menu an action sits in (the first that lists it), or nullptr.
QString ownerName(const Form2 &form, const QAction *action)
{
    // Searches every menu below the form, so the pop-ups outside the menu bar are found too. An
    // action that sits in no menu gives an empty string.
    for (const QMenu *menu : form.findChildren<QMenu *>()) {
        // The cast only satisfies the element type of the list; contains() compares pointers and
        // changes nothing.
        if (menu->actions().contains(const_cast<QAction *>(action)))
            return menu->objectName();
    }
    return {};
}

// Items are identified by object name, in the order in which their menu or bar holds them.
QStringList actionNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (const QAction *action : actions)
        names << action->objectName();
    return names;
}

// The five columns of the document list and three rows.
void fillDocuments(ListView &list, const QString &third = QStringLiteral("Sender/Receiver"))
{
    // Stays open until the function returns, so it spans both the clearing and the refilling.
    ListView::Batch batch(list);
    list.clear();
    list.clearColumns();
    // The order matters: sort keys count these columns from 0, so 0 is the description, 2 the
    // caller's third caption and 3 the date.
    for (const auto &[caption, width] : QList<QPair<QString, int>>{{"Doc. description", 2000},
                                                                     {"Reg.index", 1300},
                                                                     {third, 1800},
                                                                     {"Date", 1500},
                                                                     {"Notes", 2000}})
        list.addColumn(caption, width);
    // The rows go in as Offer, Letter, Invoice, an order that none of the tested sorts gives, so a
    // sort that did nothing is noticed. The lower-case adams comes before Baker only if case is
    // ignored.
    list.addItem({"Offer", {"B-2", "Zorro", "2024-03-01", "n1"}, "a 1", "/f/1", {}, {}});
    list.addItem({"Letter", {"A-9", "adams", "2024-01-15", "n2"}, "a 2", "/f/2", {}, {}});
    list.addItem({"Invoice", {"C-1", "Baker", "2024-02-10", "n3"}, "a 3", "/f/3", {}, {}});
}

QStringList firstColumn(const ListView &list)
{
    QStringList texts;
    // item() counts from 1, so the loop includes count() itself. Items come in the current sort
    // order, which is what the sort tests rely on.
    for (int i = 1; i <= list.count(); ++i)
        texts << list.item(i).text;
    return texts;
}
}

class Form2MenusTest : public QObject
{
    Q_OBJECT

private:
    // Declared before the form, so it is also destroyed after it.
    std::unique_ptr<testing::TestEnv> m_env;
    std::unique_ptr<Form2> m_form;

private slots:
    void init()
    {
        m_env = std::make_unique<testing::TestEnv>();
        // The selection is kept in globals that outlast a form, so what an earlier test left there
        // has to go before a new form is built.
        resetSelectionState();
        EnsureFirstRunOptions();
        MessageBoxScript::begin();
        m_form = std::make_unique<Form2>();
        // Drops the start-up messages, so that later checks see only those a test causes.
        MessageBoxScript::takeShown();
    }
    void cleanup()
    {
        // The form goes first, while messages are still captured and its environment still exists.
        m_form.reset();
        MessageBoxScript::end();
        m_env.reset();
    }

    void menuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("caption");  // "-" for a separator
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("state");  // "", "off" or "marked"
        // An item that opens a submenu has a row under its parent and is also the owner of its own
        // items: mnuArrangeIcons sits in mnuView and owns mnubyName. So the action and its submenu
        // must carry the same object name. Names are compared exactly, and their case is not
        // uniform: mnuHyper5 but mnuhyper6.
        const QList<QStringList> items = {
            {"mnuNew", "mnuFile", "&New Document", "Ctrl+N", ""},
            {"mnuOpen", "mnuFile", "&Open Document", "Ctrl+O", "off"},
            {"mnuHyper3", "mnuFile", "-", "", ""},
            {"mnuCopy", "mnuFile", "&Copy Document", "Ctrl+C", "off"},
            {"mnuMove", "mnuFile", "&Move Document", "Ctrl+M", "off"},
            {"mnuDelete", "mnuFile", "&Delete Document", "Del", "off"},
            {"mnuHyper4", "mnuFile", "-", "", ""},
            {"mnuDeleteCategory", "mnuFile", "De&lete Category", "", "off"},
            {"mnuhyper6", "mnuFile", "-", "", ""},
            {"mnuPrintSetup", "mnuFile", "Print Set&up", "", ""},
            {"mnuPrint", "mnuFile", "&Print Document", "Ctrl+P", "off"},
            {"mnuhypen1", "mnuFile", "-", "", ""},
            {"mnuRelated", "mnuFile", "Ne&w Related Document", "", "off"},
            {"mnuHyper5", "mnuFile", "-", "", ""},
            {"mnuShowDetails", "mnuFile", "&Show Details", "F3", "off"},
            {"mnuProperties", "mnuFile", "P&roperties", "F4", "off"},
            {"mnuhypen2", "mnuFile", "-", "", ""},
            {"mnuExit", "mnuFile", "E&xit", "", ""},
            {"mnuByCategory", "mnuView", "By Category", "", "marked"},
            {"mnuByContacts", "mnuView", "By Contacts", "", ""},
            {"mnuHypen9", "mnuView", "-", "", ""},
            {"mnuLargeIcons", "mnuView", "Lar&ge Icons", "", ""},
            {"mnuSmallIcons", "mnuView", "S&mall Icons", "", ""},
            {"mnuList", "mnuView", "&List", "", ""},
            {"mnuDetails", "mnuView", "&Details", "", "marked"},
            {"mnuHypen5", "mnuView", "-", "", ""},
            {"mnuArrangeIcons", "mnuView", "Arrange &Icons", "", ""},
            {"mnubyName", "mnuArrangeIcons", "by &Document description", "", ""},
            {"mnubyRegIndex", "mnuArrangeIcons", "by &Registration Index", "", ""},
            {"mnubyCorrespondent", "mnuArrangeIcons", "by &Correspondent", "", ""},
            {"mnubyDate", "mnuArrangeIcons", "by D&ate", "", ""},
            {"mnuhypen6", "mnuView", "-", "", ""},
            {"mnuRefresh", "mnuView", "&Refresh", "F5", ""},
            {"mnuCategoryOptions", "mnuView", "&Category Options", "", "off"},
            {"mnuNewContact", "mnuGo", "&New Contact", "", ""},
            {"mnuNewCategory", "mnuGo", "Ne&w Category", "", ""},
            {"mnuhypen10", "mnuGo", "-", "", ""},
            {"mnuAddressBook", "mnuGo", "&Address Book", "", ""},
            {"mnuOptions", "mnuTools", "&Options", "", ""},
            {"sep45", "mnuTools", "-", "", ""},
            {"mnuOutlookData", "mnuTools", "&Import Address Book from vCard Files", "", ""},
            {"mnuCategoriesRep", "mnuReports", "&Categories", "", ""},
            {"mnuDocumentsLists", "mnuReports", "&Documents List's", "", ""},
            {"mnuDocumByCategory", "mnuDocumentsLists", "By Category", "", ""},
            {"mnuThisMonth", "mnuDocumByCategory", "This Month", "", ""},
            {"mnurptPrevMonth", "mnuDocumByCategory", "Previous Month", "", ""},
            {"mnuAll", "mnuDocumByCategory", "All", "", ""},
            {"mnuDocByContacts", "mnuDocumentsLists", "By Contacts", "", ""},
            {"mnurptAddressBook", "mnuReports", "&Address Book", "", ""},
            {"mnurptPhones", "mnurptAddressBook", "P&hones", "", ""},
            {"mnuContacts", "mnurptAddressBook", "&Contacts", "", ""},
            {"mnuReminder", "mnuReports", "&Reminder", "", ""},
            {"mnuAboutPA", "mnuHelp", "&About Parchmoria", "", ""},
            {"mnuPopOpen", "mnuPopUp", "&Open", "", ""},
            {"mnuhypen11", "mnuPopUp", "-", "", ""},
            {"mnuPopCopy", "mnuPopUp", "&Copy/Move", "", ""},
            {"mnuPopDelete", "mnuPopUp", "&Delete", "", ""},
            {"mnuhypen12", "mnuPopUp", "-", "", ""},
            {"mnuPopPrint", "mnuPopUp", "&Print", "", ""},
            {"mnuhypen13", "mnuPopUp", "-", "", ""},
            {"mnuPopRelated", "mnuPopUp", "Ne&w Related", "", ""},
            {"mnuhypen14", "mnuPopUp", "-", "", ""},
            {"mnuPopDetails", "mnuPopUp", "&Show Details", "", ""},
            {"mnuPopProperties", "mnuPopUp", "P&roperties", "", ""},
            {"mnuPopCatNewDoc", "mnuPopCat", "&New Document", "", ""},
            {"mnuPopCatDel", "mnuPopCat", "&Delete", "", ""},
            {"mnuPopCatEdit", "mnuPopCat", "&Edit Details", "", ""},
        };
        // The item's name doubles as the label of the row, so a failure says which item it
        // concerns.
        for (const QStringList &item : items)
            QTest::newRow(qPrintable(item[0])) << item[0] << item[1] << item[2] << item[3] << item[4];
    }
    void menuItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, owner);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(QString, state);
        QAction *action = m_form->menuItem(name);
        // Leaves the test at once if the item is missing, before the lines below use the pointer.
        QVERIFY(action);
        QCOMPARE(action->objectName(), name);
        // Covers the menu an item sits in but not its place there; menuBarAndPopUps() compares the
        // order for some of the menus.
        QCOMPARE(ownerName(*m_form, action), owner);
        if (caption == QLatin1String("-")) {
            QVERIFY(action->isSeparator());
            // The remaining columns say nothing about a separator.
            return;
        }
        QCOMPARE(action->text(), caption);
        // An empty text makes an empty key sequence, equal to that of an action without a
        // shortcut. Rows with no shortcut therefore fail if the item gains one.
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        // Everything but off means enabled. Together with the next line, marked stands for enabled
        // and checked, and off for disabled and not checked.
        QCOMPARE(action->isEnabled(), state != QLatin1String("off"));
        QCOMPARE(action->isChecked(), state == QLatin1String("marked"));
    }

    void menuBarAndPopUps()
    {
        QCOMPARE(actionNames(m_form->menuBar()->actions()),
                 (QStringList{"mnuFile", "mnuView", "mnuGo", "mnuTools", "mnuReports", "mnuHelp"}));
        const QStringList captions{"&File", "&View", "&Go", "&Tools", "&Reports", "&Help"};
        // Relies on the order compared just above, so captions has to stay in step with those
        // names.
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(m_form->menuBar()->actions().at(i)->text(), captions[i]);
        // The items follow their menu in order.
        QCOMPARE(actionNames(m_form->findChild<QMenu *>(QStringLiteral("mnuArrangeIcons"))->actions()),
                 (QStringList{"mnubyName", "mnubyRegIndex", "mnubyCorrespondent", "mnubyDate"}));
        // Separators are compared by name as well, so moving or dropping one counts as a change.
        QCOMPARE(actionNames(m_form->mnuPopUp()->actions()),
                 (QStringList{"mnuPopOpen", "mnuhypen11", "mnuPopCopy", "mnuPopDelete", "mnuhypen12", "mnuPopPrint",
                              "mnuhypen13", "mnuPopRelated", "mnuhypen14", "mnuPopDetails", "mnuPopProperties"}));
        QCOMPARE(actionNames(m_form->mnuPopCat()->actions()),
                 (QStringList{"mnuPopCatNewDoc", "mnuPopCatDel", "mnuPopCatEdit"}));
        QCOMPARE(m_form->mnuPopUp()->title(), QStringLiteral("PopDoc"));
        QCOMPARE(m_form->mnuPopCat()->title(), QStringLiteral("PopCat"));
        // The pop-ups are not on the menu bar.
        for (const QAction *action : m_form->menuBar()->actions())
            QVERIFY(action->menu() != m_form->mnuPopUp() && action->menu() != m_form->mnuPopCat());
    }

    void toolbarButtons()
    {
        struct Button {
            const char *key;  // "" for a separator without key
            bool separator;
            int picture;
            const char *tip;
            bool enabled;
        };
        // The place in this table is the place on the bar. For separators the picture, tip and
        // enabled fields are only fillers, as the loop skips them.
        const Button buttons[] = {
            {"btnNewDocument", false, 1, "New Document (Ctrl+N)", true},
            {"btnOpen", false, 2, "Open Document (Ctrl+O)", false},
            {"firstSep", true, 0, "", true},
            {"btnCopy", false, 3, "Copy Document (Ctrl+C)", false},
            {"btnMove", false, 15, "Move Document (Ctrl+M)", false},
            {"btnDelete", false, 4, "Delete Document (Del)", false},
            {"btnPrint", false, 14, "Print (Ctrl+P)", false},
            {"", true, 0, "", true},
            {"btnDetails", false, 5, "Show Details (F3)", false},
            {"btnProperties", false, 6, "Properties (F4)", false},
            {"", true, 0, "", true},
            {"btnView", false, 10, "View Type", true},
            {"secsepar", true, 0, "", true},
            {"btnNewCat", false, 13, "New Category", true},
            {"btnNewContact", false, 12, "New Contact", true},
            {"sep12", true, 0, "", true},
            {"btnContacts", false, 11, "Address Book", true},
            {"btnSepar3", true, 0, "", true},
        };
        ToolBar *bar = m_form->Toolbar1();
        // Checked first, because the loop below asks the bar for 18 positions.
        QCOMPARE(bar->buttonCount(), 18);
        for (int i = 0; i < 18; ++i) {
            const Button &expected = buttons[i];
            // buttonAt() counts from 1, the table from 0.
            QAction *button = bar->buttonAt(i + 1);
            // Tells in a failure which button is meant, for example 4 btnCopy. The number is
            // needed because two of the separators have an empty key.
            const QByteArray where = QByteArray::number(i + 1) + ' ' + expected.key;
            QVERIFY2(ToolBar::keyOf(button) == QLatin1String(expected.key), where);
            QVERIFY2(button->isSeparator() == expected.separator, where);
            if (expected.separator)
                continue;
            QVERIFY2(ToolBar::imageOf(button) == expected.picture, where);
            // The picture number alone does not show that the button really received an icon.
            QVERIFY2(!button->icon().isNull(), where);
            QVERIFY2(button->toolTip() == QLatin1String(expected.tip), where);
            QVERIFY2(button->isEnabled() == expected.enabled, where);
        }
        // The drop-down has its own action names, such as btnLarge, although its items switch the
        // same views as mnuLargeIcons and its neighbours.
        QMenu *menu = bar->button(QStringLiteral("btnView"))->menu();
        QVERIFY(menu);
        QCOMPARE(actionNames(menu->actions()), (QStringList{"btnLarge", "btnSmall", "btnList", "btnDetailsV"}));
        const QStringList captions{"Lar&ge", "&Small", "&List", "&Details"};
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(menu->actions().at(i)->text(), captions[i]);
        // The direction box and the date pickers come after the buttons.
        const QList<QAction *> actions = bar->actions();
        // This list counts from 0, so index 18 is the first action after the 18 buttons.
        QCOMPARE(bar->widgetForAction(actions.at(18)), static_cast<QWidget *>(m_form->cboDirection()));
        // The 18 buttons, the direction box and one action for each of the two pickers.
        QCOMPARE(actions.size(), 21);
    }

    void viewModesFromMenuAndDropDown_data()
    {
        QTest::addColumn<bool>("fromDropDown");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("mode");
        // The place in this list is the expected view number: index 2, for instance, is mnuList
        // and btnList. The pairs must keep this order.
        const QList<QPair<QString, QString>> modes = {
            {"mnuLargeIcons", "btnLarge"}, {"mnuSmallIcons", "btnSmall"}, {"mnuList", "btnList"}, {"mnuDetails", "btnDetailsV"}};
        // Each mode is chosen once from the menu and once from the drop-down, which gives eight
        // rows.
        for (int mode = 0; mode < 4; ++mode) {
            QTest::addRow("menu %d", mode) << false << modes[mode].first << mode;
            QTest::addRow("drop-down %d", mode) << true << modes[mode].second << mode;
        }
    }
    void viewModesFromMenuAndDropDown()
    {
        QFETCH(bool, fromDropDown);
        QFETCH(QString, item);
        QFETCH(int, mode);
        // Start from another mode so that every choice is a change.
        m_form->menuItem(mode == 1 ? QStringLiteral("mnuList") : QStringLiteral("mnuSmallIcons"))->trigger();
        // Filled after the first switch, so the rows are already there when the switch under test
        // happens.
        fillDocuments(*m_form->ListDokSarasas());
        if (fromDropDown)
            m_form->Toolbar1()->button(QStringLiteral("btnView"))->menu()->findChild<QAction *>(item)->trigger();
        else
            m_form->menuItem(item)->trigger();
        // One choice has to change both lists; the related list has no mode of its own.
        QCOMPARE(int(m_form->ListDokSarasas()->view()), mode);
        QCOMPARE(int(m_form->ListSusieti()->view()), mode);
        const QStringList viewItems{"mnuLargeIcons", "mnuSmallIcons", "mnuList", "mnuDetails"};
        // Exactly one of the four may be checked, so the mark of the starting mode must have been
        // taken away.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(m_form->menuItem(viewItems[i])->isChecked(), i == mode);
        // Rows and columns stay.
        QCOMPARE(m_form->ListDokSarasas()->count(), 3);
        QCOMPARE(m_form->ListDokSarasas()->columnCount(), 5);
    }

    void viewTypeButtonItselfDoesNothingAndKeysIgnoreCase()
    {
        // The click below is aimed by the button's height, which is settled only once the window
        // has been laid out.
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        ToolBar *bar = m_form->Toolbar1();
        auto *view = qobject_cast<QToolButton *>(bar->widgetForAction(bar->button(QStringLiteral("btnView"))));
        QSignalSpy clicks(bar, &ToolBar::buttonClick);
        // A point near the left edge, to press the button itself and not the arrow of its
        // drop-down.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(4, view->height() / 2));
        // Proves that the click arrived; without this the unchanged view below would mean nothing.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(m_form->ListDokSarasas()->view(), ListView::lvwReport);
        QVERIFY(m_form->menuItem(QStringLiteral("mnuDetails"))->isChecked());
        QVERIFY(MessageBoxScript::shown().isEmpty());

        // The handler is called directly, with keys the drop-down does not carry in this form: one
        // in upper case, which still works, and one unknown, which leaves the view as it was.
        m_form->Toolbar1_ButtonMenuClick(QStringLiteral("BTNSMALL"));
        QCOMPARE(m_form->ListSusieti()->view(), ListView::lvwSmallIcon);
        m_form->Toolbar1_ButtonMenuClick(QStringLiteral("btnNothing"));
        QCOMPARE(m_form->ListSusieti()->view(), ListView::lvwSmallIcon);
    }

    void sortItemsActAsHeaderClicks()
    {
        ListView *documents = m_form->ListDokSarasas();
        fillDocuments(*documents);
        QAction *byDate = m_form->menuItem(QStringLiteral("mnubyDate"));
        byDate->trigger();
        // Date is the fourth column, and sort keys count from 0.
        QCOMPARE(documents->sortKey(), 3);
        QCOMPARE(firstColumn(*documents), (QStringList{"Letter", "Invoice", "Offer"}));
        // Choosing the same column again reverses the order.
        byDate->trigger();
        QCOMPARE(documents->sortOrder(), ListView::lvwDescending);
        QCOMPARE(firstColumn(*documents), (QStringList{"Offer", "Invoice", "Letter"}));
        // Another column starts ascending again; a refill keeps the sort.
        m_form->menuItem(QStringLiteral("mnubyName"))->trigger();
        QCOMPARE(documents->sortKey(), 0);
        QCOMPARE(documents->sortOrder(), ListView::lvwAscending);
        fillDocuments(*documents, QStringLiteral("Category"));
        // Unsorted, the refilled rows would read Offer, Letter, Invoice.
        QCOMPARE(firstColumn(*documents), (QStringList{"Invoice", "Letter", "Offer"}));
        // In the one-contact layout the third column is "Category".
        m_form->menuItem(QStringLiteral("mnubyCorrespondent"))->trigger();
        QCOMPARE(documents->sortKey(), 2);
        // column() counts from 1, so column 3 is the one with sort key 2. The sort item goes by
        // position, whatever the caption says.
        QCOMPARE(documents->column(3).caption, QStringLiteral("Category"));
        QCOMPARE(firstColumn(*documents), (QStringList{"Letter", "Invoice", "Offer"}));
        QVERIFY(MessageBoxScript::shown().isEmpty());
        // The related list is not sorted by these items.
        QVERIFY(!m_form->ListSusieti()->sorted());
    }

    void sortItemForAMissingColumnFailsAndChangesNothing()
    {
        ListView *documents = m_form->ListDokSarasas();
        {
            // The inner scope closes the batch before an item is triggered.
            ListView::Batch batch(*documents);
            documents->clear();
            documents->clearColumns();
            // One column with one placeholder row, as the list looks when there are no documents
            // to show.
            documents->addColumn(QStringLiteral("Documents"), 9000);
            documents->addItem({QStringLiteral("There aren't any data to display!"), {}, QStringLiteral("Empty"), {}, {}, {}});
        }
        // These items need the second, third and fourth columns, none of which exists here.
        for (const char *item : {"mnubyRegIndex", "mnubyCorrespondent", "mnubyDate"})
            m_form->menuItem(QLatin1String(item))->trigger();
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.first().text, QStringLiteral("Index out of bounds"));
        // The failure must come before any change; an item that switched sorting on and only then
        // failed would be caught here.
        QVERIFY(!documents->sorted());
        QCOMPARE(documents->sortKey(), 0);
        QCOMPARE(documents->count(), 1);
        // The description is the first column, which exists even in this layout, so the item sorts
        // without a message.
        m_form->menuItem(QStringLiteral("mnubyName"))->trigger();
        QVERIFY(documents->sorted());
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void shortcutsActOnlyWhileTheirItemIsEnabled_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("keys");
        // The rows are shortcuts of items that start disabled. Items that start enabled, such as
        // mnuNew with Ctrl+N, would fail the first half of the test.
        QTest::newRow("open") << "mnuOpen" << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("copy") << "mnuCopy" << QKeySequence(Qt::CTRL | Qt::Key_C);
        QTest::newRow("move") << "mnuMove" << QKeySequence(Qt::CTRL | Qt::Key_M);
        QTest::newRow("delete") << "mnuDelete" << QKeySequence(Qt::Key_Delete);
        QTest::newRow("print") << "mnuPrint" << QKeySequence(Qt::CTRL | Qt::Key_P);
        QTest::newRow("details") << "mnuShowDetails" << QKeySequence(Qt::Key_F3);
        QTest::newRow("properties") << "mnuProperties" << QKeySequence(Qt::Key_F4);
    }
    void shortcutsActOnlyWhileTheirItemIsEnabled()
    {
        QFETCH(QString, item);
        QFETCH(QKeySequence, keys);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // Shortcuts are matched for the active window and the widget with the focus, so both are
        // set up before a key is sent.
        m_form->activateWindow();
        m_form->ListDokSarasas()->reportView()->setFocus();
        QAction *action = m_form->menuItem(item);
        // Watching the action and not its effect keeps the result independent of what the item
        // does when no document is selected.
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keySequence(m_form->ListDokSarasas()->reportView(), keys);
        // This is the count while the item is still disabled; the spy goes on counting, so the 1
        // below comes from the second key press alone.
        QCOMPARE(triggered.count(), 0);
        // Enabled by hand, which saves selecting a document first.
        action->setEnabled(true);
        QTest::keySequence(m_form->ListDokSarasas()->reportView(), keys);
        QCOMPARE(triggered.count(), 1);
    }

    void printSetupShowsThePrinterDialog()
    {
        DialogScript::begin();
        // The answer has to be queued before the item is triggered, because the dialog has come
        // and gone by the time trigger() returns.
        DialogScript::queuePrinter(true);
        m_form->menuItem(QStringLiteral("mnuPrintSetup"))->trigger();
        // Taken before end() closes the script.
        const QList<DialogScript::Shown> shown = DialogScript::takeShown();
        DialogScript::end();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, QStringLiteral("printer"));
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void exitClosesTheWindow()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->menuItem(QStringLiteral("mnuExit"))->trigger();
        // Exit closes the window but must leave the form object alive: it is asked for its
        // visibility here, and cleanup() destroys it later through m_form.
        QVERIFY(!m_form->isVisible());
    }
};

PM_TEST(Form2MenusTest)
#include "test_form2_menus.moc"
