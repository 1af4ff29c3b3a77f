/*
 * Runs the application's report commands against small generated registers and checks what the
 * windows show, how their pages lie, what the user is told on failure and what the PDF export
 * writes. A test fills a register, runs a command through runCommand or runModal, and compares the
 * placed sections, flattened to text lines by outline, with the expected lines. Commands, windows
 * and tests share process-wide state: the data environment, the current printer settings, the
 * printer options file and the scripted answers for dialogs and message boxes. init and cleanup
 * therefore reset that state around each test, and initTestCase has to register the commands and
 * create the main window before any command can run.
 */
#include "support/files.h"
#include "support/printers.h"
#include "support/faults.h"
#include "support/providers.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "core/options.h"
#include "core/windowcommands.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"
#include "platform/spooler.h"
#include "reports/dataenvironment.h"
#include "reports/reportcommands.h"
#include "reports/reportwindow.h"

#include <QApplication>
#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

using Report::SectionKind;

namespace {

// Expected dates go through the same Runtime::DateText as the code under test, so they match its
// format. The offset counts days from today: day(5) is the date of the "Call back" reminder.
QString day(int offset = 0) { return Runtime::DateText(QDate::currentDate().addDays(offset)); }
// Steps to the first of this month before going back a month, so the day never has to be clipped
// and the year rolls over by itself: 15 January 2024 gives 1 January 2024, then 1 December 2023.
QDate firstOfPreviousMonth()
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).addMonths(-1);
}
QDateTime at(const QDate &date) { return QDateTime(date, QTime(0, 0)); }

// The group headers and details of a report as lines: "G " or "D " and the
// non-empty texts shown, left to right.
QStringList outline(const Report::ReportDocument &document)
{
    QStringList lines;
    for (const Report::PlacedSection &section : document.sections()) {
        // Other section kinds, such as the page footers, get no mark and are left out, so page
        // breaks do not change the outline.
        const char *mark = section.kind == SectionKind::GroupHeader ? "G" : section.kind == SectionKind::Detail ? "D" : nullptr;
        if (!mark)
            continue;
        QStringList texts = section.texts();
        // A field without a value leaves no gap between the separators. The note without a contact
        // thus gives one text fewer than the other documents, not an empty place.
        texts.removeAll(QString());
        // Trimming turns a section without any text into a bare "D" instead of "D " with a
        // trailing blank. The expected rows rely on this for a category without subcategories.
        lines.append((QLatin1String(mark) + QLatin1Char(' ') + texts.join(QStringLiteral(" | "))).trimmed());
    }
    return lines;
}

// The same with the groups, and the details within each group, sorted: for
// queries that leave their order to the engine.
QStringList unordered(const QStringList &lines)
{
    // Each inner list is one group, with its header line first and its details after it.
    QList<QStringList> groups;
    for (const QString &line : lines) {
        // A detail that comes before any header starts a group of its own, so groups.last() is
        // never called on an empty list.
        if (line.startsWith(QLatin1Char('G')) || groups.isEmpty())
            groups.append({line});
        else
            groups.last().append(line);
    }
    // The sort starts at the second line to keep the header in front of its details. Every group
    // was created with one line, so begin() + 1 is valid even for a header without details.
    for (QStringList &group : groups)
        std::sort(group.begin() + 1, group.end());
    // Lists compare element by element, so groups are ordered by their header and, where headers
    // are equal, by their sorted details.
    std::sort(groups.begin(), groups.end());
    QStringList result;
    for (const QStringList &group : groups)
        result += group;
    return result;
}

// Runs a report command as the main window's handler does.
QWidget *gMainWindow = nullptr;
void runCommand(const QString &command)
{
    // A failed QVERIFY returns from this function only. The calling test is marked as failed but
    // runs on, so callers cannot take it for granted that a window was opened.
    QVERIFY(showWindow(command, gMainWindow));
}

