/*
 * Drags the main window's splitters with the mouse and reads back where the tree and the two lists
 * end up, then lays out two bare widgets with a splitter of their own. Positions are given in
 * twips, turned into pixels for the mouse and read back in twips. Each test gets a fresh
 * environment, register and window, so no drag leaks into the next. Tests that work on the gap
 * between the lists call showRelatedList() first, as the positions they expect come from there.
 */
#include "support/designscale.h"
#include "support/testenv.h"
#include "support/testmain.h"

#include "browser/csplitter.h"
#include "browser/form2.h"
#include "core/database.h"
#include "core/options.h"
#include "core/selection.h"
#include "platform/controls.h"
#include "platform/listview.h"
#include "platform/messagebox.h"
#include "platform/treeview.h"

#include <QPixmap>
#include <QTest>
#include <memory>

namespace {
// QTest wants pixels, so a value between two pixels is not hit exactly. At 15 twips to the pixel
// 2920 is such a value, while the releases at 4020 and 2505 are exactly 268 and 167.
QPoint pixels(int xTwips, int yTwips)
{
    return {Twips::toPixelsX(xTwips), Twips::toPixelsY(yTwips)};
}

// QRect::bottom() is the top plus the height less 1, so a comparison with a pane's lower edge has
// to add the 1 again.
QRect twipsGeometry(const QWidget *widget)
{
    return {Twips::left(widget), Twips::top(widget), Twips::width(widget), Twips::height(widget)};
}
}

class CSplitterTest : public QObject
{
    Q_OBJECT

private:
    // The drags and pane sizes below are followed to the twip.
    testing::DesignScale m_scale;
    std::unique_ptr<testing::TestEnv> m_env;
    std::unique_ptr<Form2> m_form;

    QWidget *client() const { return m_form->client(); }
    QWidget *tree() const { return m_form->acxTreeKategorijos(); }
    QWidget *documents() const { return m_form->ListDokSarasas(); }
    QWidget *related() const { return m_form->ListSusieti(); }

    // The related list shown under the document list: documents 420..3420,
    // related from 3480 down to 400 above the bottom.
    void showRelatedList()
    {
        related()->show();
        // From its top at 420 the list now ends at 3420, which leaves a gap of 60 twips before
        // 3480. The tests grab it at 3450, the middle.
        Twips::setHeight(documents(), 3000);
        Twips::setTop(related(), 3480);
        Twips::setHeight(related(), m_form->ScaleHeight() - 3480 - 400);
    }

    // The left button pressed, moved and released by the user on the
    // window's own surface (positions in twips).
    void drag(QPoint from, QPoint to, QList<QRect> *bandsWhileDragging = nullptr)
    {
        // The pointer reaches the start before the press, as a user's does; hovering over the gap
        // is what captures the mouse.
        QTest::mouseMove(client(), pixels(from.x(), from.y()));
        QTest::mousePress(client(), Qt::LeftButton, {}, pixels(from.x(), from.y()));
        QTest::mouseMove(client(), pixels(to.x(), to.y()));
        if (bandsWhileDragging)
            *bandsWhileDragging = CSplitter::Bands(client());
        QTest::mouseRelease(client(), Qt::LeftButton, {}, pixels(to.x(), to.y()));
    }

private slots:
    void init()
    {
        // Environment, options and register come before the window that works on them. The box
        // script starts before the window too, so that a message during the opening is recorded
        // and does not wait for a user.
        m_env = std::make_unique<testing::TestEnv>();
        resetSelectionState();
        EnsureFirstRunOptions();
        Db::createSQLiteRegister(DefaultRegisterPath());
        MessageBoxScript::begin();
        m_form = std::make_unique<Form2>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        MessageBoxScript::takeShown();
    }
    void cleanup()
    {
        // The window goes first, while its register is still open and the environment still
        // stands.
        m_form.reset();
        MessageBoxScript::end();
        Db::closeAll();
        m_env.reset();
    }

    void mainWindowSplittersStopAtTheMissingPointers()
    {
        // Without pointers of the program's own the set-up ends early and
        // leaves the panes where the window put them.
        QVERIFY(!m_form->mSplitterTreeDocs().isCreated());
        QVERIFY(!m_form->mSplitterDocsRelated().isCreated());
        QCOMPARE(m_form->mSplitterTreeDocs().SplitterSize(), 0);
        QCOMPARE(Twips::left(documents()), 2940);
        QCOMPARE(Twips::width(tree()), 2895);
    }

