/*
 * Lays out the main window in twips, loads its starting state and passes its events on to the
 * list, tree and splitter code. The constructor registers the window, builds controls, menus and
 * toolbar, sizes the frame and then runs Form_Load, so the load handler finds the controls in
 * place. Form2Client, the central widget, turns mouse events and size changes into calls of the
 * Form_ handlers. Three splitters, made on first use, receive the mouse calls, while Form_Resize
 * does the arithmetic for a new window size. Handlers started by Qt signals and events run inside
 * guarded.
 */
#include "form2.h"

#include "browser/categorytree.h"
#include "browser/datefilter.h"
#include "browser/docqueries.h"
#include "browser/docselection.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/gutility.h"
#include "core/options.h"
#include "core/selection.h"
#include "platform/appfolders.h"
#include "platform/apperror.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/datepicker.h"
#include "platform/imagelist.h"
#include "platform/listview.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "platform/treeview.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>

namespace {
Form2 *gForm2 = nullptr;
std::function<void(QMenu *)> gPopupHook;

// Design size of the client area, in twips.
constexpr int kDesignWidth = 9360;
// At this height the status bar starts at 6495 - 375 = 6120, while the tree and the related list
// both end at 6075 (420 + 5655 and 5220 + 855).
constexpr int kDesignHeight = 6495;
constexpr int kCoolBarHeight = 390;
constexpr int kStatusBarHeight = 375;
}

// The window's own surface: its mouse events (over the gaps between the
// controls, where the splitter bars lie) and its size changes go to the
// window's handlers, in twips.
class Form2Client : public QWidget
{
public:
    // Without mouse tracking Qt reports moves only while a button is held; with it the splitters
    // also hear of a pointer that merely passes over a gap.
    explicit Form2Client(Form2 *form) : QWidget(form), m_form(form) { setMouseTracking(true); }

protected:
    void mousePressEvent(QMouseEvent *event) override { forward(event, &Form2::Form_MouseDown); }
    void mouseMoveEvent(QMouseEvent *event) override { forward(event, &Form2::Form_MouseMove); }
    void mouseReleaseEvent(QMouseEvent *event) override { forward(event, &Form2::Form_MouseUp); }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        guarded([this] { m_form->Form_Resize(); });
    }

private:
    // Shared path of the three mouse events: the member pointer names the handler, and the
    // position, relative to the client area, is converted from pixels to twips first.
    void forward(QMouseEvent *event, void (Form2::*handler)(qint16, qint16, float, float))
    {
        // A move reports the buttons held; a press or release the one button.
        const qint16 button = event->type() == QEvent::MouseMove ? Controls::buttonCode(event->buttons())
                                                                  : Controls::buttonCode(event->button());
        const QPoint at = Twips::fromPixels(event->position().toPoint());
        guarded([&] { (m_form->*handler)(button, Controls::shiftCode(event->modifiers()), float(at.x()), float(at.y())); });
    }

    // Not owned. The form is this widget's Qt parent and deletes it.
    Form2 *m_form;
};

Form2::Form2(QWidget *parent) : QMainWindow(parent)
{
    // Set before anything is built, so that instance() already answers for code that runs during
    // Form_Load.
    gForm2 = this;
    registerMainWindowLink(this);
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Parchmoria"));
    setWindowIcon(QIcon(AppFolders::resourceFolder() + QStringLiteral("snow.ico")));
    buildControls();
    buildMenus();
    // Has to come before the resize: the cool bar's size hint depends on what the toolbar holds by
    // then.
    buildToolbar();
    // Wider than designed where the font makes the toolbar longer, so that it
    // starts with every button and control in sight.
    resize(qMax(Twips::toPixelsX(kDesignWidth), m_coolBar->sizeHint().width()),
           Twips::toPixelsY(kDesignHeight) + menuBar()->sizeHint().height());
    // Comes last because the load handler writes to the status bar, the pickers and the direction
    // box, and starts the first listing.
    guarded([this] { Form_Load(); });
}

Form2::~Form2()
{
    // Both registrations are cleared only if they still name this window; one that has since
    // passed to another window stays.
    if (mainWindowLink() == this)
        registerMainWindowLink(nullptr);
    if (gForm2 == this)
        gForm2 = nullptr;
}

Form2 &Form2::instance()
{
    if (!gForm2)
        throw AppError::runtime(RuntimeErr::ObjectRequired);
    return *gForm2;
}

bool Form2::exists()
{
    return gForm2 != nullptr;
}

int Form2::ScaleWidth() const
{
    return Twips::fromPixelsX(m_client->width());
}

int Form2::ScaleHeight() const
{
    return Twips::fromPixelsY(m_client->height());
}