// What a modal report showed while its command ran: its outline, whether it
// blocked the rest of the program, and how its pages lie. The window is
// closed as a user would.
struct Shown {
    // Stays false if the report was missing or not visible when the timer fired; the other fields
    // then hold only their defaults and say nothing about the report.
    bool seen = false;
    bool modal = false;
    bool busyPointer = false;  // still the busy pointer while the user reads it
    QStringList lines;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// A command that shows a modal report returns only after the window is closed, so the window has
// to be inspected from inside its own event loop. A timer set beforehand fires there, copies what
// the test needs into shown and rejects the window, which lets the command return.
Shown runModal(const QString &command, const QString &report)
{
    Shown shown;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ReportWindow *window = ReportWindow::find(report);
        if (!window || !window->isVisible())
            return;
        shown.seen = true;
        shown.modal = QApplication::activeModalWidget() == window;
        // Qt returns null here when no override cursor is set, so a non-null pointer means that
        // the busy pointer was not taken back before the report was shown.
        shown.busyPointer = QApplication::overrideCursor() != nullptr;
        // Everything is read before reject(), while the window is still up as the user would see
        // it.
        shown.lines = outline(window->document());
        shown.orientation = window->printer()->pageLayout().orientation();
        window->reject();
    });
    // The timer must be started before the command, because nothing after runCommand runs until
    // the report is closed. A timeout of 0 fires as soon as events are processed.
    timer.start(0);
    runCommand(command);
    return shown;
}

// A small register: three categories (one without subcategories), three
// contacts (one without phones), four documents (one without contact, one
// of the previous month) and reminders on two of them.
void fillRegister(const testing::TestRegister &reg)
{
    const qint32 letters = reg.addCategory(QStringLiteral("Letters"), QStringLiteral("LET"),
                                           {{QStringLiteral("DokKategDaug"), QStringLiteral("/reg/letters")},
                                            {QStringLiteral("DokTemplates"), QStringLiteral("/t/letter.dot")}});
    // The lower-case first letter matters: the ordered report expects Bills, contracts, Letters,
    // while a plain comparison of character codes would put contracts last. The contact "adams"
    // does the same for the telephone list.
    const qint32 contracts = reg.addCategory(QStringLiteral("contracts"), QStringLiteral("CON"));
    const qint32 bills = reg.addCategory(QStringLiteral("Bills"), QStringLiteral("BIL"));
    // Outgoing is added before Incoming, and the categories report expects them in that order,
    // which is not the alphabetical one.
    reg.addSubCategory(letters, QStringLiteral("Outgoing letters"));
    reg.addSubCategory(letters, QStringLiteral("Incoming letters"));
    reg.addSubCategory(contracts, QStringLiteral("Leases"),
                       {{QStringLiteral("SubDokTemplatesExel"), QStringLiteral("/t/lease.xlt")}});

    const qint32 zorro = reg.addContact(QStringLiteral("Zorro"), {{QStringLiteral("CompanyName"), QStringLiteral("Z Ltd")},
                                                                 {QStringLiteral("Address"), QStringLiteral("1 Main St")},
                                                                 {QStringLiteral("City"), QStringLiteral("Ghent")},
                                                                 {QStringLiteral("Country"), QStringLiteral("Belgium")}});
    const qint32 adams = reg.addContact(QStringLiteral("adams"));
    // Brown has no phones and no documents: the telephone list must still show this contact with
    // an empty detail, while the address book and the phones report must leave it out.
    reg.addContact(QStringLiteral("Brown"));
    auto phone = [&](qint32 contact, const char *name, const char *number) {
        reg.insert(QStringLiteral("tbl_Phones"), {{QStringLiteral("ContactID"), contact},
                                                 {QStringLiteral("PhoneName"), QString::fromLatin1(name)},
                                                 {QStringLiteral("PhoneNumber"), QString::fromLatin1(number)}});
    };
    // Mobile is inserted before Business, so the telephone list, whose row order is checked, shows
    // the right order only if the phones are sorted by kind.
    phone(adams, "Mobile", "555-2");
    phone(adams, "Business", "555-1");
    phone(zorro, "Home", "777");

    // The contact is a QVariant so that a document can be stored with a null contact. The lambda
    // returns the new document's id, which the reminders below refer to.
    auto document = [&](const char *title, const char *index, qint32 category, const QVariant &contact, const QDate &date) {
        return reg.addDocument({{QStringLiteral("DokAntraste"), QString::fromLatin1(title)},
                                {QStringLiteral("DokRegistracIndeksas"), QString::fromLatin1(index)},
                                {QStringLiteral("KategID"), category},
                                {QStringLiteral("ContactID"), contact},
                                {QStringLiteral("DokRegistracData"), at(date)},
                                {QStringLiteral("KryptisID"), 1}});
    };
    const QDate today = QDate::currentDate();
    const qint32 lease = document("Lease of office", "CON-1/1", contracts, adams, today);
    const qint32 letter = document("Letter to Zorro", "LET-1/1", letters, zorro, today);
    // The only document dated outside the current month. It must be missing from this month's
    // report and be the only one in the previous month's.
    document("Old bill", "BIL-1/1", bills, adams, firstOfPreviousMonth());
    document("Note without contact", "LET-2/1", letters, QVariant(), today);
    auto reminder = [&](qint32 doc, int inDays, const char *text) {
        reg.insert(QStringLiteral("tbl_Tickler"), {{QStringLiteral("RastasID"), doc},
                                                  {QStringLiteral("TicklerDate"), at(today.addDays(inDays))},
                                                  {QStringLiteral("TicklerText"), QString::fromLatin1(text)}});
    };
    // The reminders are entered out of date order and the letter has two, on days 1 and 5, around
    // the lease's on day 3. By date alone the letter would appear twice; the report must show it
    // once with both reminders, ahead of the lease because its earliest one is first.
    reminder(letter, 5, "Call back");
    reminder(lease, 3, "Renew");
    reminder(letter, 1, "Send copy");
}

