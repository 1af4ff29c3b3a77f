/*
 * Tests the folder picker, the open-file dialog with its old-style request structure, and the file
 * properties window, without a user. Answers are queued in a script before a dialog is called, and
 * the dialog's title, filters and folder are recorded for checking afterwards. The script is
 * started before and ended after each test, and the current folder is put back as well.
 */
#include "support/testenv.h"
#include "support/testmain.h"

#include "core/shelldialogs.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

class ShellDialogsTest : public QObject
{
    Q_OBJECT

    testing::TestEnv env;
    QTemporaryDir work;
    QString savedCurrent;

    // Filter strings separate their parts with NUL. A C string literal would end at the first one,
    // so the parts are joined with this instead.
    static QString nul() { return QString(QChar(0)); }

private slots:
    void init()
    {
        savedCurrent = QDir::currentPath();
        DialogScript::begin();
    }
    void cleanup()
    {
        DialogScript::end();
        QDir::setCurrent(savedCurrent);
    }

    void folderBrowser()
    {
        QDir(work.path()).mkdir("docs");
        QFile file(work.filePath("plain.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // Each answer is queued just before the call that uses it.
        DialogScript::queueCancel();
        QCOMPARE(BrowseForFolder("Select Folder"), QString());
        DialogScript::queueChoice(work.filePath("docs"));
        QCOMPARE(BrowseForFolder("Select Folder"), work.filePath("docs"));
        // The root must keep its slash, or nothing would be left.
        DialogScript::queueChoice("/");
        QCOMPARE(BrowseForFolder("Select Folder"), QString("/"));
        // Only file-system folders have a path.
        DialogScript::queueChoice(work.filePath("plain.txt"));
        QCOMPARE(BrowseForFolder("Select Folder"), QString());

        const auto shown = DialogScript::takeShown();
        // Cancelled and refused choices count too, since the dialog was opened all the same.
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown.first().kind, QString("folder"));
        QCOMPARE(shown.first().title, QString("Select Folder"));
    }

    void openDialogChoiceKeepsTheCurrentFolder()
    {
        QDir(work.path()).mkdir("db");
        // The folder is created but the file is not, as the dialog must accept a name typed in for
        // a new file.
        const QString chosen = work.filePath("db/Parchdata.sqlite");
        DialogScript::queueChoice(chosen);
        OPENFILENAME request;
        // The trailing blanks are deliberate: they must be gone both from the dialog and from the
        // request afterwards.
        request.lpstrTitle = "Select the Database File   ";
        request.lpstrFilter = "SQLite database files (*.sqlite)" + nul() + "*.sqlite";
        QCOMPARE(ShowOpenDialog(request), chosen);  // a typed name need not exist

        // The next picker opens where this one did.
        QCOMPARE(QDir::currentPath(), savedCurrent);
        QCOMPARE(request.lStructSize, 76);
        QCOMPARE(request.nFilterIndex, 1);
        QCOMPARE(request.nMaxFile, 255);
        QCOMPARE(request.lpstrTitle, QString("Select the Database File"));
        QCOMPARE(request.lpstrFile, chosen);
        QCOMPARE(request.lpstrFileTitle, QString());
        // The request comes back with its filter cut at the first NUL, so it has to be set again
        // before another call.
        QCOMPARE(request.lpstrFilter, QString("SQLite database files (*.sqlite)"));
        // These offsets count from 0. For "/w/db/Parchdata.sqlite", 22 characters long, the name
        // starts at 22 - 16 = 6 and the extension, without its dot, at 22 - 6 = 16.
        QCOMPARE(int(request.nFileOffset), int(chosen.size() - QString("Parchdata.sqlite").size()));
        QCOMPARE(int(request.nFileExtension), int(chosen.size() - QString("sqlite").size()));

        const auto shown = DialogScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, QString("open"));
        QCOMPARE(shown.first().title, QString("Select the Database File"));
        // The label already names its pattern, so the pattern is not added twice.
        QCOMPARE(shown.first().filters, QStringList{"SQLite database files (*.sqlite)"});
        QCOMPARE(shown.first().selectedFilter, QString("SQLite database files (*.sqlite)"));
        QCOMPARE(shown.first().folder, savedCurrent);  // no initial folder: the current one
    }

