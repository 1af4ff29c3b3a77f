/*
 * Tests the filling of the document list, the name lookups behind its cells and the switching of
 * the document commands. The list tests put documents, contacts and categories in a test register,
 * point the options at it and only then build a Form2, because the form already lists rows once it
 * is built. The list functions take no form argument, so their effect is read back from the form's
 * list, status bar and commands and from globals such as glDocumentID, gsDocFilePath and
 * gbListHasItems. A test therefore sets those globals after the form exists and before the call it
 * checks.
 */
#include "support/testmain.h"

#include "docfixture.h"

#include "browser/doclist.h"
#include "browser/docqueries.h"
#include "browser/form2.h"
#include "core/selection.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"

#include <QAction>
#include <QTest>

using testing::moment;
using testing::rowTexts;

namespace {
// The text expected in a cell whose value is Null or whose contact or category can't be found.
const QString kMarker = QStringLiteral("*_*_*_*");

// Joins caption and width, as in "Date 1500", so that one comparison covers the number, order,
// captions and widths of the columns. Columns count from 1.
QStringList columns(const ListView &list)
{
    QStringList captions;
    for (int i = 1; i <= list.columnCount(); ++i)
        captions << QStringLiteral("%1 %2").arg(list.column(i).caption).arg(list.column(i).width);
    return captions;
}

QString countText(const Form2 &form)
{
    return form.StatusBar1()->panel(1)->text();
}

const QStringList kSenderColumns{"Doc. description 2000", "Reg.index 1300", "Sender/Receiver 1800", "Date 1500",
                                 "Notes 2000"};
// Differs from the sender layout in the third caption alone, so a comparison with either list
// tells which layout is in use.
const QStringList kCategoryColumns{"Doc. description 2000", "Reg.index 1300", "Category 1800", "Date 1500",
                                   "Notes 2000"};

// The document commands with whether each is enabled.
QStringList commandStates(const Form2 &form)
{
    // A bool goes through arg as a number, which gives "mnuOpen=1" or "mnuOpen=0". The menu items
    // come first and the toolbar buttons after them; the other helpers take their names and order
    // from here, so a new command needs adding only in these two lists.
    QStringList states;
    for (const char *name : {"mnuOpen", "mnuCopy", "mnuMove", "mnuDelete", "mnuPrint", "mnuRelated",
                             "mnuShowDetails", "mnuProperties", "mnuPopOpen", "mnuPopCopy", "mnuPopDelete",
                             "mnuPopPrint", "mnuPopRelated", "mnuPopDetails", "mnuPopProperties"})
        states << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(form.menuItem(QLatin1String(name))->isEnabled());
    for (const char *key : {"btnOpen", "btnCopy", "btnMove", "btnDelete", "btnPrint", "btnDetails", "btnProperties"})
        states << QStringLiteral("%1=%2").arg(QLatin1String(key)).arg(form.Toolbar1()->button(QLatin1String(key))->isEnabled());
    return states;
}

void setAllCommands(Form2 &form, bool enabled)
{
    // Tests switch all commands on with this before a call that should switch them off; otherwise
    // commands that were already off would let the check pass.
    for (QString state : commandStates(form)) {
        const QString name = state.section(QLatin1Char('='), 0, 0);
        // The names mix menu items and buttons. A name for which menuItem gives null is looked up
        // on the toolbar.
        if (QAction *item = form.menuItem(name))
            item->setEnabled(enabled);
        else
            form.Toolbar1()->button(name)->setEnabled(enabled);
    }
}

// Builds the expected value for a comparison with commandStates: the same names in the same order,
// with each value replaced by 1 or 0.
QStringList allStates(const Form2 &form, bool enabled)
{
    QStringList states = commandStates(form);
    for (QString &state : states)
        state = state.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + QString::number(enabled);
    return states;
}
}

