/*
 * Runs CopyAnyFile, MoveAnyFile, DeleteAnyFile and FileTimeToDate on real files and checks the
 * return value, what is left on disk and which message boxes appeared. init() puts a.txt into a
 * new src folder beside an empty dst folder, and the tests work between those two. An answer to an
 * expected question has to be queued in MessageBoxScript before the call, and the boxes shown are
 * read after it. The copy and move functions may rewrite their target argument, so it is passed as
 * a variable and in several tests compared afterwards. Some tests turn the shell off to reach the
 * plain fallback, and cleanup() turns it on again.
 */
#include "support/faults.h"
#include "support/files.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "core/fileops.h"
#include "core/gutility.h"
#include "core/merrors.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "platform/syserror.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <ctime>

namespace {
// Hidden names are listed too, so a leftover temporary file or a dot-named backup makes a
// comparison fail. Sorting by name keeps the expected lists independent of the order on disk.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Comparing the whole list of titles checks the number of boxes, their kind and their order in one
// step.
QStringList titles(const QList<ShownMessage> &shown)
{
    QStringList result;
    for (const ShownMessage &message : shown)
        result.append(message.title);
    return result;
}

// tzset() makes the C library read TZ again; without it, conversions could go on using the earlier
// zone. The change holds for the whole process, so the caller has to put the old zone back.
void setTimeZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}
}

class FileOpsTest : public QObject
{
    Q_OBJECT

    testing::TestEnv env;
    // Owned here: init() makes a new folder for each test and cleanup() deletes it, which also
    // removes the tree from disk.
    QTemporaryDir *work = nullptr;
    QString src;
    QString dst;

    // The name may contain subfolders, as in "new/deeper/a.txt"; nothing is created by building
    // the path.
    QString in(const QString &folder, const QString &name) const { return QDir(folder).filePath(name); }

private slots:
    // Qt Test calls this before each test function and before each data row, so a row never sees
    // files that an earlier row left in src or dst.
    void init()
    {
        work = new QTemporaryDir;
        src = work->filePath("src");
        dst = work->filePath("dst");
        QDir().mkpath(src);
        QDir().mkpath(dst);
        QVERIFY(testing::writeFile(in(src, "a.txt"), "new contents"));
        MessageBoxScript::begin();
    }
    // This also runs after a failed check, because a failing QVERIFY only returns from the test
    // function. The shell flag outlives the test object's folders, so it is set back here and
    // tests may leave it off.
    void cleanup()
    {
        MessageBoxScript::end();
        GUtilityPaths::setHasShellForTests(true);
        delete work;
    }

    // With nothing at the target there is nothing to confirm, so no answer is queued and no box
    // may appear. A target that already names a file must come back unchanged.
    void copyToANewName()
    {
        QString target = in(dst, "b.txt");
        QVERIFY(CopyAnyFile(in(src, "a.txt"), target));
        QCOMPARE(target, in(dst, "b.txt"));
        QCOMPARE(testing::readFile(target), QByteArray("new contents"));
        QCOMPARE(testing::readFile(in(src, "a.txt")), QByteArray("new contents"));
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QCOMPARE(entries(dst), QStringList{"b.txt"});
    }

    // When the target is an existing folder, the file lands inside it under its source name: dst
    // becomes dst/a.txt.
    void copyIntoAFolderKeepsTheName()
    {
        QString target = dst;
        QVERIFY(CopyAnyFile(in(src, "a.txt"), target));
        QCOMPARE(testing::readFile(in(dst, "a.txt")), QByteArray("new contents"));
    }

