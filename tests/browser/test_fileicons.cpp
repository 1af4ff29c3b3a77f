/*
 * Checks how a file path becomes an icon key and how the picture for that key gets into the main
 * form's large and small image lists. The key is the description of the file's type, a link's own
 * name, or pctEmpty for a path without a usable file, and a picture is added once per key. init()
 * builds the form, empties both lists and makes a temporary directory, so that the counts in a
 * test cover what that test asked for. FileIconKeys, meant for filling many rows, is compared with
 * GetFileIconKey path by path, and one test follows the keys into the rows of the document list.
 */
#include "support/testmain.h"
#include "support/testenv.h"
#include "support/faults.h"
#include "support/files.h"
#include "docfixture.h"

#include "browser/docqueries.h"
#include "browser/fileicons.h"
#include "browser/form2.h"
#include "platform/appfolders.h"
#include "platform/imagelist.h"
#include "platform/listview.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Taking the expected key from the MIME database keeps the tests free of the wording of
// descriptions. MatchExtension looks at the name alone, so the file need not exist.
QString typeName(const QString &name)
{
    return QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).comment();
}

// The pixel size of a picture's (first) image.
QSize imageSize(const QIcon &icon) { return icon.availableSizes().value(0); }

// Blank means fully transparent: one pixel with an alpha above 0 is enough to return false. An
// icon without any image has no pixels to test and so counts as blank too.
bool isBlank(const QIcon &icon)
{
    const QImage image = icon.pixmap(imageSize(icon)).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}
}

class FileIconsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<testing::TestEnv> m_env;
    // Built after m_env and destroyed before it, in cleanup() as well as by the order of these
    // members.
    std::unique_ptr<Form2> m_form;
    std::unique_ptr<QTemporaryDir> m_dir;

    // Needs a live m_form, so a test that resets the form has to reach the lists through its own
    // one.
    ImageList &large() { return *m_form->imlstLIcon(); }
    ImageList &small() { return *m_form->imlstSIcon(); }

    // Creates the file and returns its full path. The name may include a folder, as in
    // many/doc-0.txt.
    QString file(const QString &name, const QByteArray &content = "x")
    {
        const QString path = m_dir->filePath(name);
        testing::writeFile(path, content);
        return path;
    }

