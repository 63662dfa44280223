// JPEG through libjpeg(-turbo). libjpeg reports errors by calling error_exit, whose default ends
// the process; ours jumps back to the call with the library's message instead. Warnings (such as
// a file that ends early) are treated as errors too, so a truncated photo is never accepted as a
// half-grey one. Every setjmp lives in a small function whose own locals are not read after the
// jump, and no C++ object is constructed between the setjmp and the library calls.
#include "codecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QTransform>

#include <jpeglib.h>

// Every library call goes through jpegLibrary(), so libjpeg is resolved only when a JPEG is first
// handled.
#define JPEG(name) FIRE_LAZY(jpegLibrary(), name)

namespace platform::image::detail {
namespace {

// pub must stay the first member: the library holds a pointer to it, and onError casts that
// pointer back to the whole ErrorManager.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    // onError fills this with the library's text before it jumps.
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info)
{
    auto *err = reinterpret_cast<ErrorManager *>(info->err);
    // The text is formatted before the longjmp, while the library's state still describes the
    // error.
    info->err->format_message(info, err->message);
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings; trace messages at level 0 and above are ignored.
    if (level < 0) // a warning: corrupt or truncated data
        onError(info);
}

void installErrors(ErrorManager &err)
{
    JPEG(jpeg_std_error)(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    err.message[0] = '\0';
}

const unsigned char *data(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

bool readHeader(jpeg_decompress_struct *info, ErrorManager *err, const QByteArray *bytes)
{
    if (setjmp(err->jump))
        return false;
    JPEG(jpeg_CreateDecompress)(info, JPEG_LIB_VERSION, sizeof(struct jpeg_decompress_struct));
    JPEG(jpeg_mem_src)(info, data(*bytes), static_cast<unsigned long>(bytes->size()));
    // Keeps APP1 markers of up to 0xFFFF bytes so that exifOrientation can read the EXIF block
    // after decoding.
    JPEG(jpeg_save_markers)(info, JPEG_APP0 + 1, 0xFFFF);
    JPEG(jpeg_read_header)(info, TRUE);
    return true;
}

enum class Layout { Gray, Rgb, Cmyk };

Layout chooseLayout(jpeg_decompress_struct *info)
{
    switch (info->jpeg_color_space) {
    case JCS_GRAYSCALE:
        info->out_color_space = JCS_GRAYSCALE;
        return Layout::Gray;
    case JCS_CMYK:
    // YCCK is also asked for as CMYK, so readPixels has only one four-channel layout to convert.
    case JCS_YCCK:
        info->out_color_space = JCS_CMYK;
        return Layout::Cmyk;
    default:
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // Gives four bytes a pixel in the byte order of a little-endian RGB32 QImage, so libjpeg
        // writes its rows straight into the image.
        info->out_color_space = JCS_EXT_BGRX; // QImage::Format_RGB32 in memory
#else
        info->out_color_space = JCS_EXT_XRGB;
#endif
        return Layout::Rgb;
    }
}

bool readPixels(jpeg_decompress_struct *info, ErrorManager *err, QImage *image, Layout layout)
{
    if (setjmp(err->jump))
        return false;
    JPEG(jpeg_start_decompress)(info);
    while (info->output_scanline < info->output_height) {
        // Decodes straight into the QImage row, whose width and depth were chosen from this
        // header.
        JSAMPROW row = image->scanLine(int(info->output_scanline));
        JPEG(jpeg_read_scanlines)(info, &row, 1);
        if (layout == Layout::Cmyk) {
            // Four bytes per pixel in place; Adobe writes CMYK inverted, which is what we get.
            auto *px = reinterpret_cast<uchar *>(row);
            // The work is done in place: each pixel's four bytes are read before out[x] overwrites
            // those same bytes.
            auto *out = reinterpret_cast<QRgb *>(row);
            // After this branch, 255 means no ink in every channel.
            const bool inverted = info->saw_Adobe_marker;
            for (JDIMENSION x = 0; x < info->output_width; ++x) {
                int c = px[4 * x], m = px[4 * x + 1], y = px[4 * x + 2], k = px[4 * x + 3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    y = 255 - y;
                    k = 255 - k;
                }
                // Each channel is its ink value times the black value, scaled back to 0–255. For
                // example, c = 200 and k = 128 give 200 * 128 / 255 = 100.
                out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
            }
        }
    }
    // Reads on to the end of the data; a warning raised there also fails the decode.
    JPEG(jpeg_finish_decompress)(info);
    return true;
}

// The EXIF orientation (1 to 8) of a camera's APP1 marker, or 1 when there is none.
int exifOrientation(const jpeg_decompress_struct *info)
{
    for (jpeg_saved_marker_ptr m = info->marker_list; m; m = m->next) {
        // Needs the six-byte Exif tag plus an eight-byte TIFF header, so at least 14 bytes.
        if (m->marker != JPEG_APP0 + 1 || m->data_length < 14 || std::memcmp(m->data, "Exif\0\0", 6) != 0)
            continue;
        const uchar *tiff = m->data + 6;
        const size_t size = m->data_length - 6;
        // The first byte of the TIFF header sets the byte order: 'I' means little-endian, anything
        // else big-endian.
        const bool little = tiff[0] == 'I';
        // Offsets count from the TIFF header, not from the start of the marker.
        auto read = [&](size_t at, int bytes) -> quint32 {
            quint32 v = 0;
            for (int i = 0; i < bytes; ++i)
                v |= quint32(tiff[at + size_t(i)]) << (8 * (little ? i : bytes - 1 - i));
            return v;
        };
        const size_t ifd = read(4, 4);
        if (ifd + 2 > size)
            return 1;
        const size_t count = read(ifd, 2);
        // Entries are 12 bytes each, after a 2-byte count; the loop stops before any entry that
        // would run past the marker.
        for (size_t i = 0; i < count && ifd + 2 + 12 * (i + 1) <= size; ++i) {
            const size_t entry = ifd + 2 + 12 * i;
            // Tag 0x0112 is Orientation; its short value sits in the entry's value field at offset
            // 8.
            if (read(entry, 2) == 0x0112) {
                const int value = int(read(entry + 8, 2));
                // A value outside 1 to 8 counts as 1, meaning no turn.
                return value >= 1 && value <= 8 ? value : 1;
            }
        }
        return 1;
    }
    return 1;
}

// Turns the stored pixels the way the camera says it was held, as every viewer shows them;
// re-encoding drops the EXIF marker, so this is the last chance to get it right.
QImage oriented(const QImage &image, int orientation)
{
    // mirror flips left to right and flip flips top to bottom. Orientations 5 to 7 add a quarter
    // turn after mirroring, and 8 is a plain 270-degree turn. For example, 6 mirrors nothing and
    // turns 90 degrees, so a 4000 x 3000 picture becomes 3000 x 4000.
    const bool mirror = orientation == 2 || orientation == 3 || orientation == 7;
    const bool flip = orientation == 3 || orientation == 4 || orientation == 5;
    switch (orientation) {
    case 1:
        return image;
    case 8:
        return image.transformed(QTransform().rotate(270));
    default: {
        QImage result = image.mirrored(mirror, flip);
        if (orientation >= 5)
            result = result.transformed(QTransform().rotate(90));
        return result;
    }
    }
}

struct Encoded {
    // Filled in by jpeg_mem_dest; the library allocates the buffer, and encodeJpeg releases it
    // with std::free.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
};

bool writePixels(jpeg_compress_struct *info, ErrorManager *err, const QImage *image, Encoded *out, int quality)
{
    if (setjmp(err->jump))
        return false;
    JPEG(jpeg_CreateCompress)(info, JPEG_LIB_VERSION, sizeof(struct jpeg_compress_struct));
    JPEG(jpeg_mem_dest)(info, &out->buffer, &out->size);
    info->image_width = JDIMENSION(image->width());
    info->image_height = JDIMENSION(image->height());
    if (image->format() == QImage::Format_Grayscale8) {
        info->input_components = 1;
        info->in_color_space = JCS_GRAYSCALE;
    } else {
        // RGB32 rows use four bytes a pixel; the extended colour space tells libjpeg to skip the
        // pad byte.
        info->input_components = 4;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        info->in_color_space = JCS_EXT_BGRX;
#else
        info->in_color_space = JCS_EXT_XRGB;
#endif
    }
    JPEG(jpeg_set_defaults)(info);
    JPEG(jpeg_set_quality)(info, quality, TRUE);
    JPEG(jpeg_start_compress)(info, TRUE);
    while (info->next_scanline < info->image_height) {
        auto row = const_cast<JSAMPROW>(image->constScanLine(int(info->next_scanline)));
        JPEG(jpeg_write_scanlines)(info, &row, 1);
    }
    JPEG(jpeg_finish_compress)(info);
    return true;
}

} // namespace

PictureInfo probeJpeg(const QByteArray &bytes)
{
    requireLibrary(jpegLibrary(), "JPEG");
    jpeg_decompress_struct info{};
    ErrorManager err;
    info.err = &err.pub;
    installErrors(err);
    // readHeader creates the decompressor; it is destroyed below whether or not the header was
    // read.
    const bool ok = readHeader(&info, &err, &bytes);
    PictureInfo result;
    if (ok) {
        result.size = QSize(int(info.image_width), int(info.image_height));
        // The number of stored components times 8: three-component colour gives 24, greyscale
        // gives 8.
        result.bitsPerPixel = 8 * info.num_components;
    }
    const QString detail = QString::fromLocal8Bit(err.message);
    JPEG(jpeg_destroy_decompress)(&info);
    if (!ok)
        failCorrupt("JPEG", detail);
    return result;
}

QImage decodeJpeg(const QByteArray &bytes)
{
    requireLibrary(jpegLibrary(), "JPEG");
    jpeg_decompress_struct info{};
    ErrorManager err;
    info.err = &err.pub;
    installErrors(err);
    if (!readHeader(&info, &err, &bytes)) {
        JPEG(jpeg_destroy_decompress)(&info);
        failCorrupt("JPEG", QString::fromLocal8Bit(err.message));
    }
    const QSize size(int(info.image_width), int(info.image_height));
    try {
        // The pixel limit is checked from the header alone, before any pixel buffer is allocated.
        checkSize(size, "JPEG");
    } catch (...) {
        // The decompressor is destroyed before the error is rethrown, so its memory does not
        // outlive the call.
        JPEG(jpeg_destroy_decompress)(&info);
        throw;
    }
    const Layout layout = chooseLayout(&info);
    QImage image(size, layout == Layout::Gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    // A null image here means Qt could not allocate the buffer.
    if (image.isNull()) {
        JPEG(jpeg_destroy_decompress)(&info);
        fail(ImageError::Reason::TooLarge, QStringLiteral("記憶體不足，無法讀取 JPEG 圖檔"));
    }
    const bool ok = readPixels(&info, &err, &image, layout);
    // The saved markers belong to the decompressor, so the orientation is read before
    // jpeg_destroy_decompress frees them.
    const int orientation = ok ? exifOrientation(&info) : 1;
    JPEG(jpeg_destroy_decompress)(&info);
    if (!ok)
        failCorrupt("JPEG", QString::fromLocal8Bit(err.message));
    return oriented(image, orientation);
}

QByteArray encodeJpeg(const QImage &source, int quality)
{
    requireLibrary(jpegLibrary(), "JPEG");
    QImage image;
    // Grey pictures stay single-channel and are written as greyscale JPEGs.
    if (source.format() == QImage::Format_Grayscale8) {
        image = source;
    } else if (source.hasAlphaChannel()) {
        // JPEG has no alpha: lay the picture on white, as viewers show it.
        image = QImage(source.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // Premultiplied colour plus (255 - alpha) is the same as blending over white. For example,
        // half-transparent pure red (alpha 128, red 128) becomes red 128 + 127 = 255 and green and
        // blue 0 + 127 = 127.
        const QImage premultiplied = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int a = qAlpha(in[x]);
                out[x] = qRgb(qRed(in[x]) + 255 - a, qGreen(in[x]) + 255 - a, qBlue(in[x]) + 255 - a);
            }
        }
    } else {
        // Every other format is widened to RGB32, so writePixels needs only two input layouts.
        image = source.convertToFormat(QImage::Format_RGB32);
    }
    jpeg_compress_struct info{};
    ErrorManager err;
    info.err = &err.pub;
    installErrors(err);
    Encoded out;
    const bool ok = writePixels(&info, &err, &image, &out, quality);
    JPEG(jpeg_destroy_compress)(&info);
    QByteArray result;
    if (ok)
        result = QByteArray(reinterpret_cast<const char *>(out.buffer), qsizetype(out.size));
    std::free(out.buffer);
    if (!ok)
        fail(ImageError::Reason::WriteFailed,
             QStringLiteral("無法寫入 JPEG 圖檔：%1").arg(QString::fromLocal8Bit(err.message)));
    return result;
}

} // namespace platform::image::detail
