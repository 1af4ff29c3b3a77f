/*
 * Divides a container between two panes with a bar that the mouse can drag. Create stores the
 * panes and measures and makes the first layout through setSplitPercent; from then on resizing and
 * dragging start from the panes' present geometry, not from the stored percentage. A press in the
 * gap draws an inverted band, moves replace it, and the release sizes the panes and restores what
 * the press saved. Positions are twips in the container's coordinates, kept as floats and rounded
 * when a widget is placed. Pointer and drawing settings live as dynamic properties on the
 * container.
 */
#include "csplitter.h"

#include "platform/apperror.h"
#include "platform/controls.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace {
// Apart from kBandsName, which is an object name, these name dynamic properties of the container,
// so splitters that share a container share them too.
const char *const kPointer = "MousePointer";
const char *const kMouseIcon = "MouseIcon";
const char *const kDrawStyle = "DrawStyle";
const char *const kDrawMode = "DrawMode";
const char *const kAutoRedraw = "AutoRedraw";
const char *const kBandsName = "SplitBands";

constexpr qint16 kPointerDefault = 0;
constexpr qint16 kPointerSizeNS = 7;
constexpr qint16 kPointerSizeWE = 9;
constexpr qint16 kPointerCustom = 99;
constexpr qint16 kInsideSolid = 6;  // drawing style: inside the outline
constexpr qint16 kInvert = 6;       // drawing mode: invert the pixels

// The inverted bands of one container: a pane over it that lets the mouse
// through. A band drawn where one is already shown takes it away again, as
// inverting the same pixels twice restores them.
class SplitBands : public QWidget
{
public:
    // The pane is a child of the container and is deleted with it. It stays hidden until the first
    // band is added.
    explicit SplitBands(QWidget *container) : QWidget(container)
    {
        setObjectName(QLatin1String(kBandsName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

    // The class has no Q_OBJECT, so the type test alone would accept any QWidget; the object name
    // is what identifies the pane. The search stops at direct children, so bands of a nested
    // container are not taken for this one's.
    static SplitBands *of(const QWidget *container)
    {
        return container ? container->findChild<SplitBands *>(QLatin1String(kBandsName), Qt::FindDirectChildrenOnly)
                         : nullptr;
    }

    void invert(const QRect &band)
    {
        // A band goes away only when an equal rectangle is passed again, which is why DrawSplitBar
        // remembers the one it drew.
        if (!m_bands.removeOne(band))
            m_bands.append(band);
        // The size is taken anew at each change, because the container may have been resized since
        // the last one, and raising puts the bands above the sibling panes.
        setGeometry(parentWidget()->rect());
        raise();
        setVisible(!m_bands.isEmpty());
        update();
    }

    const QList<QRect> &bands() const { return m_bands; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Difference with white turns a colour value v into 255 - v: 200 becomes 55, and a second
        // pass would make it 200 again.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        for (const QRect &band : m_bands) {
            // Bands are held in twips and converted when painted. QRect built from two points
            // gives those same points back through right() and bottom(), so the corners convert
            // without a correction by one.
            const QRect pixels(QPoint(Twips::toPixelsX(band.left()), Twips::toPixelsY(band.top())),
                               QPoint(Twips::toPixelsX(band.right()), Twips::toPixelsY(band.bottom())));
            painter.fillRect(pixels, Qt::white);
        }
    }

private:
    QList<QRect> m_bands;
};

// The fallback applies to a property that was never set; one set to text that is no number reads
// as 0.
qint16 intProperty(const QWidget *widget, const char *name, qint16 fallback = 0)
{
    const QVariant value = widget->property(name);
    return value.isValid() ? qint16(value.toInt()) : fallback;
}

// The nearest whole number, halves to the even one.
qint32 roundEven(double value)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return qint32(std::nearbyint(value));
}

// Raises an error where a float division would quietly give infinity, for example when the
// container has no width.
float divided(float numerator, float denominator)
{
    if (denominator == 0)
        throw AppError::runtime(RuntimeErr::DivisionByZero);
    return numerator / denominator;
}

// Halves go away from zero here, so 2.5 gives 3, unlike in roundEven.
int whole(float twips)
{
    return int(std::lround(twips));
}
}

qint16 CSplitter::MousePointer(const QWidget *container)
{
    return container ? intProperty(container, kPointer) : kPointerDefault;
}

