/*
 * Shows one set of rows through a tree view for the report mode and a list view for the icon
 * modes, both on the same model and the same selection. Changes to rows, columns or sorting mostly
 * run inside a Batch, which resets the model once, sorts if wanted and then puts the selection
 * back. Callers count rows from 1 with 0 for none, while the model and the row store count from 0.
 * Mouse, key and drop events go from the inner views to the list, which turns them into its
 * signals.
 */
#include "listview.h"

#include "apperror.h"
#include "controls.h"
#include "imagelist.h"

#include <QCollator>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <numeric>
#include <vector>

// ---------------------------------------------------------------- model

ListModel::ListModel(QObject *parent) : QAbstractItemModel(parent) {}

QModelIndex ListModel::index(int row, int column, const QModelIndex &parent) const
{
    // The list is flat, so an index below another row is refused. Without columns, columnCount()
    // gives 1 and column 0 still works.
    if (parent.isValid() || row < 0 || row >= m_rows.size() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex ListModel::parent(const QModelIndex &) const
{
    return {};
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    // Rows show in the icon modes also while no column exists.
    return parent.isValid() ? 0 : qMax(1, int(m_columns.size()));
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return m_rows.cellText(row, index.column()).toString();
    case Qt::DecorationRole:
        if (index.column() == 0) {
            // The picture is looked up by key each time it is asked for, so a changed image list
            // needs only a repaint. Only the first column carries a picture.
            const ImageList *list = m_largeIcons ? m_icons : m_smallIcons;
            const QString &key = m_largeIcons ? m_rows.icon(row) : m_rows.smallIcon(row);
            if (list && !key.isEmpty())
                return list->icon(key);
        }
        return {};
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return {};
    return m_columns[section].caption;
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Each row may be dragged as far as the model is concerned; whether a drag starts depends on
    // setDragEnabled() of the view.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

// ---------------------------------------------------------------- views

// The two Qt views hand their mouse, key and drag events to the list, which
// raises the old events: a right press never moves the selection, a left
// press or a key that moves the current row is an ItemClick.
template <class Base>
class ListInnerView : public Base
{
public:
    explicit ListInnerView(ListView *owner) : Base(owner), m_owner(owner) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // mouseDown goes out before the selection moves. For a right press the base class is then
        // not called at all, so the current row stays.
        if (!m_owner->viewMousePress(this->viewport(), event))
            return;
        Base::mousePressEvent(event);
        if (event->button() == Qt::LeftButton) {
            // The base class has moved the selection by now, so an itemClick handler reads the new
            // row. A left press on the row that is already current is reported as well.
            const QModelIndex index = this->indexAt(event->position().toPoint());
            if (index.isValid())
                m_owner->viewPicked(index);
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_owner->viewMouseRelease(this->viewport(), event);
        Base::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        Base::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton)
            emit m_owner->dblClick();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // A persistent index follows rows that shift during the key press. With no current row it
        // gives row -1, so the first key that reaches a row counts as a move, while a change of
        // column alone does not.
        const QPersistentModelIndex before = this->currentIndex();
        Base::keyPressEvent(event);
        const QModelIndex after = this->currentIndex();
        if (after.isValid() && after.row() != before.row())
            m_owner->viewPicked(after);
    }
    // Accepted here so that the event does not travel on to the parent widget.
    void contextMenuEvent(QContextMenuEvent *event) override { event->accept(); }
    void startDrag(Qt::DropActions) override { m_owner->viewStartDrag(); }
    void dragEnterEvent(QDragEnterEvent *event) override { acceptIfWanted(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { acceptIfWanted(event); }
    void dropEvent(QDropEvent *event) override
    {
        if (!m_owner->viewAcceptsDrop(event->mimeData())) {
            event->ignore();
            return;
        }
        // A copy is reported even if the source proposed a move, so that the source does not
        // remove what was dropped.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        m_owner->viewDrop(event->mimeData());
    }

private:
    void acceptIfWanted(QDropEvent *event)
    {
        if (m_owner->viewAcceptsDrop(event->mimeData())) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }

    ListView *m_owner;
};

ListView::ListView(QWidget *parent) : QWidget(parent), m_model(new ListModel(this))
{
    auto *report = new ListInnerView<QTreeView>(this);
    report->setRootIsDecorated(false);
    report->setItemsExpandable(false);
    report->setUniformRowHeights(true);
    report->setAllColumnsShowFocus(true);
    report->setSortingEnabled(false);
    report->header()->setSectionsClickable(true);
    report->header()->setStretchLastSection(false);
    report->header()->setSectionsMovable(false);
    m_report = report;

    auto *icons = new ListInnerView<QListView>(this);
    icons->setUniformItemSizes(true);
    icons->setLayoutMode(QListView::Batched);
    icons->setBatchSize(2000);
    icons->setMovement(QListView::Static);
    icons->setResizeMode(QListView::Adjust);
    icons->setWrapping(true);
    m_iconView = icons;

    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_report), static_cast<QAbstractItemView *>(m_iconView)}) {
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Dragging and dropping start switched off; setDragDataProvider() and setAcceptFileDrops()
        // turn them on.
        view->setDragDropMode(QAbstractItemView::NoDragDrop);
    }
    m_report->setModel(m_model);
    m_iconView->setModel(m_model);
    // Both views share one selection model, so the selected row survives a change of view mode.
    // This has to follow both setModel() calls, because setModel() gives a view a new selection
    // model. The view does not delete the one it loses, hence the delete.
    QItemSelectionModel *unused = m_iconView->selectionModel();
    m_iconView->setSelectionModel(m_report->selectionModel());
    delete unused;

    connect(m_report->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        emit columnClick(section + 1);
    });

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_report);
    m_stack->addWidget(m_iconView);
    applyViewMode();
}

