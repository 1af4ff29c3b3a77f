/*
 * Drives the Category dialog through its named boxes, buttons and grid, then reads the register
 * back with SQL to tell what was stored from what is still pending in the window. A test makes its
 * register, seeds it with letters(), which also selects the category in glCategoryID, and then
 * calls open(), because the dialog loads whatever that global names. Answers to message boxes and
 * file pickers are queued before the click that raises them, and the boxes shown are taken
 * afterwards. init() and cleanup() give each data row a fresh temporary folder, fresh selection
 * state and no dialog left from the row before.
 */
#include "categoryfixture.h"
#include "support/designscale.h"
#include "support/files.h"
#include "support/testmain.h"
#include "support/wholecontrols.h"

#include "core/selection.h"
#include "editing/frmcategory.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace categoryfixture;

// The Category dialog, driven as a user would, over both register engines.
class FrmCategoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_files;
    // The working directory at the start of the test, put back by cleanup() so that a test which
    // fails halfway cannot pass a changed one on to the next.
    QString m_savedFolder;

    // "Letters" (LET) with the subcategories "Inbox" (folder /in) and
    // "Outbox" (Excel template of its own), and a second category "Bills"
    // with "Paid".
    struct Letters {
        // Keys as the register hands them out, used in the WHERE clauses of the checks. The key of
        // "Paid" is not kept; where that row matters it is reached through bills.
        qint32 category = 0;
        qint32 inbox = 0;
        qint32 outbox = 0;
        qint32 bills = 0;
    };
    // Seeds the register and leaves "Letters" selected, so it has to run before open(). "Bills"
    // and "Paid" are there to show that writes and deletions stay within the selected category.
    Letters letters(const testing::TestRegister &reg) const
    {
        Letters f;
        f.category = reg.addCategory(QStringLiteral("Letters"), QStringLiteral("LET"),
                                     {{"DokKategDaug", "/letters"}, {"DokTemplates", file("letter.dot")}});
        f.inbox = reg.addSubCategory(f.category, QStringLiteral("Inbox"), {{"SubPathToFiles", "/in"}});
        f.outbox = reg.addSubCategory(f.category, QStringLiteral("Outbox"), {{"SubDokTemplatesExel", file("sheet.xlt")}});
        f.bills = reg.addCategory(QStringLiteral("Bills"), QStringLiteral("BIL"));
        reg.addSubCategory(f.bills, QStringLiteral("Paid"));
        // A test that wants another category sets the global again after this call, as
        // addNewSubCategory() does with bills.
        glCategoryID = f.category;
        return f;
    }
    // Gives the full path of a small file in the temporary folder, writing it on the first
    // request. Later calls with the same name return the same path, so one call can seed a
    // template field and another can serve as the expected value.
    QString file(const char *name) const
    {
        const QString path = m_files->filePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(path))
            testing::writeFile(path, "template");
        return path;
    }
    static frmCategory *open() { return openDialog<frmCategory>(); }
    // Finds a row by its title in the grid's model, or gives -1. Tests look a row up again before
    // using it, since neither the order of the rows nor their place after a write is taken for
    // granted.
    static int rowOf(QTableView *view, const QString &title)
    {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (text(view, row, SubCategoryColumn) == title)
                return row;
        }
        return -1;
    }
    // Columns 0 and 1 are hidden, so the title is the first one the user sees. After it come the
    // folder (3) and the Word (4), Excel (5) and PowerPoint (6) templates.
    static constexpr int SubCategoryColumn = 2;
    // Reads one field of a subcategory from the register, not from the grid, so a pending edit
    // does not show here. Null and empty text both come back as an empty string; a check for Null
    // has to look at the variant itself.
    static QString subValue(const testing::TestRegister &reg, const char *column, qint32 key)
    {
        return value(reg, QStringLiteral("SELECT %1 FROM tbl_Sub_Categories WHERE SubKategID = %2")
                              .arg(QString::fromLatin1(column))
                              .arg(key));
    }