void CSplitter::setMousePointer(QWidget *container, qint16 pointer)
{
    if (!container)
        return;
    // The number is stored beside the cursor because MousePointer reads it back from the property;
    // the mouse handlers rely on that to recognise their own pointer.
    container->setProperty(kPointer, int(pointer));
    switch (pointer) {
    case kPointerSizeWE: container->setCursor(Qt::SizeHorCursor); break;
    case kPointerSizeNS: container->setCursor(Qt::SizeVerCursor); break;
    case kPointerCustom: {
        // A custom pointer without a stored picture ends as the inherited cursor.
        const QPixmap icon = container->property(kMouseIcon).value<QPixmap>();
        if (!icon.isNull()) {
            container->setCursor(QCursor(icon));
            break;
        }
        container->unsetCursor();
        break;
    }
    default: container->unsetCursor(); break;
    }
}

QList<QRect> CSplitter::Bands(const QWidget *container)
{
    // There is no pane before the first drag, so the list is empty then.
    const SplitBands *bands = SplitBands::of(container);
    return bands ? bands->bands() : QList<QRect>();
}

// ---------------------------------------------------------------- set-up

void CSplitter::Create(QWidget *Ctl1, QWidget *Ctl2, bool Vertical, qint32 BorderPixels, bool UseCtlPos,
                       bool AutoResize, qint16 Percent, const QPixmap *MouseIcon)
{
    // Stays false unless every step below succeeds.
    mbCreated = false;
    try {
        moCtl1 = Ctl1;
        moCtl2 = Ctl2;
        if (!Ctl1 || !Ctl2)
            throw AppError::runtime(RuntimeErr::ObjectRequired);
        moContainer = Ctl1->parentWidget();
        if (!moContainer)
            throw AppError::runtime(RuntimeErr::ObjectRequired);
        mbUseCtlPos = UseCtlPos;
        mbAutoResize = AutoResize;
        mbVertical = Vertical;
        // Brings 150 to 99 and -5 to 1. This value lasts only when the set-up ends early, as
        // setSplitPercent stores its own.
        miPercent = Percent > 99 ? 99 : (Percent < 1 ? 1 : Percent);
        mlBorderPixels = BorderPixels;
        // A border of 0 means that the first pane's position sets the margins and the bar is 4
        // pixels thick.
        if (mlBorderPixels == 0) {
            mbUseCtlPos = true;
            mlBorderPixels = 4;
        }
        msngPixelX = float(Twips::perPixelX());
        msngPixelY = float(Twips::perPixelY());

        // The program carries no sizing pointers of its own: without an icon
        // from the caller the set-up ends here, and the splitter works with
        // no margins, no bar thickness and no minimum pane.
        if (MouseIcon) {
            moContainer->setProperty(kMouseIcon, *MouseIcon);
        } else {
            const QPixmap own(QLatin1String(mbVertical ? ":/cursors/VSplit" : ":/cursors/HSplit"));
            if (own.isNull())
                throw AppError::runtime(RuntimeErr::FileNotFound);
            moContainer->setProperty(kMouseIcon, own);
        }

        // With the panes' own position in use, the first pane's present offset becomes the margin,
        // and the layout leaves its corner where it is.
        if (mbUseCtlPos) {
            msngMarginX = float(Twips::left(moCtl1));
            msngMarginY = float(Twips::top(moCtl1));
        } else {
            msngMarginX = float(mlBorderPixels) * msngPixelX;
            msngMarginY = float(mlBorderPixels) * msngPixelY;
        }
        // At 15 twips per pixel a border of 4 gives a bar of 60 twips.
        msngBarWidth = float(mlBorderPixels) * (mbVertical ? msngPixelX : msngPixelY);
        // With a top margin of 60 and 15 twips per pixel the smallest pane is 2 * 60 + 20 * 15 =
        // 420 twips.
        msngMinPane = 2 * msngMarginY + 20 * (mbVertical ? msngPixelX : msngPixelY);
        // Comes last because it lays out the panes from the margins, bar and minimum set above. It
        // raises an error for a container without extent, and mbCreated then stays false.
        setSplitPercent(Percent);
        mbCreated = true;
    } catch (...) {
        // Any failure ends the set-up without a word; what was set stays.
    }
}

// ---------------------------------------------------------------- properties

bool CSplitter::Capture() const
{
    return moContainer && QWidget::mouseGrabber() == moContainer;
}

