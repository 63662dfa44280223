/*
 * Checks the upload rules against pictures made by ImageMagick. The size limit, extension spelling
 * and byte limits are tested as plain functions, then reencodeForFiling and processForDeclaration
 * are run on real encoded files. Each picture test builds its input with PictureFiles::make and
 * runs the rule. It then reads the result back with the library's own probe or decode and, where
 * it matters, with identify, so a codec that agrees only with itself still fails. Table cases
 * carry their name through SCOPED_TRACE.
 */
#include "picture_files.h"

#include "platform/image/rules.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace platform::image;

namespace {

// The extension must be one that formatForExtension knows. Only the probed size is kept.
QSize sizeOf(const QByteArray &bytes, const QString &extension)
{
    return probe(bytes, *formatForExtension(extension)).size;
}

// A smooth red-to-blue gradient, used where the pixel size matters rather than the byte count.
QStringList gradient(QSize size)
{
    return {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
            QStringLiteral("gradient:red-blue")};
}

// A picture that compresses badly, so byte thresholds are really crossed.
QStringList noise(QSize size)
{
    // Seed 11 gives the same noise on every run, so file sizes, and whether they cross
    // kAutoSizeBytes, repeat from run to run.
    return {QStringLiteral("-size"),   QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
            QStringLiteral("xc:gray"), QStringLiteral("-seed"),
            QStringLiteral("11"),      QStringLiteral("+noise"),
            QStringLiteral("Random")};
}

// An empty magic matches any bytes; the document case of the declaration test relies on this.
bool startsWith(const QByteArray &bytes, const char *magic)
{
    return bytes.startsWith(QByteArray(magic));
}

} // namespace

