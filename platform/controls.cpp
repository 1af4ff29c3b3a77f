#include "controls.h"

#include "apperror.h"

#include <QGuiApplication>
#include <QScreen>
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

double logicalDpi(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96.0;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? dpi : 96.0;
}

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
int toPixelsX(double twips) { return int(std::lround(twips * logicalDpi(true) / 1440.0)); }
int toPixelsY(double twips) { return int(std::lround(twips * logicalDpi(false) / 1440.0)); }
int fromPixelsX(int pixels) { return int(std::lround(pixels * 1440.0 / logicalDpi(true))); }
int fromPixelsY(int pixels) { return int(std::lround(pixels * 1440.0 / logicalDpi(false))); }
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
    widget->setGeometry(toPixelsX(l), toPixelsY(t), toPixelsX(w), toPixelsY(h));
}

void setLeft(QWidget *widget, int twips) { setGeometry(widget, twips, top(widget), width(widget), height(widget)); }
void setTop(QWidget *widget, int twips) { setGeometry(widget, left(widget), twips, width(widget), height(widget)); }
void setWidth(QWidget *widget, int twips) { setGeometry(widget, left(widget), top(widget), twips, height(widget)); }
void setHeight(QWidget *widget, int twips) { setGeometry(widget, left(widget), top(widget), width(widget), twips); }
}
