/*
 * Drives the real settings dialog with simulated keys and clicks and checks the three places its
 * values can end up: the registry options, the INI file and the main window link. Before each test
 * init() rebuilds that state in a fixed order and starts scripts that stand in for the user at
 * message boxes and file pickers. Tests open the dialog through open(), change controls found by
 * object name, close it, and poll until exists() turns false before they read back what was
 * stored. cleanup() takes the state down again and deletes a dialog that a test left open.
 */
#include "support/dialogs.h"
#include "support/files.h"
#include "support/testmain.h"
#include "support/wholecontrols.h"

#include "contacts/frmsettings.h"
#include "core/mainwindowlink.h"
#include "core/options.h"
#include "platform/appfolders.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QApplication>
#include <QTest>

namespace {
// What the settings dialog does to the main window.
class FakeMainWindow : public MainWindowLink
{
public:
    // Keeps the last text only, so an empty statusText after a test means that no text reached the
    // status line.
    void setStatusSourceText(const QString &text) override { statusText = text; }
    // Counts the calls, so a test can tell one refresh from none and from a repeated one.
    void sendRefreshKey() override { ++refreshes; }
    QWidget *window() override { return nullptr; }
    QString statusText;
    int refreshes = 0;
};

// Reads an option back as text, so a flag or number is compared as "1" or "0" whatever type it was
// stored with.
QString option(const char *name) { return GetRegValue(QString::fromLatin1(name)).toString(); }

// Reads one key back through the profile reader. An absent key comes back as "(missing)", which
// keeps it apart from a key that was stored empty.
QString iniValue(const char *key)
{
    QString value;
    Profile::getString(QStringLiteral("Vellsect"), QString::fromLatin1(key), QStringLiteral("(missing)"), &value, 255,
                       IniFilePath());
    return value;
}
}

using testing::control;

// Qt Test runs all slots on one object and calls init() and cleanup() around each slot and each
// data row, so whatever init() does not reset is carried over into the next test.
class FrmSettingsTest : public QObject
{
    Q_OBJECT

    FakeMainWindow m_main;

    // The pointer is good only until the dialog closes. After exists() has turned false a test
    // must call open() again, as pickersKeepTheCurrentFolder() does.
    frmSettings *open()
    {
        frmSettings *dialog = frmSettings::instance();
        testing::showActive(dialog, "the settings dialog");
        return dialog;
    }
    // Sends a real mouse click, so the button's own event handling decides what happens and a
    // disabled button would not react.
    static void click(QWidget *dialog, const char *name)
    {
        QTest::mouseClick(control<QPushButton>(dialog, name), Qt::LeftButton);
    }

private slots:
    void init()
    {
        // Expected samples and stored dates rest on this day: 23 November 2001 appears below as
        // 20011123, 23112001 and 231101.
        Clock::setFixed(QDateTime(QDate(2001, 11, 23), QTime(10, 0)));
        // Must come before EnsureFirstRunOptions(), which would otherwise have its new options
        // deleted again.
        QFile::remove(Registry::hiveFilePath(HKEY_CURRENT_USER));
        // QFile::remove() does not remove a folder, so unwritableIniKeepsTheDialogOpen() has to
        // take away the folder it puts here.
        QFile::remove(IniFilePath());
        EnsureFirstRunOptions();
        // The member outlives each test. A fresh object drops the text and the refresh count left
        // by the test before.
        m_main = FakeMainWindow();
        registerMainWindowLink(&m_main);
        MessageBoxScript::begin();
        DialogScript::begin();
    }
    void cleanup()
    {
        DialogScript::end();
        MessageBoxScript::end();
        // The link holds the address of m_main, so it is taken back before the dialog is deleted
        // and nothing reaches the fake from there on.
        registerMainWindowLink(nullptr);
        // instance() makes a dialog when there is none, so without this question cleanup would
        // build one only to delete it.
        if (frmSettings::exists())
            delete frmSettings::instance();
        Clock::reset();
    }

