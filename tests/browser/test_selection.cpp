/*
 * Plays the user's clicks, double clicks, drops and drags on the document list and the related
 * list, and checks the selection they leave behind. A row click publishes the document in globals
 * such as glDocumentID, gsActiveList and gsDocFilePath; menus and toolbar are switched to match,
 * and a later double click or drag acts on that published selection rather than on the row under
 * the pointer. The related list has rows only after a document with related ones was clicked, so
 * tests that use it click the offer first. Pop-ups, message boxes, started programs and dialogs
 * are recorded through hooks and helpers, so no test waits for a person.
 */
#include "support/testmain.h"

#include "actionsfixture.h"

#include "browser/docselection.h"
#include "editing/frmnewdocument.h"
#include "editing/frmrelated.h"
#include "platform/launcher.h"
#include "platform/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

using namespace testing;

namespace {
bool enabled(const Form2 &form, const char *name)
{
    return form.menuItem(QLatin1String(name))->isEnabled();
}

// Files dropped by the user from the file manager on a list.
void dropOn(ListView &list, const QMimeData &data)
{
    // The events go straight to the viewport of the report view, so no real pointer or drag is
    // needed. sendEvent returns only after the receiver has handled the event, which lets a test
    // tell work done inside the drop from work done later.
    QWidget *target = list.reportView()->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// While it runs, each modal dialog of this name that shows is closed with
// Cancel, after the path in its location box is noted.
class DialogCloser
{
public:
    explicit DialogCloser(const QString &dialogName)
    {
        // Polling also works while a modal dialog runs an event loop of its own and its opener has
        // not returned. The path is read before Cancel is clicked, because the dialog may be gone
        // afterwards. The connection ends with m_timer, so the captured this is not used after the
        // object is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, [this, dialogName] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->isVisible() || dialog->objectName() != dialogName)
                return;
            shownWith << dialog->findChild<QLineEdit *>(QStringLiteral("txtFields(5)"))->text();
            dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        });
        m_timer.start(20);
    }

    // One entry for each dialog closed, in the order they showed. A repeated path would appear
    // twice.
    QStringList shownWith;

private:
    // Declared after shownWith and therefore destroyed before it, so the timer stops while the
    // list it feeds still exists.
    QTimer m_timer;
};

// The caller owns the result. An entry containing "://" is taken as a URL as it stands, and
// anything else becomes a local file URL, so one helper can build both file drops and web drops.
QMimeData *fileList(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << (path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}
}

class SelectionTest : public QObject
{
    Q_OBJECT

private:
    // Names of the pop-ups shown, and whether "Ne&w Related" was visible.
    QStringList m_popUps;

private slots:
    void init()
    {
        MessageBoxScript::begin();
        m_popUps.clear();
        Form2::setPopupMenuHook([this](QMenu *menu) {
            const QAction *related = Form2::instance().menuItem(QStringLiteral("mnuPopRelated"));
            // The plus binds tighter than <<, so each pop-up adds a single string:
            // "mnuPopUp+related" when the item is visible, plain "mnuPopUp" when it is not.
            // Visibility is read inside the hook, because the next click may change it.
            m_popUps << menu->objectName() + (related->isVisible() ? QStringLiteral("+related") : QString());
        });
    }
    void cleanup()
    {
        // The hook captures this object and is set on the class, not on one window, so it is taken
        // out before the next test sets its own.
        Form2::setPopupMenuHook(nullptr);
        MessageBoxScript::end();
        resetSelectionState();
        Db::closeAll();
    }

    void rowClicksPublishTheSelection_data() { addProviderRows(); }
    void rowClicksPublishTheSelection()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        ListView &documents = *form->ListDokSarasas();
        ListView &related = *form->ListSusieti();

        QVERIFY(clickRow(documents, rowKey(scene.offer)));
        QCOMPARE(glDocumentID, scene.offer);
        QCOMPARE(gsDocDescription, QStringLiteral("Offer"));
        QCOMPARE(gsActiveList, QStringLiteral("ListDokSarasas"));
        QCOMPARE(gsDocFilePath, scene.offerFile);
        for (const char *name : {"mnuRelated", "mnuShowDetails", "mnuOpen", "mnuPrint", "mnuDelete", "mnuProperties"})
            QVERIFY2(enabled(*form, name), name);
        QVERIFY(form->Toolbar1()->button(QStringLiteral("btnOpen"))->isEnabled());
        QVERIFY(!related.isHidden());
        QCOMPARE(related.count(), 2);