// Evaluated once, when the program starts. The category stands both in the group header and at the
// end of each detail, and the note without a contact has no text between its title and category.
const QStringList kThisMonth = {
    QStringLiteral("G contracts"),
    QStringLiteral("D %1 | CON-1/1 | Lease of office | adams | contracts").arg(day()),
    QStringLiteral("G Letters"),
    QStringLiteral("D %1 | LET-1/1 | Letter to Zorro | Zorro | Letters").arg(day()),
    QStringLiteral("D %1 | LET-2/1 | Note without contact | Letters").arg(day()),
};

QStringList previousMonth()
{
    return {QStringLiteral("G Bills"),
            QStringLiteral("D %1 | BIL-1/1 | Old bill | adams | Bills").arg(Runtime::DateText(firstOfPreviousMonth()))};
}

// Counts the page objects in the raw file. The lookahead rejects a following letter, so the "/Type
// /Pages" node of the page tree is not counted as a page. Latin-1 maps each byte to one character,
// so binary streams in the file do no harm to the conversion.
int pdfPages(const QByteArray &pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

}  // namespace

// Qt Test calls init and cleanup around each data row as well, so a row starts with a fresh data
// environment, default printer settings and empty scripts, whatever the row before it did.
class ReportsTest : public QObject
{
    Q_OBJECT

    testing::TestEnv env;
    std::unique_ptr<testing::PrivateHome> home;
    std::unique_ptr<Spooler::FakePrinters> printers;

