#pragma once
// A picture as the forms showed them: a bitmap (with its palette), an icon
// (also for cursors), a metafile or an enhanced metafile, sized in 0.01 mm.
// A picture owns what it was made from. "Nothing" is a null StdPicture.
#include <QIcon>
#include <QList>
#include <QPicture>
#include <QPixmap>
#include <QRgb>
#include <memory>

class Picture;
using StdPicture = std::shared_ptr<const Picture>;

class Picture
{
public:
    enum Kind : qint16 { Bitmap = 1, Metafile = 2, Icon = 3, EnhMetafile = 4 };

    static StdPicture fromIcon(const QIcon &icon);
    static StdPicture fromBitmap(const QPixmap &bitmap, const QList<QRgb> &palette);
    // A metafile with its extents in 0.01 mm, or (enhanced) sized by what it draws.
    static StdPicture fromMetafile(const QPicture &metafile, bool enhanced, qint32 width = 0, qint32 height = 0);

    Kind Type() const { return m_kind; }
    qint32 Width() const { return m_width; }   // 0.01 mm
    qint32 Height() const { return m_height; }

    // What the picture was made from.
    const QIcon &iconHandle() const { return m_icon; }
    const QPixmap &bitmapHandle() const { return m_bitmap; }
    const QList<QRgb> &paletteHandle() const { return m_palette; }
    const QPicture &metafileHandle() const { return m_metafile; }

    // The picture to show, in an image list or a picture box.
    QIcon icon() const;

    // 0.01 mm for screen pixels, and back.
    static qint32 himetricX(int pixels);
    static qint32 himetricY(int pixels);

private:
    Picture() = default;
    Kind m_kind = Bitmap;
    qint32 m_width = 0;
    qint32 m_height = 0;
    QIcon m_icon;
    QPixmap m_bitmap;
    QList<QRgb> m_palette;
    QPicture m_metafile;
};

// The pixel size of an icon handle: the size of its (first) image.
QSize iconPixelSize(const QIcon &icon);
