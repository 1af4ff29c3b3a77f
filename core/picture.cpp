/*
 * Holds an icon, a bitmap or a recorded drawing as one shared picture object, measured in
 * hundredths of a millimetre, and turns each kind back into an icon. The creating functions set
 * m_kind together with the member that belongs to it, and icon() chooses by m_kind alone, so a new
 * kind needs changes in both places.
 */
#include "picture.h"

#include "platform/controls.h"

#include <QPainter>
#include <cmath>

namespace {
// At 15 twips to the pixel, 96 pixels make 1440 twips and give 2540; 32 pixels give 846.67,
// rounded to 847.
qint32 toHimetric(int pixels, int twipsPerPixel)
{
    // 1440 twips and 2540 hundredths of a millimetre to the inch.
    return qint32(std::lround(double(pixels) * twipsPerPixel * 2540.0 / 1440.0));
}
}

qint32 Picture::himetricX(int pixels) { return toHimetric(pixels, Twips::perPixelX()); }
qint32 Picture::himetricY(int pixels) { return toHimetric(pixels, Twips::perPixelY()); }

QSize iconPixelSize(const QIcon &icon)
{
    if (icon.isNull())
        return QSize();
    const QList<QSize> sizes = icon.availableSizes();
    return sizes.isEmpty() ? icon.actualSize(QSize(32, 32)) : sizes.first();
}

StdPicture Picture::fromIcon(const QIcon &icon)
{
    auto picture = std::shared_ptr<Picture>(new Picture);
    picture->m_kind = Icon;
    picture->m_icon = icon;
    const QSize size = iconPixelSize(icon);
    picture->m_width = himetricX(size.width());
    picture->m_height = himetricY(size.height());
    return picture;
}

StdPicture Picture::fromBitmap(const QPixmap &bitmap, const QList<QRgb> &palette)
{
    auto picture = std::shared_ptr<Picture>(new Picture);
    picture->m_kind = Bitmap;
    picture->m_bitmap = bitmap;
    picture->m_palette = palette;
    picture->m_width = himetricX(bitmap.width());
    picture->m_height = himetricY(bitmap.height());
    return picture;
}

StdPicture Picture::fromMetafile(const QPicture &metafile, bool enhanced, qint32 width, qint32 height)
{
    auto picture = std::shared_ptr<Picture>(new Picture);
    picture->m_kind = enhanced ? EnhMetafile : Metafile;
    picture->m_metafile = metafile;
    if (enhanced) {
        const QRect bounds = metafile.boundingRect();
        // Measured from the origin, not from the drawing's left edge: bounds from 10 with a width
        // of 20 count as 30 pixels. The width and height passed in are used only for the other
        // kind.
        picture->m_width = himetricX(bounds.right() + 1);
        picture->m_height = himetricY(bounds.bottom() + 1);
    } else {
        picture->m_width = width;
        picture->m_height = height;
    }
    return picture;
}

QIcon Picture::icon() const
{
    switch (m_kind) {
    case Icon:
        return m_icon;
    case Bitmap:
        return m_bitmap.isNull() ? QIcon() : QIcon(m_bitmap);
    case Metafile:
    case EnhMetafile: {
        const QRect bounds = m_metafile.boundingRect();
        if (bounds.isEmpty())
            return QIcon();
        QPixmap drawn(bounds.right() + 1, bounds.bottom() + 1);
        // A new pixmap has undefined contents, so it is cleared before the drawing is played.
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        QPicture playing = m_metafile;  // playing is not const
        playing.play(&painter);
        painter.end();
        return QIcon(drawn);
    }
    }
    return QIcon();
}
