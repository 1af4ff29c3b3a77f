#pragma once
// The list view of the windows: rows (text, sub-items, key, tag, icon keys)
// over columns (caption, width in twips), shown in one of four modes, sorted
// by the text of a column. One model holds the rows; two Qt views show it (a
// table for the details mode, an icon flow for the other three) and share
// its selection.
//
// Rows and columns are numbered from 1, as the old collections were. A fill
// of many rows goes inside a Batch: the views hear of it once, at the end.
//
//   ListView::Batch batch(list);
//   list.clear();
//   for (...) list.addItem({text, {sub1, sub2}, key, tag, icon, icon});
#include "listrows.h"

#include <QAbstractItemModel>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class ImageList;
class QListView;
class QMimeData;
class QMouseEvent;
class QStackedLayout;
class QTreeView;

struct ListColumn {
    QString caption;
    int width = 0;  // twips
};

// The one model of a list view.
class ListModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ListModel(QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    friend class ListView;

    ListRows m_rows;
    QList<ListColumn> m_columns;
    ImageList *m_icons = nullptr;
    ImageList *m_smallIcons = nullptr;
    bool m_largeIcons = false;
};

class ListView : public QWidget
{
    Q_OBJECT

public:
    enum View { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
    enum SortOrder { lvwAscending = 0, lvwDescending = 1 };

    explicit ListView(QWidget *parent = nullptr);
    ~ListView() override;

    // Columns (ColumnHeaders).
    void clearColumns();
    int addColumn(const QString &caption, int widthTwips);
    int columnCount() const;
    // The column at a position; raises 35600 "Index out of bounds" when there
    // is none.
    ListColumn column(int position) const;
    void setHideColumnHeaders(bool hide);
    bool hideColumnHeaders() const { return m_hideHeaders; }

    // Rows (ListItems).
    void clear();
    // Adds a row at the end (at its sorted place while the list is sorted)
    // and returns its position. A key already used raises 35602.
    int addItem(const ListItem &item);
    // A fill's row, added at the end inside a Batch (sorted when it ends),
    // its texts copied from the views; raises as addItem.
    void addRow(const ListRowView &row);
    int count() const;
    // The row at a position (1 to count); raises 35600 when there is none.
    ListItem item(int index) const;
    // Position of the row with this key (without regard to case), 0 for none.
    int findKey(const QString &key) const;
    void setItemText(int index, const QString &text);
    void setSubItem(int index, int subItem, const QString &text);
    void setItemTag(int index, const QVariant &tag);
    void setItemIcons(int index, const QString &icon, const QString &smallIcon);

    // The selected row (SelectedItem): its position, 0 for none. Setting it
    // from code raises no ItemClick.
    int selectedIndex() const;
    std::optional<ListItem> selectedItem() const;
    void setSelectedIndex(int index);
    void ensureSelectedVisible();

    View view() const { return m_view; }
    void setView(View view);
    void setIcons(ImageList *icons);       // large icons
    void setSmallIcons(ImageList *icons);  // small icons, list and details

    // Sorting by the text of column SortKey + 1, compared as the list control
    // compares (without regard to case, in the locale's order).
    int sortKey() const { return m_sortKey; }
    void setSortKey(int key);
    SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(SortOrder order);
    bool sorted() const { return m_sorted; }
    void setSorted(bool sorted);

    // Many changes at once: the views are told once, when the last Batch ends.
    class Batch
    {
    public:
        explicit Batch(ListView &list);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        ListView &m_list;
    };

    // Drag and drop. A drag provider makes rows draggable: when the user drags
    // a row it is asked for the data (the copy action only). With drops
    // accepted, data carrying URLs may be dropped; `dropped` is raised after
    // the drop event has returned, with a copy of the data.
    void setDragDataProvider(std::function<QMimeData *()> provider);
    void setAcceptFileDrops(bool accept);

    // The two views (tests, styling); the details view is the current one in
    // mode 3.
    QTreeView *reportView() const { return m_report; }
    QListView *iconView() const { return m_iconView; }
    ListModel *model() const { return m_model; }

signals:
    void itemClick(int index);        // a row picked by the user (mouse or keys)
    void columnClick(int position);   // a column header clicked, 1 first
    void dblClick();
    void mouseDown(qint16 button, qint16 shift, int x, int y);  // twips in the list
    void mouseUp(qint16 button, qint16 shift, int x, int y);
    void dropped(QSharedPointer<QMimeData> data);

private:
    template <class Base>
    friend class ListInnerView;

    // Events of the inner views; each returns whether the view's own
    // handling should run.
    bool viewMousePress(QWidget *viewport, QMouseEvent *event);
    void viewMouseRelease(QWidget *viewport, QMouseEvent *event);
    void viewPicked(const QModelIndex &index);
    void viewStartDrag();
    bool viewAcceptsDrop(const QMimeData *data) const;
    void viewDrop(const QMimeData *data);

    void beginChange();
    void endChange();
    void sortRows();
    int sortedInsertPosition(QStringView text) const;
    void checkNewRow(int subItems, QStringView key) const;
    void applyColumnWidths();
    void applyViewMode();
    // The row becomes the selected one, shown highlighted or only current.
    void restoreSelection(int row, bool highlighted = true);
    bool selectionShown() const;
    void selectFirstWhenNone();
    void checkIndex(int index) const;

    ListModel *m_model;
    QTreeView *m_report;
    QListView *m_iconView;
    QStackedLayout *m_stack;
    View m_view = lvwIcon;
    bool m_hideHeaders = false;
    int m_sortKey = 0;
    SortOrder m_sortOrder = lvwAscending;
    bool m_sorted = false;
    int m_batchDepth = 0;
    int m_batchSelected = -1;  // the selected row kept across a batch
    bool m_batchHighlighted = false;
    std::function<QMimeData *()> m_dragProvider;
    bool m_acceptDrops = false;
};
