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
        frmCoresp *book = frmCoresp::instance();
        testing::showActive(book, "the address book");
        return book;
    }
    static ListView *list(QWidget *book) { return control<ListView>(book, QStringLiteral("lvwFullNames")); }
    static QStringList listTexts(QWidget *book)
    {
        QStringList texts;
        for (int i = 1; i <= list(book)->count(); ++i)
            texts.append(list(book)->item(i).text);
        return texts;
    }
    static QString statusText(QWidget *book) { return control<StatusBar>(book, QStringLiteral("StatusBar1"))->panel(1)->text(); }
    static QLineEdit *field(QWidget *book, int index)
    {
        return control<QLineEdit>(book, QStringLiteral("txtFields(%1)").arg(index));
    }
    static void clickLetter(QWidget *book, int index)
    {
        QTest::mouseClick(control<QPushButton>(book, QStringLiteral("Command2(%1)").arg(index)), Qt::LeftButton);
    }
    // Clicks the list row at a position (1 first), as the user does.
    static void clickRow(QWidget *book, int position)
    {
        QTreeView *view = list(book)->reportView();
        const QRect rect = view->visualRect(view->model()->index(position - 1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    static void typeInCell(QTableView *grid, int row, int column, const QString &text)
    {
        testing::typeInCell(grid, row, column, text, Qt::Key_Tab);
    }
    static void pressButton(QWidget *book, const QString &key)
    {
        QAction *action = control<ToolBar>(book, QStringLiteral("Toolbar1"))->button(key);
        QVERIFY(action && action->isEnabled());
        action->trigger();
    }

private slots:
    void init() { MessageBoxScript::begin(); }
    void cleanup()
    {
        MessageBoxScript::end();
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
        reg.insert(QStringLiteral("tbl_Contacts"), {{QStringLiteral("CompanyName"), QStringLiteral("Zeta Co")}});
        reg.insert(QStringLiteral("tbl_Contacts"), {{QStringLiteral("Notes"), QStringLiteral("nameless")}});
        frmCoresp *book = open();
        QCOMPARE(statusText(book), QStringLiteral("5 item(s)"));
        // Without a full name first, by the company or the Null marker.
        const QStringList all = listTexts(book);
        QCOMPARE(QSet<QString>(all.begin(), all.begin() + 2), (QSet<QString>{QStringLiteral("Zeta Co"), QStringLiteral("*_*_*_*")}));
        QCOMPARE(all.mid(2), (QStringList{QStringLiteral("Abel"), QStringLiteral("adams"), QStringLiteral("Zorro")}));

        clickLetter(book, 0);  // A: small and capital letters alike
        QCOMPARE(listTexts(book), (QStringList{QStringLiteral("Abel"), QStringLiteral("adams")}));
        QCOMPARE(statusText(book), QStringLiteral("2 item(s)"));
        QCOMPARE(field(book, 4)->text(), QStringLiteral("Abel"));

        clickLetter(book, 25);  // Z: the company without a name is under no letter
        QCOMPARE(listTexts(book), QStringList{QStringLiteral("Zorro")});

        clickLetter(book, 1);  // B: nobody
        QCOMPARE(list(book)->count(), 0);
        QCOMPARE(statusText(book), QStringLiteral("0 item(s)"));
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
        reg.addContact(QStringLiteral("Adams"), {{QStringLiteral("City"), QStringLiteral("Vilnius")}});
        const qint32 zorro = reg.addContact(QStringLiteral("Zorro"), {{QStringLiteral("City"), QStringLiteral("Kaunas")}});
        reg.insert(QStringLiteral("tbl_Phones"), {{QStringLiteral("ContactID"), zorro},
                                                  {QStringLiteral("PhoneName"), QStringLiteral("Home")},
                                                  {QStringLiteral("PhoneNumber"), QStringLiteral("8 37 123")}});
        frmCoresp *book = open();
        // One column: the first click flips the order to descending.
        QTest::mouseClick(list(book)->reportView()->header()->viewport(), Qt::LeftButton, {},
                          QPoint(list(book)->reportView()->header()->sectionPosition(0) + 5, 5));
        QCOMPARE(listTexts(book), (QStringList{QStringLiteral("Zorro"), QStringLiteral("Adams")}));
        clickRow(book, 1);
        QCOMPARE(field(book, 4)->text(), QStringLiteral("Zorro"));
        QCOMPARE(field(book, 6)->text(), QStringLiteral("Kaunas"));
        auto *phones = control<QTableView>(book, QStringLiteral("grdDataGrid"));
        QCOMPARE(phones->model()->index(0, 3).data().toString(), QStringLiteral("8 37 123"));
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void editingThenPickingAnotherContactAsks_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shownName");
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
        QTest::keyClicks(field(book, 6), QStringLiteral("-2"));
        MessageBoxScript::queue(answer);
        clickRow(book, 2);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Do you want to save changes you made to Contact?"));
        QCOMPARE(shown[0].title, QStringLiteral("Saving Contact Changes"));
        QCOMPARE(shown[0].style, int(vbYesNoCancel | vbQuestion));
        QCOMPARE(field(book, 4)->text(), shownName);
        QCOMPARE(list(book)->selectedIndex(), 2);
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
        reg.db().execute(QStringLiteral("UPDATE tbl_Contacts SET City = ? WHERE ContactID = ") + QString::number(adams),
                         {QStringLiteral("Kaunas")});
        MessageBoxScript::queue(vbYes);
        clickRow(book, 2);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 2);  // the question, then the failure
        QCOMPARE(field(book, 4)->text(), QStringLiteral("Adams"));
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
        typeInCell(phones, 0, 2, QStringLiteral("Work"));
        typeInCell(phones, 0, 3, QStringLiteral("555-0100"));
        QCOMPARE(phones->model()->rowCount(), 2);  // a new line opened below
        typeInCell(phones, 1, 2, QStringLiteral("Home"));
        QCOMPARE(phones->model()->rowCount(), 3);  // and again below the second
        book->close();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QTRY_VERIFY(!frmCoresp::exists());
        QSqlQuery q = reg.db().query(
            QStringLiteral("SELECT ContactID, PhoneName, PhoneNumber FROM tbl_Phones ORDER BY PhoneID"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), adams);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Work"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("555-0100"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), adams);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Home"));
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
        QTest::keyClick(field(book, 10), Qt::Key_Escape);
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QVERIFY(frmCoresp::exists() && book->isVisible());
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
        QTest::keyClicks(street, QString(60, QLatin1Char('s')));
        QCOMPARE(street->toPlainText(), QString(50, QLatin1Char('s')));
        MessageBoxScript::queue(vbYes);
        book->close();
        QTRY_VERIFY(!frmCoresp::exists());
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT Address FROM tbl_Contacts")).toString(), QString(50, QLatin1Char('s')));
    }

    void deleteRemovesTheContactAtOnce_data() { testing::addProviderRows(); }
    void deleteRemovesTheContactAtOnce()
    {
        PM_TEST_REGISTER(reg);
        reg.pointOptions();
        reg.addContact(QStringLiteral("Adams"));
        reg.addContact(QStringLiteral("Brown"));
        frmCoresp *book = open();
        pressButton(book, QStringLiteral("mnuDelete"));
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QCOMPARE(listTexts(book), QStringList{QStringLiteral("Brown")});
        QCOMPARE(statusText(book), QStringLiteral("1 item(s)"));
        QCOMPARE(field(book, 4)->text(), QStringLiteral("Brown"));
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Contacts")).toInt(), 1);
        pressButton(book, QStringLiteral("mnuDelete"));
        pressButton(book, QStringLiteral("mnuDelete"));  // no current contact: nothing
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Contacts")).toInt(), 0);
        QVERIFY(MessageBoxScript::shown().isEmpty());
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
        QVERIFY(!toolbar->button(QStringLiteral("mnuDial"))->isEnabled());
        QVERIFY(!toolbar->button(QStringLiteral("mnuInternet"))->isEnabled());
        auto *phones = control<QTableView>(book, QStringLiteral("grdDataGrid"));
        phones->setCurrentIndex(phones->model()->index(0, 2));
        QCOMPARE(control<QLineEdit>(book, QStringLiteral("txtDial"))->text(), QStringLiteral("555 01-00"));
        QVERIFY(toolbar->button(QStringLiteral("mnuDial"))->isEnabled());
        phones->setCurrentIndex(phones->model()->index(1, 2));  // no number
        QCOMPARE(control<QLineEdit>(book, QStringLiteral("txtDial"))->text(), QString());
        QVERIFY(!toolbar->button(QStringLiteral("mnuDial"))->isEnabled());

        // A number typed by hand is dialled with Enter.
        QTest::keyClicks(control<QLineEdit>(book, QStringLiteral("txtDial")), QStringLiteral("112"));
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

    void mailToUsesTheBoxTextAndKeepsItAnAddress_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("started");
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "empty") << QString() << QStringLiteral("mailto:");
            testing::newProviderRow(p, "address") << QStringLiteral("ada@example.org") << QStringLiteral("mailto:ada@example.org");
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
        QVERIFY(QApplication::focusWidget() != field(book, 1));
        QVERIFY(book->isVisible());
        // Not even the multi-line street box takes a line break.
        auto *street = control<QPlainTextEdit>(book, QStringLiteral("txtFields(5)"));
        street->setFocus();
        QTest::keyClicks(street, QStringLiteral("Main St"));
        QTest::keyClick(street, Qt::Key_Return);
        QCOMPARE(street->toPlainText(), QStringLiteral("Main St"));
        QVERIFY(QApplication::focusWidget() != street);
    }

    void startingSizeShowsEveryControl_data()
    {
        QTest::addColumn<double>("fontScale");
        QTest::newRow("default font") << 1.0;
        QTest::newRow("font one half larger") << 1.5;
    }
    // Every control whole at the starting size; the phones and the web pages
    // each show three rows.
    void startingSizeShowsEveryControl()
    {
        QFETCH(double, fontScale);
        const testing::ScaledFont font(fontScale);
        testing::TestRegister reg(QStringLiteral("SQLite"));
        frmCoresp *book = open();
        const QStringList cut = testing::cutOnEveryPage(book);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        for (const char *name : {"grdDataGrid", "dgrHP"}) {
            auto *grid = control<QTableView>(book, name);
            QVERIFY2(grid->viewport()->height() >= 3 * grid->verticalHeader()->defaultSectionSize(), name);
        }
    }
};

PM_TEST(FrmCorespTest)
#include "test_frmcoresp.moc"