void Form2::buildControls()
{
    m_client = new Form2Client(this);
    m_client->setObjectName(QStringLiteral("Form2Client"));
    setCentralWidget(m_client);

    m_nodeImages = new ImageList(this);
    m_nodeImages->setObjectName(QStringLiteral("imNodeList"));
    FillNodePictures(*m_nodeImages);
    m_buttonImages = new ImageList(this);
    m_buttonImages->setObjectName(QStringLiteral("imglstButtons"));
    FillButtonPictures(*m_buttonImages);
    // The two icon lists start empty, unlike the picture lists above. The rows' file icons are
    // added later, under the keys that GetFileIconKey returns.
    m_smallIcons = new ImageList(this);
    m_smallIcons->setObjectName(QStringLiteral("imlstSIcon"));
    m_largeIcons = new ImageList(this);
    m_largeIcons->setObjectName(QStringLiteral("imlstLIcon"));

    m_coolBar = new QFrame(m_client);
    m_coolBar->setObjectName(QStringLiteral("CoolBar1"));
    m_coolBar->setFrameShape(QFrame::StyledPanel);
    auto *band = new QHBoxLayout(m_coolBar);
    band->setContentsMargins(0, 0, 0, 0);
    m_toolbar = new ToolBar(m_coolBar);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setImageList(m_buttonImages);
    // The band's height. Its minimum width is not the toolbar's: at a window
    // narrower than the toolbar, the controls it has no room for move to its
    // extension arrow instead of being cut off at the window's edge.
    m_toolbar->setMinimumHeight(Twips::toPixelsY(330));
    band->addWidget(m_toolbar);

    m_direction = new QComboBox(m_toolbar);
    m_direction->setObjectName(QStringLiteral("cboDirection"));
    m_direction->setToolTip(QStringLiteral("Direction"));
    m_direction->addItems({QStringLiteral("All"), QStringLiteral("Inner"), QStringLiteral("Outgoing"),
                           QStringLiteral("Incoming"), QStringLiteral("Other")});
    // No entry is chosen until the load handler chooses "All".
    m_direction->setCurrentIndex(-1);
    // Qt sends currentIndexChanged only for a real change. Starting from -1 makes the load
    // handler's choice of entry 0 a change, and so triggers the first listing; had the box stayed
    // on 0, that call would do nothing.
    connect(m_direction, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            guarded([this] { cboDirection_Click(); });
    });

    const auto makePicker = [this](const char *name, const char *tip) {
        auto *picker = new DatePicker(m_toolbar);
        picker->setObjectName(QLatin1String(name));
        picker->setToolTip(QLatin1String(tip));
        // 1245 by 285 twips, larger only where the box's own minimum needs it.
        picker->setFixedSize(QSize(Twips::toPixelsX(1245), Twips::toPixelsY(285)).expandedTo(picker->minimumSizeHint()));
        return picker;
    };
    m_startDate = makePicker("txtStartDate", "Set Start Date");
    m_endDate = makePicker("txtEndDate", "Set End Date");
    connect(m_startDate, &DatePicker::changed, this, [] { guarded(txtStartDate_Change); });
    connect(m_endDate, &DatePicker::changed, this, [] { guarded(txtEndDate_Change); });

    m_tree = new TreeView(m_client);
    m_tree->setObjectName(QStringLiteral("acxTreeKategorijos"));
    m_tree->setImageList(m_nodeImages);
    // The tree ends at 2895 and the lists begin at 2940. The 45 twips between them belong to the
    // client widget, which therefore gets the mouse events there.
    Twips::setGeometry(m_tree, 0, 420, 2895, 5655);
    connect(m_tree, &TreeView::nodeClick, this, [](TreeNode *node) { guarded([node] { TreeNodeClick(node); }); });
    connect(m_tree, &TreeView::mouseDown, this,
            [](qint16 button, qint16, int, int) { guarded([button] { TreeMouseDown(button); }); });

    m_documents = new ListView(m_client);
    m_documents->setObjectName(QStringLiteral("ListDokSarasas"));
    m_documents->setToolTip(QStringLiteral("Click on column header to sort list entries in alternating sequence."));
    Twips::setGeometry(m_documents, 2940, 420, 6405, 4755);

    m_related = new ListView(m_client);
    m_related->setObjectName(QStringLiteral("ListSusieti"));
    // The document list ends at 420 + 4755 = 5175, which again leaves 45 twips uncovered above
    // this list.
    Twips::setGeometry(m_related, 2940, 5220, 6405, 855);
    // Both lists share the same two icon lists, so a key added for a row in one also serves the
    // other.
    for (ListView *list : {m_documents, m_related}) {
        list->setIcons(m_largeIcons);
        list->setSmallIcons(m_smallIcons);
        list->setView(ListView::lvwReport);
    }
    ConnectListEvents(*this);

    m_statusBar = new StatusBar(m_client);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    // Panels are numbered from 1 in the order they are added, so panel(2), used for the source
    // text, is pnSource.
    m_statusBar->addPanel(QStringLiteral("pnCount"), 1500, QStringLiteral("Object(s) count"));
    m_statusBar->addPanel(QStringLiteral("pnSource"), 3000, QStringLiteral("Location of Data Source "));

    Twips::setGeometry(m_coolBar, 0, 0, kDesignWidth, kCoolBarHeight);
    Twips::setGeometry(m_statusBar, 0, kDesignHeight - kStatusBarHeight, kDesignWidth, kStatusBarHeight);
}

