#pragma once
// The tree view of the windows: nodes with keys (matched without regard to
// case), texts, picture keys of an image list, tags, parents and children.
// Nodes are numbered from 1 in the order they were added (the node's Index).
// The user's picks raise nodeClick; a right press raises mouseDown only and
// does not move the selection; nothing done from code raises an event.
#include <QTreeWidget>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class ImageList;
class TreeView;

class TreeNode : public QTreeWidgetItem
{
public:
    QString key() const { return m_key; }
    QString text() const { return QTreeWidgetItem::text(0); }
    void setText(const QString &text) { QTreeWidgetItem::setText(0, text); }
    int index() const { return m_index; }
    TreeNode *parentNode() const { return static_cast<TreeNode *>(QTreeWidgetItem::parent()); }
    TreeNode *childNode(int position) const { return static_cast<TreeNode *>(child(position)); }
    QVariant tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }

    QString image() const { return m_image; }
    QString selectedImage() const { return m_selectedImage; }
    QString expandedImage() const { return m_expandedImage; }
    void setImage(const QString &key);
    void setSelectedImage(const QString &key);
    void setExpandedImage(const QString &key);
    // The picture key shown now: the selected picture while selected, the
    // expanded picture while expanded, else the picture.
    QString shownImage() const;

private:
    friend class TreeView;
    TreeNode(const QString &key, int index) : m_key(key), m_index(index) {}
    void refreshIcon();

    QString m_key;
    int m_index;
    QVariant m_tag;
    QString m_image;
    QString m_selectedImage;
    QString m_expandedImage;
};

class TreeView : public QTreeWidget
{
    Q_OBJECT

public:
    enum Relationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

    explicit TreeView(QWidget *parent = nullptr);

    // Adds a node: a child of the node with relativeKey (tvwChild), or a node
    // at the top when relativeKey is empty. Raises 35602 for a key in use and
    // 35601 for a relative that does not exist.
    TreeNode *addNode(const QString &relativeKey, Relationship relationship, const QString &key,
                      const QString &text, const QString &image = {}, const QString &selectedImage = {});
    TreeNode *node(const QString &key) const;  // nullptr for none
    TreeNode *nodeAt(int index) const;         // by Index, nullptr for none
    int nodeCount() const { return int(m_nodes.size()); }
    void clearNodes();

    TreeNode *selectedNode() const;
    void setSelectedNode(TreeNode *node);  // from code: no nodeClick

    void setImageList(ImageList *images);
    ImageList *imageList() const { return m_images; }

signals:
    void nodeClick(TreeNode *node);
    void mouseDown(qint16 button, qint16 shift, int x, int y);  // twips in the tree
    void mouseUp(qint16 button, qint16 shift, int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    friend class TreeNode;
    QList<TreeNode *> m_nodes;
    QHash<QString, TreeNode *> m_byKey;  // lower-cased keys
    ImageList *m_images = nullptr;
};
