#pragma once
// The common controls the windows are built from, and what they share:
// positions in twips, the old mouse button and shift codes, key errors.
//
//   TreeView  (platform/treeview.h)   nodes with keys, texts, pictures, tags
//   ListView  (platform/listview.h)   rows with sub-items, keys, tags, icons;
//                                     columns; four view modes; sorting
//   ImageList (platform/imagelist.h)  pictures by key and position
//   ToolBar   (platform/toolbar.h)    buttons and button menus by key
//   StatusBar (platform/statusbar.h)  keyed panels
//   DatePicker (platform/datepicker.h) a date box whose code changes are silent
#include <QPoint>
#include <QString>
#include <Qt>

class AppError;
class QWidget;

namespace Controls {
// Error 35602, "Key is not unique in collection".
AppError keyNotUnique();
// Error 35601, "Element not found".
AppError elementNotFound();
// Error 35600, "Index out of bounds".
AppError indexOutOfBounds();
// Error 380, "Invalid property value".
AppError invalidPropertyValue();

// Mouse arguments as the old events passed them: Button 1 left, 2 right,
// 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt.
qint16 buttonCode(Qt::MouseButton button);
qint16 buttonCode(Qt::MouseButtons buttons);
qint16 shiftCode(Qt::KeyboardModifiers modifiers);
}

// Positions and sizes in twips (1440 per inch). A widget placed through these
// keeps its exact twips, so that arithmetic on them (a share of a height, a
// fraction dropped) is not blurred by pixels; what is shown is the nearest
// pixel. Twips are shown larger as the application font is larger than the
// 8-point font they were drawn for (across by its letters' width, down by its
// line height), and never smaller than at 96 DPI (15 twips to a pixel), so
// every window, control, column and gap grows with its font.
namespace Twips {
// Twips per screen pixel at the screen's DPI, unscaled (15 at 96 DPI): the
// measure of pictures, which do not grow with the font.
int perPixelX();
int perPixelY();
int toPixelsX(double twips);
int toPixelsY(double twips);
int fromPixelsX(int pixels);
int fromPixelsY(int pixels);
QPoint fromPixels(const QPoint &pixels);

int left(const QWidget *widget);
int top(const QWidget *widget);
int width(const QWidget *widget);
int height(const QWidget *widget);
void setLeft(QWidget *widget, int twips);
void setTop(QWidget *widget, int twips);
// Negative sizes are taken as 0.
void setWidth(QWidget *widget, int twips);
void setHeight(QWidget *widget, int twips);
void setGeometry(QWidget *widget, int left, int top, int width, int height);

// A window of fixed size: its design size, grown to its layout's minimum
// wherever its font or its texts need more, and kept so while they change.
// Its tab bars show their captions whole (no eliding, no scroll arrows), so
// that this minimum holds them.
void setFixedSize(QWidget *window, int width, int height);
}
