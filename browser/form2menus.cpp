// The main window's menus, pop-up menus and toolbar, and the commands that
// act inside the window: view modes, sorting, printer setup, exit.
#include "form2.h"

#include "browser/categorytree.h"
#include "browser/commands.h"
#include "browser/docactions.h"
#include "browser/docselection.h"

#include "core/guard.h"
#include "core/selection.h"
#include "core/shelldialogs.h"
#include "core/windowcommands.h"
#include "platform/dialogs.h"
#include "platform/listview.h"
#include "platform/toolbar.h"

#include <QAction>
#include <QComboBox>
#include "platform/datepicker.h"
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>

namespace {
// How an item starts out. buildMenus compares for equality, so these are not flags to combine: Off
// | Marked is 3, which would give an enabled item without a mark.
enum ItemState { Normal = 0, Off = 1, Marked = 2 };

// One row of a menu tree written as a flat list, where the level and the row order give the
// structure.
struct MenuEntry {
    int level;  // 0 on the menu bar, 1 under it, ...
    // Becomes the action's object name and, in lower case, its key in m_items.
    const char *name;
    const char *caption;  // "-" for a separator
    QKeySequence shortcut;
    // One ItemState. It is applied to plain items only; menus and separators ignore it. Marked has
    // a visible effect only on a name listed in kMarkable, as other items are not checkable.
    int state;
    // Null for menus and separators, which get no connection.
    void (Form2::*handler)();
};

// The menu bar: each entry sits under the last entry one level up; an entry
// followed by a deeper one is a menu.
const QList<MenuEntry> &menuBarEntries()
{
    // Built once, on the first call. Names must differ even when case is ignored, and must differ
    // from the pop-up names too, because all of them share m_items and a later insert replaces an
    // earlier one. A level may rise by only one from a row to the next, but may fall by any
    // number.
    static const QList<MenuEntry> entries = {
        {0, "mnuFile", "&File", {}, Normal, nullptr},
        {1, "mnuNew", "&New Document", QKeySequence(Qt::CTRL | Qt::Key_N), Normal, &Form2::mnuNew_Click},
        {1, "mnuOpen", "&Open Document", QKeySequence(Qt::CTRL | Qt::Key_O), Off, &Form2::mnuOpen_Click},
        {1, "mnuHyper3", "-", {}, Normal, nullptr},
        {1, "mnuCopy", "&Copy Document", QKeySequence(Qt::CTRL | Qt::Key_C), Off, &Form2::mnuCopy_Click},
        {1, "mnuMove", "&Move Document", QKeySequence(Qt::CTRL | Qt::Key_M), Off, &Form2::mnuMove_Click},
        {1, "mnuDelete", "&Delete Document", QKeySequence(Qt::Key_Delete), Off, &Form2::mnuDelete_Click},
        {1, "mnuHyper4", "-", {}, Normal, nullptr},
        {1, "mnuDeleteCategory", "De&lete Category", {}, Off, &Form2::mnuDeleteCategory_Click},
        {1, "mnuhyper6", "-", {}, Normal, nullptr},
        {1, "mnuPrintSetup", "Print Set&up", {}, Normal, &Form2::mnuPrintSetup_Click},
        {1, "mnuPrint", "&Print Document", QKeySequence(Qt::CTRL | Qt::Key_P), Off, &Form2::mnuPrint_Click},
        {1, "mnuhypen1", "-", {}, Normal, nullptr},
        {1, "mnuRelated", "Ne&w Related Document", {}, Off, &Form2::mnuRelated_Click},
        {1, "mnuHyper5", "-", {}, Normal, nullptr},
        {1, "mnuShowDetails", "&Show Details", QKeySequence(Qt::Key_F3), Off, &Form2::mnuShowDetails_Click},
        {1, "mnuProperties", "P&roperties", QKeySequence(Qt::Key_F4), Off, &Form2::mnuProperties_Click},
        {1, "mnuhypen2", "-", {}, Normal, nullptr},
        {1, "mnuExit", "E&xit", {}, Normal, &Form2::mnuExit_Click},
        {0, "mnuView", "&View", {}, Normal, nullptr},
        {1, "mnuByCategory", "By Category", {}, Marked, &Form2::mnuByCategory_Click},
        {1, "mnuByContacts", "By Contacts", {}, Normal, &Form2::mnuByContacts_Click},
        {1, "mnuHypen9", "-", {}, Normal, nullptr},
        {1, "mnuLargeIcons", "Lar&ge Icons", {}, Normal, &Form2::mnuLargeIcons_Click},
        {1, "mnuSmallIcons", "S&mall Icons", {}, Normal, &Form2::mnuSmallIcons_Click},
        {1, "mnuList", "&List", {}, Normal, &Form2::mnuList_Click},
        {1, "mnuDetails", "&Details", {}, Marked, &Form2::mnuDetails_Click},
        {1, "mnuHypen5", "-", {}, Normal, nullptr},
        {1, "mnuArrangeIcons", "Arrange &Icons", {}, Normal, nullptr},
        {2, "mnubyName", "by &Document description", {}, Normal, &Form2::mnubyName_Click},
        {2, "mnubyRegIndex", "by &Registration Index", {}, Normal, &Form2::mnubyRegIndex_Click},
        {2, "mnubyCorrespondent", "by &Correspondent", {}, Normal, &Form2::mnubyCorrespondent_Click},
        {2, "mnubyDate", "by D&ate", {}, Normal, &Form2::mnubyDate_Click},
        {1, "mnuhypen6", "-", {}, Normal, nullptr},
        {1, "mnuRefresh", "&Refresh", QKeySequence(Qt::Key_F5), Normal, &Form2::mnuRefresh_Click},
        {1, "mnuCategoryOptions", "&Category Options", {}, Off, &Form2::mnuCategoryOptions_Click},
        {0, "mnuGo", "&Go", {}, Normal, nullptr},
        {1, "mnuNewContact", "&New Contact", {}, Normal, &Form2::mnuNewContact_Click},
        {1, "mnuNewCategory", "Ne&w Category", {}, Normal, &Form2::mnuNewCategory_Click},
        {1, "mnuhypen10", "-", {}, Normal, nullptr},
        {1, "mnuAddressBook", "&Address Book", {}, Normal, &Form2::mnuAddressBook_Click},
        {0, "mnuTools", "&Tools", {}, Normal, nullptr},
        {1, "mnuOptions", "&Options", {}, Normal, &Form2::mnuOptions_Click},
        {1, "sep45", "-", {}, Normal, nullptr},
        {1, "mnuOutlookData", "&Import Address Book from vCard Files", {}, Normal, &Form2::mnuOutlookData_Click},
        {0, "mnuReports", "&Reports", {}, Normal, nullptr},
        {1, "mnuCategoriesRep", "&Categories", {}, Normal, &Form2::mnuCategoriesRep_Click},
        {1, "mnuDocumentsLists", "&Documents List's", {}, Normal, nullptr},
        {2, "mnuDocumByCategory", "By Category", {}, Normal, nullptr},
        {3, "mnuThisMonth", "This Month", {}, Normal, &Form2::mnuThisMonth_Click},
        {3, "mnurptPrevMonth", "Previous Month", {}, Normal, &Form2::mnurptPrevMonth_Click},
        {3, "mnuAll", "All", {}, Normal, &Form2::mnuAll_Click},
        {2, "mnuDocByContacts", "By Contacts", {}, Normal, &Form2::mnuDocByContacts_Click},
        {1, "mnurptAddressBook", "&Address Book", {}, Normal, nullptr},
        {2, "mnurptPhones", "P&hones", {}, Normal, &Form2::mnurptPhones_Click},
        {2, "mnuContacts", "&Contacts", {}, Normal, &Form2::mnuContacts_Click},
        {1, "mnuReminder", "&Reminder", {}, Normal, &Form2::mnuReminder_Click},
        {0, "mnuHelp", "&Help", {}, Normal, nullptr},
        {1, "mnuAboutPA", "&About Parchmoria", {}, Normal, &Form2::mnuAboutPA_Click},
    };
    return entries;
}

// The two pop-up menus: the menu first (level 0), then its items.
const QList<MenuEntry> &popUpEntries()
{
    // These rows carry no shortcuts. The File menu's items already hold them, and Qt treats a key
    // that belongs to two enabled actions of a window as ambiguous and triggers neither.
    static const QList<MenuEntry> entries = {
        {0, "mnuPopUp", "PopDoc", {}, Normal, nullptr},
        {1, "mnuPopOpen", "&Open", {}, Normal, &Form2::mnuPopOpen_Click},
        {1, "mnuhypen11", "-", {}, Normal, nullptr},
        {1, "mnuPopCopy", "&Copy/Move", {}, Normal, &Form2::mnuPopCopy_Click},
        {1, "mnuPopDelete", "&Delete", {}, Normal, &Form2::mnuPopDelete_Click},
        {1, "mnuhypen12", "-", {}, Normal, nullptr},
        {1, "mnuPopPrint", "&Print", {}, Normal, &Form2::mnuPopPrint_Click},
        {1, "mnuhypen13", "-", {}, Normal, nullptr},
        {1, "mnuPopRelated", "Ne&w Related", {}, Normal, &Form2::mnuPopRelated_Click},
        {1, "mnuhypen14", "-", {}, Normal, nullptr},
        {1, "mnuPopDetails", "&Show Details", {}, Normal, &Form2::mnuPopDetails_Click},
        {1, "mnuPopProperties", "P&roperties", {}, Normal, &Form2::mnuPopProperties_Click},
        {0, "mnuPopCat", "PopCat", {}, Normal, nullptr},
        {1, "mnuPopCatNewDoc", "&New Document", {}, Normal, &Form2::mnuPopCatNewDoc_Click},
        {1, "mnuPopCatDel", "&Delete", {}, Normal, &Form2::mnuPopCatDel_Click},
        {1, "mnuPopCatEdit", "&Edit Details", {}, Normal, &Form2::mnuPopCatEdit_Click},
    };
    return entries;
}

// One toolbar button. buildToolbar creates it from this row, and Toolbar1_ButtonClick finds the
// row again by its key when the button is clicked.
struct ButtonEntry {
    const char *key;
    ToolBar::ButtonStyle style;
    // Number of the picture in the order of FillButtonPictures, counted from 1; separators carry
    // 0.
    int picture;
    const char *toolTip;
    // True when the button starts disabled, in step with the Off state of the matching File item.
    bool off;
    void (Form2::*handler)();  // what a click runs
};

const QList<ButtonEntry> &toolbarEntries()
{
    // Row order is the order on the bar. Rows with a handler need keys that differ when case is
    // ignored, since the first match takes the click. btnView has no handler here: its choices
    // come from viewMenuEntries and arrive through the buttonMenuClick signal.
    static const QList<ButtonEntry> entries = {
        {"btnNewDocument", ToolBar::tbrDefault, 1, "New Document (Ctrl+N)", false, &Form2::mnuNew_Click},
        {"btnOpen", ToolBar::tbrDefault, 2, "Open Document (Ctrl+O)", true, &Form2::mnuOpen_Click},
        {"firstSep", ToolBar::tbrSeparator, 0, "", false, nullptr},
        {"btnCopy", ToolBar::tbrDefault, 3, "Copy Document (Ctrl+C)", true, &Form2::mnuCopy_Click},
        // The Move button opens the same Copy/Move dialog as Copy.
        {"btnMove", ToolBar::tbrDefault, 15, "Move Document (Ctrl+M)", true, &Form2::mnuCopy_Click},
        {"btnDelete", ToolBar::tbrDefault, 4, "Delete Document (Del)", true, &Form2::mnuDelete_Click},
        {"btnPrint", ToolBar::tbrDefault, 14, "Print (Ctrl+P)", true, &Form2::mnuPrint_Click},
        {"", ToolBar::tbrSeparator, 0, "", false, nullptr},
        {"btnDetails", ToolBar::tbrDefault, 5, "Show Details (F3)", true, &Form2::mnuShowDetails_Click},
        {"btnProperties", ToolBar::tbrDefault, 6, "Properties (F4)", true, &Form2::mnuProperties_Click},
        {"", ToolBar::tbrSeparator, 0, "", false, nullptr},
        {"btnView", ToolBar::tbrDropdown, 10, "View Type", false, nullptr},
        {"secsepar", ToolBar::tbrSeparator, 0, "", false, nullptr},
        {"btnNewCat", ToolBar::tbrDefault, 13, "New Category", false, &Form2::mnuNewCategory_Click},
        {"btnNewContact", ToolBar::tbrDefault, 12, "New Contact", false, &Form2::mnuNewContact_Click},
        {"sep12", ToolBar::tbrSeparator, 0, "", false, nullptr},
        {"btnContacts", ToolBar::tbrDefault, 11, "Address Book", false, &Form2::mnuAddressBook_Click},
        {"btnSepar3", ToolBar::tbrSeparator, 0, "", false, nullptr},
    };
    return entries;
}

// One choice in the drop-down of btnView.
struct ViewEntry {
    const char *key;
    const char *caption;
    void (Form2::*handler)();
};

const QList<ViewEntry> &viewMenuEntries()
{
    // These run the same handlers as the View menu's items, so a choice made on the toolbar also
    // moves the check mark in the menu.
    static const QList<ViewEntry> entries = {
        {"btnLarge", "Lar&ge", &Form2::mnuLargeIcons_Click},
        {"btnSmall", "&Small", &Form2::mnuSmallIcons_Click},
        {"btnList", "&List", &Form2::mnuList_Click},
        {"btnDetailsV", "&Details", &Form2::mnuDetails_Click},
    };
    return entries;
}

// Items that show a check mark: the tree's two views and the four view modes.
const QStringList kMarkable = {QStringLiteral("mnuByCategory"), QStringLiteral("mnuByContacts"),
                               QStringLiteral("mnuLargeIcons"), QStringLiteral("mnuSmallIcons"),
                               QStringLiteral("mnuList"), QStringLiteral("mnuDetails")};

// The four view items, in the order of their modes.
const char *const kViewItems[] = {"mnuLargeIcons", "mnuSmallIcons", "mnuList", "mnuDetails"};
}