private slots:
    void init()
    {
        m_env = std::make_unique<testing::TestEnv>();
        // Has to come before the form, whose start-up may already show a message.
        MessageBoxScript::begin();
        m_form = std::make_unique<Form2>();
        MessageBoxScript::takeShown();  // whatever the start-up said
        m_dir = std::make_unique<QTemporaryDir>();
        // The form may have put pictures in while starting, and the tests count from zero.
        large().clear();
        small().clear();
    }
    void cleanup()
    {
        // Some tests set a path inside their temporary directory, which must not stay in force for
        // the next test.
        setDefaultIconFileForTests(QString());
        m_form.reset();
        MessageBoxScript::end();
        // m_dir stays until the next init() replaces it or the test object goes; its directory is
        // removed then.
        m_env.reset();
    }

    void oneKeyAndOneFetchPerType()
    {
        QSignalSpy added(&large(), &ImageList::changed);
        const QString key = GetFileIconKey(file(QStringLiteral("one.txt")));
        QCOMPARE(key, typeName(QStringLiteral("one.txt")));
        QCOMPARE(GetFileIconKey(file(QStringLiteral("two.txt"))), key);
        // Two files of one type but one change: the second call found the key in place and added
        // nothing.
        QCOMPARE(added.count(), 1);
        QCOMPARE(large().count(), 1);
        QCOMPARE(small().count(), 1);
        QCOMPARE(imageSize(large().icon(key)), QSize(32, 32));
        QCOMPARE(imageSize(small().icon(key)), QSize(16, 16));

        const QString pdf = GetFileIconKey(file(QStringLiteral("three.pdf")));
        QCOMPARE(pdf, typeName(QStringLiteral("three.pdf")));
        QCOMPARE(large().count(), 2);
        // keyAt() counts from 1, so the second type met is at 2.
        QCOMPARE(small().keyAt(2), pdf);
    }

    void rowsWithoutAFileShowTheDefaultPicture()
    {
        // A copy of snow.ico that the test can take away after the first load.
        const QString snow = m_dir->filePath(QStringLiteral("snow.ico"));
        QVERIFY(QFile::copy(AppFolders::resourceFolder() + QStringLiteral("snow.ico"), snow));
        // Has to be set before the default picture is first asked for, because that request loads
        // it.
        setDefaultIconFileForTests(snow);

        QCOMPARE(GetFileIconKey(QString::fromLatin1(kNoFilePath)), QStringLiteral("pctEmpty"));
        QVERIFY(QFile::remove(snow));
        // The source file is gone by now, so only the picture already in the lists can serve this
        // and the following calls.
        QCOMPARE(GetFileIconKey(QString()), QStringLiteral("pctEmpty"));
        QCOMPARE(GetFileIconKey(m_dir->filePath(QStringLiteral("deleted.doc"))), QStringLiteral("pctEmpty"));
        // A pipe is no document's file: it gets no type of its own.
        QVERIFY(testing::makeFifo(m_dir->filePath(QStringLiteral("pipe.doc"))));
        QCOMPARE(GetFileIconKey(m_dir->filePath(QStringLiteral("pipe.doc"))), QStringLiteral("pctEmpty"));
        // Four different paths without a usable file share one entry.
        QCOMPARE(large().count(), 1);
        // Loaded once, before the file went: the real picture stays.
        QVERIFY(!isBlank(large().icon(QStringLiteral("pctEmpty"))));
        QVERIFY(!isBlank(small().icon(QStringLiteral("pctEmpty"))));
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void missingOrUnreadableDefaultPictureGivesABlankOne_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("unreadable") << QByteArray("not an icon");
    }
    void missingOrUnreadableDefaultPictureGivesABlankOne()
    {
        QFETCH(QByteArray, content);
        const QString snow = m_dir->filePath(QStringLiteral("snow.ico"));
        if (!content.isEmpty())
            testing::writeFile(snow, content);
        // In the missing row nothing was written, so this path leads to no file.
        setDefaultIconFileForTests(snow);
        QCOMPARE(GetFileIconKey(QString::fromLatin1(kNoFilePath)), QStringLiteral("pctEmpty"));
        QVERIFY(isBlank(large().icon(QStringLiteral("pctEmpty"))));
        // isBlank() also accepts an icon without any image, so the size proves that a picture is
        // really there.
        QCOMPARE(imageSize(small().icon(QStringLiteral("pctEmpty"))), QSize(16, 16));
        // The fill goes on with the next row.
        QCOMPARE(GetFileIconKey(file(QStringLiteral("next.txt"))), typeName(QStringLiteral("next.txt")));
    }

    void shortcutsAndFolders()
    {
        const QString target = file(QStringLiteral("target.txt"));
        QVERIFY(QFile::link(target, m_dir->filePath(QStringLiteral("first link"))));
        QVERIFY(QFile::link(target, m_dir->filePath(QStringLiteral("second link"))));
        // Each link is keyed by its own name, so two links to one text file make two entries and
        // do not share the text type.
        QCOMPARE(GetFileIconKey(m_dir->filePath(QStringLiteral("first link"))), QStringLiteral("first link"));
        QCOMPARE(GetFileIconKey(m_dir->filePath(QStringLiteral("second link"))), QStringLiteral("second link"));

        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Letters")));
        const QString folder = GetFileIconKey(m_dir->filePath(QStringLiteral("Letters")));
        QCOMPARE(folder, QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment());
        QVERIFY(!isBlank(large().icon(folder)));
        // Two links and one folder; the target itself was not asked for.
        QCOMPARE(large().count(), 3);
    }

    // A fill's keys are GetFileIconKey's for every kind of path, also once a
    // folder named by many rows is read whole, and a file removed after its
    // type was met shows the default picture.
    void fillKeysAgreeWithTheRule()
    {
        QDir folder(m_dir->path());
        QVERIFY(folder.mkdir(QStringLiteral("Letters")));
        QVERIFY(folder.mkdir(QStringLiteral("many")));
        // A folder with a file's extension, to catch a rule that goes by the name alone.
        QVERIFY(folder.mkdir(QStringLiteral("launcher.desktop")));
        const QString target = file(QStringLiteral("target.txt"));
        QVERIFY(QFile::link(target, m_dir->filePath(QStringLiteral("link.txt"))));
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("Letters")), m_dir->filePath(QStringLiteral("folder link"))));
        // Mixes spellings that a shortcut through a folder listing could get wrong, such as a
        // trailing slash, a step to the parent, or a path below a file. The relative path is
        // resolved against the working directory, not m_dir.
        QStringList paths = {
            QString::fromLatin1(kNoFilePath), QString(), target, file(QStringLiteral("sheet.ods")),
            file(QStringLiteral("UPPER.TXT")), file(QStringLiteral("Makefile")), file(QStringLiteral(".hidden")),
            file(QStringLiteral("start.desktop")), file(QStringLiteral("trailing.")),
            m_dir->filePath(QStringLiteral("link.txt")), m_dir->filePath(QStringLiteral("folder link")),
            m_dir->filePath(QStringLiteral("Letters")), m_dir->filePath(QStringLiteral("Letters/")),
            m_dir->filePath(QStringLiteral("launcher.desktop")), m_dir->filePath(QStringLiteral("gone.txt")),
            m_dir->filePath(QStringLiteral("no folder/gone.txt")), target + QStringLiteral("/under a file.txt"),
            m_dir->filePath(QStringLiteral("Letters/../target.txt")), QStringLiteral("relative.txt"),
            QStringLiteral("/"), m_dir->filePath(QStringLiteral("pipe.txt")),
        };
        // The list above only names this pipe; it has to exist before the first key is asked for.
        QVERIFY(testing::makeFifo(m_dir->filePath(QStringLiteral("pipe.txt"))));
        // Type repeats every 3 rows and absence every 5, so each type has present and missing
        // files: doc-4.pdf, doc-9.txt and doc-14.odt are absent. In all, 480 files exist and 120
        // do not.
        for (int i = 0; i < 600; ++i) {
            const char *types[] = {".txt", ".pdf", ".odt"};
            const QString name = QStringLiteral("many/doc-%1%2").arg(i).arg(QLatin1String(types[i % 3]));
            // Every fifth row's file is not there.
            paths << (i % 5 == 4 ? m_dir->filePath(name) : file(name));
        }
        paths << m_dir->filePath(QStringLiteral("many/")) << m_dir->filePath(QStringLiteral("many/sub"))
              << m_dir->filePath(QStringLiteral("many/pipe.pdf"));
        QVERIFY(QDir(m_dir->filePath(QStringLiteral("many"))).mkdir(QStringLiteral("sub")));
        // Pipes among files of their type, one found through the folder read whole.
        QVERIFY(testing::makeFifo(m_dir->filePath(QStringLiteral("many/pipe.pdf"))));

        // One object serves the whole loop, so whatever it keeps from earlier paths is tested
        // against GetFileIconKey on the later ones.
        FileIconKeys keys;
        for (const QString &path : paths)
            QCOMPARE(keys.key(path), GetFileIconKey(path.isNull() ? QString() : path));
        // The next fill finds a removed file gone.
        const QString removed = m_dir->filePath(QStringLiteral("many/doc-0.txt"));
        // This file was created above, so the loop met it while it still existed.
        QVERIFY(QFile::remove(removed));
        QCOMPARE(FileIconKeys().key(removed), QStringLiteral("pctEmpty"));
    }

    void documentRowsShowTheirFilesIcons_data() { testing::addProviderRows(); }
    void documentRowsShowTheirFilesIcons()
    {
        // The form from init() goes first, so that the one built on the register below is the only
        // form.
        m_form.reset();
        PM_TEST_REGISTER(reg);
        testing::pointOptionsAt(reg);
        const qint32 category = reg.addCategory(QStringLiteral("Letters"));
        const QString letter = file(QStringLiteral("letter.txt"));
        // An existing file, no path at all, and a path whose file is missing; the last two must
        // end with the same picture.
        for (const QVariant &path : {QVariant(letter), QVariant(), QVariant(m_dir->filePath(QStringLiteral("gone.txt")))})
            reg.addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Doc")},
                             {QStringLiteral("KategID"), category},
                             {QStringLiteral("RastoKel"), path}});
        Form2 form;
        MessageBoxScript::takeShown();
        ListCategoryDocuments(category, 0);
        const ListView &list = *form.ListDokSarasas();
        QCOMPARE(list.count(), 3);
        QStringList keys;
        for (int i = 1; i <= list.count(); ++i) {
            QCOMPARE(list.item(i).smallIcon, list.item(i).icon);
            keys << list.item(i).icon;
        }
        QStringList expected{typeName(letter), "pctEmpty", "pctEmpty"};
        // The documents share a title and have no date, so nothing here fixes their order. Sorting
        // both sides compares the keys regardless of it.
        keys.sort();
        expected.sort();
        QCOMPARE(keys, expected);
        // Three rows need two pictures, as both rows without a file use pctEmpty.
        QCOMPARE(form.imlstLIcon()->count(), 2);
        QCOMPARE(form.imlstSIcon()->count(), 2);
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void emptiedListsAreRefilled()
    {
        const QString path = file(QStringLiteral("again.txt"));
        const QString key = GetFileIconKey(path);
        GetFileIconKey(QString::fromLatin1(kNoFilePath));
        large().clear();
        small().clear();
        // The picture has to be fetched again. If the key were merely remembered as loaded, the
        // lists would stay without it.
        QCOMPARE(GetFileIconKey(path), key);
        // Only the key asked for comes back; pctEmpty, loaded before the clearing, does not.
        QCOMPARE(large().count(), 1);
        QCOMPARE(small().count(), 1);
        QVERIFY(large().contains(key) && small().contains(key));
    }
};

PM_TEST(FileIconsTest)
#include "test_fileicons.moc"