    void openDialogWithoutAChoice_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("length");
        QTest::newRow("cancelled") << true << 0;
        // One character more than the longest path that fits; the length is not used in the
        // cancelled row.
        QTest::newRow("255 characters do not fit") << false << 255;
        QTest::newRow("far too long") << false << 400;
    }
    void openDialogWithoutAChoice()
    {
        QFETCH(bool, cancel);
        QFETCH(int, length);
        // The slash is included so that folder and filler together come to exactly the wanted
        // length.
        const QString folder = work.path() + "/";
        if (cancel)
            DialogScript::queueCancel();
        else
            DialogScript::queueChoice(folder + QString(length - folder.size(), QLatin1Char('n')));
        OPENFILENAME request;
        request.lpstrTitle = "Select Document";
        request.lpstrInitialDir = work.path();
        request.lpstrFilter = "All files (*.*)" + nul() + "*.*";
        // A path that is too long looks like a cancelled dialog to the caller: an empty result,
        // never a shortened path.
        QCOMPARE(ShowOpenDialog(request), QString());
        QCOMPARE(QDir::currentPath(), savedCurrent);
        const auto shown = DialogScript::takeShown();
        QCOMPARE(shown.first().folder, work.path());
        // "*.*" becomes "*", as taken literally it would miss names without a dot.
        QCOMPARE(shown.first().filters, QStringList{"All files (*)"});
    }

    void longestPathThatFits()
    {
        const QString folder = work.path() + "/";
        // 254 characters in all, which leaves one of the 255 in nMaxFile for the closing NUL.
        const QString chosen = folder + QString(254 - folder.size(), QLatin1Char('n'));
        DialogScript::queueChoice(chosen);
        OPENFILENAME request;
        QCOMPARE(ShowOpenDialog(request), chosen);
    }

    void filtersOfTheOldForm_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one pair") << "Word templates (*.dot)" + nul() + "*.dot" << QStringList{"Word templates (*.dot)"};
        // A label that lacks its patterns gets them appended, with blanks in place of the
        // semicolons.
        QTest::newRow("several patterns") << "Templates" + nul() + "*.dot;*.xlt" << QStringList{"Templates (*.dot *.xlt)"};
        QTest::newRow("two pairs") << "Word (*.doc)" + nul() + "*.doc" + nul() + "All files (*.*)" + nul() + "*.*"
                                   << QStringList{"Word (*.doc)", "All files (*)"};
        QTest::newRow("none") << QString() << QStringList{};
    }
    void filtersOfTheOldForm()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        OPENFILENAME request;
        request.lpstrFilter = filter;
        // The result does not matter here; the test looks at the filters the dialog was given.
        ShowOpenDialog(request);
        const auto log = DialogScript::takeShown();
        QCOMPARE(log.first().filters, shown);
        // The first filter is preselected. value(0) gives an empty string for the row without
        // filters, where an index would be out of range.
        QCOMPARE(log.first().selectedFilter, shown.value(0));
    }

    void trimAtNull_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("begins with NUL") << nul() + "abc" << QString();
        QTest::newRow("no NUL") << "abc" << "abc";
        // The cut is at the first NUL, so the "c" between the two is lost as well.
        QTest::newRow("NUL inside") << "ab" + nul() + "c" + nul() << "ab";
    }
    void trimAtNull()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(TrimAtNull(text), trimmed);
    }

    void propertiesOfAFile()
    {
        // With the system's file manager ruled out, the properties appear in a window of this
        // program, which the test can inspect.
        Shell::setFileManagerAllowed(false);
        QFile file(work.filePath("memo.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("memo");
        file.close();
        QWidget owner;
        ShowFileProperties(work.filePath("memo.txt"), owner.winId());
        // The window is a child of the owner passed by its window id, and is found there by object
        // name.
        QWidget *window = owner.findChild<QWidget *>(Shell::kPropertiesName);
        QVERIFY(window);
        // "memo" is four bytes. The file was closed first, so its full size is on disk by now.
        QCOMPARE(window->findChild<QLabel *>("propSize")->text(), QString("4 bytes"));
        delete window;
    }
};

PM_TEST(ShellDialogsTest)
#include "test_shelldialogs.moc"
