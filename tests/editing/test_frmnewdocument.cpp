/*
 * Checks the new-document dialog from opening to the stored row: the index it proposes, the files
 * it makes from templates, its reminders, and how it is reached from the main window. A test fills
 * a register, sets the selected category through openFrom, works the controls by name and then
 * reads the tables, the options and the folder. Two counters run through the tests: TodayNumber,
 * which moves when OK stores a document, and FileNumber, which moves when a file is made. Message
 * boxes, file dialogs and started programs are recorded, so answers must be queued before the
 * click that needs them.
 */
#include "support/testmain.h"

#include "docfixture.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/providers.h"
#include "support/wholecontrols.h"

#include "browser/form2.h"
#include "core/database.h"
#include "core/selection.h"
#include "core/windowcommands.h"
#include "editing/frmnewdocument.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "platform/office.h"
#include "platform/runtime.h"
#include "platform/toolbar.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace docfixture;

namespace {
// Created .doc, .xls and .ppt files must begin with these eight bytes, which shows that a file is
// more than an empty one with the right name.
const QByteArray kOleMagic = QByteArray::fromHex("d0cf11e0a1b11ae1");

// Looks the control up in the current dialog on each call, so a pointer from it must not be used
// after that dialog has closed. The default QWidget is enough where a test just sends keys.
template <typename T = QWidget>
T *control(const QString &name)
{
    return testing::control<T>(frmNewDocument::instance(), name);
}

// Serves the single-line boxes. txtFields(6), the notes, is a QPlainTextEdit and has to be fetched
// with that type.
QString text(const QString &name) { return control<QLineEdit>(name)->text(); }

void choose(const QString &comboName, const QString &entry)
{
    testing::choose(control<QComboBox>(comboName), entry);
}

using testing::settle;

// Runs action once the dialog is up as the modal window.
void whenModal(const std::function<void()> &action)
{
    // Call this before the statement that opens the dialog, because that statement blocks until
    // the dialog closes. The timer then fires inside the dialog's own event loop, and it tries
    // again every 10 ms until the dialog is the active modal window. The action is captured by
    // value, so it survives from one try to the next.
    QTimer::singleShot(10, [action] {
        if (frmNewDocument::exists() && QApplication::activeModalWidget() == frmNewDocument::instance())
            action();
        else
            whenModal(action);
    });
}

void typeKeys(const QString &keys)
{
    // The focus is looked up again for each character, because the first key typed into a grid
    // cell can open an editor that takes over the focus. toLatin1() turns a character outside
    // Latin-1 into 0, so the text must be plain.
    for (const QChar c : keys)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}
}

// Tests for one engine keep their register in m_reg; those that run over the providers use a local
// reg instead. Throughout, the dialog's today is 23 November 2001, which is why the expected
// indexes contain 20011123.
class NewDocumentTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<testing::TestRegister> m_reg;
    // Also the folder of the Agreements category, so files made for that category land here.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Launcher::Recorder> m_opener;
    // The three keys are set by fillRegister, which therefore has to run before they are passed to
    // openFrom.
    qint32 m_agr = 0;
    qint32 m_contracts = 0;
    qint32 m_letters = 0;

    // Categories Agreements (AGR, with subcategories) and Letters (LT); the
    // day counter at 5 for today.
    void fillRegister(testing::TestRegister &reg)
    {
        // Agreements has a folder and Letters has none, so the tests that make a file use
        // Agreements.
        m_agr = reg.addCategory(QStringLiteral("Agreements"), QStringLiteral("AGR"),
                                {{QStringLiteral("DokKategDaug"), m_folder->path()}});
        m_contracts = reg.addSubCategory(m_agr, QStringLiteral("Contracts 2001"));
        reg.addSubCategory(m_agr, QStringLiteral("Leases"));
        m_letters = reg.addCategory(QStringLiteral("Letters"), QStringLiteral("LT"));
        reg.addSubCategory(m_letters, QStringLiteral("Private"));
        // The next index therefore ends in /5, and a stored document moves the option on to 6.
        setOption(QStringLiteral("TodayNumber"), QStringLiteral("5"));
    }

    frmNewDocument &openFrom(qint32 category, qint32 subCategory)
    {
        // The globals come before instance(), because the dialog takes its starting category from
        // them. 0 stands for nothing selected, as when it is opened from the root node.
        glCategoryID = category;
        glSubCategoryID = subCategory;
        frmNewDocument &dialog = *frmNewDocument::instance();
        // Shown without blocking, so the test goes on working the controls. The modal way in has
        // tests of its own at the end.
        dialog.show();
        return dialog;
    }

    qint32 documents(testing::TestRegister &reg)
    {
        return reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Documents")).toInt();
    }

