#pragma once
// The subcategory grid of the category dialogs: the rows of one category in
// a table view, edited in place. A changed row is written when the user
// leaves it or when the dialog saves it, a deleted row at once. With the
// new-row line on, a blank line at the grid's end takes a further row as
// soon as something is typed in it.
#include "core/batchtable.h"
#include "core/database.h"

#include <QList>
#include <QObject>
#include <QVariant>

class QTableView;

class SubCategoryGrid : public QObject
{
    Q_OBJECT

public:
    // The grid's columns 2 to 6.
    enum Column { Title = 2, Folder = 3, WordTemplate = 4, ExcelTemplate = 5, PowerPointTemplate = 6 };

    SubCategoryGrid(QTableView *view, QObject *parent);
    ~SubCategoryGrid() override;

    // Reads the subcategories of a category afresh (none for a Null id) and
    // binds the grid to them: the key columns hidden, the captions set, the
    // widths the given ones (twips, columns 2 on; the grid's own where none
    // is given). The new-row line keeps its state.
    void bind(const Db::Connection &connection, const QVariant &categoryId, const QList<int> &widths = {});
    // Reads the rows again as the register holds them, after the
    // transaction that took the last writePending() was undone: the rows it
    // sent are pending again, as typed.
    void reread();
    // Widths of columns 2 on in twips; they stay over the re-reading that
    // follows a write.
    void setColumnWidths(const QList<int> &widths);

    void setNewRowLine(bool on);
    bool newRowLine() const { return m_newRowLine; }

    // Starts a new row at the grid's end for the category and makes its
    // title the current cell, with the focus.
    void startNewRow(const QVariant &categoryId);
    // Writes the rows changed and not written yet; the current row stays
    // current. Raises AppError: nothing is written then, and every row not
    // written stays in the grid as typed.
    void writePending();
    bool hasPending() const;
    // Deletes the current row in the register at once, then makes the next
    // row, or the last, current. Raises AppError when there is no current
    // row.
    void deleteCurrent();

    // The current row (not the blank new-row line), or -1.
    int currentRow() const;
    int currentColumn() const;
    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant &value);
    // The current row's SubKategID (Null for a row not written yet).
    QVariant currentKey() const;
    // Makes the row with this SubKategID current; false when there is none.
    bool makeCurrent(const QVariant &key);
    int rowCount() const;  // rows, without the new-row line
    // The next cell of the current row becomes current.
    void moveRight();

    BatchTable *rows() const { return m_rows; }

signals:
    // The user typed in a cell.
    void cellTyped();
    // Enter in the grid or in a cell being edited (the edit is taken first).
    void enterPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Position {
        QVariant key;        // a written row
        int newOrdinal = -1; // else the how-many-th new row it is
        bool onNewRowLine = false;
        int column = -1;
    };
    Position currentPosition() const;
    void restore(const Position &position);
    void setCurrent(int row, int column);
    bool isNewRow(int row) const;
    bool isPendingRow(int row) const;
    void addNewRowLine();
    void dropNewRowLine();
    void modelWasReset();
    void currentRowChanged(int current, int previous);
    bool takesEnter() const;
    void rowEdited(int row);

    QTableView *m_view;
    BatchTable *m_rows = nullptr;  // a child of this object
    BatchTable::Changes m_lastSent;  // what the last writePending() sent
    QVariant m_categoryId;
    QList<int> m_widths;     // twips of columns 2 on; empty: the grid's own
    bool m_newRowLine = false;
    int m_lineRow = -1;      // the blank new-row line's row, -1 when none
    bool m_quiet = false;    // model changes of our own
};