// Ignores case, because buildMenus stores the names in lower case. An unknown name gives nullptr,
// and setViewMode uses the result without a test, so the names in kViewItems must exist in the
// menu table.
QAction *Form2::menuItem(const QString &name) const
{
    return m_items.value(name.toLower(), nullptr);
}

// Turns both tables into menus with one pass over each and enters every action in m_items. It has
// to run before menuItem can find anything, and so before setViewMode.
void Form2::buildMenus()
{
    const auto build = [this](const QList<MenuEntry> &entries, bool popUps) {
        // open[n] is the latest menu at level n. In the Reports menu, mnuThisMonth at level 3 goes
        // into open[2], mnuDocumByCategory; the later mnuDocByContacts at level 2 goes into
        // open[1], mnuDocumentsLists.
        QList<QMenu *> open;  // the menu at each level
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const MenuEntry &entry = entries[i];
            const QString name = QLatin1String(entry.name);
            // The bounds test comes first, so the last row is never compared with a row past the
            // end; it counts as a plain item. A level 0 row must have a deeper row after it, since
            // a plain item needs an owner one level up.
            const bool isMenu = i + 1 < entries.size() && entries[i + 1].level > entry.level;
            QAction *action = nullptr;
            if (isMenu) {
                // The window is the parent of each menu, which keeps the pop-up menus owned
                // although no menu bar holds them, and lets findChild reach them below.
                auto *menu = new QMenu(QString::fromUtf8(entry.caption), this);
                menu->setObjectName(name);
                if (entry.level == 0) {
                    if (!popUps)
                        menuBar()->addMenu(menu);
                } else {
                    open[entry.level - 1]->addMenu(menu);
                }
                action = menu->menuAction();
                // Makes room for this level and drops deeper menus left from the branch before.
                // When mnuView arrives at level 0, the list shrinks to one entry and mnuView
                // replaces mnuFile in it.
                open.resize(entry.level + 1);
                open[entry.level] = menu;
            } else {
                QMenu *owner = open[entry.level - 1];
                // Compares the characters; == on two const char pointers would compare addresses.
                if (qstrcmp(entry.caption, "-") == 0) {
                    action = owner->addSeparator();
                } else {
                    action = owner->addAction(QString::fromUtf8(entry.caption));
                    action->setShortcut(entry.shortcut);
                    action->setCheckable(kMarkable.contains(name));
                    action->setChecked(entry.state == Marked);
                    action->setEnabled(entry.state != Off);
                    if (entry.handler) {
                        // A copy for the lambda, which outlives this loop and its reference to the
                        // row.
                        const auto handler = entry.handler;
                        // Qt flips a checkable action before it emits triggered, so the lambda
                        // flips it back before the handler runs. Clicking By Contacts while it is
                        // unmarked turns it on, then off again, and only then does
                        // mnuByContacts_Click start. If the handler gives up early, the old mark
                        // is still there. setChecked emits toggled, not triggered, so this does
                        // not call the lambda again.
                        connect(action, &QAction::triggered, this, [this, action, handler] {
                            // The mark is the handler's to set.
                            if (action->isCheckable())
                                action->setChecked(!action->isChecked());
                            guarded([this, handler] { (this->*handler)(); });
                        });
                    }
                }
            }
            // Done for menus and separators as well, so menuItem can also return a whole submenu's
            // action or a separator.
            action->setObjectName(name);
            m_items.insert(name.toLower(), action);
        }
    };
    build(menuBarEntries(), false);
    build(popUpEntries(), true);
    // Found by object name, so this has to follow the build of popUpEntries.
    m_popDoc = findChild<QMenu *>(QStringLiteral("mnuPopUp"));
    m_popCat = findChild<QMenu *>(QStringLiteral("mnuPopCat"));
}

