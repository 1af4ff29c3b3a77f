#pragma once
// The item events of the main window's two lists: a row click publishes the
// row into the selection state, a header click sorts, a double click opens
// the selected file, the right button shows the document pop-up, files
// dropped from the desktop start a registration, and the selected file can
// be dragged out of the document list.
#include <QList>
#include <QString>

class Form2;
class ListView;
class QMimeData;

// Connects the events of both lists of the window to the handlers below.
void ConnectListEvents(Form2 &form);

void ListDokSarasas_ItemClick(int index);
void ListSusieti_ItemClick(int index);
// Sorts by the column at the position (1 first): ascending, then reversed
// on each further click on the same column.
void ListColumnClick(ListView &list, int position);
void ListDokSarasas_MouseDown(qint16 button);
void ListSusieti_MouseDown(qint16 button);
// Each dropped file opens the registration dialog with its path, one after
// the other.
void ListDokSarasas_OLEDragDrop(const QMimeData &data);
void ListSusieti_OLEDragDrop(const QMimeData &data);
// The file list dragged out of the document list: the selected file, if any.
QMimeData *ListDokSarasas_OLEStartDrag();

// The local files of dropped data, in order.
QStringList DroppedFiles(const QMimeData &data);