ListView::~ListView() = default;

// ---------------------------------------------------------------- changes

ListView::Batch::Batch(ListView &list) : m_list(list)
{
    m_list.beginChange();
}

// Runs also when an exception leaves the block, so that a begun reset is always ended.
ListView::Batch::~Batch()
{
    m_list.endChange();
}

void ListView::beginChange()
{
    // Only the outermost batch starts the reset. The selection is noted first, because the reset
    // clears it: -1 means no row, and the highlight is kept apart from the current row.
    if (m_batchDepth++ == 0) {
        m_batchSelected = selectedIndex() - 1;
        m_batchHighlighted = selectionShown();
        m_model->beginResetModel();
    }
}

namespace {
// Follows the column rule of ListRows::cellText() for an item not stored yet, so that its place
// can be found first. The view points into the item, which must outlive it.
QStringView cellOf(const ListItem &item, int column)
{
    if (column == 0)
        return item.text;
    return column <= item.subItems.size() ? QStringView(item.subItems[column - 1]) : QStringView();
}
}

void ListView::endChange()
{
    if (--m_batchDepth > 0)
        return;
    // Sorting comes before the reset ends, so the views never see the unsorted rows, and it moves
    // m_batchSelected along with its row. Widths and selection follow the reset, which would
    // otherwise drop them.
    if (m_sorted)
        sortRows();
    m_model->endResetModel();
    applyColumnWidths();
    restoreSelection(m_batchSelected, m_batchHighlighted);
    selectFirstWhenNone();
}

// ---------------------------------------------------------------- columns

void ListView::clearColumns()
{
    if (m_model->m_columns.isEmpty())
        return;
    Batch batch(*this);
    m_model->m_columns.clear();
}

int ListView::addColumn(const QString &caption, int widthTwips)
{
    Batch batch(*this);
    m_model->m_columns.append({caption, widthTwips});
    return int(m_model->m_columns.size());
}

int ListView::columnCount() const
{
    return int(m_model->m_columns.size());
}

ListColumn ListView::column(int position) const
{
    if (position < 1 || position > m_model->m_columns.size())
        throw Controls::indexOutOfBounds();
    return m_model->m_columns[position - 1];
}

void ListView::setHideColumnHeaders(bool hide)
{
    m_hideHeaders = hide;
    m_report->setHeaderHidden(hide);
}

void ListView::applyColumnWidths()
{
    for (int i = 0; i < m_model->m_columns.size(); ++i)
        m_report->header()->resizeSection(i, Twips::toPixelsX(m_model->m_columns[i].width));
}

// ---------------------------------------------------------------- rows

void ListView::clear()
{
    if (m_model->m_rows.isEmpty())
        return;
    Batch batch(*this);
    m_model->m_rows.clear();
    // The noted row no longer exists. Without this, rows added later in the same outer batch would
    // have one selected merely because it has the old number.
    m_batchSelected = -1;
}

void ListView::checkNewRow(int subItems, QStringView key) const
{
    // Column 1 shows the row's own text, so 3 columns allow at most 2 sub-items. A row without
    // sub-items is accepted even when there are no columns. Both checks run before anything
    // changes.
    if (subItems > 0 && subItems >= columnCount())
        throw Controls::invalidPropertyValue();
    if (m_model->m_rows.findKey(key) >= 0)
        throw Controls::keyNotUnique();
}