// Qt Test runs init and cleanup around each test function and again for each of its data rows, so
// no row builds on the register of another. A slot ending in _data supplies the rows for the slot
// of the same name.
class DocListTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { testing::beginDataTest(); }
    void cleanup() { testing::endDataTest(); }

    // Rows in the sender layout: texts, Null markers, keys, tags, icons, the
    // count; a fill that finds rows keeps the selected document.
    void senderRows_data() { testing::addProviderRows(); }
    void senderRows()
    {
        PM_TEST_REGISTER(reg);
        const qint32 adams = reg.addContact(QStringLiteral("Adams"));
        const qint32 full = reg.addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Contract")},
                                             {QStringLiteral("DokRegistracIndeksas"), QStringLiteral("LT-20011105/1")},
                                             {QStringLiteral("ContactID"), adams},
                                             {QStringLiteral("DokRegistracData"), moment(2001, 11, 5)},
                                             {QStringLiteral("DokPastaba"), QStringLiteral("signed")},
                                             {QStringLiteral("RastoKel"), QStringLiteral("/docs/contract.odt")}});
        // Only the date is set, so the other cells must show the marker. The time of 14:30 is
        // there to show that it reaches the Date cell.
        const qint32 bare = reg.addDocument({{QStringLiteral("DokRegistracData"), moment(2001, 11, 6, 14, 30)}});
        // No contact is added under 9999, so the sender can't be resolved and its cell must show
        // the marker, just as for a document without a contact.
        const qint32 orphan = reg.addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Orphan")},
                                               {QStringLiteral("ContactID"), 9999}});
        testing::pointOptionsAt(reg);
        Form2 form;
        const ListView &list = *form.ListDokSarasas();
        // Set after the form is built, so its own filling can't disturb them. The selection must
        // come through the call unchanged, while the flag starts false so that a true afterwards
        // can only come from the call.
        glDocumentID = 42;
        gsDocFilePath = QStringLiteral("/docs/chosen.odt");
        gbListHasItems = false;
        ListCategoryDocuments(0, 0);

        QCOMPARE(columns(list), kSenderColumns);
        QVERIFY(!list.hideColumnHeaders());
        // The rows are expected by date and not in the order they were added: the orphan without a
        // date first, then 5 November, then 6 November.
        QCOMPARE(list.count(), 3);
        const ListItem &orphanRow = list.item(1);
        QCOMPARE(orphanRow.text, QStringLiteral("Orphan"));
        // The text holds the first column and subItems the other four, so subItems index 0 is
        // Reg.index and index 3 is Notes.
        QCOMPARE(orphanRow.subItems, (QStringList{kMarker, kMarker, kMarker, kMarker}));
        QCOMPARE(orphanRow.key, QStringLiteral("a %1").arg(orphan));
        const ListItem &fullRow = list.item(2);
        QCOMPARE(fullRow.text, QStringLiteral("Contract"));
        // The stored moment was given no time of day, and its cell must read the same as a plain
        // date.
        QCOMPARE(fullRow.subItems, (QStringList{"LT-20011105/1", "Adams", Runtime::DateText(QDate(2001, 11, 5)),
                                                "signed"}));
        QCOMPARE(fullRow.key, QStringLiteral("a %1").arg(full));
        QCOMPARE(fullRow.tag, QVariant(QStringLiteral("/docs/contract.odt")));
        QCOMPARE(fullRow.icon, QStringLiteral("pctEmpty"));
        QCOMPARE(fullRow.smallIcon, QStringLiteral("pctEmpty"));
        const ListItem &bareRow = list.item(3);
        QCOMPARE(bareRow.text, kMarker);
        QCOMPARE(bareRow.subItems,
                 (QStringList{kMarker, kMarker, Runtime::DateText(moment(2001, 11, 6, 14, 30)), kMarker}));
        // The comparison above uses DateText on both sides and would still hold if DateText
        // dropped the time. Looking for the minutes rules that out.
        QVERIFY(bareRow.subItems.at(2).contains(QLatin1String("30")));
        QCOMPARE(bareRow.key, QStringLiteral("a %1").arg(bare));
        // Null as stored, not Empty.
        QVERIFY(bareRow.tag.isValid() && bareRow.tag.isNull());
        QCOMPARE(bareRow.icon, QStringLiteral("pctEmpty"));

        QCOMPARE(countText(form), QStringLiteral("3 object(s)"));
        QVERIFY(gbListHasItems);
        QCOMPARE(glDocumentID, 42);
        QCOMPARE(gsDocFilePath, QStringLiteral("/docs/chosen.odt"));
    }

    // Nothing found: the one column, the placeholder, no selected document,
    // every document command off, the pop-up's included.
    void emptyState_data() { testing::addProviderRows(); }
    void emptyState()
    {
        PM_TEST_REGISTER(reg);
        reg.addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Inner")}, {QStringLiteral("KryptisID"), 1}});
        testing::pointOptionsAt(reg);
        Form2 form;
        const ListView &list = *form.ListDokSarasas();
        // Nothing has been called yet: the form filled the list while it was being built.
        QCOMPARE(rowTexts(list), QStringList{"Inner"});
        glDocumentID = 3;
        gsDocFilePath = QStringLiteral("/docs/inner.odt");
        setAllCommands(form, true);

        // The only document has KryptisID 1, so 2 finds nothing, while the later call with 1 finds
        // it again.
        ListCategoryDocuments(0, 2);
        QCOMPARE(columns(list), QStringList{"Documents 9000"});
        QCOMPARE(list.count(), 1);
        const ListItem &placeholder = list.item(1);
        QCOMPARE(placeholder.text, QStringLiteral("There aren't any data to display!"));
        QCOMPARE(placeholder.key, QStringLiteral("Empty"));
        QVERIFY(placeholder.subItems.isEmpty());
        QVERIFY(placeholder.tag.isNull());
        QVERIFY(placeholder.icon.isEmpty());
        QCOMPARE(countText(form), QStringLiteral("0 object(s)"));
        QCOMPARE(glDocumentID, 0);
        QVERIFY(gsDocFilePath.isEmpty());
        QVERIFY(!gbListHasItems);
        QCOMPARE(commandStates(form), allStates(form, false));

        // Rows again after the placeholder.
        ListCategoryDocuments(0, 1);
        QCOMPARE(rowTexts(list), QStringList{"Inner"});
        // The single wide column must give way to the five normal ones again.
        QCOMPARE(columns(list), kSenderColumns);
    }

    // The letter keeps names whose first character, upper-cased, is the
    // plain letter; a result with none of them leaves an empty list that is
    // not the empty state.
    void letterSelection_data() { testing::addProviderRows(); }
    void letterSelection()
    {
        PM_TEST_REGISTER(reg);
        int day = 1;
        // Under S only "sam" and "Smith" qualify: the second name starts with S with a caron,
        // which is not the plain letter, and the third with a space. The titles are trimmed, so a
        // filter on the title instead of the contact name would wrongly bring in "Sven".
        for (const char *name : {"sam", "\u0160arka", " Sven", "Smith", "Adams"}) {
            reg.addDocument({{QStringLiteral("DokAntraste"), QString::fromUtf8(name).trimmed()},
                             {QStringLiteral("ContactID"), reg.addContact(QString::fromUtf8(name))},
                             {QStringLiteral("DokRegistracData"), moment(2001, 11, day++)}});
        }
        // Has no contact and so no first letter; it must not turn up under any letter tried here.
        reg.addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Nobody's")}});
        testing::pointOptionsAt(reg);
        Form2 form;
        const ListView &list = *form.ListDokSarasas();

        ListByLetter('S', 0);
        QCOMPARE(rowTexts(list), (QStringList{"sam", "Smith"}));
        QCOMPARE(columns(list), kSenderColumns);
        QCOMPARE(countText(form), QStringLiteral("2 object(s)"));

        // None of the names starts with Q. Unlike the empty state, this result keeps the sender
        // columns, adds no placeholder row and sets the flag to true, which is why the flag is
        // cleared first.
        gbListHasItems = false;
        ListByLetter('Q', 0);
        QCOMPARE(list.count(), 0);
        QCOMPARE(columns(list), kSenderColumns);
        QCOMPARE(countText(form), QStringLiteral("0 object(s)"));
        QVERIFY(gbListHasItems);
    }

    // One contact: only its rows, in the category layout with the category's
    // name, the marker for none and for a category that is gone.
    void oneContact_data() { testing::addProviderRows(); }
    void oneContact()
    {
        PM_TEST_REGISTER(reg);
        const qint32 adams = reg.addContact(QStringLiteral("Adams"));
        const qint32 baker = reg.addContact(QStringLiteral("Baker"));
        const qint32 letters = reg.addCategory(QStringLiteral("Letters"));
        // An invalid QVariant as contact or category stands for a document that has none. The day
        // fixes the place of the row in the list.
        const auto add = [&](const char *title, const QVariant &contact, const QVariant &category, int day) {
            reg.addDocument({{QStringLiteral("DokAntraste"), QLatin1String(title)},
                             {QStringLiteral("ContactID"), contact},
                             {QStringLiteral("KategID"), category},
                             {QStringLiteral("DokRegistracData"), moment(2001, 11, day)}});
        };
        add("Filed", adams, letters, 1);
        add("Unfiled", adams, QVariant(), 2);
        // No category is added under 777, which stands for one that has been removed.
        add("Category gone", adams, 777, 3);
        add("Baker's", baker, letters, 4);
        add("Nobody's", QVariant(), letters, 5);
        add("Filed again", adams, letters, 6);
        testing::pointOptionsAt(reg);
        Form2 form;
        const ListView &list = *form.ListDokSarasas();

        // The contact is passed through this global and not as an argument, so it must be set
        // before the call.
        glContactID = adams;
        ListByContact(0);
        QCOMPARE(columns(list), kCategoryColumns);
        // Days 1, 2, 3 and 6 remain; day 4 belongs to Baker and day 5 to no contact.
        QCOMPARE(rowTexts(list), (QStringList{"Filed", "Unfiled", "Category gone", "Filed again"}));
        QStringList categories;
        // Rows count from 1 but subItems from 0, so index 1 is the third column, Category.
        for (int i = 1; i <= list.count(); ++i)
            categories << list.item(i).subItems.at(1);
        QCOMPARE(categories, (QStringList{"Letters", kMarker, kMarker, "Letters"}));
        QCOMPARE(countText(form), QStringLiteral("4 object(s)"));
        // A missing category must show up as the marker only, without a message to the user.
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    // Crosses the providers with two tables and four kinds of id, which makes eight rows for each
    // provider. The id is given as a word because the real number is known only after the test has
    // inserted its rows.
    void nameLookups_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("id");  // "row", "unnamed", "gone" or "null"
        QTest::addColumn<QString>("expected");
        for (const QString &p : testing::providers()) {
            for (const char *table : {"contact", "category"}) {
                const QByteArray name(table);
                testing::newProviderRow(p, name + ": named") << table << "row" << "\u0104\u017Euolas";
                testing::newProviderRow(p, name + ": without a name") << table << "unnamed" << kMarker;
                testing::newProviderRow(p, name + ": gone") << table << "gone" << kMarker;
                testing::newProviderRow(p, name + ": Null id") << table << "null" << kMarker;
            }
        }
    }
    void nameLookups()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(QString, table);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        testing::pointOptionsAt(reg);
        const bool contact = table == "contact";
        const QString title = QStringLiteral("\u0104\u017Euolas");
        const qint32 named = contact ? reg.addContact(title) : reg.addCategory(title);
        // Fills a column other than the name, so the row exists but its name is Null.
        const qint32 unnamed = contact ? reg.insert(QStringLiteral("tbl_Contacts"), {{QStringLiteral("City"), QStringLiteral("Vilnius")}})
                                       : reg.insert(QStringLiteral("tbl_Document_Categories"), {{QStringLiteral("Mnemonic"), QStringLiteral("X")}});
        // The sum lies above both ids in use: with ids 1 and 2 it gives 103, which no row has.
        const QVariant value = id == "row" ? QVariant(named) : id == "unnamed" ? QVariant(unnamed)
                             : id == "gone" ? QVariant(named + unnamed + 100) : QVariant();
        QCOMPARE(contact ? GetContactName(value) : GetCategoryName(value), expected);
    }

    void nullToMarker()
    {
        QCOMPARE(NullToMarker(QVariant()), QVariant(kMarker));
        // A null that carries a type must be treated like a QVariant without one.
        QCOMPARE(NullToMarker(QVariant(QMetaType(QMetaType::QString))), QVariant(kMarker));
        // An empty string and a zero are values, not Null, and must come back unchanged.
        QCOMPARE(NullToMarker(QVariant(QString(""))), QVariant(QString("")));
        QCOMPARE(NullToMarker(QVariant(0)), QVariant(0));
    }

    // The commands by the selected path: without a file only Delete (menu,
    // pop-up and button) and the Details button stay on; New Related and
    // Show Details are the row clicks', and their pop-up twins follow them.
    void enableByPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("rowItems");  // mnuRelated and mnuShowDetails as a row click set them
        QTest::addColumn<QStringList>("enabled");
        // Covers the whole of commandStates except mnuRelated, mnuShowDetails and their two pop-up
        // twins, which depend on the row clicked.
        const QStringList withFile{"mnuOpen", "mnuCopy", "mnuMove", "mnuDelete", "mnuPrint", "mnuProperties",
                                   "mnuPopOpen", "mnuPopCopy", "mnuPopDelete", "mnuPopPrint", "mnuPopProperties",
                                   "btnOpen", "btnCopy", "btnMove", "btnDelete", "btnPrint", "btnDetails",
                                   "btnProperties"};
        QTest::newRow("file, document row") << "/docs/a.odt" << true
                                            << withFile + QStringList{"mnuRelated", "mnuShowDetails", "mnuPopRelated", "mnuPopDetails"};
        // The Details button is expected on although Show Details is off, so the button does not
        // follow the menu item as the pop-up twin does.
        QTest::newRow("file, row items off") << "/docs/a.odt" << false << withFile;
        QTest::newRow("no file") << "" << true
                                 << QStringList{"mnuDelete", "mnuRelated", "mnuShowDetails", "mnuPopDelete", "mnuPopRelated",
                                                "mnuPopDetails", "btnDelete", "btnDetails"};
    }
    void enableByPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, rowItems);
        QFETCH(QStringList, enabled);
        // The commands depend on the path and not on stored data, so one provider is enough here.
        testing::TestRegister reg(QStringLiteral("SQLite"));
        testing::pointOptionsAt(reg);
        Form2 form;
        setAllCommands(form, true);
        // Must come after setAllCommands, which would overwrite both. The pop-up twins are still
        // on at this point, so with rowItems false the call has to switch them off itself.
        form.menuItem(QStringLiteral("mnuRelated"))->setEnabled(rowItems);
        form.menuItem(QStringLiteral("mnuShowDetails"))->setEnabled(rowItems);
        gsDocFilePath = path;
        EnableDocumentCommands();
        // Only the names are kept from the current states; each value is replaced, so a command
        // missing from the enabled column is expected to be off.
        QStringList expected = commandStates(form);
        for (QString &state : expected) {
            const QString name = state.section(QLatin1Char('='), 0, 0);
            state = name + QLatin1Char('=') + QString::number(enabled.contains(name));
        }
        QCOMPARE(commandStates(form), expected);

        // Every data row leaves some commands on, so this call has something to switch off.
        DisableDocumentCommands();
        QCOMPARE(commandStates(form), allStates(form, false));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included here,
// after the class definition.
PM_TEST(DocListTest)
#include "test_doclist.moc"
