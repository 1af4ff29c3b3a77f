/*
 * Checks how CFileInfo describes a path, a drive, a special folder or an item list, and how
 * GetFileInfo() shares one such object between its callers. setItem() or CreateFromDrive() fills
 * the object; the getters then give name, type, size, attributes and icons, and ItemType() tells
 * the kind: 0 nothing, 1 path, 2 drive, 3 a list owned by the caller, 4 a special folder. The
 * files are real ones in a temporary folder that lasts as long as the test object, so they stay
 * there from one test to the next. Message boxes are scripted, which lets a test tell a reported
 * failure from a silent one.
 */
#include "support/testmain.h"
#include "support/errors.h"
#include "support/faults.h"
#include "support/files.h"

#include "core/cfileinfo.h"
#include "core/fileops.h"
#include "core/globals.h"
#include "core/gpictool.h"
#include "core/merrors.h"
#include "platform/messagebox.h"
#include "platform/syserror.h"

#include <QDir>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Gives the width in pixels, or -1 without a picture, so a missing icon fails the comparison with
// 16 or 32 instead of crashing.
int pixels(const StdPicture &picture) { return picture ? gPicTool().PicXToPixel(picture->Width()) : -1; }

// Looks at the extension only, so it also works for a file that does not exist. The expected text
// comes from the system's own MIME database and so follows its language and version.
QString mimeComment(const QString &name)
{
    return QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).comment();
}
}

class CFileInfoTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString file(const QString &name, const QByteArray &content = "content")
    {
        const QString path = dir.filePath(name);
        testing::writeFile(path, content);
        return path;
    }