int ListView::addItem(const ListItem &item)
{
    checkNewRow(int(item.subItems.size()), item.key);
    auto &rows = m_model->m_rows;
    // Inside a batch the row goes to the end and the sort waits for endChange(), so the returned
    // position may no longer hold after the batch on a sorted list.
    if (m_batchDepth > 0) {
        rows.append(item);
        return rows.size();
    }
    // The place is searched before the row is appended, since the binary search needs every stored
    // row to be in order. Views must be told the final place before the rows change, so the append
    // and the move both lie between the begin and end calls.
    const int row = m_sorted ? sortedInsertPosition(cellOf(item, m_sortKey)) : rows.size();
    m_model->beginInsertRows({}, row, row);
    rows.append(item);
    rows.moveLastTo(row);
    m_model->endInsertRows();
    selectFirstWhenNone();
    return row + 1;
}

void ListView::addRow(const ListRowView &row)
{
    checkNewRow(int(row.subItems.size()), row.key);
    // A single row outside a batch costs a whole model reset, and a sort when sorting is on. A
    // fill should therefore hold one Batch around all its calls. The texts are copied during the
    // call, so the views need not last longer.
    if (m_batchDepth == 0) {
        Batch batch(*this);
        m_model->m_rows.append(row);
        return;
    }
    m_model->m_rows.append(row);
}

int ListView::count() const
{
    return int(m_model->m_rows.size());
}

void ListView::checkIndex(int index) const
{
    if (index < 1 || index > m_model->m_rows.size())
        throw Controls::indexOutOfBounds();
}

ListItem ListView::item(int index) const
{
    checkIndex(index);
    return m_model->m_rows.item(index - 1);
}

int ListView::findKey(const QString &key) const
{
    // The store answers -1 for a missing or empty key, which becomes 0 here.
    return m_model->m_rows.findKey(key) + 1;
}

void ListView::setItemText(int index, const QString &text)
{
    checkIndex(index);
    // The new text may change the row's place in a sorted list, so the whole batch runs.
    // Afterwards the same index can name another row, while the selection stays with its row.
    Batch batch(*this);
    m_model->m_rows.setText(index - 1, 0, text);
}

void ListView::setSubItem(int index, int subItem, const QString &text)
{
    checkIndex(index);
    if (subItem < 1 || subItem >= columnCount())
        throw Controls::invalidPropertyValue();
    Batch batch(*this);
    m_model->m_rows.setText(index - 1, subItem, text);
}

void ListView::setItemTag(int index, const QVariant &tag)
{
    checkIndex(index);
    // No view shows the tag and sorting does not read it, so the model need not be reset.
    m_model->m_rows.setTag(index - 1, tag);
}

void ListView::setItemIcons(int index, const QString &icon, const QString &smallIcon)
{
    checkIndex(index);
    Batch batch(*this);
    m_model->m_rows.setIcons(index - 1, icon, smallIcon);
}

// ---------------------------------------------------------------- selection