// Expects m_toolbar and the three controls added at its end to exist already.
void Form2::buildToolbar()
{
    for (const ButtonEntry &entry : toolbarEntries()) {
        QAction *button = m_toolbar->addButton(QLatin1String(entry.key), entry.style, entry.picture,
                                               QLatin1String(entry.toolTip));
        button->setEnabled(!entry.off);
    }
    // The choices hang on btnView, so they are added after the loop that creates that button.
    for (const ViewEntry &entry : viewMenuEntries())
        m_toolbar->addButtonMenu(QStringLiteral("btnView"), QLatin1String(entry.key), QLatin1String(entry.caption));
    // The three controls follow the buttons, in the order of these calls.
    m_toolbar->addControl(m_direction);
    m_toolbar->addControl(m_startDate);
    m_toolbar->addControl(m_endDate);
    // One connection serves all the buttons: the signal carries the key, and the handler is looked
    // up from it at each click.
    connect(m_toolbar, &ToolBar::buttonClick, this, [this](const QString &key) {
        guarded([this, key] { Toolbar1_ButtonClick(key); });
    });
    connect(m_toolbar, &ToolBar::buttonMenuClick, this, [this](const QString &key) {
        guarded([this, key] { Toolbar1_ButtonMenuClick(key); });
    });
}

