/*
 * Drives the new-category dialog with key presses and clicks, then compares its widgets with the
 * rows in a test register. Most slots have a _data twin that lists the register providers, so one
 * body runs against each engine. A test queues its answers to message boxes and file dialogs
 * before the action that asks for them, and reads what was shown afterwards. The dialog is a
 * single instance that may still exist just after it is told to close, so tests wait for exists()
 * to turn false before they read the final rows.
 */
#include "categoryfixture.h"
#include "support/files.h"
#include "support/testmain.h"
#include "support/wholecontrols.h"

#include "core/options.h"
#include "core/selection.h"
#include "editing/frmnewcategory.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace categoryfixture;

// The Add New Category dialog, driven as a user would, over both register engines.
class FrmNewCategoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_files;
    // The current folder belongs to the whole process, so cleanup puts it back; otherwise a change
    // made in one test would reach the next.
    QString m_savedFolder;

    static frmNewCategory *open() { return openDialog<frmNewCategory>(); }
    // Counts stored rows, not grid rows. The tests compare the two to show what is still just
    // typed.
    static int categories(const testing::TestRegister &reg)
    {
        return count(reg, QStringLiteral("SELECT count(*) FROM tbl_Document_Categories"));
    }
    static int subcategories(const testing::TestRegister &reg)
    {
        return count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories"));
    }
    // Types a title and presses Add New SubCategory.
    static frmNewCategory *openWithSavedCategory(const QString &title)
    {
        frmNewCategory *dialog = open();
        QTest::keyClicks(box(dialog, 1), title);
        // The press stores the category and puts a first, unsaved subcategory row in the grid.
        // Callers rely on both: they read the key from box 0 and type straight into row 0.
        click(dialog, "cmdAddSub");
        return dialog;
    }

