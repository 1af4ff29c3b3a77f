/*
 * Drives the address book window with clicks and key presses, then compares what it shows with
 * what the database holds. A typical test stores contacts through the test register, opens the
 * book, queues the answers to expected message boxes, acts, and reads the boxes, the controls and
 * the tables. Contacts go in before open(), because the book fills its list as it opens. Answers
 * are queued before the action, because the box is answered while the action runs. Field edits
 * lead to a question before the contact is left, while grid edits are written without one when the
 * book closes. The window is a single shared instance that cleanup deletes.
 */
#include "support/dialogs.h"
#include "support/providers.h"
#include "support/testmain.h"
#include "support/wholecontrols.h"

#include "contacts/frmcoresp.h"
#include "platform/appfolders.h"
#include "platform/launcher.h"
#include "platform/listview.h"
#include "platform/messagebox.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using testing::control;

// The address book, driven as a user would, over both register engines.
class FrmCorespTest : public QObject
{
    Q_OBJECT

    frmCoresp *open()
    {
        // The window has to be active, not just visible: QApplication::focusWidget() gives nothing
        // while no window of the program has the focus, and several tests rely on it.
        frmCoresp *book = frmCoresp::instance();
        testing::showActive(book, "the address book");
        return book;
    }
    static ListView *list(QWidget *book) { return control<ListView>(book, QStringLiteral("lvwFullNames")); }
    static QStringList listTexts(QWidget *book)
    {
        // List items are numbered from 1, so the loop runs up to and including count().
        QStringList texts;
        for (int i = 1; i <= list(book)->count(); ++i)
            texts.append(list(book)->item(i).text);
        return texts;
    }
    static QString statusText(QWidget *book) { return control<StatusBar>(book, QStringLiteral("StatusBar1"))->panel(1)->text(); }
    static QLineEdit *field(QWidget *book, int index)
    {
        // The index is part of the control's name. The tests use 4 for the full name, 6 for the
        // city and 10 for the e-mail address. Index 5, the street, is a QPlainTextEdit and has to
        // be fetched on its own.
        return control<QLineEdit>(book, QStringLiteral("txtFields(%1)").arg(index));
    }
    static void clickLetter(QWidget *book, int index)
    {
        // The letters count from 0: 0 is A, 1 is B, 25 is Z, and 26 is the button for all
        // contacts.
        QTest::mouseClick(control<QPushButton>(book, QStringLiteral("Command2(%1)").arg(index)), Qt::LeftButton);
    }
    // Clicks the list row at a position (1 first), as the user does.
    static void clickRow(QWidget *book, int position)
    {
        // Positions count from 1 and model rows from 0, so position 2 is model row 1. visualRect
        // answers in viewport coordinates, which is why the click goes to the viewport and not to
        // the view.
        QTreeView *view = list(book)->reportView();
        const QRect rect = view->visualRect(view->model()->index(position - 1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    static void typeInCell(QTableView *grid, int row, int column, const QString &text)
    {
        // Tab ends the edit, so the text has reached the model when this returns. A test that
        // needs a cell still open for typing has to open the editor itself.
        testing::typeInCell(grid, row, column, text, Qt::Key_Tab);
    }
    static void pressButton(QWidget *book, const QString &key)
    {
        QAction *action = control<ToolBar>(book, QStringLiteral("Toolbar1"))->button(key);
        // Triggering a disabled action does nothing, so without this check a test that expects no
        // effect could pass for the wrong reason.
        QVERIFY(action && action->isEnabled());
        action->trigger();
    }

private slots:
    void init() { MessageBoxScript::begin(); }
    void cleanup()
    {
        MessageBoxScript::end();
        // Tests that end on Cancel or on a refused write leave the book open with unsaved edits.
        // Deleting it avoids the question or the write that close() would set off.
        if (frmCoresp::exists())
            delete frmCoresp::instance();
    }

    void emptyBookOpensEmpty_data() { testing::addProviderRows(); }
    void emptyBookOpensEmpty()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        frmCoresp *book = open();
        QCOMPARE(list(book)->count(), 0);
        QCOMPARE(statusText(book), QStringLiteral("0 item(s)"));
        // With no contact to own a row, the grids do not offer even the new-row line that an
        // existing contact without phones gets.
        QCOMPARE(control<QTableView>(book, QStringLiteral("grdDataGrid"))->model()->rowCount(), 0);
        QCOMPARE(control<QTableView>(book, QStringLiteral("dgrHP"))->model()->rowCount(), 0);
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void listTextsAndLetterFilter_data() { testing::addProviderRows(); }
    void listTextsAndLetterFilter()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        reg.addContact(QStringLiteral("adams"));
        reg.addContact(QStringLiteral("Abel"));
        reg.addContact(QStringLiteral("Zorro"));
        // The two rows without a full name cover both fallbacks: the first is listed by its
        // company, the second has neither name nor company and gets the marker text.
        reg.insert(QStringLiteral("tbl_Contacts"), {{QStringLiteral("CompanyName"), QStringLiteral("Zeta Co")}});
        reg.insert(QStringLiteral("tbl_Contacts"), {{QStringLiteral("Notes"), QStringLiteral("nameless")}});
        frmCoresp *book = open();
        QCOMPARE(statusText(book), QStringLiteral("5 item(s)"));
        // Without a full name first, by the company or the Null marker.
        const QStringList all = listTexts(book);
        // Compared as a set because the order of these two between themselves is not promised.
        QCOMPARE(QSet<QString>(all.begin(), all.begin() + 2), (QSet<QString>{QStringLiteral("Zeta Co"), QStringLiteral("*_*_*_*")}));
        // The order ignores case. By character code, "adams" would come after "Zorro", since small
        // letters follow capitals.
        QCOMPARE(all.mid(2), (QStringList{QStringLiteral("Abel"), QStringLiteral("adams"), QStringLiteral("Zorro")}));

        clickLetter(book, 0);  // A: small and capital letters alike
        QCOMPARE(listTexts(book), (QStringList{QStringLiteral("Abel"), QStringLiteral("adams")}));
        QCOMPARE(statusText(book), QStringLiteral("2 item(s)"));
        // Filtering also opens the first contact of the new list, so the fields follow without a
        // click.
        QCOMPARE(field(book, 4)->text(), QStringLiteral("Abel"));

        clickLetter(book, 25);  // Z: the company without a name is under no letter
        QCOMPARE(listTexts(book), QStringList{QStringLiteral("Zorro")});

        clickLetter(book, 1);  // B: nobody
        QCOMPARE(list(book)->count(), 0);
        QCOMPARE(statusText(book), QStringLiteral("0 item(s)"));
        // An empty result has to clear the fields and the grids too; otherwise Zorro, opened by
        // the letter before, would still be on show under an empty list.
        QCOMPARE(field(book, 4)->text(), QString());
        QCOMPARE(control<QTableView>(book, QStringLiteral("grdDataGrid"))->model()->rowCount(), 0);

        clickLetter(book, 26);  // All
        QCOMPARE(list(book)->count(), 5);
    }

    void clickAfterSortingOpensTheRightContact_data() { testing::addProviderRows(); }
    void clickAfterSortingOpensTheRightContact()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        // The two contacts differ in city, and only Zorro has a phone, so the checks below can
        // tell whose fields and whose grid rows were loaded.
        reg.addContact(QStringLiteral("Adams"), {{QStringLiteral("City"), QStringLiteral("Vilnius")}});
        const qint32 zorro = reg.addContact(QStringLiteral("Zorro"), {{QStringLiteral("City"), QStringLiteral("Kaunas")}});
        reg.insert(QStringLiteral("tbl_Phones"), {{QStringLiteral("ContactID"), zorro},
                                                  {QStringLiteral("PhoneName"), QStringLiteral("Home")},
                                                  {QStringLiteral("PhoneNumber"), QStringLiteral("8 37 123")}});
        frmCoresp *book = open();
        // One column: the first click flips the order to descending.
        QTest::mouseClick(list(book)->reportView()->header()->viewport(), Qt::LeftButton, {},
                          QPoint(list(book)->reportView()->header()->sectionPosition(0) + 5, 5));
        // Row 1 is now Zorro, though Adams was first when the list was loaded. A click resolved by
        // the loading order would open Adams and show Vilnius.
        QCOMPARE(listTexts(book), (QStringList{QStringLiteral("Zorro"), QStringLiteral("Adams")}));
        clickRow(book, 1);
        QCOMPARE(field(book, 4)->text(), QStringLiteral("Zorro"));
        QCOMPARE(field(book, 6)->text(), QStringLiteral("Kaunas"));
        auto *phones = control<QTableView>(book, QStringLiteral("grdDataGrid"));
        // In the phones grid column 2 is the name and column 3 the number.
        QCOMPARE(phones->model()->index(0, 3).data().toString(), QStringLiteral("8 37 123"));
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void editingThenPickingAnotherContactAsks_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shownName");
        // Three answers for each provider. stored is the city expected in the database afterwards,
        // and shownName the contact whose fields are then on show.
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "yes saves") << int(vbYes) << QStringLiteral("Vilnius-2") << QStringLiteral("Brown");
            testing::newProviderRow(p, "no discards") << int(vbNo) << QStringLiteral("Vilnius") << QStringLiteral("Brown");
            testing::newProviderRow(p, "cancel stays") << int(vbCancel) << QStringLiteral("Vilnius") << QStringLiteral("Adams");
        }
    }
    void editingThenPickingAnotherContactAsks()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(QString, shownName);
        const qint32 adams = reg.addContact(QStringLiteral("Adams"), {{QStringLiteral("City"), QStringLiteral("Vilnius")}});
        reg.addContact(QStringLiteral("Brown"));
        frmCoresp *book = open();
        // The keys are added behind the loaded text, so Vilnius becomes Vilnius-2.
        QTest::keyClicks(field(book, 6), QStringLiteral("-2"));
        MessageBoxScript::queue(answer);
        clickRow(book, 2);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Do you want to save changes you made to Contact?"));
        QCOMPARE(shown[0].title, QStringLiteral("Saving Contact Changes"));
        QCOMPARE(shown[0].style, int(vbYesNoCancel | vbQuestion));
        QCOMPARE(field(book, 4)->text(), shownName);
        // This holds for Cancel as well: the highlight stays on the clicked row 2 while the fields
        // still show Adams. The selected row therefore does not tell which contact is being
        // edited.
        QCOMPARE(list(book)->selectedIndex(), 2);
        // Read straight from the table, so it shows what was written and not what the form holds.
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT City FROM tbl_Contacts WHERE ContactID = ") + QString::number(adams)).toString(),
                 stored);
    }

    void savingOverAnotherUsersChangeWritesNothing_data() { testing::addProviderRows(); }
    void savingOverAnotherUsersChangeWritesNothing()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        const qint32 adams = reg.addContact(QStringLiteral("Adams"), {{QStringLiteral("City"), QStringLiteral("Vilnius")}});
        reg.addContact(QStringLiteral("Brown"));
        frmCoresp *book = open();
        QTest::keyClicks(field(book, 6), QStringLiteral("-2"));
        // Changes the row after the form has read Vilnius from it. The form's save then meets a
        // city that is no longer the one it loaded, and has to fail without overwriting it.
        reg.db().execute(QStringLiteral("UPDATE tbl_Contacts SET City = ? WHERE ContactID = ") + QString::number(adams),
                         {QStringLiteral("Kaunas")});
        MessageBoxScript::queue(vbYes);
        clickRow(book, 2);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 2);  // the question, then the failure
        // A failed save also stops the move to Brown, so the contact with the unsaved edit stays
        // open.
        QCOMPARE(field(book, 4)->text(), QStringLiteral("Adams"));
        // Kaunas has to survive. Vilnius-2 here would mean that the save ignored the other change,
        // and Vilnius that it put the old value back.
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT City FROM tbl_Contacts WHERE ContactID = ") + QString::number(adams)).toString(),
                 QStringLiteral("Kaunas"));
    }

    void closingAfterAGridEditAsksNothingAndKeepsTheRows_data() { testing::addProviderRows(); }
    void closingAfterAGridEditAsksNothingAndKeepsTheRows()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        const qint32 adams = reg.addContact(QStringLiteral("Adams"));
        frmCoresp *book = open();
        auto *phones = control<QTableView>(book, QStringLiteral("grdDataGrid"));
        QCOMPARE(phones->model()->rowCount(), 1);  // the new-row line
        // Typing in the new-row line turns it into a real row, and a fresh line appears below it.
        // That is why the count goes from 1 to 2 and then to 3.
        typeInCell(phones, 0, 2, QStringLiteral("Work"));
        typeInCell(phones, 0, 3, QStringLiteral("555-0100"));
        QCOMPARE(phones->model()->rowCount(), 2);  // a new line opened below
        // This row gets a name but no number, which is enough for it to be kept.
        typeInCell(phones, 1, 2, QStringLiteral("Home"));
        QCOMPARE(phones->model()->rowCount(), 3);  // and again below the second
        book->close();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        // The window is destroyed some time after close() returns, so its end is waited for before
        // the table is read.
        QTRY_VERIFY(!frmCoresp::exists());
        QSqlQuery q = reg.db().query(
            QStringLiteral("SELECT ContactID, PhoneName, PhoneNumber FROM tbl_Phones ORDER BY PhoneID"));
        QVERIFY(q.next());
        // The contact was not typed anywhere. The form has to fill in ContactID itself, or the row
        // would belong to nobody.
        QCOMPARE(q.value(0).toInt(), adams);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Work"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("555-0100"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), adams);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Home"));
        // Two rows and no third: the untouched new-row line at the bottom is not written.
        QVERIFY(!q.next());
    }

    void closingAfterAFieldEditAsks_data() { testing::addProviderRows(); }
    void closingAfterAFieldEditAsks()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        reg.addContact(QStringLiteral("Adams"));
        frmCoresp *book = open();
        QTest::keyClicks(field(book, 10), QStringLiteral("ada@example.org"));
        MessageBoxScript::queue(vbCancel);
        // Escape closes the book from inside a field, and goes through the same question as any
        // other way of leaving an edited contact.
        QTest::keyClick(field(book, 10), Qt::Key_Escape);
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QVERIFY(frmCoresp::exists() && book->isVisible());
        // Cancel must keep the edit as well as the window. The second Escape asks again, and Yes
        // then stores the address typed before the first.
        MessageBoxScript::queue(vbYes);
        QTest::keyClick(field(book, 10), Qt::Key_Escape);
        QTRY_VERIFY(!frmCoresp::exists());
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT EmailName FROM tbl_Contacts")).toString(), QStringLiteral("ada@example.org"));
    }

    void streetKeepsFiftyCharacters_data() { testing::addProviderRows(); }
    void streetKeepsFiftyCharacters()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        reg.addContact(QStringLiteral("Adams"));
        frmCoresp *book = open();
        auto *street = control<QPlainTextEdit>(book, QStringLiteral("txtFields(5)"));
        street->setFocus();
        // QPlainTextEdit has no length limit of its own, so the form has to enforce one while keys
        // arrive. Of the 60 typed here the first 50 stay, both in the box and in the stored
        // address.
        QTest::keyClicks(street, QString(60, QLatin1Char('s')));
        QCOMPARE(street->toPlainText(), QString(50, QLatin1Char('s')));
        MessageBoxScript::queue(vbYes);
        book->close();
        QTRY_VERIFY(!frmCoresp::exists());
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT Address FROM tbl_Contacts")).toString(), QString(50, QLatin1Char('s')));
    }

    void deleteAsksFirstAndTakesPhonesAndPagesAlong_data() { testing::addProviderRows(); }
    void deleteAsksFirstAndTakesPhonesAndPagesAlong()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        const qint32 adams = reg.addContact(QStringLiteral("Adams"));
        const qint32 brown = reg.addContact(QStringLiteral("Brown"));
        for (qint32 id : {adams, brown}) {
            // Both contacts get one phone and one page. With the two contacts that makes 6 rows,
            // the sum checked after the answer No.
            reg.insert(QStringLiteral("tbl_Phones"), {{QStringLiteral("ContactID"), id}, {QStringLiteral("PhoneNumber"), QStringLiteral("1")}});
            reg.insert(QStringLiteral("tbl_HomePages"), {{QStringLiteral("ContactID"), id}, {QStringLiteral("HomeWWW"), QStringLiteral("a.lt")}});
        }
        // The table name is pasted into the SQL text, so pass only fixed names, as the calls here
        // do.
        auto count = [&](const char *table) {
            return reg.db().scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toInt();
        };
        frmCoresp *book = open();
        MessageBoxScript::queue(vbNo);
        // No row is clicked first: the book opens on the first contact, Adams, and the button acts
        // on that one.
        pressButton(book, QStringLiteral("mnuDelete"));
        auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Do you wish to delete contact \"Adams\" with its phones and web pages?"));
        QCOMPARE(shown[0].title, QStringLiteral("Confirm Deletion"));
        // The low four bits of a message box style hold the set of buttons. The mask drops the
        // icon and default-button bits, which this test leaves open.
        QCOMPARE(shown[0].style & 0xF, int(vbYesNo));
        QCOMPARE(count("tbl_Contacts") + count("tbl_Phones") + count("tbl_HomePages"), 6);
        QCOMPARE(list(book)->count(), 2);

        MessageBoxScript::queue(vbYes);
        pressButton(book, QStringLiteral("mnuDelete"));
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QCOMPARE(listTexts(book), QStringList{QStringLiteral("Brown")});
        QCOMPARE(statusText(book), QStringLiteral("1 item(s)"));
        // After the deletion the next contact is opened, so the fields do not go on showing one
        // that is gone.
        QCOMPARE(field(book, 4)->text(), QStringLiteral("Brown"));
        // Nothing of Adams stays behind for a later contact to inherit.
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Phones WHERE ContactID <> ") + QString::number(brown)).toInt(), 0);
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_HomePages WHERE ContactID <> ") + QString::number(brown)).toInt(), 0);
        // The remaining two are Brown's own phone and page, so the deletion did not reach past
        // Adams.
        QCOMPARE(count("tbl_Phones") + count("tbl_HomePages"), 2);

        // A delete the register refuses keeps the contact and says so.
        testing::refuseStatements(reg, QStringLiteral("DELETE"), QStringLiteral("tbl_Contacts"));
        MessageBoxScript::queue(vbYes);
        pressButton(book, QStringLiteral("mnuDelete"));
        shown = MessageBoxScript::takeShown();
        // The confirmation comes first, then the refusal from the database. Its text is only
        // searched for a word, as the wording around it may differ between engines.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].text.contains(QStringLiteral("refused")), qPrintable(shown[1].text));
        QCOMPARE(count("tbl_Contacts"), 1);
        QCOMPARE(listTexts(book), QStringList{QStringLiteral("Brown")});
    }

    void emptyListDeletesNothing_data() { testing::addProviderRows(); }
    void emptyListDeletesNothing()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        frmCoresp *book = open();
        // pressButton insists on an enabled button, so the press does reach the form. With no
        // contact there is nothing to confirm, and no question may appear.
        pressButton(book, QStringLiteral("mnuDelete"));
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    // Edits of rows already stored, in any cell, are written like new rows:
    // on closing without a question, and on leaving the contact after it.
    void editsOfStoredGridRowsAreWritten_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<bool>("byClosing");
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "closing") << true;
            testing::newProviderRow(p, "another contact") << false;
        }
    }
    void editsOfStoredGridRowsAreWritten()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        QFETCH(bool, byClosing);
        const qint32 adams = reg.addContact(QStringLiteral("Adams"));
        reg.addContact(QStringLiteral("Brown"));
        // Phones are inserted in call order and read back by PhoneID, so Work is grid row 0 and
        // Home is row 1.
        auto phone = [&](const char *name, const char *number) {
            reg.insert(QStringLiteral("tbl_Phones"), {{QStringLiteral("ContactID"), adams},
                                                      {QStringLiteral("PhoneName"), QLatin1String(name)},
                                                      {QStringLiteral("PhoneNumber"), QLatin1String(number)}});
        };
        phone("Work", "555");
        phone("Home", "556");
        reg.insert(QStringLiteral("tbl_HomePages"), {{QStringLiteral("ContactID"), adams},
                                                     {QStringLiteral("Description"), QStringLiteral("Shop")},
                                                     {QStringLiteral("HomeWWW"), QStringLiteral("shop.lt")}});
        frmCoresp *book = open();
        auto *phones = control<QTableView>(book, QStringLiteral("grdDataGrid"));
        auto *pages = control<QTableView>(book, QStringLiteral("dgrHP"));
        // Each edit touches one cell of its row, so the checks at the end also show that the
        // neighbouring cell keeps its old value.
        typeInCell(phones, 0, 3, QStringLiteral("777"));
        typeInCell(phones, 1, 2, QStringLiteral("Mobile"));
        typeInCell(pages, 0, 2, QStringLiteral("Store"));
        // The last cell is still being typed in when the user leaves.
        const QModelIndex cell = pages->model()->index(0, 3);
        // Opens the editor by hand instead of through typeInCell, which would finish with Tab. The
        // keys go to the focus widget because that is now the editor. Since nothing ends the edit,
        // the form has to take over the open text itself before it saves.
        pages->setCurrentIndex(cell);
        pages->edit(cell);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("shop.lt/x"));
        if (byClosing) {
            book->close();
            QVERIFY(MessageBoxScript::shown().isEmpty());
            QTRY_VERIFY(!frmCoresp::exists());
        } else {
            // Leaving for another contact asks even though only grid cells were changed, unlike
            // closing.
            MessageBoxScript::queue(vbYes);
            clickRow(book, 2);
            const auto shown = MessageBoxScript::takeShown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].title, QStringLiteral("Saving Contact Changes"));
            QCOMPARE(field(book, 4)->text(), QStringLiteral("Brown"));
        }
        QSqlQuery q = reg.db().query(QStringLiteral("SELECT PhoneName, PhoneNumber FROM tbl_Phones ORDER BY PhoneID"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + QStringLiteral(" ") + q.value(1).toString();
        // Work keeps its name and gets the new number, while the row once called Home keeps 556
        // under its new name.
        QCOMPARE(rows, (QStringList{QStringLiteral("Work 777"), QStringLiteral("Mobile 556")}));
        // Store was finished with Tab, but shop.lt/x was still in the open editor. Finding both
        // shows that the unfinished cell was not lost.
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT Description || ' ' || HomeWWW FROM tbl_HomePages")).toString(),
                 QStringLiteral("Store shop.lt/x"));
    }

    void refusedGridWriteKeepsTheEdits_data() { testing::addProviderRows(); }
    void refusedGridWriteKeepsTheEdits()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        const qint32 adams = reg.addContact(QStringLiteral("Adams"));
        reg.insert(QStringLiteral("tbl_Phones"), {{QStringLiteral("ContactID"), adams}, {QStringLiteral("PhoneNumber"), QStringLiteral("555")}});
        // The kind of statement and the table are part of the trigger's name,
        // refuse_update_tbl_phones, which is dropped by name further down. Change both places
        // together: IF EXISTS would hide a name that does not match.
        testing::refuseStatements(reg, QStringLiteral("UPDATE"), QStringLiteral("tbl_Phones"));
        frmCoresp *book = open();
        auto *phones = control<QTableView>(book, QStringLiteral("grdDataGrid"));
        typeInCell(phones, 0, 3, QStringLiteral("777"));
        // Only UPDATE is refused, so this new row could be inserted on its own. The check for a
        // single stored row below shows that the grid's changes are written all or none.
        typeInCell(phones, 1, 3, QStringLiteral("888"));  // a new row, too
        book->close();
        const auto shown = MessageBoxScript::takeShown();
        // The one box is the failure report; closing with only grid edits asks nothing.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QStringLiteral("refused")), qPrintable(shown[0].text));
        QVERIFY(frmCoresp::exists() && book->isVisible());
        // Nothing written, nothing typed lost.
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Phones")).toInt(), 1);
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT PhoneNumber FROM tbl_Phones")).toString(), QStringLiteral("555"));
        QCOMPARE(phones->model()->index(0, 3).data().toString(), QStringLiteral("777"));
        QCOMPARE(phones->model()->index(1, 3).data().toString(), QStringLiteral("888"));
        // Rows 777 and 888 plus the empty line make 3. The failed write must not reload the grid,
        // which would bring back 555 and drop 888.
        QCOMPARE(phones->model()->rowCount(), 3);  // and the new-row line below

        // Once the register takes it, closing writes both.
        reg.db().execute(reg.isPostgreSQL() ? QStringLiteral("DROP TRIGGER IF EXISTS refuse_update_tbl_phones ON tbl_Phones")
                                            : QStringLiteral("DROP TRIGGER IF EXISTS refuse_update_tbl_phones"));
        // The same window is closed again without retyping, so what gets written are the edits
        // that it kept after the refusal.
        book->close();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QTRY_VERIFY(!frmCoresp::exists());
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Phones WHERE PhoneNumber IN ('777', '888')")).toInt(), 2);
    }

    void letterButtonAsksFirst_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("shownCity");
        // Brown has no city, hence the empty shownCity for Yes and No. After Cancel the box still
        // holds Vilnius-2, while the table keeps Vilnius.
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "yes saves") << int(vbYes) << QStringLiteral("Vilnius-2") << QStringLiteral("Brown") << QString();
            testing::newProviderRow(p, "no drops") << int(vbNo) << QStringLiteral("Vilnius") << QStringLiteral("Brown") << QString();
            testing::newProviderRow(p, "cancel stays") << int(vbCancel) << QStringLiteral("Vilnius") << QStringLiteral("Adams")
                                                       << QStringLiteral("Vilnius-2");
        }
    }
    void letterButtonAsksFirst()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(QString, shownName);
        QFETCH(QString, shownCity);
        const qint32 adams = reg.addContact(QStringLiteral("Adams"), {{QStringLiteral("City"), QStringLiteral("Vilnius")}});
        reg.addContact(QStringLiteral("Brown"));
        frmCoresp *book = open();
        QTest::keyClicks(field(book, 6), QStringLiteral("-2"));
        MessageBoxScript::queue(answer);
        // The question has to come before the list is filtered, since the filter would take Adams,
        // the contact being edited, out of the list.
        clickLetter(book, 1);  // B
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Do you want to save changes you made to Contact?"));
        QCOMPARE(shown[0].title, QStringLiteral("Saving Contact Changes"));
        QCOMPARE(shown[0].style, int(vbYesNoCancel | vbQuestion));
        QCOMPARE(field(book, 4)->text(), shownName);
        QCOMPARE(field(book, 6)->text(), shownCity);
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT City FROM tbl_Contacts WHERE ContactID = ") + QString::number(adams)).toString(),
                 stored);
    }

    void gridRowsFeedTheDialAndBrowseBoxes_data() { testing::addProviderRows(); }
    void gridRowsFeedTheDialAndBrowseBoxes()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        const qint32 adams = reg.addContact(QStringLiteral("Adams"));
        reg.insert(QStringLiteral("tbl_Phones"), {{QStringLiteral("ContactID"), adams}, {QStringLiteral("PhoneName"), QStringLiteral("Work")},
                                                  {QStringLiteral("PhoneNumber"), QStringLiteral("555 01-00")}});
        reg.insert(QStringLiteral("tbl_Phones"), {{QStringLiteral("ContactID"), adams}, {QStringLiteral("PhoneName"), QStringLiteral("Fax")}});
        reg.insert(QStringLiteral("tbl_HomePages"), {{QStringLiteral("ContactID"), adams},
                                                     {QStringLiteral("HomeWWW"), QStringLiteral("www.example.org/a")}});
        frmCoresp *book = open();
        auto *toolbar = control<ToolBar>(book, QStringLiteral("Toolbar1"));
        // No grid row is current right after opening, so there is nothing to dial or browse yet.
        QVERIFY(!toolbar->button(QStringLiteral("mnuDial"))->isEnabled());
        QVERIFY(!toolbar->button(QStringLiteral("mnuInternet"))->isEnabled());
        auto *phones = control<QTableView>(book, QStringLiteral("grdDataGrid"));
        // The current cell is in the name column, yet the box gets the number: it follows the row,
        // not the cell.
        phones->setCurrentIndex(phones->model()->index(0, 2));
        QCOMPARE(control<QLineEdit>(book, QStringLiteral("txtDial"))->text(), QStringLiteral("555 01-00"));
        QVERIFY(toolbar->button(QStringLiteral("mnuDial"))->isEnabled());
        // A row without a number must empty the box, or the button would still dial the number of
        // the row before.
        phones->setCurrentIndex(phones->model()->index(1, 2));  // no number
        QCOMPARE(control<QLineEdit>(book, QStringLiteral("txtDial"))->text(), QString());
        QVERIFY(!toolbar->button(QStringLiteral("mnuDial"))->isEnabled());

        // A number typed by hand is dialled with Enter.
        QTest::keyClicks(control<QLineEdit>(book, QStringLiteral("txtDial")), QStringLiteral("112"));
        // No recorder is in place at this point, so the answer Cancel also keeps the test from
        // starting a real program. The wording of the question is enough to show which number was
        // taken.
        MessageBoxScript::queue(vbCancel);
        QTest::keyClick(control<QLineEdit>(book, QStringLiteral("txtDial")), Qt::Key_Return);
        auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Please pickup the phone and choose OK to dial 112"));

        // The web page opens through a shortcut of the data folder, gone after.
        auto *pages = control<QTableView>(book, QStringLiteral("dgrHP"));
        pages->setCurrentIndex(pages->model()->index(0, 2));
        QCOMPARE(control<QLineEdit>(book, QStringLiteral("txtURL"))->text(), QStringLiteral("www.example.org/a"));
        Launcher::Recorder recorder;
        pressButton(book, QStringLiteral("mnuInternet"));
        QCOMPARE(recorder.started().size(), 1);
        QCOMPARE(recorder.started()[0].program, QStringLiteral("xdg-open"));
        QCOMPARE(recorder.started()[0].arguments, QStringList{QStringLiteral("http://www.example.org/a")});
        QVERIFY(!QFile::exists(AppFolders::dataFolder() + QStringLiteral("temp.url")));
    }

    void browseOpensOnlyWebAddresses_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened");  // empty: refused
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "http") << QStringLiteral("http://example.org/a") << QStringLiteral("http://example.org/a");
            // The scheme is recognised in capitals too, and is passed on in small letters.
            testing::newProviderRow(p, "https") << QStringLiteral("HTTPS://example.org") << QStringLiteral("https://example.org");
            testing::newProviderRow(p, "ftp") << QStringLiteral("ftp://ftp.example.org/pub") << QStringLiteral("ftp://ftp.example.org/pub");
            testing::newProviderRow(p, "file") << QStringLiteral("file:///etc/passwd") << QString();
            testing::newProviderRow(p, "script") << QStringLiteral("javascript:alert(1)") << QString();
            testing::newProviderRow(p, "mail") << QStringLiteral("mailto:a@b.lt") << QString();
            // This text begins with an accepted scheme, so looking only at its start would not be
            // enough to refuse it.
            testing::newProviderRow(p, "line break") << QStringLiteral("http://example.org\nfile:///etc/passwd") << QString();
        }
    }
    void browseOpensOnlyWebAddresses()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        const qint32 adams = reg.addContact(QStringLiteral("Adams"));
        reg.insert(QStringLiteral("tbl_HomePages"), {{QStringLiteral("ContactID"), adams}, {QStringLiteral("HomeWWW"), typed}});
        frmCoresp *book = open();
        auto *pages = control<QTableView>(book, QStringLiteral("dgrHP"));
        pages->setCurrentIndex(pages->model()->index(0, 2));
        // The box shows even an unwanted address as it was stored. The decision falls when the
        // button is pressed, not when the row is picked.
        QCOMPARE(control<QLineEdit>(book, QStringLiteral("txtURL"))->text(), typed);
        Launcher::Recorder recorder;
        pressButton(book, QStringLiteral("mnuInternet"));
        const auto shown = MessageBoxScript::takeShown();
        if (opened.isEmpty()) {
            QVERIFY(recorder.started().isEmpty());
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text, QStringLiteral("The address \"%1\" is not a web address (http, https or ftp) "
                                                   "and was not opened.").arg(typed));
        } else {
            QVERIFY(shown.isEmpty());
            QCOMPARE(recorder.started().size(), 1);
            QCOMPARE(recorder.started()[0].arguments, QStringList{opened});
        }
        // The shortcut file must be gone in either case, whether the address was opened or
        // refused.
        QVERIFY(!QFile::exists(AppFolders::dataFolder() + QStringLiteral("temp.url")));
    }

    void mailToUsesTheBoxTextAndKeepsItAnAddress_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("started");
        for (const QString &p : testing::providers()) {
            // An empty box is no error: the mail program is started with no recipient.
            testing::newProviderRow(p, "empty") << QString() << QStringLiteral("mailto:");
            testing::newProviderRow(p, "address") << QStringLiteral("ada@example.org") << QStringLiteral("mailto:ada@example.org");
            // A question mark begins the header part of a mailto link. Written as %3F it stays
            // part of the address, so the text after it is not read as a header.
            testing::newProviderRow(p, "no headers smuggled")
                << QStringLiteral("a@b.lt?attach=/etc/passwd") << QStringLiteral("mailto:a@b.lt%3Fattach=/etc/passwd");
        }
    }
    void mailToUsesTheBoxTextAndKeepsItAnAddress()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        QFETCH(QString, typed);
        QFETCH(QString, started);
        // The stored address differs from each typed one, so a form that read the table instead of
        // the box would be caught, in the empty row as well.
        reg.addContact(QStringLiteral("Adams"), {{QStringLiteral("EmailName"), QStringLiteral("old@example.org")}});
        frmCoresp *book = open();
        field(book, 10)->clear();
        QTest::keyClicks(field(book, 10), typed);  // unsaved text counts
        Launcher::Recorder recorder;
        pressButton(book, QStringLiteral("mnuEMail"));
        QCOMPARE(recorder.started().size(), 1);
        QCOMPARE(recorder.started()[0].arguments, QStringList{started});
    }

    void enterInAFieldMovesOn_data() { testing::addProviderRows(); }
    void enterInAFieldMovesOn()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        reg.addContact(QStringLiteral("Adams"));
        frmCoresp *book = open();
        field(book, 1)->setFocus();
        QTest::keyClick(field(book, 1), Qt::Key_Return);
        // Enter moves the focus on and does not close the book, although Escape in a field does.
        QVERIFY(QApplication::focusWidget() != field(book, 1));
        QVERIFY(book->isVisible());
        // Not even the multi-line street box takes a line break.
        auto *street = control<QPlainTextEdit>(book, QStringLiteral("txtFields(5)"));
        street->setFocus();
        QTest::keyClicks(street, QStringLiteral("Main St"));
        QTest::keyClick(street, Qt::Key_Return);
        // Left to itself, the multi-line box would take Enter as a line break.
        QCOMPARE(street->toPlainText(), QStringLiteral("Main St"));
        QVERIFY(QApplication::focusWidget() != street);
    }

    void startingSizeShowsEveryControl_data() { testing::addFontScaleRows(); }
    // Every control whole at the starting size; the phones and the web pages
    // each show three rows.
    void startingSizeShowsEveryControl()
    {
        QFETCH(double, fontScale);
        // The font has to be scaled before the book is created, because its starting size is what
        // gets checked. The object stays in scope until the test ends.
        const testing::ScaledFont font(fontScale);
        // The data rows carry only a font scale and no provider, so the register is made directly,
        // with one engine.
        testing::TestRegister reg(QStringLiteral("SQLite"));
        frmCoresp *book = open();
        PM_VERIFY_WHOLE(book);
        for (const char *name : {"grdDataGrid", "dgrHP"}) {
            auto *grid = control<QTableView>(book, name);
            // The viewport leaves out the column headings, so this is room for rows alone: at 30
            // pixels a row it has to be at least 90 high.
            QVERIFY2(grid->viewport()->height() >= 3 * grid->verticalHeader()->defaultSectionSize(), name);
        }
    }
};

PM_TEST(FrmCorespTest)
#include "test_frmcoresp.moc"
