#pragma once
// The main window: the tree of categories or contacts, the document list and
// the related-document list below it, the cool bar with the toolbar, the
// direction box and the date range, the status bar, the menus and the two
// pop-up menus. One instance per process; the list engine, the trees and the
// dialogs work on its controls through the accessors below.
#include "browser/csplitter.h"
#include "core/mainwindowlink.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

class DatePicker;
class ImageList;
class ListView;
class QAction;
class QComboBox;
class QFrame;
class QMenu;
class StatusBar;
class ToolBar;
class TreeView;

class Form2 : public QMainWindow, public MainWindowLink
{
    Q_OBJECT

public:
    // Builds the window and runs its load handler.
    explicit Form2(QWidget *parent = nullptr);
    ~Form2() override;

    // The one window; raises 424 (object required) while there is none.
    static Form2 &instance();
    static bool exists();

    // Form-level state.
    bool mbCategoryView = true;
    qint32 mlLastNodeIndex = 0;
    CSplitter &mSplitterTreeDocs();
    CSplitter &mSplitterTreeRelated();
    CSplitter &mSplitterDocsRelated();

    // The client area (below the menu bar) in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;
    QWidget *client() const { return m_client; }

    // Controls.
    TreeView *acxTreeKategorijos() const { return m_tree; }
    ListView *ListDokSarasas() const { return m_documents; }
    ListView *ListSusieti() const { return m_related; }
    ToolBar *Toolbar1() const { return m_toolbar; }
    QFrame *CoolBar1() const { return m_coolBar; }
    QComboBox *cboDirection() const { return m_direction; }
    DatePicker *txtStartDate() const { return m_startDate; }
    DatePicker *txtEndDate() const { return m_endDate; }
    StatusBar *StatusBar1() const { return m_statusBar; }
    ImageList *imNodeList() const { return m_nodeImages; }
    ImageList *imglstButtons() const { return m_buttonImages; }
    ImageList *imlstSIcon() const { return m_smallIcons; }
    ImageList *imlstLIcon() const { return m_largeIcons; }
    QMenu *mnuPopUp() const { return m_popDoc; }
    QMenu *mnuPopCat() const { return m_popCat; }
    // A menu item or pop-up item by its name; nullptr for none.
    QAction *menuItem(const QString &name) const;

    // Operations of the window.
    static bool FileExists(const QString &path);
    // Shows a menu as a pop-up at the pointer and waits for it to close.
    void PopupMenu(QMenu *menu);
    // Tests: pop-up menus go here instead of being shown.
    static void setPopupMenuHook(std::function<void(QMenu *)> hook);

    // MainWindowLink.
    void setStatusSourceText(const QString &text) override;
    void sendRefreshKey() override;
    QWidget *window() override { return this; }

    // Handlers.
    void Form_Load();
    void Form_Resize();
    void Form_MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void Form_MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void Form_MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void cboDirection_Click();
    void Toolbar1_ButtonClick(const QString &Button);
    void Toolbar1_ButtonMenuClick(const QString &ButtonMenu);

public slots:
    // File.
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuCopy_Click();
    void mnuMove_Click();
    void mnuDelete_Click();
    void mnuDeleteCategory_Click();
    void mnuPrintSetup_Click();
    void mnuPrint_Click();
    void mnuRelated_Click();
    void mnuShowDetails_Click();
    void mnuProperties_Click();
    void mnuExit_Click();
    // View.
    void mnuByCategory_Click();
    void mnuByContacts_Click();
    void mnuLargeIcons_Click();
    void mnuSmallIcons_Click();
    void mnuList_Click();
    void mnuDetails_Click();
    void mnubyName_Click();
    void mnubyRegIndex_Click();
    void mnubyCorrespondent_Click();
    void mnubyDate_Click();
    void mnuRefresh_Click();
    void mnuCategoryOptions_Click();
    // Go, Tools.
    void mnuNewContact_Click();
    void mnuNewCategory_Click();
    void mnuAddressBook_Click();
    void mnuOptions_Click();
    void mnuOutlookData_Click();
    // Reports, Help.
    void mnuCategoriesRep_Click();
    void mnuThisMonth_Click();
    void mnurptPrevMonth_Click();
    void mnuAll_Click();
    void mnuDocByContacts_Click();
    void mnurptPhones_Click();
    void mnuContacts_Click();
    void mnuReminder_Click();
    void mnuAboutPA_Click();
    // Document pop-up.
    void mnuPopOpen_Click();
    void mnuPopCopy_Click();
    void mnuPopDelete_Click();
    void mnuPopPrint_Click();
    void mnuPopRelated_Click();
    void mnuPopDetails_Click();
    void mnuPopProperties_Click();
    // Category pop-up.
    void mnuPopCatNewDoc_Click();
    void mnuPopCatDel_Click();
    void mnuPopCatEdit_Click();

private:
    friend class Form2Client;
    void buildControls();
    void buildMenus();
    void buildToolbar();
    void alignBars();
    // The view mode of both lists, with the marks of the four view items.
    void setViewMode(int mode);
    // Sorts the document list as a click on the header at this position.
    void sortDocumentsBy(int position);
    // The document list's header click, shared with the sort items.
    void ListDokSarasas_ColumnClick(int position);
    CSplitter &splitter(std::unique_ptr<CSplitter> &slot);

    QWidget *m_client = nullptr;
    QFrame *m_coolBar = nullptr;
    ToolBar *m_toolbar = nullptr;
    QComboBox *m_direction = nullptr;
    DatePicker *m_startDate = nullptr;
    DatePicker *m_endDate = nullptr;
    TreeView *m_tree = nullptr;
    ListView *m_documents = nullptr;
    ListView *m_related = nullptr;
    StatusBar *m_statusBar = nullptr;
    ImageList *m_nodeImages = nullptr;
    ImageList *m_buttonImages = nullptr;
    ImageList *m_smallIcons = nullptr;
    ImageList *m_largeIcons = nullptr;
    QMenu *m_popDoc = nullptr;
    QMenu *m_popCat = nullptr;
    QHash<QString, QAction *> m_items;  // lower-cased names
    std::unique_ptr<CSplitter> m_splitterTreeDocs;
    std::unique_ptr<CSplitter> m_splitterTreeRelated;
    std::unique_ptr<CSplitter> m_splitterDocsRelated;
};

// The pictures of the toolbar (positions 1 to 15) and of the tree's nodes
// ("Open", "Closed", "Point", "Twist"): the desktop theme's, else our own.
void FillButtonPictures(ImageList &list);
void FillNodePictures(ImageList &list);