private slots:
    void init()
    {
        m_files = std::make_unique<QTemporaryDir>();
        m_savedFolder = QDir::currentPath();
        // The selection lives in globals such as glCategoryID, which outlast a dialog, so a
        // category set by one test must not be seen by the next.
        resetSelectionState();
        MessageBoxScript::begin();
        DialogScript::begin();
    }
    void cleanup()
    {
        DialogScript::end();
        MessageBoxScript::end();
        // A failed check returns from the test at once and leaves its dialog open. Deleting it
        // here keeps the next test from starting with a half-filled one.
        if (frmNewCategory::exists())
            delete frmNewCategory::instance();
        QDir::setCurrent(m_savedFolder);
    }

    void opensBlankAndEscapeWritesNothing_data() { testing::addProviderRows(); }
    void opensBlankAndEscapeWritesNothing()
    {
        PM_TEST_REGISTER(reg);
        reg.addCategory(QStringLiteral("Letters"), QStringLiteral("LET"));
        frmNewCategory *dialog = open();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add New Category of Document"));
        for (int i = 0; i <= 6; ++i)
            QCOMPARE(box(dialog, i)->text(), QString());
        // Box 0 holds the key of the saved category. It stays hidden and is empty until the first
        // save.
        QVERIFY(box(dialog, 0)->isHidden());
        QCOMPARE(box(dialog, 4)->toolTip(), QString());
        QCOMPARE(grid(dialog)->model()->rowCount(), 0);
        QTest::keyClick(box(dialog, 1), Qt::Key_Escape);
        QTRY_VERIFY(!frmNewCategory::exists());
        QVERIFY(MessageBoxScript::shown().isEmpty());
        // The one category is the row added above, so Escape wrote nothing; and as nothing had
        // been typed, it asked nothing either.
        QCOMPARE(categories(reg), 1);
    }

    void escapeAfterTypingAsks_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("written");
        // Two rows for each provider: Yes must leave 1 category, No must leave 0. The provider's
        // own column is filled by newProviderRow, so the values streamed here go to answer and
        // then to written.
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "yes") << int(vbYes) << 1;
            testing::newProviderRow(p, "no") << int(vbNo) << 0;
        }
    }
    void escapeAfterTypingAsks()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(int, answer);
        QFETCH(int, written);
        frmNewCategory *dialog = open();
        QTest::keyClicks(box(dialog, 1), QStringLiteral("Orders"));
        QTest::keyClicks(box(dialog, 2), QStringLiteral("ORD"));
        // The answer has to be queued first, because the question comes up while the Escape key is
        // still being handled.
        MessageBoxScript::queue(answer);
        QTest::keyClick(box(dialog, 2), Qt::Key_Escape);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.startsWith(QStringLiteral("You have category details changes that have not applied.\r\n")));
        QCOMPARE(shown[0].title, QStringLiteral("Warning"));
        QTRY_VERIFY(!frmNewCategory::exists());
        QCOMPARE(categories(reg), written);
        if (written)
            QCOMPARE(value(reg, QStringLiteral("SELECT Mnemonic FROM tbl_Document_Categories WHERE DokKategorija = 'Orders'")),
                     QStringLiteral("ORD"));
        // No grid row was ever started, so even the Yes answer writes the category alone.
        QCOMPARE(subcategories(reg), 0);
    }

    void enterMovesToTheNextControl()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        frmNewCategory *dialog = open();
        box(dialog, 1)->setFocus();
        // Return and the keypad's Enter are separate key codes in Qt, so one step is made with
        // each of them.
        QTest::keyClick(box(dialog, 1), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(dialog, 2));
        QTest::keyClick(box(dialog, 2), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), control<QPushButton>(dialog, "cmdPath"));
        // Enter must move the focus without pressing a default button, which could close the
        // dialog.
        QVERIFY(frmNewCategory::exists());
        delete dialog;
    }

    void addNewSubCategorySavesTheCategoryFirst_data() { testing::addProviderRows(); }
    void addNewSubCategorySavesTheCategoryFirst()
    {
        PM_TEST_REGISTER(reg);
        frmNewCategory *dialog = openWithSavedCategory(QStringLiteral("Orders"));
        QCOMPARE(categories(reg), 1);
        const QString key = value(reg, QStringLiteral("SELECT KategID FROM tbl_Document_Categories"));
        // The key exists from the first save on, and the box must show the one the register gave.
        QCOMPARE(box(dialog, 0)->text(), key);
        QTableView *view = grid(dialog);
        // The new row carries the key; the new-row line follows it.
        QCOMPARE(view->model()->rowCount(), 2);
        QCOMPARE(view->currentIndex().row(), 0);
        QCOMPARE(view->model()->index(0, 1).data().toString(), key);

        // Enter in a cell moves one cell to the right and takes the new-row line away.
        typeInCell(view, 0, 2, QStringLiteral("Inbox"));
        // The cell typed in was column 2, the subcategory title, so one step right is column 3.
        QCOMPARE(view->currentIndex().column(), 3);
        // Down from 2 rows to 1: the row being typed stays, the empty line below it goes.
        QCOMPARE(view->model()->rowCount(), 1);
        // Leaving a cell writes nothing; the row waits in the grid for the next save.
        QCOMPARE(subcategories(reg), 0);

        // The next press saves the category again (with what was typed
        // since), writes the row left and starts another one.
        QTest::keyClicks(box(dialog, 2), QStringLiteral("ORD"));
        click(dialog, "cmdAddSub");
        // Still 1: the second save updates the stored category instead of adding another.
        QCOMPARE(categories(reg), 1);
        QCOMPARE(value(reg, QStringLiteral("SELECT Mnemonic FROM tbl_Document_Categories")), QStringLiteral("ORD"));
        QCOMPARE(value(reg, QStringLiteral("SELECT DokSubKategorija FROM tbl_Sub_Categories WHERE KategID = ") + key),
                 QStringLiteral("Inbox"));
        QCOMPARE(view->currentIndex().row(), 1);
        // This row is never followed by another press of Add New SubCategory, so OK itself has to
        // write it. With Inbox already stored, that makes the 2 rows counted below.
        typeInCell(view, 1, 2, QStringLiteral("Outbox"));

        click(dialog, "cmdOK");
        QTRY_VERIFY(!frmNewCategory::exists());
        QCOMPARE(count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories WHERE KategID = ") + key), 2);
        QCOMPARE(count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories WHERE DokSubKategorija = 'Outbox'")), 1);
    }

    void cancelKeepsWhatWasSaved_data() { testing::addProviderRows(); }
    void cancelKeepsWhatWasSaved()
    {
        PM_TEST_REGISTER(reg);
        frmNewCategory *dialog = openWithSavedCategory(QStringLiteral("Orders"));
        // From here on there is unsaved typing in two places, a grid row and the path box, while
        // the category's title is already stored.
        typeInCell(grid(dialog), 0, 2, QStringLiteral("Inbox"));
        QTest::keyClicks(box(dialog, 3), QStringLiteral("/orders"));
        click(dialog, "cmdCancel");
        QTRY_VERIFY(!frmNewCategory::exists());
        QCOMPARE(value(reg, QStringLiteral("SELECT DokKategorija FROM tbl_Document_Categories")), QStringLiteral("Orders"));
        // Null shows that the typed path never reached the register. Cancel drops what came after
        // the last save but does not remove the category.
        QVERIFY(reg.db().scalar(QStringLiteral("SELECT DokKategDaug FROM tbl_Document_Categories")).isNull());
        QCOMPARE(subcategories(reg), 0);
    }

    void okWithoutSubcategories_data() { testing::addProviderRows(); }
    void okWithoutSubcategories()
    {
        PM_TEST_REGISTER(reg);
        frmNewCategory *dialog = open();
        QTest::keyClicks(box(dialog, 1), QStringLiteral("Orders"));
        DialogScript::queueChoice(m_files->path());
        click(dialog, "cmdPath");
        // value(0) gives an empty entry when no dialog was shown, so the comparison fails cleanly
        // instead of reading past the end of the list. The title quotes what was typed in box 1,
        // though nothing is saved yet.
        QCOMPARE(DialogScript::takeShown().value(0).title,
                 QStringLiteral("Select a folder in which to place the new files of - Orders - category:"));
        click(dialog, "cmdOK");
        QTRY_VERIFY(!frmNewCategory::exists());
        QSqlQuery q = reg.db().query(QStringLiteral("SELECT DokKategorija, Mnemonic, DokKategDaug FROM tbl_Document_Categories"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Orders"));
        // A box left empty is stored as null, not as an empty string.
        QVERIFY(q.value(1).isNull());
        QCOMPARE(q.value(2).toString(), m_files->path());
        QVERIFY(!q.next());
        QCOMPARE(subcategories(reg), 0);
    }

    void gridDoubleClick_data() { testing::addProviderRows(); }
    void gridDoubleClick()
    {
        PM_TEST_REGISTER(reg);
        // Programs that would be started are noted in this recorder, and started() lists them for
        // the checks below.
        Launcher::Recorder opener;
        frmNewCategory *dialog = open();
        // Before the category is saved the grid has no row: nothing happens.
        QTest::mouseDClick(grid(dialog)->viewport(), Qt::LeftButton);
        QVERIFY(DialogScript::shown().isEmpty());

        dialog = openWithSavedCategory(QStringLiteral("Orders"));
        const qint32 key = box(dialog, 0)->text().toInt();
        QTableView *view = grid(dialog);
        const QString chosen = m_files->filePath(QStringLiteral("order.dot"));
        testing::writeFile(chosen, "template");
        DialogScript::queueChoice(chosen);
        // Column 4 is the Word template. Its cell is still empty, so the double click asks for a
        // file.
        doubleClickCell(view, 0, 4);
        const auto shown = DialogScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Select a Word Template"));
        // The choice is written at once, and the new category is the selection's.
        QCOMPARE(glCategoryID, key);
        QCOMPARE(value(reg, QStringLiteral("SELECT SubDokTemplates FROM tbl_Sub_Categories WHERE KategID = %1").arg(key)),
                 chosen);
        // The row is taken from the view's current cell rather than assumed to be 0, since the
        // write may have changed the rows.
        QCOMPARE(text(view, view->currentIndex().row(), 4), chosen);
        // A filled template cell opens the file.
        doubleClickCell(view, view->currentIndex().row(), 4);
        QCOMPARE(opener.started().size(), 1);
        QVERIFY(opener.started()[0].arguments.contains(chosen));
        // takeShown() emptied the record after the first double click, so an empty list here means
        // that the second one asked for no file.
        QVERIFY(DialogScript::shown().isEmpty());
        click(dialog, "cmdCancel");
        QTRY_VERIFY(!frmNewCategory::exists());
        // Choosing a template stored the row at once, and Cancel does not take it back.
        QCOMPARE(subcategories(reg), 1);
    }

    void failedSaveKeepsTheTyping_data() { testing::addProviderRows(); }
    void failedSaveKeepsTheTyping()
    {
        PM_TEST_REGISTER(reg);
        frmNewCategory *dialog = openWithSavedCategory(QStringLiteral("Orders"));
        typeInCell(grid(dialog), 0, 2, QStringLiteral("Inbox"));
        QTest::keyClicks(box(dialog, 2), QStringLiteral("ORD"));
        // Someone else renames the category meanwhile.
        reg.db().execute(QStringLiteral("UPDATE tbl_Document_Categories SET DokKategorija = ?"), {QStringLiteral("Purchases")});
        // The stored title no longer matches what the dialog last read, so this save must be
        // refused rather than overwrite the other change.
        click(dialog, "cmdOK");
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.contains(QStringLiteral("changed since it was last read")));
        QVERIFY(frmNewCategory::exists());
        // The category's failure also holds back the grid: Inbox must not be stored on its own.
        QCOMPARE(subcategories(reg), 0);
        QVERIFY(reg.db().scalar(QStringLiteral("SELECT Mnemonic FROM tbl_Document_Categories")).isNull());
        QCOMPARE(text(grid(dialog), 0, 2), QStringLiteral("Inbox"));
        // The box the user did not touch shows the register's title now; the
        // typed mnemonic stays and goes in with the next OK.
        QCOMPARE(box(dialog, 1)->text(), QStringLiteral("Purchases"));
        QCOMPARE(box(dialog, 2)->text(), QStringLiteral("ORD"));
        // The boxes were brought up to date after the refusal, so the same press now goes through,
        // with Purchases kept and ORD added.
        click(dialog, "cmdOK");
        QTRY_VERIFY(!frmNewCategory::exists());
        QCOMPARE(value(reg, QStringLiteral("SELECT DokKategorija FROM tbl_Document_Categories")), QStringLiteral("Purchases"));
        QCOMPARE(value(reg, QStringLiteral("SELECT Mnemonic FROM tbl_Document_Categories")), QStringLiteral("ORD"));
        QCOMPARE(value(reg, QStringLiteral("SELECT DokSubKategorija FROM tbl_Sub_Categories")), QStringLiteral("Inbox"));
    }

    // After Add New SubCategory the typing goes into the new row's title.
    // Rows the register refuses stay in the grid as typed, through OK and
    // Add New SubCategory (one message each), and go in once it takes them;
    // Delete SubCategory asks first, naming the row.
    void refusedRowsStayInTheGrid_data() { testing::addProviderRows(); }
    void refusedRowsStayInTheGrid()
    {
        PM_TEST_REGISTER(reg);
        frmNewCategory *dialog = openWithSavedCategory(QStringLiteral("Orders"));
        QTableView *view = grid(dialog);
        QCOMPARE(QApplication::focusWidget(), view);
        QCOMPARE(view->currentIndex().column(), 2);
        typeAtFocus(QStringLiteral("Inbox"));
        // Saving the category still works from here on; just the insert of a subcategory row
        // fails, so the messages below come from the grid's rows.
        testing::refuseStatements(reg, QStringLiteral("INSERT"), QStringLiteral("tbl_Sub_Categories"));

        click(dialog, "cmdOK");
        auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QLatin1String("refused")), qPrintable(shown[0].text));
        QVERIFY(frmNewCategory::exists());
        QCOMPARE(text(view, 0, 2), QStringLiteral("Inbox"));
        click(dialog, "cmdAddSub");
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QCOMPARE(text(view, 0, 2), QStringLiteral("Inbox"));
        QCOMPARE(subcategories(reg), 0);

        // The question names the row of the current cell, so the cell is set to Inbox's row first.
        view->setCurrentIndex(view->model()->index(0, 2));
        MessageBoxScript::queue(vbNo);
        click(dialog, "cmdDelete");
        shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Do you wish to delete SubCategory \"Inbox\"?"));
        QCOMPARE(shown[0].title, QStringLiteral("Confirm Deletion"));
        QCOMPARE(text(view, 0, 2), QStringLiteral("Inbox"));

        // The refusal is known by a name made of the statement and the table in lower case. It
        // must be dropped under exactly that name.
        dropRefusal(reg, QStringLiteral("refuse_insert_tbl_sub_categories"));
        click(dialog, "cmdOK");
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        QTRY_VERIFY(!frmNewCategory::exists());
        QCOMPARE(value(reg, QStringLiteral("SELECT DokSubKategorija FROM tbl_Sub_Categories")), QStringLiteral("Inbox"));
    }

    void unreadableRegisterIsADataError()
    {
        // No test register is made here. The options point straight at a file that does not exist,
        // so reading fails while the dialog is opening.
        SetRegValue(QStringLiteral("Provider"), QStringLiteral("SQLite"));
        SetRegValue(QStringLiteral("DbLocation"), m_files->filePath(QStringLiteral("missing.sqlite")));
        frmNewCategory::showModal();
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.startsWith(QStringLiteral("Data error event hit err:")));
        // The fixed opening, "Data error event hit err:", is 25 characters long, so a longer text
        // means that a reason follows it.
        QVERIFY(shown[0].text.size() > 25);
        QVERIFY(!frmNewCategory::exists());
    }

    void startingSizeShowsEveryControl_data() { testing::addFontScaleRows(); }
    // Captions, boxes and grid headings whole at the starting size.
    void startingSizeShowsEveryControl()
    {
        QFETCH(double, fontScale);
        // The font has to be in place before the dialog is built, and must stay until the
        // measuring is done, so it is a named local and not a temporary.
        const testing::ScaledFont font(fontScale);
        testing::TestRegister reg(QStringLiteral("SQLite"));
        frmNewCategory *dialog = open();
        PM_VERIFY_WHOLE(dialog);
        // All five headings in view, none scrolled off.
        const QHeaderView *header = grid(dialog)->horizontalHeader();
        // Columns 0 and 1 are not among the five headings; those are columns 2 to 6, so 6 is the
        // last one.
        QCOMPARE(header->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("PowerPoint Template"));
        // The left edge plus the width gives the right edge of the last heading. If that fits in
        // the viewport, the earlier ones do too.
        QVERIFY(header->sectionViewportPosition(6) + header->sectionSize(6) <= header->viewport()->width());
        delete dialog;
    }
};

PM_TEST(FrmNewCategoryTest)
#include "test_frmnewcategory.moc"
