#pragma once
// A splitter bar between two controls of one window: it watches the
// window's mouse events, shows a sizing pointer over the gap between the
// controls, draws the moving bar and moves and sizes both controls when the
// button is released. Coordinates are the window's twips.
//
// The window (the container) carries what its splitters share, as the old
// forms did: its mouse pointer code (property "MousePointer": 0 default, 7
// up-down arrows, 9 left-right arrows), its drawing settings and the
// inverted bands drawn on it. Drawing the same band twice removes it.
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <optional>

class QPixmap;

class CSplitter
{
public:
    // Sets the splitter up. Without a mouse icon it looks for pointers of the
    // program's own (see csplitter.cpp).
    void Create(QWidget *Ctl1, QWidget *Ctl2, bool Vertical, qint32 BorderPixels, bool UseCtlPos,
                bool AutoResize, qint16 Percent, const QPixmap *MouseIcon = nullptr);

    bool Capture() const;
    void setCapture(bool capture);
    qint32 SplitterSize() const;
    qint32 SplitPercent() const;
    void setSplitPercent(qint32 percent);
    void Resize();

    void Splitter_MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void Splitter_MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void Splitter_MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void Splitter_Resize();

    bool isCreated() const { return mbCreated; }
    bool isDragging() const { return mbDragging; }

    // The container's mouse pointer code.
    static qint16 MousePointer(const QWidget *container);
    static void setMousePointer(QWidget *container, qint16 pointer);
    // The inverted bands shown on a container now, in twips.
    static QList<QRect> Bands(const QWidget *container);

private:
    void ErrRaise(qint32 number) const;
    void DrawSplitBar(float position, std::optional<float> secondPosition = std::nullopt);
    float xRight(const QWidget *control) const;
    float yBottom(const QWidget *control) const;
    bool overGap(float X, float Y) const;
    float scaleWidth() const;
    float scaleHeight() const;
    void endDrag();
    void restoreAfterDrag();

    QPointer<QWidget> moCtl1;
    QPointer<QWidget> moCtl2;
    QPointer<QWidget> moContainer;
    float msngBarPos = 0;
    float msngBarWidth = 0;
    float msngMinPane = 0;
    float msngPixelX = 0;
    float msngPixelY = 0;
    float msngMarginX = 0;
    float msngMarginY = 0;
    qint32 mlBorderPixels = 0;
    bool mbAutoResize = false;
    bool mbUseCtlPos = false;
    bool mbDragging = false;
    bool mbCreated = false;
    bool mbVertical = false;
    qint16 miPercent = 0;
    qint16 miOldPointer = 0;
    qint16 miOldDrawStyle = 0;
    qint16 miOldDrawMode = 0;
    bool mbOldAutoRedraw = false;
    qint16 miPointer = 0;
    QRect mBand;  // where this splitter's band is drawn
    bool mbBandShown = false;
};
