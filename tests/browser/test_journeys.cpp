// The user's main roads through the whole program: the main window as
// start-up builds it, driven through its menus, tree and lists, with the real
// dialogs and LibreOffice behind them.
#include "actionsfixture.h"
#include "editing/categoryfixture.h"
#include "support/dialogs.h"
#include "support/providers.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "browser/appcommands.h"
#include "browser/fileicons.h"
#include "browser/form2.h"
#include "core/options.h"
#include "core/selection.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "platform/office.h"
#include "platform/spooler.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "platform/treeview.h"
#include "reports/dataenvironment.h"
#include "reports/reportwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace testing;

namespace {

// Finds the button by object name and sends real mouse events, so a disabled button does nothing,
// just as for a user.
void click(QWidget *window, const char *button) { QTest::mouseClick(control<QPushButton>(window, QLatin1String(button)), Qt::LeftButton); }

// Runs action on the modal window with this objectName once it is up and
// active; a window that never comes is closed by the caller's failure.
void whenModal(const QString &name, const std::function<void(QDialog *)> &action, int tries = 300)
{
    // Call this before the step that opens the dialog: a modal dialog blocks its caller, and the
    // timer then fires inside the dialog's own event loop. With 300 retries 10 ms apart it waits
    // about three seconds. The action is copied, but whatever it captures by reference must live
    // until the dialog closes.
    QTimer::singleShot(10, [=] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Active too: typing goes to the focused control of the active window.
        if (dialog && dialog->objectName() == name && QApplication::activeWindow() == dialog)
            action(dialog);
        else if (tries > 0)
            whenModal(name, action, tries - 1);
        else if (dialog)
            dialog->reject();
    });
}

// Joins the texts of all placed sections into one list, in section order, so a test can look for a
// value without knowing where it is printed.
QStringList reportTexts(const ReportWindow *window)
{
    QStringList texts;
    for (const Report::PlacedSection &section : window->document().sections())
        texts += section.texts();
    return texts;
}

// Replaces the content of a field through key events, as a user would. Ctrl+A and Delete come
// first, since keyClicks on its own would add to the old text. Focus is set beforehand so the
// field is ready for typing.
void typeInto(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

}  // namespace

// The environment and the printers last for the whole run, while the folder, the register's ids
// and the window belong to one test. Each test opens its scene first, because the ids below are
// only set there.
class JourneysTest : public QObject
{
    Q_OBJECT

    TestEnv env;
    // The HOME of the process before the run, put back by cleanupTestCase.
    QByteArray savedHome;
    std::unique_ptr<Spooler::FakePrinters> printers;
    std::unique_ptr<Launcher::Recorder> opener;
    // Deleting this object removes the folder with everything the test wrote into it.
    std::unique_ptr<QTemporaryDir> files;
    // Created by openScene, after the options point at the test's register, and destroyed by
    // cleanup.
    std::unique_ptr<Form2> form;
    qint32 journals = 0;  // category "Journals" (JRN), its files in files/journals
    qint32 issues = 0;    // its subcategory "Issues"
    // Like the two ids above, this is valid only for the register of the current test.
    qint32 adams = 0;

    // Category Journals with a Word template and a folder for new files, its
    // subcategory Issues, and the contact Adams; the main window over them.
    void openScene(const TestRegister &reg)
    {
        // The folder comes first because the category stores the path of its journals subfolder.
        files = std::make_unique<QTemporaryDir>();
        QDir(files->path()).mkpath(QStringLiteral("journals"));
        journals = reg.addCategory(QStringLiteral("Journals"), QStringLiteral("JRN"),
                                   {{QStringLiteral("DokKategDaug"), files->filePath(QStringLiteral("journals"))}});
        issues = reg.addSubCategory(journals, QStringLiteral("Issues"));
        adams = reg.addContact(QStringLiteral("Adams"));
        // Must precede the construction of Form2, which reads its data source from the options at
        // start-up.
        pointOptionsAt(reg);
        // Known counters make the generated names predictable: TodayNumber 4 ends the next index
        // with "/4", and FileNumber 1 leads to the file name JRN00001.
        SetRegValue(QStringLiteral("TodayNumber"), QStringLiteral("4"));
        SetRegValue(QStringLiteral("FileNumber"), QStringLiteral(" 1"));
        form = std::make_unique<Form2>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Start-up over a valid register must be silent. Taking the messages also empties the list
        // for the later checks of each test.
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
    }

