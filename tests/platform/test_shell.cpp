/*
 * Runs the shell, error-code and launcher calls of the platform layer against real files in one
 * temporary folder, then checks both the returned code and what is left on disk. Each test
 * function writes its own files first, calls the code, and reads the result back through file
 * contents, the scripted message boxes, the recorder of started programs or the open windows. The
 * folder is shared by the whole run, so files stay behind from test to test and each test uses
 * names of its own. Message boxes are scripted afresh around each test.
 */
#include "support/files.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "platform/office.h"
#include "platform/shell.h"
#include "platform/syserror.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>

namespace {
// Finds the window by its object name among the application's top-level widgets, because the tests
// get no handle back from showProperties. The first match wins, so a closed window has to be
// really destroyed before the next one is looked up. Returns null when there is none.
QDialog *propertiesWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == Shell::kPropertiesName)
            return qobject_cast<QDialog *>(widget);
    }
    return nullptr;
}

QString field(QWidget *window, const char *name)
{
    auto *label = window->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}
}

class ShellTest : public QObject
{
    Q_OBJECT

    testing::TestEnv env;
    // Lives as long as the test object, not one test function. A new test must not reuse a name
    // such as a.txt, whose presence or absence another test counts on.
    QTemporaryDir work;

private slots:
    // QTest calls init and cleanup around each test function and around each data row, so a
    // message box seen in one test is not counted in the next.
    void init() { MessageBoxScript::begin(); }
    void cleanup() { MessageBoxScript::end(); }