        // A related row keeps the parent document and the list as it is.
        reg.db().execute(QStringLiteral("DELETE FROM tbl_Sub_Documents WHERE SubRastasID = ")
                         + QString::number(scene.memo));
        QVERIFY(clickRow(related, rowKey(scene.reply)));
        QCOMPARE(gsActiveList, QStringLiteral("ListSusieti"));
        QCOMPARE(glSubDocumentID, scene.reply);
        QCOMPARE(glDocumentID, scene.offer);
        QCOMPARE(gsDocDescription, QStringLiteral("Reply"));
        QCOMPARE(gsDocFilePath, scene.replyFile);
        QVERIFY(!enabled(*form, "mnuRelated"));
        QVERIFY(enabled(*form, "mnuShowDetails"));
        // The memo's record was deleted just before the click on the reply. A list read again from
        // the register would now hold 1 row; the count of 2 shows that a click on a related row
        // leaves the list alone.
        QCOMPARE(related.count(), 2);

        // The memo can still be clicked because its row stayed in the list. It has no path, so
        // gsDocFilePath must become empty instead of keeping the reply's file from the click
        // before.
        QVERIFY(clickRow(related, rowKey(scene.memo)));
        QCOMPARE(gsDocFilePath, QString());
        QVERIFY(!enabled(*form, "mnuOpen"));

