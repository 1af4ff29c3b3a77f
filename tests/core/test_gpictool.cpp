/*
 * Checks the picture tool: converting lengths to pixels, wrapping Qt images as pictures, reading
 * sizes, and loading pictures from files and resources. Pictures give their size in hundredths of
 * a millimetre, so most checks convert back to pixels first. Icon files are put together here to
 * control which sizes are stored and in what order, because some load requests depend on it.
 * Errors are caught by testing::raisedNumber and compared by number.
 */
#include "support/testmain.h"
#include "support/errors.h"
#include "support/testenv.h"

#include "core/globals.h"
#include "core/gpictool.h"
#include "core/merrors.h"
#include "platform/controls.h"
#include "platform/registry.h"

#include <QBitmap>
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTest>

namespace {

QImage square(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// An .ico file holding one image per size, in the order given.
void writeIco(const QString &path, const QList<int> &sizes)
{
    // Entries and image data are collected apart, because an icon file holds all directory entries
    // before the first image.
    QByteArray directory;
    QList<QByteArray> images;
    for (int size : sizes) {
        QBuffer single;
        single.open(QIODevice::WriteOnly);
        QImageWriter writer(&single, "ico");
        QVERIFY(writer.write(square(size, Qt::red)));
        const QByteArray data = single.data();
        // A file with one image consists of a 6-byte header, one 16-byte entry and the image data
        // from byte 22 on.
        directory += data.mid(6, 16);
        images += data.mid(22);
    }
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    // QDataStream writes the high byte first by default, while icon files store the low byte
    // first.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(sizes.size());
    // The first image follows the header and all entries: with two sizes that is 6 + 2 * 16 = 38.
    quint32 offset = 6 + 16 * quint32(sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        QByteArray entry = directory.mid(16 * i, 16);
        // The last four bytes of an entry give the position of its image. They still hold the
        // value from the one-image file and are replaced, low byte first.
        for (int b = 0; b < 4; ++b)
            entry[12 + b] = char((offset >> (8 * b)) & 0xff);
        // Appended directly to the array; the stream must not be used after this, since its own
        // position stays behind the header.
        file += entry;
        offset += quint32(images[i].size());
    }
    for (const QByteArray &image : images)
        file += image;
    QFile ico(path);
    QVERIFY(ico.open(QIODevice::WriteOnly));
    ico.write(file);
}

// Turns the width back into pixels, so 847 hundredths of a millimetre are read as 32.
int pixelWidth(const StdPicture &picture) { return gPicTool().PicXToPixel(picture->Width()); }

// Creates the key if it is missing and stores the size as text, which lets a test write a value
// that is no number.
void setShellIconSize(const QString &value)
{
    HKEY key = 0;
    QCOMPARE(Registry::createKey(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop\\WindowMetrics"),
                                 Registry::KeyAllAccess, &key),
             0L);
    QCOMPARE(Registry::setValue(key, QStringLiteral("Shell Icon Size"), value), 0L);
    Registry::closeKey(key);
}

}

class GPicToolTest : public QObject
{
    Q_OBJECT

    testing::TestEnv env;

private slots:
    void pixelsFromHundredthsOfMillimetres()
    {
        // 15 twips per pixel mean 1440 / 15 = 96 pixels per inch, and the pixel numbers in this
        // class rest on that.
        QCOMPARE(Twips::perPixelX(), 15);
        QCOMPARE(gPicTool().PicXToPixel(2540), 96);
        // 847 * 96 / 2540 is about 32.01, which gives 32.
        QCOMPARE(gPicTool().PicYToPixel(847), 32);
        QCOMPARE(gPicTool().PicXToPixel(0), 0);
        QCOMPARE(testing::raisedNumber([] { gPicTool().PicXToPixel(400000); }), RuntimeErr::Overflow);
    }