    void systemCodesAndTexts_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("code");
        // The string literals in the rows below are stored by QTest as QString, which is why the
        // column has that type and QFETCH must ask for the same one.
        QTest::addColumn<QString>("text");
        QTest::newRow("no such file") << ENOENT << 2 << "The system cannot find the file specified.\r\n";
        QTest::newRow("not a folder") << ENOTDIR << 3 << "The system cannot find the path specified.\r\n";
        QTest::newRow("no rights") << EACCES << 5 << "Access is denied.\r\n";
        QTest::newRow("bad argument") << EINVAL << 87 << "The parameter is incorrect.\r\n";
        QTest::newRow("disk full") << ENOSPC << 112 << "There is not enough space on the disk.\r\n";
        QTest::newRow("other device") << EXDEV << 17 << "The system cannot move the file to a different disk drive.\r\n";
        // An errno without a code of its own must still give a usable error: EDOM ends up as 31,
        // not as 0, which would read as success.
        QTest::newRow("unknown") << EDOM << 31 << "A device attached to the system is not functioning.\r\n";
    }
    void systemCodesAndTexts()
    {
        QFETCH(int, error);
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(SysError::fromErrno(error), code);
        QCOMPARE(SysError::text(code), text);
    }

    void codesTellPathFromFile()
    {
        // The errno is ENOENT both times and the path decides. The folder of none.txt exists, so
        // only the file is missing; nofolder does not exist, so the path itself is at fault.
        QCOMPARE(SysError::fromErrnoForPath(ENOENT, work.filePath("none.txt")), SysError::FileNotFound);
        QCOMPARE(SysError::fromErrnoForPath(ENOENT, work.filePath("nofolder/none.txt")), SysError::PathNotFound);
        QCOMPARE(SysError::text(161), QString("The specified path is invalid.\r\n"));
        // A number with no known text gives an empty string, so a caller that builds a message
        // from it has to cope with that.
        QCOMPARE(SysError::text(99999), QString());
        // Without an errno the Qt error picks the code. With one, the errno is the more exact:
        // OpenError together with EACCES becomes AccessDenied.
        QCOMPARE(SysError::fromFileError(QFileDevice::WriteError), SysError::WriteFault);
        QCOMPARE(SysError::fromFileError(QFileDevice::OpenError, EACCES), SysError::AccessDenied);
    }

    void renameOnCollisionKeepsBothFiles()
    {
        QVERIFY(testing::writeFile(work.filePath("a.txt"), "one"));
        Shell::FileOperation copy;
        copy.operation = Shell::FO_COPY;
        copy.from = work.filePath("a.txt");
        // The target is the folder the source already lies in, so the copy collides with a.txt
        // itself. The first run takes "Copy of a.txt"; the second finds that name in use as well
        // and moves on to "Copy (2) of a.txt".
        copy.to = work.path();
        copy.flags = Shell::FOF_RENAMEONCOLLISION;
        QCOMPARE(Shell::fileOperation(copy), 0);
        QCOMPARE(Shell::fileOperation(copy), 0);
        QCOMPARE(testing::readFile(work.filePath("Copy of a.txt")), QByteArray("one"));
        QCOMPARE(testing::readFile(work.filePath("Copy (2) of a.txt")), QByteArray("one"));
        QVERIFY(MessageBoxScript::shown().isEmpty());

        // Without the flag, a copy onto itself is an error, not a question.
        copy.flags = 0;
        // The failure is told twice, by a result other than 0 and by exactly one message box, and
        // the source must come through unharmed.
        QVERIFY(Shell::fileOperation(copy) != 0);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QString("Cannot copy a.txt: The source and destination file names are the same."));
        QCOMPARE(testing::readFile(work.filePath("a.txt")), QByteArray("one"));
    }

    void longCopyShowsTheBusyPointerWhileItRuns()
    {
        const QString source = work.filePath("big.bin");
        // One byte past the threshold is the smallest file that counts as long.
        QVERIFY(testing::writeFile(source, QByteArray(Shell::kProgressThreshold + 1, 'x')));
        QList<Qt::CursorShape> seen;
        QTimer probe;
        // A timer with interval 0 fires whenever events are processed. The test itself runs no
        // event loop during the copy, so the probe sees a pointer only if the copy handles events
        // while it works.
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, this, [&seen] {
            if (const QCursor *cursor = QApplication::overrideCursor())
                seen << cursor->shape();
        });
        probe.start();
        Shell::FileOperation copy;
        copy.operation = Shell::FO_COPY;
        copy.from = source;
        copy.to = work.filePath("big copy.bin");
        QCOMPARE(Shell::fileOperation(copy), 0);
        probe.stop();
        QVERIFY(seen.contains(Qt::BusyCursor));
        // The override pointer has to be taken off again by the time the call returns, or the
        // application would keep showing it as busy.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(QFileInfo(copy.to).size(), Shell::kProgressThreshold + 1);
    }

    void copyKeepsPermissionsAndTime()
    {
        const QString source = work.filePath("script.sh");
        QVERIFY(testing::writeFile(source, "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Three days back, so the time at which the copy is written cannot match it by accident.
        const QDateTime stamp = QDateTime::currentDateTime().addDays(-3);
        {
            // Setting the time needs an open file. The block closes it again before the copy
            // starts, so nothing is written to the source afterwards.
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        const QString target = work.filePath("copied.sh");
        QCOMPARE(Shell::copyFile(source, target, false), 0);
        QCOMPARE(QFile::permissions(target), QFile::permissions(source));
        // Compared in whole seconds, because not every file system keeps the finer part of a time
        // stamp.
        QCOMPARE(QFileInfo(target).lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
        // A plain copy replaces only when told to.
        QCOMPARE(Shell::copyFile(source, target, false), SysError::FileExists);
        QCOMPARE(Shell::copyFile(source, target, true), 0);
    }

    void moveAcrossFileSystems()
    {
        QTemporaryDir other(QStringLiteral("/dev/shm/parchmoria-XXXXXX"));
        // The word struct is needed: the function stat hides the type of the same name.
        struct stat here {}, there {};
        // The device numbers decide whether these are two file systems, not the paths. With equal
        // numbers the move would be an ordinary rename and prove nothing, so the test is skipped.
        if (!other.isValid() || ::stat(QFile::encodeName(work.path()).constData(), &here) != 0 ||
            ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
            QSKIP("no second file system to move to");
        QVERIFY(testing::writeFile(work.filePath("far.txt"), "far"));
        Shell::FileOperation move;
        move.operation = Shell::FO_MOVE;
        move.from = work.filePath("far.txt");
        move.to = other.path();
        // The system's rename cannot cross devices, so the move has to carry the contents over and
        // then remove the source. Both halves are checked.
        QCOMPARE(Shell::fileOperation(move), 0);
        QVERIFY(!QFile::exists(work.filePath("far.txt")));
        QCOMPARE(testing::readFile(other.filePath("far.txt")), QByteArray("far"));

        // The plain rename, too, never replaces across file systems.
        QVERIFY(testing::writeFile(work.filePath("far.txt"), "again"));
        QCOMPARE(Shell::renameFile(work.filePath("far.txt"), other.filePath("far.txt")), SysError::FileExists);
        QCOMPARE(testing::readFile(other.filePath("far.txt")), QByteArray("far"));
        QCOMPARE(testing::readFile(work.filePath("far.txt")), QByteArray("again"));
    }

    void openingGoesToTheDesktopsOpener()
    {
        QVERIFY(testing::writeFile(work.filePath("letter.txt"), "text"));
        QVERIFY(testing::writeFile(work.filePath("site.url"), "[InternetShortcut]\r\nURL=https://example.org/a b\r\n"));
        QVERIFY(testing::writeFile(work.filePath("bare.url"), "[InternetShortcut]\r\nURL=www.example.org\r\n"));
        QVERIFY(testing::writeFile(work.filePath("local.url"), "[InternetShortcut]\r\nURL=file:///etc/passwd\r\n"));
        QVERIFY(testing::writeFile(work.filePath("commas.url"),
                                   "[InternetShortcut]\r\nURL=https://example.org/map?at=54.68,25.27;z=3\r\n"));
        // Must exist before the first execute, since its list is compared with the calls below,
        // one by one.
        Launcher::Recorder recorder;
        // As with ShellExecute, a result above 32 means success and the SE_ERR values lie at or
        // below it.
        QVERIFY(Shell::execute(nullptr, "open", work.filePath("letter.txt")) > 32);
        // The verb is taken without regard to case, and a bare file name is resolved against the
        // folder given last. The line after it shows that an empty verb opens too.
        QVERIFY(Shell::execute(nullptr, "Open", "letter.txt", QString(), work.path()) > 32);
        QVERIFY(Shell::execute(nullptr, QString(), "mailto:someone@example.org") > 32);
        QVERIFY(Shell::execute(nullptr, "open", work.filePath("site.url")) > 32);
        QVERIFY(Shell::execute(nullptr, "open", work.filePath("bare.url")) > 32);
        QCOMPARE(Shell::execute(nullptr, "open", work.filePath("local.url")), Shell::SE_ERR_ACCESSDENIED);
        QVERIFY(Shell::execute(nullptr, "open", work.filePath("commas.url")) > 32);
        QCOMPARE(Shell::execute(nullptr, "open", "javascript:alert(1)"), Shell::SE_ERR_ACCESSDENIED);
        // An address with a line break in it is refused as a whole; its first line is not opened
        // on its own.
        QCOMPARE(Shell::execute(nullptr, "open", "http://example.org\nfile:///etc/passwd"), Shell::SE_ERR_ACCESSDENIED);
        QVERIFY(Shell::execute(nullptr, "open", "ftp://ftp.example.org/pub") > 32);
        QCOMPARE(Shell::execute(nullptr, "open", work.filePath("missing.txt")), Shell::SE_ERR_FNF);
        QCOMPARE(Shell::execute(nullptr, "explore", work.filePath("letter.txt")), Shell::SE_ERR_NOASSOC);

        const QStringList expected = {work.filePath("letter.txt"), work.filePath("letter.txt"),
                                      "mailto:someone@example.org", "https://example.org/a%20b", "http://www.example.org",
                                      "https://example.org/map?at=54.68,25.27;z=3", "ftp://ftp.example.org/pub"};
        // Sizes come first, as a failed QCOMPARE leaves the function and keeps the loop from
        // reading past the end of the list.
        QCOMPARE(recorder.started().size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(recorder.started().at(i).program, QString("xdg-open"));
            QCOMPARE(recorder.started().at(i).arguments, QStringList{expected.at(i)});
        }
    }

    void printingGoesByType()
    {
        QVERIFY(testing::writeFile(work.filePath("notes.txt"), "text"));
        QVERIFY(testing::writeFile(work.filePath("report.pdf"), "%PDF-1.4\n"));
        QVERIFY(testing::writeFile(work.filePath("letter.doc"), QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0')));
        QVERIFY(testing::writeFile(work.filePath("blob.bin"), QByteArray::fromHex("00ff00ff13")));
        Launcher::Recorder recorder;
        QVERIFY(Shell::execute(nullptr, "print", work.filePath("notes.txt")) > 32);
        QVERIFY(Shell::execute(nullptr, "print", work.filePath("report.pdf")) > 32);
        QCOMPARE(Shell::execute(nullptr, "print", work.filePath("blob.bin")), Shell::SE_ERR_NOASSOC);
        QCOMPARE(Shell::execute(nullptr, "print", "https://example.org"), Shell::SE_ERR_NOASSOC);
        // Kept and judged later, because the right answer depends on whether an office program is
        // installed on the machine running the test.
        const qint32 office = Shell::execute(nullptr, "print", work.filePath("letter.doc"));

        // The text file and the PDF account for two starts; the document adds a third only where
        // there is a program to print it. The refused blob and web address add none.
        QCOMPARE(recorder.started().size(), Office::program().isEmpty() ? 2 : 3);
        QCOMPARE(recorder.started().at(0).program, QString("lp"));
        QCOMPARE(recorder.started().at(0).arguments, QStringList{work.filePath("notes.txt")});
        QCOMPARE(recorder.started().at(1).arguments, QStringList{work.filePath("report.pdf")});
        if (Office::program().isEmpty()) {
            QCOMPARE(office, Shell::SE_ERR_NOASSOC);
        } else {
            QVERIFY(office > 32);
            QCOMPARE(recorder.started().at(2).program, Office::program());
            QCOMPARE(recorder.started().at(2).arguments,
                     (QStringList{"--headless", "-p", work.filePath("letter.doc")}));
        }
    }

    void propertiesWindowWithoutAFileManager()
    {
        // Without a file manager to ask, showProperties has to put up the application's own
        // window, which is the one examined here.
        Shell::setFileManagerAllowed(false);
        QVERIFY(testing::writeFile(work.filePath("plan.txt"), QByteArray(1234, 'p')));
        Shell::showProperties(work.filePath("missing.txt"), nullptr);
        QVERIFY(!propertiesWindow());

        Shell::showProperties(work.filePath("plan.txt"), nullptr);
        QDialog *window = propertiesWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // A window that is not modal lets showProperties return while it is still open, so its
        // labels can be read from here.
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), QString("plan.txt Properties"));
        QCOMPARE(field(window, "propName"), QString("plan.txt"));
        QCOMPARE(field(window, "propFolder"), work.path());
        QCOMPARE(field(window, "propType"), QString("plain text document"));
        QCOMPARE(field(window, "propSize"), QString("1,234 bytes"));
        QVERIFY(!field(window, "propModified").isEmpty());
        window->close();
        // Closing only queues the deletion, and no event loop runs here to carry it out. Sending
        // the deferred deletes by hand, with null for every receiver, destroys the window, so the
        // next lookup cannot find the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!propertiesWindow());

        // The link points to a text file, yet its type must read "Shortcut": the link itself is
        // described, not what it leads to.
        QVERIFY(QFile::link(work.filePath("plan.txt"), work.filePath("plan-link")));
        Shell::showProperties(work.filePath("plan-link"), nullptr);
        QVERIFY(propertiesWindow());
        QCOMPARE(field(propertiesWindow(), "propType"), QString("Shortcut"));
        propertiesWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

PM_TEST(ShellTest)
#include "test_shell.moc"