int ListView::selectedIndex() const
{
    // The current row counts as selected even when it is not highlighted, as after
    // selectFirstWhenNone().
    const QModelIndex current = m_report->selectionModel()->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

std::optional<ListItem> ListView::selectedItem() const
{
    const int index = selectedIndex();
    if (index == 0)
        return std::nullopt;
    return m_model->m_rows.item(index - 1);
}

void ListView::setSelectedIndex(int index)
{
    if (index == 0) {
        // Clears the current row as well as the highlight; clearSelection() alone would leave
        // selectedIndex() unchanged.
        m_report->selectionModel()->clear();
        return;
    }
    checkIndex(index);
    restoreSelection(index - 1);
}

void ListView::restoreSelection(int row, bool highlighted)
{
    QItemSelectionModel *selection = m_report->selectionModel();
    if (row < 0 || row >= m_model->m_rows.size()) {
        selection->clear();
        return;
    }
    // The row becomes current without being highlighted: clearSelection() keeps the current index,
    // and NoUpdate stops setCurrentIndex() from selecting the row.
    if (!highlighted) {
        selection->clearSelection();
        selection->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
        return;
    }
    selection->setCurrentIndex(m_model->index(row, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool ListView::selectionShown() const
{
    const QItemSelectionModel *selection = m_report->selectionModel();
    const QModelIndex current = selection->currentIndex();
    return current.isValid() && selection->isRowSelected(current.row(), {});
}

// A list that gains rows while none is selected makes its first row the
// selected one: callers read SelectedItem as the first row after a fill.
// It is not shown selected: the program has picked no row yet.
void ListView::selectFirstWhenNone()
{
    if (selectedIndex() == 0 && !m_model->m_rows.isEmpty())
        restoreSelection(0, false);
}

void ListView::ensureSelectedVisible()
{
    const int index = selectedIndex();
    if (index == 0)
        return;
    const QModelIndex model = m_model->index(index - 1, 0);
    m_report->scrollTo(model);
    m_iconView->scrollTo(model);
}

// ---------------------------------------------------------------- view modes

void ListView::setView(View view)
{
    if (view < lvwIcon || view > lvwReport)
        throw Controls::invalidPropertyValue();
    m_view = view;
    applyViewMode();
}

void ListView::applyViewMode()
{
    const bool large = m_view == lvwIcon;
    // Large and small pictures come from different lists and keys, so rows already shown need a
    // reset when the kind changes. With no rows the assignment below is enough, which also covers
    // the call from the constructor.
    if (m_model->m_largeIcons != large && !m_model->m_rows.isEmpty()) {
        Batch batch(*this);
        m_model->m_largeIcons = large;
    }
    m_model->m_largeIcons = large;
    // The small icon and list modes differ mainly in flow: the first fills lines from left to
    // right, the second fills columns from top to bottom. The report needs no settings here, as it
    // has its own view.
    switch (m_view) {
    case lvwIcon:
        m_iconView->setViewMode(QListView::IconMode);
        m_iconView->setFlow(QListView::LeftToRight);
        m_iconView->setIconSize(QSize(32, 32));
        m_iconView->setGridSize(QSize(96, 72));
        m_iconView->setWordWrap(true);
        break;
    case lvwSmallIcon:
        m_iconView->setViewMode(QListView::ListMode);
        m_iconView->setFlow(QListView::LeftToRight);
        m_iconView->setIconSize(QSize(16, 16));
        m_iconView->setGridSize(QSize(160, 20));
        m_iconView->setWordWrap(false);
        break;
    case lvwList:
        m_iconView->setViewMode(QListView::ListMode);
        m_iconView->setFlow(QListView::TopToBottom);
        m_iconView->setIconSize(QSize(16, 16));
        m_iconView->setGridSize(QSize(200, 20));
        m_iconView->setWordWrap(false);
        break;
    case lvwReport:
        break;
    }
    m_iconView->setWrapping(true);
    m_iconView->setResizeMode(QListView::Adjust);
    m_iconView->setMovement(QListView::Static);
    m_stack->setCurrentWidget(m_view == lvwReport ? static_cast<QWidget *>(m_report) : m_iconView);
}

void ListView::setIcons(ImageList *icons)
{
    m_model->m_icons = icons;
    // Large pictures show only in the icon view, so only that one repaints. The unique connection
    // keeps a list that is set twice from being connected twice.
    if (icons)
        connect(icons, &ImageList::changed, m_iconView->viewport(), qOverload<>(&QWidget::update), Qt::UniqueConnection);
}

void ListView::setSmallIcons(ImageList *icons)
{
    m_model->m_smallIcons = icons;
    if (icons) {
        connect(icons, &ImageList::changed, m_iconView->viewport(), qOverload<>(&QWidget::update), Qt::UniqueConnection);
        connect(icons, &ImageList::changed, m_report->viewport(), qOverload<>(&QWidget::update), Qt::UniqueConnection);
    }
}

// ---------------------------------------------------------------- sorting

void ListView::setSortKey(int key)
{
    // Key 0 is the row's text and key n its sub-item n. There is no upper bound: rows lacking that
    // sub-item compare as empty and keep their order among themselves.
    if (key < 0)
        throw Controls::invalidPropertyValue();
    if (key == m_sortKey)
        return;
    Batch batch(*this);
    m_sortKey = key;
}

void ListView::setSortOrder(SortOrder order)
{
    if (order == m_sortOrder)
        return;
    Batch batch(*this);
    m_sortOrder = order;
}

void ListView::setSorted(bool sorted)
{
    // Setting Sorted sorts the rows at once, also when it was set already.
    Batch batch(*this);
    // Switching it off leaves the rows in their present order, because endChange() then skips the
    // sort.
    m_sorted = sorted;
}

namespace {
// The locale's order; under the bare C locale (no language set) a Unicode
// order, so that national letters sort beside their plain letters.
QCollator listCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as characters, so "10" sorts before "2".
    collator.setNumericMode(false);
    return collator;
}
}

// Runs inside a batch (the model is being reset); keeps the selected row.
void ListView::sortRows()
{
    auto &rows = m_model->m_rows;
    if (rows.size() < 2)
        return;
    const QCollator collator = listCollator();
    // Each text is turned into a sort key once, so the many comparisons of the sort need not go
    // through the collation rules again.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        keys.push_back(collator.sortKey(rows.cellText(row, m_sortKey).toString()));
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    const bool descending = m_sortOrder == lvwDescending;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = keys[a].compare(keys[b]);
        // Descending swaps the test instead of reversing the result, so rows with equal texts keep
        // their earlier order both ways.
        return descending ? c > 0 : c < 0;
    });
    int selected = -1;
    for (int i = 0; i < int(order.size()); ++i) {
        // order[i] is the old number of the row now at i. Texts b, a, c give the order 1, 0, 2, so
        // a selected row 0 becomes row 1. A noted -1 matches nothing and stays -1.
        if (order[i] == m_batchSelected)
            selected = i;
    }
    rows.reorder(order);
    m_batchSelected = selected;
}

// Requires rows already sorted by the present key and order. Equal texts send the search onward,
// so a new row lands after its equals: for c among a, c, c, e, middle 2 is equal and low becomes
// 3, then e sorts after it and high becomes 3, giving 3.
int ListView::sortedInsertPosition(QStringView text) const
{
    const QCollator collator = listCollator();
    const auto &rows = m_model->m_rows;
    const bool descending = m_sortOrder == lvwDescending;
    // The first row that sorts after the text.
    int low = 0;
    int high = rows.size();
    while (low < high) {
        const int middle = (low + high) / 2;
        const int c = collator.compare(text, rows.cellText(middle, m_sortKey));
        if (descending ? c > 0 : c < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// ---------------------------------------------------------------- events

bool ListView::viewMousePress(QWidget *viewport, QMouseEvent *event)
{
    // The position is mapped from the viewport to the whole list, so it includes the height of the
    // column headers in report mode.
    const QPoint at = Twips::fromPixels(viewport->mapTo(this, event->position().toPoint()));
    emit mouseDown(Controls::buttonCode(event->button()), Controls::shiftCode(event->modifiers()), at.x(), at.y());
    return event->button() != Qt::RightButton;
}

void ListView::viewMouseRelease(QWidget *viewport, QMouseEvent *event)
{
    const QPoint at = Twips::fromPixels(viewport->mapTo(this, event->position().toPoint()));
    emit mouseUp(Controls::buttonCode(event->button()), Controls::shiftCode(event->modifiers()), at.x(), at.y());
}

void ListView::viewPicked(const QModelIndex &index)
{
    emit itemClick(index.row() + 1);
}

void ListView::setDragDataProvider(std::function<QMimeData *()> provider)
{
    m_dragProvider = std::move(provider);
    // An empty function switches dragging off in both views.
    const bool drag = bool(m_dragProvider);
    m_report->setDragEnabled(drag);
    m_iconView->setDragEnabled(drag);
}

void ListView::setAcceptFileDrops(bool accept)
{
    m_acceptDrops = accept;
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_report), static_cast<QAbstractItemView *>(m_iconView)}) {
        view->setAcceptDrops(accept);
        // Drag events arrive at the viewport, so it has to accept drops as well as the view around
        // it.
        view->viewport()->setAcceptDrops(accept);
    }
}

void ListView::viewStartDrag()
{
    if (!m_dragProvider)
        return;
    QMimeData *data = m_dragProvider();
    // The provider may return null to call the drag off. Otherwise the QDrag takes ownership of
    // the data, and exec() returns only once the drag has ended.
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

bool ListView::viewAcceptsDrop(const QMimeData *data) const
{
    return m_acceptDrops && data && data->hasUrls();
}

void ListView::viewDrop(const QMimeData *data)
{
    // The drop is answered first; what it starts (dialogs) runs afterwards.
    QSharedPointer<QMimeData> copy(new QMimeData);
    // The data belongs to the drop event and may be gone once the handler returns, so each format
    // is copied for the later signal.
    for (const QString &format : data->formats())
        copy->setData(format, data->data(format));
    // The shared pointer in the lambda keeps the copy alive until the signal is sent. With this as
    // context, nothing is sent if the list is destroyed first.
    QTimer::singleShot(0, this, [this, copy] { emit dropped(copy); });
}