    void setWordTemplate(const TestRegister &reg)
    {
        const QString source = files->filePath(QStringLiteral("journal.fodt"));
        // The source is a flat XML document written as plain text, so no binary template has to be
        // kept with the tests.
        QVERIFY(writeFile(source, R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text><text:p>Journal entry</text:p></office:text></office:body>
</office:document>
)")
                    .size());
        const QString templatePath = files->filePath(QStringLiteral("journal.dot"));
        Office::convert(source, templatePath);
        // Checked here so that a failed conversion shows up at once and not later as a missing
        // document in the dialog.
        QVERIFY(QFileInfo::exists(templatePath));
        // The path is bound as a parameter and needs no quoting. Only the numeric id is joined
        // into the statement.
        reg.db().execute(QStringLiteral("UPDATE tbl_Document_Categories SET DokTemplates = ? WHERE KategID = ")
                             + QString::number(journals),
                         {templatePath});
    }

    // A document of Journals with a plain file, as if registered earlier.
    qint32 addFiledDocument(const TestRegister &reg, const QString &fileName)
    {
        // writeFile returns the path it wrote, which goes into the row below, so row and file
        // agree.
        const QString path = writeFile(files->filePath(QStringLiteral("journals/") + fileName), "minutes");
        // The registration date goes through dateParam because its form depends on the provider.
        // It is today, at midnight.
        return reg.addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Minutes")},
                                {QStringLiteral("RastoKel"), path},
                                {QStringLiteral("KategID"), journals},
                                {QStringLiteral("SubKategID"), 0},
                                {QStringLiteral("KryptisID"), 1},
                                {QStringLiteral("ContactID"), adams},
                                {QStringLiteral("DokRegistracData"), Db::dateParam(QDateTime(Clock::today(), QTime(0, 0)),
                                                                                   reg.isPostgreSQL())}});
    }

    // A menu item, pop-up item or toolbar button by its name, as the user
    // picks it: only while it is enabled.
    void trigger(const QString &item)
    {
        // Menus are searched first and the toolbar only when they have no such item, which is how
        // "btnMove" is found.
        QAction *action = form->menuItem(item);
        if (!action)
            action = form->Toolbar1()->button(item);
        QVERIFY2(action, qPrintable(item));
        // Fails with the item's name instead of triggering something the user could not have
        // picked.
        QVERIFY2(action->isEnabled(), qPrintable(item));
        // When the item opens a modal dialog, this returns only after the dialog has closed, so
        // whenModal has to be set up before.
        action->trigger();
    }

    // The category node again, after another node, as a user refills the list.
    void reselectCategory()
    {
        clickNode(*form->acxTreeKategorijos(), QStringLiteral("ALL"));
        // Node keys are a letter and an id: "a" for a category and "b" for a subcategory, so
        // category 12 is "a12".
        clickNode(*form->acxTreeKategorijos(), QStringLiteral("a") + QString::number(journals));
    }

