/*
 * Drives the document details dialog frmNew through its real widgets and checks three results:
 * what the controls show, which message boxes appear, and what ends up in the register's tables.
 * Each test fills a test register, which also selects the document in the shared selection
 * globals, and only then opens the dialog, because frmNew finds its document through them. Answers
 * to message boxes are queued before the action that raises them. The dialog is a single instance,
 * so the helpers look controls up by name on that instance, and cleanup closes whatever a test
 * leaves open.
 */
#include "support/testmain.h"

#include "docfixture.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/dialogs.h"
#include "support/providers.h"
#include "support/wholecontrols.h"

#include "core/selection.h"
#include "core/windowcommands.h"
#include "editing/frmnew.h"
#include "platform/appfolders.h"
#include "platform/datepicker.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace docfixture;

namespace {
// Looks the control up on the current frmNew instance. instance() makes a dialog when there is
// none, so calling this after a close brings up a new one; check frmNew::exists() first wherever
// the dialog may be gone.
template <typename T = QWidget>
T *control(const QString &name)
{
    return testing::control<T>(frmNew::instance(), name);
}

// Covers the single-line fields only. Index 12 is a QPlainTextEdit under the same naming scheme,
// so the tests fetch that one through control() with its own type.
QLineEdit *box(int index) { return control<QLineEdit>(QStringLiteral("txtFields(%1)").arg(index)); }
// Index 0 saves pending edits and closes if the save succeeds, 1 closes, and 2 is Apply, which
// saves and keeps the dialog open.
QPushButton *button(int index) { return control<QPushButton>(QStringLiteral("cmdButton(%1)").arg(index)); }
void escape() { QTest::keyClick(frmNew::instance(), Qt::Key_Escape); }
using testing::settle;

void choose(const QString &comboName, const QString &entry)
{
    testing::choose(control<QComboBox>(comboName), entry);
}

// The cast is unchecked: it relies on the grid holding the table model directly, with no proxy
// model between them.
QSqlTableModel *reminders() { return static_cast<QSqlTableModel *>(control<QTableView>(QStringLiteral("grdTickler"))->model()); }

// Types into a reminder cell as the grid's editor does.
void setReminder(int row, const QString &column, const QVariant &value)
{
    // A misspelt column gives fieldIndex -1 and so an invalid index, which makes the check fail.
    // That failure returns from this helper only; the calling test runs on, already marked as
    // failed.
    QSqlTableModel *model = reminders();
    QVERIFY(model->setData(model->index(row, model->fieldIndex(column)), value));
}

// Icons are compared as QImage because it has pixel-by-pixel equality, which QPixmap does not
// offer.
QImage shownIcon() { return control<QLabel>(QStringLiteral("imdgLIcon"))->pixmap().toImage(); }
QImage snowIcon()
{
    // An icon renders differently at different sizes, so the expected picture is made at the
    // label's own size; otherwise equal icons would compare unequal.
    const QSize size = control<QLabel>(QStringLiteral("imdgLIcon"))->size();
    return QIcon(AppFolders::resourceFolder() + QStringLiteral("snow.ico")).pixmap(size).toImage();
}

// Compared in full, including the CR LF pairs. Escape and the close box ask the same question and
// differ only in the buttons they offer.
const QString kQuestion = QStringLiteral("You have details changes that have not applied.\r\n\r\n"
                                         "Do you want to apply these now?");
}  // namespace

