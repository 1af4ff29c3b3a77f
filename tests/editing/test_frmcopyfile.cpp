/*
 * Runs the dialog against real files in a temporary folder and, where a path is stored, against a
 * test register, then checks four places that have to agree: the disk, the register row, the
 * selection globals and the dialog's labels. A test makes its files and rows, puts the selection
 * in the globals through pick(), and only then opens the dialog. Answers for message boxes and
 * folder pickers are queued before the click that needs them, and the boxes shown are read
 * afterwards. Two tests add a second thread that holds a database lock, so that the disk can
 * change between the file move and the path update.
 */
#include "support/faults.h"
#include "support/files.h"
#include "support/providers.h"
#include "support/testmain.h"

#include "core/database.h"
#include "core/options.h"
#include "core/selection.h"
#include "editing/frmcopyfile.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

// The Copy/Move File dialog, driven as a user would, over both register engines.
class FrmCopyFileTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_files;

    // mkpath() makes missing parents and also succeeds when the folder exists, so a test may ask
    // for "to" several times, or for a nested "to/x", and gets the same path back.
    QString folder(const QString &name) const
    {
        const QString path = m_files->filePath(name);
        QDir().mkpath(path);
        return path;
    }
    // A file "O'Brien letter.txt" with 11 bytes in folder "from".
    QString makeFile() const
    {
        // The apostrophe matters: a path pasted unescaped into an SQL statement would end the text
        // literal after the O and break the path update.
        const QString path = folder(QStringLiteral("from")) + QStringLiteral("/O'Brien letter.txt");
        if (!testing::writeFile(path, "hello world"))
            qFatal("cannot write the fixture file");
        return path;
    }
    // Fills the globals the dialog works from, so it has to run before open(). The list name
    // decides which ID counts: ListDokSarasas stands for the tbl_Documents row numbered document,
    // ListSusieti for the tbl_Sub_Documents row numbered related.
    static void pick(const QString &list, const QString &path, qint32 document, qint32 related)
    {
        gsActiveList = list;
        gsDocFilePath = path;
        gsDocDescription = QStringLiteral("Letter to O'Brien");
        glDocumentID = document;
        glSubDocumentID = related;
    }
    // instance() hands out the one dialog and makes it when there is none, so a test that wants a
    // freshly loaded dialog has to delete the old one first.
    static frmCopyFile *open()
    {
        frmCopyFile *dialog = frmCopyFile::instance();
        dialog->show();
        return dialog;
    }
    // Finds a child widget by object name and type, at any depth. A wrong name or type aborts the
    // run through qFatal(), because QVERIFY returns without a value and cannot be used in a
    // function that has to return one.
    template <class T>
    static T *control(QWidget *dialog, const char *name)
    {
        T *found = dialog->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // The click is delivered directly, so the button's handler has run by the time this returns
    // and the caller can check the results on the next line.
    static void click(QWidget *dialog, const char *button)
    {
        QTest::mouseClick(control<QPushButton>(dialog, button), Qt::LeftButton);
    }
    static QString text(QWidget *dialog, const char *label) { return control<QLabel>(dialog, label)->text(); }
    // Per provider, a document of the document list and a related document.
    static void addListRows()
    {
        // Columns are declared before rows, and the values follow the same order: newProviderRow()
        // fills the provider column, then << adds the list name. Each provider gives two rows, so
        // two providers make four runs of the test.
        testing::addProviderColumn();
        QTest::addColumn<QString>("list");
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "document") << QStringLiteral("ListDokSarasas");
            testing::newProviderRow(p, "related document") << QStringLiteral("ListSusieti");
        }
    }
    // The one message shown since the last look, or how many there were.
    static QString onlyMessage()
    {
        // takeShown() also empties the record, so a second call reports just what came after the
        // first. With no box shown the result is "<0 messages>", which makes a failed comparison
        // print the count instead of reading a missing entry.
        const auto shown = MessageBoxScript::takeShown();
        return shown.size() == 1 ? shown.first().text : QStringLiteral("<%1 messages>").arg(shown.size());
    }
    // Reads back a single value as text. Several callers select without a WHERE clause, which
    // works as long as the table holds just the one row that the test added.
    static QString stored(const testing::TestRegister &reg, const QString &sql)
    {
        return reg.db().scalar(sql).toString();
    }

    // Moves the file to folder "to" through the dialog, where storing its new
    // path fails: the failure is shown, the file is back where it was, the
    // selection and the dialog still name it and the dialog stays up.
    void moveAndExpectTheFileBack(const QString &file, QString *message)
    {
        frmCopyFile *dialog = open();
        const QString to = folder(QStringLiteral("to"));
        control<QLineEdit>(dialog, "txtDestination")->setText(to);
        click(dialog, "cmdMove");
        // A failed check returns from this helper alone and the caller carries on. If the count or
        // the title is wrong, *message is still empty, so the caller's own check of the text fails
        // as well.
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Parchmoria"));
        *message = shown[0].text;
        QCOMPARE(testing::readFile(file), QByteArray("hello world"));
        QVERIFY(!QFileInfo::exists(to + QStringLiteral("/O'Brien letter.txt")));
        QCOMPARE(gsDocFilePath, file);
        QCOMPARE(text(dialog, "txtPathNow"), file);
        QVERIFY(frmCopyFile::exists());
    }