void CSplitter::setCapture(bool capture)
{
    if (capture) {
        if (moContainer)
            moContainer->grabMouse();
    } else if (QWidget *grabber = QWidget::mouseGrabber()) {
        // Releases whichever widget holds the mouse; restoreAfterDrag therefore asks Capture()
        // first.
        grabber->releaseMouse();
    }
}

qint32 CSplitter::SplitterSize() const
{
    return roundEven(msngBarWidth);
}

// Raises a division by zero while the container is missing or has no extent along the split.
qint32 CSplitter::SplitPercent() const
{
    ErrRaise(0);
    const float extent = mbVertical ? scaleWidth() : scaleHeight();
    return roundEven(100.0 * divided(msngBarPos - msngBarWidth / 2, extent));
}

void CSplitter::setSplitPercent(qint32 percent)
{
    ErrRaise(0);
    const float extent = mbVertical ? scaleWidth() : scaleHeight();
    // The minimum pane becomes a percentage: with a minimum of 420, a bar of 60 and an extent of
    // 7800 it is 100 * 390 / 7800 = 5, so percentages from 5 to 95 are kept.
    const qint32 smallest = roundEven(100.0 * divided(msngMinPane - msngBarWidth / 2, extent));
    if (percent < smallest)
        percent = smallest;
    // In a container so small that the limit passes 50, this second test wins: a limit of 60 turns
    // 50 into 60 and then into 40.
    if (percent > 100 - smallest)
        percent = 100 - smallest;
    miPercent = qint16(percent);
    // For 50 percent of 7800 with a bar of 60 this gives 3870; with a margin of 60 the first pane
    // is then 3810 wide.
    msngBarPos = extent * float(miPercent) / 100 - msngBarWidth / 2;

    const float width = scaleWidth();
    const float height = scaleHeight();
    if (mbVertical) {
        Twips::setGeometry(moCtl1, whole(msngMarginX), whole(msngMarginY), whole(msngBarPos - msngMarginX),
                           whole(height - 2 * msngMarginY));
        // The first pane has to be placed before this, because its new right edge, width and
        // height are read back here.
        Twips::setGeometry(moCtl2, whole(xRight(moCtl1) + msngBarWidth), whole(msngMarginY),
                           whole(width - float(Twips::width(moCtl1)) - 2 * msngMarginX), Twips::height(moCtl1));
    } else {
        Twips::setGeometry(moCtl1, whole(msngMarginX), whole(msngMarginY), whole(width - 2 * msngMarginX),
                           whole(msngBarPos - msngMarginY));
        Twips::setGeometry(moCtl2, whole(msngMarginX), whole(yBottom(moCtl1) + msngBarWidth), Twips::width(moCtl1),
                           whole(height - float(Twips::height(moCtl1)) - 2 * msngMarginY));
    }
}

// Lays the panes out again for a new container size, keeping their shares.
void CSplitter::Resize()
{
    ErrRaise(0);
    const float width = scaleWidth();
    const float height = scaleHeight();
    if (mbVertical) {
        // The ratio compares the new width with the sum of the present parts. Panes of 2000 and
        // 3000 with margins and bar of 60 add up to 5180, so a width of 10360 doubles the first
        // pane to 4000.
        const float r = divided(width, msngMarginX + float(Twips::width(moCtl1)) + msngBarWidth
                                           + float(Twips::width(moCtl2)) + msngMarginX);
        const float h = height - 2 * msngMarginY;
        Twips::setGeometry(moCtl1, whole(msngMarginX), whole(msngMarginY), whole(float(Twips::width(moCtl1)) * r),
                           whole(h));
        const float x2 = xRight(moCtl1) + msngBarWidth;
        // The second pane takes what is left, since margins and bar do not grow: in the example
        // above it starts at 4120 and is 10360 - 4120 - 60 = 6180 wide.
        Twips::setGeometry(moCtl2, whole(x2), whole(msngMarginY), whole(width - x2 - msngMarginX), whole(h));
    } else {
        // The same share calculation as for the width, applied to the heights.
        const float r = divided(height, msngMarginY + float(Twips::height(moCtl1)) + msngBarWidth
                                            + float(Twips::height(moCtl2)) + msngMarginY);
        const float w = width - 2 * msngMarginX;
        Twips::setGeometry(moCtl1, whole(msngMarginX), whole(msngMarginY), whole(w),
                           whole(float(Twips::height(moCtl1)) * r));
        const float y2 = yBottom(moCtl1) + msngBarWidth;
        Twips::setGeometry(moCtl2, whole(msngMarginX), whole(y2), whole(w), whole(height - y2 - msngMarginY));
    }
}