    // With no button down the position alone decides: a gap gives the arrow and the capture, any
    // other place gives both back. The capture lets the surface see the move that leaves the gap.
    void pointerOverTheGapsShowsArrowsAndCapturesTheMouse()
    {
        showRelatedList();
        const int mid = 2000;
        QTest::mouseMove(client(), pixels(2920, mid));
        QCOMPARE(CSplitter::MousePointer(client()), qint16(9));
        QCOMPARE(client()->cursor().shape(), Qt::SizeHorCursor);
        QCOMPARE(QWidget::mouseGrabber(), client());

        // Out of the gap with no button held: the pointer before, no capture.
        QTest::mouseMove(client(), pixels(1000, mid));
        QCOMPARE(CSplitter::MousePointer(client()), qint16(0));
        QVERIFY(QWidget::mouseGrabber() == nullptr);

        QTest::mouseMove(client(), pixels(5000, 3450));
        QCOMPARE(CSplitter::MousePointer(client()), qint16(7));
        QCOMPARE(client()->cursor().shape(), Qt::SizeVerCursor);
        QCOMPARE(QWidget::mouseGrabber(), client());
        QTest::mouseMove(client(), pixels(5000, 2000));
        QCOMPARE(CSplitter::MousePointer(client()), qint16(0));
        QVERIFY(QWidget::mouseGrabber() == nullptr);
    }

    // The tree's right edge takes the release position and both lists start 60 twips beyond it, so
    // 4020 gives 4080.
    void verticalDragMovesTheTreeEdgeAndBothLists()
    {
        showRelatedList();
        QList<QRect> bands;
        drag({2920, 2000}, {4020, 2500}, &bands);
        // Both vertical splitters invert the same band: none shows.
        QVERIFY(bands.isEmpty());
        const int right = m_form->ScaleWidth() - 50;
        QCOMPARE(Twips::left(tree()) + Twips::width(tree()), 4020);
        for (QWidget *list : {documents(), related()}) {
            QCOMPARE(Twips::left(list), 4080);
            QCOMPARE(Twips::left(list) + Twips::width(list), right);
        }
        QVERIFY(CSplitter::Bands(client()).isEmpty());
        QVERIFY(QWidget::mouseGrabber() == nullptr);
        QCOMPARE(CSplitter::MousePointer(client()), qint16(0));
        QVERIFY(!m_form->mSplitterTreeDocs().isDragging());
    }

    // The release becomes the lower edge of the document list: 2505 less its top 420 leaves a
    // height of 2085. The related list starts 60 below, at 2565, and gains the 915 twips the other
    // list lost.
    void horizontalDragSharesTheHeightOfTheLists()
    {
        showRelatedList();
        QList<QRect> bands;
        drag({5000, 3450}, {5000, 2505}, &bands);
        // One band across the document list's width while dragging.
        QCOMPARE(bands.size(), 1);
        QCOMPARE(bands.first().left(), Twips::left(documents()));
        QCOMPARE(bands.first().width() - 1, Twips::width(documents()));
        QVERIFY(bands.first().contains(bands.first().left() + 1, 2505));
        QCOMPARE(twipsGeometry(documents()).bottom() + 1, 2505);
        QCOMPARE(Twips::top(related()), 2565);
        QCOMPARE(Twips::top(related()) + Twips::height(related()), m_form->ScaleHeight() - 400);
        QVERIFY(CSplitter::Bands(client()).isEmpty());
        QVERIFY(QWidget::mouseGrabber() == nullptr);
    }

