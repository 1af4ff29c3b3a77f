/*
 * Tests the about box through its window and its registry lookup. Registry values come from a hive
 * file that writeMachineHive puts where Registry looks for HKEY_LOCAL_MACHINE, so the file has to
 * be written before the form reads it. Starts of the system information tool end up in a
 * Launcher::Recorder and messages in MessageBoxScript. The form is a single shared instance, so
 * cleanup removes both it and the hive file to keep one test from affecting the next.
 */
#include "support/files.h"
#include "support/testmain.h"

#include "contacts/frmabout.h"
#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "platform/registry.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class FrmAboutTest : public QObject
{
    Q_OBJECT

    static void writeMachineHive(const QByteArray &body)
    {
        // The folder of the hive may not exist yet, hence mkpath. The body follows the export
        // header and a blank line, and has to bring its own key line in square brackets.
        const QString path = Registry::hiveFilePath(HKEY_LOCAL_MACHINE);
        QDir().mkpath(QFileInfo(path).path());
        QVERIFY(testing::writeFile(path, "Windows Registry Editor Version 5.00\r\n\r\n" + body));
    }

private slots:
    void init() { MessageBoxScript::begin(); }
    void cleanup()
    {
        MessageBoxScript::end();
        QFile::remove(Registry::hiveFilePath(HKEY_LOCAL_MACHINE));
        // instance() creates the form when there is none, so exists() is asked first. The key
        // tests have already closed theirs.
        if (frmAbout::exists())
            delete frmAbout::instance();
    }

    void loadingShowsTitleAndVersion()
    {
        frmAbout *box = frmAbout::instance();
        QCOMPARE(box->windowTitle(), QStringLiteral("About Parchmoria"));
        QCOMPARE(box->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Parchmoria"));
        QCOMPARE(box->findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 3.0.0"));
    }

    void showsTheProgramsIcon()
    {
        frmAbout *box = frmAbout::instance();
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        const auto *icon = box->findChild<QLabel *>(QStringLiteral("picIcon"));
        QVERIFY(icon->isVisible());
        const QImage shown = icon->pixmap().toImage();
        QVERIFY(!shown.isNull());
        // Not a blank picture: some pixel is drawn.
        bool drawn = false;
        // Both loop conditions look at drawn, so the scan ends at the first pixel that is not
        // fully transparent.
        for (int y = 0; y < shown.height() && !drawn; ++y)
            for (int x = 0; x < shown.width() && !drawn; ++x)
                drawn = qAlpha(shown.pixel(x, y)) > 0;
        QVERIFY(drawn);
        QVERIFY(icon->width() >= shown.width() && icon->height() >= shown.height());
    }

    void enterAndEscapeClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("escape") << int(Qt::Key_Escape);
    }
    void enterAndEscapeClose()
    {
        QFETCH(int, key);
        frmAbout *box = frmAbout::instance();
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QTest::keyClick(box, Qt::Key(key));
        // The form may go away only once events are processed, so this polls. After it, box no
        // longer points to a form.
        QTRY_VERIFY(!frmAbout::exists());
    }

    void sysInfo_data()
    {
        QTest::addColumn<QByteArray>("hive");
        QTest::addColumn<bool>("createTool");
        QTest::addColumn<QString>("expectedStart");  // empty: the message
        // The path does not exist and is expected to be started all the same: this value is used
        // as it stands.
        QTest::newRow("first value started unchanged, without a test")
            << QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n"
                          "\"PATH\"=\"/opt/no such/sysinfo tool\"\r\n")
            << false << QStringLiteral("/opt/no such/sysinfo tool");
        // Here the value names a folder. The program name is added to it, and the file has to
        // exist, as the next row shows by leaving it out.
        QTest::newRow("second value with the tool in its folder")
            << QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\r\n"
                          "\"MSINFO\"=\"@TOOLDIR@\"\r\n")
            << true << QStringLiteral("@TOOLDIR@/MSINFO32.EXE");
        QTest::newRow("second value without the tool")
            << QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\r\n"
                          "\"MSINFO\"=\"@TOOLDIR@\"\r\n")
            << false << QString();
        QTest::newRow("no values") << QByteArray() << false << QString();
    }
    void sysInfo()
    {
        QFETCH(QByteArray, hive);
        QFETCH(bool, createTool);
        QFETCH(QString, expectedStart);
        QTemporaryDir toolDir;
        // The temporary folder is known only while the row runs, so the rows carry a placeholder
        // that is filled in here, in the hive and in the expected path alike.
        hive.replace("@TOOLDIR@", toolDir.path().toUtf8());
        expectedStart.replace(QStringLiteral("@TOOLDIR@"), toolDir.path());
        writeMachineHive(hive);
        if (createTool)
            QVERIFY(testing::writeFile(toolDir.filePath(QStringLiteral("MSINFO32.EXE")), "tool"));

        Launcher::Recorder recorder;
        frmAbout *box = frmAbout::instance();
        QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
        const auto shown = MessageBoxScript::takeShown();
        if (expectedStart.isEmpty()) {
            QVERIFY(recorder.started().isEmpty());
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
            QCOMPARE(shown[0].title, QStringLiteral("Parchmoria"));
            QCOMPARE(shown[0].style, int(vbOKOnly));
        } else {
            QVERIFY(shown.isEmpty());
            QCOMPARE(recorder.started().size(), 1);
            QCOMPARE(recorder.started()[0].program, expectedStart);
        }
    }

    void keyValueForms()
    {
        writeMachineHive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n"
                         "\"Text\"=\"plain text\"\r\n"
                         "\"Number\"=dword:0000101f\r\n");
        frmAbout *box = frmAbout::instance();
        QString value = QStringLiteral("old");
        QVERIFY(box->GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Test"), QStringLiteral("Text"), value));
        QCOMPARE(value, QStringLiteral("plain text"));
        // Bytes from the last to the first, each without its leading zero;
        // a zero last byte goes with the cut of a trailing NUL.
        QVERIFY(box->GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Test"), QStringLiteral("Number"), value));
        // 0x0000101f is stored as the bytes 1F 10 00 00. The last 00 is cut, and the rest read
        // backwards gives 0, 10 and 1F, hence 0101F after the prefix.
        QCOMPARE(value, QStringLiteral("&h0101F"));
        // value still holds the number from before, so the empty result shows that a failed lookup
        // clears it.
        QVERIFY(!box->GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Test"), QStringLiteral("Missing"), value));
        QCOMPARE(value, QString());
    }
};

PM_TEST(FrmAboutTest)
#include "test_frmabout.moc"