// Searches the button table without regard to case. A key whose row has no handler, such as
// btnView, matches nothing and the click does nothing.
void Form2::Toolbar1_ButtonClick(const QString &Button)
{
    for (const ButtonEntry &entry : toolbarEntries()) {
        if (entry.handler && Button.compare(QLatin1String(entry.key), Qt::CaseInsensitive) == 0) {
            (this->*entry.handler)();
            // Stops at the first match, so one click runs one handler.
            return;
        }
    }
}

// The same search over the drop-down's rows. There is no test for a null handler because each row
// of viewMenuEntries has one, and a new row must have one too.
void Form2::Toolbar1_ButtonMenuClick(const QString &ButtonMenu)
{
    for (const ViewEntry &entry : viewMenuEntries()) {
        if (ButtonMenu.compare(QLatin1String(entry.key), Qt::CaseInsensitive) == 0) {
            (this->*entry.handler)();
            return;
        }
    }
}

// ---------------------------------------------------------------- view modes

void Form2::setViewMode(int mode)
{
    // The number is cast without a range check, so callers pass ListView's own constants. The
    // document list and the related list always change together.
    m_documents->setView(ListView::View(mode));
    m_related->setView(ListView::View(mode));
    // The four items are not in a QActionGroup, so this loop is what leaves just one of them
    // marked. Mode 3, for example, marks mnuDetails and clears the other three. It depends on
    // kViewItems keeping the order of the mode values.
    for (int i = 0; i < 4; ++i)
        menuItem(QLatin1String(kViewItems[i]))->setChecked(i == mode);
}

