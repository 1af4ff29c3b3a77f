/*
 * Checks which documents the list routines put into the main form's document list, in which order,
 * and how that list reacts to the direction box, the Filter option and the two date pickers. Each
 * test fills a test register with the fixed documents of Register, points the options at it and
 * only then builds a Form2, so that the form works on that data. The selection travels through
 * globals such as glCategoryID, glContactID and giContactLetter, which a test sets before the step
 * that refills the list. Results are read back as row texts, and message boxes through
 * MessageBoxScript.
 */
#include "support/testmain.h"

#include "docfixture.h"

#include "browser/datefilter.h"
#include "browser/docqueries.h"
#include "browser/form2.h"
#include "core/selection.h"
#include "platform/datepicker.h"
#include "platform/messagebox.h"

#include <QComboBox>
#include <QTest>

using testing::moment;
using testing::rowTexts;

namespace {
// Documents around the range 1 November 2001 to 1 December 2001.
struct Register {
    // The dates sit on and next to both ends of the range: 31 October and 2 December are just
    // outside, 1 November and 1 December just inside. Before and Undated are added last although a
    // list shows them first, so a routine that returned the order of insertion would fail.
    // Categories and contacts come first because the documents need their ids.
    explicit Register(const testing::TestRegister &reg)
    {
        catA = reg.addCategory(QStringLiteral("Letters"));
        catB = reg.addCategory(QStringLiteral("Orders"));
        subA1 = reg.addSubCategory(catA, QStringLiteral("Private"));
        subA2 = reg.addSubCategory(catA, QStringLiteral("Public"));
        adams = reg.addContact(QStringLiteral("Adams"));
        smith = reg.addContact(QStringLiteral("Smith"));
        // In lower case, so that a search for the letter S finds it only if case is ignored.
        sam = reg.addContact(QStringLiteral("sam"));
        // Starts with a national letter that a search for S must not match, which keeps its
        // document, Mid, out of the letter lists.
        sarunas = reg.addContact(QStringLiteral("\u0160ar\u016Bnas"));
        add(reg, "Start day", catA, 0, 1, moment(2001, 11, 1), adams);
        add(reg, "Smith note", catB, 0, 2, moment(2001, 11, 10), smith);
        add(reg, "Mid", catA, subA1, 2, moment(2001, 11, 15, 9, 30), sarunas);
        add(reg, "Other sub", catA, subA2, 2, moment(2001, 11, 20), adams);
        add(reg, "End day", catA, subA1, 2, moment(2001, 12, 1), sam);
        add(reg, "After", catA, 0, 2, moment(2001, 12, 2), smith);
        add(reg, "Before", catB, 0, 2, moment(2001, 10, 31), adams);
        // Has neither date nor contact: it leads the unfiltered list but must not turn up in a
        // list by range, letter or contact.
        add(reg, "Undated", catB, 0, 4, QVariant(), QVariant());
    }

    // A sub of 0 stands for no subcategory, and a null QVariant for no date or no contact.
    static void add(const testing::TestRegister &reg, const char *title, qint32 category, qint32 sub,
                    qint32 direction, const QVariant &date, const QVariant &contact)
    {
        reg.addDocument({{QStringLiteral("DokAntraste"), QString::fromUtf8(title)},
                         {QStringLiteral("KategID"), category},
                         {QStringLiteral("SubKategID"), sub},
                         {QStringLiteral("KryptisID"), direction},
                         {QStringLiteral("DokRegistracData"), date},
                         {QStringLiteral("ContactID"), contact}});
    }

    // Turns the short names of the data rows into ids, which are known only once the register is
    // filled. Other names give 0, which the list routines take as no restriction: rows with an
    // empty selection expect documents of both categories.
    qint32 category(const QString &name) const { return name == "A" ? catA : name == "B" ? catB : 0; }
    qint32 subCategory(const QString &name) const { return name == "A1" ? subA1 : name == "A2" ? subA2 : 0; }
    // There is no entry for sarunas, so a row that selected it would get 0.
    qint32 contact(const QString &name) const
    {
        return name == "Adams" ? adams : name == "Smith" ? smith : name == "sam" ? sam : 0;
    }

    qint32 catA, catB, subA1, subA2, adams, smith, sam, sarunas;
};

// An empty result still shows one row with this text, so a test that expects no documents has to
// expect this list.
const QStringList kEmpty{QStringLiteral("There aren't any data to display!")};
}