private slots:
    void init()
    {
        freshOptions();
        resetSelectionState();
        m_folder = std::make_unique<QTemporaryDir>();
        m_opener = std::make_unique<Launcher::Recorder>();
        MessageBoxScript::begin();
        DialogScript::begin();
    }
    void cleanup()
    {
        // Closed with Cancel while the scripts are still active, so a message box on the way out
        // is recorded instead of waiting for a user.
        if (frmNewDocument::exists())
            control<QPushButton>(QStringLiteral("cmdCancel"))->click();
        settle();
        DialogScript::end();
        MessageBoxScript::end();
        m_opener.reset();
        // The register is released after the dialog has closed and pending events have run, so
        // nothing still on screen reads from it.
        m_reg.reset();
    }

    void openedFromSubcategoryNode()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        frmNewDocument &dialog = openFrom(m_agr, m_contracts);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New Document"));
        auto *tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
        QCOMPARE(QStringList({tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
                 QStringList({"General", "Tickler", "Notes"}));
        QCOMPARE(control<QComboBox>(QStringLiteral("cmbCategory"))->currentText(), QStringLiteral("Agreements"));
        QCOMPARE(control<QComboBox>(QStringLiteral("cmbSubCategory"))->currentText(), QStringLiteral("Contracts 2001"));
        // Built from the category's mnemonic, today's date and the day counter: AGR, 20011123 and
        // 5.
        QCOMPARE(text(QStringLiteral("txtFields(3)")), QStringLiteral("AGR-20011123/5"));
        QVERIFY(control<QRadioButton>(QStringLiteral("Option(1)"))->isChecked());
        // Box 7 carries the number of the chosen option button, here 1.
        QCOMPARE(text(QStringLiteral("txtFields(7)")), QStringLiteral("1"));
        // The expected text goes through DateText as well, so the check does not depend on how
        // dates are written.
        QCOMPARE(text(QStringLiteral("txtFields(1)")), Runtime::DateText(QDate(2001, 11, 23)));
        QCOMPARE(text(QStringLiteral("txtFields(2)")), Runtime::DateText(QDate(2001, 11, 23)));
        auto *grid = control<QTableView>(QStringLiteral("grdTickler"));
        // The model has four columns, of which 0 and 2 are hidden. Date and Text are therefore
        // columns 1 and 3, and the tests below address cells by those numbers.
        QVERIFY(grid->isColumnHidden(0) && grid->isColumnHidden(2));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Date"));
        QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Text"));
        // Opening just proposes number 5; the counter must not move until a document is stored.
        QCOMPARE(option(QStringLiteral("TodayNumber")), QStringLiteral("5"));
    }

    // Senders and categories in name order, without regard to case, with
    // the national letters beside their plain ones.
    void combosListNamesInNameOrder_data() { testing::addProviderRows(); }
    void combosListNamesInNameOrder()
    {
        PM_TEST_REGISTER(reg);
        fillRegister(reg);
        // Added out of order on purpose. Sorted by plain character codes, the two accented names
        // would come after Zorro; the expected order puts them between Adams and Zorro, compared
        // with each other by their next letters.
        for (const char *name : {"Zorro", "\u0104\u017Euolas", "\u0105sotis", "Adams"})
            reg.addContact(QString::fromUtf8(name));
        reg.addCategory(QStringLiteral("beta"));
        reg.addCategory(QStringLiteral("\u0104\u017Euolai"));
        openFrom(0, 0);
        QCOMPARE(testing::comboTexts(control<QComboBox>(QStringLiteral("cmbSender"))),
                 (QStringList{"Adams", "\u0105sotis", "\u0104\u017Euolas", "Zorro"}));
        // With plain character codes the lower-case beta would come after Letters; ignoring case,
        // it comes before.
        QCOMPARE(testing::comboTexts(control<QComboBox>(QStringLiteral("cmbCategory"))),
                 (QStringList{"Agreements", "\u0104\u017Euolai", "beta", "Letters"}));
    }

    // At its starting size, under the default font and one half larger,
    // every control of every page is whole, the index shows all its text,
    // and a category can be chosen from the root node.
    void startingSizeShowsEveryControl_data() { testing::addFontScaleRows(); }
    void startingSizeShowsEveryControl()
    {
        QFETCH(double, fontScale);
        const testing::ScaledFont font(fontScale);
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        frmNewDocument &dialog = openFrom(0, 0);
        // Sizes and positions are final once the window is on screen, so the measuring has to wait
        // for that.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        PM_VERIFY_WHOLE(&dialog);

        auto *category = control<QComboBox>(QStringLiteral("cmbCategory"));
        // Asks the dialog which child lies at the middle of the combo box. The answer must be the
        // box or something inside it, or another control covers it and takes the clicks.
        const QPoint centre = category->mapTo(&dialog, category->rect().center());
        QWidget *hit = dialog.childAt(centre);
        QVERIFY(hit == category || category->isAncestorOf(hit));
        QTest::mouseClick(category, Qt::LeftButton);
        // The click may have opened the list. It is closed first so that the Down key goes to the
        // box itself.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        category->setFocus();
        // Nothing is selected yet, so one step down lands on the first entry, Agreements.
        QTest::keyClick(category, Qt::Key_Down);
        QCOMPARE(category->currentText(), QStringLiteral("Agreements"));
        auto *index = control<QLineEdit>(QStringLiteral("txtFields(3)"));
        index->setText(QStringLiteral("GR-20261219/1"));
        // The width inside the frame, less both text margins, is what the text can use. The sample
        // index has to be narrower than that by more than 4 pixels.
        const int room = index->contentsRect().width() - index->textMargins().left() - index->textMargins().right();
        QVERIFY2(index->fontMetrics().horizontalAdvance(index->text()) < room - 4, qPrintable(QString::number(room)));

        // A reminder's date stays on one line, whole.
        auto *grid = control<QTableView>(QStringLiteral("grdTickler"));
        // With word wrap on, a date that is too wide would break over two lines instead of showing
        // up as a narrow column.
        QVERIFY(!grid->wordWrap());
        const QString date = Runtime::DateText(QDate(2026, 12, 28));
        QVERIFY(grid->columnWidth(1) > grid->fontMetrics().horizontalAdvance(date));
    }

    void openedFromRootThenCategoryChangedTwice()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        openFrom(0, 0);
        auto *category = control<QComboBox>(QStringLiteral("cmbCategory"));
        auto *subCategory = control<QComboBox>(QStringLiteral("cmbSubCategory"));
        QCOMPARE(category->currentIndex(), -1);
        // Without a category there is no mnemonic, so no index is proposed.
        QCOMPARE(text(QStringLiteral("txtFields(3)")), QString());
        QVERIFY(control<QRadioButton>(QStringLiteral("Option(1)"))->isChecked());

        choose(QStringLiteral("cmbCategory"), QStringLiteral("Agreements"));
        // The category brings its own list, Contracts 2001 and Leases, but none of them is
        // selected for the user.
        QCOMPARE(subCategory->count(), 2);
        QCOMPARE(subCategory->currentIndex(), -1);
        QCOMPARE(text(QStringLiteral("txtFields(3)")), QStringLiteral("AGR-20011123/5"));

        choose(QStringLiteral("cmbSubCategory"), QStringLiteral("Leases"));
        // An index typed by hand does not survive the next change of category, which puts a new
        // proposal in its place.
        control<QLineEdit>(QStringLiteral("txtFields(3)"))->setText(QStringLiteral("typed"));
        choose(QStringLiteral("cmbCategory"), QStringLiteral("Letters"));
        // Down from 2 to 1: the entries of Agreements must go, not be joined by those of Letters.
        QCOMPARE(subCategory->count(), 1);
        QCOMPARE(subCategory->itemText(0), QStringLiteral("Private"));
        QCOMPARE(subCategory->currentIndex(), -1);
        QCOMPARE(text(QStringLiteral("txtFields(3)")), QStringLiteral("LT-20011123/5"));
        // Two indexes were proposed and both used 5, so a proposal does not use up a number.
        QCOMPARE(option(QStringLiteral("TodayNumber")), QStringLiteral("5"));
    }

    void createWithChecksCategoryAndDescription()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        openFrom(0, 0);
        // The category is checked before the description. Both are missing here, yet the message
        // speaks of the category alone.
        control<QPushButton>(QStringLiteral("cmdWord"))->click();
        choose(QStringLiteral("cmbCategory"), QStringLiteral("Agreements"));
        // Now the category is there and the description is the next thing missing. No subcategory
        // is chosen, and that is not complained about.
        control<QPushButton>(QStringLiteral("cmdExcel"))->click();
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text, QStringLiteral("Select any Category, please!"));
        QCOMPARE(shown[0].title, QStringLiteral("Unable to create a New Word Document"));
        QCOMPARE(shown[0].style, int(vbOKOnly | vbExclamation));
        QCOMPARE(shown[1].text, QStringLiteral("Document Description Required!"));
        QCOMPARE(shown[1].title, QStringLiteral("Unable to create a New Excel Document"));
        // The option is stored with a leading space, so the comparison needs it too. It is still
        // at 1 because neither click made a file.
        QCOMPARE(option(QStringLiteral("FileNumber")), QStringLiteral(" 1"));
    }

    void wordWithTheCategoryTemplate()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        const QString source = m_folder->filePath(QStringLiteral("letter.fodt"));
        // The one paragraph, Dear committee, is the mark that is looked for in the finished
        // document, to prove that the template was used.
        QVERIFY(testing::writeFile(source, R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text><text:p>Dear committee</text:p></office:text></office:body>
</office:document>
)"));
        const QString templatePath = m_folder->filePath(QStringLiteral("letter.dot"));
        // The conversion needs LibreOffice on the machine that runs the test.
        Office::convert(source, templatePath);
        m_reg->db().execute(QStringLiteral("UPDATE tbl_Document_Categories SET DokTemplates = ? WHERE KategID = ")
                                + QString::number(m_agr),
                            {templatePath});

        openFrom(m_agr, 0);
        const QString cwd = QDir::currentPath();
        QTest::keyClicks(control(QStringLiteral("txtFields(4)")), QStringLiteral("Lease of the hall"));
        control<QPushButton>(QStringLiteral("cmdWord"))->click();
        // The name is the mnemonic, the file number filled up to five digits and the extension of
        // the button's program: AGR, 00001, .doc.
        const QString expected = m_folder->filePath(QStringLiteral("AGR00001.doc"));
        QCOMPARE(text(QStringLiteral("txtFields(5)")), expected);
        QVERIFY(testing::readFile(expected).startsWith(kOleMagic));
        // The new file is binary, so it is converted to plain text before its wording is searched.
        Office::convert(expected, m_folder->filePath(QStringLiteral("check.txt")));
        QVERIFY(testing::readFile(m_folder->filePath(QStringLiteral("check.txt"))).contains("Dear committee"));
        QCOMPARE(m_opener->started().size(), 1);
        // Making a file must not leave the process in another folder, which would change what
        // relative paths mean.
        QCOMPARE(QDir::currentPath(), cwd);

        // A file is attached: the buttons do nothing more.
        control<QPushButton>(QStringLiteral("cmdPower"))->click();
        control<QPushButton>(QStringLiteral("cmdWord"))->click();
        QCOMPARE(text(QStringLiteral("txtFields(5)")), expected);
        // Three clicks, one file: the number went from 1 to 2 and no further.
        QCOMPARE(option(QStringLiteral("FileNumber")), QStringLiteral(" 2"));
        QVERIFY(MessageBoxScript::shown().isEmpty());
    }

    void subcategoryTemplateAndFolderComeFirst()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        // This file is never created, so the template lookup has to fail.
        const QString missing = m_folder->filePath(QStringLiteral("sub.xlt"));
        const QString subFolder = m_folder->filePath(QStringLiteral("contracts"));
        QVERIFY(QDir().mkpath(subFolder));
        m_reg->db().execute(QStringLiteral("UPDATE tbl_Sub_Categories SET SubDokTemplatesExel = ?, SubPathToFiles = ? "
                                           "WHERE SubKategID = ") + QString::number(m_contracts),
                            {missing, subFolder});
        openFrom(m_agr, m_contracts);
        control<QLineEdit>(QStringLiteral("txtFields(4)"))->setText(QStringLiteral("Rent"));
        // The warning about the template comes up during the click, so its answer must be waiting.
        MessageBoxScript::queue(vbOK);
        control<QPushButton>(QStringLiteral("cmdExcel"))->click();
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        // The message names the subcategory's template, which shows that this is the one that was
        // looked for.
        QVERIFY(shown[0].text.startsWith(QStringLiteral("Can't achieve desired template ") + missing + "."));
        // After OK the workbook is made all the same, without the template, and in the
        // subcategory's folder rather than in the category's.
        QCOMPARE(text(QStringLiteral("txtFields(5)")), subFolder + QStringLiteral("/AGR00001.xls"));
        QVERIFY(testing::readFile(subFolder + QStringLiteral("/AGR00001.xls")).startsWith(kOleMagic));
    }

    // A chosen subcategory without a template of its own does not fall back
    // to the category's (Word would warn of the missing one); the PowerPoint
    // button has its own title and goes on without its missing template.
    void powerPointAndNoFallBackToTheCategoryTemplate()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        // Neither file exists. A warning about one of them would therefore show that its path had
        // been tried.
        m_reg->db().execute(QStringLiteral("UPDATE tbl_Document_Categories SET DokTemplates = ?, "
                                           "DokTemplatesPowPoint = ? WHERE KategID = ")
                                + QString::number(m_agr),
                            {m_folder->filePath(QStringLiteral("gone.dot")), m_folder->filePath(QStringLiteral("gone.pot"))});

        openFrom(0, 0);
        control<QPushButton>(QStringLiteral("cmdPower"))->click();
        auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Select any Category, please!"));
        QCOMPARE(shown[0].title, QStringLiteral("Unable to create a New PowerPoint Document"));
        control<QPushButton>(QStringLiteral("cmdCancel"))->click();
        // Pending events run before the next openFrom, so that it gets a new dialog and not the
        // one that is closing.
        settle();

        openFrom(m_agr, m_contracts);
        control<QLineEdit>(QStringLiteral("txtFields(4)"))->setText(QStringLiteral("Rent"));
        control<QPushButton>(QStringLiteral("cmdWord"))->click();
        // The category's missing template would have brought up a warning, so silence means it was
        // not tried.
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        // The folder, unlike the template, does come from the category when the subcategory has
        // none.
        QCOMPARE(text(QStringLiteral("txtFields(5)")), m_folder->filePath(QStringLiteral("AGR00001.doc")));
        control<QPushButton>(QStringLiteral("cmdCancel"))->click();
        settle();

        // With no subcategory the category's own template path counts, so the missing PowerPoint
        // file is looked at here and still brings no message.
        openFrom(m_agr, 0);
        control<QLineEdit>(QStringLiteral("txtFields(4)"))->setText(QStringLiteral("Slides"));
        control<QPushButton>(QStringLiteral("cmdPower"))->click();
        QVERIFY(MessageBoxScript::takeShown().isEmpty());
        // Number 2, although the dialog that made AGR00001.doc was cancelled: a file number is
        // used up as soon as its file is made.
        const QString made = m_folder->filePath(QStringLiteral("AGR00002.ppt"));
        QCOMPARE(text(QStringLiteral("txtFields(5)")), made);
        QVERIFY(testing::readFile(made).startsWith(kOleMagic));
    }

    void officeFailuresAreShownOthersAreNot()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        openFrom(m_agr, 0);
        control<QLineEdit>(QStringLiteral("txtFields(4)"))->setText(QStringLiteral("Rent"));
        QTemporaryDir emptyBin;
        const QByteArray savedPath = qgetenv("PATH");
        // With PATH pointing at an empty folder, LibreOffice cannot be found. The old value is put
        // back straight after the click, before any check can leave the test and let the change
        // reach later ones.
        qputenv("PATH", emptyBin.path().toLocal8Bit());
        control<QPushButton>(QStringLiteral("cmdWord"))->click();
        qputenv("PATH", savedPath);
        auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.contains(QStringLiteral("LibreOffice is not installed")));
        QCOMPARE(shown[0].title, QStringLiteral("Unable to create a New Word Document"));
        // The path box stays empty after a failure, so the buttons remain usable and the user can
        // try again.
        QCOMPARE(text(QStringLiteral("txtFields(5)")), QString());

        // A category gone from the register: the lookup fails, silently.
        m_reg->db().execute(QStringLiteral("DELETE FROM tbl_Sub_Categories"));
        m_reg->db().execute(QStringLiteral("DELETE FROM tbl_Document_Categories"));
        control<QPushButton>(QStringLiteral("cmdWord"))->click();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QCOMPARE(text(QStringLiteral("txtFields(5)")), QString());
    }

    void addExistingReplacesThePath()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        openFrom(m_agr, 0);
        const QString cwd = QDir::currentPath();
        // The file is not there; the dialog takes over the chosen path as text.
        DialogScript::queueChoice(m_folder->filePath(QStringLiteral("first.pdf")));
        control<QPushButton>(QStringLiteral("cmdAddExisting"))->click();
        QCOMPARE(text(QStringLiteral("txtFields(5)")), m_folder->filePath(QStringLiteral("first.pdf")));
        DialogScript::queueChoice(m_folder->filePath(QStringLiteral("second.odt")));
        control<QPushButton>(QStringLiteral("cmdAddExisting"))->click();
        QCOMPARE(text(QStringLiteral("txtFields(5)")), m_folder->filePath(QStringLiteral("second.odt")));
        // Nothing is queued this time, and an empty queue counts as a cancelled dialog. The
        // earlier choice must stay in the box.
        control<QPushButton>(QStringLiteral("cmdAddExisting"))->click();  // cancelled
        QCOMPARE(text(QStringLiteral("txtFields(5)")), m_folder->filePath(QStringLiteral("second.odt")));
        const auto shown = DialogScript::takeShown();
        // The cancelled dialog was shown too, so it is in the record with the two others.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].title, QStringLiteral("Select Document"));
        QCOMPARE(shown[0].filters.size(), 1);
        QCOMPARE(QDir::currentPath(), cwd);
    }

    void okStoresTheRowAndItsReminders_data() { testing::addProviderRows(); }
    void okStoresTheRowAndItsReminders()
    {
        PM_TEST_REGISTER(reg);
        fillRegister(reg);
        const qint32 adams = reg.addContact(QStringLiteral("Adams"));
        reg.addContact(QStringLiteral("Zorro"));
        frmNewDocument &dialog = openFrom(m_agr, m_contracts);
        // Focus is given to the active window. Until this dialog is active, focusWidget() could
        // return null or a widget elsewhere, and the typed keys would miss the grid.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        QTest::keyClicks(control(QStringLiteral("txtFields(4)")), QStringLiteral("Lease of the hall"));
        choose(QStringLiteral("cmbSender"), QStringLiteral("Adams"));
        // Option(3) must come back as KryptisID 3 in the stored row.
        control<QRadioButton>(QStringLiteral("Option(3)"))->click();
        control<QPlainTextEdit>(QStringLiteral("txtFields(6)"))->setPlainText(QStringLiteral("Signed twice"));
        DialogScript::queueChoice(QStringLiteral("/srv/docs/lease.pdf"));
        control<QPushButton>(QStringLiteral("cmdAddExisting"))->click();

        // Two reminders typed into the grid: Enter goes from date to text,
        // and from text to the next row's date.
        auto *grid = control<QTableView>(QStringLiteral("grdTickler"));
        // The grid is on the second page, and a widget on a page that is not showing cannot take
        // the focus.
        control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 1));
        typeKeys(QStringLiteral("2001.12.01"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // From column 1 straight to 3, past the hidden column 2.
        QCOMPARE(grid->currentIndex().column(), 3);
        typeKeys(QStringLiteral("Pay the rent"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The second row was not filled in before; Enter at the end of the first must offer it.
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, 1));
        typeKeys(QStringLiteral("2002.01.15"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeKeys(QStringLiteral("Renew"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        control<QPushButton>(QStringLiteral("cmdOK"))->click();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(!frmNewDocument::exists());

        QSqlQuery row = reg.db().query(QStringLiteral(
            "SELECT RastasID, DokGavSiuntData, DokRegistracData, DokRegistracIndeksas, DokAntraste, DokPastaba, "
            "RastoKel, ContactID, KategID, SubKategID, KryptisID FROM tbl_Documents"));
        QVERIFY(row.next());
        const qint32 id = row.value(0).toInt();
        // Both dates are stored with the time at midnight, so a day has one value in the table.
        QCOMPARE(Db::toDateTime(row.value(1)), QDateTime(QDate(2001, 11, 23), QTime(0, 0)));
        QCOMPARE(Db::toDateTime(row.value(2)), QDateTime(QDate(2001, 11, 23), QTime(0, 0)));
        QCOMPARE(row.value(3).toString(), QStringLiteral("AGR-20011123/5"));
        QCOMPARE(row.value(4).toString(), QStringLiteral("Lease of the hall"));
        QCOMPARE(row.value(5).toString(), QStringLiteral("Signed twice"));
        QCOMPARE(row.value(6).toString(), QStringLiteral("/srv/docs/lease.pdf"));
        // The row keeps the contact's key, not the name that was chosen in the box.
        QCOMPARE(row.value(7).toInt(), adams);
        QCOMPARE(row.value(8).toInt(), m_agr);
        QCOMPARE(row.value(9).toInt(), m_contracts);
        QCOMPARE(row.value(10).toInt(), 3);
        QVERIFY(!row.next());

        QSqlQuery reminders = reg.db().query(
            QStringLiteral("SELECT RastasID, TicklerDate, TicklerText FROM tbl_Tickler ORDER BY TicklerDate"));
        QVERIFY(reminders.next());
        // The document had no key yet while the reminders were typed, so OK has to give them the
        // key of the row it has just stored.
        QCOMPARE(reminders.value(0).toInt(), id);
        QCOMPARE(Db::toDateTime(reminders.value(1)).date(), QDate(2001, 12, 1));
        QCOMPARE(reminders.value(2).toString(), QStringLiteral("Pay the rent"));
        QVERIFY(reminders.next());
        QCOMPARE(reminders.value(0).toInt(), id);
        QCOMPARE(Db::toDateTime(reminders.value(1)).date(), QDate(2002, 1, 15));
        QCOMPARE(reminders.value(2).toString(), QStringLiteral("Renew"));
        QVERIFY(!reminders.next());

        // One document moves the counter by one, from 5 to 6, however many reminders go with it.
        QCOMPARE(option(QStringLiteral("TodayNumber")), QStringLiteral("6"));
    }

    void cancelKeepsTheFileAndStoresNothing()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        frmNewDocument &dialog = openFrom(m_agr, 0);
        control<QLineEdit>(QStringLiteral("txtFields(4)"))->setText(QStringLiteral("Rent"));
        control<QPushButton>(QStringLiteral("cmdWord"))->click();
        const QString made = text(QStringLiteral("txtFields(5)"));
        QVERIFY(QFile::exists(made));
        // Escape must do the same as Cancel, even with a description typed and a file already
        // made.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!frmNewDocument::exists());
        // Pending events run before the folder is checked, so a removal put off until after
        // closing would be noticed.
        settle();
        QVERIFY(QFile::exists(made));
        QCOMPARE(documents(*m_reg), 0);
        QCOMPARE(option(QStringLiteral("TodayNumber")), QStringLiteral("5"));

        openFrom(m_agr, 0);
        // Nothing was stored, so number 5 is free and is proposed again.
        QCOMPARE(text(QStringLiteral("txtFields(3)")), QStringLiteral("AGR-20011123/5"));
        QCOMPARE(text(QStringLiteral("txtFields(5)")), QString());
    }

    void secondOkOfTheDayGetsTheNextCounter()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        // The stored day differs from today, so the 5 set by fillRegister no longer counts and
        // numbering starts at 1.
        setOption(QStringLiteral("Date"), QStringLiteral("2001 11 22"));  // yesterday: the counter starts again
        for (int i = 0; i < 2; ++i) {
            openFrom(m_letters, 0);
            control<QPushButton>(QStringLiteral("cmdOK"))->click();
            settle();
        }
        // Sorted by key, the rows come in the order in which they were stored: /1 first, then /2.
        QSqlQuery rows = m_reg->db().query(
            QStringLiteral("SELECT DokRegistracIndeksas, DokAntraste, RastoKel FROM tbl_Documents ORDER BY RastasID"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("LT-20011123/1"));
        QVERIFY(rows.value(1).isNull() && rows.value(2).isNull());  // OK checks nothing
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("LT-20011123/2"));
        // Always the next number to give out, so 3 after two documents.
        QCOMPARE(option(QStringLiteral("TodayNumber")), QStringLiteral("3"));
    }

    void failedOkStoresNothingAndStaysOpen()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        openFrom(m_agr, 0);
        auto *grid = control<QTableView>(QStringLiteral("grdTickler"));
        // The first reminder is good and the second has a date that cannot be read. The failure
        // thus comes when part of the work may already be done, and all of it has to be undone.
        grid->model()->setData(grid->model()->index(0, 1), QStringLiteral("2001.12.01"));
        grid->model()->setData(grid->model()->index(0, 3), QStringLiteral("fine"));
        grid->model()->setData(grid->model()->index(1, 1), QStringLiteral("no date"));
        grid->model()->setData(grid->model()->index(1, 3), QStringLiteral("broken"));
        control<QPushButton>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QVERIFY(frmNewDocument::exists());
        QCOMPARE(documents(*m_reg), 0);
        // The good first reminder must not stay behind either.
        QCOMPARE(m_reg->db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Tickler")).toInt(), 0);
        QCOMPARE(option(QStringLiteral("TodayNumber")), QStringLiteral("5"));

        // Correcting the one bad cell is enough. The rest of the typing is still there, and the
        // second OK stores one document with both reminders.
        grid->model()->setData(grid->model()->index(1, 1), QStringLiteral("2001.12.02"));
        control<QPushButton>(QStringLiteral("cmdOK"))->click();
        QVERIFY(!frmNewDocument::exists());
        QCOMPARE(documents(*m_reg), 1);
        QCOMPARE(m_reg->db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Tickler")).toInt(), 2);
        QCOMPARE(option(QStringLiteral("TodayNumber")), QStringLiteral("6"));
    }

    void enterMovesToTheNextField()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        frmNewDocument &dialog = openFrom(m_agr, 0);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *description = control<QLineEdit>(QStringLiteral("txtFields(4)"));
        description->setFocus();
        QTest::keyClick(description, Qt::Key_Return);
        // Which control comes next is left open; the focus just has to leave the description.
        QVERIFY(QApplication::focusWidget() != description);
        QVERIFY(frmNewDocument::exists());
        // Had Enter pressed OK, the dialog would have closed and a row would be stored.
        QCOMPARE(documents(*m_reg), 0);
    }

    void droppedFileShownModally()
    {
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        glCategoryID = m_agr;
        // showWindow finds the dialog by name, so the name has to be registered first.
        frmNewDocument::registerCommand();
        // Set up before showWindow, which does not return until the dialog has closed.
        whenModal([] {
            control<QLineEdit>(QStringLiteral("txtFields(4)"))->setText(QStringLiteral("Scan"));
            // The dropped file is already attached, so this click must do nothing. That is why no
            // program is started and the file number stays at 1 below.
            control<QPushButton>(QStringLiteral("cmdWord"))->click();
            control<QPushButton>(QStringLiteral("cmdOK"))->click();
        });
        QVERIFY(showWindow(QStringLiteral("frmNewDocument"), nullptr, QStringLiteral("/srv/in/scan 1.pdf")));
        QVERIFY(!frmNewDocument::exists());
        QVERIFY(m_opener->started().isEmpty());
        QCOMPARE(m_reg->db().scalar(QStringLiteral("SELECT RastoKel FROM tbl_Documents")).toString(),
                 QStringLiteral("/srv/in/scan 1.pdf"));
        QCOMPARE(option(QStringLiteral("FileNumber")), QStringLiteral(" 1"));
    }

    void mainWindowCommandsOpenItModally_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("File > New Document") << "mnuNew";
        QTest::newRow("category pop-up") << "mnuPopCatNewDoc";
        QTest::newRow("toolbar") << "btnNewDocument";
    }
    void mainWindowCommandsOpenItModally()
    {
        QFETCH(QString, command);
        m_reg = std::make_unique<testing::TestRegister>(QStringLiteral("SQLite"));
        fillRegister(*m_reg);
        frmNewDocument::registerCommand();
        Form2 form;
        form.show();
        // Clears whatever the main window may have shown while opening, so the record starts
        // empty.
        MessageBoxScript::takeShown();
        bool modalOverForm = false;
        // Capturing by reference works because trigger() does not return until the modal dialog
        // has closed, so form and modalOverForm outlive the action.
        whenModal([&] {
            modalOverForm = frmNewDocument::instance()->parentWidget() == &form;
            control<QPushButton>(QStringLiteral("cmdCancel"))->click();
        });
        // Names that begin with btn belong to the toolbar, the other two to the menus.
        if (command.startsWith(QLatin1String("btn")))
            form.Toolbar1()->button(command)->trigger();
        else
            form.menuItem(command)->trigger();
        // Starts out false, so this also fails if the command opened no dialog and the action
        // never ran.
        QVERIFY(modalOverForm);
        QVERIFY(!frmNewDocument::exists());
        settle();
    }
};

PM_TEST(NewDocumentTest)
#include "test_frmnewdocument.moc"