// Creates the splitter in its slot at the first request, so callers get a valid reference even
// before Form_Load has called Create on it. The slot keeps ownership.
CSplitter &Form2::splitter(std::unique_ptr<CSplitter> &slot)
{
    if (!slot)
        slot = std::make_unique<CSplitter>();
    return *slot;
}

CSplitter &Form2::mSplitterTreeDocs() { return splitter(m_splitterTreeDocs); }
CSplitter &Form2::mSplitterTreeRelated() { return splitter(m_splitterTreeRelated); }
CSplitter &Form2::mSplitterDocsRelated() { return splitter(m_splitterDocsRelated); }

bool Form2::FileExists(const QString &path)
{
    return gUtility().Exists(path);
}

// ---------------------------------------------------------------- load

void Form2::Form_Load()
{
    // 1. A location that names nothing becomes the default register. Only a
    // register file can be replaced by one: a server's connection text is
    // never a file. With the options key missing the read yields nothing and
    // there is nowhere to write.
    const QVariant location = GetRegValue(QStringLiteral("DbLocation"));
    // Three conditions must hold before the setting is replaced: the location names no existing
    // file, the option was there at all, and the provider is not PostgreSQL in any letter case.
    if (!FileExists(location.toString()) && location.isValid()
        && GetRegValue(QStringLiteral("Provider")).toString().compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) != 0) {
        SetRegValue(QStringLiteral("Dblocation"), DefaultRegisterPath());
    }

    // 2.
    m_statusBar->panel(2)->setText(QStringLiteral("Source : ") + GetRegValue(QStringLiteral("DbLocation")).toString()
                                   + QStringLiteral("   "));

    // 3.
    mSplitterTreeDocs().Create(m_tree, m_documents, true, 10, true, true, 50);
    // The tree is paired with each list because both stand beside it. These two calls pass true;
    // the pair of lists, one above the other, passes false.
    mSplitterTreeRelated().Create(m_tree, m_related, true, 10, true, true, 50);
    mSplitterDocsRelated().Create(m_documents, m_related, false, 10, true, true, 50);

    // 4. Values set from code refill nothing.
    const QDate today = Clock::today();
    // The range runs from the first of this month to the first of the next: on 15 December it is 1
    // December to 1 January, as addMonths carries into the new year.
    const QDate first(today.year(), today.month(), 1);
    m_startDate->setValue(first);
    m_endDate->setValue(first.addMonths(1));

    // 5.
    m_related->hide();
    // Hiding the related list also makes Form_Resize give the document list the full height. This
    // state and the dates are set before step 6, because choosing the direction starts a listing
    // at once.
    gsDocFilePath.clear();
    glCategoryID = 0;
    glSubCategoryID = 0;
    gsNodeType = QStringLiteral("a");
    mbCategoryView = true;
    mlLastNodeIndex = 1;

    // 6. Choosing "All" runs the direction handler (guarded on its own: a
    // failed listing does not stop the start-up).
    m_direction->setCurrentIndex(0);

    // 7.
    LoadCategoryTree();
}

// The entry's position is the direction code: 0 All, 1 Inner, 2 Outgoing, 3 Incoming, 4 Other.
// Reordering the box's entries would change what is listed.
void Form2::cboDirection_Click()
{
    ListSelectedDocuments(m_direction->currentIndex(), false);
}

// ---------------------------------------------------------------- layout

// The cool bar and the status bar follow the window, as their alignment to
// the top and bottom edges makes them.
void Form2::alignBars()
{
    const int width = ScaleWidth();
    Twips::setGeometry(m_coolBar, 0, 0, width, kCoolBarHeight);
    Twips::setGeometry(m_statusBar, 0, ScaleHeight() - kStatusBarHeight, width, kStatusBarHeight);
}

