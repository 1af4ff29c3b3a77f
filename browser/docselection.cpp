/*
 * Wires both lists of the main window to their handlers and keeps the shared selection in step
 * with the clicked row. A row click writes the globals for id, description, path and active list,
 * then sets the menu commands to match. The double click and the drag out read gsDocFilePath later
 * instead of asking the list for its row. Dropped files go the other way: their local paths are
 * passed one by one to a window opened by name.
 */
#include "docselection.h"

#include "browser/docactions.h"
#include "browser/doclist.h"
#include "browser/form2.h"
#include "browser/relatedlist.h"
#include "core/database.h"
#include "core/guard.h"
#include "core/selection.h"
#include "core/windowcommands.h"
#include "platform/listview.h"
#include "platform/runtime.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace {
// The id of a row's key: "a" and the id with its leading blank.
qint32 keyId(const QString &key)
{
    // For "a 17" the rest is " 17", which converts to 17. The key "Empty" holds no number, hence
    // the check in ListDokSarasas_ItemClick before this call.
    return Runtime::CLng(key.mid(1));
}

void showDocumentPopUp(bool withRelated)
{
    Form2 &form = Form2::instance();
    // Both lists share this one pop-up, so the two items are set at each opening; otherwise the
    // state left by the other list would remain.
    FormItem("mnuPopRelated").setVisible(withRelated);
    FormItem("mnuhypen14").setVisible(withRelated);
    form.PopupMenu(form.mnuPopUp());
}

void openEachDropped(const QMimeData &data, const QString &window)
{
    const QStringList files = DroppedFiles(data);
    for (const QString &file : files) {
        // Until that dialog exists, a drop there does nothing.
        if (!showWindow(window, &Form2::instance(), file))
            return;
    }
}
}

// Call it once per window: a second call would connect the lambdas again and run each handler
// twice. The form is the context object, so the connections end with it.
void ConnectListEvents(Form2 &form)
{
    ListView *documents = form.ListDokSarasas();
    ListView *related = form.ListSusieti();
    QObject::connect(documents, &ListView::itemClick, &form,
                     [](int index) { guarded([index] { ListDokSarasas_ItemClick(index); }); });
    QObject::connect(related, &ListView::itemClick, &form,
                     [](int index) { guarded([index] { ListSusieti_ItemClick(index); }); });
    for (ListView *list : {documents, related}) {
        QObject::connect(list, &ListView::columnClick, &form,
                         [list](int position) { guarded([list, position] { ListColumnClick(*list, position); }); });
        QObject::connect(list, &ListView::dblClick, &form,
                         [] { guarded([] { OpenDocumentFile(gsDocFilePath, QStringLiteral("open")); }); });
        list->setAcceptFileDrops(true);
    }
    QObject::connect(documents, &ListView::mouseDown, &form, [](qint16 button, qint16, int, int) {
        guarded([button] { ListDokSarasas_MouseDown(button); });
    });
    QObject::connect(related, &ListView::mouseDown, &form, [](qint16 button, qint16, int, int) {
        guarded([button] { ListSusieti_MouseDown(button); });
    });
    // The inner lambda copies the shared pointer, which keeps the dropped data alive while the
    // handler runs.
    QObject::connect(documents, &ListView::dropped, &form, [](QSharedPointer<QMimeData> data) {
        guarded([data] { ListDokSarasas_OLEDragDrop(*data); });
    });
    QObject::connect(related, &ListView::dropped, &form, [](QSharedPointer<QMimeData> data) {
        guarded([data] { ListSusieti_OLEDragDrop(*data); });
    });
    documents->setDragDataProvider([] {
        QMimeData *data = nullptr;
        guarded([&data] { data = ListDokSarasas_OLEStartDrag(); });
        return data;
    });
}

void ListDokSarasas_ItemClick(int index)
{
    const ListItem &row = Form2::instance().ListDokSarasas()->item(index);
    if (row.key.compare(QLatin1String("Empty"), Qt::CaseInsensitive) == 0)
        return;
    glDocumentID = keyId(row.key);
    gsDocDescription = row.text;
    gsActiveList = QStringLiteral("ListDokSarasas");
    gsDocFilePath = NullToValue(row.tag, QString()).toString();
    FormItem("mnuRelated").setEnabled(true);
    FormItem("mnuShowDetails").setEnabled(true);
    // Has to follow the assignment of gsDocFilePath, since it decides by whether that is empty. A
    // row with a Null tag has an empty path by now.
    EnableDocumentCommands();
    FillRelatedList();
}

void ListSusieti_ItemClick(int index)
{
    const ListItem &row = Form2::instance().ListSusieti()->item(index);
    gsActiveList = QStringLiteral("ListSusieti");
    gsDocDescription = row.text;
    // glDocumentID is left alone, so the document chosen in the main list stays known while one of
    // its related rows is active.
    glSubDocumentID = keyId(row.key);
    gsDocFilePath = row.tag.toString();
    FormItem("mnuRelated").setEnabled(false);
    FormItem("mnuShowDetails").setEnabled(true);
    EnableDocumentCommands();
}

void ListColumnClick(ListView &list, int position)
{
    // Positions count from 1 and sort keys from 0: a click on the third header gives key 2.
    const int key = position - 1;
    if (key == list.sortKey()) {
        list.setSortOrder(list.sortOrder() == ListView::lvwAscending ? ListView::lvwDescending : ListView::lvwAscending);
    } else {
        list.setSortKey(key);
        list.setSortOrder(ListView::lvwAscending);
    }
    list.setSorted(true);
    list.ensureSelectedVisible();
}

void ListDokSarasas_MouseDown(qint16 button)
{
    if (button != 2)
        return;
    const std::optional<ListItem> selected = Form2::instance().ListDokSarasas()->selectedItem();
    if (!selected || selected->key.compare(QLatin1String("Empty"), Qt::CaseInsensitive) == 0)
        return;
    showDocumentPopUp(true);
}

void ListSusieti_MouseDown(qint16 button)
{
    // Events already queued are handled first, whatever the button, before a pop-up can open.
    QCoreApplication::processEvents();
    if (button != 2)
        return;
    showDocumentPopUp(false);
}

void ListDokSarasas_OLEDragDrop(const QMimeData &data)
{
    openEachDropped(data, QStringLiteral("frmNewDocument"));
}

void ListSusieti_OLEDragDrop(const QMimeData &data)
{
    openEachDropped(data, QStringLiteral("frmRelated"));
}

QMimeData *ListDokSarasas_OLEStartDrag()
{
    // A new object for each drag, handed over to the caller. With no file selected it carries an
    // empty URL list.
    auto *data = new QMimeData;
    QList<QUrl> files;
    if (!gsDocFilePath.isEmpty())
        files << QUrl::fromLocalFile(gsDocFilePath);
    data->setUrls(files);
    return data;
}

QStringList DroppedFiles(const QMimeData &data)
{
    QStringList files;
    if (!data.hasUrls())
        return files;
    for (const QUrl &url : data.urls()) {
        // Web addresses and other remote URLs are left out, so a drop made up of those opens no
        // window.
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}
