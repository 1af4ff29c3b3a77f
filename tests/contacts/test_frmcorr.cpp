/*
 * Drives the contact editor with simulated keys and clicks, then checks both what stays on screen
 * and what reached the database. Most tests follow one path: create a register, point the options
 * at it, open the editor, act, wait for it to go, then query the tables. Message boxes are
 * scripted, so an answer has to be queued before the action that raises the box, and the boxes
 * shown are read back afterwards. The editor is reached through frmCorr's static functions, so
 * each test shares that single instance and must leave none behind for the next.
 */
#include "support/dialogs.h"
#include "support/providers.h"
#include "support/testmain.h"
#include "support/wholecontrols.h"

#include "contacts/frmcorr.h"
#include "core/options.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using testing::control;

// The contact editor, driven as a user would, over both register engines.
class FrmCorrTest : public QObject
{
    Q_OBJECT

    frmCorr *open()
    {
        // Several tests read QApplication::focusWidget() to find the open cell editor, and Qt
        // reports no focus widget unless one of the application's windows is active. That is why
        // the dialog is shown through showActive rather than plainly.
        frmCorr *dialog = frmCorr::instance();
        testing::showActive(dialog, "the editor");
        return dialog;
    }
    static void typeInCell(QTableView *grid, int row, int column, const QString &text)
    {
        // The closing Return is what ends the edit in the cell, so callers can press a button
        // straight afterwards.
        testing::typeInCell(grid, row, column, text, Qt::Key_Return);
    }
    static int count(const testing::TestRegister &reg, const QString &table)
    {
        // The table name is joined into the SQL unquoted, so pass only fixed names.
        return reg.db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }

private slots:
    void init() { MessageBoxScript::begin(); }
    // Qt Test runs this after every test row, including one that a failed check left early with
    // the editor still open. The exists() test comes first so that instance() is asked only for an
    // editor that is really there.
    void cleanup()
    {
        MessageBoxScript::end();
        if (frmCorr::exists())
            delete frmCorr::instance();
    }

