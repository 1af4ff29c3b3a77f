/*
 * Keeps one category's rows in a table view over a BatchTable, which collects edits until they are
 * submitted as a batch. bind() puts a fresh model under the view and connects its signals; editing
 * and moving between rows then arrive at rowEdited() and currentRowChanged(), and the latter sends
 * the row just left through writePending(). Two pieces of state run through it: m_lineRow, the
 * blank line to be left out of counts, searches and writes, and m_quiet, which mutes those two
 * handlers while the grid changes the model itself. Writing and rereading save the current cell as
 * a Position and look it up again afterwards, since row numbers may change.
 */
#include "subcategorygrid.h"

#include "core/batchtable.h"
#include "core/guard.h"
#include "platform/apperror.h"
#include "platform/controls.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QSqlError>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {
const char *const kCaptions[] = {"SubCategory", "Path To Files", "Word Template", "Excel Template",
                                 "PowerPoint Template"};

// "No current record", as the data layer reports an operation on no row.
constexpr qint32 kNoCurrentRecord = 3021;

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Cell editors that report typing, and hand Enter to the grid's owner when
// it takes Enter.
class CellDelegate : public QStyledItemDelegate
{
public:
    CellDelegate(SubCategoryGrid *grid, std::function<bool()> takesEnter)
        : QStyledItemDelegate(grid), m_grid(grid), m_takesEnter(std::move(takesEnter))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // textEdited fires for the user's typing only, not when the delegate fills the editor with
        // the cell's value, so opening a cell does not count as typing. Editors that are not line
        // edits report nothing.
        if (auto *box = qobject_cast<QLineEdit *>(editor))
            connect(box, &QLineEdit::textEdited, m_grid, &SubCategoryGrid::cellTyped);
        return editor;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The callback is asked at every Enter, so connecting or disconnecting enterPressed takes
        // effect at once. Without a listener the delegate's usual handling of the key applies.
        if (isEnter(event) && m_takesEnter()) {
            auto *editor = static_cast<QWidget *>(object);
            // The order matters: the text must be in the model before enterPressed goes out, or a
            // slot that saves the grid would miss the cell being edited. NoHint keeps the view
            // from opening another editor.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit m_grid->enterPressed();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    SubCategoryGrid *m_grid;
    std::function<bool()> m_takesEnter;
};

// Sets a flag for the length of a scope.
struct Quiet {
    explicit Quiet(bool &flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    // The earlier value is put back rather than false, so scopes can nest: when dropNewRowLine()
    // ends inside writePending(), the outer scope stays muted.
    ~Quiet() { m_flag = m_was; }
    bool &m_flag;
    bool m_was;
};
}  // namespace

SubCategoryGrid::SubCategoryGrid(QTableView *view, QObject *parent) : QObject(parent), m_view(view)
{
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    // The view does not own its delegate; the grid is the delegate's parent and deletes it.
    m_view->setItemDelegate(new CellDelegate(this, [this] { return takesEnter(); }));
    m_view->installEventFilter(this);
}

SubCategoryGrid::~SubCategoryGrid() = default;

bool SubCategoryGrid::takesEnter() const
{
    // Enter is taken only when something is connected to enterPressed. With no listener the key
    // keeps its ordinary meaning in the view and in the cell editors.
    return isSignalConnected(QMetaMethod::fromSignal(&SubCategoryGrid::enterPressed));
}

// The new model is built and read before the old one is touched. If select() fails, the exception
// leaves the view, m_rows and the other members on the previous binding.
void SubCategoryGrid::bind(const Db::Connection &connection, const QVariant &categoryId, const QList<int> &widths)
{
    Quiet quiet(m_quiet);
    auto *rows = new BatchTable(connection, this);
    rows->setTable(QStringLiteral("tbl_Sub_Categories"));
    if (categoryId.isNull()) {
        // A condition no row meets: the model still gets its columns, so headings and widths work,
        // but it holds no records.
        rows->setFilter(QStringLiteral("1 = 0"));
    } else {
        rows->setFilter(QStringLiteral("KategID = ") + QString::number(categoryId.toInt()));
        rows->setNewRowValue(QStringLiteral("KategID"), categoryId.toInt());
    }
    if (!rows->select()) {
        // The text is copied out before the model that holds the error is deleted.
        const QString why = rows->lastError().text();
        delete rows;
        throw AppError(Db::kDbStatementError, connection.target().provider, why);
    }

    // setModel() gives the view a new selection model and leaves the old one to the caller, so the
    // pointer has to be fetched before the switch. The old model goes only after the view has let
    // go of it. On the first binding m_rows is null and its delete does nothing.
    QItemSelectionModel *oldSelection = m_view->selectionModel();
    BatchTable *oldRows = m_rows;
    m_view->setModel(rows);
    delete oldSelection;
    delete oldRows;
    m_rows = rows;
    m_categoryId = categoryId;
    m_lineRow = -1;
    m_widths = widths;
    // The selection model is new with each binding, so this connection has to be made anew each
    // time; the former one went with the deleted object.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                currentRowChanged(current.isValid() ? current.row() : -1, previous.isValid() ? previous.row() : -1);
            });
    connect(rows, &QAbstractItemModel::modelReset, this, &SubCategoryGrid::modelWasReset);
    connect(rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft) { rowEdited(topLeft.row()); });
    // select() ran before modelReset was connected, so the columns are set up by hand this once.
    modelWasReset();
    // The new-row line is the grid's: it stays over a new binding.
    if (m_newRowLine)
        addNewRowLine();
}