// Works in stages: the bars follow every size, the list widths need room beside the tree, and the
// heights need at least 4300 twips. Below a limit the remaining sizes stay as they were, so they
// cannot turn negative in a very small window.
void Form2::Form_Resize()
{
    alignBars();
    const int scaleWidth = ScaleWidth();
    const int scaleHeight = ScaleHeight();
    const int treeWidth = Twips::width(m_tree);
    if (treeWidth + 250 > scaleWidth)
        return;
    // With the tree at left 0 and 2895 wide, a client width of 9360 gives 9360 - 0 - 2895 - 75 =
    // 6390. The lists' left edges are not touched here; only their widths follow the window.
    const int listWidth = scaleWidth - 2 * Twips::left(m_tree) - treeWidth - 75;
    Twips::setWidth(m_documents, listWidth);
    Twips::setWidth(m_related, listWidth);
    if (scaleHeight < 4300)
        return;
    const int treeHeight = scaleHeight - Twips::top(m_tree) - 400;
    // isHidden reads the list's own flag, so the choice does not depend on whether the window is
    // already on screen.
    if (!m_related->isHidden()) {
        // The document list keeps its share of the tree's height, the
        // fraction of a twip dropped.
        const qint64 oldTree = Twips::height(m_tree);
        // Both old heights must be read before the tree is resized, since their ratio is the share
        // to keep.
        const qint64 oldDocuments = Twips::height(m_documents);
        Twips::setHeight(m_tree, treeHeight);
        // At height 6495 the tree gets 6495 - 420 - 400 = 5675; from the design sizes the
        // documents get 5675 * 4755 / 5655 = 4771. The related list then starts at 5266 and is 829
        // high, ending level with the tree at 6095, leaving pixel rounding aside. The product is
        // taken in 64 bits, and a tree without height gives the documents all of it.
        const int documentsHeight = oldTree > 0 ? int(qint64(treeHeight) * oldDocuments / oldTree) : treeHeight;
        Twips::setHeight(m_documents, documentsHeight);
        Twips::setTop(m_related, Twips::top(m_documents) + Twips::height(m_documents) + 75);
        Twips::setHeight(m_related, scaleHeight - Twips::top(m_related) - 400);
    } else {
        Twips::setHeight(m_tree, treeHeight);
        Twips::setHeight(m_documents, scaleHeight - Twips::top(m_documents) - 400);
    }
}

// ---------------------------------------------------------------- mouse

void Form2::Form_MouseDown(qint16 Button, qint16 Shift, float X, float Y)
{
    // The form does not work out which bar is meant: all three splitters get each press, move and
    // release with the same arguments.
    mSplitterTreeDocs().Splitter_MouseDown(Button, Shift, X, Y);
    mSplitterTreeRelated().Splitter_MouseDown(Button, Shift, X, Y);
    mSplitterDocsRelated().Splitter_MouseDown(Button, Shift, X, Y);
}

void Form2::Form_MouseMove(qint16 Button, qint16 Shift, float X, float Y)
{
    mSplitterTreeDocs().Splitter_MouseMove(Button, Shift, X, Y);
    mSplitterTreeRelated().Splitter_MouseMove(Button, Shift, X, Y);
    mSplitterDocsRelated().Splitter_MouseMove(Button, Shift, X, Y);
}

void Form2::Form_MouseUp(qint16 Button, qint16 Shift, float X, float Y)
{
    mSplitterTreeDocs().Splitter_MouseUp(Button, Shift, X, Y);
    mSplitterTreeRelated().Splitter_MouseUp(Button, Shift, X, Y);
    mSplitterDocsRelated().Splitter_MouseUp(Button, Shift, X, Y);
}

// ---------------------------------------------------------------- link

void Form2::setStatusSourceText(const QString &text)
{
    m_statusBar->panel(2)->setText(text);
}

void Form2::sendRefreshKey()
{
    // Returns at once; the refresh runs when control is back in the event loop, after the calling
    // handler has finished. With this as context, Qt drops the call if the window is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        QAction *refresh = menuItem(QStringLiteral("mnuRefresh"));
        if (refresh && refresh->isEnabled())
            refresh->trigger();
    });
}

void Form2::PopupMenu(QMenu *menu)
{
    // With a hook set, the menu is handed over and the call returns without opening it; otherwise
    // exec blocks until the menu closes.
    if (gPopupHook) {
        gPopupHook(menu);
        return;
    }
    menu->exec(QCursor::pos());
}

void Form2::setPopupMenuHook(std::function<void(QMenu *)> hook)
{
    // The hook is shared by the whole process and stays until replaced; an empty function brings
    // back the real pop-ups.
    gPopupHook = std::move(hook);
}