    // init deletes this file, so an orientation found after a command was put there during the
    // same test.
    QString optionsFile() const { return env.path(QStringLiteral("home/.cups/lpoptions")); }

private slots:
    // The home comes first, so that the printers and the first-run options are set up with it in
    // place. The main window must exist before a command runs, since runCommand passes it on and
    // the reminder report takes it as its parent.
    void initTestCase()
    {
        home = std::make_unique<testing::PrivateHome>(env);
        printers = std::make_unique<Spooler::FakePrinters>(QStringList{QStringLiteral("Office")}, QStringLiteral("Office"));
        EnsureFirstRunOptions();
        ReportCommands::registerCommands();
        gMainWindow = new QWidget;
        gMainWindow->show();
    }
    // The home goes last, after the printers and the window that were created while it was in
    // place. Deleting the main window also deletes its child widgets, among them a report window
    // parented to it.
    void cleanupTestCase()
    {
        printers.reset();
        delete gMainWindow;
        home.reset();
    }
    void init()
    {
        // The data environment keeps the register it was first opened with. Without discarding it,
        // a test would read the data of an earlier one.
        DataEnvironment1::discard();
        Spooler::resetCurrent();
        QFile::remove(optionsFile());
        MessageBoxScript::begin();
        DialogScript::begin();
    }
    void cleanup()
    {
        DialogScript::end();
        MessageBoxScript::end();
        // The reminder report is not modal, so its command returns with the window still open. It
        // is closed here, even after a failed check, so that it does not stay over the next test;
        // this comes before the data environment is dropped.
        if (ReportWindow *reminder = ReportWindow::find(QStringLiteral("DataReport5")))
            reminder->close();
        DataEnvironment1::discard();
    }

