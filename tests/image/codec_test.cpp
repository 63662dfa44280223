/*
 * Tests the image codec functions decode, encode, probe and formatForExtension against pictures
 * made by the convert tool through PictureFiles. make builds a picture from convert arguments, and
 * identify reads one back through a format such as sizeAndPixels, giving a text like "64 48
 * r,g,b,a r,g,b,a". describe prints the same text for a decoded QImage, and near compares the two
 * texts channel by channel. Other tests truncate, randomise or rewrite file bytes, for example to
 * claim 20000 x 20000 pixels, and expect decode to throw ImageError with a given reason and
 * message.
 */
#include "picture_files.h"

#include "platform/image/image.h"

#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <cstring>

using namespace platform::image;

namespace {

// Both points lie inside a 64x48 picture, and kLeft falls in its left half while kRight falls in
// its right half.
const QPoint kLeft(10, 10);
const QPoint kRight(50, 30);

// convert's reading of one pixel as 0..255 RGBA, so names like "white" never get in the way.
QString pixelFormat(QPoint p)
{
    // p{x,y} addresses that one pixel in convert's fx expressions.
    const QString at = QStringLiteral("p{%1,%2}").arg(p.x()).arg(p.y());
    // Each channel runs from 0 to 1 and is scaled and rounded, so 0.5 becomes int(128.0) = 128.
    return QStringLiteral(
               "%[fx:int(255*%1.r+0.5)],%[fx:int(255*%1.g+0.5)],%[fx:int(255*%1.b+0.5)],%[fx:int(255*%1.a+0.5)]")
        .arg(at);
}

QString sizeAndPixels()
{
    // Gives width, height and then the two pixels, the same layout describe(image) builds, so the
    // two texts can be compared field by field.
    return QStringLiteral("%w %h ") + pixelFormat(kLeft) + QLatin1Char(' ') + pixelFormat(kRight);
}

QString describe(const QImage &image, QPoint p)
{
    const QColor c = image.pixelColor(p);
    return QStringLiteral("%1,%2,%3,%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString describe(const QImage &image)
{
    return QStringLiteral("%1 %2 ").arg(image.width()).arg(image.height()) + describe(image, kLeft) + QLatin1Char(' ')
        + describe(image, kRight);
}

// Compares two "w h r,g,b,a r,g,b,a" texts, channels within `tolerance`.
::testing::AssertionResult near(const QString &expected, const QString &actual, int tolerance)
{
    // Splitting on spaces and commas turns "64 48 1,2,3,4 5,6,7,8" into ten numbers, and a
    // different count fails at once.
    const QStringList e = expected.split(QRegularExpression(QStringLiteral("[ ,]")));
    const QStringList a = actual.split(QRegularExpression(QStringLiteral("[ ,]")));
    if (e.size() != a.size())
        return ::testing::AssertionFailure()
            << "expected " << expected.toStdString() << ", got " << actual.toStdString();
    for (qsizetype i = 0; i < e.size(); ++i) {
        // The first two fields are width and height, which must match exactly, and only the colour
        // channels get the tolerance.
        const int limit = i < 2 ? 0 : tolerance;
        if (std::abs(e[i].toInt() - a[i].toInt()) > limit)
            return ::testing::AssertionFailure()
                << "expected " << expected.toStdString() << ", got " << actual.toStdString();
    }
    return ::testing::AssertionSuccess();
}

// The suffix names convert's output file, and convert chooses the file type from it unless a
// prefix such as "BMP3:" is given.
const char *suffix(Format f)
{
    switch (f) {
    case Format::Jpeg:
        return "jpg";
    case Format::Png:
        return "png";
    case Format::Tiff:
        return "tif";
    case Format::Bmp:
        return "bmp";
    }
    return "";
}

QStringList blocksWith(const QStringList &extra)
{
    // -alpha off keeps the reference without an alpha channel, and the extra options come after
    // it.
    return twoBlocks(QSize(64, 48)) + QStringList{QStringLiteral("-alpha"), QStringLiteral("off")} + extra;
}

} // namespace

TEST(ImageCodecs, RoundTripFilesOfAnotherTool)
{
    // alpha and gray are what the decoded QImage must report, and tolerance is the largest allowed
    // difference per channel.
    struct Case {
        const char *name;
        QStringList args; // convert's picture, without the output name
        QString prefix;   // convert's output coder, e.g. "BMP3:"
        Format format;
        bool alpha;
        bool gray;
        int tolerance;
    };
    // The rectangle covers x from 0 to 31 of 64, so kLeft (10,10) reads the orange overlay blended
    // on the background and kRight (50,30) reads the bare half-opaque background.
    const QStringList halfTransparent = {QStringLiteral("-size"),
                                         QStringLiteral("64x48"),
                                         QStringLiteral("xc:rgba(51,102,204,0.5)"),
                                         QStringLiteral("-fill"),
                                         QStringLiteral("rgba(255,128,0,0.25)"),
                                         QStringLiteral("-draw"),
                                         QStringLiteral("rectangle 0,0 31,47")};
    const QStringList grey = blocksWith(
        {QStringLiteral("-colorspace"), QStringLiteral("Gray"), QStringLiteral("-depth"), QStringLiteral("8")});
    const Case cases[] = {
        {"jpeg colour",
         blocksWith({QStringLiteral("-quality"), QStringLiteral("95")}),
         {},
         Format::Jpeg,
         false,
         false,
         12},
        {"jpeg grey", grey, {}, Format::Jpeg, false, true, 12},
        {"jpeg cmyk",
         blocksWith(
             {QStringLiteral("-colorspace"), QStringLiteral("CMYK"), QStringLiteral("-quality"), QStringLiteral("95")}),
         {},
         Format::Jpeg,
         false,
         false,
         16},
        {"png colour", blocksWith({}), {}, Format::Png, false, false, 0},
        {"png alpha", halfTransparent, {}, Format::Png, true, false, 2},
        {"png grey", grey, {}, Format::Png, false, true, 0},
        {"tiff colour",
         blocksWith({QStringLiteral("-compress"), QStringLiteral("lzw")}),
         {},
         Format::Tiff,
         false,
         false,
         0},
        {"tiff alpha", halfTransparent, {}, Format::Tiff, true, false, 2},
        {"tiff grey", grey, {}, Format::Tiff, false, true, 0},
        {"tiff 16-bit grey alpha",
         halfTransparent
             + QStringList{QStringLiteral("-colorspace"), QStringLiteral("Gray"), QStringLiteral("-depth"),
                           QStringLiteral("16")},
         {},
         Format::Tiff,
         true,
         false,
         2},
        {"bmp 24-bit", blocksWith({QStringLiteral("-type"), QStringLiteral("TrueColor")}), QStringLiteral("BMP3:"),
         Format::Bmp, false, false, 0},
        {"bmp palette", blocksWith({QStringLiteral("-type"), QStringLiteral("Palette")}), QStringLiteral("BMP3:"),
         Format::Bmp, false, false, 0},
        {"bmp 32-bit alpha", halfTransparent, QStringLiteral("BMP:"), Format::Bmp, true, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PictureFiles files;
        // The reference is the same picture saved as PNG and read back by convert, so the expected
        // pixels are convert's own reading of what it drew.
        const QString expected = files.identify(QStringLiteral("reference.png"),
                                                files.make(c.args, QStringLiteral("reference.png")), sizeAndPixels());
        const QString name = QStringLiteral("source.") + QLatin1String(suffix(c.format));
        // The source goes through the prefix, when one is given, to force the bitmap variant.
        const QByteArray source = files.make(c.args, c.prefix + name);

        const QImage decoded = decode(source, c.format);
        EXPECT_TRUE(near(expected, describe(decoded), c.tolerance));
        EXPECT_EQ(decoded.hasAlphaChannel(), c.alpha);
        // The grey check is made for every format except bitmaps.
        if (c.format != Format::Bmp) {
            EXPECT_EQ(decoded.format() == QImage::Format_Grayscale8, c.gray);
        }
        // probe must report the size from the header as well.
        EXPECT_EQ(probe(source, c.format).size, QSize(64, 48));

        // What we write, convert reads back the same. QtGui writes bitmaps without alpha; the
        // upload rules never write a bitmap.
        const QByteArray written = encode(decoded, c.format);
        // For a bitmap with alpha, only the loss of alpha is asserted, and the comparison through
        // convert is skipped.
        if (c.format == Format::Bmp && c.alpha) {
            EXPECT_FALSE(decode(written, c.format).hasAlphaChannel());
            continue;
        }
        // Writing a JPEG again adds a second round of loss, so its tolerance doubles, for example
        // from 12 to 24, or from 16 to 32 for CMYK.
        EXPECT_TRUE(
            near(expected,
                 files.identify(QStringLiteral("ours.") + QLatin1String(suffix(c.format)), written, sizeAndPixels()),
                 c.format == Format::Jpeg ? 2 * c.tolerance : c.tolerance));
        EXPECT_EQ(decode(written, c.format).hasAlphaChannel(), c.alpha);
    }
}

TEST(ImageCodecs, JpegIsTurnedAsTheCameraWasHeld)
{
    PictureFiles files;
    // Four different quarters, so every turn and flip shows.
    const QStringList quarters = {QStringLiteral("-size"),
                                  QStringLiteral("64x48"),
                                  QStringLiteral("xc:#3366CC"),
                                  QStringLiteral("-fill"),
                                  QStringLiteral("#FF8000"),
                                  QStringLiteral("-draw"),
                                  QStringLiteral("rectangle 0,0 31,23"),
                                  QStringLiteral("-fill"),
                                  QStringLiteral("#00A000"),
                                  QStringLiteral("-draw"),
                                  QStringLiteral("rectangle 32,0 63,23"),
                                  QStringLiteral("-fill"),
                                  QStringLiteral("#FFFFFF"),
                                  QStringLiteral("-draw"),
                                  QStringLiteral("rectangle 0,24 31,47"),
                                  QStringLiteral("-quality"),
                                  QStringLiteral("98")};
    // The quarters split at x 32 and y 24. These points land in four different quarters both in
    // the 64x48 original and in a 48x64 turned picture, whose quarters split at x 24 and y 32.
    const QList<QPoint> points = {{6, 6}, {41, 6}, {6, 41}, {41, 41}};
    QString format = QStringLiteral("%w %h");
    for (const QPoint p : points)
        format += QLatin1Char(' ') + pixelFormat(p);

    // Each value is written as the photo's orientation tag, which leaves the stored pixels
    // unchanged.
    for (const char *orientation :
         {"TopLeft", "TopRight", "BottomRight", "BottomLeft", "LeftTop", "RightTop", "RightBottom", "LeftBottom"}) {
        SCOPED_TRACE(orientation);
        const QByteArray photo = files.make(
            quarters + QStringList{QStringLiteral("-orient"), QLatin1String(orientation)}, QStringLiteral("photo.jpg"));
        // convert's -auto-orient turns the photo.jpg just made, so the expected text is the
        // upright size and quarter colours.
        const QString expected =
            files.identify(QStringLiteral("upright.png"),
                           files.make({files.path(QStringLiteral("photo.jpg")), QStringLiteral("-auto-orient")},
                                      QStringLiteral("upright.png")),
                           format);
        // decode must apply the orientation itself, since its width, height and four pixels are
        // compared with the upright picture.
        const QImage decoded = decode(photo, Format::Jpeg);
        QString actual = QStringLiteral("%1 %2").arg(decoded.width()).arg(decoded.height());
        for (const QPoint p : points)
            actual += QLatin1Char(' ') + describe(decoded, p);
        EXPECT_TRUE(near(expected, actual, 12));
    }
}

TEST(ImageCodecs, JpegHasNoAlphaSoTransparencyLiesOnWhite)
{
    QImage transparent(8, 8, QImage::Format_ARGB32);
    transparent.fill(QColor(0, 0, 0, 0));
    const QImage back = decode(encode(transparent, Format::Jpeg), Format::Jpeg);
    EXPECT_FALSE(back.hasAlphaChannel());
    // A grey level above 245 means the transparent black pixels came back nearly white rather than
    // black.
    EXPECT_GT(qGray(back.pixel(4, 4)), 245);
}

TEST(ImageCodecs, DamagedFilesGiveAClearMessage)
{
    PictureFiles files;
    const QStringList photo = {QStringLiteral("-size"), QStringLiteral("300x200"), QStringLiteral("plasma:fractal"),
                               QStringLiteral("-seed"), QStringLiteral("7")};
    for (const Format format : {Format::Jpeg, Format::Png, Format::Tiff, Format::Bmp}) {
        const QString name = QStringLiteral("photo.") + QLatin1String(suffix(format));
        // Uncompressed output makes the file large enough that a 60% cut removes pixel data and
        // not only headers.
        const QByteArray good = files.make(photo + QStringList{QStringLiteral("-compress"), QStringLiteral("none")},
                                           format == Format::Bmp ? QStringLiteral("BMP3:") + name : name);
        // The intact file must decode, so any failure below comes from the damage.
        ASSERT_NO_THROW(decode(good, format));
        // The garbage is a fixed byte pattern, the same on every run.
        QByteArray garbage(4096, '\0');
        for (qsizetype i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919) % 251);
        const struct {
            const char *what;
            QByteArray bytes;
        } damaged[] = {
            {"cut at 60%", good.left(good.size() * 6 / 10)},
            {"cut inside the header", good.left(20)},
            {"empty", QByteArray()},
            {"garbage", garbage},
        };
        for (const auto &d : damaged) {
            SCOPED_TRACE(std::string(suffix(format)) + " " + d.what);
            // A successful decode fails the test. Any exception other than ImageError is not
            // caught here and reaches the test framework.
            try {
                decode(d.bytes, format);
                ADD_FAILURE() << "decoded a damaged file";
            } catch (const ImageError &e) {
                // Each damage kind must report Corrupt, with the given phrase in the user message.
                EXPECT_EQ(e.reason(), ImageError::Reason::Corrupt) << e.what();
                EXPECT_TRUE(e.message().contains(QStringLiteral("損毀或不完整"))) << e.what();
            }
        }
    }
}

namespace {

void putBigEndian(QByteArray &b, qsizetype at, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char(v >> (8 * (bytes - 1 - i)));
}

void putLittleEndian(QByteArray &b, qsizetype at, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char(v >> (8 * i));
}

QByteArray hugeJpeg(QByteArray small)
{
    // The first FF C0 marker starts the frame header. After the marker come a two-byte length and
    // a one-byte precision, so the big-endian height sits at offset 5 and the width at offset 7.
    const qsizetype sof = small.indexOf(QByteArray("\xFF\xC0", 2));
    putBigEndian(small, sof + 5, 20000, 2);
    putBigEndian(small, sof + 7, 20000, 2);
    return small;
}

QByteArray hugePng(QByteArray small)
{
    // IHDR's width and height, then its CRC over type and data.
    putBigEndian(small, 16, 20000, 4);
    putBigEndian(small, 20, 20000, 4);
    // After the eight-byte signature and the four-byte length, the chunk type starts at byte 12.
    // Its 13 data bytes run from 16 to 28, so the CRC over type and data (17 bytes) goes at 29.
    const auto *chunk = reinterpret_cast<const Bytef *>(small.constData() + 12);
    // The CRC is recomputed so the only thing wrong with the file is its claimed size.
    putBigEndian(small, 29, quint32(crc32(0, chunk, 17)), 4);
    return small;
}

QByteArray hugeBmp(QByteArray small)
{
    // After the 14-byte file header, the info header keeps width at byte 18 and height at byte 22,
    // each four bytes little-endian.
    putLittleEndian(small, 18, 20000, 4);
    putLittleEndian(small, 22, 20000, 4);
    return small;
}

QByteArray hugeTiff()
{
    // Little-endian header and one directory of nine entries.
    QByteArray b(8 + 2 + 9 * 12 + 4, '\0');
    // "II" marks little-endian byte order, followed by the number 42. The first directory's
    // offset, 8, is written at byte 4.
    std::memcpy(b.data(), "II*\0", 4);
    putLittleEndian(b, 4, 8, 4);
    // The directory starts with its entry count. The last four bytes stay zero, so no second
    // directory follows.
    putLittleEndian(b, 8, 9, 2);
    const std::array<std::array<quint32, 3>, 9> entries = {{
        {256, 4, 20000},     // width
        {257, 4, 20000},     // height
        {258, 3, 8},         // bits per sample
        {259, 3, 1},         // no compression
        {262, 3, 1},         // black is zero
        {273, 4, 8},         // strip offset
        {277, 3, 1},         // samples per pixel
        {278, 4, 20000},     // rows per strip
        {279, 4, 400000000}, // strip byte count
    }};
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entries start at byte 10 and take 12 bytes each: tag, type, a count of 1, and the value.
        const qsizetype at = 10 + qsizetype(i) * 12;
        putLittleEndian(b, at, entries[i][0], 2);
        putLittleEndian(b, at + 2, entries[i][1], 2);
        putLittleEndian(b, at + 4, 1, 4);
        // Type 3 values are two bytes and type 4 values four. The strip byte count 400000000 is
        // 20000 x 20000 pixels of one 8-bit sample, far more than the 122 bytes the file holds.
        putLittleEndian(b, at + 8, entries[i][2], entries[i][1] == 3 ? 2 : 4);
    }
    return b;
}

} // namespace

TEST(ImageCodecs, RefusesPicturesOverThePixelLimitBeforeDecoding)
{
    PictureFiles files;
    const QStringList tiny = {QStringLiteral("-size"), QStringLiteral("8x8"), QStringLiteral("xc:red")};
    const struct {
        Format format;
        QByteArray bytes;
    } cases[] = {
        {Format::Jpeg, hugeJpeg(files.make(tiny, QStringLiteral("tiny.jpg")))},
        {Format::Png, hugePng(files.make(tiny, QStringLiteral("tiny.png")))},
        {Format::Bmp, hugeBmp(files.make(tiny, QStringLiteral("BMP3:tiny.bmp")))},
        {Format::Tiff, hugeTiff()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(suffix(c.format));
        // Reading the header still succeeds, so the refusal below rests on the size alone.
        EXPECT_EQ(probe(c.bytes, c.format).size, QSize(20000, 20000));
        try {
            decode(c.bytes, c.format);
            ADD_FAILURE() << "decoded a 400-megapixel picture";
        } catch (const ImageError &e) {
            EXPECT_EQ(e.reason(), ImageError::Reason::TooLarge) << e.what();
            // The message must name the refused size.
            EXPECT_TRUE(e.message().contains(QStringLiteral("20000 x 20000"))) << e.what();
        }
    }
}

TEST(ImageCodecs, MangledFilesNeverCrashOrEscapeAsOtherErrors)
{
    PictureFiles files;
    const QStringList photo = {QStringLiteral("-size"),   QStringLiteral("96x64"), QStringLiteral("plasma:fractal"),
                               QStringLiteral("-seed"),   QStringLiteral("5"),     QStringLiteral("-orient"),
                               QStringLiteral("RightTop")};
    // A fixed seed gives the same mangled files on every run.
    QRandomGenerator random(42);
    for (const Format format : {Format::Jpeg, Format::Png, Format::Tiff, Format::Bmp}) {
        SCOPED_TRACE(suffix(format));
        const QString name = QStringLiteral("photo.") + QLatin1String(suffix(format));
        const QByteArray good = files.make(photo, format == Format::Bmp ? QStringLiteral("BMP3:") + name : name);
        int refused = 0;
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes = good;
            // A few bytes changed, most often near the start where the headers are.
            const int changes = 1 + int(random.bounded(4));
            for (int i = 0; i < changes; ++i) {
                // Half the changes fall within the first 200 bytes, or within the whole file when
                // it is shorter.
                const qsizetype at = random.bounded(2) ? random.bounded(qMin<qsizetype>(bytes.size(), 200))
                                                       : random.bounded(bytes.size());
                bytes[at] = char(random.bounded(256));
            }
            try {
                // A decode that succeeds is accepted only if it gives a non-null picture within
                // kMaxPixels.
                const QImage image = decode(bytes, format);
                EXPECT_FALSE(image.isNull());
                EXPECT_LE(qint64(image.width()) * image.height(), kMaxPixels);
            } catch (const ImageError &e) {
                ++refused;
                EXPECT_FALSE(e.message().isEmpty());
            }
        }
        EXPECT_GT(refused, 0); // the mangling did reach the decoder
    }
}

TEST(ImageCodecs, MultiPageTiffIsRefusedNotCut)
{
    PictureFiles files;
    // Two canvases give two images, which are written as two pages of one TIFF.
    const QByteArray twoPages = files.make(
        {QStringLiteral("-size"), QStringLiteral("32x32"), QStringLiteral("xc:red"), QStringLiteral("xc:blue")},
        QStringLiteral("pages.tif"));
    EXPECT_EQ(probe(twoPages, Format::Tiff).pages, 2);
    try {
        decode(twoPages, Format::Tiff);
        ADD_FAILURE() << "a two-page TIFF decoded as one picture";
    } catch (const ImageError &e) {
        EXPECT_EQ(e.reason(), ImageError::Reason::MultiPage);
        // The message must give the page count.
        EXPECT_TRUE(e.message().contains(QStringLiteral("2 頁"))) << e.what();
    }
}

TEST(ImageCodecs, ExtensionsMapToPictureClasses)
{
    const struct {
        const char *extension;
        std::optional<Format> format;
    } cases[] = {
        {"jpg", Format::Jpeg}, {".JPEG", Format::Jpeg}, {"png", Format::Png},
        {"Tif", Format::Tiff}, {".tiff", Format::Tiff}, {"bmp", Format::Bmp},
        {"gif", std::nullopt}, {"", std::nullopt},      {"jpg.pdf", std::nullopt},
    };
    // Case does not matter and a leading dot is allowed, while unknown, empty and compound
    // extensions give no format.
    for (const auto &c : cases)
        EXPECT_EQ(formatForExtension(QString::fromLatin1(c.extension)), c.format) << c.extension;
}
