/*
 * Drives the dialog that adds a related document to a parent, the way a user does, through clicks,
 * keys and field text, with message boxes and file dialogs answered from scripts. A test makes a
 * register, lets fill() add the contacts and the parent and set the global selection, and only
 * then opens the dialog, which works on that selection. What the dialog did is read back from its
 * controls, from the recorded boxes, from the options and from tbl_Sub_Documents. Slots with a
 * matching _data slot run once for each of its rows; the others run once, on SQLite or, in one
 * case, on a register that cannot be read.
 */
#include "support/testmain.h"

#include "docfixture.h"
#include "support/dialogs.h"
#include "support/providers.h"
#include "support/wholecontrols.h"

#include "core/options.h"
#include "core/selection.h"
#include "core/windowcommands.h"
#include "editing/frmrelated.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace docfixture;

namespace {
// Looks the control up in the current dialog on each call. open() relies on instance() making the
// dialog when there is none, so after a close check exists() before using this or the helpers
// built on it.
template <typename T = QWidget>
T *control(const QString &name)
{
    return testing::control<T>(frmRelated::instance(), name);
}

void click(const char *name) { QTest::mouseClick(control<QPushButton>(QLatin1String(name)), Qt::LeftButton); }
void escape() { QTest::keyClick(frmRelated::instance(), Qt::Key_Escape); }
// Sends real key events, so the dialog sees an edit as it would from a user. The keys add to the
// text already there and do not replace it.
void typeDescription(const QString &text) { QTest::keyClicks(control(QStringLiteral("txtFields(1)")), text); }
QString location() { return control<QLineEdit>(QStringLiteral("txtFields(5)"))->text(); }
using testing::settle;

// Counts the rows of all parents. That is enough here because the table starts empty, as
// opensEmptyUnderTheParent shows with its count of 0.
int relatedRows(const testing::TestRegister &reg)
{
    return reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Sub_Documents")).toInt();
}

const QString kQuestion = QStringLiteral("You have details changes that have not applied.\r\n\r\n"
                                         "Do you want to apply these now?");
}  // namespace

// Qt Test calls the private slots in the order they are declared, with init() and cleanup() around
// every data row.
class FrmRelatedTest : public QObject
{
    Q_OBJECT

    qint32 m_document = 0;
    // Both ids are set by fill(). One object serves all the slots, so a test that skipped fill()
    // would see the ids of an earlier register.
    qint32 m_adams = 0;

    // A parent document "Contract 12" selected in the main window, and two
    // contacts.
    void fill(const testing::TestRegister &reg)
    {
        m_adams = reg.addContact(QStringLiteral("Adams"));
        reg.addContact(QStringLiteral("Zorro"));
        m_document = reg.addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Contract 12")}});
        // The globals play the part of a click in the main window. Rows stored by the dialog are
        // later checked for this id in RastasID.
        glDocumentID = m_document;
        gsDocDescription = QStringLiteral("Contract 12");
    }

    frmRelated &open()
    {
        // show() returns at once and leaves the dialog open, so the test can go on working its
        // controls. The modal way in, used by droppedFileIsPreset, returns only after the dialog
        // has closed.
        frmRelated &dialog = *frmRelated::instance();
        dialog.show();
        return dialog;
    }

private slots:
    void init()
    {
        // Options and selection outlive a single test, so they are put back before each row.
        // Without this the category chosen in wordMakesTheFileOnce, or a used file number, could
        // leak into another test.
        freshOptions();
        resetSelectionState();
        MessageBoxScript::begin();
        DialogScript::begin();
    }
    void cleanup()
    {
        // A failed check leaves the test at once, perhaps with the dialog still open, so it is
        // closed here. The exists() test matters because click() goes through instance().
        if (frmRelated::exists())
            click("cmdCancel");
        // The scripts end last, so that a box raised while the dialog closes still meets them and
        // does not wait for a user.
        settle();
        DialogScript::end();
        MessageBoxScript::end();
    }