// The longer side becomes 2048 and the other is scaled and rounded down. 4000x3000 gives
// 3000*2048/4000 = 1536, 1000x5000 gives 409.6 and so 409, and 100x2049 gives 99. Sides of 2048 or
// less stay as they are.
TEST(UploadRules, LongerSideIsCutTo2048ByIntegerDivision)
{
    const struct {
        QSize in, out;
    } cases[] = {
        {{4000, 3000}, {2048, 1536}}, {{3000, 3000}, {2048, 2048}}, {{1000, 5000}, {409, 2048}},
        {{2048, 100}, {2048, 100}},   {{2048, 2048}, {2048, 2048}}, {{2049, 2049}, {2048, 2048}},
        {{100, 2049}, {99, 2048}},    {{5000, 1}, {2048, 1}},       {{1, 1}, {1, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(limitedSize(c.in), c.out) << c.in.width() << "x" << c.in.height();
}

// The case is lowered and a leading dot dropped. Only jpeg and tiff are shortened, so "jpeg2" and
// "docx" pass through, and an empty extension stays empty.
TEST(UploadRules, ExtensionsAreKeptLowerCaseWithShortNames)
{
    const struct {
        const char *in, *out;
    } cases[] = {
        {"JPEG", "jpg"}, {"jpeg", "jpg"}, {"Jpg", "jpg"},   {"TIFF", "tif"}, {".tiff", "tif"},
        {"PNG", "png"},  {"7Z", "7z"},    {"docx", "docx"}, {"", ""},        {"jpeg2", "jpeg2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normalizedExtension(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// 8 MiB is 8,388,608 bytes: exactly that is not over, and one byte more is. 1 MiB plus one byte,
// 1,048,577, is over.
TEST(UploadRules, SizeLimitsAreMoreThanNotAtLeast)
{
    const struct {
        qint64 bytes;
        int mebibytes;
        bool over;
    } cases[] = {
        {8'388'608, 8, false},  {8'388'609, 8, true}, {15'728'640, 15, false},
        {15'728'641, 15, true}, {0, 8, false},        {1'048'577, 1, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exceedsMebibytes(c.bytes, c.mebibytes), c.over) << c.bytes << " / " << c.mebibytes;
}

TEST(UploadRules, FilingDialogsReencodeEveryPictureAndCutLargeOnes)
{
    struct Case {
        const char *name;
        QStringList args;
        QString file;      // what convert writes
        QString extension; // as the dialog passes it
        bool limitSide;
        QString outExtension;
        QSize outSize;
        const char *magic;
    };
    // Bitmaps come out as JPEG whatever their palette. The wide one, 3000x1000, is cut to 2048 by
    // 682, since 1000*2048/3000 = 682.67.
    const Case cases[] = {
        {"4000x3000 photo", gradient({4000, 3000}), "photo.jpg", "jpg", true, "jpg", {2048, 1536}, "\xFF\xD8"},
        {"photo kept whole without the option",
         gradient({4000, 3000}),
         "photo.jpg",
         "jpg",
         false,
         "jpg",
         {4000, 3000},
         "\xFF\xD8"},
        {"square scan", gradient({3000, 3000}), "scan.tif", "tif", true, "tif", {2048, 2048}, "II*"},
        {"tall png", gradient({1000, 5000}), "tall.png", "png", true, "png", {409, 2048}, "\x89PNG"},
        {"small png untouched in size", gradient({300, 200}), "small.png", "png", true, "png", {300, 200}, "\x89PNG"},
        {"24-bit bitmap", gradient({300, 200}), "BMP3:pic.bmp", "bmp", true, "jpg", {300, 200}, "\xFF\xD8"},
        {"palette bitmap",
         gradient({300, 200}) + QStringList{"-colors", "64", "-type", "Palette"},
         "BMP3:pal.bmp",
         "bmp",
         true,
         "jpg",
         {300, 200},
         "\xFF\xD8"},
        {"wide bitmap", gradient({3000, 1000}), "BMP3:wide.bmp", "bmp", true, "jpg", {2048, 682}, "\xFF\xD8"},
    };
    // A PictureFiles per case gives each case its own scratch folder.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PictureFiles files;
        const QByteArray source = files.make(c.args, c.file);
        // The third argument turns the 2048 limit on. With it off, the 4000x3000 photo keeps its
        // size but is still saved again.
        const ReencodedPicture out = reencodeForFiling(source, c.extension, c.limitSide);
        EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
        EXPECT_EQ(out.extension, c.outExtension);
        EXPECT_TRUE(startsWith(out.bytes, c.magic));
        EXPECT_NE(out.bytes, source); // always saved again
        // The size is read twice, by the library's probe and by identify's %wx%h, so both decoders
        // must agree with the expected size.
        EXPECT_EQ(sizeOf(out.bytes, out.extension), c.outSize);
        EXPECT_EQ(files.identify(QStringLiteral("out.") + out.extension, out.bytes, QStringLiteral("%wx%h")),
                  QStringLiteral("%1x%2").arg(c.outSize.width()).arg(c.outSize.height()));
    }
}

TEST(UploadRules, TransparencySurvivesScalingWhereTheFormatKeepsIt)
{
    // A busy picture: ImageMagick 6 refuses TIFFs that compress "too well", as flat colours do.
    const QStringList clear = {QStringLiteral("-size"),     QStringLiteral("3000x100"), QStringLiteral("xc:#8040C0"),
                               QStringLiteral("+noise"),    QStringLiteral("Random"),   QStringLiteral("-alpha"),
                               QStringLiteral("set"),       QStringLiteral("-channel"), QStringLiteral("A"),
                               QStringLiteral("-evaluate"), QStringLiteral("set"),      QStringLiteral("25%"),
                               QStringLiteral("+channel")};
    // PNG and TIFF are the formats expected here to keep alpha. Each passes the 2048 limit, so
    // 3000x100 becomes 2048x68 (100*2048/3000 = 68.27).
    for (const char *extension : {"png", "tif"}) {
        SCOPED_TRACE(extension);
        PictureFiles files;
        const QByteArray source = files.make(clear, QStringLiteral("clear.") + QLatin1String(extension));
        const ReencodedPicture out = reencodeForFiling(source, QLatin1String(extension), true);
        ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
        const QImage back = decode(out.bytes, *formatForExtension(out.extension));
        EXPECT_EQ(back.size(), QSize(2048, 68));
        // Alpha was set to 25%, which is about 64 of 255; the check allows 2 either way.
        EXPECT_NEAR(qAlpha(back.pixel(1000, 30)), 64, 2);
        // A %[opaque] of false means ImageMagick also finds transparency in the output.
        EXPECT_EQ(files.identify(QStringLiteral("out.") + out.extension, out.bytes, QStringLiteral("%[opaque]")),
                  QStringLiteral("false"));
    }
}

TEST(UploadRules, FilingDialogsStoreWhatTheyCannotReencodeUnchanged)
{
    PictureFiles files;
    const QByteArray photo = files.make(gradient({400, 300}), QStringLiteral("photo.jpg"));
    // Two frames written into one TIFF make a two-page scan.
    const QByteArray pages = files.make(
        {QStringLiteral("-size"), QStringLiteral("32x32"), QStringLiteral("xc:red"), QStringLiteral("xc:blue")},
        QStringLiteral("pages.tif"));
    // Every case keeps its bytes and extension, and only the error differs. An unknown document is
    // stored without an error. A picture that fails to decode, has the wrong extension for its
    // format, or has two pages is stored with an error.
    const struct {
        const char *name;
        QByteArray bytes;
        QString extension;
        bool error;
    } cases[] = {
        {"a document", QByteArray("%PDF-1.4 ..."), QStringLiteral("pdf"), false},
        {"a truncated photo", photo.left(photo.size() / 2), QStringLiteral("jpg"), true},
        {"a png that is really a jpeg", photo, QStringLiteral("png"), true},
        {"a two-page scan", pages, QStringLiteral("tif"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ReencodedPicture out = reencodeForFiling(c.bytes, c.extension, true);
        EXPECT_EQ(out.bytes, c.bytes);
        EXPECT_EQ(out.extension, c.extension);
        EXPECT_EQ(!out.error.isEmpty(), c.error) << out.error.toStdString();
    }
}

TEST(UploadRules, DeclarationDialogConvertsBitmapsAndHalvesLargePictures)
{
    struct Case {
        const char *name;
        QStringList args;
        QString file; // what convert writes
        QString fileName;
        bool autoSize;
        QString outName;
        const char *magic;
        bool unchanged;
        bool halved;
    };
    // In file names only the extension changes, and the path and the stem's case are kept:
    // "C:\scans\a.bmp" becomes "C:\scans\a.jpg", and "PHOTO.JPEG" becomes "PHOTO.jpg". 24-bit
    // bitmaps become JPEG, while palette and alpha bitmaps become TIFF. Small JPEGs and TIFFs keep
    // their bytes.
    const Case cases[] = {
        {"24-bit bitmap to JPEG", gradient({64, 48}), "BMP3:a.bmp", "C:\\scans\\a.bmp", true, "C:\\scans\\a.jpg",
         "\xFF\xD8", false, false},
        {"palette bitmap to TIFF", gradient({64, 48}) + QStringList{"-colors", "200", "-type", "Palette"}, "BMP3:p.bmp",
         "p.BMP", true, "p.tif", "II*", false, false},
        {"32-bit bitmap to TIFF", gradient({64, 48}) + QStringList{"-alpha", "on"}, "BMP:t.bmp", "t.bmp", true, "t.tif",
         "II*", false, false},
        {"small JPEG keeps its bytes, .jpeg becomes .jpg", gradient({64, 48}), "PHOTO.JPEG", "PHOTO.JPEG", true,
         "PHOTO.jpg", "\xFF\xD8", true, false},
        {".tiff becomes .tif", gradient({64, 48}), "scan.tiff", "scan.tiff", true, "scan.tif", "II*", true, false},
        {"large JPEG is halved", noise({1400, 1000}) + QStringList{"-quality", "97"}, "big.jpg", "big.jpg", true,
         "big.jpg", "\xFF\xD8", false, true},
        {"large JPEG without the option passes", noise({1400, 1000}) + QStringList{"-quality", "97"}, "big.jpg",
         "big.jpg", false, "big.jpg", "\xFF\xD8", true, false},
        {"large PNG is halved", noise({1000, 800}), "big.png", "big.png", true, "big.png", "\x89PNG", false, true},
        {"large palette bitmap is halved as TIFF",
         noise({1600, 1200}) + QStringList{"-colors", "256", "-type", "Palette"}, "BMP3:big.bmp", "big.bmp", true,
         "big.tif", "II*", false, true},
        {"a document passes", {}, {}, "notes.7z", true, "notes.7z", "", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PictureFiles files;
        // An empty file marks the document case. It is fed a few fixed bytes under a .7z name
        // instead of a convert output.
        const QByteArray source = c.file.isEmpty() ? QByteArray("7z\xBC\xAF\x27\x1C") : files.make(c.args, c.file);
        if (c.halved) {
            // A halving case only proves something if its source starts above kAutoSizeBytes.
            ASSERT_GT(source.size(), kAutoSizeBytes);
        }
        const ProcessedPicture out = processForDeclaration(source, c.fileName, c.autoSize);
        EXPECT_EQ(out.fileName, c.outName);
        EXPECT_TRUE(startsWith(out.bytes, c.magic));
        EXPECT_EQ(out.bytes == source, c.unchanged);
        if (c.halved) {
            EXPECT_LE(out.bytes.size(), kAutoSizeBytes);
            // The source is probed under the extension of the input name and the result under that
            // of the output name, since bitmaps change format.
            const QSize before = probe(source, *formatForExtension(c.fileName.section(u'.', -1))).size;
            const QSize after = sizeOf(out.bytes, out.fileName.section(u'.', -1));
            // Some number of halvings, each by integer division.
            QSize expected = before;
            // Halves the source until it is no wider than the result. For example, 1400x1000
            // halved once gives 700x500, so a result 700 wide must be exactly 700x500.
            while (expected.width() > after.width())
                expected = QSize(expected.width() / 2, expected.height() / 2);
            EXPECT_EQ(after, expected);
            // At least one halving must have happened.
            EXPECT_LT(after.width(), before.width());
        }
    }
}

TEST(UploadRules, DeclarationDialogHalvingEndsAndKeepsScansWhole)
{
    PictureFiles files;
    // Two pages over the threshold: every page is kept, nothing is halved.
    const QByteArray pages =
        files.make({QStringLiteral("-size"), QStringLiteral("700x700"), QStringLiteral("xc:red"),
                    QStringLiteral("xc:blue"), QStringLiteral("-compress"), QStringLiteral("none")},
                   QStringLiteral("pages.tif"));
    // Stored uncompressed, the two 700x700 pages must weigh more than the threshold, or the check
    // below would say nothing about multi-page files.
    ASSERT_GT(pages.size(), kAutoSizeBytes);
    // ".TIFF" is still normalized to ".tif", while the bytes stay untouched.
    const ProcessedPicture kept = processForDeclaration(pages, QStringLiteral("pages.TIFF"), true);
    EXPECT_EQ(kept.bytes, pages);
    EXPECT_EQ(kept.fileName, QStringLiteral("pages.tif"));

    // A strip one pixel high cannot be halved below the threshold: the loop still ends.
    QImage line(500'000, 1, QImage::Format_RGB32);
    // A fixed seed keeps the random pixels, and so the TIFF's size, the same on every run. Halving
    // a height of 1 by integer division would give 0.
    QRandomGenerator random(5);
    for (int x = 0; x < line.width(); ++x)
        line.setPixel(x, 0, random.generate());
    const QByteArray strip = encode(line, Format::Tiff);
    ASSERT_GT(strip.size(), kAutoSizeBytes);
    const ProcessedPicture thin = processForDeclaration(strip, QStringLiteral("strip.tif"), true);
    // The strip comes out at its full 500000x1, so no halving was applied.
    EXPECT_EQ(sizeOf(thin.bytes, QStringLiteral("tif")), QSize(500000, 1));
}

TEST(UploadRules, DeclarationDialogReportsPicturesItCannotRead)
{
    PictureFiles files;
    // The same noise and quality as the halving case, so this source is large enough to be
    // decoded.
    const QByteArray big = files.make(
        noise({1400, 1000}) + QStringList{QStringLiteral("-quality"), QStringLiteral("97")}, QStringLiteral("big.jpg"));
    // This 64x48 bitmap is under the threshold yet still decoded, since bitmaps are converted
    // whatever their size.
    const QByteArray bitmap = files.make(gradient({64, 48}), QStringLiteral("BMP3:a.bmp"));
    const struct {
        const char *name;
        QByteArray bytes;
        QString fileName;
    } cases[] = {
        {"a large JPEG cut short", big.left(big.size() - 2000), QStringLiteral("big.jpg")},
        {"a bitmap cut short", bitmap.left(bitmap.size() / 2), QStringLiteral("a.bmp")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both broken inputs must raise ImageError rather than pass through.
        EXPECT_THROW(processForDeclaration(c.bytes, c.fileName, true), ImageError);
    }
    // Under the threshold nothing is decoded, so nothing can fail.
    const QByteArray smallBroken = QByteArray("\xFF\xD8\xFF garbage");
    EXPECT_EQ(processForDeclaration(smallBroken, QStringLiteral("x.jpg"), true).bytes, smallBroken);
}