// ---------------------------------------------------------------- mouse

bool CSplitter::overGap(float X, float Y) const
{
    if (!moCtl1 || !moCtl2)
        return false;
    // Both limits are strict and only the split's own direction counts. The gap is read from the
    // panes, so it stays right after they have moved.
    if (mbVertical)
        return X > xRight(moCtl1) && X < float(Twips::left(moCtl2));
    return Y > yBottom(moCtl1) && Y < float(Twips::top(moCtl2));
}

void CSplitter::Splitter_MouseDown(qint16 Button, qint16, float X, float Y)
{
    ErrRaise(0);
    if (!moContainer)
        return;
    if (overGap(X, Y)) {
        if (Button != 1)
            return;
        mbDragging = true;
        // Saved for restoreAfterDrag, since DrawSplitBar overwrites the first two of these
        // properties.
        miOldDrawStyle = intProperty(moContainer, kDrawStyle);
        miOldDrawMode = intProperty(moContainer, kDrawMode);
        mbOldAutoRedraw = moContainer->property(kAutoRedraw).toBool();
        moContainer->setProperty(kAutoRedraw, false);
        // The bar starts a third of the margin past the first pane's edge, not at the pointer: 20
        // twips for a margin of 60. The first move brings it to the pointer.
        msngBarPos = mbVertical ? xRight(moCtl1) + msngMarginX / 3 : yBottom(moCtl1) + msngMarginY / 3;
        DrawSplitBar(msngBarPos);
    } else if (MousePointer(moContainer) == miPointer) {
        // A press outside the gap while the sizing pointer is still set puts the earlier pointer
        // back.
        setMousePointer(moContainer, miOldPointer);
    }
}

void CSplitter::Splitter_MouseMove(qint16 Button, qint16, float X, float Y)
{
    ErrRaise(0);
    if (!moContainer)
        return;
    // A drag whose release went elsewhere ends here, without moving a pane.
    if (mbDragging && !(Button & 1))
        endDrag();
    const float width = scaleWidth();
    const float height = scaleHeight();
    // Needed because a grabbed mouse also reports positions outside the container, and these can
    // be negative.
    const bool inside = X >= 0 && X <= width && Y >= 0 && Y <= height;
    if (inside && overGap(X, Y)) {
        miPointer = mbVertical ? kPointerSizeWE : kPointerSizeNS;
        if (MousePointer(moContainer) != miPointer) {
            // The old pointer is saved only on the change. Saved on every move, it would be
            // overwritten by the sizing pointer and never come back.
            miOldPointer = MousePointer(moContainer);
            setMousePointer(moContainer, miPointer);
            // The grab keeps moves coming after the pointer leaves the gap for a pane, so that the
            // branch below can restore the pointer and let the mouse go.
            setCapture(true);
        }
    } else if (!mbDragging && MousePointer(moContainer) == miPointer) {
        setMousePointer(moContainer, miOldPointer);
        setCapture(false);
    }

    if (!mbDragging)
        return;
    const float position = mbVertical ? X : Y;
    const float lower = msngMinPane;
    const float upper = (mbVertical ? width : height) - msngMinPane;
    // Outside the limits the bar stays at its last allowed place. With a width of 7800 and a
    // minimum of 420 it follows positions between 420 and 7380.
    if (position != msngBarPos && position > lower && position < upper) {
        DrawSplitBar(msngBarPos, position);
        msngBarPos = position;
    }
}

void CSplitter::Splitter_MouseUp(qint16, qint16, float X, float Y)
{
    ErrRaise(0);
    if (!moContainer)
        return;
    if (mbDragging) {
        // The band is still shown, so this call takes it away.
        DrawSplitBar(msngBarPos);
        mbDragging = false;
        const float width = scaleWidth();
        const float height = scaleHeight();
        // The sizes follow the pointer at the release, inside the limits only.
        if (mbVertical && X > msngMinPane && X < width - msngMinPane) {
            // A release at 3000 with a left edge and bar of 60 gives a width of 3000 - 60 - 30 =
            // 2910, and so a right edge of 2970.
            Twips::setWidth(moCtl1, whole(X - float(Twips::left(moCtl1)) - msngBarWidth / 2));
            // Has to follow the new width above, whose right edge it reads. In the example the
            // second pane starts at 2970 + 60 + 60 = 3090.
            Twips::setLeft(moCtl2, whole(xRight(moCtl1) + msngBarWidth + 60));
            Twips::setWidth(moCtl2, whole(width - float(Twips::left(moCtl2)) - msngMarginX - 50));
        } else if (!mbVertical && Y > msngMinPane && Y < height - msngMinPane) {
            // The same steps downwards, except that 400 twips and the margin stay free below the
            // second pane.
            Twips::setHeight(moCtl1, whole(Y - float(Twips::top(moCtl1)) - msngBarWidth / 2));
            Twips::setTop(moCtl2, whole(yBottom(moCtl1) + msngBarWidth + 60));
            Twips::setHeight(moCtl2, whole(height - float(Twips::top(moCtl2)) - msngMarginY - 400));
        }
        restoreAfterDrag();
    }
    // The pointer comes back even if the mouse is still over the gap; the next move there sets the
    // sizing pointer again.
    if (MousePointer(moContainer) == miPointer) {
        setMousePointer(moContainer, miOldPointer);
        setCapture(false);
    }
}

