/*
 * Checks what Form2 looks like straight after construction, how it lays itself out when resized,
 * and how dialogs reach it through the main window link. Each test starts from a new environment,
 * cleared selection globals and an empty message box script. The constructor reads the options and
 * the clock, so a test prepares both before it creates the form. Slots with a _data partner run
 * once for each row of that table. Layout checks compare twips, while windows are sized in pixels.
 */
#include "support/testenv.h"
#include "support/testmain.h"

#include "browser/form2.h"
#include "core/mainwindowlink.h"
#include "core/options.h"
#include "core/selection.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/datepicker.h"
#include "platform/imagelist.h"
#include "platform/listview.h"
#include "platform/messagebox.h"
#include "platform/registry.h"
#include "platform/statusbar.h"
#include "platform/treeview.h"

#include <QAction>
#include <QComboBox>
#include <QSignalSpy>
#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

namespace {
const QString kOptionsKeyPath = QLatin1String(kOptionsKey);

// Panels count from 1: panel 1 holds the object count and panel 2 the data source.
QString panelText(const Form2 &form, int index)
{
    return form.StatusBar1()->panel(index)->text();
}
}

// Q_OBJECT sits in a .cpp file here, so the moc include at the end is needed for the test slots to
// be found.
class Form2StartupTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init can build a new environment and cleanup can destroy it around
    // each test.
    std::unique_ptr<testing::TestEnv> m_env;

    // Shows the window and waits until its client area has this size in pixels.
    static void showAt(Form2 &form, int width, int height)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The part of the window that is not client area is measured after exposure, when the menu
        // has its real height. If it takes 22 pixels, a wanted client height of 500 means a window
        // height of 522.
        const int menu = form.height() - form.client()->height();
        form.resize(width, height + menu);
        // The window system may apply a resize later, so the size is polled instead of compared
        // once.
        QTRY_COMPARE(form.client()->size(), QSize(width, height));
    }

