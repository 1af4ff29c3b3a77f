/*
 * Triggers the main window's menu items and toolbar buttons by name and checks which window opens,
 * whether it is modal and, for reports, the orientation and texts. runItem() finds the action and
 * run() triggers it, with a timer that records and closes a modal window, which would otherwise
 * wait for a user. The register, the printers and the main window are built once and shared by the
 * tests, while init() puts the selection back before each one. run() looks through the top-level
 * windows, so a test that leaves a modeless dialog open has to close it before the next command.
 */
#include "support/files.h"
#include "support/printers.h"
#include "support/providers.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "browser/appcommands.h"
#include "browser/form2.h"
#include "core/options.h"
#include "core/selection.h"
#include "platform/messagebox.h"
#include "platform/spooler.h"
#include "platform/toolbar.h"
#include "reports/reportwindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// What a command showed: the window's objectName, and whether it blocked the
// rest of the program while it was open.
struct Opened {
    // Empty when the command opened no window, which some tests expect.
    QString name;
    bool modal = false;
    QStringList texts;  // a report's texts, for the month reports
};

// Lays the report out again from the rows the window holds, so it has to run after the window has
// bound its data.
QStringList reportTexts(const ReportWindow *window)
{
    QStringList texts;
    for (const Report::PlacedSection &section : window->document().sections())
        texts += section.texts();
    return texts;
}

}  // namespace

class CommandsTest : public QObject
{
    Q_OBJECT

    testing::TestEnv env;
    // Held by pointers so that initTestCase() can create them in order and cleanupTestCase() can
    // end them in reverse, whatever the order of the members.
    std::unique_ptr<testing::PrivateHome> home;
    std::unique_ptr<Spooler::FakePrinters> printers;
    std::unique_ptr<testing::TestRegister> reg;
    std::unique_ptr<Form2> form;
    qint32 document = 0;  // this month's letter
    qint32 related = 0;   // its related document

