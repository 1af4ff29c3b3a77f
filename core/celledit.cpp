/*
 * Ends a grid cell's open edit through the delegate's own signals, committing before closing so
 * that the view stores the typed text before the editor goes.
 */
#include "celledit.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

void CommitCellEdit(QAbstractItemView *grid)
{
    const QModelIndex current = grid->currentIndex();
    QWidget *editor = current.isValid() ? grid->indexWidget(current) : nullptr;
    if (!editor)
        return;
    QAbstractItemDelegate *delegate = grid->itemDelegateForIndex(current);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
}