private slots:
    void init()
    {
        // Options written by one test must not reach the next. The missing key test relies on
        // this, because the test before it writes to the same key.
        m_env = std::make_unique<testing::TestEnv>();
        // The selection globals outlive a form, and one test fills them with leftovers on purpose.
        resetSelectionState();
        MessageBoxScript::begin();
    }
    void cleanup()
    {
        MessageBoxScript::end();
        // Undoes setFixed here because cleanup also runs after a test that failed halfway.
        Clock::reset();
        m_env.reset();
    }

    void storedLocationIsKeptOnlyWhenItNamesSomething_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("stored");  // "<missing>" for no value; "%1" is the test folder
        QTest::addColumn<bool>("kept");
        QTest::newRow("missing value") << "SQLite" << "<missing>" << false;
        QTest::newRow("names nothing") << "SQLite" << "%1/gone/Register.sqlite" << false;
        QTest::newRow("names a folder") << "SQLite" << "%1/folder" << true;
        QTest::newRow("names a file") << "SQLite" << "%1/folder/Register.sqlite" << true;
        // This text names no file and is still kept: the existence check does not apply to this
        // provider.
        QTest::newRow("server connection text") << "PostgreSQL" << "host=/tmp dbname=parchmoria" << true;
    }
    void storedLocationIsKeptOnlyWhenItNamesSomething()
    {
        QFETCH(QString, provider);
        QFETCH(QString, stored);
        QFETCH(bool, kept);
        // The folder and the file must exist before the form is built. The folder "gone" is not
        // created, so its row names nothing.
        QVERIFY(QDir().mkpath(m_env->path(QStringLiteral("folder"))));
        QFile file(m_env->path(QStringLiteral("folder/Register.sqlite")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Writing Provider also creates the options key, so the "missing value" row has a key
        // without DbLocation. A missing key is a separate case with its own test.
        QVERIFY(RegWriteString(HKEY_CURRENT_USER, kOptionsKeyPath, QStringLiteral("Provider"), provider));
        // Only rows with a placeholder go through arg, which warns when there is none to fill.
        // With the root /tmp/t, "%1/folder" becomes /tmp/t/folder.
        const QString location = stored.contains(QLatin1String("%1")) ? stored.arg(m_env->root()) : stored;
        if (stored != QLatin1String("<missing>"))
            SetRegValue(QStringLiteral("DbLocation"), location);

        Form2 form;
        // A rejected location is replaced by the default path, and the replacement is also stored,
        // since the next check reads it from the registry.
        const QString expected = kept ? location : DefaultRegisterPath();
        QCOMPARE(GetRegValue(QStringLiteral("DbLocation")).toString(), expected);
        QCOMPARE(panelText(form, 2), QStringLiteral("Source : ") + expected + QStringLiteral("   "));
        // The start-up listing and the tree may report a register they cannot
        // read; the options themselves are read without a word.
        for (const ShownMessage &message : MessageBoxScript::shown())
            QVERIFY2(!message.text.startsWith(QLatin1String("Unable to")), qPrintable(message.text));
    }

    void missingOptionsKeyReportsTwiceAndWritesNothing()
    {
        // The options are deliberately not prepared, so the key is absent while the constructor
        // runs.
        Form2 form;
        // The two reads of DbLocation come first; the start-up listing and
        // the tree report after them.
        const QList<ShownMessage> shown = MessageBoxScript::takeShown().mid(0, 2);
        // mid returns fewer entries when fewer were shown, so a single report fails here.
        QCOMPARE(shown.size(), 2);
        for (const ShownMessage &message : shown)
            QVERIFY2(message.text.startsWith(QLatin1String("Unable to get Registry Value ")), qPrintable(message.text));
        // With an empty location, one space from the prefix and three from the suffix remain.
        QCOMPARE(panelText(form, 2), QStringLiteral("Source :    "));
        HKEY key = 0;
        // Even opening for reading must fail, which shows that the failed reads did not create the
        // key.
        QVERIFY(Registry::openKey(HKEY_CURRENT_USER, kOptionsKeyPath, Registry::KeyRead, &key) != Registry::Success);
    }

    void dateRangeIsTheCurrentMonth_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // The end is the first day of the next month, not the last day of this one: 17 May 2024
        // gives 1 May to 1 June.
        QTest::newRow("mid-year") << QDate(2024, 5, 17) << QDate(2024, 5, 1) << QDate(2024, 6, 1);
        QTest::newRow("first day") << QDate(2025, 1, 1) << QDate(2025, 1, 1) << QDate(2025, 2, 1);
        // The month after December must also advance the year, here to 1 January 2025.
        QTest::newRow("December") << QDate(2024, 12, 31) << QDate(2024, 12, 1) << QDate(2025, 1, 1);
    }
    void dateRangeIsTheCurrentMonth()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        EnsureFirstRunOptions();
        // The clock is fixed before construction because the form sets both date fields while it
        // is being built.
        Clock::setFixed(QDateTime(today, QTime(9, 30)));
        Form2 form;
        QCOMPARE(form.txtStartDate()->value(), start);
        QCOMPARE(form.txtEndDate()->value(), end);
    }

    void controlsAndStartState()
    {
        EnsureFirstRunOptions();
        // These leftovers differ from the start values, so the checks below pass only if the
        // constructor resets them, for example 7 to 0 and "b" to "a".
        gsDocFilePath = QStringLiteral("/left/over.odt");
        glCategoryID = 7;
        glSubCategoryID = 3;
        gsNodeType = QStringLiteral("b");
        Form2 form;
        QCOMPARE(&Form2::instance(), &form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Parchmoria"));
        QVERIFY(!form.windowIcon().isNull());

        QCOMPARE(gsDocFilePath, QString());
        QCOMPARE(glCategoryID, 0);
        QCOMPARE(glSubCategoryID, 0);
        QCOMPARE(gsNodeType, QStringLiteral("a"));
        QVERIFY(form.mbCategoryView);
        QCOMPARE(form.mlLastNodeIndex, 1);

        const char *names[] = {"CoolBar1", "Toolbar1", "cboDirection", "txtStartDate", "txtEndDate",
                               "acxTreeKategorijos", "ListDokSarasas", "ListSusieti", "StatusBar1"};
        for (const char *name : names)
            QVERIFY2(form.findChild<QWidget *>(QLatin1String(name)), name);
        // Image lists are looked up by their own type, apart from the widgets above.
        for (const char *name : {"imNodeList", "imglstButtons", "imlstSIcon", "imlstLIcon"})
            QVERIFY2(form.findChild<ImageList *>(QLatin1String(name)), name);
        QCOMPARE(form.imNodeList()->count(), 4);
        for (const char *key : {"Open", "Closed", "Point", "Twist"})
            QVERIFY2(!form.imNodeList()->icon(QLatin1String(key)).isNull(), key);
        QCOMPARE(form.imglstButtons()->count(), 15);
        QCOMPARE(form.imlstSIcon()->count(), 0);
        QCOMPARE(form.imlstLIcon()->count(), 0);

        QComboBox *direction = form.cboDirection();
        QCOMPARE(direction->toolTip(), QStringLiteral("Direction"));
        QCOMPARE(direction->count(), 5);
        const QStringList entries{"All", "Inner", "Outgoing", "Incoming", "Other"};
        for (int i = 0; i < entries.size(); ++i)
            QCOMPARE(direction->itemText(i), entries[i]);
        QCOMPARE(direction->currentIndex(), 0);
        QCOMPARE(form.txtStartDate()->toolTip(), QStringLiteral("Set Start Date"));
        QCOMPARE(form.txtEndDate()->toolTip(), QStringLiteral("Set End Date"));

        QCOMPARE(form.ListDokSarasas()->view(), ListView::lvwReport);
        QCOMPARE(form.ListSusieti()->view(), ListView::lvwReport);
        QCOMPARE(form.ListDokSarasas()->toolTip(),
                 QStringLiteral("Click on column header to sort list entries in alternating sequence."));
        QVERIFY(form.ListSusieti()->isHidden());
        // The pointers are compared: the tree uses the form's own list, not a copy.
        QCOMPARE(form.acxTreeKategorijos()->imageList(), form.imNodeList());

        StatusBar *bar = form.StatusBar1();
        QCOMPARE(bar->panelCount(), 2);
        QCOMPARE(bar->panel(1)->key(), QStringLiteral("pnCount"));
        QCOMPARE(bar->panel(1)->widthTwips(), 1500);
        QCOMPARE(bar->panel(1)->toolTip(), QStringLiteral("Object(s) count"));
        QCOMPARE(bar->panel(2)->key(), QStringLiteral("pnSource"));
        QCOMPARE(bar->panel(2)->widthTwips(), 3000);
        QCOMPARE(bar->panel(2)->toolTip(), QStringLiteral("Location of Data Source "));
    }

    void resizeFollowsTheWindow()
    {
        EnsureFirstRunOptions();
        Form2 form;
        showAt(form, 700, 500);
        // ScaleWidth and ScaleHeight give the client size in twips, the unit of all the expected
        // values below.
        const int width = form.ScaleWidth();
        const int height = form.ScaleHeight();
        TreeView *tree = form.acxTreeKategorijos();
        ListView *documents = form.ListDokSarasas();
        QCOMPARE(Twips::left(tree), 0);
        QCOMPARE(Twips::top(tree), 420);
        QCOMPARE(Twips::width(tree), 2895);
        // The top 420 and the bottom 400 twips stay free: a client height of 7500 gives a tree
        // height of 6680.
        QCOMPARE(Twips::height(tree), height - 420 - 400);
        QCOMPARE(Twips::left(documents), 2940);
        // The list starts 45 twips right of the tree and ends 30 before the edge. A client width
        // of 10500 gives a list 7530 wide, from 2940 to 10470.
        QCOMPARE(Twips::width(documents), width - 2895 - 75);
        // The related list gets its width even while it is hidden.
        QCOMPARE(Twips::width(form.ListSusieti()), width - 2895 - 75);
        QCOMPARE(Twips::height(documents), height - 420 - 400);
        // The bars follow the edges.
        QCOMPARE(Twips::width(form.CoolBar1()), width);
        QCOMPARE(Twips::top(form.StatusBar1()), height - 375);
    }

    void resizeLeavesHeightsOnShortAndEverythingOnNarrowWindows()
    {
        EnsureFirstRunOptions();
        Form2 form;
        showAt(form, 700, 500);
        ListView *documents = form.ListDokSarasas();
        // Tree and document list are equally high at this point, so one value serves as reference
        // for both.
        const int height = Twips::height(documents);

        // Client height below 4300 twips: only the widths follow.
        showAt(form, 650, 250);
        QVERIFY(form.ScaleHeight() < 4300);
        QCOMPARE(Twips::width(documents), form.ScaleWidth() - 2895 - 75);
        QCOMPARE(Twips::height(documents), height);
        QCOMPARE(Twips::height(form.acxTreeKategorijos()), height);

        // Narrower than the tree plus 250 twips: nothing moves, no size goes negative.
        const int width = Twips::width(documents);
        showAt(form, 200, 500);
        QVERIFY(form.ScaleWidth() < 2895 + 250);
        // Without this limit a client width of 2900 would give the list 2900 - 2970 = -70 twips.
        QCOMPARE(Twips::width(documents), width);
        QCOMPARE(Twips::height(documents), height);
    }

    void resizeKeepsTheDocumentListsShareWhileRelatedIsShown()
    {
        EnsureFirstRunOptions();
        Form2 form;
        showAt(form, 700, 500);
        TreeView *tree = form.acxTreeKategorijos();
        ListView *documents = form.ListDokSarasas();
        ListView *related = form.ListSusieti();
        // As the related list shows itself: the document list takes 0.8 of the tree.
        Twips::setHeight(documents, int(Twips::height(tree) * 0.8));
        Twips::setTop(related, Twips::top(documents) + Twips::height(documents) + 75);
        related->show();
        // Heights are read back from the controls, so the share is based on what they really hold.
        // The 64-bit type keeps the product below from overflowing.
        const qint64 treeBefore = Twips::height(tree);
        const qint64 documentsBefore = Twips::height(documents);

        showAt(form, 760, 577);
        const int height = form.ScaleHeight();
        const int treeAfter = height - 420 - 400;
        QCOMPARE(Twips::height(tree), treeAfter);
        // Multiplied first, then divided, so the share is not lost to truncation: 7835 * 5344 /
        // 6680 = 6268.
        QCOMPARE(Twips::height(documents), int(treeAfter * documentsBefore / treeBefore));
        QCOMPARE(Twips::top(related), 420 + Twips::height(documents) + 75);
        // The related list takes what is left, so its bottom edge meets that of the tree.
        QCOMPARE(Twips::top(related) + Twips::height(related), height - 400);
    }

    void dialogsReachTheWindowThroughItsLink()
    {
        EnsureFirstRunOptions();
        {
            Form2 form;
            // The cast gives both sides the same pointer type, as QCOMPARE needs.
            QCOMPARE(mainWindowLink(), static_cast<MainWindowLink *>(&form));
            mainWindowLink()->setStatusSourceText(QStringLiteral("Source : /elsewhere.sqlite   "));
            QCOMPARE(panelText(form, 2), QStringLiteral("Source : /elsewhere.sqlite   "));
            // The refresh key runs Refresh once the current event is over.
            QSignalSpy refresh(form.menuItem(QStringLiteral("mnuRefresh")), &QAction::triggered);
            mainWindowLink()->sendRefreshKey();
            // Still zero right after the call, which shows that the refresh is queued and not run
            // inside sendRefreshKey.
            QCOMPARE(refresh.count(), 0);
            QTRY_COMPARE(refresh.count(), 1);
        }
        // The form has left its scope, and its destruction must have cleared the link.
        QCOMPARE(mainWindowLink(), nullptr);
    }

    void fileExistsFindsFilesAndFolders_data()
    {
        QTest::addColumn<QString>("path");  // "%1" is the test folder
        QTest::addColumn<bool>("exists");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("file") << "%1/here.txt" << true;
        QTest::newRow("folder") << "%1" << true;
        QTest::newRow("missing") << "%1/nothere.txt" << false;
        // Wildcards are accepted: "he*.txt" matches here.txt.
        QTest::newRow("pattern") << "%1/he*.txt" << true;
    }
    void fileExistsFindsFilesAndFolders()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QFile file(m_env->path(QStringLiteral("here.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(Form2::FileExists(path.contains(QLatin1String("%1")) ? path.arg(m_env->root()) : path), exists);
    }
};

PM_TEST(Form2StartupTest)
#include "test_form2_startup.moc"
