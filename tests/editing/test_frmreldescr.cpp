/*
 * Drives the dialog that shows one stored related document and writes the changes back. fill()
 * stores a parent with one related row and sets the global selection; the dialog then loads the
 * row named by glSubDocumentID, while its parent box follows glDocumentID. The tests edit through
 * the controls, leave by Escape, OK or the scripted question, and compare the row in
 * tbl_Sub_Documents with what it held before. The selection must be complete before open(),
 * because the dialog takes its contents from it.
 */
#include "support/testmain.h"

#include "docfixture.h"
#include "support/dialogs.h"
#include "support/providers.h"

#include "core/selection.h"
#include "core/windowcommands.h"
#include "editing/frmreldescr.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

using namespace docfixture;

namespace {
// Searches the dialog that instance() returns at the time of the call. open() depends on
// instance() making one when needed, so cleanup() asks exists() before it clicks.
template <typename T = QWidget>
T *control(const QString &name)
{
    return testing::control<T>(frmRelDescr::instance(), name);
}

void click(const char *name) { QTest::mouseClick(control<QPushButton>(QLatin1String(name)), Qt::LeftButton); }
void escape() { QTest::keyClick(frmRelDescr::instance(), Qt::Key_Escape); }
using testing::settle;
void pickContact(const QString &name)
{
    testing::choose(control<QComboBox>(QStringLiteral("cmbContact")), name);
}
}  // namespace

// Covers reading, editing and saving an existing row. No test here expects a new row: the one from
// fill() is changed or left alone.
class FrmRelDescrTest : public QObject
{
    Q_OBJECT

    qint32 m_parent = 0;
    // The ids are set again by fill() for every register, as the same object runs all the slots
    // and data rows.
    qint32 m_related = 0;
    qint32 m_adams = 0;
    qint32 m_zorro = 0;

    // The related document "Annex A" of "Contract 12", picked in the related
    // list (the selection's description is the related document's own).
    void fill(const testing::TestRegister &reg)
    {
        m_adams = reg.addContact(QStringLiteral("Adams"));
        m_zorro = reg.addContact(QStringLiteral("Zorro"));
        m_parent = reg.addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Contract 12")}});
        // Every field the dialog shows gets a value, so a control left blank or a column lost on
        // saving shows up in a comparison.
        m_related = reg.insert(QStringLiteral("tbl_Sub_Documents"),
                               {{QStringLiteral("RastasID"), m_parent},
                                {QStringLiteral("SubDocDescript"), QStringLiteral("Annex A")},
                                {QStringLiteral("SubRastGavimoData"), QDateTime(QDate(2001, 10, 5), QTime(0, 0))},
                                {QStringLiteral("ContactID"), m_adams},
                                {QStringLiteral("SubRastoKelias"), QStringLiteral("/srv/docs/annex a.pdf")}});
        // The selection as it stands after a click in the related list: the parent's id and the
        // row's id side by side, but the description of the related document. The parent box must
        // still read "Contract 12", so its text cannot come from gsDocDescription.
        gsActiveList = QStringLiteral("ListSusieti");
        glDocumentID = m_parent;
        glSubDocumentID = m_related;
        gsDocDescription = QStringLiteral("Annex A");
    }

    static QSqlRecord row(const testing::TestRegister &reg)
    {
        // Takes the first row without a condition. This holds only while fill() stores a single
        // related row; a test that adds another needs a WHERE.
        return reg.db().firstRow(QStringLiteral("SELECT * FROM tbl_Sub_Documents"));
    }

    static QStringList texts(const QSqlRecord &record)
    {
        QStringList values;
        // Turns the whole row into texts so that one comparison covers all columns. A null gets
        // its own mark, because toString() alone would make it equal to an empty text and hide a
        // change from one to the other.
        for (int i = 0; i < record.count(); ++i)
            values << (record.value(i).isNull() ? QStringLiteral("<null>") : record.value(i).toString());
        return values;
    }

    void open() { frmRelDescr::instance()->show(); }

private slots:
    void init()
    {
        // Puts back the shared options and selection before every data row, so that a test which
        // changes glDocumentID or glSubDocumentID does not affect the next.
        freshOptions();
        resetSelectionState();
        MessageBoxScript::begin();
    }
    void cleanup()
    {
        // Closes a dialog left open by a failed check or by the "cancel stays" row, while the
        // message boxes are still scripted.
        if (frmRelDescr::exists())
            click("cmdCancel");
        settle();
        MessageBoxScript::end();
    }