    // These are the extremes, where a plain subtraction could give a pane a negative size. The
    // window's extent is unknown while the rows are made, hence the markers.
    void releasesOutsideTheLimitsOrTheNumbersNeverGoNegative_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("release");  // twips; -1: ScaleWidth / ScaleHeight, -2: 100 above the bottom
        QTest::newRow("vertical at the left edge") << true << 0;
        QTest::newRow("vertical at the right edge") << true << -1;
        QTest::newRow("horizontal above the document list") << false << 150;
        QTest::newRow("horizontal near the bottom") << false << -2;
    }
    void releasesOutsideTheLimitsOrTheNumbersNeverGoNegative()
    {
        QFETCH(bool, vertical);
        QFETCH(int, release);
        showRelatedList();
        const QList<QRect> before = {twipsGeometry(tree()), twipsGeometry(documents()), twipsGeometry(related())};
        const float extent = float(vertical ? m_form->ScaleWidth() : m_form->ScaleHeight());
        const float at = release == -1 ? extent : (release == -2 ? extent - 100 : float(release));
        if (vertical) {
            // The form's handlers take twips directly, so a release on the very edge is not
            // shifted by the conversion to pixels.
            m_form->Form_MouseDown(1, 0, 2920, 2000);
            m_form->Form_MouseUp(1, 0, at, 2000);
            // The edge and beyond move nothing.
            QCOMPARE(twipsGeometry(tree()), before[0]);
            QCOMPARE(twipsGeometry(documents()), before[1]);
        } else {
            m_form->Form_MouseDown(1, 0, 5000, 3450);
            m_form->Form_MouseUp(1, 0, 5000, at);
            for (QWidget *pane : {documents(), related()}) {
                QVERIFY(Twips::height(pane) >= 0);
                QVERIFY(pane->height() >= 0);
            }
            // The document list's height is cut off at 0, then its top 420 and the gap 60 are
            // added. A release at 150 gives 0 + 420 + 60 = 480; one 100 above the bottom gives 40
            // above the bottom.
            QCOMPARE(Twips::top(related()), qMax(0, int(at) - 420) + 420 + 60);
        }
        QVERIFY(CSplitter::Bands(client()).isEmpty());
        QVERIFY(QWidget::mouseGrabber() == nullptr);
    }

    // A drag needs the left button, and its result is applied by the release alone, so an
    // abandoned drag leaves the panes as they were.
    void otherButtonsAndLostReleasesLeaveNoDrag()
    {
        showRelatedList();
        const QRect treeBefore = twipsGeometry(tree());
        QTest::mouseMove(client(), pixels(2920, 2000));
        QTest::mousePress(client(), Qt::RightButton, {}, pixels(2920, 2000));
        QVERIFY(!m_form->mSplitterTreeDocs().isDragging());
        QTest::mouseRelease(client(), Qt::RightButton, {}, pixels(4000, 2000));
        QCOMPARE(twipsGeometry(tree()), treeBefore);

        // A release that never came: the next move without a button ends the
        // drag, the band goes and nothing moves.
        m_form->Form_MouseMove(0, 0, 5000, 3450);
        m_form->Form_MouseDown(1, 0, 5000, 3450);
        m_form->Form_MouseMove(1, 0, 5000, 3000);
        QCOMPARE(CSplitter::Bands(client()).size(), 1);
        m_form->Form_MouseMove(0, 0, 5000, 2000);
        QVERIFY(!m_form->mSplitterDocsRelated().isDragging());
        QVERIFY(CSplitter::Bands(client()).isEmpty());
        QVERIFY(QWidget::mouseGrabber() == nullptr);
        QCOMPARE(Twips::height(documents()), 3000);
    }

    void createWithAnIconLaysThePanesOut_data()
    {
        QTest::addColumn<int>("borderPixels");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QRect>("left");
        QTest::addColumn<QRect>("right");
        // Container 9000 by 6000 twips. Border 10: margins 150, bar 150,
        // minimum 600, so 6 to 94 per cent.
        QTest::newRow("half") << 10 << 50 << QRect(150, 150, 4275, 5700) << QRect(4575, 150, 4425, 5700);
        // The middle of the bar is at 94 per cent of 9000, which is 8460. Half a bar less is 8385,
        // a width of 8235 from the margin at 150; half a bar more is 8535, where the second pane
        // starts.
        QTest::newRow("above 99") << 10 << 150 << QRect(150, 150, 8235, 5700) << QRect(8535, 150, 465, 5700);
        QTest::newRow("below 1") << 10 << -5 << QRect(150, 150, 315, 5700) << QRect(615, 150, 8385, 5700);
        // Border 0: a bar of 4 pixels, margins from the first pane (300, 600).
        QTest::newRow("border 0") << 0 << 50 << QRect(300, 600, 4170, 4800) << QRect(4530, 600, 4230, 4800);
    }
    void createWithAnIconLaysThePanesOut()
    {
        QFETCH(int, borderPixels);
        QFETCH(int, percent);
        QFETCH(QRect, left);
        QFETCH(QRect, right);
        QWidget container;
        container.resize(Twips::toPixelsX(9000), Twips::toPixelsY(6000));
        // The panes are declared after their parent and so destroyed before it; otherwise the
        // container would delete objects that live on the stack.
        QWidget one(&container);
        QWidget two(&container);
        Twips::setGeometry(&one, 300, 600, 1000, 1000);
        QPixmap icon(16, 16);
        icon.fill(Qt::black);
        CSplitter splitter;
        splitter.Create(&one, &two, true, borderPixels, false, true, qint16(percent), &icon);
        QVERIFY(splitter.isCreated());
        QCOMPARE(twipsGeometry(&one), left);
        QCOMPARE(twipsGeometry(&two), right);

        // A wider container keeps the shares; the second pane ends at the margin.
        container.resize(Twips::toPixelsX(18000), Twips::toPixelsY(6000));
        splitter.Splitter_Resize();
        QCOMPARE(Twips::left(&one), left.left());
        // The margin and half the bar do not grow with the container. For half, 9000 - 75 - 150 is
        // 8775 against 2 * 4275 = 8550, and the tolerance of 302 covers the 225 between them.
        QVERIFY(qAbs(Twips::width(&one) - 2 * left.width()) <= 2 * 150 + 2);
        QCOMPARE(Twips::left(&two) + Twips::width(&two), 18000 - left.left());
    }
};

PM_TEST(CSplitterTest)
#include "test_csplitter.moc"
