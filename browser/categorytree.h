#pragma once
// The tree of the main window in its category view, the node clicks of both
// views, the tree's right button, and the view and refresh commands.
#include <QtGlobal>

class TreeNode;

// Removes the blank subcategory rows, then fills the empty tree with the
// categories and their subcategories, all expanded, the root selected. A
// register that cannot be opened is reported and the settings are offered;
// any other failure ends the loading quietly.
void LoadCategoryTree();

// A node picked by the user: publishes the selection, refills the document
// list for the node and the chosen direction, and sets the caption.
void TreeNodeClick(TreeNode *node);
// The tree's mouse-down: the right button shows the category pop-up while a
// category is selected (category view only).
void TreeMouseDown(qint16 button);

// View > By Category, View > By Contacts, View > Refresh (F5): the tree is
// rebuilt; the list and the selection stay as they are.
void ShowCategoryView();
void ShowContactView();
void RefreshTree();
