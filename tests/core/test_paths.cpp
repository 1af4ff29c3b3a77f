/*
 * Exercises the helpers behind gUtility() for splitting and completing paths, testing, reading and
 * saving files, searching folders, making temporary files and expanding environment variables.
 * Positions within paths count from 1. Failures reach the caller in several ways, as a raised
 * error, a returned number, or an empty or false result, and the tests pin down which applies
 * where. Each test runs with a shared scratch folder as the current folder, so relative names
 * resolve there, and the former folder is restored afterwards. The scratch folder outlives the
 * single test, so files left by one are still present in the next.
 */
#include "support/errors.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "core/globals.h"
#include "core/gutility.h"
#include "core/merrors.h"
#include "platform/syserror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Errors from the system are raised as a base plus the system code, which keeps them apart from
// run-time errors such as 53 or 76.
constexpr qint32 systemError(qint32 code) { return kSystemErrorBase + code; }
}

class PathsTest : public QObject
{
    Q_OBJECT

    testing::TestEnv env;
    // Shared by the whole class. New tests need names of their own, and must not create "missing"
    // or a .doc file, which other tests expect to be absent.
    QTemporaryDir work;
    QString savedCurrent;

private slots:
    void init()
    {
        savedCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
    }
    // Runs after a failed test too, so the test that moves to "/" cannot affect the ones after it.
    void cleanup() { QDir::setCurrent(savedCurrent); }