    void opensEmptyUnderTheParent_data() { testing::addProviderRows(); }
    void opensEmptyUnderTheParent()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        frmRelated &dialog = open();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New Related Document"));
        QCOMPARE(control<QTabWidget>(QStringLiteral("SSTab1"))->tabText(0), QStringLiteral("          "));
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("txtParent"))->toPlainText(), QStringLiteral("Contract 12"));
        // The date is filled in from the start. escapeAsksAfterAnEdit leaves this field alone and
        // finds the same day, 23 November 2001, in the stored row.
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtFields(3)"))->text(), Runtime::DateText(QDate(2001, 11, 23)));
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("txtFields(1)"))->toPlainText(), QString());
        auto *contact = control<QComboBox>(QStringLiteral("cmbContact"));
        // An index of -1 means that no contact is chosen, although the list already holds the two
        // from fill().
        QCOMPARE(contact->currentIndex(), -1);
        QCOMPARE(contact->count(), 2);
        QCOMPARE(location(), QString());
        QVERIFY(control<QLineEdit>(QStringLiteral("txtFields(5)"))->isReadOnly());

        // The date filled in by the dialog does not count as an edit, so Escape closes without a
        // question and stores nothing.
        escape();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(!frmRelated::exists());
        QCOMPARE(relatedRows(reg), 0);
    }

    // Contacts in name order, without regard to case, with the national
    // letters beside their plain ones.
    void contactsInNameOrder_data() { testing::addProviderRows(); }
    void contactsInNameOrder()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        for (const char *name : {"\u0104\u017Euolas", "\u0105sotis"})
            reg.addContact(QString::fromUtf8(name));
        open();
        QCOMPARE(testing::comboTexts(control<QComboBox>(QStringLiteral("cmbContact"))),
                 (QStringList{"Adams", "\u0105sotis", "\u0104\u017Euolas", "Zorro"}));
    }

    void escapeAsksAfterAnEdit_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<int>("stored");
        // Each provider gets three rows, one for each button: Yes closes and stores one row, No
        // closes and stores none, Cancel keeps the dialog open and stores none.
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "yes stores") << int(vbYes) << false << 1;
            testing::newProviderRow(p, "no drops") << int(vbNo) << false << 0;
            testing::newProviderRow(p, "cancel stays") << int(vbCancel) << true << 0;
        }
    }
    void escapeAsksAfterAnEdit()
    {
        QFETCH(int, answer);
        QFETCH(bool, stays);
        QFETCH(int, stored);
        PM_TEST_REGISTER(reg);
        fill(reg);
        open();
        typeDescription(QStringLiteral("Annex A"));
        auto *contact = control<QComboBox>(QStringLiteral("cmbContact"));
        contact->setCurrentIndex(contact->findText(QStringLiteral("Adams")));

        // The answer has to be queued before the key is sent, because the box opens and is
        // answered while the Escape key is still being handled.
        MessageBoxScript::queue(answer);
        escape();
        const auto shown = MessageBoxScript::takeShown();
        // QCOMPARE leaves the test when it fails, so this check on the size also guards the
        // shown[0] lines below it. The same order is kept wherever boxes are read.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kQuestion);
        QCOMPARE(shown[0].title, QStringLiteral("Warning"));
        QCOMPARE(shown[0].style, int(vbYesNoCancel | vbExclamation));
        QCOMPARE(frmRelated::exists(), stays);
        QCOMPARE(relatedRows(reg), stored);
        if (stored) {
            const QSqlRecord row = reg.db().firstRow(QStringLiteral("SELECT * FROM tbl_Sub_Documents"));
            QCOMPARE(row.value(QStringLiteral("RastasID")).toInt(), m_document);
            QCOMPARE(row.value(QStringLiteral("SubDocDescript")).toString(), QStringLiteral("Annex A"));
            // The stored date carries no time of day: the untouched field gives midnight.
            QCOMPARE(Db::toDateTime(row.value(QStringLiteral("SubRastGavimoData"))),
                     QDateTime(QDate(2001, 11, 23), QTime(0, 0)));
            QCOMPARE(row.value(QStringLiteral("ContactID")).toInt(), m_adams);
            // No file was chosen, and the row must hold a null path, not an empty text.
            QVERIFY(row.value(QStringLiteral("SubRastoKelias")).isNull());
        }
    }

    void createWithNeedsADescription()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fill(reg);
        open();
        // All three buttons are pressed before the boxes are read, so the list holds them in the
        // order of the clicks: Word, Excel, PowerPoint.
        click("cmdWord");
        click("cmdExcel");
        click("cmdPower");
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 3);
        const QStringList texts = {shown[0].text, shown[1].text, shown[2].text};
        QCOMPARE(texts, QStringList({"SubDocument Description Required!", "Document Description Required!",
                                     "SubDocument Description Required!"}));
        const QStringList titles = {shown[0].title, shown[1].title, shown[2].title};
        QCOMPARE(titles, QStringList({"Unable to create a new Word Document", "Unable to create a new Excel Document",
                                      "Unable to create a new PowerPoint Document"}));
        QCOMPARE(shown[0].style, int(vbOKOnly | vbCritical));
        QCOMPARE(location(), QString());
        // The leading blank belongs to the stored value. The counter still reads 1 after three
        // refused presses, so a refusal uses up no file number.
        QCOMPARE(option(QStringLiteral("FileNumber")), QStringLiteral(" 1"));
    }

    // With no category selected (the tree's root, the contact view) there is
    // nothing to name the file by.
    void createWithNeedsACategory()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fill(reg);
        open();
        // With a description typed in, the check for one passes and the press gets as far as the
        // check for a category.
        typeDescription(QStringLiteral("Annex A"));
        click("cmdExcel");
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Select any Category, please!"));
        QCOMPARE(shown[0].title, QStringLiteral("Unable to create a new Excel Document"));
        QCOMPARE(shown[0].style, int(vbOKOnly | vbExclamation));
        QCOMPARE(location(), QString());
        QCOMPARE(option(QStringLiteral("FileNumber")), QStringLiteral(" 1"));
    }

    // The file goes into the selected category's folder under the naming
    // style; a second press leaves it; the day counter stays.
    void wordMakesTheFileOnce()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fill(reg);
        QTemporaryDir folder;
        // The category's DokKategDaug holds the folder for its new files. Pointing it at a
        // temporary folder keeps the made file there and lets the test count the files afterwards.
        glCategoryID = reg.addCategory(QStringLiteral("Agreements"), QStringLiteral("AGR"),
                                       {{QStringLiteral("DokKategDaug"), folder.path()}});
        // The value 5 is set by hand so that both a step to 6 and a reset would show in the check
        // further down.
        setOption(QStringLiteral("TodayNumber"), QStringLiteral("5"));
        Launcher::Recorder opener;
        open();
        typeDescription(QStringLiteral("Annex A"));
        click("cmdWord");
        // value(0) gives a blank entry when the list is empty, so the failure text can be built
        // even if no box was shown.
        QVERIFY2(MessageBoxScript::shown().isEmpty(),
                 qPrintable(MessageBoxScript::shown().value(0).text));
        const QString made = location();
        QCOMPARE(QFileInfo(made).absolutePath(), QDir(folder.path()).absolutePath());
        QVERIFY(made.endsWith(QStringLiteral(".doc")));
        QVERIFY(QFileInfo(made).isFile());
        // Read after the first press, so that the second can be shown to take no further number.
        // With a path already in the field, that press must change neither the path nor the count
        // of files.
        const QString fileNumber = option(QStringLiteral("FileNumber"));

        click("cmdWord");
        QCOMPARE(location(), made);
        QCOMPARE(option(QStringLiteral("FileNumber")), fileNumber);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);
        QCOMPARE(option(QStringLiteral("TodayNumber")), QStringLiteral("5"));

        click("cmdOK");
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT SubRastoKelias FROM tbl_Sub_Documents")).toString(), made);
    }

    void addExistingPicksAFile()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fill(reg);
        QTemporaryDir picked;
        // Serves two checks: the file dialog must start in the current folder, and choosing a file
        // elsewhere must leave that folder as it was.
        const QString before = QDir::currentPath();
        open();
        DialogScript::queueCancel();
        click("cmdAddExisting");
        QCOMPARE(location(), QString());
        const auto shown = DialogScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Select the Document"));
        QCOMPARE(shown[0].folder, before);

        // The file itself is not created; the test needs only the path, which must reach the field
        // exactly as chosen.
        const QString file = picked.filePath(QStringLiteral("scan.pdf"));
        DialogScript::queueChoice(file);
        click("cmdAddExisting");
        QCOMPARE(location(), file);
        QCOMPARE(QDir::currentPath(), before);
    }

    // A file dropped on the related list: the dialog opens modally with its
    // path; OK stores it under the selected document.
    void droppedFileIsPreset_data() { testing::addProviderRows(); }
    void droppedFileIsPreset()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        QString shownPath;
        // The timer has to be set before showWindow(), which does not return while the dialog is
        // open. It fires once the dialog's own event loop runs, notes the path and clicks OK;
        // without it the call would wait for good.
        QTimer::singleShot(0, [&] {
            shownPath = location();
            click("cmdOK");
        });
        frmRelated::registerCommand();
        QVERIFY(showWindow(QStringLiteral("frmRelated"), nullptr, QStringLiteral("/srv/inbox/scan 1.pdf")));
        settle();
        QCOMPARE(shownPath, QStringLiteral("/srv/inbox/scan 1.pdf"));
        QVERIFY(!frmRelated::exists());
        // No description was typed, yet OK stores the row. Only the buttons that create a file
        // insist on one.
        const QSqlRecord row = reg.db().firstRow(QStringLiteral("SELECT * FROM tbl_Sub_Documents"));
        QCOMPARE(row.value(QStringLiteral("SubRastoKelias")).toString(), QStringLiteral("/srv/inbox/scan 1.pdf"));
        QCOMPARE(row.value(QStringLiteral("RastasID")).toInt(), m_document);
    }

    // A date that is none: the message, nothing stored, the dialog open
    // with the input; once mended, one row.
    void failedOkKeepsTheInput_data() { testing::addProviderRows(); }
    void failedOkKeepsTheInput()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        open();
        typeDescription(QStringLiteral("Annex A"));
        auto *date = control<QLineEdit>(QStringLiteral("txtFields(3)"));
        // setText() replaces the date that was filled in. The text is no date, so OK must stop
        // before anything is stored.
        date->setText(QStringLiteral("next week"));
        click("cmdOK");
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Type mismatch"));
        QCOMPARE(shown[0].title, QStringLiteral("Parchmoria"));
        QVERIFY(frmRelated::exists());
        QCOMPARE(relatedRows(reg), 0);
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("txtFields(1)"))->toPlainText(), QStringLiteral("Annex A"));

        // The pointer is still good because the failed OK left the same dialog open. Only the date
        // is mended; the description typed before goes into the row.
        date->setText(Runtime::DateText(QDate(2001, 11, 20)));
        click("cmdOK");
        QVERIFY(!frmRelated::exists());
        QCOMPARE(relatedRows(reg), 1);
    }

    // The register refuses the new row: its message, nothing stored, the
    // dialog open with every input; once the register takes it, one row.
    void refusedOkKeepsTheInput_data() { testing::addProviderRows(); }
    void refusedOkKeepsTheInput()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        // Puts a trigger on the table that makes the INSERT fail in the database itself. The input
        // is valid this time, so the failure comes at the last step of OK.
        testing::refuseStatements(reg, QStringLiteral("INSERT"), QStringLiteral("tbl_Sub_Documents"));
        open();
        typeDescription(QStringLiteral("Annex A"));
        const QString date = Runtime::DateText(QDate(2001, 11, 20));
        control<QLineEdit>(QStringLiteral("txtFields(3)"))->setText(date);
        // The field is read-only, which stops typing but not setText(), so a path can be put in
        // without a file dialog.
        control<QLineEdit>(QStringLiteral("txtFields(5)"))->setText(QStringLiteral("/srv/inbox/annex a.pdf"));
        click("cmdOK");
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QLatin1String("refused")), qPrintable(shown[0].text));
        QVERIFY(frmRelated::exists());
        QCOMPARE(relatedRows(reg), 0);
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("txtFields(1)"))->toPlainText(), QStringLiteral("Annex A"));
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtFields(3)"))->text(), date);
        QCOMPARE(location(), QStringLiteral("/srv/inbox/annex a.pdf"));

        // PostgreSQL needs the table name to drop a trigger, while SQLite takes the trigger name
        // alone.
        reg.db().execute(reg.isPostgreSQL()
                             ? QStringLiteral("DROP TRIGGER refuse_insert_tbl_sub_documents ON tbl_Sub_Documents")
                             : QStringLiteral("DROP TRIGGER refuse_insert_tbl_sub_documents"));
        click("cmdOK");
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(!frmRelated::exists());
        const QSqlRecord row = reg.db().firstRow(QStringLiteral("SELECT * FROM tbl_Sub_Documents"));
        QCOMPARE(row.value(QStringLiteral("SubDocDescript")).toString(), QStringLiteral("Annex A"));
        QCOMPARE(row.value(QStringLiteral("SubRastoKelias")).toString(), QStringLiteral("/srv/inbox/annex a.pdf"));
        QCOMPARE(row.value(QStringLiteral("RastasID")).toInt(), m_document);
    }

    void unreadableRegisterOpensNothing()
    {
        SetRegValue(QStringLiteral("DbLocation"), QDir::temp().filePath(QStringLiteral("no-such-register.sqlite")));
        // The register must be found unreadable before the dialog is shown. If it opened after
        // all, this modal call would not return, as nothing here closes it.
        frmRelated::showModal(nullptr);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.startsWith(QStringLiteral("Data error event hit err:")));
        QVERIFY(!frmRelated::exists());
    }

    void startingSizeShowsEveryControl_data() { testing::addFontScaleRows(); }
    // Every control and the tab whole at the starting size.
    void startingSizeShowsEveryControl()
    {
        QFETCH(double, fontScale);
        // The scaled font is set before the dialog is made, so the dialog is laid out with it, and
        // the named object keeps it until the test ends.
        const testing::ScaledFont font(fontScale);
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fill(reg);
        frmRelated &dialog = open();
        // Waits until the window is really on screen, since sizes and positions are not final
        // before that.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        PM_VERIFY_WHOLE(&dialog);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it.
PM_TEST(FrmRelatedTest)
#include "test_frmrelated.moc"