void SubCategoryGrid::reread()
{
    if (!m_rows)
        return;
    Quiet quiet(m_quiet);
    // The position is taken while the old rows are still there. After select() the sent changes
    // are put back first and the blank line is added after them, so that it ends up last. Emptying
    // m_lastSent keeps a second reread() from putting the same changes back again.
    const Position position = currentPosition();
    m_lineRow = -1;
    m_rows->select();
    m_rows->restoreChanges(m_lastSent);
    m_lastSent = {};
    if (m_newRowLine)
        addNewRowLine();
    restore(position);
}

void SubCategoryGrid::moveRight()
{
    // In the last column nothing happens; the move does not wrap to the next row.
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid() && current.column() + 1 < m_rows->columnCount())
        setCurrent(current.row(), current.column() + 1);
}

void SubCategoryGrid::modelWasReset()
{
    if (!m_rows)
        return;
    m_view->setColumnHidden(0, true);
    m_view->setColumnHidden(1, true);
    for (int i = 0; i < 5; ++i)
        m_rows->setHeaderData(Title + i, Qt::Horizontal, QString::fromLatin1(kCaptions[i]));
    setColumnWidths(m_widths);
}

// Example in pixels: rules 100, 80, 30 and headings 60, 60, 50. The third column lacks 20, the
// others spare 40 and 20. The shares are 20*40/60 = 13 and 20*20/60 = 6, which leaves 1 for the
// rounding loop to take from the first column. The result is 86, 74, 50, again 210 in all. An
// empty list changes no width.
void SubCategoryGrid::setColumnWidths(const QList<int> &widths)
{
    m_widths = widths;
    // A column is never narrower than its heading. The room it lacks comes
    // from the columns wider than theirs, in proportion to what they spare,
    // so that the columns keep the rule's total; only when that is not
    // enough does the grid scroll.
    const QHeaderView *header = m_view->horizontalHeader();
    QList<int> pixels;
    QList<int> spare;
    int lacking = 0;
    int spared = 0;
    for (int i = 0; i < widths.size(); ++i) {
        const int rule = Twips::toPixelsX(widths.at(i));
        const int heading = header->sectionSizeHint(Title + i);
        pixels.append(qMax(rule, heading));
        spare.append(qMax(0, rule - heading));
        lacking += qMax(0, heading - rule);
        spared += spare.last();
    }
    const int taken = qMin(lacking, spared);
    int left = taken;
    // taken is above zero only when spared is too, so the test also guards the division. The
    // product is formed in 64 bits so that it cannot overflow an int.
    for (int i = 0; i < pixels.size() && taken > 0; ++i) {
        const int share = int(qint64(taken) * spare.at(i) / spared);
        pixels[i] -= share;
        left -= share;
    }
    // Whatever rounding left over comes from the first column that can spare it.
    for (int i = 0; i < pixels.size() && left > 0; ++i) {
        const int more = qMin(left, pixels.at(i) - header->sectionSizeHint(Title + i));
        if (more > 0) {
            pixels[i] -= more;
            left -= more;
        }
    }
    for (int i = 0; i < pixels.size(); ++i)
        m_view->setColumnWidth(Title + i, pixels.at(i));
}

void SubCategoryGrid::setNewRowLine(bool on)
{
    if (on == m_newRowLine)
        return;
    Quiet quiet(m_quiet);
    m_newRowLine = on;
    if (on)
        addNewRowLine();
    else
        dropNewRowLine();
}

// m_newRowLine says that a line is wanted, m_lineRow where it stands at the moment. A second call
// while a line exists does nothing, and m_lineRow is set only when the insert succeeded.
void SubCategoryGrid::addNewRowLine()
{
    if (!m_rows || m_lineRow >= 0)
        return;
    Quiet quiet(m_quiet);
    const int row = m_rows->rowCount();
    if (m_rows->insertRow(row))
        m_lineRow = row;
}

