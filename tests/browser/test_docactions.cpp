/*
 * Runs the open, print, properties and delete commands on a filled register as a user would, and
 * checks what is left in the tables, in the folder and in the window's lists. A test sets up the
 * register and its Scene, alters rows or files where needed, opens the window, clicks a row or
 * node and runs a command. Boxes are answered from a queue, so an answer is queued before the
 * command that asks for it. Two tests switch that script off and answer the real box from a timer,
 * to change something while the question is open.
 */
#include "support/testmain.h"

#include "actionsfixture.h"

#include "browser/docactions.h"
#include "platform/apperror.h"
#include "platform/imagelist.h"
#include "platform/launcher.h"
#include "platform/shell.h"
#include "platform/toolbar.h"
#include "platform/treeview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <thread>

using namespace testing;

namespace {
// Runs a command as the user does: a menu item, a pop-up item or a
// toolbar button (by its key).
void run(Form2 &form, const QString &command)
{
    // The prefix decides where the command is looked up. A missing or disabled action fails the
    // check, because triggering a disabled one would do nothing and the test would go on as if the
    // command had run. The failed check returns from this helper alone, not from the test that
    // called it.
    if (command.startsWith(QLatin1String("btn"))) {
        QAction *button = form.Toolbar1()->button(command);
        QVERIFY2(button && button->isEnabled(), qPrintable(command));
        button->trigger();
        return;
    }
    QAction *item = form.menuItem(command);
    QVERIFY2(item && item->isEnabled(), qPrintable(command));
    item->trigger();
}

// Title and text are joined so that a single comparison covers the number of boxes, their order
// and their wording.
QStringList texts(const QList<ShownMessage> &shown)
{
    QStringList list;
    for (const ShownMessage &message : shown)
        list << message.title + QStringLiteral(": ") + message.text;
    return list;
}

// After a deletion: no row selected, the document commands off until the
// next click, and a Delete asks for a document.
void expectNothingSelected(Form2 &form, ListView &list)
{
    QVERIFY(!list.selectedItem());
    for (const char *command : {"mnuDelete", "mnuPopDelete", "mnuOpen", "mnuShowDetails"})
        QVERIFY2(!form.menuItem(QLatin1String(command))->isEnabled(), command);
    QVERIFY(!form.Toolbar1()->button(QStringLiteral("btnDelete"))->isEnabled());
    // Called directly, because the Delete commands have just been found disabled. The one message
    // expected here counts on the caller having taken the earlier ones.
    DeleteSelectedDocument();
    const QList<ShownMessage> shown = MessageBoxScript::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Select document, please!"));
}

// The titles tell the two questions apart: the program's own about rows of the register, and the
// shell's about a file on disk.
const QString kConfirm = QStringLiteral("Confirm Deletion");
const QString kFileQuestion = QStringLiteral("Confirm File Delete");
}