    void normalizeAndDenormalize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("normalized");
        QTest::addColumn<QString>("denormalized");
        QTest::newRow("folder") << "/dir" << "/dir/" << "/dir";
        QTest::newRow("already normalized") << "/dir/" << "/dir/" << "/dir";
        // The two are not inverse here: an empty path normalizes to "/", but denormalizing leaves
        // it empty.
        QTest::newRow("empty") << "" << "/" << "";
        // One trailing separator is removed and no more; neither function collapses doubled ones.
        QTest::newRow("two at the end: one goes") << "/dir//" << "/dir//" << "/dir/";
    }
    void normalizeAndDenormalize()
    {
        QFETCH(QString, path);
        QFETCH(QString, normalized);
        QFETCH(QString, denormalized);
        QCOMPARE(gUtility().NormalizePath(path), normalized);
        // DenormalizePath changes its argument in place, so it works on a copy.
        QString changed = path;
        gUtility().DenormalizePath(changed);
        QCOMPARE(changed, denormalized);
    }

    void fullPathAndPositions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("full");
        QTest::addColumn<int>("dirPart");
        QTest::addColumn<int>("filePart");
        QTest::addColumn<int>("extPart");
        // The directory part of a network form begins after server and share: the slash behind
        // "//srv/share" is character 12, "y" is 15 and the dot is 16.
        QTest::newRow("network form") << "//srv/share/x/y.doc" << "//srv/share/x/y.doc" << 12 << 15 << 16;
        QTest::newRow("absolute") << "/a/b.txt" << "/a/b.txt" << 1 << 4 << 5;
        // Without an extension the position is one past the end. The path has 13 characters, so it
        // is 14, and the dot in the folder name does not count.
        QTest::newRow("dot in a folder name") << "/dir.old/file" << "/dir.old/file" << 1 << 10 << 14;
        QTest::newRow("last dot counts") << "/d/archive.tar.gz" << "/d/archive.tar.gz" << 1 << 4 << 15;
        QTest::newRow("dots and doubled separators resolved") << "/a//b/./c/../d.txt" << "/a/b/d.txt" << 1 << 6 << 7;
        // With no file name, file and extension positions both point one past the end, here 6 for
        // 5 characters.
        QTest::newRow("trailing separator kept") << "/a/b/" << "/a/b/" << 1 << 6 << 6;
        QTest::newRow("root") << "/" << "/" << 1 << 2 << 2;
        // ".." cannot climb above the share, so it is simply dropped.
        QTest::newRow("share root stays") << "//srv/share/../x" << "//srv/share/x" << 12 << 13 << 14;
    }
    void fullPathAndPositions()
    {
        QFETCH(QString, name);
        QFETCH(QString, full);
        QFETCH(int, dirPart);
        QFETCH(int, filePart);
        QFETCH(int, extPart);
        // The starting values differ from the expected positions, so one that is never written
        // shows up as a failure.
        qint32 file = -1, ext = -1, dir = 0;
        QCOMPARE(gUtility().GetFullPath(name, &file, &ext, &dir), full);
        QCOMPARE(dir, dirPart);
        QCOMPARE(file, filePart);
        QCOMPARE(ext, extPart);
    }

    void emptyNameLeavesPositions()
    {
        // Three distinct values reveal whether an empty name touches or mixes up the outputs.
        qint32 file = 7, ext = 8, dir = 9;
        QCOMPARE(gUtility().GetFullPath(QString(), &file, &ext, &dir), QString());
        QCOMPARE(file, 7);
        QCOMPARE(ext, 8);
        QCOMPARE(dir, 9);
    }

    void partsOfRelativeAndAbsoluteNames()
    {
        // Read back from the system rather than taken from the scratch folder, as the system may
        // report a path with its links resolved.
        const QString current = gUtility().NormalizePath(QDir::currentPath());
        GUtility &u = gUtility();
        QCOMPARE(u.GetFileBaseExt("a.txt"), QString("a.txt"));
        QCOMPARE(u.GetFileDir("a.txt"), current);
        QCOMPARE(u.GetFileExt("a.txt"), QString(".txt"));
        // The plain join works because NormalizePath left a separator at the end.
        QCOMPARE(u.GetFileFullSpec("a.txt"), current + "a.txt");
        // Just the last extension is cut off, and GetFileExt returns its text with the dot.
        QCOMPARE(u.GetFileBase("/dir/archive.tar.gz"), QString("archive.tar"));
        QCOMPARE(u.GetFileExt("/dir.old/file"), QString());
        QCOMPARE(u.GetFileBase("/dir.old/file"), QString("file"));
        QCOMPARE(u.GetFileDir("/dir/a.txt"), QString("/dir/"));
        // An empty name gives an empty result everywhere, not the current folder.
        for (const QString &result : {u.GetFileFullSpec(""), u.GetFileDir(""), u.GetFileBase(""), u.GetFileBaseExt(""),
                                      u.GetFileExt("")})
            QCOMPARE(result, QString());
    }

    void relativeNameInTheRootFolder()
    {
        // The root already ends in "/": the name must not turn into a network form.
        QVERIFY(QDir::setCurrent("/"));
        qint32 file = 0, ext = 0, dir = 0;
        QCOMPARE(gUtility().GetFullPath("a.txt", &file, &ext, &dir), QString("/a.txt"));
        QCOMPARE(dir, 1);
        QCOMPARE(file, 2);
        QCOMPARE(ext, 3);
        QCOMPARE(gUtility().GetFileDir("a.txt"), QString("/"));
        // The path is resolved as text to "/b", so its folder is the root and "sub" need not
        // exist.
        QCOMPARE(gUtility().GetFileDir("sub/../b"), QString("/"));
    }

    void extensionPosition_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("position");
        // Two results mean no extension: 0 when the search finds neither dot nor separator, and
        // one past the end when it meets a separator first, as with "/abc", where 4 + 1 = 5.
        QTest::newRow("neither") << "abc" << 0;
        QTest::newRow("separator first") << "/abc" << 5;
        QTest::newRow("dot") << "a.b" << 2;
        // Searching from the end stops at the slash before "abc", so the dot in "d.x" is not
        // reached and the result is 8 + 1 = 9.
        QTest::newRow("dot in folder") << "/d.x/abc" << 9;
    }
    void extensionPosition()
    {
        QFETCH(QString, path);
        QFETCH(int, position);
        QCOMPARE(int(gUtility().GetExtPos(path)), position);
    }

    void tooLongFullFormIsRefused()
    {
        const QString name = QString(300, QLatin1Char('x'));
        // The limit applies to the completed path, and exceeding it raises an error instead of
        // returning a shortened name.
        const AppError error = testing::raisedError([&] { gUtility().GetFileDir(name); });
        QCOMPARE(error.number(), systemError(SysError::FilenameTooLong));
        QVERIFY(error.source().endsWith(".Windows"));
        // Just within the buffer still works.
        const QString fits = "/" + QString(258, QLatin1Char('y'));
        // One slash and 258 letters make 259 characters. No such file exists; the call works on
        // the text of the path.
        QCOMPARE(gUtility().GetFileFullSpec(fits), fits);
    }

    void existenceTestsTakeTheExactName()
    {
        QVERIFY(testing::writeFile(work.filePath("a.txt"), "x"));
        QDir(work.path()).mkdir("sub");
        GUtility &u = gUtility();
        QVERIFY(u.ExistFile(work.filePath("a.txt")));
        QVERIFY(u.ExistFile("a.txt"));
        // ExistFile accepts files but no folders, while ExistFileDir below accepts both.
        QVERIFY(!u.ExistFile(work.filePath("sub")));
        // A wildcard is an ordinary character here, so "*.txt" does not find a.txt.
        QVERIFY(!u.ExistFile(work.filePath("*.txt")));
        QVERIFY(!u.ExistFile(work.filePath("a.tx?")));
        QVERIFY(!u.ExistFile(""));
        QVERIFY(u.ExistFileDir(work.filePath("sub")));
        QVERIFY(u.ExistFileDir(work.filePath("a.txt")));
        QVERIFY(!u.ExistFileDir(work.filePath("b.txt")));
        // Only the listing takes wildcards.
        QVERIFY(u.Exists(work.filePath("*.txt")));
        QVERIFY(u.Exists(work.filePath("a.t?t")));
        QVERIFY(u.Exists(work.filePath("*.*")));
        // Wildcards match folders as well as files.
        QVERIFY(u.Exists(work.filePath("su*")));
        QVERIFY(!u.Exists(work.filePath("*.doc")));
        // A missing folder counts as no match and raises nothing.
        QVERIFY(!u.Exists(work.filePath("missing/*")));
        QVERIFY(u.Exists(work.filePath("sub")));
    }

    void fileTextsRoundTrip()
    {
        GUtility &u = gUtility();
        const QString path = work.filePath("text.txt");
        // SaveFileStr writes exactly the text, as UTF-8 and without a line end.
        u.SaveFileStr(path, QString::fromUtf8("ąžuolas"));
        QCOMPARE(testing::readFile(path), QByteArray("ąžuolas"));
        QCOMPARE(u.GetFileText(path), QString::fromUtf8("ąžuolas"));
        // SaveFileText appends CR and LF and returns an error number, 0 for success, where
        // SaveFileStr raises.
        QCOMPARE(u.SaveFileText(path, "line"), 0);
        QCOMPARE(testing::readFile(path), QByteArray("line\r\n"));
    }

    void fileTextFailures()
    {
        GUtility &u = gUtility();
        const AppError missing = testing::raisedError([&] { u.GetFileText(work.filePath("none.txt")); });
        QCOMPARE(missing.number(), 53);
        QCOMPARE(missing.source(), executableName() + kSourceRuntime);
        QCOMPARE(missing.description(), QString("File not found"));

        const QString noFolder = work.filePath("nofolder/x.txt");
        // A missing folder gives 76, a missing file 53. Both ways of saving must agree on the
        // number, one returning it and the other raising it.
        QCOMPARE(u.SaveFileText(noFolder, "x"), 76);
        QCOMPARE(testing::raisedError([&] { u.SaveFileStr(noFolder, "x"); }).number(), 76);
        QVERIFY(!QFile::exists(noFolder));
    }

    // A write that does not fit (the file-size limit) leaves the old
    // contents whole and no fragment beside them.
    void failedSaveKeepsTheOldFile()
    {
        GUtility &u = gUtility();
        const QString path = work.filePath("kept.txt");
        QVERIFY(testing::writeFile(path, "old contents"));
        // Twice the limit set below, so the write is bound to break off partway.
        const QString big(128 * 1024, QLatin1Char('x'));
        {
            testing::FileSizeLimit limit(64 * 1024);
            // Without an active limit the large save would succeed and prove nothing about
            // failures.
            QVERIFY(limit.isActive());
            QCOMPARE(u.SaveFileText(path, big), 61);  // Disk full
            QCOMPARE(testing::raisedError([&] { u.SaveFileStr(path, big); }).number(), 61);
        }
        QCOMPARE(testing::readFile(path), QByteArray("old contents"));
        // The pattern also catches hidden files, so a leftover whose name is built from the
        // target's would be found.
        QCOMPARE(QDir(work.path()).entryList({"*kept*"}, QDir::Files | QDir::Hidden), QStringList{"kept.txt"});
        // The new contents replace the file, its permissions kept.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // Read back instead of composed, because Qt also reports the flags of the current user
        // beside those of the owner.
        const QFileDevice::Permissions mode = QFile::permissions(path);
        QCOMPARE(u.SaveFileText(path, "new"), 0);
        QCOMPARE(testing::readFile(path), QByteArray("new\r\n"));
        QCOMPARE(QFile::permissions(path), mode);
    }

    // A pipe is refused at once, never opened: reading or writing it would
    // wait for the other end for good.
    void pipesAreRefused()
    {
        GUtility &u = gUtility();
        const QString pipe = work.filePath("pipe.rtf");
        QVERIFY(testing::makeFifo(pipe));
        QCOMPARE(testing::raisedError([&] { u.GetFileText(pipe); }).number(), 75);
        // IsRTF answers false for what it may not open, where GetFileText raises.
        QVERIFY(!u.IsRTF(pipe));
        QCOMPARE(u.SaveFileText(pipe, "x"), 75);
        QCOMPARE(testing::raisedError([&] { u.SaveFileStr(pipe, "x"); }).number(), 75);
        // The pipe must still be there as a pipe: a save that swaps in a new file would have
        // replaced it with a regular one.
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
        QVERIFY(QFile::remove(pipe));
    }

    void rtfIsRecognisedByItsFirstBytes()
    {
        GUtility &u = gUtility();
        // Three bytes, shorter than the "{\rtf" that opens an RTF file, so the test must cope with
        // a short read.
        QVERIFY(testing::writeFile(work.filePath("short.rtf"), "{\\r"));
        QVERIFY(testing::writeFile(work.filePath("doc.rtf"), "{\\rtf1\\ansi}"));
        QVERIFY(testing::writeFile(work.filePath("plain.rtf"), "hello world"));
        QVERIFY(!u.IsRTF(work.filePath("short.rtf")));
        QVERIFY(u.IsRTF(work.filePath("doc.rtf")));
        QVERIFY(!u.IsRTF(work.filePath("plain.rtf")));
        QVERIFY(!u.IsRTF(work.filePath("missing.rtf")));
        // Closed again: the file can be removed at once.
        QVERIFY(QFile::remove(work.filePath("short.rtf")));
    }

    void searchesTryTheBareNameThenTheExtensions()
    {
        QTemporaryDir bin;
        QVERIFY(testing::writeFile(bin.filePath("prog.BAT"), "echo"));
        QVERIFY(testing::writeFile(bin.filePath("tool"), "#!/bin/sh"));
        QVERIFY(testing::writeFile(bin.filePath("tool.EXE"), "MZ"));
        const QByteArray savedPath = qgetenv("PATH");
        // Puts the test folder in front, so its programs win over any installed ones of the same
        // name.
        qputenv("PATH", bin.path().toLocal8Bit() + ":" + savedPath);
        GUtility &u = gUtility();
        // No plain "prog" exists, so the match comes from trying extensions. For "tool" both forms
        // exist and the bare name wins.
        QCOMPARE(u.SearchForExe("prog"), bin.filePath("prog.BAT"));
        QCOMPARE(u.SearchForExe("tool"), bin.filePath("tool"));
        QCOMPARE(u.SearchForExe("nosuchprogram"), QString());
        qputenv("PATH", savedPath);

        qint32 file = 5, ext = 6, dir = 7;
        QCOMPARE(u.SearchDirs("prog", ".BAT", bin.path(), &file, &ext, &dir), bin.filePath("prog.BAT"));
        QCOMPARE(dir, 1);
        // For a folder of 7 characters the slash is number 8 and the name starts at 9, hence size
        // + 2. The dot follows the 12 characters up to the end of "prog", at 13.
        QCOMPARE(file, qint32(bin.path().size()) + 2);
        QCOMPARE(ext, qint32(bin.filePath("prog").size()) + 1);
        // A name with an extension gets no other.
        QCOMPARE(u.SearchDirs("tool.EXE", ".BAT", bin.path()), bin.filePath("tool.EXE"));

        // Fresh values again, to show that a failed search leaves the positions alone. It returns
        // an empty string and sets the last system error instead of raising.
        file = 5, ext = 6, dir = 7;
        QCOMPARE(u.SearchDirs("prog", ".COM", bin.path(), &file, &ext, &dir), QString());
        QCOMPARE(SysError::lastError(), SysError::FileNotFound);
        QCOMPARE(file, 5);
        QCOMPARE(dir, 7);

        // An empty name is a wrong call, not a failed search, and is therefore raised.
        QCOMPARE(testing::raisedError([&] { u.SearchDirs("", ".EXE", QString()); }).number(), systemError(SysError::InvalidParameter));
    }

    void temporaryFiles()
    {
        GUtility &u = gUtility();
        // GetTempFile takes the folder by reference and may fill it in, so a variable is needed.
        QString folder = work.path();
        const QString first = u.GetTempFile("parchment", folder);
        const QString second = u.GetTempFile("parchment", folder);
        // The names differ because each call creates its file, empty, which reserves the name.
        QVERIFY(first != second);
        for (const QString &made : {first, second}) {
            QCOMPARE(u.GetFileDir(made), u.NormalizePath(work.path()));
            QVERIFY(u.GetFileBaseExt(made).startsWith("par"));
            QCOMPARE(u.GetFileExt(made), QString(".TMP"));
            QVERIFY(QFile::exists(made));
            QCOMPARE(QFileInfo(made).size(), 0);
        }

        // An empty folder name stands for the temporary folder, which is written back to the
        // caller.
        QString empty;
        const QString inTemp = u.GetTempFile("t", empty);
        QCOMPARE(empty, u.GetTempDir());
        QVERIFY(u.GetTempDir().endsWith('/'));
        QCOMPARE(u.GetFileDir(inTemp), u.GetTempDir());
        // This file lies outside the scratch folder and must be removed by hand.
        QFile::remove(inTemp);

        QString missing = work.filePath("missing");
        QCOMPARE(testing::raisedError([&] { u.GetTempFile("t", missing); }).number(), systemError(SysError::InvalidDirectory));
    }

    void environmentReferencesExpand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("old form") << "%PM_TEST_A%/x" << "alpha/x";
        QTest::newRow("dollar") << "$PM_TEST_A/x" << "alpha/x";
        // The braces mark where the name ends; without them the "x" would become part of it.
        QTest::newRow("braces") << "${PM_TEST_A}x" << "alphax";
        // References to unset variables stay as written and are not replaced by nothing.
        QTest::newRow("unset stays") << "%PM_TEST_UNSET%-$PM_TEST_UNSET" << "%PM_TEST_UNSET%-$PM_TEST_UNSET";
        QTest::newRow("nothing is run") << "$(echo hi)`echo hi`" << "$(echo hi)`echo hi`";
        QTest::newRow("lone marks") << "100% $" << "100% $";
    }
    void environmentReferencesExpand()
    {
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        qputenv("PM_TEST_A", "alpha");
        qunsetenv("PM_TEST_UNSET");
        QCOMPARE(gUtility().ExpandEnvStr(text), expanded);
    }

    void platformMembers()
    {
        GUtility &u = gUtility();
        QVERIFY(u.HasShell());
        QVERIFY(u.IsNT());
        QVERIFY(u.IsExe());
        // A path that does not exist yields an empty label and no error.
        QCOMPARE(u.GetLabel(work.filePath("missing/")), QString());
    }
};

PM_TEST(PathsTest)
#include "test_paths.moc"
