/*
 * Fills the main window's tree with categories and subcategories, and turns a click on a node of
 * either view into a selection and a refilled document list. The node keys link the two halves:
 * "ALL" is the root, "a" or "b" plus a number a category or subcategory, "ID" plus a number a
 * contact, and one character a letter. A view change clears the tree, resets the form's view flag
 * and last node index, and then loads; later clicks read both of these and publish the choice in
 * the global selection variables.
 */
#include "categorytree.h"

#include "browser/contacttree.h"
#include "browser/docqueries.h"
#include "browser/doclist.h"
#include "browser/form2.h"
#include "browser/relatedlist.h"
#include "core/database.h"
#include "core/guard.h"
#include "core/windowcommands.h"
#include "core/selection.h"
#include "platform/apperror.h"
#include "platform/controls.h"
#include "platform/listview.h"
#include "platform/messagebox.h"
#include "platform/treeview.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSqlQuery>

namespace {
// Shared by the count and the delete, so both pick the same rows. It has to stay above the two
// strings built from it, because objects of one source file are initialised in the order they are
// written.
const QString kBlankSubCategories = QStringLiteral(
    "FROM tbl_Sub_Categories "
    "WHERE (tbl_Sub_Categories.DokSubKategorija Is Null) OR KategID=0");
const QString kCleanUpSql = QStringLiteral("DELETE ") + kBlankSubCategories;
const QString kCountBlankSql = QStringLiteral("SELECT count(*) ") + kBlankSubCategories;

// The collation text is appended directly after the sort column, so nothing may follow
// DokKategorija in this statement.
QString categoriesSql(const Db::Connection &db)
{
    return QStringLiteral("SELECT tbl_Document_Categories.KategID, tbl_Document_Categories.DokKategorija "
                          "FROM tbl_Document_Categories "
                          "ORDER BY tbl_Document_Categories.DokKategorija")
           + db.collateNames();
}
// Ends at the equals sign because the caller appends the category's id, which comes from a number
// and so holds digits alone.
const QString kSubCategoriesSql = QStringLiteral(
    "SELECT  tbl_Sub_Categories.SubKategID, tbl_Sub_Categories.KategID, tbl_Sub_Categories.DokSubKategorija "
    "FROM tbl_Sub_Categories "
    "WHERE tbl_Sub_Categories.KategID= ");

TreeView &tree() { return *Form2::instance().acxTreeKategorijos(); }

void fillCategoryTree(TreeView &view)
{
    const Db::Connection db = Db::open();
    // Written only when there is something to delete, so that a register the
    // user may only read still shows its tree; a failed clean-up is reported
    // and the tree loads all the same.
    if (db.scalar(kCountBlankSql).toLongLong() > 0) {
        guarded([&db] { db.execute(kCleanUpSql); }, [](const AppError &error) {
            MsgBox(QStringLiteral("The subcategories without a title or category could not be deleted: ")
                       + error.description(),
                   vbOKOnly | vbExclamation);
        });
    }
    QSqlQuery categories = db.query(categoriesSql(db));
    // The root goes in first, since the categories below are attached to it by its key "ALL".
    TreeNode *root = view.addNode(QString(), TreeView::tvwLast, QStringLiteral("ALL"), QStringLiteral("CATEGORIES"));
    root->setExpandedImage(QStringLiteral("Open"));
    while (categories.next()) {
        const QString id = QString::number(categories.value(0).toLongLong());
        const QString categoryKey = QStringLiteral("a") + id;
        view.addNode(QStringLiteral("ALL"), TreeView::tvwChild, categoryKey, categories.value(1).toString(),
                     QStringLiteral("Closed"), QStringLiteral("Open"));
        // Runs once per category while the category query is still open. The parent node already
        // exists here, so the subcategories can be attached by its key.
        QSqlQuery subCategories = db.query(kSubCategoriesSql + id);
        while (subCategories.next()) {
            // The "b" keeps the keys apart where ids coincide: category 5 is "a5" and subcategory
            // 5 is "b5".
            view.addNode(categoryKey, TreeView::tvwChild,
                         QStringLiteral("b") + QString::number(subCategories.value(0).toLongLong()),
                         subCategories.value(2).toString(), QStringLiteral("Closed"), QStringLiteral("Open"));
        }
    }
}

void reportConnectionError(const AppError &error)
{
    // Other errors pass without a message; the loading has still ended for them, because guarded
    // reports the failure to LoadCategoryTree as well.
    if (error.number() != kDbOpenError)
        return;
    MsgBox(QStringLiteral("Error: ") + QString::number(error.number()) + QLatin1Char(' ') + error.description()
               + QStringLiteral("\rSelect correct database type and file, please!"),
           vbOKOnly | vbCritical, QStringLiteral("Connection to database error:"));
    // The settings dialog, modal, to choose a register that opens.
    showWindow(QStringLiteral("frmSettings"), &Form2::instance());
}

// Rebuilds the tree for a view; the menu marks follow it.
void rebuildTree(bool categoryView)
{
    Form2 &form = Form2::instance();
    FormItem("mnuByCategory").setChecked(categoryView);
    FormItem("mnuByContacts").setChecked(!categoryView);
    tree().clearNodes();
    form.mbCategoryView = categoryView;
    // The old index belonged to a node that is now cleared. Kept, it would make TreeNodeClick
    // ignore a new node that happens to have the same index.
    form.mlLastNodeIndex = 0;
    if (categoryView)
        LoadCategoryTree();
    else
        LoadContactTree();
}

// The number after a key's first `prefix` characters.
qint32 keyNumber(const QString &key, int prefix)
{
    // "a12" with prefix 1 gives 12 and "ID38" with prefix 2 gives 38; a rest that is no number
    // gives 0.
    return key.mid(prefix).toInt();
}
}