// Slots with a _data partner run once per data row, and init and cleanup run around each of those
// rows, so no row inherits a dialog or a selection from the one before. The temporary directory is
// the exception: it lasts as long as the test object.
class FrmNewTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    // The ids are overwritten by each fill() and are valid only for the register of the running
    // row. Tests compare stored foreign keys with them instead of assuming numbers.
    qint32 m_adams = 0;
    qint32 m_zorro = 0;
    qint32 m_agr = 0;
    qint32 m_contracts = 0;
    qint32 m_letters = 0;
    qint32 m_document = 0;

    // "Contract 12" of Agreements / Contracts 2001 from Adams, outgoing, with
    // a file on disk and two reminders; selected in the document list.
    void fill(const testing::TestRegister &reg, const testing::Row &changes = {})
    {
        m_adams = reg.addContact(QStringLiteral("Adams"));
        m_zorro = reg.addContact(QStringLiteral("Zorro"));
        m_agr = reg.addCategory(QStringLiteral("Agreements"), QStringLiteral("AGR"));
        m_contracts = reg.addSubCategory(m_agr, QStringLiteral("Contracts 2001"));
        // The two categories have lists of different lengths, two entries for Agreements and one
        // for Letters, so a test can tell from the count whether the subcategory combo was
        // refilled.
        reg.addSubCategory(m_agr, QStringLiteral("Leases"));
        m_letters = reg.addCategory(QStringLiteral("Letters"), QStringLiteral("LT"));
        reg.addSubCategory(m_letters, QStringLiteral("Private"));
        const QString file = m_files.filePath(QStringLiteral("contract 12.txt"));
        QVERIFY(testing::writeFile(file, "terms"));
        // The values are picked to be told apart later. The registration date carries a time,
        // 9:30, so that a test can see whether changing the date alone keeps it, and direction 2
        // must come up as Option(2).
        testing::Row values = {
            {QStringLiteral("DokAntraste"), QStringLiteral("Contract 12")},
            {QStringLiteral("ContactID"), m_adams},
            {QStringLiteral("KategID"), m_agr},
            {QStringLiteral("SubKategID"), m_contracts},
            {QStringLiteral("KryptisID"), 2},
            {QStringLiteral("DokGavSiuntData"), QDateTime(QDate(2001, 11, 19), QTime(0, 0))},
            {QStringLiteral("DokRegistracData"), QDateTime(QDate(2001, 11, 20), QTime(9, 30))},
            {QStringLiteral("DokRegistracIndeksas"), QStringLiteral("AGR-20011120/3")},
            {QStringLiteral("DokPastaba"), QStringLiteral("Signed by both")},
            {QStringLiteral("RastoKel"), file},
        };
        // A change replaces the value of a column already listed above; a column that is not
        // listed is silently ignored. An empty QVariant takes the place of the default too, which
        // is how a test asks for no value.
        for (const auto &change : changes)
            for (auto &value : values)
                if (value.first == change.first)
                    value.second = change.second;
        // The document goes in before its reminders because they refer to it by this id.
        m_document = reg.addDocument(values);
        // The order matters: "Call back" becomes grid row 0 and "Send copy" row 1, so the tests
        // type a new reminder into row 2.
        for (const char *text : {"Call back", "Send copy"})
            reg.insert(QStringLiteral("tbl_Tickler"), {{QStringLiteral("RastasID"), m_document},
                                                        {QStringLiteral("TicklerDate"), QDateTime(QDate(2001, 12, 1), QTime(0, 0))},
                                                        {QStringLiteral("TicklerText"), QString::fromLatin1(text)}});
        // Set before the dialog is first made, since that is when it reads its document. A test
        // that wants another selection changes glDocumentID between fill() and opening.
        gsActiveList = QStringLiteral("ListDokSarasas");
        glDocumentID = m_document;
    }

    static QSqlRecord document(const testing::TestRegister &reg)
    {
        // Needs no WHERE clause because fill() adds just one document per register.
        return reg.db().firstRow(QStringLiteral("SELECT * FROM tbl_Documents"));
    }
    static QStringList reminderTexts(const testing::TestRegister &reg)
    {
        QStringList texts;
        // Sorted by key so that the list follows the order of insertion and can be compared as a
        // whole.
        QSqlQuery rows = reg.db().query(QStringLiteral("SELECT TicklerText FROM tbl_Tickler ORDER BY TicklerID"));
        while (rows.next())
            texts << rows.value(0).toString();
        return texts;
    }

    frmNew &open()
    {
        // Shown without a modal loop, so control returns to the test at once and it can work the
        // widgets itself.
        frmNew &dialog = *frmNew::instance();
        dialog.show();
        return dialog;
    }