private slots:
    // Qt Test calls this before every data row, so two providers never share files or queued
    // answers.
    void init()
    {
        // Replacing the pointer also removes the folder of the previous data row.
        m_files = std::make_unique<QTemporaryDir>();
        m_savedFolder = QDir::currentPath();
        resetSelectionState();
        MessageBoxScript::begin();
        DialogScript::begin();
    }
    // Runs after a failed check too. QCOMPARE and QVERIFY return from the test at once, so the
    // dialog may still be open here.
    void cleanup()
    {
        DialogScript::end();
        MessageBoxScript::end();
        // Asked first because instance() makes a dialog when there is none.
        if (frmCategory::exists())
            delete frmCategory::instance();
        QDir::setCurrent(m_savedFolder);
    }

    // Qt Test calls the _data function first to build the table, then the test of the same name
    // once for each row; here a row is a register engine.
    void loadShowsTheCategoryAndItsSubcategories_data() { testing::addProviderRows(); }
    void loadShowsTheCategoryAndItsSubcategories()
    {
        PM_TEST_REGISTER(reg);
        const Letters f = letters(reg);
        frmCategory *dialog = open();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Category"));
        QCOMPARE(box(dialog, 0)->text(), QString::number(f.category));
        // The first box carries the category's key for the dialog's own use and is kept out of the
        // user's sight.
        QVERIFY(box(dialog, 0)->isHidden());
        QCOMPARE(box(dialog, 1)->text(), QStringLiteral("Letters"));
        QCOMPARE(box(dialog, 2)->text(), QStringLiteral("LET"));
        QCOMPARE(box(dialog, 2)->maxLength(), 3);
        QCOMPARE(box(dialog, 3)->text(), QStringLiteral("/letters"));
        QCOMPARE(box(dialog, 4)->text(), file("letter.dot"));
        // letters() gives the category a Word template but no Excel one, so a Null field must show
        // as an empty box.
        QCOMPARE(box(dialog, 5)->text(), QString());
        QCOMPARE(box(dialog, 6)->toolTip(), QStringLiteral("To edit template double click this field"));

        QTableView *view = grid(dialog);
        QCOMPARE(view->model()->rowCount(), 2);
        QVERIFY(rowOf(view, QStringLiteral("Inbox")) >= 0 && rowOf(view, QStringLiteral("Outbox")) >= 0);
        // These two hold keys; the second is the category's, as addNewSubCategory() reads it from
        // column 1.
        QVERIFY(view->isColumnHidden(0) && view->isColumnHidden(1));
        QStringList captions;
        for (int c = 2; c <= 6; ++c)
            captions << view->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions, (QStringList{"SubCategory", "Path To Files", "Word Template", "Excel Template",
                                        "PowerPoint Template"}));
        QCOMPARE(text(view, rowOf(view, QStringLiteral("Inbox")), 3), QStringLiteral("/in"));

        // Escape right away closes without a question and writes nothing.
        QTest::keyClick(box(dialog, 1), Qt::Key_Escape);
        // The dialog may go away only once events have run, so this polls with the event loop
        // turning instead of checking once.
        QTRY_VERIFY(!frmCategory::exists());
        QVERIFY(MessageBoxScript::shown().isEmpty());

        // A category that is not there: empty boxes and grid.
        glCategoryID = 9999;
        dialog = open();
        QCOMPARE(box(dialog, 1)->text(), QString());
        QCOMPARE(grid(dialog)->model()->rowCount(), 0);
        delete dialog;
    }

    // Four cases for each engine. Yes writes and closes, No closes without writing, Cancel does
    // neither and keeps the change on screen. The "picked" case checks that a path set by a
    // template button counts as a change just as typing does.
    void escapeAsksAfterAChange_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<bool>("picked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "typed, yes") << false << int(vbYes) << true << true;
            testing::newProviderRow(p, "typed, no") << false << int(vbNo) << true << false;
            testing::newProviderRow(p, "typed, cancel") << false << int(vbCancel) << false << false;
            testing::newProviderRow(p, "picked, yes") << true << int(vbYes) << true << true;
        }
    }
    void escapeAsksAfterAChange()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(bool, picked);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        const Letters f = letters(reg);
        frmCategory *dialog = open();
        QString expected;
        if (picked) {
            expected = file("memo.dot");
            // The picker runs inside the click, so its answer has to be waiting beforehand.
            DialogScript::queueChoice(expected);
            click(dialog, "cmdtemplateWord");
            QCOMPARE(box(dialog, 4)->text(), expected);
        } else {
            // The key is added to the loaded title: "Letters" becomes "LettersS".
            QTest::keyClicks(box(dialog, 1), QStringLiteral("S"));
            expected = QStringLiteral("LettersS");
        }
        MessageBoxScript::queue(answer);
        // Sent to a box that was not changed, so the question must come from the state of the
        // whole dialog and not from the box with the focus.
        QTest::keyClick(box(dialog, 2), Qt::Key_Escape);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("You have category details changes that have not applied.\r\n\r\n"
                                               "Do you want to apply these now?"));
        QCOMPARE(shown[0].title, QStringLiteral("Warning"));
        QCOMPARE(shown[0].style, int(vbYesNoCancel | vbExclamation));
        QTRY_COMPARE(!frmCategory::exists(), closed);
        if (!closed) {
            // After Cancel the change must still be in its box, ready to be applied or dropped
            // later. The dialog is then deleted directly, since closing it would ask again.
            QCOMPARE(picked ? box(dialog, 4)->text() : box(dialog, 1)->text(), expected);
            delete dialog;
        }
        const QString column = picked ? QStringLiteral("DokTemplates") : QStringLiteral("DokKategorija");
        const QString stored = value(reg, QStringLiteral("SELECT %1 FROM tbl_Document_Categories WHERE KategID = %2")
                                              .arg(column)
                                              .arg(f.category));
        // For "typed, yes" the stored title must be "LettersS"; for "typed, no" and "typed,
        // cancel" it is still "Letters". For "picked, yes" the template column must hold the path
        // of memo.dot.
        QCOMPARE(stored, written ? expected : (picked ? file("letter.dot") : QStringLiteral("Letters")));
    }

    void okWritesTheCategoryFields_data() { testing::addProviderRows(); }
    void okWritesTheCategoryFields()
    {
        PM_TEST_REGISTER(reg);
        const Letters f = letters(reg);
        frmCategory *dialog = open();
        box(dialog, 1)->selectAll();
        // keyClicks() sends Latin-1 characters, and letters such as "Ą" are not among them, so the
        // text is inserted over the selection instead.
        box(dialog, 1)->insert(QStringLiteral("Ąžuolo laiškai"));  // typed
        box(dialog, 2)->selectAll();
        // With a maximum length of 3 the fourth key is dropped: "AZLX" is stored as "AZL".
        QTest::keyClicks(box(dialog, 2), QStringLiteral("AZLX"));  // the box takes three
        box(dialog, 3)->clear();  // an emptied field is Null
        QTest::keyClick(box(dialog, 1), Qt::Key_Return);  // no button of its own
        QVERIFY(frmCategory::exists());
        click(dialog, "cmdClose");
        QTRY_VERIFY(!frmCategory::exists());
        QSqlQuery q = reg.db().query(QStringLiteral("SELECT DokKategorija, Mnemonic, DokKategDaug, DokTemplates FROM "
                                                    "tbl_Document_Categories WHERE KategID = %1")
                                         .arg(f.category));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Ąžuolo laiškai"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("AZL"));
        // An emptied box must not be stored as an empty string, which isNull() tells apart.
        QVERIFY(q.value(2).isNull());
        // A box that was not touched keeps its stored value, though the others are written by the
        // same OK.
        QCOMPARE(q.value(3).toString(), file("letter.dot"));
        // The other category shows that the update was limited to the selected key.
        QCOMPARE(value(reg, QStringLiteral("SELECT DokKategorija FROM tbl_Document_Categories WHERE KategID = %1")
                                .arg(f.bills)),
                 QStringLiteral("Bills"));
    }

    void addNewSubCategory_data() { testing::addProviderRows(); }
    // Starts from a category without subcategories, so the row counts below come from Add and
    // typing alone: 0 on opening, 2 after Add, 3 once the new-row line has been typed in.
    void addNewSubCategory()
    {
        PM_TEST_REGISTER(reg);
        const Letters f = letters(reg);
        // Set after letters(), which selects "Letters", and before open(), which loads the
        // selection.
        glCategoryID = f.bills;
        reg.db().execute(QStringLiteral("DELETE FROM tbl_Sub_Categories WHERE KategID = %1").arg(f.bills));
        frmCategory *dialog = open();
        QTableView *view = grid(dialog);
        QCOMPARE(view->model()->rowCount(), 0);

        click(dialog, "cmdAdd");
        // The new row, current, carries the category; the new-row line follows it.
        QCOMPARE(view->model()->rowCount(), 2);
        QCOMPARE(view->currentIndex().row(), 0);
        QCOMPARE(view->model()->index(0, 1).data().toInt(), f.bills);
        // Add makes the row in the grid only; the register has nothing until a save.
        QCOMPARE(count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories WHERE KategID = %1").arg(f.bills)), 0);

        typeInCell(view, 0, 2, QStringLiteral("Unpaid"));
        // While a row is being added Escape is not the dialog's.
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(frmCategory::exists());

        // A further row typed in the new-row line belongs to the category too.
        typeInCell(view, 1, 3, QStringLiteral("/later"));
        // Lets queued events run before the rows are counted. The three are the two typed rows and
        // a fresh new-row line below them.
        QTest::qWait(0);
        QCOMPARE(view->model()->rowCount(), 3);
        click(dialog, "cmdClose");
        QTRY_VERIFY(!frmCategory::exists());
        QSqlQuery q = reg.db().query(QStringLiteral("SELECT DokSubKategorija, SubPathToFiles FROM tbl_Sub_Categories "
                                                    "WHERE KategID = %1 ORDER BY SubKategID")
                                         .arg(f.bills));
        // Ordered by key, so the row added first is read first.
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Unpaid"));
        // Cells nobody typed in are stored as Null, here the folder of the first row and the title
        // of the second.
        QVERIFY(q.value(1).isNull());
        QVERIFY(q.next());
        QVERIFY(q.value(0).isNull());
        QCOMPARE(q.value(1).toString(), QStringLiteral("/later"));
        // The empty new-row line at the bottom must not reach the register as a third row.
        QVERIFY(!q.next());

        // The next opening handles Escape again.
        dialog = open();
        // The state of adding a row, in which the dialog leaves Escape alone, must end with the
        // dialog and not carry over to the next one.
        QTest::keyClick(grid(dialog), Qt::Key_Escape);
        QTRY_VERIFY(!frmCategory::exists());
    }

    void rowsAreWrittenWhenLeft_data() { testing::addProviderRows(); }
    // Follows an edit through its stages: Enter ends it in the cell, leaving the row stores it,
    // and Cancel drops what is still pending in the current row. A row already stored is out of
    // Cancel's reach.
    void rowsAreWrittenWhenLeft()
    {
        PM_TEST_REGISTER(reg);
        const Letters f = letters(reg);
        frmCategory *dialog = open();
        QTableView *view = grid(dialog);
        const int inbox = rowOf(view, QStringLiteral("Inbox"));
        typeInCell(view, inbox, 2, QStringLiteral(" 2"));
        // Enter has ended the cell edit, but the row is still current, so the register must show
        // the old title.
        QCOMPARE(subValue(reg, "DokSubKategorija", f.inbox), QStringLiteral("Inbox"));
        // Leaving the row (a click on the other one) writes it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell(view, 1 - inbox, 3)).center());
        // With two rows, 1 - inbox is the other one: 0 gives 1 and 1 gives 0. The click must both
        // store the row left and land on the cell clicked, even if the rows were read again in
        // between.
        QCOMPARE(subValue(reg, "DokSubKategorija", f.inbox), QStringLiteral("Inbox 2"));
        QCOMPARE(text(view, view->currentIndex().row(), 2), QStringLiteral("Outbox"));
        QCOMPARE(view->currentIndex().column(), 3);
        // A change in the row not left is dropped by Cancel; the written one stays.
        const int outbox = view->currentIndex().row();
        typeInCell(view, outbox, 2, QStringLiteral(" 2"));
        click(dialog, "cmdCancel");
        QTRY_VERIFY(!frmCategory::exists());
        QCOMPARE(subValue(reg, "DokSubKategorija", f.inbox), QStringLiteral("Inbox 2"));
        QCOMPARE(subValue(reg, "DokSubKategorija", f.outbox), QStringLiteral("Outbox"));
    }

    void deleteSubCategoryAsksFirst_data() { testing::addProviderRows(); }
    // Deletes both subcategories one after the other and then tries once more on an empty grid.
    // Each Yes acts on the register at once, without waiting for OK, which is why the closing
    // Cancel does not bring the rows back.
    void deleteSubCategoryAsksFirst()
    {
        PM_TEST_REGISTER(reg);
        const Letters f = letters(reg);
        frmCategory *dialog = open();
        QTableView *view = grid(dialog);
        // The deletion takes the current row, and its title goes into the question.
        view->setCurrentIndex(cell(view, rowOf(view, QStringLiteral("Outbox")), 2));
        // No deletes nothing.
        MessageBoxScript::queue(vbNo);
        click(dialog, "cmdDelete");
        auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Do you wish to delete SubCategory \"Outbox\"?"));
        QCOMPARE(shown[0].title, QStringLiteral("Confirm Deletion"));
        QCOMPARE(shown[0].style, int(vbYesNo | vbExclamation));
        QCOMPARE(count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories WHERE SubKategID = %1").arg(f.outbox)), 1);
        QCOMPARE(view->model()->rowCount(), 2);

        MessageBoxScript::queue(vbYes);
        click(dialog, "cmdDelete");
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QCOMPARE(count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories WHERE SubKategID = %1").arg(f.outbox)), 0);
        QCOMPARE(view->model()->rowCount(), 1);
        // The remaining row must become current by itself, because the next Delete is clicked
        // without selecting anything.
        QCOMPARE(text(view, view->currentIndex().row(), 2), QStringLiteral("Inbox"));
        MessageBoxScript::queue(vbYes);
        click(dialog, "cmdDelete");
        QCOMPARE(MessageBoxScript::takeShown()[0].text, QStringLiteral("Do you wish to delete SubCategory \"Inbox\"?"));
        QCOMPARE(view->model()->rowCount(), 0);
        // Nothing left to delete: the data layer's message, nothing changed.
        click(dialog, "cmdDelete");
        shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                               "Requested operation requires a current record."));
        click(dialog, "cmdCancel");
        QTRY_VERIFY(!frmCategory::exists());
        QCOMPARE(count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories WHERE KategID = %1").arg(f.category)), 0);
        // One row is left in the whole table, "Paid" of the other category.
        QCOMPARE(count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories")), 1);
    }

    // A deletion the register refuses keeps the row in the grid.
    void refusedDeletionKeepsTheRow_data() { testing::addProviderRows(); }
    // The refusal is set up before the dialog opens, so the question is answered Yes and only the
    // register's DELETE fails.
    void refusedDeletionKeepsTheRow()
    {
        PM_TEST_REGISTER(reg);
        const Letters f = letters(reg);
        testing::refuseStatements(reg, QStringLiteral("DELETE"), QStringLiteral("tbl_Sub_Categories"));
        frmCategory *dialog = open();
        QTableView *view = grid(dialog);
        view->setCurrentIndex(cell(view, rowOf(view, QStringLiteral("Outbox")), 2));
        MessageBoxScript::queue(vbYes);
        click(dialog, "cmdDelete");
        const auto shown = MessageBoxScript::takeShown();
        // The first message is the question, the second the register's refusal.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].text.contains(QLatin1String("refused")), qPrintable(shown[1].text));
        QCOMPARE(view->model()->rowCount(), 2);
        // Not pending either: OK sends nothing.
        click(dialog, "cmdClose");
        // Had the failed deletion stayed pending, OK would send it again and meet the same
        // refusal, and a message would show here.
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        QTRY_VERIFY(!frmCategory::exists());
        QCOMPARE(count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories WHERE SubKategID = %1").arg(f.outbox)), 1);
    }

    // Text typed at once after Add New SubCategory goes into the new row's
    // title; saves the register refuses (OK, Add New SubCategory, leaving the
    // row) keep the typed row in the grid, and a later OK stores it.
    void failedSavesKeepTypedRows_data() { testing::addProviderRows(); }
    // Tries three ways of saving one new row while the register refuses inserts, then lifts the
    // refusal and saves it. The row has to survive all three attempts and end up stored exactly
    // once.
    void failedSavesKeepTypedRows()
    {
        PM_TEST_REGISTER(reg);
        const Letters f = letters(reg);
        testing::refuseStatements(reg, QStringLiteral("INSERT"), QStringLiteral("tbl_Sub_Categories"));
        frmCategory *dialog = open();
        QTableView *view = grid(dialog);
        click(dialog, "cmdAdd");
        // typeAtFocus() sends its keys to whatever has the focus, so Add must leave the focus on
        // the grid, with the title cell current, for the text to land there.
        QCOMPARE(QApplication::focusWidget(), view);
        QCOMPARE(view->currentIndex().column(), SubCategoryColumn);
        typeAtFocus(QStringLiteral("Drafts"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();  // the view takes the edit after the key
        // Kept so that the checks below can tell whether the typed row has moved as well as
        // whether it is still there.
        const int drafts = rowOf(view, QStringLiteral("Drafts"));
        QVERIFY(drafts >= 0);

        // Checks the state after one refused save: a single message, the dialog open, the typed
        // row in place, and just "Inbox" and "Outbox" in the register. A failed check returns from
        // the lambda only; the test is marked as failed but goes on, and the text passed in names
        // the attempt.
        const auto refusedOnce = [&](const char *what) {
            const auto shown = MessageBoxScript::takeShown();
            QVERIFY2(shown.size() == 1, what);
            QVERIFY2(shown[0].text.contains(QLatin1String("refused")), qPrintable(shown[0].text));
            QVERIFY(frmCategory::exists());
            QCOMPARE(rowOf(view, QStringLiteral("Drafts")), drafts);
            QCOMPARE(count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories WHERE KategID = %1").arg(f.category)), 2);
        };
        click(dialog, "cmdClose");
        refusedOnce("OK");
        // Moving the current cell to another row sets off the save of the row left, with no button
        // involved.
        view->setCurrentIndex(cell(view, rowOf(view, QStringLiteral("Inbox")), 2));
        refusedOnce("leaving the row");
        // Add has to store the pending row before it can start another, so it meets the refusal
        // too.
        click(dialog, "cmdAdd");
        refusedOnce("Add New SubCategory");

        // The trigger's name is made of the statement and the table in lower case, and must match
        // the one refuseStatements() created.
        dropRefusal(reg, QStringLiteral("refuse_insert_tbl_sub_categories"));
        click(dialog, "cmdClose");
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        QTRY_VERIFY(!frmCategory::exists());
        // The count is 1, not merely above 0: the earlier attempts must not have left copies
        // waiting to be inserted too.
        QCOMPARE(count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories WHERE KategID = %1 AND DokSubKategorija = 'Drafts'")
                                .arg(f.category)),
                 1);
    }

    // The register refuses the batch only at its commit, after the grid's
    // rows went in: the rows typed are pending again, the boxes keep theirs.
    void refusalAtCommitKeepsTheGrid_data() { testing::addProviderRows(); }
    // Differs from failedSavesKeepTypedRows() in when the error comes. There the INSERT itself
    // fails; here it succeeds and the commit fails, so the dialog must take back rows that it may
    // already have counted as saved.
    void refusalAtCommitKeepsTheGrid()
    {
        PM_TEST_REGISTER(reg);
        if (!reg.isPostgreSQL())
            QSKIP("a refusal at commit takes a deferred trigger, which SQLite has not");
        const Letters f = letters(reg);
        reg.db().execute(QStringLiteral("CREATE FUNCTION refuse_at_commit() RETURNS trigger AS $$ BEGIN "
                                        "RAISE EXCEPTION 'refused at commit'; END $$ LANGUAGE plpgsql"));
        // INITIALLY DEFERRED puts the trigger off until the transaction commits. Without it the
        // exception would come at the INSERT, and the case would be the same as an ordinary
        // refusal.
        reg.db().execute(QStringLiteral("CREATE CONSTRAINT TRIGGER refuse_at_commit AFTER INSERT ON tbl_Sub_Categories "
                                        "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse_at_commit()"));
        frmCategory *dialog = open();
        QTableView *view = grid(dialog);
        QTest::keyClicks(box(dialog, 1), QStringLiteral(" and notes"));
        click(dialog, "cmdAdd");
        typeAtFocus(QStringLiteral("Drafts"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();

        click(dialog, "cmdClose");
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QLatin1String("refused at commit")), qPrintable(shown[0].text));
        QVERIFY(frmCategory::exists());
        QVERIFY(rowOf(view, QStringLiteral("Drafts")) >= 0);
        QCOMPARE(box(dialog, 1)->text(), QStringLiteral("Letters and notes"));
        // The category's own change was in the same transaction, so the rollback must undo it
        // along with the new row.
        QCOMPARE(value(reg, QStringLiteral("SELECT DokKategorija FROM tbl_Document_Categories WHERE KategID = %1").arg(f.category)),
                 QStringLiteral("Letters"));
        QCOMPARE(count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories WHERE KategID = %1").arg(f.category)), 2);

        reg.db().execute(QStringLiteral("DROP TRIGGER refuse_at_commit ON tbl_Sub_Categories"));
        // The same pending changes go in on the second OK without retyping, the title and the row
        // together.
        click(dialog, "cmdClose");
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        QTRY_VERIFY(!frmCategory::exists());
        QCOMPARE(value(reg, QStringLiteral("SELECT DokKategorija FROM tbl_Document_Categories WHERE KategID = %1").arg(f.category)),
                 QStringLiteral("Letters and notes"));
        QCOMPARE(count(reg, QStringLiteral("SELECT count(*) FROM tbl_Sub_Categories WHERE KategID = %1 AND DokSubKategorija = 'Drafts'")
                                .arg(f.category)),
                 1);
    }

    void gridDoubleClick_data() { testing::addProviderRows(); }
    // What a double-click does depends on the column and on whether the cell is filled: the title
    // only selects the category, the folder always asks, and a template opens its file or asks for
    // one. Choices are stored at once, so the closing Cancel must not undo them.
    void gridDoubleClick()
    {
        PM_TEST_REGISTER(reg);
        const Letters f = letters(reg);
        // Lists the files the dialog asks to open, so that the checks can count them and see their
        // paths.
        Launcher::Recorder opener;
        frmCategory *dialog = open();
        QTableView *view = grid(dialog);
        const QString folder = QDir::currentPath();

        // The title cell: nothing but the category number.
        glCategoryID = 0;
        doubleClickCell(view, rowOf(view, QStringLiteral("Inbox")), 2);
        QCOMPARE(glCategoryID, f.category);
        QVERIFY(DialogScript::takeShown().isEmpty());

        // The folder cell always asks, also when it holds a folder; a choice
        // is written at once.
        const QString chosen = QDir(m_files->path()).filePath(QStringLiteral("incoming"));
        QDir().mkpath(chosen);
        DialogScript::queueChoice(chosen);
        doubleClickCell(view, rowOf(view, QStringLiteral("Inbox")), 3);
        auto shown = DialogScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, QStringLiteral("folder"));
        QCOMPARE(shown[0].title, QStringLiteral("Select a folder in which to place the new files of SubCategory:"));
        // Read before any OK, which shows that the choice did not wait for one.
        QCOMPARE(subValue(reg, "SubPathToFiles", f.inbox), chosen);
        QCOMPARE(text(view, view->currentIndex().row(), 2), QStringLiteral("Inbox"));

        // A filled template cell opens the file instead of asking.
        doubleClickCell(view, rowOf(view, QStringLiteral("Outbox")), 5);
        QVERIFY(DialogScript::takeShown().isEmpty());
        QCOMPARE(opener.started().size(), 1);
        QVERIFY(opener.started()[0].arguments.contains(file("sheet.xlt")));

        // An empty one asks for a template; the choice is stored and stays
        // after Cancel; the current folder comes back.
        const QString word = file("sub.dot");
        DialogScript::queueChoice(word);
        doubleClickCell(view, rowOf(view, QStringLiteral("Outbox")), 4);
        shown = DialogScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, QStringLiteral("open"));
        QCOMPARE(shown[0].title, QStringLiteral("Select a Word Template"));
        QCOMPARE(shown[0].selectedFilter, Dialogs::nameFilter(QStringLiteral("Word templates (*.dot)"), QStringLiteral("*.dot")));
        // The picker may change the working directory while it is open, so the dialog has to put
        // it back.
        QCOMPARE(QDir::currentPath(), folder);
        // A cancelled pick changes nothing.
        DialogScript::queueCancel();
        doubleClickCell(view, rowOf(view, QStringLiteral("Outbox")), 6);
        click(dialog, "cmdCancel");
        QTRY_VERIFY(!frmCategory::exists());
        QCOMPARE(subValue(reg, "SubDokTemplates", f.outbox), word);
        // Asks the variant itself, since value() would turn Null into an empty string and hide the
        // difference.
        QVERIFY(reg.db().scalar(QStringLiteral("SELECT SubDokTemplatesPowPoint FROM tbl_Sub_Categories WHERE SubKategID = %1")
                                    .arg(f.outbox))
                    .isNull());
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void categoryPickersAndTemplateOpening_data() { testing::addProviderRows(); }
    // The buttons beside the category's boxes fill those boxes, unlike the grid's pickers, whose
    // choices are stored at once. The three pickers are run in a row and their records read
    // together, in the order of the clicks.
    void categoryPickersAndTemplateOpening()
    {
        PM_TEST_REGISTER(reg);
        letters(reg);
        Launcher::Recorder opener;
        frmCategory *dialog = open();
        const QString folder = QDir::currentPath();

        const QString files = QDir(m_files->path()).filePath(QStringLiteral("new files"));
        QDir().mkpath(files);
        DialogScript::queueChoice(files);
        click(dialog, "cmdPath");
        DialogScript::queueChoice(file("book.xlt"));
        click(dialog, "cmdTemplateExcel");
        // A cancelled picker leaves its box as it was, here empty, as checked below.
        DialogScript::queueCancel();
        click(dialog, "cmdTemplatePP");
        const auto shown = DialogScript::takeShown();
        QCOMPARE(shown.size(), 3);
        // The title names the category being edited, so it is built from the loaded data.
        QCOMPARE(shown[0].title, QStringLiteral("Select a folder in which to place the new files of - Letters - category:"));
        QCOMPARE(shown[1].title, QStringLiteral("Select the Excel Template"));
        QCOMPARE(shown[1].selectedFilter, Dialogs::nameFilter(QStringLiteral("Excel templates (*.xlt)"), QStringLiteral("*.xlt")));
        QCOMPARE(shown[2].title, QStringLiteral("Select the PowerPoint Template"));
        QCOMPARE(box(dialog, 3)->text(), files);
        QCOMPARE(box(dialog, 5)->text(), file("book.xlt"));
        QCOMPARE(box(dialog, 6)->text(), QString());
        QCOMPARE(QDir::currentPath(), folder);

        // A template box opens its file on a double-click; an empty one does nothing.
        QTest::mouseDClick(box(dialog, 4), Qt::LeftButton);
        QTest::mouseDClick(box(dialog, 6), Qt::LeftButton);
        QTest::mouseDClick(box(dialog, 1), Qt::LeftButton);
        // Three double-clicks but one launch: box 4 holds a template, box 6 is empty, and box 1 is
        // the title and not a template box.
        QCOMPARE(opener.started().size(), 1);
        QVERIFY(opener.started()[0].arguments.contains(file("letter.dot")));
        // Deleted directly, because the picked folder and Excel template are not applied and
        // Escape would ask about them.
        delete dialog;
    }

    void okIsOneBatch_data() { testing::addProviderRows(); }
    // OK must write the category and its subcategories together or not at all. A conflict in one
    // row of the grid therefore also has to hold back the new category title, which has no
    // conflict of its own.
    void okIsOneBatch()
    {
        PM_TEST_REGISTER(reg);
        const Letters f = letters(reg);
        frmCategory *dialog = open();
        QTest::keyClicks(box(dialog, 1), QStringLiteral(" and notes"));
        QTableView *view = grid(dialog);
        typeInCell(view, rowOf(view, QStringLiteral("Outbox")), 2, QStringLiteral(" 2"));
        // Someone else changes the row meanwhile: nothing of the batch is written.
        reg.db().execute(QStringLiteral("UPDATE tbl_Sub_Categories SET DokSubKategorija = ? WHERE SubKategID = %1").arg(f.outbox),
                         {QStringLiteral("Sent")});
        click(dialog, "cmdClose");
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.contains(QStringLiteral("changed since it was last read")));
        QVERIFY(frmCategory::exists());
        QCOMPARE(value(reg, QStringLiteral("SELECT DokKategorija FROM tbl_Document_Categories WHERE KategID = %1").arg(f.category)),
                 QStringLiteral("Letters"));
        // The other user's value stands; the pending "Outbox 2" must not overwrite it.
        QCOMPARE(subValue(reg, "DokSubKategorija", f.outbox), QStringLiteral("Sent"));
        // The typed title stays and goes in with the next OK.
        QCOMPARE(box(dialog, 1)->text(), QStringLiteral("Letters and notes"));
        click(dialog, "cmdClose");
        QTRY_VERIFY(!frmCategory::exists());
        QCOMPARE(value(reg, QStringLiteral("SELECT DokKategorija FROM tbl_Document_Categories WHERE KategID = %1").arg(f.category)),
                 QStringLiteral("Letters and notes"));
    }

    // Checks the positions and sizes the dialog works out after a resize, in twips. They do not
    // depend on the engine, so one SQLite register is enough and there is no data table.
    void layoutRule()
    {
        // The rule's sizes are followed to the twip.
        testing::DesignScale scale;
        testing::TestRegister reg(QStringLiteral("SQLite"));
        letters(reg);
        frmCategory *dialog = open();
        // Grid width 9000 - 90 - 50 = 8860; a seventh of it is 1266.
        dialog->resize(Twips::toPixelsX(9000), Twips::toPixelsY(6000));
        QTRY_COMPARE(Twips::fromPixelsX(dialog->width()), 9000);
        QTableView *view = grid(dialog);
        QCOMPARE(Twips::width(view), 8860);
        // 6000 - 2250 - 385 leaves 3365 for the grid's height.
        QCOMPARE(Twips::height(view), 6000 - 2250 - 385);
        // Sevenths of the grid, the last less 340. The last (926) is narrower
        // than its heading: it takes the heading's width from the others, in
        // proportion to what they spare, and together they keep the rule's width.
        const QList<int> columns = {1266, 1266, 2532, 2532, 926};
        // 8860 / 7 is 1265.7, taken as 1266. The wide columns get two sevenths, 2532, and the last
        // gets 1266 - 340 = 926.
        QHeaderView *header = view->horizontalHeader();
        int total = 0;
        int shown = 0;
        for (int i = 0; i < columns.size(); ++i) {
            // Each width is turned into pixels before adding, as columns are whole pixels wide;
            // converting the sum of 8522 twips in one go could round to a different total.
            total += Twips::toPixelsX(columns[i]);
            shown += view->columnWidth(2 + i);
            QVERIFY(view->columnWidth(2 + i) >= header->sectionSizeHint(2 + i));
        }
        QCOMPARE(shown, total);
        // The last column gets just what its heading needs and no more.
        QCOMPARE(view->columnWidth(6), header->sectionSizeHint(6));
        // The wide columns give up part of their width for it, yet stay clearly wider than the
        // narrow ones: by rule the difference is 1266, and more than half of that must remain.
        QVERIFY(view->columnWidth(4) < Twips::toPixelsX(2532));
        QVERIFY(view->columnWidth(4) - view->columnWidth(2) > Twips::toPixelsX(1266) / 2);
        QCOMPARE(Twips::width(box(dialog, 5)), 9000 - 1935 - 90);
        QCOMPARE(Twips::width(box(dialog, 1)), 2625);
        QCOMPARE(Twips::left(control<QPushButton>(dialog, "cmdCancel")), 9000 - 1290);
        QCOMPARE(Twips::left(control<QPushButton>(dialog, "cmdClose")), 9000 - 2580);
        QCOMPARE(Twips::top(control<QPushButton>(dialog, "cmdAdd")), 6000 - 325);
        QCOMPARE(Twips::left(control<QPushButton>(dialog, "cmdDelete")), 2070);

        // Below the smallest outer size it snaps back to 7300 x 4000.
        dialog->resize(Twips::toPixelsX(3000), Twips::toPixelsY(2000));
        // The minimum applies to the window with its frame, so frameGeometry() is compared here,
        // where the earlier checks used the inner width.
        QTRY_COMPARE(dialog->frameGeometry().width(), Twips::toPixelsX(7300));
        QTRY_COMPARE(dialog->frameGeometry().height(), Twips::toPixelsY(4000));
        delete dialog;
    }

    void startingSizeShowsEveryControl_data() { testing::addFontScaleRows(); }
    // Captions, boxes and grid headings whole at the starting size.
    void startingSizeShowsEveryControl()
    {
        QFETCH(double, fontScale);
        // Has to exist before the dialog is opened, so that the starting size is worked out with
        // the scaled font, and it stays until the test ends.
        const testing::ScaledFont font(fontScale);
        testing::TestRegister reg(QStringLiteral("SQLite"));
        const Letters f = letters(reg);
        glCategoryID = f.category;
        frmCategory *dialog = open();
        PM_VERIFY_WHOLE(dialog);
        // All five headings in view, none scrolled off.
        const QHeaderView *header = grid(dialog)->horizontalHeader();
        // Makes sure that section 6 is the last heading, which the next check relies on.
        QCOMPARE(header->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("PowerPoint Template"));
        // The right edge of the last heading, its position plus its width, must lie within the
        // visible part of the header.
        QVERIFY(header->sectionViewportPosition(6) + header->sectionSize(6) <= header->viewport()->width());
        delete dialog;
    }
};

// The class with Q_OBJECT is declared in a source file, not a header, so its generated moc code
// has to be included below, after the class.
PM_TEST(FrmCategoryTest)
#include "test_frmcategory.moc"