// The class holds no state. A test makes its own register and scene, while init() and cleanup()
// deal with what the whole process shares: the box script, the selection globals and the open
// connections.
class DocActionsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        MessageBoxScript::begin();
        // propertiesShowTheSelectedFile() looks for the sheet among this application's own
        // windows, so the request must not go to a file manager instead.
        Shell::setFileManagerAllowed(false);
    }
    void cleanup()
    {
        MessageBoxScript::end();
        // The selection is kept in globals such as glDocumentID, which outlive the window. Without
        // the reset the next test could start with a document already chosen.
        resetSelectionState();
        Db::closeAll();
    }

    // Menu, pop-up and toolbar have to end in the same call, so the three ways appear once for
    // each of the two programs.
    void openAndPrintHandTheFileToTheDesktop_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("program");
        QTest::newRow("File > Open") << "mnuOpen" << "xdg-open";
        QTest::newRow("pop-up Open") << "mnuPopOpen" << "xdg-open";
        QTest::newRow("Open button") << "btnOpen" << "xdg-open";
        QTest::newRow("File > Print") << "mnuPrint" << "lp";
        QTest::newRow("pop-up Print") << "mnuPopPrint" << "lp";
        QTest::newRow("Print button") << "btnPrint" << "lp";
    }
    void openAndPrintHandTheFileToTheDesktop()
    {
        QFETCH(QString, command);
        QFETCH(QString, program);
        TestRegister reg(QStringLiteral("SQLite"));
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        Launcher::Recorder opener;
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.letter)));
        run(*form, command);
        QCOMPARE(opener.started().size(), 1);
        QCOMPARE(opener.started().first().program, program);
        // The path is passed as one argument of its own, so a space in it would not split it.
        QCOMPARE(opener.started().first().arguments, QStringList{scene.letterFile});
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    // The kinds of path that cannot be opened: none at all, a missing file, a folder, a hidden
    // file, and a file whose folder is missing. Only the empty path has a message of its own.
    void openOfWhatIsNoFileIsReported_data()
    {
        QTest::addColumn<QString>("path");  // in the test folder; "" for none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString invalid = QStringLiteral("Path to file is invalid!");
        QTest::newRow("no path") << "" << "File not found" << "Path to Location of this Document not included!";
        QTest::newRow("file gone") << "gone.txt" << "Unable to open Document" << invalid;
        QTest::newRow("a folder") << "folder" << "Unable to open Document" << invalid;
        QTest::newRow("hidden file") << ".hidden.txt" << "Unable to open Document" << invalid;
        QTest::newRow("folder cannot be reached") << "nowhere/a.txt" << "Unable to open Document" << invalid;
    }
    void openOfWhatIsNoFileIsReported()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TestRegister reg(QStringLiteral("SQLite"));
        Scene scene(reg);
        // The folder and the hidden file really exist, so they are turned down for what they are
        // and not for being absent. gone.txt and nowhere are not made.
        QVERIFY(QDir(scene.files.path()).mkdir(QStringLiteral("folder")));
        writeFile(scene.files.filePath(QStringLiteral(".hidden.txt")));
        const auto form = scene.openWindow();
        QVERIFY(form);
        Launcher::Recorder opener;
        // Both verbs have to give the same box; even for print the title speaks of opening.
        for (const QString &verb : {QStringLiteral("open"), QStringLiteral("print")}) {
            // An empty name joined to the test folder would name the folder itself, which is
            // another row's case, so a null string is passed.
            OpenDocumentFile(path.isEmpty() ? QString() : scene.files.filePath(path), verb);
            const QList<ShownMessage> shown = MessageBoxScript::takeShown();
            QCOMPARE(texts(shown), QStringList{title + QStringLiteral(": ") + text});
        }
        QVERIFY(opener.started().isEmpty());
    }

    void propertiesShowTheSelectedFile()
    {
        TestRegister reg(QStringLiteral("SQLite"));
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.letter)));
        for (const QString &command : {QStringLiteral("mnuProperties"), QStringLiteral("mnuPopProperties"),
                                       QStringLiteral("btnProperties")}) {
            run(*form, command);
            QWidget *sheet = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                // The command returns no window, so the sheet is found by its object name. One
                // closed in an earlier round may still be in the list, and the visibility test
                // passes over it.
                if (top->objectName() == QLatin1String(Shell::kPropertiesName) && top->isVisible())
                    sheet = top;
            }
            QVERIFY2(sheet, qPrintable(command));
            QVERIFY(sheet->findChildren<QWidget *>().size() > 0);
            // Closed before the next command, so that the sheet found then is a new one.
            sheet->close();
            QApplication::processEvents();
        }
    }

    // In the second case the note's row names reply.txt as well, so that file has to outlive the
    // related document.
    void documentWithRelatedDocumentsGoesWithThemAndTheirFiles_data()
    {
        addProviderColumn();
        QTest::addColumn<bool>("replyShared");  // another document names reply.txt too
        for (const QString &p : providers()) {
            newProviderRow(p, "own files") << false;
            newProviderRow(p, "a file named elsewhere too") << true;
        }
    }
    void documentWithRelatedDocumentsGoesWithThemAndTheirFiles()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(bool, replyShared);
        Scene scene(reg);
        if (replyShared)
            reg.db().execute(QStringLiteral("UPDATE tbl_Documents SET RastoKel = ? WHERE RastasID = ")
                                 + QString::number(scene.note),
                             {scene.replyFile});
        const auto form = scene.openWindow();
        QVERIFY(form);
        // The list is narrowed to one direction here, which leaves Note out. Note appearing in the
        // list after the deletion therefore shows that the narrowing was undone.
        form->cboDirection()->setCurrentIndex(3);
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.offer)));
        QVERIFY(!form->ListSusieti()->isHidden());

        // No to the question: nothing changes.
        MessageBoxScript::queue(vbNo);
        run(*form, QStringLiteral("mnuDelete"));
        QCOMPARE(texts(MessageBoxScript::takeShown()),
                 QStringList{kConfirm + QStringLiteral(": Do you wish to delete document and their subdocuments?")});
        QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Documents")), 2);
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 3);
        QVERIFY(QFileInfo::exists(scene.offerFile) && QFileInfo::exists(scene.replyFile));

        // Yes: both related rows, the document, and both files.
        form->imlstLIcon()->add(QStringLiteral("stale"), QIcon());
        form->imlstSIcon()->add(QStringLiteral("stale"), QIcon());
        // No answer is queued for this run. The boxes then count as agreed to, as the missing rows
        // and files below show.
        run(*form, QStringLiteral("btnDelete"));
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        // The question about the document comes first, then one for each file to be deleted:
        // offer.txt and reply.txt make 3 boxes. When the note names reply.txt too, that file is
        // not asked about, which leaves 2.
        QCOMPARE(shown.size(), replyShared ? 2 : 3);
        QCOMPARE(shown[0].title, kConfirm);
        for (const ShownMessage &message : shown.mid(1))
            QCOMPARE(message.title, kFileQuestion);
        QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Documents")), 0);
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents WHERE RastasID = ") + QString::number(scene.offer)), 0);
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 2);
        QVERIFY(!QFileInfo::exists(scene.offerFile));
        QCOMPARE(QFileInfo::exists(scene.replyFile), replyShared);
        QVERIFY(QFileInfo::exists(scene.letterFile));
        // The icon lists start afresh; every category and direction is listed.
        QVERIFY(!form->imlstLIcon()->contains(QStringLiteral("stale")));
        QVERIFY(!form->imlstSIcon()->contains(QStringLiteral("stale")));
        QCOMPARE(rowTexts(*form->ListDokSarasas()), (QStringList{"Letter", "Note"}));
        QVERIFY(form->ListSusieti()->isHidden());
        expectNothingSelected(*form, *form->ListDokSarasas());
    }

    // One box appears in each case. If the document's file is to be deleted, the shell's question
    // is the only one, and its answer decides about the row as well. If the file is gone or
    // another row needs it, the program asks about the row itself. If even the folder is missing,
    // the deletion is refused without a question and the row stays, unlike the case where just the
    // file is gone.
    void documentWithoutRelatedDocuments_data()
    {
        addProviderColumn();
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");  // title of the one box shown
        QTest::addColumn<bool>("rowGoes");
        QTest::addColumn<bool>("fileGoes");
        for (const QString &p : providers()) {
            newProviderRow(p, "file: the shell's question, yes") << "" << int(vbYes) << kFileQuestion << true << true;
            newProviderRow(p, "file: the shell's question, no") << "" << int(vbNo) << kFileQuestion << false << false;
            newProviderRow(p, "file gone: our question, yes") << "gone" << int(vbYes) << kConfirm << true << false;
            newProviderRow(p, "file gone: our question, no") << "gone" << int(vbNo) << kConfirm << false << false;
            newProviderRow(p, "file named by a related document") << "shared" << int(vbYes) << kConfirm << true << false;
            newProviderRow(p, "folder cannot be reached") << "unreachable" << int(vbYes)
                                                           << "Unable to delete as requested" << false << false;
        }
    }
    void documentWithoutRelatedDocuments()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(QString, setUp);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, rowGoes);
        QFETCH(bool, fileGoes);
        Scene scene(reg);
        // The row goes on naming the file, and the folder it was in is still there.
        if (setUp == QLatin1String("gone"))
            QVERIFY(QFile::remove(scene.letterFile));
        // The memo is related to the offer, not to the letter, and still its claim on letter.txt
        // keeps the file. Related documents count as users of a file just as documents do.
        if (setUp == QLatin1String("shared"))
            reg.db().execute(QStringLiteral("UPDATE tbl_Sub_Documents SET SubRastoKelias = ? WHERE SubRastasID = ")
                                 + QString::number(scene.memo),
                             {scene.letterFile});
        // The folder unmounted is not made, so the path already fails at the folder and not at the
        // file.
        if (setUp == QLatin1String("unreachable"))
            reg.db().execute(QStringLiteral("UPDATE tbl_Documents SET RastoKel = ? WHERE RastasID = ")
                                 + QString::number(scene.letter),
                             {scene.files.filePath(QStringLiteral("unmounted/letter.txt"))});
        const auto form = scene.openWindow();
        QVERIFY(form);
        // "Incoming" in the root: the list comes back with that direction.
        form->cboDirection()->setCurrentIndex(3);
        QCOMPARE(rowTexts(*form->ListDokSarasas()), (QStringList{"Offer", "Letter"}));
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.letter)));
        // Registered meanwhile by someone else: the list shows it after the
        // Delete, whether the letter went or stayed.
        scene.addDocument("Late", QVariant(), 3, moment(2024, 3, 4), scene.adams, "L-11", "");

        MessageBoxScript::queue(answer);
        run(*form, QStringLiteral("mnuDelete"));
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, question);
        if (question == kConfirm)
            QVERIFY2(shown.first().text.contains(QLatin1String("\"Letter\"")), qPrintable(shown.first().text));
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents WHERE RastasID = ") + QString::number(scene.letter)),
                 rowGoes ? 0 : 1);
        // Late brings the three documents to 4; a deleted letter leaves 3.
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), rowGoes ? 3 : 4);
        // In the other two cases the letter file says nothing: it was removed at the start, or the
        // row names a different path.
        if (setUp.isEmpty() || setUp == QLatin1String("shared"))
            QCOMPARE(QFileInfo::exists(scene.letterFile), !fileGoes);
        QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Documents")), 2);
        // Note is in neither list because the chosen direction is kept, unlike after the deletion
        // of a document with related ones, where every direction is listed.
        QCOMPARE(rowTexts(*form->ListDokSarasas()),
                 rowGoes ? (QStringList{"Offer", "Late"}) : (QStringList{"Offer", "Letter", "Late"}));
        if (rowGoes)
            expectNothingSelected(*form, *form->ListDokSarasas());
    }

    void documentWithoutAFileAsksNamingIt_data() { addProviderRows(); }
    // A document with no path leaves nothing for the shell to ask about, so the program's question
    // is the one box and it names the document.
    void documentWithoutAFileAsksNamingIt()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.note)));
        MessageBoxScript::queue(vbYes);
        run(*form, QStringLiteral("mnuPopDelete"));
        QCOMPARE(texts(MessageBoxScript::takeShown()), QStringList{kConfirm + QStringLiteral(": Do you wish to delete \"Note\"?")});
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 2);
        QCOMPARE(rowTexts(*form->ListDokSarasas()), (QStringList{"Offer", "Letter"}));
    }

    void relatedDocumentGoesWithItsFile_data() { addProviderRows(); }
    // Three attempts on one window, so the counts build on each other: the reply is kept, then
    // goes with its file, and at last the memo goes, which has none.
    void relatedDocumentGoesWithItsFile()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        ListView &related = *form->ListSusieti();
        // The click on the offer fills the related list, so the parent has to be clicked before
        // the related document.
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.offer)));
        QVERIFY(clickRow(related, rowKey(scene.reply)));

        // The shell's question answered No: the row stays with its file.
        MessageBoxScript::queue(vbNo);
        run(*form, QStringLiteral("mnuDelete"));
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Documents")), 2);
        QVERIFY(QFileInfo::exists(scene.replyFile));

        run(*form, QStringLiteral("mnuDelete"));
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Documents WHERE SubRastasID = ") + QString::number(scene.reply)), 0);
        QVERIFY(!QFileInfo::exists(scene.replyFile));
        // One related document is left, so the list stays in view; it is hidden when the last one
        // goes.
        QCOMPARE(related.count(), 1);
        QVERIFY(!related.isHidden());
        // The parent document and its file are untouched.
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 3);
        QVERIFY(QFileInfo::exists(scene.offerFile));

        // One without a file goes after our question; none is left.
        QVERIFY(clickRow(related, rowKey(scene.memo)));
        MessageBoxScript::queue(vbYes);
        run(*form, QStringLiteral("mnuDelete"));
        QCOMPARE(texts(MessageBoxScript::takeShown()),
                 QStringList{kConfirm + QStringLiteral(": Do you wish to delete \"*_*_*_*\"?")});
        QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Documents")), 0);
        QVERIFY(related.isHidden());
        expectNothingSelected(*form, related);
    }

    void failingDeletionLosesNothingRegistered_data() { addProviderRows(); }
    void failingDeletionLosesNothingRegistered()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        // Just the DELETE on tbl_Documents is refused. Deletions from tbl_Sub_Documents still
        // succeed and have to be taken back when the next statement fails.
        refuseStatements(reg, QStringLiteral("DELETE"), QStringLiteral("tbl_Documents"));
        const auto form = scene.openWindow();
        QVERIFY(form);

        // With related documents: their rows went first, then the document's
        // row is refused.
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.offer)));
        run(*form, QStringLiteral("mnuDelete"));
        QList<ShownMessage> shown = MessageBoxScript::takeShown();
        // The program's question and the refusal, but no question about a file: with related
        // documents the files come after the rows.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].title, kConfirm);
        QVERIFY2(shown[1].text.contains(QLatin1String("refused")), qPrintable(shown[1].text));
        // Both related rows are there again, so their deletion and the document's stand or fall
        // together.
        QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Documents")), 2);
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 3);
        QVERIFY(QFileInfo::exists(scene.offerFile) && QFileInfo::exists(scene.replyFile));

        // Without: the file is not touched when the row cannot go. The
        // shell's question comes first, before anything is written.
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.letter)));
        run(*form, QStringLiteral("mnuDelete"));
        shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].title, kFileQuestion);
        QVERIFY2(shown[1].text.contains(QLatin1String("refused")), qPrintable(shown[1].text));
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 3);
        // The order for a lone document is question, row, file. The refused row stops it before
        // the file is touched, even though the question was agreed to.
        QVERIFY(QFileInfo::exists(scene.letterFile));
    }

    // The file cannot go once the question is answered (a folder has taken
    // its place meanwhile): the row stays, and so do the folder and what it
    // holds.
    void fileThatCannotGoKeepsItsRow_data()
    {
        addProviderColumn();
        QTest::addColumn<bool>("related");
        for (const QString &p : providers()) {
            newProviderRow(p, "document") << false;
            newProviderRow(p, "related document") << true;
        }
    }
    // The swap has to come after the question is asked and before the file is deleted, which is
    // why a timer does it while the box is open.
    void fileThatCannotGoKeepsItsRow()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(bool, related);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(related ? scene.offer : scene.letter)));
        if (related)
            QVERIFY(clickRow(*form->ListSusieti(), rowKey(scene.reply)));
        const QString file = related ? scene.replyFile : scene.letterFile;
        const QString inside = file + QStringLiteral("/inside.txt");
        // With the script on, no box would wait for an answer. Switched off, a real modal box
        // appears, and its event loop lets the timer fire.
        MessageBoxScript::end();
        QString question;
        // Started before the command, because run() does not return until the box is answered.
        // That also keeps the locals captured by reference alive while the lambda runs.
        QTimer::singleShot(100, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            question = box->windowTitle();
            // A folder under the file's name, with something in it, cannot be removed as a file.
            QVERIFY(QFile::remove(file) && QDir().mkpath(file));
            writeFile(inside);
            // Back on before the click: the failure message that follows would otherwise be a real
            // box with nobody to close it.
            MessageBoxScript::begin();
            box->button(QMessageBox::Yes)->click();
        });
        run(*form, QStringLiteral("mnuDelete"));
        QCOMPARE(question, kFileQuestion);
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QFileInfo(file).fileName()), qPrintable(shown[0].text));
        // Both counts are unchanged, so a file that cannot be deleted must not cost the register
        // its row.
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 3);
        QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Documents")), 2);
        QVERIFY(QFileInfo(file).isDir() && QFileInfo::exists(inside));
        if (related)
            QCOMPARE(form->ListSusieti()->count(), 2);
        else
            QVERIFY(rowTexts(*form->ListDokSarasas()).contains(QStringLiteral("Letter")));
    }

    // Another row names the same file under another spelling: the file
    // stays, with and without related documents.
    void sameFileUnderAnotherSpellingStays_data()
    {
        addProviderColumn();
        QTest::addColumn<QString>("spelling");  // of the folder, before "/<name>"
        QTest::addColumn<bool>("withRelated");
        for (const QString &p : providers()) {
            for (const bool withRelated : {false, true}) {
                const char *what = withRelated ? "with related" : "alone";
                // The folder replaces %1, and the test adds a slash and the name. The three
                // spellings give folder//name, folder/agr/../name and folder/./name, none of which
                // equals the stored path when compared as plain text.
                newProviderRow(p, qPrintable(QStringLiteral("doubled / %1").arg(QLatin1String(what)))) << "%1/" << withRelated;
                newProviderRow(p, qPrintable(QStringLiteral("sub/.. %1").arg(QLatin1String(what)))) << "%1/agr/.." << withRelated;
                newProviderRow(p, qPrintable(QStringLiteral("/./ %1").arg(QLatin1String(what)))) << "%1/." << withRelated;
            }
        }
    }
    void sameFileUnderAnotherSpellingStays()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(QString, spelling);
        QFETCH(bool, withRelated);
        Scene scene(reg);
        // The spelling with agr/.. leads back to the folder only if agr exists.
        QVERIFY(QDir(scene.files.path()).mkdir(QStringLiteral("agr")));
        const QString file = withRelated ? scene.offerFile : scene.letterFile;
        const QString other = spelling.arg(scene.files.path()) + QLatin1Char('/') + QFileInfo(file).fileName();
        // The note holds on to the file. It is not deleted itself, so its claim stands during the
        // whole run.
        reg.db().execute(QStringLiteral("UPDATE tbl_Documents SET RastoKel = ? WHERE RastasID = ") + QString::number(scene.note),
                         {other});
        const auto form = scene.openWindow();
        QVERIFY(form);
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(withRelated ? scene.offer : scene.letter)));
        // Two answers for the case with two boxes; the lone document uses up one of them.
        MessageBoxScript::queue(vbYes);
        MessageBoxScript::queue(vbYes);
        run(*form, QStringLiteral("mnuDelete"));
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        // Alone: our question for the row only; with related documents: ours,
        // then the shell's for reply.txt only.
        QCOMPARE(shown.size(), withRelated ? 2 : 1);
        QCOMPARE(shown[0].title, kConfirm);
        if (withRelated)
            QVERIFY2(shown[1].text.contains(QLatin1String("reply.txt")), qPrintable(shown[1].text));
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 2);
        QVERIFY(QFileInfo::exists(file));
        // No other row names reply.txt, so it goes with the offer while offer.txt stays.
        QCOMPARE(QFileInfo::exists(scene.replyFile), !withRelated);
    }

    // A file whose name holds "*" or "?" is refused with a message; nothing
    // is deleted.
    void wildcardNamesAreRefused_data()
    {
        addProviderColumn();
        QTest::addColumn<bool>("related");  // the name is a related document's
        for (const QString &p : providers()) {
            newProviderRow(p, "document") << false;
            newProviderRow(p, "related document") << true;
        }
    }
    void wildcardNamesAreRefused()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(bool, related);
        Scene scene(reg);
        // A file of that exact name is made, so the refusal comes from the name and not from a
        // missing file.
        const QString odd = writeFile(scene.files.filePath(QStringLiteral("what*is?.txt")));
        reg.db().execute(related ? QStringLiteral("UPDATE tbl_Sub_Documents SET SubRastoKelias = ? WHERE SubRastasID = ")
                                       + QString::number(scene.reply)
                                 : QStringLiteral("UPDATE tbl_Documents SET RastoKel = ? WHERE RastasID = ")
                                       + QString::number(scene.letter),
                         {odd});
        const auto form = scene.openWindow();
        QVERIFY(form);
        // In the related case the offer is clicked, not the related document: an odd name among
        // the related files has to stop the whole deletion, before a question is asked.
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(related ? scene.offer : scene.letter)));
        run(*form, QStringLiteral("mnuDelete"));
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Unable to delete as requested"));
        QVERIFY2(shown[0].text.contains(QLatin1String("\"*\" or \"?\"")) && shown[0].text.contains(odd),
                 qPrintable(shown[0].text));
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 3);
        QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Documents")), 2);
        QVERIFY(QFileInfo::exists(odd) && QFileInfo::exists(scene.offerFile) && QFileInfo::exists(scene.replyFile));
    }

    // While the shell's "Confirm File Delete" waits for its answer, nothing
    // of the deletion holds the register: another user can write the row.
    // Should that user make another row name the file meanwhile, the file
    // stays for it.
    void fileQuestionHoldsNoTransaction_data()
    {
        addProviderColumn();
        QTest::addColumn<bool>("namesTheFile");  // what the other user writes
        for (const QString &p : providers()) {
            newProviderRow(p, "a note") << false;
            newProviderRow(p, "another row naming the file") << true;
        }
    }
    void fileQuestionHoldsNoTransaction()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(bool, namesTheFile);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.letter)));
        MessageBoxScript::end();
        // Stays like this if the timer's code does not get to the writing, and the comparison
        // after the run then shows it.
        QString otherUser = QStringLiteral("not tried");
        QString question;
        QTimer::singleShot(100, [&] {
            // The other user gets a thread and a connection of its own, so that it meets the locks
            // a second user would meet.
            std::thread other([&] {
                try {
                    const Db::Connection db = Db::openTarget(reg.target());
                    // The main thread waits in join() and cannot end a transaction meanwhile, so
                    // waiting for its lock would hang the test. The timeout turns that wait into
                    // an error after a second.
                    if (reg.isPostgreSQL())
                        db.execute(QStringLiteral("SET lock_timeout = '1s'"));
                    // This is the very row about to be deleted; a transaction that had already
                    // written it would block this update.
                    db.execute(QStringLiteral("UPDATE tbl_Documents SET DokPastaba = 'seen' WHERE RastasID = ")
                               + QString::number(scene.letter));
                    if (namesTheFile)
                        db.execute(QStringLiteral("UPDATE tbl_Documents SET RastoKel = ? WHERE RastasID = ")
                                       + QString::number(scene.note),
                                   {scene.letterFile});
                    otherUser = QStringLiteral("wrote");
                } catch (const AppError &error) {
                    // Caught here because an exception leaving the thread's function would end the
                    // whole program. Its text turns up in the comparison after the run.
                    otherUser = error.description();
                }
                Db::closeAll();
            });
            // Joined before the box is answered, so the writes are complete when the deletion goes
            // on.
            other.join();
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            question = box->windowTitle();
            box->button(QMessageBox::Yes)->click();
        });
        run(*form, QStringLiteral("mnuDelete"));
        MessageBoxScript::begin();
        QCOMPARE(question, kFileQuestion);
        QCOMPARE(otherUser, QStringLiteral("wrote"));
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents WHERE RastasID = ") + QString::number(scene.letter)), 0);
        // The users of the file have to be looked up after the answer too: the note came to name
        // letter.txt while the question was open, and the file stays for it.
        QCOMPARE(QFileInfo::exists(scene.letterFile), namesTheFile);
    }

    // Print of a type nothing here prints says so and starts nothing.
    void unprintableTypeIsTold()
    {
        TestRegister reg(QStringLiteral("SQLite"));
        Scene scene(reg);
        // The length is given because the data starts with a zero byte, where a constructor that
        // measures the text itself would stop.
        const QString blob = writeFile(scene.files.filePath(QStringLiteral("data.bin")), QByteArray("\x00\x01\x02\xff", 4));
        // The row is changed before the window opens, so the click on the letter picks up the new
        // path.
        reg.db().execute(QStringLiteral("UPDATE tbl_Documents SET RastoKel = ? WHERE RastasID = ") + QString::number(scene.letter),
                         {blob});
        const auto form = scene.openWindow();
        QVERIFY(form);
        Launcher::Recorder opener;
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.letter)));
        run(*form, QStringLiteral("mnuPrint"));
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Unable to print Document"));
        QVERIFY(shown[0].text.contains(blob));
        QVERIFY(opener.started().isEmpty());
    }

    void nothingSelectedDeletesNothing_data() { addProviderRows(); }
    void nothingSelectedDeletesNothing()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        const QString selectDocument = QStringLiteral("Unable to delete as requested: Select document, please!");
        DeleteSelectedDocument();
        QCOMPARE(texts(MessageBoxScript::takeShown()), QStringList{selectDocument});

        // A document clicked, then a tree node: the document is no longer
        // selected, though its path is still published.
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.letter)));
        clickNode(*form->acxTreeKategorijos(), QStringLiteral("a") + QString::number(scene.letters));
        // The tree click clears the id and leaves the path. A deletion that went by gsDocFilePath
        // would still find letter.txt, so the id has to decide.
        QCOMPARE(glDocumentID, 0);
        QCOMPARE(gsDocFilePath, scene.letterFile);
        DeleteSelectedDocument();
        QCOMPARE(texts(MessageBoxScript::takeShown()), QStringList{selectDocument});
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 3);
        QVERIFY(QFileInfo::exists(scene.letterFile));
    }

    void categoryAndSubcategoryGoAfterTheQuestion_data()
    {
        addProviderColumn();
        QTest::addColumn<bool>("subCategory");
        for (const QString &p : providers()) {
            newProviderRow(p, "category") << false;
            newProviderRow(p, "subcategory") << true;
        }
    }
    void categoryAndSubcategoryGoAfterTheQuestion()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(bool, subCategory);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        TreeView &tree = *form->acxTreeKategorijos();
        // A tree key is a letter followed by the row's id: a for a category, b for a subcategory.
        const QString key = subCategory ? QStringLiteral("b") + QString::number(scene.privateSub)
                                        : QStringLiteral("a") + QString::number(scene.letters);
        clickNode(tree, key);
        // The question names what goes: the node clicked, not the one the
        // pop-up is over.
        const QString question = subCategory
                                     ? QStringLiteral("Do you wish to delete SubCategory \"Private\"?")
                                     : QStringLiteral("Do you wish to delete Category \"Letters\" and its SubCategories?");

        MessageBoxScript::queue(vbNo);
        run(*form, QStringLiteral("mnuDeleteCategory"));
        QList<ShownMessage> shown = MessageBoxScript::takeShown();
        QCOMPARE(texts(shown), QStringList{kConfirm + QStringLiteral(": ") + question});
        QCOMPARE(shown.first().style, int(vbYesNo | vbExclamation));
        QCOMPARE(scene.count(QStringLiteral("tbl_Document_Categories")), 2);
        QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Categories")), 1);

        MessageBoxScript::queue(vbYes);
        run(*form, QStringLiteral("mnuPopCatDel"));
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        // Letters holds the one subcategory there is, so either deletion empties
        // tbl_Sub_Categories, while a category row goes in the first case alone.
        QCOMPARE(scene.count(QStringLiteral("tbl_Document_Categories")), subCategory ? 2 : 1);
        QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Categories")), 0);
        // The documents stay, and so does the node until the tree is loaded again.
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 3);
        QVERIFY(tree.node(key));
    }

    // The register refuses the deletion: the question was answered, the
    // refusal is shown, and the category and subcategory rows stay.
    void refusedCategoryDeletionKeepsTheRows_data() { addProviderRows(); }
    void refusedCategoryDeletionKeepsTheRows()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        refuseStatements(reg, QStringLiteral("DELETE"), QStringLiteral("tbl_Document_Categories"));
        // Both tables refuse, because deleting a category removes its subcategories too, and the
        // test does not depend on which statement comes first.
        refuseStatements(reg, QStringLiteral("DELETE"), QStringLiteral("tbl_Sub_Categories"));
        const auto form = scene.openWindow();
        QVERIFY(form);
        // Both kinds of node are tried in one window. The first refusal has to leave the register
        // whole, since the second round expects the same counts.
        for (const QString &key : {QStringLiteral("a") + QString::number(scene.letters),
                                   QStringLiteral("b") + QString::number(scene.privateSub)}) {
            clickNode(*form->acxTreeKategorijos(), key);
            MessageBoxScript::queue(vbYes);
            run(*form, QStringLiteral("mnuDeleteCategory"));
            const QList<ShownMessage> shown = MessageBoxScript::takeShown();
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown[0].title, kConfirm);
            QVERIFY2(shown[1].text.contains(QLatin1String("refused")), qPrintable(shown[1].text));
            QCOMPARE(scene.count(QStringLiteral("tbl_Document_Categories")), 2);
            QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Categories")), 1);
            QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 3);
        }
    }
};

PM_TEST(DocActionsTest)
#include "test_docactions.moc"