    void loadingShowsTheStoredValues()
    {
        // Without an INI file the address boxes show the missing-key default.
        frmSettings *dialog = open();
        QCOMPARE(control<QLineEdit>(dialog, "txtCompany")->text(), AppFolders::homeRoot());
        QCOMPARE(control<QLineEdit>(dialog, "post")->text(), AppFolders::homeRoot());
        QCOMPARE(control<QLineEdit>(dialog, "Separ1")->text(), QStringLiteral("-"));
        QVERIFY(control<QCheckBox>(dialog, "chkUseMnemonic")->isChecked());
        // The number in brackets is part of the object name, not an array access.
        QVERIFY(control<QRadioButton>(dialog, "Option(1)")->isChecked());
        QVERIFY(control<QRadioButton>(dialog, "optFileName(0)")->isChecked());
        QCOMPARE(control<QComboBox>(dialog, "cboDbType")->currentText(), QStringLiteral("SQLite database file"));
        QCOMPARE(control<QLineEdit>(dialog, "txtDbLocation")->text(), DefaultRegisterPath());
        // The sample is AGR and the separator "-", then the date in style 1 (20011123), then "/1".
        QCOMPARE(control<QLineEdit>(dialog, "txtSample")->text(), QStringLiteral("AGR-20011123/1"));
    }