void SubCategoryGrid::dropNewRowLine()
{
    // m_newRowLine is left alone here, so callers that remove the line only for a while can tell
    // from it whether to put it back.
    if (!m_rows || m_lineRow < 0)
        return;
    Quiet quiet(m_quiet);
    // A row nothing was typed in is dropped from the model, never written.
    m_rows->removeRow(m_lineRow);
    m_lineRow = -1;
}

int SubCategoryGrid::rowCount() const
{
    // With the line on, a model of 4 rows counts as 3.
    return m_rows ? m_rows->rowCount() - (m_lineRow >= 0 ? 1 : 0) : 0;
}

int SubCategoryGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() && current.row() != m_lineRow ? current.row() : -1;
}

int SubCategoryGrid::currentColumn() const
{
    // Unlike currentRow(), this also answers when the blank line is current.
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.column() : -1;
}

QVariant SubCategoryGrid::value(int row, int column) const
{
    return m_rows ? m_rows->data(m_rows->index(row, column), Qt::EditRole) : QVariant();
}

void SubCategoryGrid::setValue(int row, int column, const QVariant &value)
{
    if (m_rows)
        m_rows->setData(m_rows->index(row, column), value);
}

QVariant SubCategoryGrid::currentKey() const
{
    const int row = currentRow();
    if (row < 0)
        return QVariant();
    return value(row, m_rows->fieldIndex(QStringLiteral("SubKategID")));
}

bool SubCategoryGrid::makeCurrent(const QVariant &key)
{
    if (!m_rows || key.isNull())
        return false;
    const int keyColumn = m_rows->fieldIndex(QStringLiteral("SubKategID"));
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        if (row != m_lineRow && value(row, keyColumn).toInt() == key.toInt()) {
            // Only the row changes. With no current cell the column is -1, which setCurrent()
            // turns into Title.
            setCurrent(row, currentColumn());
            return true;
        }
    }
    return false;
}

void SubCategoryGrid::setCurrent(int row, int column)
{
    Quiet quiet(m_quiet);
    // Columns 0 and 1 are hidden, and -1 stands for no column; all three lead to Title. The move
    // is muted, so it does not write the row being left.
    m_view->setCurrentIndex(m_rows->index(row, column < Title ? Title : column));
}

bool SubCategoryGrid::isPendingRow(int row) const
{
    for (int column = 0; column < m_rows->columnCount(); ++column) {
        if (m_rows->isDirty(m_rows->index(row, column)))
            return true;
    }
    return false;
}

bool SubCategoryGrid::isNewRow(int row) const
{
    // A row has no SubKategID until it has been written, which tells a new row from a changed one;
    // both are pending.
    return isPendingRow(row) && value(row, m_rows->fieldIndex(QStringLiteral("SubKategID"))).isNull();
}

bool SubCategoryGrid::hasPending() const
{
    if (!m_rows)
        return false;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        // The blank line is skipped whatever its cells report, for nothing has been typed in it
        // yet.
        if (row != m_lineRow && isPendingRow(row))
            return true;
    }
    return false;
}

SubCategoryGrid::Position SubCategoryGrid::currentPosition() const
{
    Position position;
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return position;
    position.column = current.column();
    if (current.row() == m_lineRow) {
        position.onNewRowLine = true;
    } else if (isNewRow(current.row())) {
        // A new row has no key to be found by, so its place among the new rows is kept instead. If
        // rows 4 and 6 are new and row 6 is current, newOrdinal is 1.
        position.newOrdinal = 0;
        for (int row = 0; row < current.row(); ++row)
            position.newOrdinal += row != m_lineRow && isNewRow(row) ? 1 : 0;
    } else {
        position.key = value(current.row(), m_rows->fieldIndex(QStringLiteral("SubKategID")));
    }
    return position;
}