        // A document without a file: the file commands go off, Delete stays.
        QVERIFY(clickRow(documents, rowKey(scene.note)));
        QCOMPARE(glDocumentID, scene.note);
        QCOMPARE(gsDocFilePath, QString());
        for (const char *name : {"mnuOpen", "mnuPrint", "mnuProperties", "mnuCopy"})
            QVERIFY2(!enabled(*form, name), name);
        QVERIFY(!form->Toolbar1()->button(QStringLiteral("btnPrint"))->isEnabled());
        QVERIFY(enabled(*form, "mnuDelete"));
        QVERIFY(enabled(*form, "mnuRelated"));
        QVERIFY(related.isHidden());
    }

    void placeholderRowChangesNothing_data() { addProviderRows(); }
    void placeholderRowChangesNothing()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        form->cboDirection()->setCurrentIndex(4);  // "Other": no documents
        ListView &documents = *form->ListDokSarasas();
        // A list without documents is not empty: it holds one row with the key "Empty", which a
        // click must not take for a document.
        QCOMPARE(documents.item(1).key, QStringLiteral("Empty"));
        QVERIFY(clickRow(documents, QStringLiteral("Empty")));
        QCOMPARE(gsActiveList, QString());
        QCOMPARE(glDocumentID, 0);
        QVERIFY(!enabled(*form, "mnuRelated"));
        QVERIFY(!enabled(*form, "mnuDelete"));

        // Nothing to open; no pop-up over the placeholder either.
        Launcher::Recorder opener;
        // Row 0 of the model is the row that item(1) names, since the model counts from 0 and the
        // list from 1.
        QTest::mouseDClick(documents.reportView()->viewport(), Qt::LeftButton, {},
                           documents.reportView()->visualRect(documents.model()->index(0, 0)).center());
        const QList<ShownMessage> shown = MessageBoxScript::takeShown();
        // The list is checked first because last() must not be called on an empty one. Only the
        // final box is compared, so an earlier one would not fail the test.
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last().text, QStringLiteral("Path to Location of this Document not included!"));
        QCOMPARE(shown.last().title, QStringLiteral("File not found"));
        QVERIFY(opener.started().isEmpty());
        QVERIFY(clickRow(documents, QStringLiteral("Empty"), Qt::RightButton));
        QVERIFY(m_popUps.isEmpty());
    }

    void doubleClickOpensTheSelectedFile_data() { addProviderRows(); }
    void doubleClickOpensTheSelectedFile()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        Launcher::Recorder opener;
        ListView &documents = *form->ListDokSarasas();
        QVERIFY(clickRow(documents, rowKey(scene.offer)));
        // This click works only after the one on the offer, which fills the related list. It also
        // makes the reply's file the current one, in place of the offer's.
        QVERIFY(clickRow(*form->ListSusieti(), rowKey(scene.reply)));
        // The double click acts on the selection, here the related row.
        QTest::mouseDClick(form->ListSusieti()->reportView()->viewport(), Qt::LeftButton, {},
                           form->ListSusieti()->reportView()->visualRect(form->ListSusieti()->model()->index(0, 0)).center());
        QCOMPARE(opener.started().size(), 1);
        QCOMPARE(opener.started().first().program, QStringLiteral("xdg-open"));
        QCOMPARE(opener.started().first().arguments, QStringList{scene.replyFile});
    }

    void headerClicksSortAscendingThenReversed_data()
    {
        addProviderColumn();
        QTest::addColumn<bool>("relatedList");
        QTest::addColumn<int>("position");
        // Three texts for the document list, two for the related list of the offer. The descending
        // order is not stored, because the test gets it by reversing these.
        QTest::addColumn<QStringList>("ascending");  // the column's texts
        for (const QString &p : providers()) {
            newProviderRow(p, "description") << false << 1 << QStringList{"Letter", "Note", "Offer"};
            // Compared as texts: L-10 before L-2.
            newProviderRow(p, "registration index") << false << 2 << QStringList{"L-10", "L-2", "L-3"};
            // Two equal senders are enough to show that duplicates are kept: reversed, the column
            // must read Baker, Adams, Adams.
            newProviderRow(p, "sender") << false << 3 << QStringList{"Adams", "Adams", "Baker"};
            newProviderRow(p, "date") << false << 4
                                      << QStringList{Runtime::DateText(QDate(2024, 3, 1)), Runtime::DateText(QDate(2024, 3, 2)),
                                                     Runtime::DateText(QDate(2024, 3, 3))};
            newProviderRow(p, "notes") << false << 5 << QStringList{"answered", "keep", "urgent"};
            // The memo's null fields show as the marker, which is expected ahead of both names and
            // dates.
            newProviderRow(p, "related description") << true << 1 << QStringList{"*_*_*_*", "Reply"};
            newProviderRow(p, "related sender") << true << 2 << QStringList{"*_*_*_*", "Baker"};
            newProviderRow(p, "related date") << true << 3 << QStringList{"*_*_*_*", Runtime::DateText(QDate(2024, 3, 5))};
        }
    }
    void headerClicksSortAscendingThenReversed()
    {
        PM_TEST_REGISTER(reg);
        QFETCH(bool, relatedList);
        QFETCH(int, position);
        QFETCH(QStringList, ascending);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        ListView &list = relatedList ? *form->ListSusieti() : *form->ListDokSarasas();
        // Needed for both lists: it fills the related list, and it gives the document list a
        // selected row whose key can be compared after the sorting.
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.offer)));
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        // The first column is the sort key from the start (unsorted,
        // ascending), so its first click already reverses the order.
        const QStringList first = position == 1 ? descending : ascending;
        const QStringList second = position == 1 ? ascending : descending;
        // The third click shows that the order keeps toggling. For position 2 the clicks give
        // ascending, descending, ascending; for position 1 they give descending, ascending,
        // descending.
        for (const QStringList &expected : {first, second, first}) {
            clickHeader(list, position);
            QVERIFY(list.sorted());
            // sortKey counts columns from 0 and the header position from 1, so a click on header 3
            // must give key 2.
            QCOMPARE(list.sortKey(), position - 1);
            QCOMPARE(columnTexts(list, position - 1), expected);
        }
        // The selected row stays the selected one.
        if (!relatedList)
            QCOMPARE(list.selectedItem()->key, rowKey(scene.offer));
    }

    void rightButtonShowsTheDocumentPopUp_data() { addProviderRows(); }
    void rightButtonShowsTheDocumentPopUp()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        ListView &documents = *form->ListDokSarasas();
        QVERIFY(clickRow(documents, rowKey(scene.offer)));
        QVERIFY(clickRow(documents, rowKey(scene.letter), Qt::RightButton));
        // The right button does not move the selection.
        QCOMPARE(documents.selectedItem()->key, rowKey(scene.offer));
        // The related list brings up the same menu, but without the item for a new related
        // document. The right click on the offer that follows shows that the item comes back and
        // was not hidden for good.
        QVERIFY(clickRow(*form->ListSusieti(), rowKey(scene.reply), Qt::RightButton));
        QVERIFY(clickRow(documents, rowKey(scene.offer), Qt::RightButton));
        QCOMPARE(m_popUps, (QStringList{"mnuPopUp+related", "mnuPopUp", "mnuPopUp+related"}));
        // The left button shows nothing.
        QVERIFY(clickRow(*form->ListSusieti(), rowKey(scene.reply)));
        QCOMPARE(m_popUps.size(), 3);
    }

    void filesDroppedOnTheDocumentListOpenTheNewDocumentDialogInTurn_data() { addProviderRows(); }
    void filesDroppedOnTheDocumentListOpenTheNewDocumentDialogInTurn()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        frmNewDocument::registerCommand();
        const auto form = scene.openWindow();
        QVERIFY(form);
        // Must be running before the drop, or the first dialog would stay open and hold up those
        // after it.
        DialogCloser closer(QStringLiteral("frmNewDocument"));
        QStringList &shownWith = closer.shownWith;
        const QString second = scene.files.filePath(QStringLiteral("in 2.pdf"));
        const std::unique_ptr<QMimeData> data(fileList({scene.offerFile, second, scene.letterFile}));
        dropOn(*form->ListDokSarasas(), *data);
        // Handled after the drop event returned.
        QVERIFY(shownWith.isEmpty());
        // Keeps the event loop turning until all three paths are noted. Their order must be the
        // order of the drop.
        QTRY_COMPARE(shownWith, (QStringList{scene.offerFile, second, scene.letterFile}));
        QVERIFY(!frmNewDocument::exists());
        // Each dialog was cancelled, so the three documents of the scene must still be the only
        // ones.
        QCOMPARE(scene.count(QStringLiteral("tbl_Documents")), 3);

        // Web links and plain text are no file list.
        const std::unique_ptr<QMimeData> web(fileList({QStringLiteral("https://example.org/a.pdf")}));
        dropOn(*form->ListDokSarasas(), *web);
        QMimeData text;
        text.setText(scene.offerFile);
        dropOn(*form->ListDokSarasas(), text);
        // A dialog opened by mistake would come up only after the drop returned. 100 ms is about
        // five ticks of the closer's 20 ms timer, enough to note such a dialog and make the count
        // exceed 3.
        QTest::qWait(100);
        QCOMPARE(shownWith.size(), 3);
    }

    void filesDroppedOnTheRelatedListGoToItsDialog_data() { addProviderRows(); }
    void filesDroppedOnTheRelatedListGoToItsDialog()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        frmRelated::registerCommand();
        const auto form = scene.openWindow();
        QVERIFY(form);
        // Fills and shows the related list, so that the drop has a parent document to belong to.
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.offer)));
        DialogCloser closer(QStringLiteral("frmRelated"));
        const std::unique_ptr<QMimeData> data(fileList({scene.letterFile, scene.offerFile}));
        dropOn(*form->ListSusieti(), *data);
        QTRY_COMPARE(closer.shownWith, (QStringList{scene.letterFile, scene.offerFile}));
        QCOMPARE(scene.count(QStringLiteral("tbl_Sub_Documents")), 2);
    }

    void dragOutOffersTheSelectedFile_data() { addProviderRows(); }
    void dragOutOffersTheSelectedFile()
    {
        PM_TEST_REGISTER(reg);
        Scene scene(reg);
        const auto form = scene.openWindow();
        QVERIFY(form);
        // Takes over the mime data and turns it into local paths. The text "<no file list>" keeps
        // two results apart that would otherwise both be empty: data without the list format, and
        // a list with no files in it.
        const auto offered = [] {
            const std::unique_ptr<QMimeData> data(ListDokSarasas_OLEStartDrag());
            QStringList files;
            if (!data->hasFormat(QStringLiteral("text/uri-list")))
                return QStringList{QStringLiteral("<no file list>")};
            for (const QUrl &url : data->urls())
                files << url.toLocalFile();
            return files;
        };
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.offer)));
        QCOMPARE(offered(), QStringList{scene.offerFile});
        // After a related row the drag carries the related document's file.
        QVERIFY(clickRow(*form->ListSusieti(), rowKey(scene.reply)));
        QCOMPARE(offered(), QStringList{scene.replyFile});
        // No file: still a file list, with nothing in it.
        QVERIFY(clickRow(*form->ListDokSarasas(), rowKey(scene.note)));
        QCOMPARE(offered(), QStringList());
    }
};

PM_TEST(SelectionTest)
#include "test_selection.moc"