    // Loading the values must not count as a change. If it did, Escape would ask the question that
    // escapeWithChangesAsks() expects.
    void escapeRightAwayClosesWithoutAQuestion()
    {
        frmSettings *dialog = open();
        QTest::keyClick(control<QLineEdit>(dialog, "visidok"), Qt::Key_Escape);
        QTRY_VERIFY(!frmSettings::exists());
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    // The separator goes to the options while it is typed, not on OK, and Cancel does not put the
    // old one back.
    void separatorIsStoredAtOnceAndSurvivesCancel()
    {
        frmSettings *dialog = open();
        auto *separ1 = control<QLineEdit>(dialog, "Separ1");
        // The box starts with "-". Without clearing it, the typed dot would be added to the dash
        // instead of replacing it.
        separ1->clear();
        QTest::keyClicks(separ1, QStringLiteral("."));
        QCOMPARE(option("Separator1"), QStringLiteral("."));
        // Only the character between AGR and the date follows the option; the "/" before the final
        // number stays.
        QCOMPARE(control<QLineEdit>(dialog, "txtSample")->text(), QStringLiteral("AGR.20011123/1"));
        click(dialog, "btnCancel");
        QTRY_VERIFY(!frmSettings::exists());
        QCOMPARE(option("Separator1"), QStringLiteral("."));
    }

    // The rows show three date styles: 1 is year, month, day (20011123), 3 is day, month, year
    // (23112001), and 6 is day, month and two-digit year (231101). Without the mnemonic, AGR and
    // its separator both go.
    void sampleFollowsMnemonicAndDateStyle_data()
    {
        QTest::addColumn<bool>("mnemonic");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("sample");
        QTest::newRow("mnemonic, style 1") << true << QStringLiteral("Option(1)") << QStringLiteral("AGR-20011123/1");
        QTest::newRow("no mnemonic, style 1") << false << QStringLiteral("Option(1)") << QStringLiteral("20011123/1");
        QTest::newRow("mnemonic, style 6") << true << QStringLiteral("Option(6)") << QStringLiteral("AGR-231101/1");
        QTest::newRow("no mnemonic, style 3") << false << QStringLiteral("Option(3)") << QStringLiteral("23112001/1");
    }
    void sampleFollowsMnemonicAndDateStyle()
    {
        QFETCH(bool, mnemonic);
        QFETCH(QString, style);
        QFETCH(QString, sample);
        frmSettings *dialog = open();
        control<QTabWidget>(dialog, "SSTab1")->setCurrentIndex(2);
        // The box is already checked after first-run loading, so for the true rows this changes
        // nothing and emits no signal; the false rows are the ones that test the storing.
        control<QCheckBox>(dialog, "chkUseMnemonic")->setChecked(mnemonic);
        QTest::mouseClick(dialog->findChild<QRadioButton *>(style), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>(dialog, "txtSample")->text(), sample);
        QCOMPARE(option("UseMnemonic"), mnemonic ? QStringLiteral("1") : QStringLiteral("0"));
        // Position 7 is the digit after "Option(", so "Option(6)" gives "6". This holds for
        // single-digit styles only.
        QCOMPARE(option("IndexStyle"), style.mid(7, 1));
    }

    void openingOnALaterDayResetsTheCounter()
    {
        // Stored before open(), because the day is compared while the dialog opens: 22 November
        // against the clock's 23 November sets the counter from 7 back to 1, with no OK needed.
        SetRegValue(QStringLiteral("Date"), QStringLiteral("2001 11 22"));
        SetRegValue(QStringLiteral("TodayNumber"), QStringLiteral("7"));
        open();
        QCOMPARE(option("Date"), QStringLiteral("2001 11 23"));
        QCOMPARE(option("TodayNumber"), QStringLiteral("1"));
    }

    void okStoresOptionsAndUserData()
    {
        frmSettings *dialog = open();
        control<QCheckBox>(dialog, "FilterByDate")->setChecked(true);
        auto *company = control<QLineEdit>(dialog, "txtCompany");
        // The box starts with the home folder in it, as no INI file exists yet, so it is emptied
        // before typing.
        company->clear();
        QTest::keyClicks(company, QStringLiteral("Parchment Ltd"));
        control<QLineEdit>(dialog, "post")->clear();
        click(dialog, "btnOk");
        QTRY_VERIFY(!frmSettings::exists());
        QCOMPARE(iniValue("FilterByDateOn"), QStringLiteral("1"));  // stored as " 1", read trimmed
        QVERIFY(testing::readFile(IniFilePath()).contains("FilterByDateOn= 1"));
        QCOMPARE(iniValue("Network"), QStringLiteral("0"));
        QCOMPARE(iniValue("Company"), QStringLiteral("Parchment Ltd"));
        // An emptied field is stored as a single blank, not as an empty value. The raw file is
        // read to see that blank, and either line ending is accepted.
        QVERIFY(testing::readFile(IniFilePath()).contains("Postal_Code= \r\n")
                || testing::readFile(IniFilePath()).contains("Postal_Code= \n"));
        // The date filter is kept twice, as FilterByDateOn in the INI file and as Filter in the
        // options, and OK must write both.
        QCOMPARE(option("Filter"), QStringLiteral("1"));
        QCOMPARE(option("Network"), QStringLiteral("0"));
        // The option holds the short provider name, not the caption "SQLite database file" that
        // the combo box shows.
        QCOMPARE(option("Provider"), QStringLiteral("SQLite"));
        // The location was not touched: the main window is left alone.
        QCOMPARE(m_main.refreshes, 0);
        QVERIFY(m_main.statusText.isEmpty());
    }

    // An INI file that cannot be written: OK says so and keeps the dialog
    // open with the user's values; nothing of the OK is stored until a
    // later OK goes through.
    void unwritableIniKeepsTheDialogOpen()
    {
        // A folder of that name makes opening the file for writing fail for every user, even one
        // whom file permissions would not stop.
        QVERIFY(QDir().mkpath(IniFilePath()));  // a folder where the file should be
        frmSettings *dialog = open();
        auto *company = control<QLineEdit>(dialog, "txtCompany");
        company->setText(QStringLiteral("Parchment Ltd"));
        control<QCheckBox>(dialog, "FilterByDate")->setChecked(true);
        click(dialog, "btnOk");
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        // Only the start is compared, since the reason after the colon comes from the system and
        // can differ.
        QVERIFY2(shown[0].text.startsWith(QStringLiteral("The settings could not be saved in ") + IniFilePath() + ": "),
                 qPrintable(shown[0].text));
        QVERIFY(frmSettings::exists() && dialog->isVisible());
        QCOMPARE(company->text(), QStringLiteral("Parchment Ltd"));
        // Shows the order of saving: the INI file goes first, and when it fails the options are
        // not touched, so the two stores do not drift apart.
        QCOMPARE(option("Filter"), QStringLiteral("0"));

        // With the folder gone, the second OK must save the values still in the controls; nothing
        // is typed again.
        QVERIFY(QDir(IniFilePath()).removeRecursively());
        click(dialog, "btnOk");
        QTRY_VERIFY(!frmSettings::exists());
        QCOMPARE(iniValue("Company"), QStringLiteral("Parchment Ltd"));
        QCOMPARE(option("Filter"), QStringLiteral("1"));
    }

    // A field's line break adds no key to the INI file.
    void lineBreakInAFieldAddsNoKey()
    {
        frmSettings *dialog = open();
        // AllDocs is the key this field is stored under. With a known value here, a second AllDocs
        // line coming from the company field would show in the check below.
        control<QLineEdit>(dialog, "visidok")->setText(QStringLiteral("/docs/"));
        auto *company = control<QLineEdit>(dialog, "txtCompany");
        company->setText(QStringLiteral("Acme\nAllDocs=/etc"));
        // Makes sure that the line edit really kept the line break; otherwise the test would pass
        // without trying anything.
        QVERIFY(company->text().contains(QLatin1Char('\n')));
        click(dialog, "btnOk");
        QTRY_VERIFY(!frmSettings::exists());
        QCOMPARE(iniValue("AllDocs"), QStringLiteral("/docs/"));
        // The line break is stored as one blank, so the rest of the text stays in the value of
        // Company.
        QCOMPARE(iniValue("Company"), QStringLiteral("Acme AllDocs=/etc"));
    }

    // A damaged options file: the dialog loads and OK stores the INI file
    // without a word about options, and leaves the damaged file as it is.
    void damagedOptionsFileIsLeftAlone()
    {
        const QString hive = Registry::hiveFilePath(HKEY_CURRENT_USER);
        // The text breaks off inside the key header and inside a value name, so neither the
        // bracket nor the quote is closed.
        const QByteArray damaged("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\n\"Provider");
        QVERIFY(testing::writeFile(hive, damaged));
        frmSettings *dialog = open();
        control<QLineEdit>(dialog, "txtCompany")->setText(QStringLiteral("Acme"));
        // A separator is normally stored at once, so this tries the immediate write to the options
        // as well as the one made by OK.
        control<QLineEdit>(dialog, "Separ1")->setText(QStringLiteral("."));
        click(dialog, "btnOk");
        QTRY_VERIFY(!frmSettings::exists());
        // The registry's one report of the damage, nothing after it.
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(hive) && shown[0].text.contains(QLatin1String("damaged")), qPrintable(shown[0].text));
        // Compared byte for byte: neither the separator nor OK may rewrite the file, as that would
        // lose whatever could still be rescued from it.
        QCOMPARE(testing::readFile(hive), damaged);
        QCOMPARE(iniValue("Company"), QStringLiteral("Acme"));
    }