    // Qt Test pairs a slot with the one of the same name plus _data: the latter fills the rows,
    // and the test then runs once for each row.
    void escapeRightAwayClosesWithoutAQuestion_data() { testing::addProviderRows(); }
    void escapeRightAwayClosesWithoutAQuestion()
    {
        PM_TEST_REGISTER(reg);
        // The editor finds its register through the stored options, so they have to point at the
        // test register before open().
        reg.pointOptions();
        frmCorr *dialog = open();
        QTest::keyClick(control<QLineEdit>(dialog, "txtFields(4)"), Qt::Key_Escape);
        // QTRY_VERIFY keeps processing events while it polls, so the check holds even if the
        // editor goes away only after the key press has returned. The dialog pointer must not be
        // used past this point.
        QTRY_VERIFY(!frmCorr::exists());
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), 0);
    }

    void aRegisterThatCannotBeOpenedIsReportedAsADataError()
    {
        // No test register is made here. The options name a file that does not exist in the temp
        // folder, so opening fails while the editor is loading.
        EnsureFirstRunOptions();
        SetRegValue(QStringLiteral("Provider"), QStringLiteral("SQLite"));
        SetRegValue(QStringLiteral("DbLocation"), QDir::temp().filePath(QStringLiteral("no-such-register.sqlite")));
        // The call has to come back by itself, with no editor left over from the failed loading.
        frmCorr::showModal();
        QVERIFY(!frmCorr::exists());
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 2);  // the data control's report, then the loading's failure
        QVERIFY(shown[0].text.startsWith(QStringLiteral("Data error event hit err:")));
        // The prefix "Data error event hit err:" is 25 characters long, so mid(25) leaves the bare
        // error text, which must equal the second message exactly.
        QCOMPARE(shown[0].text.mid(25), shown[1].text);
        QCOMPARE(shown[0].style, int(vbOKOnly));
    }

    void escapeAfterTypingAsks_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("contacts");
        // Each provider gets three rows, and the values follow the column order above: answer,
        // closed, contacts. Only Yes both closes the editor and leaves a contact; Cancel leaves
        // the editor open and the table empty.
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "yes applies") << int(vbYes) << true << 1;
            testing::newProviderRow(p, "no discards") << int(vbNo) << true << 0;
            testing::newProviderRow(p, "cancel stays") << int(vbCancel) << false << 0;
        }
    }
    void escapeAfterTypingAsks()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(int, contacts);
        frmCorr *dialog = open();
        QTest::keyClicks(control<QLineEdit>(dialog, "txtFields(4)"), QStringLiteral("Ada Adams"));
        // Queued before Escape because the question is raised, and needs its answer, while the key
        // press is being handled.
        MessageBoxScript::queue(answer);
        QTest::keyClick(control<QLineEdit>(dialog, "txtFields(4)"), Qt::Key_Escape);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Changes to contact have not applied.\r\n\r\nDo you want to apply these now?"));
        QCOMPARE(shown[0].title, QStringLiteral("Warning"));
        QCOMPARE(shown[0].style, int(vbYesNoCancel | vbExclamation));
        // On the Cancel row closed is false, so this expects the editor to be still there;
        // cleanup() then deletes it.
        QTRY_COMPARE(!frmCorr::exists(), closed);
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), contacts);
        if (contacts)
            QCOMPARE(reg.db().scalar(QStringLiteral("SELECT FullName FROM tbl_Contacts")).toString(), QStringLiteral("Ada Adams"));
    }

    void okWritesTheContactWithNullsForEmptyFields_data() { testing::addProviderRows(); }
    void okWritesTheContactWithNullsForEmptyFields()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        frmCorr *dialog = open();
        // QTest::keyClicks turns each character into a Latin-1 char, which cannot hold Ą, ž or ų,
        // so this name is inserted directly.
        control<QLineEdit>(dialog, "txtFields(1)")->insert(QStringLiteral("Ąžuolas UAB"));  // typed
        QTest::keyClicks(control<QLineEdit>(dialog, "txtFields(7)"), QStringLiteral("Lietuva"));
        QTest::keyClicks(control<QLineEdit>(dialog, "txtFields(9)"), QStringLiteral("LT-01100"));
        QTest::mouseClick(control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        QTRY_VERIFY(!frmCorr::exists());
        QSqlQuery q = reg.db().query(QStringLiteral("SELECT CompanyName, Country, PostalCode, FullName, Notes FROM tbl_Contacts"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Ąžuolas UAB"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Lietuva"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("LT-01100"));
        // isNull() is needed here: toString() gives an empty string for NULL and for stored empty
        // text alike.
        QVERIFY(q.value(3).isNull());
        QVERIFY(q.value(4).isNull());
        // A second row would mean that OK had saved the contact twice.
        QVERIFY(!q.next());
    }

    void addPhoneSavesTheContactAtOnceAndCancelKeepsIt_data() { testing::addProviderRows(); }
    void addPhoneSavesTheContactAtOnceAndCancelKeepsIt()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        frmCorr *dialog = open();
        QTest::mouseClick(control<QPushButton>(dialog, "cmdAddPhone"), Qt::LeftButton);
        // Nothing has been typed yet, so the count of 1 shows that the button alone stores a blank
        // contact.
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), 1);
        const QString key = control<QLineEdit>(dialog, "txtFields(0)")->text();
        // Compared as text, so the key box must show exactly the ContactID that the register
        // holds.
        QCOMPARE(key, reg.db().scalar(QStringLiteral("SELECT ContactID FROM tbl_Contacts")).toString());
        // The save rewrote the key box, so Escape asks now; No is Cancel.
        MessageBoxScript::queue(vbNo);
        QTest::keyClick(control<QTableView>(dialog, "grdDataGrid"), Qt::Key_Escape);
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QTRY_VERIFY(!frmCorr::exists());
        // No drops pending changes but does not take back the contact already stored, and the
        // untouched phone line leaves no row.
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), 1);
        QCOMPARE(count(reg, QStringLiteral("tbl_Phones")), 0);
    }

    void phonesTypedInTheNewRowLineAreWrittenOnOk_data() { testing::addProviderRows(); }
    void phonesTypedInTheNewRowLineAreWrittenOnOk()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        frmCorr *dialog = open();
        QTest::keyClicks(control<QLineEdit>(dialog, "txtFields(4)"), QStringLiteral("Bea Brown"));
        auto *grid = control<QTableView>(dialog, "grdDataGrid");
        QTest::mouseClick(control<QPushButton>(dialog, "cmdAddPhone"), Qt::LeftButton);
        // The new-row line is open for editing at the phone's kind.
        QWidget *editor = QApplication::focusWidget();
        // Focus must be in the cell's own editor and not on the grid, or the keys below would go
        // to the wrong widget.
        QVERIFY(editor && editor != grid);
        QTest::keyClicks(editor, QStringLiteral("Mobile"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Enter ends adding and moves one cell to the right.
        QCOMPARE(grid->currentIndex().row(), 0);
        // The kind was typed in column 2, so one step to the right lands on column 3, the phone
        // number.
        QCOMPARE(grid->currentIndex().column(), 3);
        typeInCell(grid, 0, 3, QStringLiteral("+370 600 12345"));
        // Still one row: finishing the line did not open another blank one beneath it.
        QCOMPARE(grid->model()->rowCount(), 1);
        QTest::mouseClick(control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        QTRY_VERIFY(!frmCorr::exists());
        // The inner join returns a phone only if its ContactID matches a stored contact, so one
        // result row proves the link as well as the text.
        QSqlQuery q = reg.db().query(QStringLiteral(
            "SELECT tbl_Contacts.FullName, PhoneName, PhoneNumber FROM tbl_Phones "
            "INNER JOIN tbl_Contacts ON tbl_Contacts.ContactID = tbl_Phones.ContactID"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Bea Brown"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Mobile"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("+370 600 12345"));
        QVERIFY(!q.next());
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), 1);
    }

    void webPageCarriesTheNewContactsKey_data() { testing::addProviderRows(); }
    void webPageCarriesTheNewContactsKey()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        frmCorr *dialog = open();
        auto *pages = control<QTableView>(dialog, "grdHomePages");
        QCOMPARE(pages->model()->rowCount(), 0);  // no new-row line before Add URL
        QTest::mouseClick(control<QPushButton>(dialog, "cmdAddURL"), Qt::LeftButton);
        QCOMPARE(pages->model()->rowCount(), 1);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != pages);
        QTest::keyClicks(editor, QStringLiteral("Shop"));
        QTest::keyClick(editor, Qt::Key_Return);
        typeInCell(pages, 0, 3, QStringLiteral("https://example.org/shop"));
        QTest::mouseClick(control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        QTRY_VERIFY(!frmCorr::exists());
        // The key is read from the register because the editor and its key box are gone by now.
        const qint32 contact = reg.db().scalar(QStringLiteral("SELECT ContactID FROM tbl_Contacts")).toInt();
        QSqlQuery q = reg.db().query(QStringLiteral("SELECT Description, HomeWWW FROM tbl_HomePages WHERE ContactID = ")
                                     + QString::number(contact));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Shop"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("https://example.org/shop"));
        QVERIFY(!q.next());
    }

    // A contact the register refuses: Add Phone and Add URL stop after the
    // failure, and no web page or phone is ever written without it.
    void addStopsWhenTheContactCannotBeSaved_data() { testing::addProviderRows(); }
    void addStopsWhenTheContactCannotBeSaved()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        // Set up before the editor opens, so the very first attempt to insert the contact fails.
        testing::refuseStatements(reg, QStringLiteral("INSERT"), QStringLiteral("tbl_Contacts"));
        frmCorr *dialog = open();
        QTest::keyClicks(control<QLineEdit>(dialog, "txtFields(4)"), QStringLiteral("Bea Brown"));
        auto *pages = control<QTableView>(dialog, "grdHomePages");
        auto *phones = control<QTableView>(dialog, "grdDataGrid");
        for (const char *button : {"cmdAddURL", "cmdAddPhone"}) {
            QTest::mouseClick(control<QPushButton>(dialog, button), Qt::LeftButton);
            // takeShown() also empties the list, so each button is held to exactly one message of
            // its own.
            const auto shown = MessageBoxScript::takeShown();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].text.contains(QStringLiteral("refused")), qPrintable(shown[0].text));
        }
        QCOMPARE(pages->model()->rowCount(), 0);  // no new-row line opened
        QCOMPARE(phones->model()->rowCount(), 0);
        // The key box stays empty after the failed save while the typed name survives, so the same
        // editor can try again without retyping.
        QVERIFY(control<QLineEdit>(dialog, "txtFields(0)")->text().isEmpty());
        QCOMPARE(control<QLineEdit>(dialog, "txtFields(4)")->text(), QStringLiteral("Bea Brown"));

        // Once the register takes it, Add URL and OK write the page with its contact.
        reg.db().execute(reg.isPostgreSQL() ? QStringLiteral("DROP TRIGGER refuse_insert_tbl_contacts ON tbl_Contacts")
                                            : QStringLiteral("DROP TRIGGER refuse_insert_tbl_contacts"));
        QTest::mouseClick(control<QPushButton>(dialog, "cmdAddURL"), Qt::LeftButton);
        // The loop already took the earlier messages, so anything listed here would come from this
        // click.
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != pages);
        QTest::keyClicks(editor, QStringLiteral("Shop"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::mouseClick(control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        QTRY_VERIFY(!frmCorr::exists());
        QCOMPARE(count(reg, QStringLiteral("tbl_Contacts")), 1);
        // Counts pages stored without a contact; the join below would silently leave such rows
        // out.
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_HomePages WHERE ContactID IS NULL")).toInt(), 0);
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT tbl_Contacts.FullName FROM tbl_HomePages INNER JOIN tbl_Contacts "
                                                "ON tbl_Contacts.ContactID = tbl_HomePages.ContactID")).toString(),
                 QStringLiteral("Bea Brown"));
    }

    void refusedOkKeepsTheTypedRows_data() { testing::addProviderRows(); }
    void refusedOkKeepsTheTypedRows()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        frmCorr *dialog = open();
        QTest::keyClicks(control<QLineEdit>(dialog, "txtFields(4)"), QStringLiteral("Bea Brown"));
        auto *phones = control<QTableView>(dialog, "grdDataGrid");
        QTest::mouseClick(control<QPushButton>(dialog, "cmdAddPhone"), Qt::LeftButton);
        typeInCell(phones, 0, 3, QStringLiteral("555"));
        QTest::mouseClick(control<QPushButton>(dialog, "cmdAddURL"), Qt::LeftButton);
        typeInCell(control<QTableView>(dialog, "grdHomePages"), 0, 3, QStringLiteral("shop.lt"));
        // The order matters: Add URL has already saved the contact and the phone, so from here
        // only the web page insert is left to fail.
        testing::refuseStatements(reg, QStringLiteral("INSERT"), QStringLiteral("tbl_HomePages"));
        QTest::mouseClick(control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QStringLiteral("refused")), qPrintable(shown[0].text));
        QVERIFY(frmCorr::exists());
        QCOMPARE(count(reg, QStringLiteral("tbl_Phones")), 1);  // written by Add URL's save
        QCOMPARE(count(reg, QStringLiteral("tbl_HomePages")), 0);
        // Both grids must still show what was typed, the phone that is already stored and the page
        // that was refused.
        QCOMPARE(phones->model()->index(0, 3).data().toString(), QStringLiteral("555"));
        QCOMPARE(control<QTableView>(dialog, "grdHomePages")->model()->index(0, 3).data().toString(), QStringLiteral("shop.lt"));

        // PostgreSQL requires the table in DROP TRIGGER, while SQLite's syntax has no ON clause.
        reg.db().execute(reg.isPostgreSQL() ? QStringLiteral("DROP TRIGGER refuse_insert_tbl_homepages ON tbl_HomePages")
                                            : QStringLiteral("DROP TRIGGER refuse_insert_tbl_homepages"));
        QTest::mouseClick(control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        QTRY_VERIFY(!frmCorr::exists());
        const QString contact = reg.db().scalar(QStringLiteral("SELECT ContactID FROM tbl_Contacts")).toString();
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT PhoneNumber FROM tbl_Phones WHERE ContactID = ") + contact).toString(),
                 QStringLiteral("555"));
        // The phone went in before the refused OK, so a count of 1 after the second OK shows it
        // was not inserted again.
        QCOMPARE(count(reg, QStringLiteral("tbl_Phones")), 1);
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT HomeWWW FROM tbl_HomePages WHERE ContactID = ") + contact).toString(),
                 QStringLiteral("shop.lt"));
    }

    void enterInAFieldMovesOnWithoutBreakingLines_data() { testing::addProviderRows(); }
    void enterInAFieldMovesOnWithoutBreakingLines()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        frmCorr *dialog = open();
        auto *company = control<QLineEdit>(dialog, "txtFields(1)");
        // Focus is set explicitly so that the move to the next field starts from a known place.
        company->setFocus();
        QTest::keyClick(company, Qt::Key_Return);
        // QCOMPARE needs both sides to have the same type, hence the cast from QLineEdit to
        // QWidget.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(control<QLineEdit>(dialog, "txtFields(2)")));
        QVERIFY(frmCorr::exists());  // no default button pressed
    }

    void startingSizeShowsEveryControl_data() { testing::addFontScaleRows(); }
    // Every tab caption whole and every control whole on each page, at the
    // starting size.
    void startingSizeShowsEveryControl()
    {
        QFETCH(double, fontScale);
        // Has to exist before open() so that the dialog is built and laid out with the scaled
        // font, and it stays in scope until the check is done.
        const testing::ScaledFont font(fontScale);
        // The rows here vary only the font scale and carry no provider, so the engine is named
        // directly.
        testing::TestRegister reg(QStringLiteral("SQLite"));
        frmCorr *dialog = open();
        PM_VERIFY_WHOLE(dialog);
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a source file, not in
// a header.
PM_TEST(FrmCorrTest)
#include "test_frmcorr.moc"
