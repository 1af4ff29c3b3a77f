#include "controls.h"

#include "apperror.h"

#include <QFont>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTabBar>
#include <QWidget>
#include <cmath>

namespace Controls {
AppError keyNotUnique()
{
    return AppError(35602, executableName(), QStringLiteral("Key is not unique in collection"));
}

AppError elementNotFound()
{
    return AppError(35601, executableName(), QStringLiteral("Element not found"));
}

AppError indexOutOfBounds()
{
    return AppError(35600, executableName(), QStringLiteral("Index out of bounds"));
}

AppError invalidPropertyValue()
{
    return AppError(380, executableName(), QStringLiteral("Invalid property value"));
}

qint16 buttonCode(Qt::MouseButton button)
{
    return buttonCode(Qt::MouseButtons(button));
}

qint16 buttonCode(Qt::MouseButtons buttons)
{
    qint16 code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

qint16 shiftCode(Qt::KeyboardModifiers modifiers)
{
    qint16 code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}
}

namespace Twips {
namespace {
const char *const kLeft = "twipsLeft";
const char *const kTop = "twipsTop";
const char *const kWidth = "twipsWidth";
const char *const kHeight = "twipsHeight";

// The font the twips were drawn for: 8-point MS Sans Serif at 96 DPI, whose
// line (ascent plus descent) is 13 px and whose mean letter is 6 px wide
// (the mean advance of the 52 Latin letters, as dialog units are reckoned).
constexpr double kDesignLineHeight = 13.0;
constexpr double kDesignCharWidth = 6.0;
constexpr double kDesignTwipsPerPixel = 15.0;

double logicalDpi(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96.0;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? dpi : 96.0;
}

// Pixels per twip: the twips grow with the application font against the
// design font, and never below their size at 96 DPI nor below the plain
// conversion at the screen's DPI. Measured again only when the font or the
// DPI changes.
struct Scale
{
    QFont font;
    double dpiX = 0;
    double dpiY = 0;
    double x = 0;
    double y = 0;
};

const Scale &scale()
{
    static Scale cached;
    const QFont font = QGuiApplication::font();
    const double dpiX = logicalDpi(true);
    const double dpiY = logicalDpi(false);
    if (cached.x > 0 && cached.dpiX == dpiX && cached.dpiY == dpiY && cached.font == font)
        return cached;
    const QFontMetricsF metrics(font);
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double charWidth = metrics.horizontalAdvance(letters) / letters.size();
    const double lineHeight = metrics.height();
    cached.font = font;
    cached.dpiX = dpiX;
    cached.dpiY = dpiY;
    cached.x = qMax(qMax(dpiX / 1440.0, 1.0 / kDesignTwipsPerPixel),
                    charWidth / (kDesignCharWidth * kDesignTwipsPerPixel));
    cached.y = qMax(qMax(dpiY / 1440.0, 1.0 / kDesignTwipsPerPixel),
                    lineHeight / (kDesignLineHeight * kDesignTwipsPerPixel));
    return cached;
}

// Keeps a fixed-size window at its design size or its layout's minimum,
// whichever is larger, as its contents and fonts change.
class FixedSize : public QObject
{
public:
    static constexpr const char *kName = "twipsFixedSize";

    FixedSize(QWidget *window, int width, int height) : QObject(window), m_window(window), m_width(width), m_height(height)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
        apply();
    }