private slots:
    void initTestCase()
    {
        savedHome = qgetenv("HOME");
        QDir().mkpath(env.path(QStringLiteral("home")));
        // Child processes inherit this HOME, so a LibreOffice profile goes to the test folder and
        // not to the user's own.
        qputenv("HOME", env.path(QStringLiteral("home")).toUtf8());
        // Both variables can name a default printer, and a value from the user's shell could
        // compete with the fake one.
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        // One printer, which is also the default.
        printers = std::make_unique<Spooler::FakePrinters>(QStringList{QStringLiteral("Office")}, QStringLiteral("Office"));
        RegisterWindowCommands();
    }
    void cleanupTestCase()
    {
        printers.reset();
        qputenv("HOME", savedHome);
    }
    void init()
    {
        EnsureFirstRunOptions();
        resetSelectionState();
        // Both scripts must be running before the window is built. From then on a test reads the
        // messages shown and queues its answers and file choices.
        MessageBoxScript::begin();
        DialogScript::begin();
        opener = std::make_unique<Launcher::Recorder>();
    }
    void cleanup()
    {
        // A test that failed halfway can leave its dialog open, so that is closed before the
        // window goes.
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
        // The window goes before the scripts end and before its files are removed.
        form.reset();
        // Objects passed to deleteLater normally wait for the event loop. This deletes them now,
        // so none of them lives on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The reports keep the register of their first use for the run.
        DataEnvironment1::discard();
        opener.reset();
        DialogScript::end();
        MessageBoxScript::end();
        // The folder is removed last, when window and reports no longer need its files.
        files.reset();
    }

    // A category node, File > New Document, a description, a contact, Word,
    // OK; the category node again lists the new document with its file; This
    // Month's report shows it.
    void registerDocument_data() { addProviderRows(); }
    void registerDocument()
    {
        PM_TEST_REGISTER(reg);
        openScene(reg);
        // Stored before the dialog opens, so that cmdWord finds a template for this category.
        setWordTemplate(reg);
        clickNode(*form->acxTreeKategorijos(), QStringLiteral("a") + QString::number(journals));
        // The click sets the global category id, and the new document is expected in that
        // category.
        QCOMPARE(glCategoryID, journals);

        // The name is the category's mnemonic and the file number padded to five digits: JRN and 1
        // give JRN00001.
        const QString expectedFile = files->filePath(QStringLiteral("journals/JRN00001.doc"));
        QString index;
        // A failed QVERIFY in the lambda would leave only the lambda, so the outcome is stored
        // here and checked after the dialog has closed. It also stays false if the dialog never
        // appears.
        bool driven = false;
        whenModal(QStringLiteral("frmNewDocument"), [&](QDialog *dialog) {
            // Read while the dialog is open, to be compared later with the stored index.
            index = control<QLineEdit>(dialog, QStringLiteral("txtFields(3)"))->text();
            QTest::keyClicks(control(dialog, QStringLiteral("txtFields(4)")), QStringLiteral("Board meeting"));
            auto *sender = control<QComboBox>(dialog, QStringLiteral("cmbSender"));
            // findText gives -1 when Adams is not offered. Then no sender is selected and the
            // ContactID check below fails.
            sender->setCurrentIndex(sender->findText(QStringLiteral("Adams")));
            click(dialog, "cmdWord");
            driven = control<QLineEdit>(dialog, QStringLiteral("txtFields(5)"))->text() == expectedFile;
            click(dialog, "cmdOK");
        });
        trigger(QStringLiteral("mnuNew"));
        QVERIFY(driven);
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        QVERIFY(index.startsWith(QStringLiteral("JRN-")));
        QVERIFY(index.endsWith(QStringLiteral("/4")));
        // The index used number 4, so the stored counter must now be 5.
        QCOMPARE(GetRegValue(QStringLiteral("TodayNumber")).toString(), QStringLiteral("5"));
        QVERIFY(QFileInfo::exists(expectedFile));

        const QVariant id = reg.db().scalar(QStringLiteral("SELECT RastasID FROM tbl_Documents WHERE DokAntraste = ?"),
                                            {QStringLiteral("Board meeting")});
        QVERIFY(!id.isNull());
        // The %1 stands for a column name, filled in by each of the checks below.
        const QString stored = QStringLiteral("SELECT %1 FROM tbl_Documents WHERE RastasID = ") + id.toString();
        QCOMPARE(reg.db().scalar(stored.arg(QStringLiteral("ContactID"))).toInt(), adams);
        QCOMPARE(reg.db().scalar(stored.arg(QStringLiteral("KategID"))).toInt(), journals);
        QCOMPARE(reg.db().scalar(stored.arg(QStringLiteral("DokRegistracIndeksas"))).toString(), index);
        QCOMPARE(reg.db().scalar(stored.arg(QStringLiteral("RastoKel"))).toString(), expectedFile);
        reselectCategory();
        ListView &list = *form->ListDokSarasas();
        // Rows count from 1 and findKey gives 0 for an unknown key, hence the test for more than
        // 0.
        const int row = list.findKey(rowKey(id.toInt()));
        QVERIFY(row > 0);
        QCOMPARE(list.item(row).text, QStringLiteral("Board meeting"));
        QVERIFY(list.item(row).subItems.contains(index));
        // The row's tag carries the full path, and the icon key must be the one for that same
        // path.
        QCOMPARE(list.item(row).tag.toString(), expectedFile);
        QCOMPARE(list.item(row).icon, GetFileIconKey(expectedFile));

        // Reports > This Month shows it.
        QStringList texts;
        whenModal(QStringLiteral("rptThisMonth"), [&](QDialog *dialog) {
            // The texts are copied out before reject, while the report window certainly still
            // exists.
            texts = reportTexts(qobject_cast<ReportWindow *>(dialog));
            dialog->reject();
        });
        trigger(QStringLiteral("mnuThisMonth"));
        QVERIFY2(texts.contains(QStringLiteral("Board meeting")), qPrintable(texts.join(QLatin1Char('|'))));
    }

    // A document picked in the list: a related document filed under it,
    // its details edited, its file moved, then the whole of it deleted.
    void documentRoads_data() { addProviderRows(); }
    void documentRoads()
    {
        PM_TEST_REGISTER(reg);
        openScene(reg);
        // The row is added behind the back of the open window, so the category has to be selected
        // again before the list shows it.
        const qint32 minutes = addFiledDocument(reg, QStringLiteral("minutes.txt"));
        // This file lies outside the category's folder. The related document must keep that path
        // as it is.
        const QString annexFile = writeFile(files->filePath(QStringLiteral("annex.txt")), "annex");
        reselectCategory();
        ListView &list = *form->ListDokSarasas();
        QVERIFY(clickRow(list, rowKey(minutes)));
        // The row click sets the global document id, which shows that the following commands have
        // a document to work on.
        QCOMPARE(glDocumentID, minutes);

        // New Related Document with an existing file.
        bool related = false;
        whenModal(QStringLiteral("frmRelated"), [&](QDialog *dialog) {
            QTest::keyClicks(control(dialog, QStringLiteral("txtFields(1)")), QStringLiteral("Annex"));
            // The choice is queued before the click, because the file dialog opened by the button
            // takes its answer from the queue.
            DialogScript::queueChoice(annexFile);
            click(dialog, "cmdAddExisting");
            related = true;
            click(dialog, "cmdOK");
        });
        trigger(QStringLiteral("mnuRelated"));
        QVERIFY(related);
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        // The link table holds the parent in RastasID and the related document in SubRastasID.
        const QVariant annex = reg.db().scalar(QStringLiteral("SELECT SubRastasID FROM tbl_Sub_Documents WHERE RastasID = ")
                                               + QString::number(minutes));
        QVERIFY(!annex.isNull());
        // Clicking the parent again brings up the related list, now with the new entry.
        QVERIFY(clickRow(list, rowKey(minutes)));
        ListView &relatedList = *form->ListSusieti();
        QVERIFY(relatedList.isVisible());
        const int relatedRow = relatedList.findKey(rowKey(annex.toInt()));
        QVERIFY(relatedRow > 0);
        QCOMPARE(relatedList.item(relatedRow).text, QStringLiteral("Annex"));
        QCOMPARE(relatedList.item(relatedRow).tag.toString(), annexFile);

        // Details (the pop-up's item) of the clicked row: a new description.
        QVERIFY(clickRow(list, rowKey(minutes)));
        QString shownDescription;
        whenModal(QStringLiteral("frmNew"), [&](QDialog *dialog) {
            auto *description = control<QLineEdit>(dialog, QStringLiteral("txtFields(7)"));
            // The old text is kept before it is overwritten, to prove that the dialog opened on
            // the clicked document.
            shownDescription = description->text();
            typeInto(description, QStringLiteral("Minutes of May"));
            click(dialog, "cmdButton(0)");
        });
        trigger(QStringLiteral("mnuPopDetails"));
        QCOMPARE(shownDescription, QStringLiteral("Minutes"));
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        reselectCategory();
        QCOMPARE(list.item(list.findKey(rowKey(minutes))).text, QStringLiteral("Minutes of May"));

        // The toolbar's Move into another folder: the stored path follows.
        const QString archive = files->filePath(QStringLiteral("archive"));
        // The target folder must exist before it can be chosen in the dialog.
        QVERIFY(QDir().mkpath(archive));
        QVERIFY(clickRow(list, rowKey(minutes)));
        const QString oldPath = files->filePath(QStringLiteral("journals/minutes.txt"));
        const QString movedPath = archive + QStringLiteral("/minutes.txt");
        whenModal(QStringLiteral("frmCopyFile"), [&](QDialog *dialog) {
            // Again the answer comes first and the button that asks for it second.
            DialogScript::queueChoice(archive);
            click(dialog, "cmdDestFolder");
            click(dialog, "cmdMove");
            click(dialog, "cmdClose");
        });
        trigger(QStringLiteral("btnMove"));
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        // The move has three parts to check: the old file is gone, the new one exists, and the row
        // holds the new path.
        QVERIFY(!QFileInfo::exists(oldPath));
        QVERIFY(QFileInfo::exists(movedPath));
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT RastoKel FROM tbl_Documents WHERE RastasID = ") + QString::number(minutes))
                     .toString(),
                 movedPath);
        reselectCategory();
        QCOMPARE(list.item(list.findKey(rowKey(minutes))).tag.toString(), movedPath);

        // File > Delete, every question answered Yes: rows and files gone.
        QVERIFY(clickRow(list, rowKey(minutes)));
        // The answers must be queued before the trigger, since the questions are asked while the
        // command runs. Only the text of the first is checked below.
        for (int i = 0; i < 4; ++i)
            MessageBoxScript::queue(vbYes);
        trigger(QStringLiteral("mnuDelete"));
        const QList<ShownMessage> asked = MessageBoxScript::takeShown();
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.first().text, QStringLiteral("Do you wish to delete document and their subdocuments?"));
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Documents")).toInt(), 0);
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Sub_Documents")).toInt(), 0);
        QVERIFY(!QFileInfo::exists(movedPath));
        // The related document's file is deleted too, even though it was not in the category's
        // folder.
        QVERIFY(!QFileInfo::exists(annexFile));
        QCOMPARE(list.findKey(rowKey(minutes)), 0);
        // An emptied list is not without rows: it shows a placeholder with the key "Empty".
        QVERIFY(list.findKey(QStringLiteral("Empty")) > 0);
        QCOMPARE(form->ListSusieti()->count(), 0);
    }

    // Go > New Category with a subcategory; View > Category Options on the
    // selected category: a new title and a new subcategory, OK; F5 shows
    // them all in the tree.
    void categories_data() { addProviderRows(); }
    void categories()
    {
        PM_TEST_REGISTER(reg);
        openScene(reg);
        TreeView &tree = *form->acxTreeKategorijos();
        bool added = false;
        whenModal(QStringLiteral("frmNewCategory"), [&](QDialog *dialog) {
            QTest::keyClicks(control(dialog, QStringLiteral("txtFields(1)")), QStringLiteral("Orders"));
            QTest::keyClicks(control(dialog, QStringLiteral("txtFields(2)")), QStringLiteral("ORD"));
            click(dialog, "cmdAddSub");
            auto *grid = control<QTableView>(dialog, QStringLiteral("grdDataGrid"));
            // cmdAddSub leaves the new row current, so the name is typed into column 2 of that
            // row.
            categoryfixture::typeInCell(grid, grid->currentIndex().row(), 2, QStringLiteral("Urgent"));
            added = true;
            click(dialog, "cmdOK");
        });
        trigger(QStringLiteral("mnuNewCategory"));
        QVERIFY(added);
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        const QVariant orders = reg.db().scalar(
            QStringLiteral("SELECT KategID FROM tbl_Document_Categories WHERE DokKategorija = ?"), {QStringLiteral("Orders")});
        QVERIFY(!orders.isNull());
        // Reads the mnemonic back, since it was typed separately from the title.
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT Mnemonic FROM tbl_Document_Categories WHERE KategID = ")
                                 + orders.toString()).toString(),
                 QStringLiteral("ORD"));
        const QVariant urgent = reg.db().scalar(
            QStringLiteral("SELECT SubKategID FROM tbl_Sub_Categories WHERE DokSubKategorija = ? AND KategID = ")
                + orders.toString(),
            {QStringLiteral("Urgent")});
        QVERIFY(!urgent.isNull());
        // The new category is in the register but not yet in the tree, which gains it only with
        // the refresh further down.
        QVERIFY(!tree.node(QStringLiteral("a") + orders.toString()));

        const QString key = QStringLiteral("a") + QString::number(journals);
        // Category Options works on the selected category, so the node is clicked first.
        clickNode(tree, key);
        bool edited = false;
        whenModal(QStringLiteral("frmCategory"), [&](QDialog *dialog) {
            auto *title = control<QLineEdit>(dialog, QStringLiteral("txtFields(1)"));
            // If the dialog shows another category it is closed untouched. The flag then stays
            // false and the check after the trigger fails.
            if (title->text() != QLatin1String("Journals"))
                return dialog->reject();
            typeInto(title, QStringLiteral("Journals and Diaries"));
            click(dialog, "cmdAdd");
            auto *grid = control<QTableView>(dialog, QStringLiteral("grdDataGrid"));
            // The existing subcategory Issues already has a row, so the current row is used and
            // not a fixed number.
            categoryfixture::typeInCell(grid, grid->currentIndex().row(), 2, QStringLiteral("Diaries"));
            edited = true;
            click(dialog, "cmdClose");
        });
        trigger(QStringLiteral("mnuCategoryOptions"));
        QVERIFY(edited);
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        // Closing the dialog refreshes nothing.
        QCOMPARE(tree.node(key)->text(), QStringLiteral("Journals"));

        // A shortcut is only delivered to the active window, and activation can take a moment.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F5);
        // The refresh may finish after the key event, so the node's text is polled.
        QTRY_COMPARE(tree.node(key)->text(), QStringLiteral("Journals and Diaries"));
        const QVariant diaries = reg.db().scalar(
            QStringLiteral("SELECT SubKategID FROM tbl_Sub_Categories WHERE DokSubKategorija = ?"), {QStringLiteral("Diaries")});
        QVERIFY(!diaries.isNull());
        TreeNode *node = tree.node(QStringLiteral("b") + QString::number(diaries.toInt()));
        QVERIFY(node);
        QCOMPARE(node->text(), QStringLiteral("Diaries"));
        // The node must hang under its own category, not merely exist somewhere in the tree.
        QCOMPARE(node->parentNode()->key(), key);
        // The subcategory that was there before must survive the edit.
        QVERIFY(tree.node(QStringLiteral("b") + QString::number(issues)));
        QCOMPARE(tree.node(QStringLiteral("a") + orders.toString())->text(), QStringLiteral("Orders"));
        TreeNode *urgentNode = tree.node(QStringLiteral("b") + urgent.toString());
        QVERIFY(urgentNode);
        QCOMPARE(urgentNode->parentNode()->key(), QStringLiteral("a") + orders.toString());
    }

    // Tools > Options to a second register: the status panel names it and
    // the tree shows its categories.
    void settingsSwitchRegister_data() { addProviderRows(); }
    void settingsSwitchRegister()
    {
        PM_TEST_REGISTER(reg);
        openScene(reg);
        QString why;
        // The second register uses the same provider, so only the location has to change in the
        // settings.
        std::unique_ptr<TestRegister> second = TestRegister::create(provider, &why);
        QVERIFY2(second, qPrintable(why));
        const qint32 contracts = second->addCategory(QStringLiteral("Contracts"), QStringLiteral("CON"));
        // Points the options at the first register again, so that the switch is made by the dialog
        // alone.
        reg.pointOptions();

        // This dialog does not block: the trigger returns while it is open. It is therefore looked
        // up among the top-level windows and not driven through whenModal.
        trigger(QStringLiteral("mnuOptions"));
        QDialog *settings = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("frmSettings") && window->isVisible())
                settings = qobject_cast<QDialog *>(window);
        }
        QVERIFY(settings);
        typeInto(control(settings, QStringLiteral("txtDbLocation")), second->location());
        click(settings, "btnOk");
        QTRY_VERIFY(!settings->isVisible());
        // Handles what closing the dialog has left in the event queue before the results are read.
        QCoreApplication::processEvents();

        QCOMPARE(GetRegValue(QStringLiteral("DbLocation")).toString(), second->location());
        QCOMPARE(form->StatusBar1()->panel(2)->text(), QStringLiteral("Source : ") + second->location() + QStringLiteral("   "));
        TreeView &tree = *form->acxTreeKategorijos();
        QTRY_VERIFY(tree.node(QStringLiteral("a") + QString::number(contracts)));
        QCOMPARE(tree.node(QStringLiteral("a") + QString::number(contracts))->text(), QStringLiteral("Contracts"));
        // Each register hands out its own ids, so the two may be equal. If both are 1, the node
        // "a1" rightly exists as Contracts, and its absence can't be demanded.
        if (contracts != journals)
            QVERIFY(!tree.node(QStringLiteral("a") + QString::number(journals)));
        // The window now works on the second register, so it has to go first. That register is
        // local to this test and would otherwise be destroyed before cleanup closes the window.
        form.reset();
        second.reset();
    }
};

PM_TEST(JourneysTest)
#include "test_journeys.moc"
