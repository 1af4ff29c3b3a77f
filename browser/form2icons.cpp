// Pictures of the toolbar and of the tree's nodes: the desktop theme's icons
// where it has them, else small drawings of our own.
#include "form2.h"

#include "platform/imagelist.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// The shapes drawGlyph knows. A value added here needs its own case there, or its picture shows
// nothing but the sign.
enum class Glyph { Page, Folder, FolderOpen, Dot, Arrow, Person, Book, Printer, Grid };

// One picture in both its forms. The theme name is tried first; glyph, mark and sign matter only
// when the theme has no such icon.
struct Picture {
    const char *theme;
    Glyph glyph;
    // May be left as a default QColor when the sign is empty, because drawSign returns before it
    // uses the colour.
    QColor mark;  // the coloured sign on the drawing
    const char *sign;  // "+", "x", ">" or ""
};

void drawPage(QPainter &p)
{
    QPainterPath page;
    page.moveTo(3, 1.5);
    page.lineTo(10, 1.5);
    // Cuts the top right corner: the edge runs from (10, 1.5) down to (13, 4.5) instead of meeting
    // in a right angle.
    page.lineTo(13, 4.5);
    page.lineTo(13, 14.5);
    page.lineTo(3, 14.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setPen(QColor(160, 160, 160));
    // Gives four text lines, at y = 6, 8, 10 and 12.
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(5, y, 11, y);
}

void drawFolder(QPainter &p, bool open)
{
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    // With a pen one unit wide, an edge at 1.5 covers 1 to 2, a whole pixel, so antialiasing
    // leaves it sharp. The box reaches 1.5 + 13 = 14.5, which keeps its outline inside the 16
    // pixels.
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
    if (open) {
        // Drawn last so that it covers the front of the box. Its top edge is shifted two units to
        // the right of its bottom edge, which makes it look tilted open.
        QPolygonF flap({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)});
        p.setBrush(QColor(250, 225, 130));
        p.drawPolygon(flap);
    }
}

// Leaves the pen and brush as the last shape set them, so whatever is drawn afterwards has to set
// its own, as drawSign does.
void drawGlyph(QPainter &p, Glyph glyph)
{
    switch (glyph) {
    case Glyph::Page:
        drawPage(p);
        break;
    case Glyph::Folder:
        drawFolder(p, false);
        break;
    case Glyph::FolderOpen:
        drawFolder(p, true);
        break;
    case Glyph::Dot:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 110, 200));
        p.drawEllipse(QRectF(5, 5, 6, 6));
        break;
    case Glyph::Arrow: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(12, 8), QPointF(5, 13)}));
        break;
    }
    case Glyph::Person:
        p.setPen(QPen(QColor(60, 60, 120), 1));
        p.setBrush(QColor(170, 190, 240));
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.drawRoundedRect(QRectF(2.5, 8.5, 11, 6), 3, 3);
        break;
    case Glyph::Book:
        p.setPen(QPen(QColor(90, 40, 20), 1));
        p.setBrush(QColor(180, 80, 50));
        p.drawRect(QRectF(3.5, 1.5, 10, 13));
        p.setPen(QColor(250, 240, 220));
        p.drawLine(5, 3, 5, 13);
        break;
    case Glyph::Printer:
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(Qt::white);
        // The order gives the depth: the upper sheet first, then the body from y = 6.5, then the
        // lower sheet over the body's front.
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        break;
    case Glyph::Grid:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 110, 160));
        // x and y each take 2, 7 and 12, which gives nine squares of 3 by 3 with gaps of two; the
        // last ends at 15.
        for (int x = 2; x < 14; x += 5)
            for (int y = 2; y < 14; y += 5)
                p.drawRect(x, y, 3, 3);
        break;
    }
}

// Puts the sign in the lower right part of the picture. It has to run after drawGlyph, since it
// paints over the shape. Text other than the five signs tested here draws nothing.
void drawSign(QPainter &p, const QColor &colour, const char *sign)
{
    const QString kind = QLatin1String(sign);
    if (kind.isEmpty())
        return;
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    if (kind == QLatin1String("+")) {
        p.drawLine(11, 9, 11, 15);
        p.drawLine(8, 12, 14, 12);
    } else if (kind == QLatin1String("x")) {
        p.drawLine(9, 10, 14, 15);
        p.drawLine(14, 10, 9, 15);
    } else if (kind == QLatin1String(">")) {
        p.drawLine(8, 12, 14, 12);
        p.drawLine(11, 9, 14, 12);
        p.drawLine(11, 15, 14, 12);
    } else if (kind == QLatin1String("i")) {
        p.drawLine(12, 10, 12, 15);
        p.drawPoint(12, 8);
    } else if (kind == QLatin1String("=")) {
        p.drawLine(8, 10, 14, 10);
        p.drawLine(8, 14, 14, 14);
    }
}

// Needs a running QApplication, because it creates a pixmap.
QIcon picture(const Picture &drawing)
{
    const QIcon themed = QIcon::fromTheme(QLatin1String(drawing.theme));
    if (!themed.isNull())
        return themed;
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined contents, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawGlyph(painter, drawing.glyph);
    drawSign(painter, drawing.mark, drawing.sign);
    // Ends painting before the pixmap goes to QIcon, so the icon takes the finished drawing.
    painter.end();
    return QIcon(pixmap);
}
}

void FillButtonPictures(ImageList &list)
{
    const QColor green(30, 140, 40), red(190, 30, 30), blue(30, 80, 190);
    // The order is a contract with toolbarEntries, which names pictures by these numbers: btnMove
    // asks for 15 and gets the "go-jump" row. Put new rows at the end, or renumber the buttons as
    // well.
    const Picture pictures[] = {
        {"document-new", Glyph::Page, green, "+"},              // 1 new document
        {"document-open", Glyph::FolderOpen, blue, ">"},        // 2 open
        {"edit-copy", Glyph::Page, blue, "="},                  // 3 copy
        {"edit-delete", Glyph::Page, red, "x"},                 // 4 delete
        {"dialog-information", Glyph::Page, blue, "i"},         // 5 show details
        {"document-properties", Glyph::Page, green, "i"},       // 6 properties
        {"edit-find", Glyph::Page, blue, ""},                   // 7
        {"go-up", Glyph::Folder, blue, ""},                     // 8
        {"help-about", Glyph::Dot, blue, ""},                   // 9
        {"view-list-icons", Glyph::Grid, blue, ""},             // 10 view type
        {"x-office-address-book", Glyph::Book, blue, ""},       // 11 address book
        {"contact-new", Glyph::Person, green, "+"},             // 12 new contact
        {"folder-new", Glyph::Folder, green, "+"},              // 13 new category
        {"document-print", Glyph::Printer, blue, ""},           // 14 print
        {"go-jump", Glyph::Page, blue, ">"},                    // 15 move
    };
    for (const Picture &drawing : pictures)
        list.add(QString(), picture(drawing));
}

// Unlike the button pictures, these are added under names, so their order carries no meaning here.
void FillNodePictures(ImageList &list)
{
    list.add(QStringLiteral("Open"), picture({"folder-open", Glyph::FolderOpen, {}, ""}));
    list.add(QStringLiteral("Closed"), picture({"folder", Glyph::Folder, {}, ""}));
    list.add(QStringLiteral("Point"), picture({"user-identity", Glyph::Dot, {}, ""}));
    list.add(QStringLiteral("Twist"), picture({"go-next", Glyph::Arrow, {}, ""}));
}