    // An answer of 0 means that no question is expected. That is the case for the row with
    // FOF_NOCONFIRMATION, which must replace the file unasked.
    void existingTargetIsReplacedOnlyOnYes_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("copy, yes") << false << 0 << int(vbYes) << true;
        QTest::newRow("copy, no") << false << 0 << int(vbNo) << false;
        QTest::newRow("copy, cancel") << false << 0 << int(vbCancel) << false;
        QTest::newRow("copy, yes to all") << false << int(Shell::FOF_NOCONFIRMATION) << 0 << true;
        QTest::newRow("move, yes") << true << 0 << int(vbYes) << true;
        QTest::newRow("move, no") << true << 0 << int(vbNo) << false;
    }
    // One body serves copy and move: the expected result, the contents and the number of boxes are
    // all derived from the row.
    void existingTargetIsReplacedOnlyOnYes()
    {
        QFETCH(bool, move);
        QFETCH(int, flags);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QVERIFY(testing::writeFile(in(dst, "a.txt"), "old contents"));
        if (answer)
            MessageBoxScript::queue(answer);
        QString target = in(dst, "a.txt");
        const bool ok = move ? MoveAnyFile(in(src, "a.txt"), target, flags) : CopyAnyFile(in(src, "a.txt"), target, flags);
        QCOMPARE(ok, replaced);
        QCOMPARE(testing::readFile(in(dst, "a.txt")), replaced ? QByteArray("new contents") : QByteArray("old contents"));
        // The source disappears only when a move really replaced the target. For "move, yes" the
        // right side is false, for "move, no" and for each copy it is true.
        QCOMPARE(QFile::exists(in(src, "a.txt")), !(move && replaced));
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(titles(shown), answer ? QStringList{"Confirm File Replace"} : QStringList{});
        if (answer)
            QVERIFY(shown.first().text.startsWith("This folder already contains a file named 'a.txt'."));
        // A single entry shows that neither a temporary file nor a set-aside copy of the old
        // target is left behind.
        QCOMPARE(entries(dst), QStringList{"a.txt"});
    }

    // Two folder levels are missing. After No not even the outer one may exist; after Yes both are
    // made and the copy goes ahead with the same target.
    void missingFolderIsCreatedOnlyOnYes()
    {
        QString target = in(dst, "new/deeper/a.txt");
        MessageBoxScript::queue(vbNo);
        QVERIFY(!CopyAnyFile(in(src, "a.txt"), target));
        QVERIFY(!QFileInfo::exists(in(dst, "new")));
        QCOMPARE(titles(MessageBoxScript::takeShown()), QStringList{"Confirm Folder Create"});

        MessageBoxScript::queue(vbYes);
        QVERIFY(CopyAnyFile(in(src, "a.txt"), target));
        QCOMPARE(testing::readFile(target), QByteArray("new contents"));
    }

    // The steps build on each other: big.bin, put into dst for the second failure, is also the
    // target of the third and must hold its old contents to the end.
    void failuresAreReportedAndLeaveBothFiles()
    {
        // A missing source.
        QString target = in(dst, "x.txt");
        QVERIFY(!CopyAnyFile(in(src, "none.txt"), target));
        auto shown = MessageBoxScript::takeShown();
        QCOMPARE(titles(shown), QStringList{"Error Copying File or Folder"});
        QCOMPARE(shown.first().text, QString("Cannot copy none.txt: The system cannot find the file specified."));

        // A write that fails half-way (the file size limit): nothing
        // half-written is left, and the existing target is kept.
        QVERIFY(testing::writeFile(in(src, "big.bin"), QByteArray(256 * 1024, 'x')));
        QVERIFY(testing::writeFile(in(dst, "big.bin"), "old contents"));
        target = in(dst, "big.bin");
        {
            // The block confines the limit to this one copy. At 64 KiB the 256 KiB source fails
            // after about a quarter has been written, which is the case where a half-written
            // target could appear.
            testing::FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.isActive());
            QVERIFY(!CopyAnyFile(in(src, "big.bin"), target, Shell::FOF_NOCONFIRMATION));
        }
        shown = MessageBoxScript::takeShown();
        QCOMPARE(titles(shown), QStringList{"Error Copying File or Folder"});
        QCOMPARE(shown.first().text,
                 QString("Cannot copy big.bin: The file size exceeds the limit allowed and cannot be saved."));
        QCOMPARE(testing::readFile(in(dst, "big.bin")), QByteArray("old contents"));
        QCOMPARE(entries(dst), QStringList{"big.bin"});

        // A target folder that cannot be written.
        QVERIFY(QFile::setPermissions(dst, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Permission bits do not stop a privileged user such as root. Asking whether the folder is
        // still writable tells if the failure can be provoked at all; if not, this part is
        // skipped.
        const bool ignoresPermissions = QFileInfo(dst).isWritable();
        if (!ignoresPermissions) {
            // The target is still dst/big.bin, so both calls try to replace an existing file.
            // FOF_NOCONFIRMATION suppresses the question, which leaves only the error boxes to
            // compare.
            QVERIFY(!CopyAnyFile(in(src, "a.txt"), target, Shell::FOF_NOCONFIRMATION));
            QVERIFY(!MoveAnyFile(in(src, "a.txt"), target, Shell::FOF_NOCONFIRMATION));
        }
        // Write permission comes back before the comparisons below, any of which may end the test.
        // Files in a folder without it could not be removed when the temporary folder is deleted.
        QFile::setPermissions(dst, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (ignoresPermissions)
            return;
        // One box per attempt, in the order of the calls: the copy first, then the move.
        QCOMPARE(titles(MessageBoxScript::takeShown()),
                 (QStringList{"Error Copying File or Folder", "Error Moving File or Folder"}));
        QCOMPARE(testing::readFile(in(dst, "big.bin")), QByteArray("old contents"));
        QCOMPARE(testing::readFile(in(src, "a.txt")), QByteArray("new contents"));
        QCOMPARE(entries(dst), QStringList{"big.bin"});
    }

    // A move that replaces a file, asked to keep it: the replaced file waits
    // under a hidden name beside the target for the caller; a move that
    // fails part way (from another file system, over the file-size limit)
    // puts it back, and leaves nothing else behind.
    void replacedFileIsKeptAsideOrPutBack()
    {
        // /dev/shm is normally a file system of its own, so a move from there has to copy the
        // data. A rename within one file system writes no data and would never meet the size
        // limit.
        QTemporaryDir other(QStringLiteral("/dev/shm/fileops-XXXXXX"));
        QVERIFY(other.isValid());
        const QString source = in(other.path(), "big.bin");
        QVERIFY(testing::writeFile(source, QByteArray(256 * 1024, 'x')));
        QVERIFY(testing::writeFile(in(dst, "big.bin"), "old contents"));

        QString target = in(dst, "big.bin");
        // Starts with a value so that the isEmpty() check below proves that a failed move clears
        // it.
        QString kept = QStringLiteral("stale");
        {
            testing::FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.isActive());
            QVERIFY(!MoveAnyFile(source, target, Shell::FOF_NOCONFIRMATION, 0, &kept));
        }
        QCOMPARE(titles(MessageBoxScript::takeShown()), QStringList{"Error Moving File or Folder"});
        QVERIFY(kept.isEmpty());
        QCOMPARE(testing::readFile(in(dst, "big.bin")), QByteArray("old contents"));
        // Hidden names count here, so this also proves that the old file is back under its own
        // name and not lying beside the target as well.
        QCOMPARE(entries(dst), QStringList{"big.bin"});
        QCOMPARE(QFileInfo(source).size(), 256 * 1024);

        // The same move without the limit succeeds. The path of the replaced file is handed out in
        // kept, and the file stays there for the caller to deal with.
        QVERIFY(MoveAnyFile(source, target, Shell::FOF_NOCONFIRMATION, 0, &kept));
        QCOMPARE(target, in(dst, "big.bin"));
        QCOMPARE(QFileInfo(target).size(), 256 * 1024);
        QVERIFY(!QFile::exists(source));
        QCOMPARE(QFileInfo(kept).absolutePath(), QFileInfo(dst).absoluteFilePath());
        QVERIFY(QFileInfo(kept).fileName().startsWith(u'.'));
        QCOMPARE(testing::readFile(kept), QByteArray("old contents"));
        // The dot sorts before the letter b, so the kept file comes first in the list.
        QCOMPARE(entries(dst), (QStringList{QFileInfo(kept).fileName(), "big.bin"}));
    }

    // A pipe or a socket named as the file is refused before it is opened
    // (opening a pipe would wait for a writer for good), with the shell and
    // without it; nothing is made at the target and the source stays.
    void pipesAndDevicesAreRefused_data()
    {
        // Two kinds, copy or move, and shell or plain give eight rows, with names such as "fifo
        // copy shell".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("move");
        QTest::addColumn<bool>("shell");
        for (const char *kind : {"fifo", "socket"}) {
            for (const bool move : {false, true}) {
                for (const bool shell : {true, false})
                    QTest::addRow("%s %s %s", kind, move ? "move" : "copy", shell ? "shell" : "plain")
                        << QString(kind) << move << shell;
            }
        }
    }
    // No answer is queued, since the refusal is an error and not a question. The source must still
    // exist after a refused move too.
    void pipesAndDevicesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, move);
        QFETCH(bool, shell);
        const QString source = in(src, "letter.doc");
        QVERIFY(kind == QLatin1String("fifo") ? testing::makeFifo(source) : testing::makeSocket(source));
        GUtilityPaths::setHasShellForTests(shell);
        QString target = in(dst, "letter.doc");
        const bool done = move ? MoveAnyFile(source, target) : CopyAnyFile(source, target);
        QVERIFY(!done);
        QVERIFY(entries(dst).isEmpty());
        QVERIFY(QFileInfo::exists(source));
        const auto shown = MessageBoxScript::takeShown();
        // Without the shell the refusal is silent, and the false return value is the only sign of
        // it.
        if (!shell) {
            QVERIFY(shown.isEmpty());
            return;
        }
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, move ? QString("Error Moving File or Folder") : QString("Error Copying File or Folder"));
        // For a copy the text begins "Cannot copy letter.doc: It is a named pipe"; the file is
        // named without its folder.
        QCOMPARE(shown.first().text, QStringLiteral("Cannot %1 %2: It is a named pipe, a device or a socket, not a "
                                                    "regular file.")
                                         .arg(move ? "move" : "copy", QFileInfo(source).fileName()));
    }

    // A source of twice the threshold is long enough to bring up the progress dialog. The first
    // copy is cancelled through it, the second runs with FOF_SILENT.
    void longCopyShowsProgressAndCancelLeavesTheTarget()
    {
        const QByteArray big(int(Shell::kProgressThreshold * 2), 'x');
        QVERIFY(testing::writeFile(in(src, "big.bin"), big));
        QVERIFY(testing::writeFile(in(dst, "big.bin"), "old contents"));
        bool sawProgress = false;
        // The timer has to be started before the copy, because CopyAnyFile does not return until
        // it is done. It fires as soon as the copy lets the event loop run, and only once, so the
        // dialog must be visible by then.
        QTimer::singleShot(0, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QProgressDialog *>(widget);
                if (dialog && dialog->objectName() == Shell::kProgressName && dialog->isVisible()) {
                    sawProgress = true;
                    // A QProgressDialog has one push button by default, the cancel button, so the
                    // first one found is the right one.
                    QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
                }
            }
        });
        QString target = in(dst, "big.bin");
        QVERIFY(!CopyAnyFile(in(src, "big.bin"), target, Shell::FOF_NOCONFIRMATION));
        QVERIFY(sawProgress);
        QCOMPARE(testing::readFile(in(dst, "big.bin")), QByteArray("old contents"));
        QCOMPARE(entries(dst), QStringList{"big.bin"});
        QVERIFY(MessageBoxScript::shown().isEmpty());  // a cancel is no error

        // Without progress display nothing can cancel it.
        sawProgress = false;
        // This callback only looks for the dialog and clicks nothing, so the copy can run to its
        // end.
        QTimer::singleShot(0, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                sawProgress = sawProgress || widget->objectName() == Shell::kProgressName;
        });
        QVERIFY(CopyAnyFile(in(src, "big.bin"), target, Shell::FOF_NOCONFIRMATION | Shell::FOF_SILENT));
        // A silent copy need not run the event loop, so the timer may still be pending. It has to
        // fire here, while sawProgress, which it captured by reference, still exists.
        QCoreApplication::processEvents();
        QVERIFY(!sawProgress);
        QCOMPARE(testing::readFile(target).size(), big.size());
    }

    // A move to a new name needs no answer and no flags.
    void moveLeavesNoSource()
    {
        QString target = in(dst, "moved.txt");
        QVERIFY(MoveAnyFile(in(src, "a.txt"), target));
        QVERIFY(!QFile::exists(in(src, "a.txt")));
        QCOMPARE(testing::readFile(target), QByteArray("new contents"));
    }

    // An empty question stands for no box at all. With FOF_ALLOWUNDO the wording changes from
    // deleting to moving to the Trash, though the title stays the same.
    void deleteAsksAndDeletesOneFile_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("question");
        QTest::newRow("yes") << 0 << int(vbYes) << true << "Are you sure you want to delete 'a.txt'?";
        QTest::newRow("no") << 0 << int(vbNo) << false << "Are you sure you want to delete 'a.txt'?";
        QTest::newRow("yes to all") << int(Shell::FOF_NOCONFIRMATION) << 0 << true << "";
        QTest::newRow("to the trash") << int(Shell::FOF_ALLOWUNDO) << int(vbYes) << true
                                      << "Are you sure you want to move 'a.txt' to the Trash?";
    }
    void deleteAsksAndDeletesOneFile()
    {
        QFETCH(int, flags);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        QFETCH(QString, question);
        if (answer)
            MessageBoxScript::queue(answer);
        // The function returns whether the file was deleted, so answering No gives false just as a
        // failure does.
        QCOMPARE(DeleteAnyFile(in(src, "a.txt"), flags), deleted);
        QCOMPARE(QFile::exists(in(src, "a.txt")), !deleted);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty()) {
            QCOMPARE(shown.first().text, question);
            QCOMPARE(shown.first().title, QString("Confirm File Delete"));
        }
        // The original file is gone from src in this case as well; finding its contents in the
        // Trash folder of the test environment shows that it was moved and not destroyed.
        if (flags & Shell::FOF_ALLOWUNDO)
            QCOMPARE(testing::readFile(env.path("data/Trash/files/a.txt")), QByteArray("new contents"));
    }

    // Both patterns match a.txt and b.txt, so a wildcard that was expanded would remove them both.
    // Patterns are refused without a box, while a missing file is reported as an error.
    void deleteRefusesWildcardsAndMissingFiles()
    {
        QVERIFY(testing::writeFile(in(src, "b.txt"), "b"));
        for (const QString &pattern : {in(src, "*.txt"), in(src, "?.txt")}) {
            QVERIFY(!DeleteAnyFile(pattern, Shell::FOF_NOCONFIRMATION));
            GUtilityPaths::setHasShellForTests(false);
            QVERIFY(!DeleteAnyFile(pattern));
            // Turned on again for the next pass of the loop, whose first call has to go through
            // the shell.
            GUtilityPaths::setHasShellForTests(true);
        }
        QCOMPARE(entries(src), (QStringList{"a.txt", "b.txt"}));
        QVERIFY(MessageBoxScript::shown().isEmpty());

        QVERIFY(!DeleteAnyFile(in(src, "none.txt")));
        QCOMPARE(titles(MessageBoxScript::takeShown()), QStringList{"Error Deleting File or Folder"});
    }

    // Without the shell, a failed attempt is repeated with the target taken as a folder, and
    // target is left in that second form. The steps share their files, so their order matters.
    void fallBackTakesAFailedTargetAsAFolder()
    {
        GUtilityPaths::setHasShellForTests(false);
        // Into an existing folder: the target becomes folder and name.
        QString target = dst;
        // A folder cannot be written as a file, so the second attempt with dst/a.txt succeeds, and
        // that path is what the caller finds in target.
        QVERIFY(CopyAnyFile(in(src, "a.txt"), target));
        QCOMPARE(target, in(dst, "a.txt"));
        QCOMPARE(testing::readFile(target), QByteArray("new contents"));

        // The plain copy replaces a file without a question.
        QVERIFY(testing::writeFile(in(src, "a.txt"), "newer"));
        target = in(dst, "a.txt");
        QVERIFY(CopyAnyFile(in(src, "a.txt"), target));
        QCOMPARE(target, in(dst, "a.txt"));
        QCOMPARE(testing::readFile(target), QByteArray("newer"));

        // The plain rename never replaces: both attempts fail, the target
        // keeps the folder-and-name form, and both files stay.
        QVERIFY(testing::writeFile(in(dst, "b.txt"), "b"));
        target = in(dst, "b.txt");
        // The first attempt fails because b.txt exists, the second because b.txt is a file and
        // cannot contain a.txt.
        QVERIFY(!MoveAnyFile(in(src, "a.txt"), target));
        QCOMPARE(target, in(dst, "b.txt/a.txt"));
        QCOMPARE(testing::readFile(in(src, "a.txt")), QByteArray("newer"));
        QCOMPARE(testing::readFile(in(dst, "b.txt")), QByteArray("b"));

        target = dst + "/sub";
        QDir().mkpath(target);
        QVERIFY(MoveAnyFile(in(src, "a.txt"), target));
        QCOMPARE(target, in(dst, "sub/a.txt"));
        QVERIFY(!QFile::exists(in(src, "a.txt")));

        // The plain delete asks nothing. Deleting the same path again returns false, also without
        // a box.
        QVERIFY(DeleteAnyFile(target));
        QVERIFY(!QFile::exists(target));
        QVERIFY(!DeleteAnyFile(target));
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    // File times count units of 100 nanoseconds from the start of 1601 in UTC; dates count days
    // from 30 December 1899 in local time. The two starting points are 109205 days apart.
    void fileTimesAsDates_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("fileTime");
        QTest::addColumn<double>("date");
        constexpr qint64 day = 864000000000LL;
        constexpr qint64 hour = 36000000000LL;
        QTest::newRow("1601 at UTC") << QByteArray("UTC0") << qint64(0) << -109205.0;
        QTest::newRow("1899 at UTC") << QByteArray("UTC0") << 109205 * day << 0.0;
        // Twelve hours are half a day, which gives the fraction 0.5.
        QTest::newRow("noon") << QByteArray("UTC0") << 109205 * day + 12 * hour << 0.5;
        // The sign in TZ counts westward, so XYZ5 lies five hours behind UTC. Five hours after the
        // start in UTC it is midnight there, which gives the whole number -109205.
        QTest::newRow("1601 local, west of UTC") << QByteArray("XYZ5") << 5 * hour << -109205.0;
        // XYZ-2 is two hours ahead of UTC, so local midnight comes two hours earlier on the UTC
        // scale.
        QTest::newRow("1899 local, east of UTC") << QByteArray("XYZ-2") << 109205 * day - 2 * hour << 0.0;
    }
    void fileTimesAsDates()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, fileTime);
        QFETCH(double, date);
        const QByteArray saved = qgetenv("TZ");
        setTimeZone(zone.constData());
        const double result = FileTimeToDate(fileTime);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the following tests in the wrong zone.
        setTimeZone(saved.constData());
        // Doubles are compared with a relative tolerance, which shrinks to nothing at zero: the
        // rows that expect 0.0 need an exact result.
        QCOMPARE(result, date);
    }

    // Zero is the earliest time accepted. One unit before it must raise the system's
    // invalid-parameter error, not return a date.
    void fileTimeBeforeTheStartIsRefused()
    {
        try {
            FileTimeToDate(-1);
            QFAIL("nothing raised");
        } catch (const AppError &error) {
            QCOMPARE(error.number(), kSystemErrorBase + SysError::InvalidParameter);
        }
    }
};

PM_TEST(FileOpsTest)
#include "test_fileops.moc"