// Reached both from the View menu and from the drop-down of btnView.
void Form2::mnuLargeIcons_Click() { setViewMode(ListView::lvwIcon); }
void Form2::mnuSmallIcons_Click() { setViewMode(ListView::lvwSmallIcon); }
void Form2::mnuList_Click() { setViewMode(ListView::lvwList); }
void Form2::mnuDetails_Click() { setViewMode(ListView::lvwReport); }

// ---------------------------------------------------------------- sorting

// Exactly as a click on that header; a column the list does not have (its
// empty state shows one) raises "Index out of bounds" and nothing changes.
void Form2::sortDocumentsBy(int position)
{
    // Called only for its check, and the result is dropped. It has to come first, so that a
    // missing column stops the command before any sorting starts.
    m_documents->column(position);
    ListDokSarasas_ColumnClick(position);
}

// The header-click path for the document list, which the Arrange Icons commands share through
// sortDocumentsBy.
void Form2::ListDokSarasas_ColumnClick(int position)
{
    ListColumnClick(*m_documents, position);
}

// The positions count the document list's columns from 1, so these four lines must change if its
// columns are reordered.
void Form2::mnubyName_Click() { sortDocumentsBy(1); }
void Form2::mnubyRegIndex_Click() { sortDocumentsBy(2); }
void Form2::mnubyCorrespondent_Click() { sortDocumentsBy(3); }
void Form2::mnubyDate_Click() { sortDocumentsBy(4); }