    // An empty icon or drawing gives no picture, whereas an empty pixmap still gives a picture of
    // type Bitmap.
    void picturesFromHandles()
    {
        GPicTool &tool = gPicTool();
        QVERIFY(!tool.IconToPicture(QIcon()));
        QVERIFY(!tool.MetafileToPicture(QPicture(), 100, 100, true));

        const StdPicture blank = tool.BitmapToPicture(QPixmap());
        QVERIFY(blank);
        QCOMPARE(blank->Type(), Picture::Bitmap);

        const QIcon icon(QPixmap::fromImage(square(32, Qt::blue)));
        const StdPicture fromIcon = tool.IconToPicture(icon);
        QCOMPARE(fromIcon->Type(), Picture::Icon);
        // 32 pixels are 32 * 2540 / 96 = 846.67 hundredths of a millimetre, rounded to 847.
        QCOMPARE(fromIcon->Width(), 847);
        QCOMPARE(pixelWidth(fromIcon), 32);
        QVERIFY(!fromIcon->icon().isNull());

        const StdPicture bitmap = tool.BitmapToPicture(QPixmap::fromImage(square(10, Qt::green)), {qRgb(1, 2, 3)});
        QCOMPARE(pixelWidth(bitmap), 10);
        QCOMPARE(bitmap->paletteHandle(), QList<QRgb>{qRgb(1, 2, 3)});

        QPicture drawing;
        {
            // The painter has to be destroyed before the drawing is used, because recording ends
            // with it; the block sees to that.
            QPainter painter(&drawing);
            painter.fillRect(0, 0, 20, 10, Qt::black);
        }
        const StdPicture oldStyle = tool.MetafileToPicture(drawing, 500, 250, true);
        QCOMPARE(oldStyle->Type(), Picture::Metafile);
        QCOMPARE(oldStyle->Width(), 500);
        QCOMPARE(oldStyle->Height(), 250);
        // An enhanced metafile ignores the size passed in and takes that of the drawing, 20 by 10
        // pixels. The old style above keeps the 500 by 250 it was given.
        const StdPicture enhanced = tool.MetafileToPicture(drawing, 500, 250, false);
        QCOMPARE(enhanced->Type(), Picture::EnhMetafile);
        QCOMPARE(pixelWidth(enhanced), 20);
        QCOMPARE(enhanced->icon().availableSizes().value(0), QSize(20, 10));

        const QCursor cursor(QPixmap::fromImage(square(24, Qt::red)), 3, 4);
        const StdPicture fromCursor = tool.CursorToPicture(cursor);
        QCOMPARE(fromCursor->Type(), Picture::Icon);
        QCOMPARE(pixelWidth(fromCursor), 24);
        QVERIFY(!tool.MakeMask(fromCursor));
    }

    void iconAndBitmapSizes()
    {
        GPicTool &tool = gPicTool();
        // None of the expected values is -1, so an output that is not written shows up.
        qint32 w = -1, h = -1, x = -1, y = -1;
        tool.GetIconSize(QIcon(QPixmap::fromImage(square(32, Qt::blue))), w, h, x, y);
        // An icon has no hot spot of its own, so its centre is reported: 32 / 2 = 16.
        QCOMPARE(QList<qint32>({w, h, x, y}), QList<qint32>({32, 32, 16, 16}));

        tool.GetIconSize(QCursor(QPixmap::fromImage(square(24, Qt::red)), 3, 4), w, h, x, y);
        QCOMPARE(QList<qint32>({w, h, x, y}), QList<qint32>({24, 24, 3, 4}));

        // A monochrome cursor has no colour image.
        QBitmap mono(16, 16);
        mono.clear();
        // The size is reported as zero, but the hot spot is still filled in.
        tool.GetIconSize(QCursor(mono, mono, 5, 6), w, h, x, y);
        QCOMPARE(QList<qint32>({w, h, x, y}), QList<qint32>({0, 0, 5, 6}));

        tool.GetBitmapSize(QPixmap(7, 9), w, h);
        QCOMPARE(QList<qint32>({w, h}), QList<qint32>({7, 9}));
    }