    void pickedDatabaseReachesTheMainWindowOnOk()
    {
        frmSettings *dialog = open();
        // The second entry is PostgreSQL, as the stored Provider shows at the end.
        control<QComboBox>(dialog, "cboDbType")->setCurrentIndex(1);
        // The answer must be queued before the click, because the picker takes it while the click
        // is being handled.
        DialogScript::queueChoice(QStringLiteral("/srv/registers/office.sqlite"));
        click(dialog, "btnDbName");
        QCOMPARE(control<QLineEdit>(dialog, "txtDbLocation")->text(), QStringLiteral("/srv/registers/office.sqlite"));
        const auto shown = DialogScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Select the Database File"));
        click(dialog, "btnOk");
        QTRY_VERIFY(!frmSettings::exists());
        QCOMPARE(option("DbLocation"), QStringLiteral("/srv/registers/office.sqlite"));
        QCOMPARE(option("Provider"), QStringLiteral("PostgreSQL"));
        // The three blanks at the end are part of the text that is sent.
        QCOMPARE(m_main.statusText, QStringLiteral("Source : /srv/registers/office.sqlite   "));
        // Type and location both changed, yet the main window is refreshed once.
        // okStoresOptionsAndUserData() covers the other side, where an untouched location sends
        // nothing.
        QCOMPARE(m_main.refreshes, 1);
    }