// A drag whose release went elsewhere: the band goes, no pane moves.
void CSplitter::endDrag()
{
    // Must run while mbBandShown is still set, as it then removes the band instead of drawing one.
    DrawSplitBar(msngBarPos);
    mbDragging = false;
    restoreAfterDrag();
}

// The drawing settings come back and the mouse is free again.
void CSplitter::restoreAfterDrag()
{
    moContainer->setProperty(kDrawStyle, int(miOldDrawStyle));
    moContainer->setProperty(kDrawMode, int(miOldDrawMode));
    moContainer->setProperty(kAutoRedraw, mbOldAutoRedraw);
    if (Capture())
        setCapture(false);
}

void CSplitter::Splitter_Resize()
{
    if (!moContainer)
        return;
    // A minimised window is left alone, so the panes keep the sizes from which Resize works out
    // their shares.
    const QWidget *window = moContainer->window();
    if (window && window->isMinimized())
        return;
    if (!mbAutoResize)
        return;
    // A failed layout is tried once more and then dropped, so no error from Resize reaches the
    // caller.
    try {
        Resize();
    } catch (...) {
        try {
            Resize();
        } catch (...) {
        }
    }
}

// ---------------------------------------------------------------- private

// Reports nothing: the members work whether Create ran to its end or not.
void CSplitter::ErrRaise(qint32) const {}

// Acts as a switch: without a shown band it draws one at position, otherwise it removes the shown
// one and position has no effect. A second position then draws the replacement.
void CSplitter::DrawSplitBar(float position, std::optional<float> secondPosition)
{
    if (!moContainer || !moCtl1)
        return;
    moContainer->setProperty(kDrawStyle, int(kInsideSolid));
    moContainer->setProperty(kDrawMode, int(kInvert));
    SplitBands *bands = SplitBands::of(moContainer);
    if (!bands)
        bands = new SplitBands(moContainer);
    // A band reaches one pixel to either side of its position and runs along the first pane: at 15
    // twips per pixel, 3000 gives 2985 to 3015.
    const auto band = [this](float at) {
        if (mbVertical)
            return QRect(QPoint(whole(at - msngPixelX), Twips::top(moCtl1)), QPoint(whole(at + msngPixelX), whole(yBottom(moCtl1))));
        return QRect(QPoint(Twips::left(moCtl1), whole(at - msngPixelY)), QPoint(whole(xRight(moCtl1)), whole(at + msngPixelY)));
    };
    // The band shown is inverted where it was drawn, even when the panes
    // moved since, so that it always goes away.
    if (mbBandShown) {
        bands->invert(mBand);
        mbBandShown = false;
    } else {
        mBand = band(position);
        bands->invert(mBand);
        mbBandShown = true;
    }
    // Meant for calls with a band on show, as during a drag, because mBand remembers a single
    // rectangle.
    if (secondPosition) {
        mBand = band(*secondPosition);
        bands->invert(mBand);
        mbBandShown = true;
    }
}

float CSplitter::xRight(const QWidget *control) const { return float(Twips::left(control) + Twips::width(control)); }
float CSplitter::yBottom(const QWidget *control) const { return float(Twips::top(control) + Twips::height(control)); }
// Without a container the extent is 0, which divided() then reports as an error.
float CSplitter::scaleWidth() const { return moContainer ? float(Twips::fromPixelsX(moContainer->width())) : 0; }
float CSplitter::scaleHeight() const { return moContainer ? float(Twips::fromPixelsY(moContainer->height())) : 0; }