void LoadCategoryTree()
{
    TreeView &view = tree();
    // A failure ends the loading where it stands.
    if (!guarded([&view] { fillCategoryTree(view); }, reportConnectionError))
        return;
    // Every node shows open; the last one added is always a leaf.
    for (int i = 1; i < view.nodeCount(); ++i)
        view.nodeAt(i)->setExpanded(true);
    view.setSelectedNode(view.node(QStringLiteral("ALL")));
}

void TreeNodeClick(TreeNode *node)
{
    Form2 &form = Form2::instance();
    // A second click on the same node does not fill the list again.
    if (!node || node->index() == form.mlLastNodeIndex)
        return;
    const qint32 direction = form.cboDirection()->currentIndex();
    const QString key = node->key();

    if (key.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
        ListCategoryDocuments(0, direction);
        form.mlLastNodeIndex = node->index();
        form.setWindowTitle(node->text());
        // With no category set, TreeMouseDown opens no pop-up and disables the category commands
        // instead.
        glCategoryID = 0;
        glSubCategoryID = 0;
        FormItem("mnuCategoryOptions").setEnabled(false);
        form.ListSusieti()->hide();
        ListView *documents = form.ListDokSarasas();
        // Leaves 400 twips free below the list: a form 6000 high with the list's top at 600 gives
        // a height of 5000.
        Twips::setHeight(documents, form.ScaleHeight() - Twips::top(documents) - 400);
        return;
    }

    form.mlLastNodeIndex = node->index();
    if (form.mbCategoryView) {
        gsNodeType = key.left(1);
        if (gsNodeType.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0) {
            glCategoryID = keyNumber(key, 1);
            glSubCategoryID = 0;
            ListCategoryDocuments(glCategoryID, direction);
        } else if (gsNodeType.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0) {
            // A subcategory's key holds its own id alone, so the category comes from the parent
            // node: "b7" under "a3" gives category 3 and subcategory 7.
            glCategoryID = node->parentNode() ? keyNumber(node->parentNode()->key(), 1) : 0;
            glSubCategoryID = keyNumber(key, 1);
            ListSubCategoryDocuments(glCategoryID, glSubCategoryID, direction);
        }
        FormItem("mnuCategoryOptions").setEnabled(true);
        FormItem("mnuDeleteCategory").setEnabled(true);
        form.setWindowTitle(QStringLiteral("Exploring Category \u2014 ") + node->text());
    } else if (key.size() > 1) {
        // A key longer than one character is a contact here, as letter nodes have exactly one. The
        // letter is zeroed because a contact is now chosen.
        giContactLetter = 0;
        glContactID = keyNumber(key, 2);
        ListByContact(direction);
        form.setWindowTitle(QStringLiteral("Exploring Contact  \u2014 ") + node->text());
    } else {
        // The letter is kept as its character code, so "K" gives 75.
        giContactLetter = qint16(key.at(0).unicode());
        ListByLetter(giContactLetter, direction);
        form.setWindowTitle(QStringLiteral("Exploring  \u2014 ") + node->text());
    }
    glDocumentID = 0;
    DisableDocumentCommands();
    // With no document selected the related list empties and hides, and the
    // document list takes its room back.
    FillRelatedList();
}

void TreeMouseDown(qint16 button)
{
    if (button != 2)
        return;
    Form2 &form = Form2::instance();
    // A category can still be set while the contact view is shown; then there is no pop-up and the
    // menu items stay as they are.
    if (glCategoryID != 0) {
        if (form.mbCategoryView)
            form.PopupMenu(form.mnuPopCat());
        return;
    }
    FormItem("mnuCategoryOptions").setEnabled(false);
    FormItem("mnuDeleteCategory").setEnabled(false);
}

void ShowCategoryView() { rebuildTree(true); }

void ShowContactView() { rebuildTree(false); }

void RefreshTree() { rebuildTree(true); }