// QtTest runs each test once per row of the _data function with the same name, and init() and
// cleanup() surround every such run.
class DocQueriesTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { testing::beginDataTest(); }
    void cleanup() { testing::endDataTest(); }

    // Every list routine: which documents, in which order, for a selection,
    // a direction, the option Filter and the range 1.11.2001 - 1.12.2001.
    void listRoutines_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("selection");  // category, subcategory, letter or contact
        QTest::addColumn<QString>("subCategory");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QStringList>("expected");
        // Ascending by date. The other expectations keep this order and only leave titles out.
        const QStringList all{"Undated", "Before", "Start day", "Smith note", "Mid", "Other sub", "End day", "After"};
        const QStringList inRange{"Start day", "Smith note", "Mid", "Other sub", "End day"};
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "every document, undated first") << "category" << "0" << "" << "" << 0 << all;
            testing::newProviderRow(p, "filter on: both ends of the range") << "category" << "1" << "" << "" << 0 << inRange;
            testing::newProviderRow(p, "period routine with filter off") << "categoryInPeriod" << "0" << "" << "" << 0 << inRange;
            // Letters holds five documents; direction 2 drops Start day, whose direction is 1.
            testing::newProviderRow(p, "category and direction") << "category" << "0" << "A" << "" << 2
                                                                  << QStringList{"Mid", "Other sub", "End day", "After"};
            testing::newProviderRow(p, "category, direction, filter on") << "category" << "1" << "A" << "" << 2
                                                                          << QStringList{"Mid", "Other sub", "End day"};
            testing::newProviderRow(p, "direction alone opens the clause") << "category" << "0" << "" << "" << 4
                                                                            << QStringList{"Undated"};
            testing::newProviderRow(p, "subcategory") << "sub" << "0" << "A" << "A1" << 0 << QStringList{"Mid", "End day"};
            testing::newProviderRow(p, "subcategory in period, direction") << "subInPeriod" << "0" << "A" << "A1" << 2
                                                                            << QStringList{"Mid", "End day"};
            // The subcategory holds just Other sub. Its date is in range but its direction is 2,
            // so asking for direction 1 leaves nothing.
            testing::newProviderRow(p, "subcategory, filter on") << "sub" << "1" << "A" << "A2" << 1 << kEmpty;
            testing::newProviderRow(p, "nothing found") << "category" << "0" << "B" << "" << 1 << kEmpty;
            // Smith has Smith note and After, sam has End day.
            testing::newProviderRow(p, "letter, any case, not the national letter")
                << "letter" << "0" << "S" << "" << 0 << QStringList{"Smith note", "End day", "After"};
            testing::newProviderRow(p, "letter and direction, filter on") << "letter" << "1" << "S" << "" << 2
                                                                           << QStringList{"Smith note", "End day"};
            testing::newProviderRow(p, "letter in period") << "letterInPeriod" << "0" << "S" << "" << 0
                                                            << QStringList{"Smith note", "End day"};
            testing::newProviderRow(p, "one contact") << "contact" << "0" << "Adams" << "" << 0
                                                       << QStringList{"Before", "Start day", "Other sub"};
            // Of the three documents of Adams, Before fails the range and Start day the direction,
            // so both conditions must apply together.
            testing::newProviderRow(p, "one contact, direction, filter on") << "contact" << "1" << "Adams" << "" << 2
                                                                             << QStringList{"Other sub"};
            testing::newProviderRow(p, "one contact in period") << "contactInPeriod" << "0" << "Smith" << "" << 0
                                                                 << QStringList{"Smith note"};
        }
    }
    void listRoutines()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(QString, routine);
        QFETCH(QString, filter);
        QFETCH(QString, selection);
        QFETCH(QString, subCategory);
        QFETCH(int, direction);
        QFETCH(QStringList, expected);
        const Register data(reg);
        testing::pointOptionsAt(reg);
        Form2 form;
        // Set after the form is built, so the rows pass only if Filter is read when a routine runs
        // and not just at start-up.
        SetRegValue(QStringLiteral("Filter"), filter);

        const qint32 category = data.category(selection);
        const qint32 sub = data.subCategory(subCategory);
        // Any one-character selection yields a letter, so A gives 65 here, but only the two letter
        // routines use the value.
        const qint16 letter = selection.size() == 1 ? qint16(selection.at(0).unicode()) : 0;
        // The two contact routines take no contact argument, so the id has to be in this global
        // before they run.
        glContactID = data.contact(selection);
        if (routine == "category")
            ListCategoryDocuments(category, direction);
        else if (routine == "categoryInPeriod")
            ListCategoryDocumentsInPeriod(category, direction);
        else if (routine == "sub")
            ListSubCategoryDocuments(category, sub, direction);
        else if (routine == "subInPeriod")
            ListSubCategoryDocumentsInPeriod(category, sub, direction);
        else if (routine == "letter")
            ListByLetter(letter, direction);
        else if (routine == "letterInPeriod")
            ListByLetterInPeriod(letter, direction);
        else if (routine == "contact")
            ListByContact(direction);
        else if (routine == "contactInPeriod")
            ListByContactInPeriod(direction);
        QCOMPARE(rowTexts(*form.ListDokSarasas()), expected);
        // Finding nothing is no error: it shows in the list alone.
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    // A Filter text that is no truth value ends the refill with the error;
    // the list keeps what it showed.
    void filterThatIsNoNumber_data() { testing::addProviderRows(); }
    void filterThatIsNoNumber()
    {
        PM_TEST_REGISTER(reg);
        const Register data(reg);
        testing::pointOptionsAt(reg);
        Form2 form;
        const QStringList before = rowTexts(*form.ListDokSarasas());
        SetRegValue(QStringLiteral("Filter"), QStringLiteral("Not Found"));
        // Choosing a direction starts the refill. The box signals only a real change of index, so
        // the form must not already stand at 2.
        form.cboDirection()->setCurrentIndex(2);
        QCOMPARE(rowTexts(*form.ListDokSarasas()), before);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).text, QStringLiteral("Type mismatch"));
    }

    // The pickers' change handlers: an end before the start is refused with
    // the picker's own message; otherwise the list shows the range, whatever
    // Filter says, for the selected node and direction.
    void dateChanges_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("expected");
        // What the list shows before the date changes; a refused date must leave it so.
        const QStringList unchanged{"Mid", "Other sub", "End day", "After"};
        for (const QString &p : testing::providers()) {
            // The end is still 1 December, so 2 December is one day too late.
            testing::newProviderRow(p, "start after end")
                << "txtStartDate" << QDate(2001, 12, 2) << "Select Start Date LESS then End Date, please" << unchanged;
            testing::newProviderRow(p, "end before start")
                << "txtEndDate" << QDate(2001, 10, 31) << "Select End Date GREATHER then Start Date, please." << unchanged;
            // Equal dates are accepted and give a range of one day, which keeps After on 2
            // December out.
            testing::newProviderRow(p, "start equal to end: that one day")
                << "txtStartDate" << QDate(2001, 12, 1) << "" << QStringList{"End day"};
            // Start day does fall on 1 November, but its direction is 1 and the test lists
            // direction 2, so the placeholder row is expected.
            testing::newProviderRow(p, "a day without documents")
                << "txtEndDate" << QDate(2001, 11, 1) << "" << kEmpty;
            // Mid is dated 15 November, one day before the new start.
            testing::newProviderRow(p, "start moved: the range") << "txtStartDate" << QDate(2001, 11, 16) << ""
                                                                  << QStringList{"Other sub", "End day"};
            testing::newProviderRow(p, "end moved past the last") << "txtEndDate" << QDate(2001, 12, 31) << ""
                                                                   << QStringList{"Mid", "Other sub", "End day", "After"};
        }
    }
    void dateChanges()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(QString, picker);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        QFETCH(QStringList, expected);
        const Register data(reg);
        testing::pointOptionsAt(reg);
        Form2 form;
        // Category "Letters", outgoing, Filter off: the whole register's
        // outgoing letters until a date is changed.
        gsNodeType = QStringLiteral("a");
        // Both globals have to be set before the direction changes, as that change refills the
        // list from them.
        glCategoryID = data.catA;
        form.cboDirection()->setCurrentIndex(2);
        QCOMPARE(rowTexts(*form.ListDokSarasas()), (QStringList{"Mid", "Other sub", "End day", "After"}));

        DatePicker *changed = form.findChild<DatePicker *>(picker);
        QVERIFY(changed);
        changed->setDate(date);  // as the user would
        const auto shown = MessageBoxScript::takeShown();
        if (message.isEmpty()) {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.at(0).text, message);
            QCOMPARE(shown.at(0).title, QStringLiteral("Date Set Error"));
            QCOMPARE(shown.at(0).style, int(vbOKOnly | vbExclamation));
            // The picker keeps the refused date; only the list ignores it.
            QCOMPARE(changed->value(), date);
        }
        QCOMPARE(rowTexts(*form.ListDokSarasas()), expected);

        // Enter without a further change runs nothing again.
        QTest::keyClick(changed, Qt::Key_Return);
        // After a refused date this also shows that Enter does not repeat the message.
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        QCOMPARE(rowTexts(*form.ListDokSarasas()), expected);
    }

    // In the contact view a date change lists the selected contact's or
    // letter's documents of the direction within the range.
    void dateChangeInContactView_data() { testing::addProviderRows(); }
    void dateChangeInContactView()
    {
        PM_TEST_REGISTER(reg);
        const Register data(reg);
        testing::pointOptionsAt(reg);
        Form2 form;
        form.mbCategoryView = false;
        // With letter 0 the contact in glContactID counts. A letter takes precedence, as the last
        // step shows with glContactID still set.
        giContactLetter = 0;
        glContactID = data.smith;
        form.cboDirection()->setCurrentIndex(2);
        QCOMPARE(rowTexts(*form.ListDokSarasas()), (QStringList{"Smith note", "After"}));
        // The end moves first because After, on 2 December, would otherwise drop out as soon as
        // the range applies.
        form.txtEndDate()->setDate(QDate(2001, 12, 5));
        QCOMPARE(rowTexts(*form.ListDokSarasas()), (QStringList{"Smith note", "After"}));
        // The range is now 11 November to 5 December, which drops Smith note of 10 November.
        form.txtStartDate()->setDate(QDate(2001, 11, 11));
        QCOMPARE(rowTexts(*form.ListDokSarasas()), QStringList{"After"});

        giContactLetter = 'S';
        form.txtStartDate()->setDate(QDate(2001, 11, 1));
        QCOMPARE(rowTexts(*form.ListDokSarasas()), (QStringList{"Smith note", "End day", "After"}));
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
PM_TEST(DocQueriesTest)
#include "test_docqueries.moc"