private slots:
    // Qt Test calls this before each test function and again for each of its data rows. Replacing
    // m_files deletes the previous temporary folder with its contents, so no run sees files left
    // by another, and the selection globals start from their reset state.
    void init()
    {
        m_files = std::make_unique<QTemporaryDir>();
        resetSelectionState();
        MessageBoxScript::begin();
        DialogScript::begin();
    }
    // Runs after a failed check too, when the test has returned early and left its dialog open.
    // exists() is asked first because instance() would otherwise create a dialog just to delete
    // it.
    void cleanup()
    {
        DialogScript::end();
        MessageBoxScript::end();
        if (frmCopyFile::exists())
            delete frmCopyFile::instance();
    }

    // The name is what follows the last "/": "/home/ann/docs/a.doc" gives "a.doc", a path without
    // "/" comes back whole, and one ending in "/" gives an empty name. A backslash does not
    // separate folders here.
    void fileNameFromPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("full path") << "/home/ann/docs/a.doc" << "a.doc";
        QTest::newRow("no folder") << "a.doc" << "a.doc";
        QTest::newRow("trailing slash") << "/home/ann/docs/" << "";
        QTest::newRow("backslash is a character") << "/x/a\\b.doc" << "a\\b.doc";
    }
    void fileNameFromPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(GetFileNameFromPath(path), name);
    }

    void loadingShowsThePickedItem()
    {
        const QString file = makeFile();
        pick(QStringLiteral("ListSusieti"), file, 3, 4);
        frmCopyFile *dialog = open();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Copy/Move File"));
        QCOMPARE(control<QPlainTextEdit>(dialog, "txtDocument")->toPlainText(), QStringLiteral("Letter to O'Brien"));
        QCOMPARE(text(dialog, "txtPathNow"), file);
        // The size is shown in plain bytes: "hello world" is 5 + 1 + 5 = 11.
        QCOMPARE(text(dialog, "txtFileSize"), QStringLiteral("11"));
        QCOMPARE(text(dialog, "txtFileDate"), Runtime::DateText(QFileInfo(file).lastModified()));
        // Without this, open() would return the dialog already loaded for the first selection, and
        // the empty one set next would not be tested from a fresh load.
        delete dialog;

        // No list row picked yet: no path, and Copy does nothing.
        pick(QString(), file, 0, 0);
        dialog = open();
        QCOMPARE(text(dialog, "txtPathNow"), QString());
        QCOMPARE(text(dialog, "txtFileSize"), QString());
        // A destination is given on purpose. With an empty box the buttons would ask for a folder,
        // whereas here the missing list name alone has to stop them, and without a message.
        control<QLineEdit>(dialog, "txtDestination")->setText(folder(QStringLiteral("to")));
        click(dialog, "cmdCopy");
        click(dialog, "cmdMove");
        QVERIFY(QDir(folder(QStringLiteral("to"))).isEmpty());
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void destinationPicker()
    {
        pick(QStringLiteral("ListDokSarasas"), makeFile(), 1, 0);
        frmCopyFile *dialog = open();
        const QString to = folder(QStringLiteral("to"));
        // The answer is queued first because the picker opens and is answered within the click
        // itself.
        DialogScript::queueChoice(to);
        click(dialog, "cmdDestFolder");
        QCOMPARE(control<QLineEdit>(dialog, "txtDestination")->text(), to);
        const auto shown = DialogScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, QStringLiteral("folder"));
        QCOMPARE(shown[0].title, QStringLiteral("Select a Folder in which you'll to copy/move:"));
        // A cancel empties the box.
        DialogScript::queueCancel();
        click(dialog, "cmdDestFolder");
        QCOMPARE(control<QLineEdit>(dialog, "txtDestination")->text(), QString());
    }

    void emptyDestinationAsksForOne_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("copy") << "cmdCopy";
        QTest::newRow("move") << "cmdMove";
    }
    // Both buttons have to check the destination before touching anything: the file stays and the
    // selection still names it. The test sets up no register, so nothing here may depend on one.
    void emptyDestinationAsksForOne()
    {
        QFETCH(QString, button);
        const QString file = makeFile();
        pick(QStringLiteral("ListDokSarasas"), file, 1, 0);
        frmCopyFile *dialog = open();
        // qPrintable() points into a temporary that lives until the end of the full statement,
        // which is long enough for click() to look up the button.
        click(dialog, qPrintable(button));
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Select the destination folder, please!"));
        QCOMPARE(shown[0].title, QStringLiteral("Parchmoria"));
        QCOMPARE(shown[0].style, int(vbOKOnly));
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(gsDocFilePath, file);
    }

    void moveStoresTheNewPathOfThatItemOnly_data() { addListRows(); }
    void moveStoresTheNewPathOfThatItemOnly()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(QString, list);
        const QString file = makeFile();
        const bool related = list == QLatin1String("ListSusieti");
        // The picked item alone holds the file's path in its own row, while its counterpart in the
        // other table gets a dummy: for a related document the parent has "/parent.doc", for a
        // document the related row has "/sub.doc". An update sent to the wrong table would
        // overwrite that dummy.
        const qint32 document = reg.addDocument({{"DokAntraste", "Letter"}, {"RastoKel", related ? QStringLiteral("/parent.doc") : file}});
        // This row and otherSub name the very same file as the picked item. An update that looked
        // rows up by path instead of by ID would change them too, and the checks on both further
        // down would fail.
        const qint32 other = reg.addDocument({{"DokAntraste", "Other"}, {"RastoKel", file}});
        const qint32 sub = reg.insert(QStringLiteral("tbl_Sub_Documents"),
                                      {{"RastasID", document}, {"SubRastoKelias", related ? file : QStringLiteral("/sub.doc")}});
        const qint32 otherSub = reg.insert(QStringLiteral("tbl_Sub_Documents"), {{"RastasID", document}, {"SubRastoKelias", file}});
        pick(list, file, document, related ? sub : 0);

        frmCopyFile *dialog = open();
        const QString to = folder(QStringLiteral("to"));
        DialogScript::queueChoice(to);
        click(dialog, "cmdDestFolder");
        click(dialog, "cmdMove");

        const QString moved = to + QStringLiteral("/O'Brien letter.txt");
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(testing::readFile(moved), QByteArray("hello world"));
        QCOMPARE(gsDocFilePath, moved);
        QCOMPARE(text(dialog, "txtPathNow"), moved);
        const QString docPath = stored(reg, QStringLiteral("SELECT RastoKel FROM tbl_Documents WHERE RastasID = %1").arg(document));
        const QString subPath = stored(reg, QStringLiteral("SELECT SubRastoKelias FROM tbl_Sub_Documents WHERE SubRastasID = %1").arg(sub));
        QCOMPARE(docPath, related ? QStringLiteral("/parent.doc") : moved);
        QCOMPARE(subPath, related ? moved : QStringLiteral("/sub.doc"));
        QCOMPARE(stored(reg, QStringLiteral("SELECT RastoKel FROM tbl_Documents WHERE RastasID = %1").arg(other)), file);
        QCOMPARE(stored(reg, QStringLiteral("SELECT SubRastoKelias FROM tbl_Sub_Documents WHERE SubRastasID = %1").arg(otherSub)), file);

        // A second move, to a folder typed by hand, goes on from there.
        const QString further = folder(QStringLiteral("further on"));
        // The dialog is not reopened. The file now exists only under the path from the first move,
        // so this succeeds only if the dialog took that path over as its new source.
        control<QLineEdit>(dialog, "txtDestination")->setText(further);
        click(dialog, "cmdMove");
        const QString again = further + QStringLiteral("/O'Brien letter.txt");
        QVERIFY(QFileInfo::exists(again));
        QVERIFY(!QFileInfo::exists(moved));
        QCOMPARE(text(dialog, "txtPathNow"), again);
        const QString column = related ? QStringLiteral("SELECT SubRastoKelias FROM tbl_Sub_Documents WHERE SubRastasID = %1").arg(sub)
                                       : QStringLiteral("SELECT RastoKel FROM tbl_Documents WHERE RastasID = %1").arg(document);
        QCOMPARE(stored(reg, column), again);
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void copyChangesNothingButTheCopy_data() { testing::addProviderRows(); }
    void copyChangesNothingButTheCopy()
    {
        PM_TEST_REGISTER(reg);
        const QString file = makeFile();
        const qint32 document = reg.addDocument({{"DokAntraste", "Letter"}, {"RastoKel", file}});
        pick(QStringLiteral("ListDokSarasas"), file, document, 0);
        frmCopyFile *dialog = open();
        const QString to = folder(QStringLiteral("to"));
        control<QLineEdit>(dialog, "txtDestination")->setText(to);
        // An edited description is not stored anywhere.
        control<QPlainTextEdit>(dialog, "txtDocument")->setPlainText(QStringLiteral("changed"));
        // A copy leaves the selection and the row on the original, unlike a move, so afterwards
        // the path label, gsDocFilePath and RastoKel all still name the source file.
        click(dialog, "cmdCopy");
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(testing::readFile(to + QStringLiteral("/O'Brien letter.txt")), QByteArray("hello world"));
        QCOMPARE(text(dialog, "txtPathNow"), file);
        QCOMPARE(gsDocFilePath, file);
        QCOMPARE(gsDocDescription, QStringLiteral("Letter to O'Brien"));
        QCOMPARE(stored(reg, QStringLiteral("SELECT RastoKel FROM tbl_Documents")), file);
        QCOMPARE(stored(reg, QStringLiteral("SELECT DokAntraste FROM tbl_Documents")), QStringLiteral("Letter"));
    }

    void failedMoveChangesNothing_data() { testing::addProviderRows(); }
    void failedMoveChangesNothing()
    {
        PM_TEST_REGISTER(reg);
        // The folder exists but the file in it does not, so the move fails before there is a new
        // path to store. The test checks the state that is left, not the wording of any message.
        const QString missing = folder(QStringLiteral("from")) + QStringLiteral("/gone.txt");
        const qint32 document = reg.addDocument({{"DokAntraste", "Letter"}, {"RastoKel", missing}});
        pick(QStringLiteral("ListDokSarasas"), missing, document, 0);
        frmCopyFile *dialog = open();
        control<QLineEdit>(dialog, "txtDestination")->setText(folder(QStringLiteral("to")));
        click(dialog, "cmdMove");
        QCOMPARE(gsDocFilePath, missing);
        QCOMPARE(text(dialog, "txtPathNow"), missing);
        QCOMPARE(stored(reg, QStringLiteral("SELECT RastoKel FROM tbl_Documents")), missing);
    }

    // A path update that fails after the move puts the file back where the
    // row still says it is, and says why.
    void refusedPathUpdateMovesTheFileBack_data() { addListRows(); }
    void refusedPathUpdateMovesTheFileBack()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(QString, list);
        const QString file = makeFile();
        const qint32 document = reg.addDocument({{"DokAntraste", "Letter"}, {"RastoKel", file}});
        const qint32 sub = reg.insert(QStringLiteral("tbl_Sub_Documents"), {{"RastasID", document}, {"SubRastoKelias", file}});
        // The refusals come after the inserts and cover UPDATE alone. Both tables refuse, so the
        // move meets a refusal whichever table the data row's list leads to.
        testing::refuseStatements(reg, QStringLiteral("UPDATE"), QStringLiteral("tbl_Documents"));
        testing::refuseStatements(reg, QStringLiteral("UPDATE"), QStringLiteral("tbl_Sub_Documents"));
        pick(list, file, document, sub);

        QString message;
        moveAndExpectTheFileBack(file, &message);
        QVERIFY2(message.contains(QLatin1String("refused")), qPrintable(message));
        QCOMPARE(stored(reg, QStringLiteral("SELECT RastoKel FROM tbl_Documents")), file);
        QCOMPARE(stored(reg, QStringLiteral("SELECT SubRastoKelias FROM tbl_Sub_Documents")), file);
    }

    // Lists the files, hidden ones included, whose name contains ".O'Brien". The visible "O'Brien
    // letter.txt" has no dot before the O and is left out. Although it stands among the slots, Qt
    // Test does not run it as a test, because it takes an argument and returns a value.
    static QStringList hiddenIn(const QString &path)
    {
        return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".O'Brien"));
    }

    // A move onto a file of the same name: Yes to the shell's question. The
    // file replaced is gone only once the register names the moved one; when
    // the register refuses, both files are back where they were.
    void replacedFileComesBack_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<bool>("refused");
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "stored") << false;
            testing::newProviderRow(p, "refused") << true;
        }
    }
    void replacedFileComesBack()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(bool, refused);
        const QString file = makeFile();
        const qint32 document = reg.addDocument({{"DokAntraste", "Letter"}, {"RastoKel", file}});
        if (refused)
            testing::refuseStatements(reg, QStringLiteral("UPDATE"), QStringLiteral("tbl_Documents"));
        pick(QStringLiteral("ListDokSarasas"), file, document, 0);
        const QString to = folder(QStringLiteral("to"));
        const QString standing = to + QStringLiteral("/O'Brien letter.txt");
        QVERIFY(testing::writeFile(standing, "the one standing there"));

        frmCopyFile *dialog = open();
        control<QLineEdit>(dialog, "txtDestination")->setText(to);
        // This answers the first box, the question about replacing the file. When the update is
        // refused a second box follows with the reason, hence 2 messages in that case and 1
        // otherwise.
        MessageBoxScript::queue(vbYes);
        click(dialog, "cmdMove");
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), refused ? 2 : 1);
        QCOMPARE(shown[0].title, QStringLiteral("Confirm File Replace"));
        // While the update is pending, the replaced file waits in the destination under a hidden
        // name. Whether it is then dropped or put back, nothing may be left under such a name.
        QVERIFY(hiddenIn(to).isEmpty());
        if (refused) {
            QVERIFY2(shown[1].text.contains(QLatin1String("refused")), qPrintable(shown[1].text));
            QCOMPARE(testing::readFile(file), QByteArray("hello world"));
            QCOMPARE(testing::readFile(standing), QByteArray("the one standing there"));
            QCOMPARE(stored(reg, QStringLiteral("SELECT RastoKel FROM tbl_Documents")), file);
            QCOMPARE(text(dialog, "txtPathNow"), file);
        } else {
            QVERIFY(!QFileInfo::exists(file));
            QCOMPARE(testing::readFile(standing), QByteArray("hello world"));
            QCOMPARE(stored(reg, QStringLiteral("SELECT RastoKel FROM tbl_Documents")), standing);
        }
    }

    // A folder named like the file stands in the destination: the file goes
    // into it, and the row, the selection and the location line say so.
    void folderNamedLikeTheFile_data() { testing::addProviderRows(); }
    void folderNamedLikeTheFile()
    {
        PM_TEST_REGISTER(reg);
        const QString file = makeFile();
        const qint32 document = reg.addDocument({{"DokAntraste", "Letter"}, {"RastoKel", file}});
        pick(QStringLiteral("ListDokSarasas"), file, document, 0);
        const QString to = folder(QStringLiteral("to"));
        // This makes a folder, not a file, with the letter's name. The moved file therefore ends
        // up at "to/O'Brien letter.txt/O'Brien letter.txt", and since nothing is replaced there is
        // no question to answer.
        const QString named = folder(QStringLiteral("to/O'Brien letter.txt"));
        frmCopyFile *dialog = open();
        // Typed with a trailing "/": the path stored has one "/" between.
        control<QLineEdit>(dialog, "txtDestination")->setText(to + QLatin1Char('/'));
        click(dialog, "cmdMove");
        QVERIFY(MessageBoxScript::shown().isEmpty());
        const QString moved = named + QStringLiteral("/O'Brien letter.txt");
        QCOMPARE(testing::readFile(moved), QByteArray("hello world"));
        QCOMPARE(stored(reg, QStringLiteral("SELECT RastoKel FROM tbl_Documents")), moved);
        QCOMPARE(gsDocFilePath, moved);
        QCOMPARE(text(dialog, "txtPathNow"), moved);
    }

    // The register refuses the new path and the file cannot go back (its old
    // folder has become a file meanwhile, while another user held the
    // register): the message says where the file is and what the register
    // still names; the selection follows the file.
    void fileThatCannotGoBackIsNamed_data() { testing::addProviderRows(); }
    void fileThatCannotGoBackIsNamed()
    {
        PM_TEST_REGISTER(reg);
        const QString file = makeFile();
        const QString from = QFileInfo(file).absolutePath();
        const qint32 document = reg.addDocument({{"DokAntraste", "Letter"}, {"RastoKel", file}});
        testing::refuseStatements(reg, QStringLiteral("UPDATE"), QStringLiteral("tbl_Documents"));
        pick(QStringLiteral("ListDokSarasas"), file, document, 0);
        const QString to = folder(QStringLiteral("to"));
        const QString moved = to + QStringLiteral("/O'Brien letter.txt");

        std::atomic<bool> holding{false};
        // The order of events is: this thread takes the lock and sets holding; the dialog moves
        // the file and its update waits; this thread sees the moved file and blocks the way back;
        // the end of the inner block releases the lock; the update goes on and is refused.
        std::thread other([&] {
            {
                const Db::Connection db = Db::openTarget(reg.target());
                Db::Transaction hold(db);
                // The engines need different locks. In PostgreSQL, FOR UPDATE makes another update
                // of the same row wait. SQLite allows one writer at a time, so an uncommitted
                // insert into an unrelated table is enough.
                if (reg.isPostgreSQL())
                    db.query(QStringLiteral("SELECT RastasID FROM tbl_Documents FOR UPDATE"));
                else
                    db.execute(QStringLiteral("INSERT INTO tbl_Contacts (FullName) VALUES ('holder')"));
                holding = true;
                // The time limit lets the thread end, and the join below return, even if the file
                // never arrives.
                const QDeadlineTimer deadline(4000);
                while (!QFileInfo::exists(moved) && !deadline.hasExpired())
                    QThread::msleep(5);
                // The old folder is renamed away and a regular file takes its name. The letter's
                // old path then runs through a file instead of a folder, so nothing can be put
                // back there.
                QDir().rename(from, from + QStringLiteral(".gone"));
                testing::writeFile(from, "in the way");
            }
            // The connection and the transaction belong to the inner block and are gone before the
            // thread closes its connections.
            Db::closeAll();
        });
        // The dialog may start only once the lock is held. Otherwise the update could be refused
        // at once, and the file would be back before the other thread had changed anything.
        while (!holding)
            QThread::msleep(1);
        frmCopyFile *dialog = open();
        control<QLineEdit>(dialog, "txtDestination")->setText(to);
        click(dialog, "cmdMove");
        // No check may stand between starting the thread and this join: a failing one returns from
        // the function, and destroying a std::thread that is still joinable ends the whole
        // program.
        other.join();

        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        // The text has to give both paths, since they now differ: the file is at moved while the
        // row keeps the old one. The selection and the label follow the disk, not the register.
        QVERIFY2(shown[0].text.contains(moved) && shown[0].text.contains(file)
                     && shown[0].text.contains(QLatin1String("still names")) && shown[0].text.contains(QLatin1String("refused")),
                 qPrintable(shown[0].text));
        QCOMPARE(testing::readFile(moved), QByteArray("hello world"));
        QCOMPARE(stored(reg, QStringLiteral("SELECT RastoKel FROM tbl_Documents")), file);
        QCOMPARE(gsDocFilePath, moved);
        QCOMPARE(text(dialog, "txtPathNow"), moved);
    }

    // The register refuses the new path after a move onto a file of the same
    // name; the file goes back, but the replaced one cannot (a pipe has taken
    // its hidden name meanwhile, while another user held the register): the
    // message names where it is kept.
    void replacedFileThatCannotComeBackIsNamed_data() { testing::addProviderRows(); }
    void replacedFileThatCannotComeBackIsNamed()
    {
        PM_TEST_REGISTER(reg);
        const QString file = makeFile();
        const qint32 document = reg.addDocument({{"DokAntraste", "Letter"}, {"RastoKel", file}});
        testing::refuseStatements(reg, QStringLiteral("UPDATE"), QStringLiteral("tbl_Documents"));
        pick(QStringLiteral("ListDokSarasas"), file, document, 0);
        const QString to = folder(QStringLiteral("to"));
        const QString standing = to + QStringLiteral("/O'Brien letter.txt");
        QVERIFY(testing::writeFile(standing, "the one standing there"));

        std::atomic<bool> holding{false};
        QString hidden;
        std::thread other([&] {
            {
                const Db::Connection db = Db::openTarget(reg.target());
                Db::Transaction hold(db);
                if (reg.isPostgreSQL())
                    db.query(QStringLiteral("SELECT RastasID FROM tbl_Documents FOR UPDATE"));
                else
                    db.execute(QStringLiteral("INSERT INTO tbl_Contacts (FullName) VALUES ('holder')"));
                holding = true;
                const QDeadlineTimer deadline(4000);
                // Waits for two things: the standing file has been set aside under its hidden
                // name, and the letter has left its old place. Acting on the first alone could
                // disturb the move before the path update is reached.
                while ((hiddenIn(to).isEmpty() || QFileInfo::exists(file)) && !deadline.hasExpired())
                    QThread::msleep(5);
                if (!hiddenIn(to).isEmpty()) {
                    hidden = to + QLatin1Char('/') + hiddenIn(to).constFirst();
                    // The set-aside file has to leave its hidden name before a pipe can be made
                    // there. When the dialog then tries to restore it, it finds a pipe where it
                    // had put a regular file.
                    QFile::rename(hidden, to + QStringLiteral("/elsewhere.txt"));
                    testing::makeFifo(hidden);
                }
            }
            Db::closeAll();
        });
        while (!holding)
            QThread::msleep(1);
        frmCopyFile *dialog = open();
        control<QLineEdit>(dialog, "txtDestination")->setText(to);
        MessageBoxScript::queue(vbYes);
        click(dialog, "cmdMove");
        other.join();

        // Empty means the time limit ran out before the hidden file was seen, so the case was
        // never set up. The other thread writes this string without a lock, and reading it is
        // sound only after the join.
        QVERIFY(!hidden.isEmpty());
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].title, QStringLiteral("Confirm File Replace"));
        QVERIFY2(shown[1].text.contains(QLatin1String("refused"))
                     && shown[1].text.contains(QStringLiteral("The file it replaced is kept as \"%1\".").arg(hidden)),
                 qPrintable(shown[1].text));
        QCOMPARE(testing::readFile(file), QByteArray("hello world"));
        QVERIFY(QFileInfo(hidden).exists() || QFileInfo(hidden).isSymLink());
        // The letter has gone back to its old folder and the replaced file could not return, so
        // its former place in the destination is left empty.
        QVERIFY(!QFileInfo::exists(standing));
        QCOMPARE(stored(reg, QStringLiteral("SELECT RastoKel FROM tbl_Documents")), file);
        QCOMPARE(text(dialog, "txtPathNow"), file);
    }

    void unreachableRegisterAfterTheMoveIsReported()
    {
        const QString file = makeFile();
        pick(QStringLiteral("ListDokSarasas"), file, 1, 0);
        SetRegValue(QStringLiteral("Provider"), QStringLiteral("SQLite"));
        // SQLite normally creates a database file that is missing. The last check makes sure that
        // reporting the failure has not left a new, empty register at this path.
        SetRegValue(QStringLiteral("DbLocation"), m_files->filePath(QStringLiteral("no register.sqlite")));
        QString message;
        moveAndExpectTheFileBack(file, &message);
        QVERIFY(!message.isEmpty());
        QVERIFY(!QFileInfo::exists(m_files->filePath(QStringLiteral("no register.sqlite"))));
    }

    // A document whose path names a pipe: Copy and Move are refused at once
    // (opening it would hang the program); the row still names it and
    // nothing reaches "to".
    void pipeIsRefused_data() { testing::addProviderRows(); }
    void pipeIsRefused()
    {
        PM_TEST_REGISTER(reg);
        const QString pipe = folder(QStringLiteral("from")) + QStringLiteral("/minutes.doc");
        QVERIFY(testing::makeFifo(pipe));
        const qint32 document = reg.addDocument({{"DokAntraste", "Minutes"}, {"RastoKel", pipe}});
        pick(QStringLiteral("ListDokSarasas"), pipe, document, 0);
        frmCopyFile *dialog = open();
        const QString to = folder(QStringLiteral("to"));
        control<QLineEdit>(dialog, "txtDestination")->setText(to);
        const QString refusal = QStringLiteral("It is a named pipe, a device or a socket, not a regular file.");
        // Each click has to give exactly one message. onlyMessage() clears the record in between,
        // so the text for the move is not mixed up with the one for the copy.
        click(dialog, "cmdCopy");
        QCOMPARE(onlyMessage(), QStringLiteral("Cannot copy minutes.doc: ") + refusal);
        click(dialog, "cmdMove");
        QCOMPARE(onlyMessage(), QStringLiteral("Cannot move minutes.doc: ") + refusal);
        QVERIFY(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        QCOMPARE(stored(reg, QStringLiteral("SELECT RastoKel FROM tbl_Documents")), pipe);
        QCOMPARE(gsDocFilePath, pipe);
        QCOMPARE(text(dialog, "txtPathNow"), pipe);
    }

    // A copy that does not fit (the file-size limit stands in for a full
    // disk) is reported, and leaves no part of the file behind.
    void copyThatDoesNotFitIsReported()
    {
        const QString file = folder(QStringLiteral("from")) + QStringLiteral("/scan.pdf");
        // The source is written before the limit applies, as it would not fit either: it has
        // 262144 bytes and the limit is 65536, so the copy breaks off partway and a partial file
        // has to be removed.
        QVERIFY(testing::writeFile(file, QByteArray(256 * 1024, 'x')));
        pick(QStringLiteral("ListDokSarasas"), file, 7, 0);
        frmCopyFile *dialog = open();
        const QString to = folder(QStringLiteral("to"));
        control<QLineEdit>(dialog, "txtDestination")->setText(to);
        {
            // The limit lasts for this block only, so it covers the copy and is lifted again
            // before the results are checked.
            testing::FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.isActive());
            click(dialog, "cmdCopy");
        }
        QCOMPARE(onlyMessage(),
                 QStringLiteral("Cannot copy scan.pdf: The file size exceeds the limit allowed and cannot be saved."));
        QVERIFY(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        QCOMPARE(QFileInfo(file).size(), 256 * 1024);
    }

    void closeUnloads()
    {
        frmCopyFile *dialog = open();
        // A QDialog normally closes on Escape; this one has to stay open and go away through its
        // Close button.
        QTest::keyClick(control<QLineEdit>(dialog, "txtDestination"), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        click(dialog, "cmdClose");
        // The dialog may be deleted only when events are processed, so this keeps running the
        // event loop until it is gone or the wait times out. The dialog pointer must not be used
        // after the click.
        QTRY_VERIFY(!frmCopyFile::exists());
    }
};

// A class with Q_OBJECT that is defined in a .cpp file needs its moc output included after it. Qt
// Test finds the test functions through the slot table generated there.
PM_TEST(FrmCopyFileTest)
#include "test_frmcopyfile.moc"