    void setDesign(int width, int height)
    {
        m_width = width;
        m_height = height;
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::LayoutRequest:
            case QEvent::FontChange:
            case QEvent::StyleChange:
            case QEvent::ApplicationFontChange:
                apply();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    void apply()
    {
        for (QTabBar *tabs : m_window->findChildren<QTabBar *>()) {
            if (tabs->elideMode() != Qt::ElideNone)
                tabs->setElideMode(Qt::ElideNone);
            if (tabs->usesScrollButtons())
                tabs->setUsesScrollButtons(false);
        }
        const QSize design(toPixelsX(m_width), toPixelsY(m_height));
        QSize size = design.expandedTo(m_window->minimumSizeHint());
        // Controls placed in twips that grew for their texts: room for them,
        // with the margin they keep on the left and top on the other sides too.
        const QRect placed = m_window->childrenRect();
        if (placed.isValid() && !m_window->layout())
            size = size.expandedTo(QSize(placed.right() + 1 + qMax(0, placed.left()), placed.bottom() + 1 + qMax(0, placed.top())));
        // Wrapped texts need their height at the width they get.
        if (const QLayout *layout = m_window->layout(); layout && layout->hasHeightForWidth())
            size.setHeight(qMax(size.height(), layout->totalHeightForWidth(size.width())));
        if (m_window->minimumSize() != size || m_window->maximumSize() != size)
            m_window->setFixedSize(size);
    }

    QWidget *m_window;
    int m_width;
    int m_height;
};

int stored(const QWidget *widget, const char *name, int pixels, bool horizontal)
{
    const QVariant value = widget->property(name);
    if (value.isValid())
        return value.toInt();
    return horizontal ? fromPixelsX(pixels) : fromPixelsY(pixels);
}
}

int perPixelX() { return int(std::lround(1440.0 / logicalDpi(true))); }
int perPixelY() { return int(std::lround(1440.0 / logicalDpi(false))); }
int toPixelsX(double twips) { return int(std::lround(twips * scale().x)); }
int toPixelsY(double twips) { return int(std::lround(twips * scale().y)); }
int fromPixelsX(int pixels) { return int(std::lround(pixels / scale().x)); }
int fromPixelsY(int pixels) { return int(std::lround(pixels / scale().y)); }
QPoint fromPixels(const QPoint &pixels) { return {fromPixelsX(pixels.x()), fromPixelsY(pixels.y())}; }

int left(const QWidget *widget) { return stored(widget, kLeft, widget->x(), true); }
int top(const QWidget *widget) { return stored(widget, kTop, widget->y(), false); }
int width(const QWidget *widget) { return stored(widget, kWidth, widget->width(), true); }
int height(const QWidget *widget) { return stored(widget, kHeight, widget->height(), false); }

void setGeometry(QWidget *widget, int l, int t, int w, int h)
{
    w = qMax(0, w);
    h = qMax(0, h);
    widget->setProperty(kLeft, l);
    widget->setProperty(kTop, t);
    widget->setProperty(kWidth, w);
    widget->setProperty(kHeight, h);
    QRect shown(toPixelsX(l), toPixelsY(t), toPixelsX(w), toPixelsY(h));
    // A control is never shown smaller than its own text needs (a box, a
    // button, a combo box): it grows about its middle, its twips unchanged.
    // Lists and panes keep their size, as resize rules and splitters set it.
    if (w > 0 && h > 0 && !qobject_cast<QAbstractScrollArea *>(widget)) {
        const QSize minimum = widget->minimumSizeHint();
        if (minimum.isValid() && shown.height() < minimum.height()) {
            shown.moveTop(shown.top() - (minimum.height() - shown.height()) / 2);
            shown.setHeight(minimum.height());
        }
        if (minimum.isValid() && shown.width() < minimum.width())
            shown.setWidth(minimum.width());
    }
    widget->setGeometry(shown);
}

void setFixedSize(QWidget *window, int width, int height)
{
    if (auto *kept = dynamic_cast<FixedSize *>(window->findChild<QObject *>(QLatin1String(FixedSize::kName), Qt::FindDirectChildrenOnly)))
        kept->setDesign(width, height);
    else
        new FixedSize(window, width, height);
}

void setLeft(QWidget *widget, int twips) { setGeometry(widget, twips, top(widget), width(widget), height(widget)); }
void setTop(QWidget *widget, int twips) { setGeometry(widget, left(widget), twips, width(widget), height(widget)); }
void setWidth(QWidget *widget, int twips) { setGeometry(widget, left(widget), top(widget), twips, height(widget)); }
void setHeight(QWidget *widget, int twips) { setGeometry(widget, left(widget), top(widget), width(widget), twips); }
}
