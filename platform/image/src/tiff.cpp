// TIFF through libtiff over an in-memory stream. Errors go to a per-file handler (libtiff 4.5),
// so nothing is printed and concurrent files do not share state.
#include "codecs.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <tiffio.h>

// Each libtiff function is looked up in tiffLibrary() when it is used. A missing library or symbol
// throws LazyLibraryError.
#define TIFFL(name) FIRE_LAZY(tiffLibrary(), name)

// TIFFReadRGBAImage packs R into the low byte of each uint32, and that matches RGBA8888 byte order
// only on little-endian machines.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "libtiff's packed RGBA rasters are read as RGBA8888 bytes");

namespace platform::image::detail {
namespace {

// Bogus tags can ask libtiff for huge buffers; a real picture under kMaxPixels never needs more.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t(kMaxPixels) * 4 + (1 << 20);

// This is the in-memory file behind libtiff's client callbacks: data holds the whole file, pos the
// current offset and error the first libtiff error. libtiff gets a pointer to it as its handle, so
// it must outlive the TIFF handle.
struct Stream {
    QByteArray data;
    qint64 pos = 0;
    QString error;
};

Stream *stream(thandle_t handle)
{
    return static_cast<Stream *>(handle);
}

tmsize_t readProc(thandle_t handle, void *buffer, tmsize_t size)
{
    Stream *s = stream(handle);
    // It copies at most what remains after pos. With size 100, pos 90 and a request of 20, it
    // copies 10, and at or past the end it copies 0.
    const qint64 n = std::clamp<qint64>(s->data.size() - s->pos, 0, size);
    std::memcpy(buffer, s->data.constData() + s->pos, size_t(n));
    s->pos += n;
    return tmsize_t(n);
}

tmsize_t writeProc(thandle_t handle, void *buffer, tmsize_t size)
{
    Stream *s = stream(handle);
    const qint64 end = s->pos + size;
    // A write past the end grows data first, so a seek beyond the end followed by a write extends
    // the file.
    if (end > s->data.size())
        s->data.resize(qsizetype(end));
    std::memcpy(s->data.data() + s->pos, buffer, size_t(size));
    s->pos = end;
    return size;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    Stream *s = stream(handle);
    // SEEK_SET keeps base 0.
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = s->pos;
    else if (whence == SEEK_END)
        base = s->data.size();
    const qint64 target = base + qint64(offset);
    // A negative target is refused with -1. Positions past the end are allowed: reads there return
    // nothing and writes extend the data.
    if (target < 0)
        return toff_t(-1);
    s->pos = target;
    return toff_t(target);
}

// There is nothing to release, because the Stream belongs to the caller.
int closeProc(thandle_t)
{
    return 0;
}

toff_t sizeProc(thandle_t handle)
{
    return toff_t(stream(handle)->data.size());
}

int mapProc(thandle_t, void **, toff_t *)
{
    // Returning 0 means no mapping, so libtiff reads through readProc.
    return 0;
}

void unmapProc(thandle_t, void *, toff_t) {}

int onTiffError(TIFF *, void *user, const char *module, const char *format, va_list args)
{
    Stream *s = stream(user);
    // Only the first error is kept, and later ones leave it unchanged. vsnprintf cuts the text to
    // 511 bytes.
    if (s->error.isEmpty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        s->error = module ? QStringLiteral("%1: %2").arg(QString::fromLatin1(module), QString::fromLatin1(text))
                          : QString::fromLatin1(text);
    }
    return 1; // handled: keep libtiff from printing
}

int onWarning(TIFF *, void *, const char *, const char *, va_list)
{
    // Warnings are dropped, and returning 1 keeps libtiff from printing them.
    return 1;
}

struct TiffCloser {
    // TIFFClose also calls closeProc, and the Stream stays with its owner.
    void operator()(TIFF *tif) const { TIFFL(TIFFClose)(tif); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr open(Stream &s, const char *mode)
{
    // The handlers and the allocation cap go on the options before TIFFClientOpenExt, because
    // opening already reads the header and can report errors. A null handle means failure, and any
    // reported reason is in s.error.
    TIFFOpenOptions *options = TIFFL(TIFFOpenOptionsAlloc)();
    TIFFL(TIFFOpenOptionsSetErrorHandlerExtR)(options, onTiffError, &s);
    TIFFL(TIFFOpenOptionsSetWarningHandlerExtR)(options, onWarning, &s);
    TIFFL(TIFFOpenOptionsSetMaxSingleMemAlloc)(options, kMaxSingleAllocation);
    TIFF *tif = TIFFL(TIFFClientOpenExt)("memory", mode, &s, readProc, writeProc, seekProc, closeProc, sizeProc,
                                         mapProc, unmapProc, options);
    TIFFL(TIFFOpenOptionsFree)(options);
    return TiffPtr(tif);
}

TiffPtr openForRead(Stream &s)
{
    TiffPtr tif = open(s, "r");
    if (!tif)
        failCorrupt("TIFF", s.error);
    return tif;
}

PictureInfo readInfo(TIFF *tif, Stream &s)
{
    PictureInfo info;
    uint32_t width = 0, height = 0;
    uint16_t bits = 8, samples = 1, extraCount = 0;
    uint16_t *extra = nullptr;
    // Width and height are required. Bits, samples and extra samples fall back to libtiff's
    // defaults when absent.
    if (!TIFFL(TIFFGetField)(tif, TIFFTAG_IMAGEWIDTH, &width)
        || !TIFFL(TIFFGetField)(tif, TIFFTAG_IMAGELENGTH, &height))
        failCorrupt("TIFF", s.error.isEmpty() ? QStringLiteral("missing image size") : s.error);
    TIFFL(TIFFGetFieldDefaulted)(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFL(TIFFGetFieldDefaulted)(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFL(TIFFGetFieldDefaulted)(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    // Sizes above INT_MAX are clamped, so QSize stays non-negative and checkSize can reject them.
    info.size = QSize(int(std::min<uint32_t>(width, INT_MAX)), int(std::min<uint32_t>(height, INT_MAX)));
    // 8-bit RGBA gives 8 * 4 = 32.
    info.bitsPerPixel = int(bits) * int(samples);
    // Alpha is judged from the first extra sample only.
    info.alpha = extraCount > 0 && extra && (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA);
    info.pages = int(TIFFL(TIFFNumberOfDirectories)(tif));
    // Errors logged while reading the tags fail the probe, even when every call returned.
    if (!s.error.isEmpty())
        failCorrupt("TIFF", s.error);
    return info;
}

// libtiff's RGBA interface drops the alpha of 16-bit grey pictures, so those are read here,
// line by line (strips only; tiled ones go through the RGBA interface).
bool isWideGreyWithAlpha(TIFF *tif, const PictureInfo &info)
{
    uint16_t photometric = 0, samples = 0, bits = 0, planar = PLANARCONFIG_CONTIG;
    TIFFL(TIFFGetFieldDefaulted)(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFL(TIFFGetFieldDefaulted)(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFL(TIFFGetFieldDefaulted)(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFL(TIFFGetFieldDefaulted)(tif, TIFFTAG_PLANARCONFIG, &planar);
    // This matches only what the scanline reader handles: two contiguous 16-bit samples per pixel,
    // in strips, in grey or inverted grey, with alpha.
    return info.alpha && samples == 2 && bits == 16 && planar == PLANARCONFIG_CONTIG && !TIFFL(TIFFIsTiled)(tif)
        && (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE);
}

QImage readWideGreyWithAlpha(TIFF *tif, const PictureInfo &info, Stream &s)
{
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t *extra = nullptr;
    uint16_t extraCount = 0;
    TIFFL(TIFFGetFieldDefaulted)(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFL(TIFFGetFieldDefaulted)(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    // Associated alpha means the grey is already multiplied by alpha, so the premultiplied format
    // keeps it as stored.
    const bool premultiplied = extraCount > 0 && extra && extra[0] == EXTRASAMPLE_ASSOCALPHA;
    QImage image(info.size, premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888);
    if (image.isNull())
        fail(ImageError::Reason::TooLarge, QStringLiteral("記憶體不足，無法讀取 TIFF 圖檔"));
    // Each pixel takes 4 bytes, two 16-bit samples, so a line shorter than width * 4 cannot hold
    // the row the loop reads.
    if (TIFFL(TIFFScanlineSize)(tif) < tmsize_t(info.size.width()) * 4)
        failCorrupt("TIFF", QStringLiteral("bad line size"));
    // This is half the byte size in uint16_t, plus one for an odd size.
    std::vector<uint16_t> line(size_t(TIFFL(TIFFScanlineSize)(tif) / 2 + 1));
    for (int y = 0; y < info.size.height(); ++y) {
        if (TIFFL(TIFFReadScanline)(tif, line.data(), uint32_t(y), 0) < 0)
            failCorrupt("TIFF", s.error);
        uchar *out = image.scanLine(y);
        for (int x = 0; x < info.size.width(); ++x) {
            // Only the high byte of each 16-bit sample is kept, so 0xABCD gives 0xAB.
            uchar grey = uchar(line[size_t(2 * x)] >> 8);
            if (photometric == PHOTOMETRIC_MINISWHITE)
                grey = uchar(255 - grey);
            out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = grey;
            out[4 * x + 3] = uchar(line[size_t(2 * x + 1)] >> 8);
        }
    }
    return image;
}

} // namespace

// Only the header tags are read, and no pixels are decoded.
PictureInfo probeTiff(const QByteArray &bytes)
{
    requireLibrary(tiffLibrary(), "TIFF");
    Stream s;
    s.data = bytes;
    TiffPtr tif = openForRead(s);
    return readInfo(tif.get(), s);
}

QImage decodeTiff(const QByteArray &bytes)
{
    requireLibrary(tiffLibrary(), "TIFF");
    Stream s;
    s.data = bytes;
    TiffPtr tif = openForRead(s);
    const PictureInfo info = readInfo(tif.get(), s);
    // Pages are counted first, so a multi-page file fails instead of losing all but one page.
    if (info.pages > 1)
        fail(ImageError::Reason::MultiPage,
             QStringLiteral("TIFF 圖檔有 %1 頁，只能逐頁處理單頁的圖檔").arg(info.pages));
    // This returns to the first directory before its pixels are read.
    TIFFL(TIFFSetDirectory)(tif.get(), 0);
    checkSize(info.size, "TIFF");

    if (isWideGreyWithAlpha(tif.get(), info))
        return readWideGreyWithAlpha(tif.get(), info, s);

    // When the RGBA interface cannot handle the layout, libtiff writes its reason, up to 1024
    // bytes, into why.
    char why[1024] = "";
    if (!TIFFL(TIFFRGBAImageOK)(tif.get(), why))
        fail(ImageError::Reason::Unsupported, QStringLiteral("不支援的 TIFF 圖檔：%1").arg(QString::fromLatin1(why)));

    // libtiff hands back premultiplied RGBA, one uint32 per pixel: R in the lowest byte.
    QImage image(info.size, info.alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
    if (image.isNull())
        fail(ImageError::Reason::TooLarge, QStringLiteral("記憶體不足，無法讀取 TIFF 圖檔"));
    // The raster goes to libtiff as one packed uint32 block, so rows must have no padding. 32-bit
    // QImage rows are exactly width * 4 bytes.
    Q_ASSERT(image.bytesPerLine() == qsizetype(info.size.width()) * 4);
    auto *raster = reinterpret_cast<uint32_t *>(image.bits());
    // ORIENTATION_TOPLEFT makes the first raster row the top, as in QImage. Stop-on-error 1 makes
    // a damaged strip fail the read, and a logged error fails it too.
    if (!TIFFL(TIFFReadRGBAImageOriented)(tif.get(), uint32_t(info.size.width()), uint32_t(info.size.height()), raster,
                                          ORIENTATION_TOPLEFT, 1)
        || !s.error.isEmpty())
        failCorrupt("TIFF", s.error);

    uint16_t photometric = PHOTOMETRIC_RGB, samples = 1;
    TIFFL(TIFFGetFieldDefaulted)(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFL(TIFFGetFieldDefaulted)(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    // Single-sample grey comes back from libtiff as grey RGBA. Narrowing it to Grayscale8 lets
    // encodeTiff write it as one grey sample again.
    if (samples == 1 && (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE))
        return image.convertToFormat(QImage::Format_Grayscale8);
    return image;
}

QByteArray encodeTiff(const QImage &source)
{
    requireLibrary(tiffLibrary(), "TIFF");
    QImage pixels;
    uint16_t samples = 3;
    uint16_t photometric = PHOTOMETRIC_RGB;
    // Grayscale8 is written as one 8-bit sample, pictures with alpha as RGBA with unassociated
    // alpha, and all others as 8-bit RGB.
    if (source.format() == QImage::Format_Grayscale8) {
        pixels = source;
        samples = 1;
        photometric = PHOTOMETRIC_MINISBLACK;
    } else if (source.hasAlphaChannel()) {
        pixels = source.convertToFormat(QImage::Format_RGBA8888);
        samples = 4;
    } else {
        pixels = source.convertToFormat(QImage::Format_RGB888);
    }
    if (pixels.isNull())
        fail(ImageError::Reason::WriteFailed, QStringLiteral("無法寫入 TIFF 圖檔：沒有圖像"));

    Stream s;
    {
        TiffPtr tif = open(s, "w");
        if (!tif)
            fail(ImageError::Reason::WriteFailed, QStringLiteral("無法寫入 TIFF 圖檔：%1").arg(s.error));
        TIFF *t = tif.get();
        TIFFL(TIFFSetField)(t, TIFFTAG_IMAGEWIDTH, uint32_t(pixels.width()));
        TIFFL(TIFFSetField)(t, TIFFTAG_IMAGELENGTH, uint32_t(pixels.height()));
        TIFFL(TIFFSetField)(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFL(TIFFSetField)(t, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFL(TIFFSetField)(t, TIFFTAG_PHOTOMETRIC, photometric);
        TIFFL(TIFFSetField)(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFL(TIFFSetField)(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFL(TIFFSetField)(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFL(TIFFSetField)(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        if (samples == 4) {
            const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFL(TIFFSetField)(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
        }
        // Passing 0 lets libtiff choose the rows per strip from the scanline size.
        TIFFL(TIFFSetField)(t, TIFFTAG_ROWSPERSTRIP, TIFFL(TIFFDefaultStripSize)(t, 0));
        // Writing stops at the first scanline that fails.
        for (int y = 0; y < pixels.height(); ++y) {
            if (TIFFL(TIFFWriteScanline)(t, const_cast<uchar *>(pixels.constScanLine(y)), uint32_t(y), 0) < 0)
                break;
        }
        // The directory is written only if no error has been logged so far.
        if (s.error.isEmpty())
            TIFFL(TIFFWriteDirectory)(t);
    }
    if (!s.error.isEmpty())
        fail(ImageError::Reason::WriteFailed, QStringLiteral("無法寫入 TIFF 圖檔：%1").arg(s.error));
    return s.data;
}

} // namespace platform::image::detail