    // Runs a command; a modal window it opens is recorded and closed as a
    // user would, a window left open beside the main window is recorded after
    // the command returns (and left open).
    Opened run(const std::function<void()> &command)
    {
        Opened opened;
        // Local to this call, so when a command opens no modal window and the timer has not fired,
        // it ends here with the lambda that refers to opened.
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, [&] {
            // The timer fires inside the event loop of the dialog's exec(), while command() has
            // not yet returned. With no modal dialog at that moment it does nothing, and the
            // search after the command takes over.
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened.name = dialog->objectName();
            opened.modal = true;
            // The texts are read while the report is open: a report has one window, and a later
            // command may bind other rows to it.
            if (auto *report = qobject_cast<ReportWindow *>(dialog))
                opened.texts = reportTexts(report);
            // Ends the dialog's exec() as Cancel would, so that command() can return.
            dialog->reject();
        });
        // Started before the command, because a modal command does not return until its window has
        // closed.
        timer.start(0);
        command();
        // Reached with an empty name when no modal window was recorded. Among the visible dialogs
        // other than the main window the last one found gives the name, so a dialog left over from
        // an earlier test would be taken for this command's.
        if (opened.name.isEmpty()) {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window != form.get() && window->isVisible() && qobject_cast<QDialog *>(window))
                    opened.name = window->objectName();
            }
        }
        return opened;
    }
    Opened runItem(const QString &item)
    {
        // Menu and pop-up items are looked up first and toolbar buttons second, so one table of
        // names can serve both.
        QAction *action = form->menuItem(item);
        if (!action)
            action = form->Toolbar1()->button(item);
        if (!action) {
            qWarning("no item %s", qPrintable(item));
            return {};
        }
        // trigger() does nothing on a disabled action, so without this a document item would seem
        // to open no window.
        action->setEnabled(true);  // the document items start disabled
        return run([action] { action->trigger(); });
    }

    static QWidget *visibleWindow(const QString &name)
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == name && window->isVisible())
                return window;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        home = std::make_unique<testing::PrivateHome>(env);
        printers = std::make_unique<Spooler::FakePrinters>(QStringList{QStringLiteral("Office")}, QStringLiteral("Office"));
        EnsureFirstRunOptions();
        reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));

        const qint32 letters = reg->addCategory(QStringLiteral("Letters"), QStringLiteral("LET"));
        const QDate today = QDate::currentDate();
        // The first day of the month before: on 15 January 2024 this gives 1 December 2023, so the
        // change of year needs no special case.
        const QDate lastMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
        // One letter falls in this month and one in the last, so each month report has a row to
        // show and a row to leave out.
        document = reg->addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Letter of this month")},
                                     {QStringLiteral("KategID"), letters},
                                     {QStringLiteral("DokRegistracData"), QDateTime(today, QTime(0, 0))}});
        related = reg->insert(QStringLiteral("tbl_Sub_Documents"),
                              {{QStringLiteral("RastasID"), document}, {QStringLiteral("SubDocDescript"), QStringLiteral("Annex")}});
        reg->addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Letter of last month")},
                          {QStringLiteral("KategID"), letters},
                          {QStringLiteral("DokRegistracData"), QDateTime(lastMonth, QTime(0, 0))}});

        RegisterWindowCommands();

        // Scripting begins before the main window exists, so a message raised at start-up is
        // recorded and waits for no click. takeShown() below then drops what was recorded, so it
        // does not count against the first test.
        MessageBoxScript::begin();
        form = std::make_unique<Form2>();
        form->show();
        MessageBoxScript::takeShown();
    }
    void cleanupTestCase()
    {
        // The main window goes first, while the message boxes are still scripted and the register
        // and printers it works with still exist.
        form.reset();
        MessageBoxScript::end();
        reg.reset();
        printers.reset();
        home.reset();
    }
    // This month's letter picked in the document list.
    void init()
    {
        // The reset comes first because the lines after it set the selection anew. A test that
        // needs a related document sets glSubDocumentID itself.
        resetSelectionState();
        gsActiveList = QStringLiteral("ListDokSarasas");
        glDocumentID = document;
        gsDocDescription = QStringLiteral("Letter of this month");
        MessageBoxScript::takeShown();
    }
    void cleanup()
    {
        // takeShown() empties the record, so a test that expects a message has to take it itself,
        // as importAsksItsQuestionFirst() does; one left over fails the test here.
        QVERIFY2(MessageBoxScript::takeShown().isEmpty(), "no message expected");
    }

    // Every dialog command opens its window, modally; toolbar buttons and
    // pop-up items open the same window as their menu item.
    void dialogCommands_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        const QList<QPair<const char *, const char *>> rows = {
            {"mnuNew", "frmNewDocument"},
            {"mnuPopCatNewDoc", "frmNewDocument"},
            {"btnNewDocument", "frmNewDocument"},
            {"mnuRelated", "frmRelated"},
            {"mnuPopRelated", "frmRelated"},
            {"mnuCopy", "frmCopyFile"},
            {"mnuMove", "frmCopyFile"},
            {"mnuPopCopy", "frmCopyFile"},
            {"btnCopy", "frmCopyFile"},
            {"btnMove", "frmCopyFile"},
            {"mnuCategoryOptions", "frmCategory"},
            {"mnuPopCatEdit", "frmCategory"},
            {"mnuNewCategory", "frmNewCategory"},
            {"btnNewCat", "frmNewCategory"},
            {"mnuNewContact", "frmCorr"},
            {"btnNewContact", "frmCorr"},
            {"mnuAddressBook", "frmCoresp"},
            {"btnContacts", "frmCoresp"},
            {"mnuAboutPA", "frmAbout"},
        };
        // Each row is named after its item, so a failure names the command that caused it.
        for (const auto &[item, window] : rows)
            QTest::newRow(item) << QString::fromLatin1(item) << QString::fromLatin1(window);
    }
    void dialogCommands()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        const Opened opened = runItem(item);
        QCOMPARE(opened.name, window);
        QVERIFY(opened.modal);
    }

    // Tools > Options leaves the main window usable; a second time leaves the
    // one settings window open as it was.
    void optionsBesideTheMainWindow()
    {
        Opened opened = runItem(QStringLiteral("mnuOptions"));
        QCOMPARE(opened.name, QStringLiteral("frmSettings"));
        QVERIFY(!opened.modal);
        QVERIFY(!QApplication::activeModalWidget());
        auto *settings = qobject_cast<QDialog *>(visibleWindow(QStringLiteral("frmSettings")));
        QVERIFY(settings && !settings->isModal());
        auto *company = settings->findChild<QLineEdit *>(QStringLiteral("txtCompany"));
        QVERIFY(company);
        // A text that exists only in the open window: it would be lost if the second command made
        // a new window or loaded the settings again.
        company->setText(QStringLiteral("Typed, not saved"));

        opened = runItem(QStringLiteral("mnuOptions"));
        QVERIFY(!opened.modal);
        int open = 0;
        // Counts the visible settings windows by adding each comparison as 0 or 1, so a second
        // window beside the first would give 2.
        for (QWidget *window : QApplication::topLevelWidgets())
            open += window->objectName() == QLatin1String("frmSettings") && window->isVisible();
        QCOMPARE(open, 1);
        QVERIFY(settings->isVisible());
        QCOMPARE(company->text(), QStringLiteral("Typed, not saved"));
        // Closed here because the window is modeless, so run() leaves it open and would report it
        // for a later command that opens nothing.
        settings->close();
    }

    // Show Details opens the description dialog of the list a row was
    // clicked in, whatever the case of the list's name; before any click,
    // nothing.
    void showDetails_data()
    {
        QTest::addColumn<QString>("activeList");
        QTest::addColumn<QString>("window");
        QTest::newRow("no row clicked yet") << QString() << QString();
        QTest::newRow("other value") << QStringLiteral("TreeView1") << QString();
        QTest::newRow("document list") << QStringLiteral("ListDokSarasas") << QStringLiteral("frmNew");
        QTest::newRow("document list, other case") << QStringLiteral("listdoksarasas") << QStringLiteral("frmNew");
        QTest::newRow("related list") << QStringLiteral("LISTSUSIETI") << QStringLiteral("frmRelDescr");
    }
    void showDetails()
    {
        QFETCH(QString, activeList);
        QFETCH(QString, window);
        // Set after init(), which picks the document list, so each row replaces that choice. The
        // related document is selected as well, for the row that opens its description.
        gsActiveList = activeList;
        glSubDocumentID = related;
        for (const QString &item : {QStringLiteral("mnuShowDetails"), QStringLiteral("mnuPopDetails"),
                                    QStringLiteral("btnDetails")}) {
            const Opened opened = runItem(item);
            QCOMPARE(opened.name, window);
            // A row that names a window expects it to be modal, and a row with an empty name
            // expects no window at all.
            QCOMPARE(opened.modal, !window.isEmpty());
        }
    }

    void importAsksItsQuestionFirst()
    {
        // The answer is queued before the command runs, since the question is asked and answered
        // within it. After No, no window may follow.
        MessageBoxScript::queue(vbNo);
        const Opened opened = runItem(QStringLiteral("mnuOutlookData"));
        QVERIFY(opened.name.isEmpty());
        const QList<ShownMessage> boxes = MessageBoxScript::takeShown();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().text.startsWith(QStringLiteral("Importing data will bring in ALL contacts")));
    }

    // Each report command shows its report, modally but for the Reminder,
    // with the orientation it sets ("4" landscape, "3" portrait); Previous
    // Month keeps the one set last.
    void reportCommands()
    {
        struct Step {
            const char *item;
            const char *report;
            const char *orientation;
        };
        // The order matters, because the orientation is an option that carries over from step to
        // step. Previous Month comes once after Phones, where it must still find "3", and once
        // after This Month, where it must find "4"; a command that set a fixed value of its own
        // would fail one of the two.
        const QList<Step> steps = {
            {"mnurptPhones", "DataReport3", "3"},     {"mnurptPrevMonth", "rptThisMonth", "3"},
            {"mnuCategoriesRep", "DataReport1", "4"}, {"mnuContacts", "AddressBooks", "3"},
            {"mnuAll", "DataReport4", "4"},           {"mnuThisMonth", "rptThisMonth", "4"},
            {"mnurptPrevMonth", "rptThisMonth", "4"}, {"mnuDocByContacts", "DataReport2", "4"},
        };
        for (const Step &step : steps) {
            const Opened opened = runItem(QString::fromLatin1(step.item));
            QCOMPARE(opened.name, QString::fromLatin1(step.report));
            QVERIFY2(opened.modal, step.item);
            QCOMPARE(testing::orientationOption(), QByteArray(step.orientation));
        }

        // Kept out of the table because this report is modeless. It follows a step that left "4",
        // so the "3" checked below must come from the command itself.
        const Opened reminder = runItem(QStringLiteral("mnuReminder"));
        QCOMPARE(reminder.name, QStringLiteral("DataReport5"));
        QVERIFY(!reminder.modal);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(testing::orientationOption(), QByteArray("3"));
        // The modeless report stays open after run(), so it is closed here and not taken for the
        // window of a later command.
        visibleWindow(QStringLiteral("DataReport5"))->close();
    }

    // Both commands open rptThisMonth, so only the texts tell them apart. Running one after the
    // other also checks that the second shows its own rows and not those of the first.
    void previousMonthThenThisMonth()
    {
        const Opened previous = runItem(QStringLiteral("mnurptPrevMonth"));
        QVERIFY(previous.texts.contains(QStringLiteral("Letter of last month")));
        QVERIFY(!previous.texts.contains(QStringLiteral("Letter of this month")));
        const Opened current = runItem(QStringLiteral("mnuThisMonth"));
        QVERIFY(current.texts.contains(QStringLiteral("Letter of this month")));
        QVERIFY(!current.texts.contains(QStringLiteral("Letter of last month")));
    }
};

PM_TEST(CommandsTest)
#include "test_commands.moc"
