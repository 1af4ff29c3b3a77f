#pragma once
// A splitter bar between two controls of one window: it watches the
// window's mouse events, shows a sizing pointer over the gap between the
// controls, draws the moving bar and moves and sizes both controls when the
// button is released. Coordinates are the window's twips.
#include <QPointer>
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

private:
    void ErrRaise(qint32 number);
    void DrawSplitBar(float position, std::optional<float> secondPosition = std::nullopt);
    float xRight(const QWidget *control) const;
    float yBottom(const QWidget *control) const;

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
};
