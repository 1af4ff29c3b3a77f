#pragma once
// The picture utility object: icons, cursors, bitmaps and drawings made into
// pictures, their sizes, and pictures loaded from files; reach it through
// gPicTool() in core/globals.h.
// Handles are Qt's own picture types: an icon handle is a QIcon (a null icon
// is the old 0), a cursor a QCursor, a bitmap a QPixmap with its palette as a
// colour table, and a metafile a QPicture (Qt's recorded drawing, which stands
// in for both metafile kinds).
#include "core/picture.h"

#include <QCursor>
#include <QString>
#include <QVariant>

class GPicTool
{
public:
    // Size requests of LoadAnyPicture and LoadAnyResPicture (1 or more: pixels).
    static constexpr qint32 kPictureLoader = -1;  // no icon load
    static constexpr qint32 kOwnSize = -2;
    static constexpr qint32 kSmall = -3;          // 16 pixels
    static constexpr qint32 kLarge = -4;          // 48 pixels
    static constexpr qint32 kShellSize = -5;      // GetShellIconSize()

    // Resource kinds of LoadAnyResPicture.
    static constexpr qint16 kResBitmap = 0;
    static constexpr qint16 kResIcon = 1;
    static constexpr qint16 kResCursor = 2;

    GPicTool() = default;
    GPicTool(const GPicTool &) = delete;
    GPicTool &operator=(const GPicTool &) = delete;

    // 0.01 mm to screen pixels; an overflowing product raises 6.
    qint32 PicXToPixel(qint32 width) const;
    qint32 PicYToPixel(qint32 height) const;
    StdPicture IconToPicture(const QIcon &icon) const;
    StdPicture CursorToPicture(const QCursor &cursor) const;
    StdPicture BitmapToPicture(const QPixmap &bitmap, const QList<QRgb> &palette = {}) const;
    StdPicture MetafileToPicture(const QPicture &metafile, qint16 xExtent, qint16 yExtent, bool oldStyle) const;
    StdPicture MakeMask(const StdPicture &picture) const;
    // An icon's hot spot is its centre.
    void GetIconSize(const QIcon &icon, qint32 &width, qint32 &height, qint32 &hotSpotX, qint32 &hotSpotY) const;
    // A cursor's size is that of its colour image (0 for a monochrome one).
    void GetIconSize(const QCursor &cursor, qint32 &width, qint32 &height, qint32 &hotSpotX,
                     qint32 &hotSpotY) const;
    void GetBitmapSize(const QPixmap &bitmap, qint32 &width, qint32 &height) const;
    qint32 GetShellIconSize() const;
    QString ResourceIdToStr(qint32 kind) const;
    qint32 UnlockResource(quintptr) const { return 0; }
    StdPicture LoadAnyPicture(const QString &fileName, qint32 sizeRequest = kPictureLoader) const;
    // The program's resources are the files in the resource folder's "icons/":
    // an id names one by its base name (a number by its decimal digits), the
    // kind by its extension (.bmp or .png, .ico, .cur).
    StdPicture LoadAnyResPicture(const QVariant &id, qint16 kind, qint32 sizeRequest = kPictureLoader) const;

private:
    [[noreturn]] void ErrRaise(qint32 number) const;
};