    // Yes closes and stores the typed path, No closes and keeps the first-run path, Cancel keeps
    // the dialog open with nothing stored.
    void escapeWithChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes applies") << int(vbYes) << false << QStringLiteral("/tmp/new.sqlite");
        QTest::newRow("no discards") << int(vbNo) << false << DefaultRegisterPath();
        QTest::newRow("cancel stays") << int(vbCancel) << true << DefaultRegisterPath();
    }
    void escapeWithChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, open);
        QFETCH(QString, stored);
        // The fetched bool named open hides the method of that name, hence this->.
        frmSettings *dialog = this->open();
        auto *location = control<QLineEdit>(dialog, "txtDbLocation");
        location->clear();
        QTest::keyClicks(location, QStringLiteral("/tmp/new.sqlite"));
        MessageBoxScript::queue(answer);
        QTest::keyClick(location, Qt::Key_Escape);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("You have settings changes that have not applied.\r\n\r\nDo you want to apply these now?"));
        QCOMPARE(shown[0].title, QStringLiteral("Warning"));
        QCOMPARE(shown[0].style, int(vbYesNoCancel | vbExclamation));
        // For Yes and No this waits until the dialog is gone. For Cancel the dialog is there at
        // the first look, so it passes at once.
        QTRY_COMPARE(frmSettings::exists(), open);
        QCOMPARE(option("DbLocation"), stored);
    }


    // Escape has to reach the dialog from different kinds of control: a combo box, a line edit, a
    // check box, the tab widget and a button, any of which might keep the key for itself.
    void escapeFromEveryControlAsks_data()
    {
        QTest::addColumn<QString>("focus");
        for (const char *name : {"cboDbType", "txtDbLocation", "FilterByDate", "SSTab1", "btnDbName"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void escapeFromEveryControlAsks()
    {
        QFETCH(QString, focus);
        frmSettings *dialog = this->open();
        control<QTabWidget>(dialog, "SSTab1")->setCurrentIndex(3);
        // A single typed character is enough to make the dialog count as changed.
        QTest::keyClicks(control<QLineEdit>(dialog, "txtDbLocation"), QStringLiteral("x"));
        QWidget *target = dialog->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        // The widget that gets the focus need not be the one asked: a tab widget hands it on to
        // its tab bar. The key goes to the real holder, as it would from a keyboard.
        QWidget *receiver = QApplication::focusWidget();
        QVERIFY(receiver);
        MessageBoxScript::queue(vbCancel);
        QTest::keyClick(receiver, Qt::Key_Escape);
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QVERIFY(frmSettings::exists());
    }

    // A pick leaves the current folder where it was, through Cancel on the
    // settings too, so the next picker opens where the last one did.
    void pickersKeepTheCurrentFolder()
    {
        const QString before = QDir::currentPath();
        QTemporaryDir elsewhere;
        QVERIFY(QDir().mkpath(elsewhere.filePath(QStringLiteral("db"))));
        // The file and its folder really exist, so a picker that changed the current folder to
        // that of the pick would succeed and be noticed.
        QVERIFY(testing::writeFile(elsewhere.filePath(QStringLiteral("db/office.sqlite")), ""));
        frmSettings *dialog = open();
        DialogScript::queueChoice(elsewhere.filePath(QStringLiteral("db/office.sqlite")));
        click(dialog, "btnDbName");
        QCOMPARE(QDir::currentPath(), before);
        DialogScript::queueChoice(elsewhere.filePath(QStringLiteral("db")));
        click(dialog, "btnDefaultFolder");
        QCOMPARE(QDir::currentPath(), before);
        click(dialog, "btnCancel");
        QTRY_VERIFY(!frmSettings::exists());
        QCOMPARE(QDir::currentPath(), before);

        dialog = open();
        // No choice is queued for this third picker, so it ends as if the user had cancelled it.
        click(dialog, "btnDbName");  // cancelled
        const auto shown = DialogScript::takeShown();
        // Entry 0 is the database picker, 1 the folder picker and 2 the picker of the reopened
        // dialog. The last two come after a pick elsewhere and must still start in the first
        // folder.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[1].folder, before);
        QCOMPARE(shown[2].folder, before);
    }

    void defaultFolderIsPicked()
    {
        frmSettings *dialog = open();
        DialogScript::queueChoice(QStringLiteral("/home/docs"));
        click(dialog, "btnDefaultFolder");
        QCOMPARE(control<QLineEdit>(dialog, "visidok")->text(), QStringLiteral("/home/docs"));
        // value(0) gives an empty entry when no picker was shown, so the comparison fails cleanly
        // instead of reading past the end of the list.
        QCOMPARE(DialogScript::takeShown().value(0).title, QStringLiteral("Select the Default Folder for new documents"));
        click(dialog, "btnOk");
        QTRY_VERIFY(!frmSettings::exists());
        QCOMPARE(iniValue("AllDocs"), QStringLiteral("/home/docs"));
    }

    void startingSizeShowsEveryControl_data() { testing::addFontScaleRows(); }
    // Opens with every tab caption whole (no scroll arrows) and every
    // control whole on each page.
    void startingSizeShowsEveryControl()
    {
        QFETCH(double, fontScale);
        // Must stand before open(), so that the dialog is laid out with the scaled font; it stays
        // in force to the end of the test.
        const testing::ScaledFont font(fontScale);
        frmSettings *dialog = open();
        PM_VERIFY_WHOLE(dialog);
        const QTabBar *tabs = control<QTabWidget>(dialog, "SSTab1")->tabBar();
        QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("File Name"));
        // QTabBar keeps its scroll arrows as tool button children and shows them only when the
        // tabs do not fit, so a visible one means the starting width is too small.
        for (const QToolButton *arrow : tabs->findChildren<QToolButton *>())
            QVERIFY(!arrow->isVisible());
    }
};

PM_TEST(FrmSettingsTest)
#include "test_frmsettings.moc"