// ---------------------------------------------------------------- commands of the window

void Form2::mnuPrintSetup_Click()
{
    // Nothing is read back from the dialog.
    QPrinter printer;
    // The printer object lives only for this call, so settings the dialog makes in it end here.
    Dialogs::pickPrinter(&printer, this);
}

void Form2::mnuExit_Click()
{
    // Goes through the window's closeEvent like its close button does, instead of ending the event
    // loop directly.
    close();
}

// ---------------------------------------------------------------- commands wired elsewhere
// Each of these is wired to what it opens or does by the module that builds
// it; the pop-up items that repeat a File item run that item's handler.

void Form2::mnuNew_Click() { showWindow(QStringLiteral("frmNewDocument"), this); }
// Open, print and properties all act on the path held in the global gsDocFilePath, not on an
// argument, so it has to name the intended document before any of them runs. Open and print differ
// only in the verb they pass.
void Form2::mnuOpen_Click() { OpenDocumentFile(gsDocFilePath, QStringLiteral("open")); }
// Window names are plain strings, so the compiler does not notice a misspelt one.
void Form2::mnuCopy_Click() { showWindow(QStringLiteral("frmCopyFile"), this); }
// Makes the same call as mnuCopy_Click; nothing in it tells the window which of the two commands
// was chosen.
void Form2::mnuMove_Click() { showWindow(QStringLiteral("frmCopyFile"), this); }
void Form2::mnuDelete_Click() { DeleteSelectedDocument(); }
void Form2::mnuDeleteCategory_Click() { DeleteSelectedCategory(); }
void Form2::mnuPrint_Click() { OpenDocumentFile(gsDocFilePath, QStringLiteral("print")); }
void Form2::mnuRelated_Click() { showWindow(QStringLiteral("frmRelated"), this); }
void Form2::mnuShowDetails_Click() { Commands::ShowDetails(this); }
// winId() creates the native window if it does not exist yet.
void Form2::mnuProperties_Click() { ShowFileProperties(gsDocFilePath, winId()); }
void Form2::mnuByCategory_Click() { ShowCategoryView(); }
void Form2::mnuByContacts_Click() { ShowContactView(); }
void Form2::mnuRefresh_Click() { RefreshTree(); }
void Form2::mnuCategoryOptions_Click() { showWindow(QStringLiteral("frmCategory"), this); }
void Form2::mnuNewContact_Click() { showWindow(QStringLiteral("frmCorr"), this); }
void Form2::mnuNewCategory_Click() { showWindow(QStringLiteral("frmNewCategory"), this); }
void Form2::mnuAddressBook_Click() { showWindow(QStringLiteral("frmCoresp"), this); }
void Form2::mnuOptions_Click() { showWindow(QStringLiteral("mnuOptions"), this); }
void Form2::mnuOutlookData_Click() { showWindow(QStringLiteral("ImportOutlookData"), this); }
// The reports are opened under the names of their own menu items, so renaming one means changing
// the menu table and the name passed here with care for both uses.
void Form2::mnuCategoriesRep_Click() { showWindow(QStringLiteral("mnuCategoriesRep"), this); }
void Form2::mnuThisMonth_Click() { showWindow(QStringLiteral("mnuThisMonth"), this); }
void Form2::mnurptPrevMonth_Click() { showWindow(QStringLiteral("mnurptPrevMonth"), this); }
void Form2::mnuAll_Click() { showWindow(QStringLiteral("mnuAll"), this); }
void Form2::mnuDocByContacts_Click() { showWindow(QStringLiteral("mnuDocByContacts"), this); }
void Form2::mnurptPhones_Click() { showWindow(QStringLiteral("mnurptPhones"), this); }
void Form2::mnuContacts_Click() { showWindow(QStringLiteral("mnuContacts"), this); }
void Form2::mnuReminder_Click() { showWindow(QStringLiteral("mnuReminder"), this); }
void Form2::mnuAboutPA_Click() { showWindow(QStringLiteral("frmAbout"), this); }

void Form2::mnuPopOpen_Click() { mnuOpen_Click(); }
// One pop-up item stands for both Copy and Move, so it opens their common window directly.
void Form2::mnuPopCopy_Click() { showWindow(QStringLiteral("frmCopyFile"), this); }
// Calls the File item's handler as a function and not through its action, so the enabled state of
// mnuDelete plays no part here. The other pop-up items that repeat a command work the same way.
void Form2::mnuPopDelete_Click() { mnuDelete_Click(); }
void Form2::mnuPopPrint_Click() { mnuPrint_Click(); }
void Form2::mnuPopRelated_Click() { mnuRelated_Click(); }
void Form2::mnuPopDetails_Click() { mnuShowDetails_Click(); }
void Form2::mnuPopProperties_Click() { mnuProperties_Click(); }
void Form2::mnuPopCatNewDoc_Click() { showWindow(QStringLiteral("frmNewDocument"), this); }
void Form2::mnuPopCatDel_Click() { mnuDeleteCategory_Click(); }
void Form2::mnuPopCatEdit_Click() { mnuCategoryOptions_Click(); }
