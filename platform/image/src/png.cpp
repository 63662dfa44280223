// PNG through libpng's simplified API, which catches libpng's longjmp errors itself and reports
// them in png_image::message, so no jump crosses our code.
#include "codecs.h"

#include <cstring>
#include <vector>

#include <png.h>

namespace platform::image::detail {
namespace {

// Frees the control structure however we leave.
struct ImageGuard {
    png_image *image;
    ~ImageGuard() { png_image_free(image); }
};

png_image beginRead(const QByteArray &bytes)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.constData(), size_t(bytes.size()))) {
        const QString detail = QString::fromLatin1(image.message);
        png_image_free(&image);
        failCorrupt("PNG", detail);
    }
    return image;
}

} // namespace

PictureInfo probePng(const QByteArray &bytes)
{
    png_image image = beginRead(bytes);
    ImageGuard guard{&image};
    PictureInfo info;
    info.size = QSize(int(image.width), int(image.height));
    info.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    info.bitsPerPixel = int(PNG_IMAGE_PIXEL_CHANNELS(image.format)) * 8;
    return info;
}

QImage decodePng(const QByteArray &bytes)
{
    png_image image = beginRead(bytes);
    ImageGuard guard{&image};
    const QSize size(int(image.width), int(image.height));
    checkSize(size, "PNG");

    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const bool gray = (image.format & PNG_FORMAT_FLAG_COLOR) == 0 && !alpha;
    QImage result;
    if (gray) {
        image.format = PNG_FORMAT_GRAY;
        result = QImage(size, QImage::Format_Grayscale8);
    } else {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        image.format = PNG_FORMAT_BGRA; // QImage::Format_ARGB32 in memory
#else
        image.format = PNG_FORMAT_ARGB;
#endif
        // Opaque pictures get alpha 255 from libpng, which is what Format_RGB32 expects.
        result = QImage(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    if (result.isNull())
        fail(ImageError::Reason::TooLarge, QStringLiteral("記憶體不足，無法讀取 PNG 圖檔"));
    if (!png_image_finish_read(&image, nullptr, result.bits(), png_int_32(result.bytesPerLine()), nullptr))
        failCorrupt("PNG", QString::fromLatin1(image.message));
    return result;
}

QByteArray encodePng(const QImage &source)
{
    QImage pixels;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(source.width());
    image.height = png_uint_32(source.height());
    if (source.format() == QImage::Format_Grayscale8) {
        pixels = source;
        image.format = PNG_FORMAT_GRAY;
    } else {
        const bool alpha = source.hasAlphaChannel();
        pixels = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    }
    ImageGuard guard{&image};
    // One pass into a buffer of the largest possible size: asking libpng for the size first
    // would compress the picture twice.
    const png_int_32 stride = png_int_32(pixels.bytesPerLine());
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.constBits(), stride, nullptr))
        fail(ImageError::Reason::WriteFailed,
             QStringLiteral("無法寫入 PNG 圖檔：%1").arg(QString::fromLatin1(image.message)));
    out.truncate(qsizetype(size));
    return out;
}

} // namespace platform::image::detail
