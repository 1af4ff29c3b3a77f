#pragma once
// A grid cell still being typed in: its text goes into the row (the open
// editor commits and closes), so that what the grid shows is what counts as
// changed. Nothing happens when no cell is being edited.
class QAbstractItemView;

void CommitCellEdit(QAbstractItemView *grid);