    // Each provider gets the same set of reports and the same expected lines. Where the query
    // leaves the order open, the rows are compared through unordered, so the order in which those
    // expected lines are written does not matter.
    void reportRows_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("ordered");  // the report's query fixes the order of its rows
        QTest::addColumn<QStringList>("expected");
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "categories, with a category without subcategories")
                << QStringLiteral("mnuCategoriesRep") << QStringLiteral("DataReport1") << true
                << QStringList{QStringLiteral("G Bills | BIL"), QStringLiteral("D"),
                               QStringLiteral("G contracts | CON"), QStringLiteral("D Leases | /t/lease.xlt"),
                               QStringLiteral("G Letters | LET | /reg/letters | /t/letter.dot"),
                               QStringLiteral("D Outgoing letters"), QStringLiteral("D Incoming letters")};
            // The note without a contact belongs to no contact group and must not appear. The two
            // documents of adams come from different months, so the report is not limited to the
            // current one.
            testing::newProviderRow(p, "documents by contacts")
                << QStringLiteral("mnuDocByContacts") << QStringLiteral("DataReport2") << false
                << QStringList{QStringLiteral("G adams | adams"),
                               QStringLiteral("D Lease of office | %1 | CON-1/1 | contracts").arg(day()),
                               QStringLiteral("D Old bill | %1 | BIL-1/1 | Bills")
                                   .arg(Runtime::DateText(firstOfPreviousMonth())),
                               QStringLiteral("G Zorro | Zorro"),
                               QStringLiteral("D Letter to Zorro | %1 | LET-1/1 | Letters").arg(day())};
            testing::newProviderRow(p, "all documents by category, also without contact")
                << QStringLiteral("mnuAll") << QStringLiteral("DataReport4") << false
                << QStringList{QStringLiteral("G Bills"),
                               QStringLiteral("D Old bill | BIL-1/1 | %1 | adams")
                                   .arg(Runtime::DateText(firstOfPreviousMonth())),
                               QStringLiteral("G contracts"),
                               QStringLiteral("D Lease of office | CON-1/1 | %1 | adams").arg(day()),
                               QStringLiteral("G Letters"),
                               QStringLiteral("D Letter to Zorro | LET-1/1 | %1 | Zorro").arg(day()),
                               QStringLiteral("D Note without contact | LET-2/1 | %1").arg(day())};
            // The letter comes first with day 1 and day 5, then the lease with day 3: groups go by
            // their earliest reminder, and details by date within the group.
            testing::newProviderRow(p, "reminders by date, each document once")
                << QStringLiteral("mnuReminder") << QStringLiteral("DataReport5") << true
                << QStringList{QStringLiteral("G Letter to Zorro"), QStringLiteral("D %1 | Send copy").arg(day(1)),
                               QStringLiteral("D %1 | Call back").arg(day(5)), QStringLiteral("G Lease of office"),
                               QStringLiteral("D %1 | Renew").arg(day(3))};
            testing::newProviderRow(p, "address book: only contacts with phones")
                << QStringLiteral("mnuContacts") << QStringLiteral("AddressBooks") << false
                << QStringList{QStringLiteral("G adams"), QStringLiteral("D Business | 555-1"),
                               QStringLiteral("D Mobile | 555-2"),
                               QStringLiteral("G Zorro | Z Ltd | 1 Main St | Ghent | Belgium"),
                               QStringLiteral("D Home | 777")};
            testing::newProviderRow(p, "phones")
                << QStringLiteral("mnurptPhones") << QStringLiteral("DataReport3") << false
                << QStringList{QStringLiteral("G adams"), QStringLiteral("D Business | 555-1"),
                               QStringLiteral("D Mobile | 555-2"), QStringLiteral("G Zorro"),
                               QStringLiteral("D Home | 777")};
            // The empty command tells reportRows to bind and read the report window directly.
            testing::newProviderRow(p, "telephone list: phones by kind, every contact")
                << QString() << QStringLiteral("PhoneList") << true
                << QStringList{QStringLiteral("G adams"),        QStringLiteral("D Business | 555-1"),
                               QStringLiteral("D Mobile | 555-2"), QStringLiteral("G Brown"),
                               QStringLiteral("D"),              QStringLiteral("G Zorro | Z Ltd"),
                               QStringLiteral("D Home | 777")};
            testing::newProviderRow(p, "this month")
                << QStringLiteral("mnuThisMonth") << QStringLiteral("rptThisMonth") << false << kThisMonth;
        }
    }
    // Takes one of three paths: binding the window directly where no command exists, reading the
    // open window for the non-modal reminders, or runModal for the rest. The lines from each path
    // then go through the same final checks.
    void reportRows()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(QString, command);
        QFETCH(QString, report);
        QFETCH(bool, ordered);
        QFETCH(QStringList, expected);
        fillRegister(reg);

        QStringList lines;
        if (command.isEmpty()) {  // no menu command shows it
            ReportWindow *window = ReportWindow::instance(report);
            // The window is bound but never shown, so this path checks only the rows, not modality
            // or the pointer.
            window->bindData();
            lines = outline(window->document());
        } else if (command == QLatin1String("mnuReminder")) {
            // No timer is needed here: the command returns at once and leaves the window open to
            // be examined.
            runCommand(command);
            ReportWindow *window = ReportWindow::find(report);
            QVERIFY(window && window->isVisible());
            QVERIFY(!QApplication::activeModalWidget());  // the main window stays usable
            QVERIFY(!QApplication::overrideCursor());
            QCOMPARE(window->parentWidget(), gMainWindow);
            lines = outline(window->document());
        } else {
            const Shown shown = runModal(command, report);
            QVERIFY(shown.seen);
            QVERIFY(shown.modal);
            QVERIFY(!shown.busyPointer);
            lines = shown.lines;
        }
        QVERIFY(MessageBoxScript::shown().isEmpty());
        if (ordered)
            QCOMPARE(lines, expected);
        else
            QCOMPARE(unordered(lines), unordered(expected));
    }

    void previousMonthThenThisMonthAndOrientation_data() { testing::addProviderRows(); }
    // Follows the page orientation across commands. Phones sets portrait (option 3) and This Month
    // sets landscape (option 4), while the previous month's command sets none and takes over
    // whatever the last report left. It is therefore run after each of the two.
    void previousMonthThenThisMonthAndOrientation()
    {
        PM_TEST_REGISTER(reg);
        fillRegister(reg);

        Shown shown = runModal(QStringLiteral("mnurptPhones"), QStringLiteral("DataReport3"));
        QCOMPARE(testing::orientationOption(), QByteArray("3"));
        QCOMPARE(shown.orientation, QPageLayout::Portrait);

        shown = runModal(QStringLiteral("mnurptPrevMonth"), QStringLiteral("rptThisMonth"));
        QVERIFY(shown.modal);
        QCOMPARE(unordered(shown.lines), unordered(previousMonth()));
        QCOMPARE(testing::orientationOption(), QByteArray("3"));  // kept from Phones
        QCOMPARE(shown.orientation, QPageLayout::Portrait);
        // Both month commands show the same report over the same This_Month command. Its text must
        // name the current month's query again after the previous month's report closes, or the
        // next This Month would list the wrong month.
        QCOMPARE(DataEnvironment1::instance().Commands(QStringLiteral("This_Month")).CommandText(),
                 QStringLiteral("qry_This_Month"));

        shown = runModal(QStringLiteral("mnuThisMonth"), QStringLiteral("rptThisMonth"));
        QCOMPARE(unordered(shown.lines), unordered(kThisMonth));
        QCOMPARE(testing::orientationOption(), QByteArray("4"));
        QCOMPARE(shown.orientation, QPageLayout::Landscape);
        QCOMPARE(Spooler::currentSettings().duplex, Spooler::kSimplex);

        shown = runModal(QStringLiteral("mnurptPrevMonth"), QStringLiteral("rptThisMonth"));
        QCOMPARE(unordered(shown.lines), unordered(previousMonth()));
        QCOMPARE(shown.orientation, QPageLayout::Landscape);  // kept from This Month
    }

    void dataEnvironmentKeepsItsFirstRegister_data() { testing::addProviderRows(); }
    // The options are repointed while a data environment is already open; its rows must still come
    // from the register it was opened with.
    void dataEnvironmentKeepsItsFirstRegister()
    {
        PM_TEST_REGISTER(first);
        first.addCategory(QStringLiteral("First"));
        // This must come before the second register is created, since the connection is fixed when
        // the instance is first made.
        DataEnvironment1 &de = DataEnvironment1::instance();
        QCOMPARE(de.ConnectionText(), QStringLiteral("PROVIDER=MSDataShape;Data Provider=") + first.provider() +
                                          QStringLiteral(";Data Source= ") + first.location());

        testing::TestRegister second(first.provider());  // points the options at itself
        second.addCategory(QStringLiteral("Second"));
        const RowSet rows = de.rows(QStringLiteral("Categories"));
        // Both registers hold exactly one category, so the count alone cannot tell them apart; the
        // name in the next check does.
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("DokKategorija")).toString(), QStringLiteral("First"));
    }

    // "shown" says whether the failure is told in a message box or passes silently. "orientation"
    // is the option left behind after the failure; it is empty for the previous month, whose
    // command sets none.
    void failures_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QByteArray>("orientation");
        QTest::newRow("categories: silent") << QStringLiteral("mnuCategoriesRep") << false << QByteArray("4");
        QTest::newRow("all: silent") << QStringLiteral("mnuAll") << false << QByteArray("4");
        QTest::newRow("this month: message") << QStringLiteral("mnuThisMonth") << true << QByteArray("4");
        QTest::newRow("contacts: message") << QStringLiteral("mnuContacts") << true << QByteArray("3");
        QTest::newRow("reminder: message") << QStringLiteral("mnuReminder") << true << QByteArray("3");
        QTest::newRow("previous month: message") << QStringLiteral("mnurptPrevMonth") << true << QByteArray();
    }
    void failures()
    {
        QFETCH(QString, command);
        QFETCH(bool, shown);
        QFETCH(QByteArray, orientation);
        // Points the options at a file that does not exist, so opening the register fails inside
        // the command.
        SetRegValue(QStringLiteral("Provider"), QStringLiteral("SQLite"));
        SetRegValue(QStringLiteral("DbLocation"), env.path(QStringLiteral("no such register.sqlite")));

        // Called without runModal's timer: the command has to come back by itself, and it must
        // still count as handled, since runCommand checks the result of showWindow.
        runCommand(command);
        const QList<ShownMessage> boxes = MessageBoxScript::takeShown();
        QCOMPARE(boxes.size(), shown ? 1 : 0);
        if (shown)
            QVERIFY(boxes.first().text.contains(QStringLiteral("no such register.sqlite")));
        QCOMPARE(testing::orientationOption(), orientation);  // what was set stays set
        // SQLite by default creates a missing database file when opening it. A failed report must
        // not leave such an empty register behind.
        QVERIFY(!QFile::exists(env.path(QStringLiteral("no such register.sqlite"))));
        // Also covers the previous month's command failing half way: the query text has to be put
        // back on that path too.
        QCOMPARE(DataEnvironment1::instance().Commands(QStringLiteral("This_Month")).CommandText(),
                 QStringLiteral("qry_This_Month"));
    }

    // Printer settings that cannot be saved are named, and the report still
    // shows.
    void unsavedOrientationIsReportedAndTheReportShows_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("report");
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "phones") << QStringLiteral("mnurptPhones") << QStringLiteral("DataReport3");
            testing::newProviderRow(p, "categories") << QStringLiteral("mnuCategoriesRep") << QStringLiteral("DataReport1");
            testing::newProviderRow(p, "all") << QStringLiteral("mnuAll") << QStringLiteral("DataReport4");
        }
    }
    void unsavedOrientationIsReportedAndTheReportShows()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(QString, command);
        QFETCH(QString, report);
        fillRegister(reg);
        const QString folder = env.path(QStringLiteral("home/.cups"));
        // A regular file takes the place of the folder, so nothing can be created beneath it.
        // Unlike removed write permission, this also stops a user who may ignore permissions.
        QDir(folder).removeRecursively();
        QVERIFY(testing::writeFile(folder, "a file where the folder should be"));
        const Shown shown = runModal(command, report);
        // Removed before the checks, since a failing check leaves the function at once and the
        // file would then block the folder for later tests.
        QFile::remove(folder);
        QVERIFY(shown.seen);
        QVERIFY(!shown.lines.isEmpty());
        const QList<ShownMessage> boxes = MessageBoxScript::takeShown();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains(QStringLiteral("cannot create the folder ") + folder), qPrintable(boxes[0].text));
        // The box must give the real cause, not describe the failure as a lock.
        QVERIFY(!boxes[0].text.contains(QStringLiteral("locked")));
    }

    // Exports a report of several pages and compares the number of pages in the PDF with the
    // number in the document, then repeats the export over an existing file with both answers.
    void pdfExportWritesEveryPage()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        const qint32 category = reg.addCategory(QStringLiteral("Letters"), QStringLiteral("LET"));
        for (int i = 1; i <= 90; ++i)
            reg.addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Letter %1").arg(i)},
                             {QStringLiteral("KategID"), category},
                             {QStringLiteral("DokRegistracData"), at(QDate::currentDate())}});
        Shown shown = runModal(QStringLiteral("mnuThisMonth"), QStringLiteral("rptThisMonth"));
        // One group header for the single category plus 90 details makes 91 lines.
        QCOMPARE(shown.lines.size(), 91);

        // Closing the report in runModal only rejected it; the window and its document can still
        // be found and exported.
        ReportWindow *window = ReportWindow::find(QStringLiteral("rptThisMonth"));
        const Report::ReportDocument document = window->document();
        const int pages = document.pageCount();
        QVERIFY(pages > 1);
        for (int p = 0; p < pages; ++p) {
            // The footer must be the last section on each page. With three pages, the second would
            // end in "page", "2", "of", "3".
            const Report::PlacedSection &footer = document.pages().at(p).sections.last();
            QCOMPARE(footer.kind, SectionKind::PageFooter);
            QCOMPARE(footer.texts(), (QStringList{QStringLiteral("Printed:"), Runtime::DateText(Clock::today()),
                                                  QStringLiteral("page"), QString::number(p + 1),
                                                  QStringLiteral("of"), QString::number(pages)}));
        }

        const QString path = env.path(QStringLiteral("this month.pdf"));
        // The answer has to be queued before the click, because the export asks for the file name
        // while the click is being handled.
        DialogScript::queueChoice(path);
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("cmdExport")), Qt::LeftButton);
        const QList<DialogScript::Shown> pickers = DialogScript::takeShown();
        QCOMPARE(pickers.size(), 1);
        QCOMPARE(pickers[0].kind, QStringLiteral("save"));
        QCOMPARE(pickers[0].filters, QStringList{QStringLiteral("PDF files (*.pdf)")});
        const QByteArray pdf = testing::readFile(path);
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdfPages(pdf), pages);

        // An existing file is replaced only after a Yes.
        QVERIFY(testing::writeFile(path, "mine"));
        DialogScript::queueChoice(path);
        // Two answers are used in turn: the path for the save dialog, then No for the question
        // about replacing the file.
        MessageBoxScript::queue(vbNo);
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("cmdExport")), Qt::LeftButton);
        QCOMPARE(testing::readFile(path), QByteArray("mine"));
        DialogScript::queueChoice(path);
        MessageBoxScript::queue(vbYes);
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("cmdExport")), Qt::LeftButton);
        QCOMPARE(pdfPages(testing::readFile(path)), pages);
    }

    // A place where no file can be written (a path under a regular file):
    // the failure is told, and the file in the way is left as it was.
    void pdfExportThatCannotBeWrittenIsTold()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fillRegister(reg);
        runModal(QStringLiteral("mnuThisMonth"), QStringLiteral("rptThisMonth"));
        ReportWindow *window = ReportWindow::find(QStringLiteral("rptThisMonth"));
        QVERIFY(window);
        const QString inTheWay = env.path(QStringLiteral("in the way"));
        QVERIFY(testing::writeFile(inTheWay, "mine"));
        const QString path = inTheWay + QStringLiteral("/report.pdf");
        // Drops boxes recorded so far, so that the count below covers the export alone.
        MessageBoxScript::takeShown();
        DialogScript::queueChoice(path);
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("cmdExport")), Qt::LeftButton);
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        // The target itself does not exist, so there is no question about replacing it and the
        // failure message is the only box.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Export"));
        QCOMPARE(shown[0].text, QStringLiteral("The report could not be written to ") + path);
        QCOMPARE(testing::readFile(inTheWay), QByteArray("mine"));
    }

    // A write that fails part way (the file-size limit) over a file the user
    // chose to replace: the failure is told, and that file stays whole.
    void pdfExportCutShortKeepsTheReplacedFile()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fillRegister(reg);
        runModal(QStringLiteral("mnuThisMonth"), QStringLiteral("rptThisMonth"));
        ReportWindow *window = ReportWindow::find(QStringLiteral("rptThisMonth"));
        QVERIFY(window);
        const QString path = env.path(QStringLiteral("earlier.pdf"));
        QVERIFY(testing::writeFile(path, "earlier"));
        // Lists hidden entries too, so a temporary file left beside the target would show up in
        // the comparison at the end.
        const auto entries = [&] {
            return QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList before = entries();
        MessageBoxScript::takeShown();
        {
            // The limit applies only within this block, so the checks after it run without it.
            // 2000 bytes must stay below the size of the exported PDF, or the write would succeed.
            testing::FileSizeLimit limit(2000);
            QVERIFY(limit.isActive());
            DialogScript::queueChoice(path);
            MessageBoxScript::queue(vbYes);
            QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("cmdExport")), Qt::LeftButton);
        }
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        // The first box is the question answered with Yes, the second the failure. Agreeing to
        // replace the file must not cost the user the old one when the new one cannot be
        // completed.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].text.contains(QLatin1String("Do you want to replace it?")), qPrintable(shown[0].text));
        QCOMPARE(shown[1].text, QStringLiteral("The report could not be written to ") + path);
        QCOMPARE(testing::readFile(path), QByteArray("earlier"));
        QCOMPARE(entries(), before);  // no part of a PDF left beside it
    }
};

PM_TEST(ReportsTest)
#include "test_reports.moc"