private slots:
    void init()
    {
        freshOptions();
        resetSelectionState();
        MessageBoxScript::begin();
    }
    void cleanup()
    {
        // The check must come first: button() goes through instance() and would otherwise create a
        // dialog just to close it.
        if (frmNew::exists())
            button(1)->click();
        // Settles before the script ends, so that a box raised while the close is still being
        // worked off goes to the script.
        settle();
        MessageBoxScript::end();
    }

    // Senders and categories in name order, without regard to case, with
    // the national letters beside their plain ones.
    void combosListNamesInNameOrder_data() { testing::addProviderRows(); }
    void combosListNamesInNameOrder()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        // The names separate name order from code order. By code point both would follow "Zorro",
        // and the capital U+0104 would precede the small U+0105. In name order they sort beside A,
        // and between themselves the second letter decides: s before U+017E.
        for (const char *name : {"\u0104\u017Euolas", "\u0105sotis"})
            reg.addContact(QString::fromUtf8(name));
        reg.addCategory(QStringLiteral("beta"));
        reg.addCategory(QStringLiteral("\u0104\u017Euolai"));
        open();
        QCOMPARE(testing::comboTexts(control<QComboBox>(QStringLiteral("cmbSender"))),
                 (QStringList{"Adams", "\u0105sotis", "\u0104\u017Euolas", "Zorro"}));
        // The small b of "beta" would sort after "Letters" by code point; ignoring case puts it
        // before.
        QCOMPARE(testing::comboTexts(control<QComboBox>(QStringLiteral("cmbCategory"))),
                 (QStringList{"Agreements", "\u0104\u017Euolai", "beta", "Letters"}));
    }

    void showsTheDocument_data() { testing::addProviderRows(); }
    void showsTheDocument()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        frmNew &dialog = open();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Contract 12 Description"));
        QCOMPARE(box(7)->text(), QStringLiteral("Contract 12"));
        QCOMPARE(control<QComboBox>(QStringLiteral("cmbSender"))->currentText(), QStringLiteral("Adams"));
        QCOMPARE(box(14)->text(), m_files.filePath(QStringLiteral("contract 12.txt")));
        QVERIFY(box(14)->isReadOnly());
        QCOMPARE(control<DatePicker>(QStringLiteral("DTPicker1"))->value(), QDate(2001, 11, 19));
        QCOMPARE(control<DatePicker>(QStringLiteral("DTPicker2"))->value(), QDate(2001, 11, 20));
        QCOMPARE(box(3)->text(), QStringLiteral("AGR-20011120/3"));
        QCOMPARE(control<QComboBox>(QStringLiteral("cmbCategory"))->currentText(), QStringLiteral("Agreements"));
        auto *subCategory = control<QComboBox>(QStringLiteral("cmbSubCategory"));
        QCOMPARE(subCategory->count(), 2);
        QCOMPARE(subCategory->currentText(), QStringLiteral("Contracts 2001"));
        QVERIFY(control<QRadioButton>(QStringLiteral("Option(2)"))->isChecked());
        QCOMPARE(box(4)->text(), QStringLiteral("2"));
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("txtFields(12)"))->toPlainText(), QStringLiteral("Signed by both"));
        // The file exists on disk, so the icon must be something other than the default one.
        QVERIFY(shownIcon() != snowIcon());
        // Loading fills the same controls a user edits, so their change signals must not count as
        // edits: Apply stays off and the dialog is not dirty.
        QVERIFY(!button(2)->isEnabled());
        QVERIFY(!dialog.isDirty());

        auto *grid = control<QTableView>(QStringLiteral("grdTickler"));
        QSqlTableModel *model = reminders();
        const int dateColumn = model->fieldIndex(QStringLiteral("TicklerDate"));
        const int textColumn = model->fieldIndex(QStringLiteral("TicklerText"));
        // The link to the document and the reminder's own key are in the model because saving
        // needs them, but they are not for the user.
        QVERIFY(grid->isColumnHidden(model->fieldIndex(QStringLiteral("RastasID"))));
        QVERIFY(grid->isColumnHidden(model->fieldIndex(QStringLiteral("TicklerID"))));
        QCOMPARE(model->headerData(dateColumn, Qt::Horizontal).toString(), QStringLiteral("Date"));
        QCOMPARE(model->headerData(textColumn, Qt::Horizontal).toString(), QStringLiteral("Text"));
        // Compares positions on screen, not model columns, since a header can show its sections in
        // another order than the model has them.
        QVERIFY(grid->horizontalHeader()->visualIndex(dateColumn) < grid->horizontalHeader()->visualIndex(textColumn));
        QCOMPARE(model->rowCount(), 3);  // two reminders and the new-row line
        QCOMPARE(model->index(1, textColumn).data().toString(), QStringLiteral("Send copy"));

        // With nothing edited, Escape closes the dialog without asking.
        escape();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(!frmNew::exists());
    }

    // The default icon without a file, the direction Other for 0 or none,
    // and no subcategory list without a category.
    void fallbacks_data()
    {
        // The columns are QVariant so that a row can say "no value". The category column is only a
        // flag: its 1 is not an id, and the test puts a newly added category in its place.
        QTest::addColumn<QVariant>("path");
        QTest::addColumn<QVariant>("direction");
        QTest::addColumn<QVariant>("category");
        QTest::newRow("no path, direction 0") << QVariant() << QVariant(0) << QVariant(1);
        QTest::newRow("gone file, no direction") << QVariant(QStringLiteral("/nowhere/gone.doc")) << QVariant()
                                                 << QVariant(1);
        // Direction 7 matches no option button either, so this row also expects Option(4), as 0
        // and no value do.
        QTest::newRow("no category") << QVariant() << QVariant(7) << QVariant();
        // Never opened: reading a pipe for its icon would hang the dialog.
        QTest::newRow("a pipe, not a file") << QVariant(QStringLiteral("<pipe>")) << QVariant(0) << QVariant(1);
    }
    void fallbacks()
    {
        QFETCH(QVariant, path);
        QFETCH(QVariant, direction);
        QFETCH(QVariant, category);
        // The data function supplies a placeholder because the pipe has to be made in the
        // temporary directory when the row runs.
        if (path == QVariant(QStringLiteral("<pipe>"))) {
            path = m_files.filePath(QStringLiteral("pipe.doc"));
            QFile::remove(path.toString());
            QVERIFY(testing::makeFifo(path.toString()));
        }
        testing::TestRegister reg(QStringLiteral("SQLite"));
        // The arguments are evaluated before fill() runs, so "Spare" is in the register before the
        // usual categories. It has no subcategories of its own. Without a category, KategID is
        // stored empty.
        fill(reg, {{QStringLiteral("RastoKel"), path},
                   {QStringLiteral("KryptisID"), direction},
                   {QStringLiteral("KategID"), category.isNull() ? QVariant() : QVariant(reg.addCategory(QStringLiteral("Spare")))}});
        open();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QCOMPARE(shownIcon(), snowIcon());
        QVERIFY(control<QRadioButton>(QStringLiteral("Option(4)"))->isChecked());
        if (category.isNull())
            QCOMPARE(control<QComboBox>(QStringLiteral("cmbSubCategory"))->count(), 0);
        // Falling back to Option(4) at loading is not an edit, so the stored direction stays as it
        // was until something else is changed and saved.
        QVERIFY(!button(2)->isEnabled());

        // Saved after an edit, the row takes the direction shown.
        box(7)->setText(QStringLiteral("Contract 13"));
        button(2)->click();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        // The row held 0, nothing or 7 before; saving an edit to another field writes the 4 that
        // the buttons show.
        QCOMPARE(document(reg).value(QStringLiteral("KryptisID")).toInt(), 4);
    }

    // Edits enable Apply; Apply writes the row and the reminders and
    // disables it; a category change keeps the subcategory.
    void applySavesTheEdits_data() { testing::addProviderRows(); }
    void applySavesTheEdits()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        open();
        box(7)->selectAll();
        // Replaces the selected text with real key presses, so Apply must react to typing and not
        // only to setText.
        QTest::keyClicks(box(7), QStringLiteral("Contract 13"));
        QVERIFY(button(2)->isEnabled());
        choose(QStringLiteral("cmbCategory"), QStringLiteral("Letters"));
        auto *subCategory = control<QComboBox>(QStringLiteral("cmbSubCategory"));
        QCOMPARE(subCategory->count(), 1);
        QCOMPARE(subCategory->itemText(0), QStringLiteral("Private"));
        // The registration index still starts with AGR: choosing another category does not make a
        // new one.
        QCOMPARE(box(3)->text(), QStringLiteral("AGR-20011120/3"));
        control<QRadioButton>(QStringLiteral("Option(3)"))->click();
        // Only the day is set here. The stored value must become 2001-11-21 9:30, with the time
        // taken from the old value.
        control<DatePicker>(QStringLiteral("DTPicker2"))->setDate(QDate(2001, 11, 21));
        setReminder(1, QStringLiteral("TicklerText"), QStringLiteral("Send two copies"));
        // Row 2 is the new-row line below the two stored reminders. Typing into it turns it into a
        // third reminder and adds a fresh line under it, hence four rows.
        setReminder(2, QStringLiteral("TicklerDate"), QDateTime(QDate(2002, 1, 15), QTime(0, 0)));
        setReminder(2, QStringLiteral("TicklerText"), QStringLiteral("Renew"));
        QCOMPARE(reminders()->rowCount(), 4);  // a new-row line again

        button(2)->click();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(frmNew::exists());
        QVERIFY(!button(2)->isEnabled());
        const QSqlRecord row = document(reg);
        QCOMPARE(row.value(QStringLiteral("DokAntraste")).toString(), QStringLiteral("Contract 13"));
        QCOMPARE(row.value(QStringLiteral("KategID")).toInt(), m_letters);
        // The combo now lists only the subcategories of Letters, yet the stored subcategory is
        // still the old one, because none was chosen from the new list.
        QCOMPARE(row.value(QStringLiteral("SubKategID")).toInt(), m_contracts);
        QCOMPARE(row.value(QStringLiteral("KryptisID")).toInt(), 3);
        QCOMPARE(Db::toDateTime(row.value(QStringLiteral("DokRegistracData"))), QDateTime(QDate(2001, 11, 21), QTime(9, 30)));
        QCOMPARE(Db::toDateTime(row.value(QStringLiteral("DokGavSiuntData"))), QDateTime(QDate(2001, 11, 19), QTime(0, 0)));
        QCOMPARE(row.value(QStringLiteral("ContactID")).toInt(), m_adams);
        QCOMPARE(reminderTexts(reg), QStringList({"Call back", "Send two copies", "Renew"}));
        // Counts by document, which shows that the new reminder was given its RastasID by the
        // dialog; the test never sets it.
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Tickler WHERE RastasID = ")
                                 + QString::number(m_document)).toInt(), 3);
        QCOMPARE(reminders()->rowCount(), 4);

        // Nothing pending: a second Apply leaves a row changed meanwhile.
        reg.db().execute(QStringLiteral("UPDATE tbl_Documents SET DokAntraste = ?"), {QStringLiteral("Elsewhere")});
        // click() on a disabled button does nothing, so the outside change survives.
        button(2)->click();
        QCOMPARE(document(reg).value(QStringLiteral("DokAntraste")).toString(), QStringLiteral("Elsewhere"));
    }

    void escapeAfterAnEdit_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("saved");
        // Gives three rows per provider. Yes is the only answer that saves, and it leaves the
        // dialog open; No is the only one that closes it.
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "yes saves and stays") << int(vbYes) << true << true;
            testing::newProviderRow(p, "no closes unsaved") << int(vbNo) << false << false;
            testing::newProviderRow(p, "cancel stays unsaved") << int(vbCancel) << true << false;
        }
    }
    void escapeAfterAnEdit()
    {
        QFETCH(int, answer);
        QFETCH(bool, stays);
        QFETCH(bool, saved);
        PM_TEST_REGISTER(reg);
        fill(reg);
        open();
        choose(QStringLiteral("cmbSender"), QStringLiteral("Zorro"));
        // The box is raised inside the key press, so its answer has to be waiting before Escape is
        // sent.
        MessageBoxScript::queue(answer);
        escape();
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kQuestion);
        QCOMPARE(shown[0].title, QStringLiteral("Warning"));
        QCOMPARE(shown[0].style, int(vbYesNoCancel | vbExclamation));
        QCOMPARE(frmNew::exists(), stays);
        QCOMPARE(document(reg).value(QStringLiteral("ContactID")).toInt(), saved ? m_zorro : m_adams);
        // Apply is looked at only while the dialog is open, since button() would otherwise make a
        // new one. It is off after a save and still on after Cancel.
        if (stays)
            QCOMPARE(button(2)->isEnabled(), !saved);
    }

    // There is no Cancel row because the close box asks with Yes and No only, and either answer
    // closes the dialog when the save succeeds.
    void closeBoxAfterAnEdit_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes saves") << int(vbYes) << QStringLiteral("Signed at last");
        QTest::newRow("no drops") << int(vbNo) << QStringLiteral("Signed by both");
    }
    void closeBoxAfterAnEdit()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fill(reg);
        open();
        control<QPlainTextEdit>(QStringLiteral("txtFields(12)"))->setPlainText(QStringLiteral("Signed at last"));
        MessageBoxScript::queue(answer);
        // Takes the window's own closing path, not the Escape key, so that the shorter question is
        // the one asked.
        frmNew::instance()->close();
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kQuestion);
        QCOMPARE(shown[0].style, int(vbYesNo | vbExclamation));
        QVERIFY(!frmNew::exists());
        QCOMPARE(document(reg).value(QStringLiteral("DokPastaba")).toString(), stored);
    }

    // Yes at the close box's question, and the register refuses the save:
    // the dialog stays with the edit pending and the failure shown; No then
    // closes it without writing.
    void closeBoxWhenTheSaveFails_data() { testing::addProviderRows(); }
    void closeBoxWhenTheSaveFails()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        // Only UPDATE on the documents table is refused, so the dialog still opens and reads the
        // row normally.
        testing::refuseStatements(reg, QStringLiteral("UPDATE"), QStringLiteral("tbl_Documents"));
        open();
        box(7)->setText(QStringLiteral("Contract 13"));
        MessageBoxScript::queue(vbYes);
        // close() returns false when the close event is ignored, which is how the failed save
        // keeps the window open.
        QVERIFY(!frmNew::instance()->close());
        auto shown = MessageBoxScript::takeShown();
        // The question comes first, then the report of the failed save; a single Yes answers the
        // first.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text, kQuestion);
        QVERIFY2(shown[1].text.contains(QLatin1String("refused")), qPrintable(shown[1].text));
        QVERIFY(frmNew::exists());
        QVERIFY(frmNew::instance()->isVisible());
        QVERIFY(frmNew::instance()->isDirty());
        QVERIFY(button(2)->isEnabled());
        QCOMPARE(box(7)->text(), QStringLiteral("Contract 13"));
        QCOMPARE(document(reg).value(QStringLiteral("DokAntraste")).toString(), QStringLiteral("Contract 12"));

        // The register still refuses updates here, so a single box shows that No does not even try
        // to save.
        MessageBoxScript::queue(vbNo);
        frmNew::instance()->close();
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QVERIFY(!frmNew::exists());
        QCOMPARE(document(reg).value(QStringLiteral("DokAntraste")).toString(), QStringLiteral("Contract 12"));
    }

    // Typing in a reminder cell is an edit before the cell is left: Apply
    // lights up, and Escape asks and saves what the cell shows.
    void typingInAReminderCell()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fill(reg);
        frmNew &dialog = open();
        auto *grid = control<QTableView>(QStringLiteral("grdTickler"));
        QSqlTableModel *model = reminders();
        const QModelIndex cell = model->index(2, model->fieldIndex(QStringLiteral("TicklerText")));
        // Row 2 is the new-row line. The cell is made current and opened for editing, and
        // indexWidget then hands back the live editor so that keys can be sent straight to it.
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QWidget *editor = grid->indexWidget(cell);
        QVERIFY(editor);
        // No Enter or Tab follows, so the text exists only in the editor and has not reached the
        // model; the dialog must notice the edit from the typing itself.
        QTest::keyClicks(editor, QStringLiteral("Renew"));
        QVERIFY(dialog.isDirty());
        QVERIFY(button(2)->isEnabled());

        MessageBoxScript::queue(vbYes);
        // Escape in a cell editor normally drops the text and closes the editor. Here it has to
        // reach the dialog's question instead, and Yes must first hand the open editor's text to
        // the model, or "Renew" would be lost.
        QTest::keyClick(editor, Qt::Key_Escape);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kQuestion);
        QVERIFY(frmNew::exists());
        QCOMPARE(reminderTexts(reg), QStringList({"Call back", "Send copy", "Renew"}));
        QVERIFY(!button(2)->isEnabled());
    }

    // A reminder the register refuses fails the whole batch: the edited row
    // is not written either, the edits stay and a mended batch goes in.
    void failedBatchWritesNothing_data() { testing::addProviderRows(); }
    void failedBatchWritesNothing()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        open();
        box(7)->setText(QStringLiteral("Contract 13"));
        setReminder(2, QStringLiteral("TicklerDate"), QStringLiteral("someday"));
        setReminder(2, QStringLiteral("TicklerText"), QStringLiteral("Renew"));
        // Uses the button that closes after saving, to show that a refused save also keeps the
        // dialog from closing.
        button(0)->click();
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QVERIFY(frmNew::exists());
        QVERIFY(button(2)->isEnabled());
        QCOMPARE(document(reg).value(QStringLiteral("DokAntraste")).toString(), QStringLiteral("Contract 12"));
        QCOMPARE(reminderTexts(reg), QStringList({"Call back", "Send copy"}));
        QSqlTableModel *model = reminders();
        // The refused row must still be in the model; reloading the grid after the failure would
        // throw away what was typed.
        QCOMPARE(model->index(2, model->fieldIndex(QStringLiteral("TicklerText"))).data().toString(), QStringLiteral("Renew"));

        // Mends only the date. The text and the new name are not typed again, so the second save
        // proves that they were kept.
        setReminder(2, QStringLiteral("TicklerDate"), QDateTime(QDate(2002, 1, 15), QTime(0, 0)));
        button(0)->click();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(!frmNew::exists());
        QCOMPARE(document(reg).value(QStringLiteral("DokAntraste")).toString(), QStringLiteral("Contract 13"));
        QCOMPARE(reminderTexts(reg), QStringList({"Call back", "Send copy", "Renew"}));
    }

    // A row someone else changed since it was read is not overwritten; the
    // edits and typed reminders stay for a second try.
    void changedMeanwhile_data() { testing::addProviderRows(); }
    void changedMeanwhile()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        open();
        box(3)->setText(QStringLiteral("AGR-20011120/4"));
        setReminder(2, QStringLiteral("TicklerText"), QStringLiteral("Renew"));
        // Changes a different column from the one edited in the dialog, so the conflict must be
        // found on the row as a whole and not just on the edited field.
        reg.db().execute(QStringLiteral("UPDATE tbl_Documents SET DokPastaba = ?"), {QStringLiteral("Seen by Zorro")});
        button(2)->click();
        QCOMPARE(MessageBoxScript::takeShown().size(), 1);
        QCOMPARE(document(reg).value(QStringLiteral("DokRegistracIndeksas")).toString(), QStringLiteral("AGR-20011120/3"));
        QCOMPARE(reminderTexts(reg).size(), 2);

        // The same press now succeeds, working from the row as it stands after the refusal: the
        // edited index is written, and the other user's note survives beside it.
        button(2)->click();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        const QSqlRecord row = document(reg);
        QCOMPARE(row.value(QStringLiteral("DokRegistracIndeksas")).toString(), QStringLiteral("AGR-20011120/4"));
        QCOMPARE(row.value(QStringLiteral("DokPastaba")).toString(), QStringLiteral("Seen by Zorro"));
        QCOMPARE(reminderTexts(reg), QStringList({"Call back", "Send copy", "Renew"}));
    }

    void enterMovesOn()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fill(reg);
        frmNew &dialog = open();
        // Focus is given only within the active window; without this, focusWidget() would not
        // report the box and the check below would prove nothing.
        QApplication::setActiveWindow(&dialog);
        box(7)->setFocus();
        QTest::keyClick(box(7), Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != box(7));
        QCOMPARE(box(7)->text(), QStringLiteral("Contract 12"));

        auto *grid = control<QTableView>(QStringLiteral("grdTickler"));
        QSqlTableModel *model = reminders();
        const int dateColumn = model->fieldIndex(QStringLiteral("TicklerDate"));
        const int textColumn = model->fieldIndex(QStringLiteral("TicklerText"));
        // Enter moves in reading order: from the date to the text of row 0, then on to the date of
        // row 1, passing over the hidden columns.
        grid->setCurrentIndex(model->index(0, dateColumn));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentIndex(), model->index(0, textColumn));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentIndex(), model->index(1, dateColumn));
        QVERIFY(!dialog.isDirty());
    }

    // Show Details on a document row shows the dialog modally; OK without an
    // edit closes it.
    void shownByShowDetails()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fill(reg);
        frmNew::registerCommand();
        QString caption;
        // Queued before showWindow because that call blocks in the modal loop, where the timer
        // fires. The caption is only stored there: a failing check inside the lambda would leave
        // it before the click, and the dialog would never close.
        QTimer::singleShot(0, [&] {
            caption = frmNew::instance()->windowTitle();
            button(0)->click();
        });
        QVERIFY(showWindow(QStringLiteral("frmNew"), nullptr));
        settle();
        QCOMPARE(caption, QStringLiteral("Contract 12 Description"));
        QVERIFY(!frmNew::exists());
    }

    void goneDocumentOpensNothing()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fill(reg);
        // The register holds one document, so this id matches no row. showModal must report that
        // and return without leaving a dialog behind.
        glDocumentID = m_document + 50;
        frmNew::showModal(nullptr);
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.contains(QStringLiteral("current record")));
        QVERIFY(!frmNew::exists());
    }

    void startingSizeShowsEveryControl_data() { testing::addFontScaleRows(); }
    // Every control whole on each page at the starting size; a reminder's
    // date shows whole on one line.
    void startingSizeShowsEveryControl()
    {
        QFETCH(double, fontScale);
        // Set up before the dialog is made, so that the starting size is worked out with the
        // scaled font.
        const testing::ScaledFont font(fontScale);
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fill(reg);
        frmNew &dialog = open();
        // Geometry is dependable only once the window is exposed, so the controls are measured
        // after that.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        PM_VERIFY_WHOLE(&dialog);
        auto *grid = control<QTableView>(QStringLiteral("grdTickler"));
        QVERIFY(!grid->wordWrap());
        const QHeaderView *header = grid->horizontalHeader();
        // Position 1 counts hidden columns too, so the date is second on the header even though it
        // is the first column seen. The check below guards this assumption.
        const int dateColumn = header->logicalIndex(1);
        QCOMPARE(grid->model()->headerData(dateColumn, Qt::Horizontal).toString(), QStringLiteral("Date"));
        const auto *shown = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(dateColumn));
        QVERIFY(shown);
        // Measures the text the column's delegate displays, not the raw stored value, because the
        // formatted date is what has to fit in the column.
        const QString date = shown->displayText(grid->model()->index(0, dateColumn).data(), grid->locale());
        QCOMPARE(date, Runtime::DateText(QDate(2001, 12, 1)));
        QVERIFY(!date.isEmpty());
        QVERIFY2(grid->columnWidth(dateColumn) > grid->fontMetrics().horizontalAdvance(date), qPrintable(date));
    }
};

// The moc include stays below the class: a Q_OBJECT class defined in a .cpp file needs its
// generated code compiled in the same file, after the definition.
PM_TEST(FrmNewTest)
#include "test_frmnew.moc"