private slots:
    void init() { MessageBoxScript::begin(); }
    void cleanup() { MessageBoxScript::end(); }

    // An object that was given no item answers with neutral values and raises no error.
    void newObjectDescribesNothing()
    {
        CFileInfo info;
        QCOMPARE(info.DisplayName(), QStringLiteral("Unknown"));
        QCOMPARE(info.TypeName(), QStringLiteral("None"));
        QCOMPARE(info.ItemType(), 0);
        QVERIFY(!info.SmallIcon());
        QVERIFY(!info.Icon(0));
        QCOMPARE(info.Attributes(), 0);
        QCOMPARE(info.Modified(), 0.0);
        QCOMPARE(info.DriveType(), QString());
    }

    void fileByPath()
    {
        // Not const, because setItem() takes the caller's own string and may shorten it, as
        // folderWithFinalSlash() shows.
        QString path = file(QStringLiteral("letter.txt"), "twelve bytes");
        CFileInfo info;
        info.setItem(path);
        QCOMPARE(info.ItemType(), 1);
        QCOMPARE(info.Item().toString(), path);
        QCOMPARE(info.DisplayName(), QStringLiteral("letter.txt"));
        QCOMPARE(info.TypeName(), mimeComment(QStringLiteral("letter.txt")));
        QCOMPARE(info.length(), 12);
        QVERIFY(info.Attributes() & ShellInfo::FileArchive);
        QVERIFY(!(info.Attributes() & ShellInfo::FileDirectory));
        const double modified = FileTimeToDate(ShellInfo::toFileTime(QFileInfo(path).lastModified()));
        // Dates are counted in days, so 1.0 / 86400 allows a difference of less than one second.
        QVERIFY(qAbs(info.Modified() - modified) < 1.0 / 86400);
        QCOMPARE(info.TotalKilo(), 0);
        QVERIFY(MessageBoxScript::shown().isEmpty());

        qint32 flags = 0x1 | 0x2 | 0x8000 | 0x40;
        QCOMPARE(pixels(info.SmallIcon(flags)), 16);
        // The caller's variable is rewritten: 0x8043 goes in and 0x8113 comes out. 0x40 is
        // dropped, 0x10 and 0x100 are added, and 0x1, 0x2 and 0x8000 are set in both.
        QCOMPARE(flags, 0x2 | 0x8000 | 0x10 | 0x101);  // passed flags, search flag, small icon
        QCOMPARE(pixels(info.LargeIcon()), 32);
        QCOMPARE(pixels(info.ShellIcon()), 32);
        // A const value cannot be rewritten, so this uses the form of Icon() that leaves the
        // caller's flags alone.
        const qint32 unchanged = 0x1;
        QCOMPARE(pixels(info.Icon(unchanged)), 16);
    }

    void folderWithFinalSlash()
    {
        QDir(dir.path()).mkdir(QStringLiteral("Letters"));
        QString path = dir.filePath(QStringLiteral("Letters/"));
        CFileInfo info;
        info.setItem(path);
        QCOMPARE(path, dir.filePath(QStringLiteral("Letters")));  // the caller's text loses its "/"
        QCOMPARE(info.ItemType(), 1);
        QCOMPARE(info.DisplayName(), QStringLiteral("Letters"));
        QCOMPARE(info.TypeName(), QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment());
        QVERIFY(info.Attributes() & ShellInfo::FileDirectory);
        QVERIFY(info.LargeIcon());
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    // The failure is shown in a box but does not stop setItem(): name, type and icon are still
    // worked out from the path alone.
    void missingPathShowsApiErrorAndIsStillDescribed()
    {
        QString path = dir.filePath(QStringLiteral("gone.pdf"));
        CFileInfo info;
        info.setItem(path);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("API Error"));
        QCOMPARE(shown[0].title, QStringLiteral("Operating System Error"));
        QCOMPARE(shown[0].style, int(vbCritical | vbOKOnly));
        QCOMPARE(info.ItemType(), 1);
        QCOMPARE(info.DisplayName(), QStringLiteral("gone.pdf"));
        QCOMPARE(info.TypeName(), mimeComment(QStringLiteral("gone.pdf")));
        QVERIFY(info.SmallIcon());
    }

    // A document's path naming a pipe is no file to describe: the search
    // refuses it as it refuses a missing file, and nothing opens it.
    void pipeIsRefusedLikeAMissingFile()
    {
        // The name looks like a document on purpose. Opening a pipe for reading can block until
        // someone writes to it, so the kind of file has to be found out without opening it.
        QString pipe = dir.filePath(QStringLiteral("pipe.doc"));
        QVERIFY(testing::makeFifo(pipe));
        CFileInfo info;
        info.setItem(pipe);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("API Error"));
        QVERIFY(info.ShellIcon());
        QCOMPARE(info.length(), 0);

        // The same refusal without a box: GetFileInfo() returns null and leaves the reason in
        // SysError, where setItem() shows a message.
        QVERIFY(!GetFileInfo(pipe));
        QCOMPARE(SysError::lastError(), SysError::BadFileType);
        QVERIFY(MessageBoxScript::shown().isEmpty());

        // A link to a pipe leads to no file either.
        const QString link = dir.filePath(QStringLiteral("pipe link.doc"));
        // The link is followed before the kind is judged; looking at the link itself would not
        // reveal the pipe.
        QVERIFY(QFile::link(pipe, link));
        QVERIFY(!GetFileInfo(link));
        QCOMPARE(SysError::lastError(), SysError::BadFileType);
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(QFile::remove(link));
        QVERIFY(QFile::remove(pipe));
    }

    void driveRootIsNotSearched()
    {
        QString root = QStringLiteral("/");
        CFileInfo info;
        info.setItem(root);
        QCOMPARE(info.ItemType(), 1);
        QCOMPARE(info.DisplayName(), QStorageInfo(root).displayName());
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QCOMPARE(info.Attributes(), 0);  // no search was made
    }

    void drive()
    {
        CFileInfo info;
        QString type = QStringLiteral("Local Disk");
        // Sizes are given in bytes and divided by a million, whatever the names of the getters
        // say: 5.0e9 gives 5000, and 1.5000004e9 gives 1500 with the fraction dropped.
        info.CreateFromDrive(QStringLiteral("/"), type, 5.0e9, 1.5000004e9);
        QCOMPARE(info.ItemType(), 2);
        QCOMPARE(info.TotalKilo(), 5000);
        QCOMPARE(info.FreeKilo(), 1500);
        QCOMPARE(info.DriveType(), QStringLiteral("Local Disk"));
        // The caller's string is brought to a fixed 14 characters, so the ten of "Local Disk" are
        // filled up, while DriveType() returns them without the filling.
        QCOMPARE(type.size(), 14);
        QCOMPARE(info.Modified(), 0.0);
        QCOMPARE(info.length(), 0);

        QString longType = QStringLiteral("Removable Disk Drive");
        info.CreateFromDrive(QStringLiteral("/"), longType, 0, 0);
        // "Removable Disk Drive" has 20 characters and is cut after the 14th, which is just the
        // end of "Removable Disk".
        QCOMPARE(info.DriveType(), QStringLiteral("Removable Disk"));
    }

    void specialFolders()
    {
        ShellAllocator &allocator = GetShellAllocator();
        CFileInfo info;
        // A small number names a folder. setItem() replaces it in the caller's variable with the
        // handle of a newly allocated list, and handles start at 50, so the two ranges do not
        // meet.
        qint32 folder = 40;  // the home folder
        info.setItem(folder);
        QCOMPARE(info.ItemType(), 4);
        QVERIFY(folder >= 50);
        QVERIFY(allocator.isAllocated(folder));
        QCOMPARE(info.DisplayName(), QFileInfo(QDir::homePath()).fileName());
        QVERIFY(info.LargeIcon());
        QCOMPARE(info.Attributes(), 0);

        // The object frees its list when it takes the next item.
        QString path = file(QStringLiteral("next.txt"));
        info.setItem(path);
        QVERIFY(!allocator.isAllocated(folder));

        // A list the caller owns stays the caller's.
        qint32 owned = allocator.Alloc(dir.path());
        info.setItem(owned);
        QCOMPARE(info.ItemType(), 3);
        QCOMPARE(info.DisplayName(), QFileInfo(dir.path()).fileName());
        path = file(QStringLiteral("other.txt"));
        info.setItem(path);
        QVERIFY(allocator.isAllocated(owned));
        allocator.Free(owned);

        // In the range of the handles but never allocated: the object falls back to describing
        // nothing and raises no error.
        qint32 unknownList = 99;
        info.setItem(unknownList);
        QCOMPARE(info.ItemType(), 0);
        QCOMPARE(info.DisplayName(), QStringLiteral("Unknown"));

        qint32 noSuchFolder = 3;
        // A number in the folder range that stands for no folder does raise an error. The cast is
        // needed because the code has its top bit set and is negative as a qint32.
        QCOMPARE(testing::raisedNumber([&] { info.setItem(noSuchFolder); }), qint32(0x80070057u));
    }

    void shortcuts()
    {
        const QString target = file(QStringLiteral("target.txt"));
        const QString link = dir.filePath(QStringLiteral("to target"));
        QVERIFY(QFile::link(target, link));
        const QString launcher = file(QStringLiteral("editor.desktop"), "[Desktop Entry]\nType=Application\n");
        // Copied on each turn, since the list's elements are const and setItem() needs a string it
        // may change. A link and a launcher both count as shortcuts and show their own name, not
        // that of the target.
        for (QString path : {link, launcher}) {
            CFileInfo info;
            info.setItem(path);
            QCOMPARE(info.TypeName(), QStringLiteral("Shortcut"));
            QCOMPARE(info.DisplayName(), QFileInfo(path).fileName());
        }
    }

    void sharedObjectOfFileSearch()
    {
        const QString first = file(QStringLiteral("a.txt"));
        const QString second = file(QStringLiteral("b.pdf"), "pdf");
        CFileInfo *one = GetFileInfo(first);
        QVERIFY(one);
        QCOMPARE(one->DisplayName(), QStringLiteral("a.txt"));
        CFileInfo *two = GetFileInfo(second);
        // Both calls return the same object, so the second search replaces what the first pointer
        // showed. A caller must copy what it needs before the next search.
        QCOMPARE(two, one);
        QCOMPARE(two->DisplayName(), QStringLiteral("b.pdf"));
        QCOMPARE(two->TypeName(), mimeComment(QStringLiteral("b.pdf")));
        QCOMPARE(two->length(), 3);
        QCOMPARE(two->ItemType(), 1);

        // No match: nothing, no message, and the shared object is left as it was.
        QVERIFY(!GetFileInfo(dir.filePath(QStringLiteral("missing.txt"))));
        QVERIFY(!GetFileInfo(QString()));
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QCOMPARE(one->DisplayName(), QStringLiteral("b.pdf"));
        // A name with a wildcard names only itself.
        QVERIFY(!GetFileInfo(dir.filePath(QStringLiteral("*.txt"))));
    }
};

PM_TEST(CFileInfoTest)
#include "test_cfileinfo.moc"
