/*
 * Builds a keyed, numbered tree on top of Qt's item tree and turns raw mouse and key input into
 * the control's own events. addNode is where nodes enter the two lookup tables, a list in order of
 * adding and a hash of lower-cased keys, and clearNodes empties both together with the tree. A
 * node's picture is worked out afresh in refreshIcon whenever its keys, its selection, its
 * expansion or the image list change. nodeClick is emitted from the mouse and key handlers alone,
 * which is why selecting from code stays silent.
 */
#include "treeview.h"

#include "apperror.h"
#include "controls.h"
#include "imagelist.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

void TreeNode::setImage(const QString &key)
{
    m_image = key;
    refreshIcon();
}

void TreeNode::setSelectedImage(const QString &key)
{
    m_selectedImage = key;
    refreshIcon();
}

void TreeNode::setExpandedImage(const QString &key)
{
    m_expandedImage = key;
    refreshIcon();
}

// An empty key falls through to the next choice. A node that is both selected and expanded, with
// only the expanded key set, shows the expanded picture.
QString TreeNode::shownImage() const
{
    if (isSelected() && !m_selectedImage.isEmpty())
        return m_selectedImage;
    if (isExpanded() && !m_expandedImage.isEmpty())
        return m_expandedImage;
    return m_image;
}

// Does nothing useful before the node is in a tree, because the image list is reached through
// treeWidget(). Without a tree, a list or a key the icon is cleared, so an old picture never
// lingers.
void TreeNode::refreshIcon()
{
    const auto *tree = static_cast<const TreeView *>(treeWidget());
    const ImageList *images = tree ? tree->imageList() : nullptr;
    const QString key = shownImage();
    setIcon(0, images && !key.isEmpty() ? images->icon(key) : QIcon());
}

TreeView::TreeView(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Uniform heights let the view measure one row for all, so every row must stay equally tall.
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(true);
    header()->setStretchLastSection(true);
    // The cast relies on every item in the tree being a TreeNode, as those made by addNode are.
    const auto refresh = [](QTreeWidgetItem *item) {
        if (item)
            static_cast<TreeNode *>(item)->refreshIcon();
    };
    connect(this, &QTreeWidget::itemExpanded, this, refresh);
    connect(this, &QTreeWidget::itemCollapsed, this, refresh);
    // The selected picture follows the selection itself: the current item
    // moves before the selection does.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, refresh](const QItemSelection &selected, const QItemSelection &deselected) {
                // Both sides are refreshed: the newly selected node gains its selected picture and
                // the one left behind loses it.
                for (const QItemSelection &changed : {selected, deselected}) {
                    for (const QModelIndex &index : changed.indexes())
                        refresh(itemFromIndex(index));
                }
            });
}

// All checks come before the node is created, so a throw leaves the tree and both tables as they
// were. The relationship is looked at only when a relative is given.
TreeNode *TreeView::addNode(const QString &relativeKey, Relationship relationship, const QString &key,
                            const QString &text, const QString &image, const QString &selectedImage)
{
    const QString folded = key.toLower();
    if (!key.isEmpty() && m_byKey.contains(folded))
        throw Controls::keyNotUnique();
    TreeNode *relative = nullptr;
    if (!relativeKey.isEmpty()) {
        relative = node(relativeKey);
        if (!relative)
            throw Controls::elementNotFound();
        if (relationship != tvwChild)
            throw Controls::invalidPropertyValue();
    }
    // The index is the list position plus one: with three nodes present the new one gets 4, and
    // nodeAt(4) reads m_nodes[3].
    auto *created = new TreeNode(key, int(m_nodes.size()) + 1);
    created->setText(text);
    created->m_image = image;
    created->m_selectedImage = selectedImage;
    if (relative)
        relative->addChild(created);
    else
        addTopLevelItem(created);
    // Has to follow the insertion into the tree, since the image list is found through it.
    created->refreshIcon();
    m_nodes.append(created);
    // Nodes without a key are not hashed, so several may exist, reachable through nodeAt only.
    if (!key.isEmpty())
        m_byKey.insert(folded, created);
    return created;
}

TreeNode *TreeView::node(const QString &key) const
{
    return m_byKey.value(key.toLower(), nullptr);
}

TreeNode *TreeView::nodeAt(int index) const
{
    return index >= 1 && index <= m_nodes.size() ? m_nodes[index - 1] : nullptr;
}

// The selection is dropped while the nodes still exist, since that change refreshes their icons.
// The tables are emptied before clear() deletes the nodes, so no lookup can return a deleted one.
void TreeView::clearNodes()
{
    setCurrentItem(nullptr);
    m_nodes.clear();
    m_byKey.clear();
    clear();
}

TreeNode *TreeView::selectedNode() const
{
    return static_cast<TreeNode *>(currentItem());
}

void TreeView::setSelectedNode(TreeNode *node)
{
    setCurrentItem(node);
}

void TreeView::setImageList(ImageList *images)
{
    m_images = images;
    for (TreeNode *node : std::as_const(m_nodes))
        node->refreshIcon();
}

// mouseDown is emitted before the base class moves the selection, so its handlers still see the
// previously selected node. Positions are mapped from the viewport to the whole widget, then to
// twips.
void TreeView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = Twips::fromPixels(viewport()->mapTo(this, event->position().toPoint()));
    emit mouseDown(Controls::buttonCode(event->button()), Controls::shiftCode(event->modifiers()), at.x(), at.y());
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A press on the node itself, not on its expand mark, is a node click.
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem *item = itemAt(pos);
    // The item's rectangle leaves out the indentation where the expand mark is drawn. A press on
    // the node already selected also raises nodeClick.
    if (item && visualItemRect(item).contains(pos))
        emit nodeClick(static_cast<TreeNode *>(item));
}

void TreeView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = Twips::fromPixels(viewport()->mapTo(this, event->position().toPoint()));
    emit mouseUp(Controls::buttonCode(event->button()), Controls::shiftCode(event->modifiers()), at.x(), at.y());
    QTreeWidget::mouseReleaseEvent(event);
}

// Compares the current item before and after the base class handles the key, so only keys that
// really move to another node count as a click.
void TreeView::keyPressEvent(QKeyEvent *event)
{
    QTreeWidgetItem *before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (currentItem() && currentItem() != before)
        emit nodeClick(selectedNode());
}

// Accepting the event keeps Qt from passing it on to the parent widget.
void TreeView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}
