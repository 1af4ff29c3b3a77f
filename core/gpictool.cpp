/*
 * Turns Qt icons, cursors, bitmaps and recorded drawings into StdPicture objects, measures them,
 * and loads them from picture files or the icons folder. Loading has two routes: iconLoadSize
 * turns a size request into pixels for loadIconImage, which picks and scales an icon, while
 * loadPicture takes a file as stored. LoadAnyPicture and LoadAnyResPicture try the icon route
 * where it applies and fall back to the other, so a failed load ends in an error, not a null
 * picture. The object itself keeps no state.
 */
#include "gpictool.h"

#include "core/globals.h"
#include "core/gutility.h"
#include "core/merrors.h"
#include "platform/appfolders.h"
#include "platform/controls.h"

#include <QApplication>
#include <QBitmap>
#include <QFileInfo>
#include <QImageReader>
#include <QStyle>
#include <cmath>

namespace {

constexpr qint32 kResourceNotFound = 326;

// There are about 5669 / 10000 twips in 0.01 mm. At 15 twips per pixel, 2540 (one inch) gives
// 14399260 / 15 / 10000 = 95.995, rounded to 96. The product must fit 32 bits, so sizes beyond
// 378811 either way raise Overflow.
qint32 picToPixel(qint32 himetric, int twipsPerPixel)
{
    qint32 product = 0;
    if (__builtin_mul_overflow(himetric, qint32(5669), &product))
        throw AppError::runtime(RuntimeErr::Overflow);
    return qint32(std::nearbyint(double(product) / twipsPerPixel / 10000.0));
}

// The icon of an .ico file at a size in pixels (0: its first image as
// stored), the nearest image scaled when none has that size; a null icon
// when the file holds none.
QIcon loadIconImage(const QString &file, int size)
{
    QImageReader reader(file, "ico");
    QList<QImage> images;
    // Reading stops at the first image that fails to decode; those read before it are still used.
    do {
        QImage image = reader.read();
        if (image.isNull())
            break;
        images << image;
    } while (reader.jumpToNextImage());
    if (images.isEmpty())
        return QIcon();
    QImage chosen = images.first();
    if (size > 0) {
        // The smallest image at least as large, else the largest.
        std::sort(images.begin(), images.end(), [](const QImage &a, const QImage &b) { return a.width() < b.width(); });
        // With widths 16, 32 and 48, a request for 24 takes 32 and scales it down, and one for 64
        // takes 48 and scales it up.
        chosen = images.last();
        for (const QImage &image : images)
            if (image.width() >= size) {
                chosen = image;
                break;
            }
        if (chosen.size() != QSize(size, size))
            chosen = chosen.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return QIcon(QPixmap::fromImage(chosen));
}

// The system's default icon size, asked for by the requests 0 and below -5.
int defaultIconSize()
{
    // The style is asked only under a QApplication; without one, or without a positive metric, 32
    // is used.
    const QStyle *style = qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
    const int size = style ? style->pixelMetric(QStyle::PM_LargeIconSize) : 0;
    return size > 0 ? size : 32;
}

// The icon size for a request, or false when no icon is to be loaded.
bool iconLoadSize(const GPicTool &tool, qint32 request, int &size)
{
    switch (request) {
    // size is left unset here, so callers must test the result or rule this request out first.
    case GPicTool::kPictureLoader: return false;
    case GPicTool::kOwnSize: size = 0; return true;
    case GPicTool::kSmall: size = 16; return true;
    case GPicTool::kLarge: size = 48; return true;
    case GPicTool::kShellSize: size = tool.GetShellIconSize(); return true;
    default:
        size = request >= 1 ? request : defaultIconSize();
        return true;
    }
}

// The forms' own picture loader: icons and cursors as icons, Qt's recorded
// drawings as enhanced metafiles, any other image as a bitmap.
StdPicture loadPicture(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        throw AppError::runtime(RuntimeErr::FileNotFound);
    const QString suffix = info.suffix().toLower();
    // An icon or cursor file that yields no icon goes straight to the error below; it is not tried
    // as an ordinary image.
    if (suffix == QLatin1String("ico") || suffix == QLatin1String("cur")) {
        const QIcon icon = loadIconImage(file, 0);
        if (!icon.isNull())
            return Picture::fromIcon(icon);
    } else {
        QImageReader reader(file);
        const QImage image = reader.read();
        if (!image.isNull())
            return Picture::fromBitmap(QPixmap::fromImage(image), image.colorTable());
        QPicture recorded;
        if (recorded.load(file) && !recorded.isNull())
            return Picture::fromMetafile(recorded, true);
    }
    throw AppError::runtime(481);  // invalid picture
}

QString resourcePath(const QString &fileName)
{
    // No separator is added, so resourceFolder() must end in one.
    return AppFolders::resourceFolder() + QStringLiteral("icons/") + fileName;
}

QString resourceName(const QVariant &id)
{
    return id.typeId() == QMetaType::QString ? id.toString() : QString::number(id.toLongLong());
}

// The forms' resource-picture loader.
StdPicture loadResPicture(const QVariant &id, qint16 kind)
{
    QStringList extensions;
    switch (kind) {
    case GPicTool::kResBitmap: extensions = {QStringLiteral(".bmp"), QStringLiteral(".png")}; break;
    case GPicTool::kResIcon: extensions = {QStringLiteral(".ico")}; break;
    case GPicTool::kResCursor: extensions = {QStringLiteral(".cur")}; break;
    default: throw AppError::runtime(RuntimeErr::InvalidArgument);
    }
    const QString name = resourceName(id);
    // The order matters: a .bmp wins over a .png of the same name.
    for (const QString &extension : extensions) {
        const QString path = resourcePath(name + extension);
        if (QFileInfo::exists(path))
            return loadPicture(path);
    }
    throw AppError(kResourceNotFound, executableName(),
                   QStringLiteral("Resource with identifier '%1' not found").arg(name));
}

}

void GPicTool::ErrRaise(qint32 number) const { ErrRaiseFor(ErrorClass::PicTool, number); }

qint32 GPicTool::PicXToPixel(qint32 width) const { return picToPixel(width, Twips::perPixelX()); }

qint32 GPicTool::PicYToPixel(qint32 height) const { return picToPixel(height, Twips::perPixelY()); }

StdPicture GPicTool::IconToPicture(const QIcon &icon) const
{
    if (icon.isNull())
        return nullptr;
    return Picture::fromIcon(icon);
}

StdPicture GPicTool::CursorToPicture(const QCursor &cursor) const
{
    QPixmap image = cursor.pixmap();
    // A monochrome cursor has no colour pixmap, so its bitmap and mask are joined instead, the
    // mask giving the transparent parts. A cursor with neither image ends as a null picture.
    if (image.isNull() && !cursor.bitmap().isNull()) {
        image = QPixmap(cursor.bitmap());
        if (!cursor.mask().isNull())
            image.setMask(cursor.mask());
    }
    return IconToPicture(image.isNull() ? QIcon() : QIcon(image));
}

StdPicture GPicTool::BitmapToPicture(const QPixmap &bitmap, const QList<QRgb> &palette) const
{
    return Picture::fromBitmap(bitmap, palette);
}

StdPicture GPicTool::MetafileToPicture(const QPicture &metafile, qint16 xExtent, qint16 yExtent, bool oldStyle) const
{
    if (metafile.isNull())
        return nullptr;
    // oldStyle is inverted because fromMetafile takes true for an enhanced metafile, as in
    // loadPicture.
    return Picture::fromMetafile(metafile, !oldStyle, xExtent, yExtent);
}

StdPicture GPicTool::MakeMask(const StdPicture &picture) const
{
    if (picture) {
        PicXToPixel(picture->Width());
        PicYToPixel(picture->Height());
    }
    return nullptr;
}

void GPicTool::GetIconSize(const QIcon &icon, qint32 &width, qint32 &height, qint32 &hotSpotX,
                           qint32 &hotSpotY) const
{
    const QSize size = iconPixelSize(icon);
    // A negative size, such as the -1 of an invalid QSize, counts as 0. A width of 33 puts the hot
    // spot at 16.
    width = qMax(size.width(), 0);
    height = qMax(size.height(), 0);
    hotSpotX = width / 2;
    hotSpotY = height / 2;
}

void GPicTool::GetIconSize(const QCursor &cursor, qint32 &width, qint32 &height, qint32 &hotSpotX,
                           qint32 &hotSpotY) const
{
    const QPixmap colour = cursor.pixmap();
    width = colour.width();
    height = colour.height();
    hotSpotX = cursor.hotSpot().x();
    hotSpotY = cursor.hotSpot().y();
}

void GPicTool::GetBitmapSize(const QPixmap &bitmap, qint32 &width, qint32 &height) const
{
    width = bitmap.width();
    height = bitmap.height();
}

QString GPicTool::ResourceIdToStr(qint32 kind) const
{
    // Numbers without a case, such as 13, 15 and 18, give Unknown.
    switch (kind) {
    case 1: return QStringLiteral("CURSOR");
    case 2: return QStringLiteral("BITMAP");
    case 3: return QStringLiteral("ICON");
    case 4: return QStringLiteral("MENU");
    case 5: return QStringLiteral("DIALOG");
    case 6: return QStringLiteral("STRING");
    case 7: return QStringLiteral("FONTDIR");
    case 8: return QStringLiteral("FONT");
    case 9: return QStringLiteral("ACCELERATOR");
    case 10: return QStringLiteral("RCDATA");
    case 11: return QStringLiteral("MESSAGETABLE");
    case 12: return QStringLiteral("GROUP_CURSOR");
    case 14: return QStringLiteral("GROUP_ICON");
    case 16: return QStringLiteral("VERSION");
    case 17: return QStringLiteral("DLGINCLUDE");
    case 19: return QStringLiteral("PLUGPLAY");
    case 20: return QStringLiteral("VXD");
    default: return QStringLiteral("Unknown");
    }
}

StdPicture GPicTool::LoadAnyPicture(const QString &fileName, qint32 sizeRequest) const
{
    if (fileName.isEmpty())
        return nullptr;
    int size = 0;
    // The extension is tested first, so size requests matter only for .ico files, in either letter
    // case. kPictureLoader makes iconLoadSize return false, which sends even an .ico to
    // loadPicture.
    if (gUtility().GetFileExt(fileName).toUpper() != QLatin1String(".ICO") || !iconLoadSize(*this, sizeRequest, size))
        return loadPicture(fileName);
    const QIcon icon = loadIconImage(fileName, size);
    if (!icon.isNull())
        return IconToPicture(icon);
    // Reached when no icon could be read; a missing file then raises FileNotFound here.
    return loadPicture(fileName);
}

StdPicture GPicTool::LoadAnyResPicture(const QVariant &id, qint16 kind, qint32 sizeRequest) const
{
    // When IsExe() is false, only an icon with a request other than kPictureLoader goes past this
    // line. When it is true, each kind tries the .ico first, so a bitmap id that also names a
    // readable .ico file yields the icon.
    if (!gUtility().IsExe() && !(kind == kResIcon && sizeRequest != kPictureLoader))
        return loadResPicture(id, kind);
    // The first attempt always asks for an icon; -1 counts as 0 here.
    int size = 0;
    // The result can be ignored: kPictureLoader, the one request that returns false, has been
    // replaced by 0.
    iconLoadSize(*this, sizeRequest == kPictureLoader ? 0 : sizeRequest, size);
    const QString path = resourcePath(resourceName(id) + QStringLiteral(".ico"));
    if (QFileInfo::exists(path)) {
        const QIcon icon = loadIconImage(path, size);
        if (!icon.isNull())
            return IconToPicture(icon);
    }
    return loadResPicture(id, kind);
}