    void showsTheRelatedDocument_data() { testing::addProviderRows(); }
    void showsTheRelatedDocument()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        // Read before the dialog opens, so that a write made by merely opening or closing it would
        // show at the end.
        const QStringList before = texts(row(reg));
        open();
        QCOMPARE(frmRelDescr::instance()->windowTitle(), QStringLiteral("Description of Related Document"));
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("txtParent"))->toPlainText(), QStringLiteral("Contract 12"));
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("txtFields(1)"))->toPlainText(), QStringLiteral("Annex A"));
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtFields(3)"))->text(), Runtime::DateText(QDate(2001, 10, 5)));
        QCOMPARE(control<QComboBox>(QStringLiteral("cmbContact"))->currentText(), QStringLiteral("Adams"));
        auto *location = control<QLineEdit>(QStringLiteral("txtFields(4)"));
        QCOMPARE(location->text(), QStringLiteral("/srv/docs/annex a.pdf"));
        QVERIFY(location->isReadOnly());
        // Typing into the read-only path must neither alter the text nor mark the dialog as
        // changed. If it did, the Escape below would bring up the question.
        QTest::keyClicks(location, QStringLiteral("x"));
        QCOMPARE(location->text(), QStringLiteral("/srv/docs/annex a.pdf"));
        QVERIFY(!frmRelDescr::instance()->isDirty());

        escape();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(!frmRelDescr::exists());
        QCOMPARE(texts(row(reg)), before);
    }

    void escapeAfterAContactChange_data()
    {
        testing::addProviderColumn();
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("saved");
        // For each provider, Yes closes and saves, No closes and drops the change, and Cancel
        // keeps the dialog open with the row untouched.
        for (const QString &p : testing::providers()) {
            testing::newProviderRow(p, "yes saves") << int(vbYes) << false << true;
            testing::newProviderRow(p, "no leaves the row") << int(vbNo) << false << false;
            testing::newProviderRow(p, "cancel stays") << int(vbCancel) << true << false;
        }
    }
    void escapeAfterAContactChange()
    {
        QFETCH(int, answer);
        QFETCH(bool, stays);
        QFETCH(bool, saved);
        PM_TEST_REGISTER(reg);
        fill(reg);
        open();
        pickContact(QStringLiteral("Zorro"));
        // Queued ahead of the key, since the question is asked and answered before escape()
        // returns.
        MessageBoxScript::queue(answer);
        escape();
        const auto shown = MessageBoxScript::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("You have details changes that have not applied.\r\n\r\n"
                                               "Do you want to apply these now?"));
        QCOMPARE(shown[0].title, QStringLiteral("Warning"));
        QCOMPARE(shown[0].style, int(vbYesNoCancel | vbExclamation));
        QCOMPARE(frmRelDescr::exists(), stays);
        // The contact tells the cases apart: Zorro's id after Yes, still that of Adams after No or
        // Cancel. The description was not edited and must stay in all three.
        QCOMPARE(row(reg).value(QStringLiteral("ContactID")).toInt(), saved ? m_zorro : m_adams);
        QCOMPARE(row(reg).value(QStringLiteral("SubDocDescript")).toString(), QStringLiteral("Annex A"));
    }

    void okWithoutChangeLeavesTheRow_data() { testing::addProviderRows(); }
    void okWithoutChangeLeavesTheRow()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        const QStringList before = texts(row(reg));
        // Show Details on a related row.
        frmRelDescr::registerCommand();
        // Set before the modal showWindow() call, which returns only when the dialog closes. The
        // click runs inside the dialog's event loop.
        QTimer::singleShot(0, [] { click("cmdOK"); });
        QVERIFY(showWindow(QStringLiteral("frmRelDescr"), nullptr));
        settle();
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(!frmRelDescr::exists());
        QCOMPARE(texts(row(reg)), before);
    }

    // With no document selected (0, which no row can have as its parent),
    // OK still saves the edit and leaves the parent as stored.
    void okKeepsTheParent_data() { testing::addProviderRows(); }
    void okKeepsTheParent()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        glDocumentID = 0;
        open();
        auto *description = control<QPlainTextEdit>(QStringLiteral("txtFields(1)"));
        // Selecting everything first makes the typed text replace "Annex A"; otherwise the keys
        // would be added to it.
        description->selectAll();
        QTest::keyClicks(description, QStringLiteral("Annex C"));
        click("cmdOK");
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(!frmRelDescr::exists());
        QCOMPARE(row(reg).value(QStringLiteral("SubDocDescript")).toString(), QStringLiteral("Annex C"));
        QCOMPARE(row(reg).value(QStringLiteral("RastasID")).toInt(), m_parent);
    }

    // Edits go in on OK, the row keeping its parent whatever document is
    // selected; a row someone else changed meanwhile is not overwritten.
    void okWritesTheEdits_data() { testing::addProviderRows(); }
    void okWritesTheEdits()
    {
        PM_TEST_REGISTER(reg);
        fill(reg);
        const qint32 other = reg.addDocument({{QStringLiteral("DokAntraste"), QStringLiteral("Lease 3")}});
        // Selects a document that is not the row's parent. The parent box shows this one, "Lease
        // 3", but saving must not move the row to it.
        glDocumentID = other;
        open();
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("txtParent"))->toPlainText(), QStringLiteral("Lease 3"));
        auto *description = control<QPlainTextEdit>(QStringLiteral("txtFields(1)"));
        description->selectAll();
        QTest::keyClicks(description, QStringLiteral("Annex B"));
        auto *date = control<QLineEdit>(QStringLiteral("txtFields(3)"));
        date->setText(Runtime::DateText(QDate(2001, 11, 2)));

        // Stands for another user changing the row after the dialog has loaded it. No WHERE is
        // needed with a single row in the table.
        reg.db().execute(QStringLiteral("UPDATE tbl_Sub_Documents SET SubRastoKelias = ?"),
                         {QStringLiteral("/srv/moved.pdf")});
        click("cmdOK");
        auto shown = MessageBoxScript::takeShown();
        // The first OK finds that the row is no longer as it was loaded, says so and writes
        // nothing: the description is still "Annex A" and the other user's path stands.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].style, int(vbOKOnly));
        QVERIFY(frmRelDescr::exists());
        QCOMPARE(row(reg).value(QStringLiteral("SubDocDescript")).toString(), QStringLiteral("Annex A"));
        QCOMPARE(row(reg).value(QStringLiteral("SubRastoKelias")).toString(), QStringLiteral("/srv/moved.pdf"));

        // Sent again, the edits go onto the row as it is now.
        click("cmdOK");
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(!frmRelDescr::exists());
        // The result is a blend of both changes. Description and date come from the dialog, while
        // the path stays "/srv/moved.pdf", although the dialog had loaded "/srv/docs/annex a.pdf":
        // a field the user did not edit is not written back over a newer value.
        const QSqlRecord now = row(reg);
        QCOMPARE(now.value(QStringLiteral("SubDocDescript")).toString(), QStringLiteral("Annex B"));
        QCOMPARE(Db::toDateTime(now.value(QStringLiteral("SubRastGavimoData"))), QDateTime(QDate(2001, 11, 2), QTime(0, 0)));
        QCOMPARE(now.value(QStringLiteral("RastasID")).toInt(), m_parent);
        QCOMPARE(now.value(QStringLiteral("ContactID")).toInt(), m_adams);
        QCOMPARE(now.value(QStringLiteral("SubRastoKelias")).toString(), QStringLiteral("/srv/moved.pdf"));
    }

    void goneRowShowsNothingAndStoresNothing()
    {
        testing::TestRegister reg(QStringLiteral("SQLite"));
        fill(reg);
        // The table holds one row, so an id 100 higher matches none, as when the row was deleted
        // after it was picked.
        glSubDocumentID = m_related + 100;
        open();
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("txtFields(1)"))->toPlainText(), QString());
        QCOMPARE(control<QComboBox>(QStringLiteral("cmbContact"))->currentIndex(), -1);
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtFields(4)"))->text(), QString());
        // OK with no row behind the dialog closes it without a message. The count of 1 shows that
        // no new row was added in place of the missing one, and the description that the existing
        // row was not hit by mistake.
        click("cmdOK");
        QVERIFY(MessageBoxScript::shown().isEmpty());
        QVERIFY(!frmRelDescr::exists());
        QCOMPARE(reg.db().scalar(QStringLiteral("SELECT count(*) FROM tbl_Sub_Documents")).toInt(), 1);
        QCOMPARE(row(reg).value(QStringLiteral("SubDocDescript")).toString(), QStringLiteral("Annex A"));
    }
};

// The moc output comes after the class because the class is defined in this source file and not in
// a header.
PM_TEST(FrmRelDescrTest)
#include "test_frmreldescr.moc"