// Tries the blank line, then the key, then the place among the new rows. When none of them fits,
// the current cell is left as it is.
void SubCategoryGrid::restore(const Position &position)
{
    if (position.onNewRowLine && m_lineRow >= 0) {
        setCurrent(m_lineRow, position.column);
        return;
    }
    QVariant key = position.key;
    // A row that was new when the position was taken may have a key by now. The lookup relies on
    // insertedKeys() having the order in which currentPosition() counted: newOrdinal 1 takes the
    // second key.
    const QList<qint32> &inserted = m_rows->insertedKeys();
    if (key.isNull() && position.newOrdinal >= 0 && position.newOrdinal < inserted.size())
        key = inserted.at(position.newOrdinal);
    const int column = position.column;
    if (!key.isNull()) {
        const int keyColumn = m_rows->fieldIndex(QStringLiteral("SubKategID"));
        for (int row = 0; row < m_rows->rowCount(); ++row) {
            if (row != m_lineRow && value(row, keyColumn).toInt() == key.toInt()) {
                setCurrent(row, column);
                return;
            }
        }
    }
    // A new row that is still pending (its batch failed or was undone).
    for (int row = 0, ordinal = 0; position.newOrdinal >= 0 && row < m_rows->rowCount(); ++row) {
        if (row == m_lineRow || !isNewRow(row))
            continue;
        if (ordinal++ == position.newOrdinal) {
            setCurrent(row, column);
            return;
        }
    }
}

void SubCategoryGrid::writePending()
{
    if (!hasPending())
        return;
    Quiet quiet(m_quiet);
    const Position position = currentPosition();
    // The blank line goes before the changes are collected, so it gets neither into the batch nor
    // into m_lastSent. The changes have to be copied before submitBatch(), because reread() may
    // need them after they have stopped being pending.
    dropNewRowLine();
    m_lastSent = m_rows->pendingChanges();
    try {
        m_rows->submitBatch();
    } catch (...) {
        // The line is put back before restore(), which may have to return to it; then the error
        // goes on to the caller.
        if (m_newRowLine)
            addNewRowLine();
        restore(position);
        throw;
    }
    if (m_newRowLine)
        addNewRowLine();
    restore(position);
}

void SubCategoryGrid::startNewRow(const QVariant &categoryId)
{
    // Starting a row leaves the current one, which is written first.
    writePending();
    Quiet quiet(m_quiet);
    // writePending() leaves the line in place or puts it back, so it is dropped here to let the
    // new row take its position. The line is added again below that row.
    dropNewRowLine();
    const int row = m_rows->rowCount();
    m_rows->insertRow(row);
    setValue(row, m_rows->fieldIndex(QStringLiteral("KategID")), categoryId);
    if (m_newRowLine)
        addNewRowLine();
    // What the user types next goes into the new row's title.
    setCurrent(row, Title);
    m_view->setFocus();
}

void SubCategoryGrid::deleteCurrent()
{
    const int row = currentRow();
    if (row < 0)
        throw AppError(kNoCurrentRecord, QStringLiteral("ADODB.Recordset"),
                       QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                      "Requested operation requires a current record."));
    Quiet quiet(m_quiet);
    const int column = currentColumn();
    if (isNewRow(row)) {
        // Never written: it only leaves the grid.
        m_rows->removeRow(row);
    } else {
        // The line must not be there when the batch is submitted.
        dropNewRowLine();
        m_rows->removeRow(row);
        try {
            m_rows->submitBatch();
        } catch (...) {
            // The row stays, as the register still holds it.
            m_rows->revertRow(row);
            if (m_newRowLine)
                addNewRowLine();
            setCurrent(row, column);
            throw;
        }
        if (m_newRowLine)
            addNewRowLine();
    }
    // The row after the deleted one has moved up to its number. Deleting row 2 of 5 leaves row 2
    // current; deleting row 4 leaves 4 rows, so row 3 becomes current. An empty grid gets no
    // current cell.
    const int rows = rowCount();
    if (rows > 0)
        setCurrent(row < rows ? row : rows - 1, column);
}

void SubCategoryGrid::currentRowChanged(int current, int previous)
{
    if (m_quiet || previous < 0 || previous == current || previous == m_lineRow)
        return;
    // previous may lie beyond the end if rows have gone since; a row without changes causes no
    // write.
    if (!m_rows || previous >= m_rows->rowCount() || !isPendingRow(previous))
        return;
    // The row the user left is written now (the view has taken the edit
    // already); the row moved to stays current.
    guarded([this] { writePending(); });
}

void SubCategoryGrid::rowEdited(int row)
{
    if (m_quiet || row != m_lineRow)
        return;
    // Something was typed in the new-row line: it is a row now, and a new
    // blank line follows it.
    m_lineRow = -1;
    // addNewRowLine() does nothing while a line is on record, so m_lineRow had to be cleared
    // first. If row 5 was the line, it now counts as a row and row 6 becomes the line.
    if (m_newRowLine)
        addNewRowLine();
}

bool SubCategoryGrid::eventFilter(QObject *watched, QEvent *event)
{
    // This sees Enter while no cell is being edited; keys typed in an open editor pass through the
    // delegate's filter.
    if (watched == m_view && isEnter(event) && takesEnter()) {
        emit enterPressed();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