    // 13 is a gap between two known kinds, and 0 and 21 lie just outside the range; all three must
    // give "Unknown".
    void resourceKindNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "CURSOR";
        QTest::newRow("3") << 3 << "ICON";
        QTest::newRow("12") << 12 << "GROUP_CURSOR";
        QTest::newRow("13") << 13 << "Unknown";
        QTest::newRow("14") << 14 << "GROUP_ICON";
        QTest::newRow("20") << 20 << "VXD";
        QTest::newRow("0") << 0 << "Unknown";
        QTest::newRow("21") << 21 << "Unknown";
    }
    void resourceKindNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QCOMPARE(gPicTool().ResourceIdToStr(kind), name);
        QCOMPARE(gPicTool().UnlockResource(1234), 0);
    }

    // A positive request is a size in pixels and the negative ones select a rule. A bitmap keeps
    // its own size whatever is asked.
    void loadingFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("pixels");
        QTest::newRow("bitmap, any request") << "pic.bmp" << -3 << int(Picture::Bitmap) << 40;
        QTest::newRow("icon small") << "pic.ico" << -3 << int(Picture::Icon) << 16;
        // The file holds only 32 and 16, so a result of 48 has to come from scaling.
        QTest::newRow("icon large, scaled") << "pic.ico" << -4 << int(Picture::Icon) << 48;
        QTest::newRow("icon own size is the first stored") << "pic.ico" << -2 << int(Picture::Icon) << 32;
        QTest::newRow("icon by pixels") << "pic.ico" << 24 << int(Picture::Icon) << 24;
        QTest::newRow("icon, picture loader") << "pic.ico" << -1 << int(Picture::Icon) << 32;
        // The file is also named in capitals on disk, so only the recognition of the extension is
        // tested, not the lookup of the name.
        QTest::newRow("icon, extension in capitals") << "PIC2.ICO" << -3 << int(Picture::Icon) << 16;
        // 16 stored first, then 48: the default size is neither.
        QTest::newRow("icon, request 0 is the default size") << "def.ico" << 0 << int(Picture::Icon) << 32;
        QTest::newRow("icon, below -5 is the default size") << "def.ico" << -6 << int(Picture::Icon) << 32;
        QTest::newRow("icon, picture loader takes the first") << "def.ico" << -1 << int(Picture::Icon) << 16;
    }
    void loadingFiles()
    {
        QFETCH(QString, file);
        QFETCH(int, request);
        QFETCH(int, kind);
        QFETCH(int, pixels);
        QVERIFY(square(40, Qt::yellow).save(env.path(QStringLiteral("pic.bmp")), "BMP"));
        writeIco(env.path(QStringLiteral("pic.ico")), {32, 16});
        writeIco(env.path(QStringLiteral("PIC2.ICO")), {32, 16});
        writeIco(env.path(QStringLiteral("def.ico")), {16, 48});
        // Each row finds all four files in place, since they are written again before every load.
        const StdPicture picture = gPicTool().LoadAnyPicture(env.path(file), request);
        QVERIFY(picture);
        QCOMPARE(int(picture->Type()), kind);
        QCOMPARE(pixelWidth(picture), pixels);
    }

    void loadingFailures()
    {
        GPicTool &tool = gPicTool();
        // An empty name gives no picture and raises nothing, unlike the name of a missing file.
        QVERIFY(!tool.LoadAnyPicture(QString(), -3));
        QCOMPARE(testing::raisedNumber([&] { tool.LoadAnyPicture(env.path(QStringLiteral("missing.bmp"))); }),
                 RuntimeErr::FileNotFound);
        QFile junk(env.path(QStringLiteral("junk.ico")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        junk.close();
        // The icon loader finds nothing and the picture loader refuses it.
        QCOMPARE(testing::raisedNumber([&] { tool.LoadAnyPicture(junk.fileName(), -3); }), 481);
    }

    void shellIconSize()
    {
        writeIco(env.path(QStringLiteral("shell.ico")), {16, 32});
        GPicTool &tool = gPicTool();
        // This must come before the value is first written: error 2 is the system's
        // file-not-found. The environment is shared by all tests in the class, so no earlier test
        // may write the value either.
        QCOMPARE(testing::raisedNumber([&] { tool.GetShellIconSize(); }), kSystemErrorBase + 2);
        setShellIconSize(QStringLiteral("20"));
        QCOMPARE(tool.GetShellIconSize(), 20);
        // Request -5 takes the size from the registry. The file stores 16 and 32, so 20 shows that
        // the setting was used.
        QCOMPARE(pixelWidth(tool.LoadAnyPicture(env.path(QStringLiteral("shell.ico")), -5)), 20);
        setShellIconSize(QStringLiteral("large"));
        // Text that is no number raises a type mismatch and does not fall back to a default size.
        QCOMPARE(testing::raisedNumber([&] { tool.GetShellIconSize(); }), RuntimeErr::TypeMismatch);
    }

    void loadingResources()
    {
        GPicTool &tool = gPicTool();
        const StdPicture small = tool.LoadAnyResPicture(QStringLiteral("snow"), GPicTool::kResIcon, -3);
        QCOMPARE(small->Type(), Picture::Icon);
        QCOMPARE(pixelWidth(small), 16);
        QCOMPARE(pixelWidth(tool.LoadAnyResPicture(QStringLiteral("snow"), GPicTool::kResIcon, 32)), 32);
        // -1 asks for the default size here, not for the first image (16) as stored.
        QCOMPARE(pixelWidth(tool.LoadAnyResPicture(QStringLiteral("snow"), GPicTool::kResIcon, -1)), 32);
        QCOMPARE(pixelWidth(tool.LoadAnyResPicture(QStringLiteral("snow"), GPicTool::kResBitmap, 0)), 32);
        QCOMPARE(testing::raisedNumber([&] { tool.LoadAnyResPicture(QStringLiteral("nothing"), GPicTool::kResIcon, -3); }), 326);
        // Number 101 with the bitmap kind raises the same error as an unknown name.
        QCOMPARE(testing::raisedNumber([&] { tool.LoadAnyResPicture(101, GPicTool::kResBitmap, -1); }), 326);
        // The name is unknown too, yet the error concerns the argument: the kind is judged before
        // the resource is looked up.
        QCOMPARE(testing::raisedNumber([&] { tool.LoadAnyResPicture(QStringLiteral("nothing"), 7, -1); }),
                 RuntimeErr::InvalidArgument);
    }
};

PM_TEST(GPicToolTest)
#include "test_gpictool.moc"
