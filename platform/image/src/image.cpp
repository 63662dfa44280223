/*
 * Sends picture work to the codec functions by format and holds the helpers they share: error
 * raising, lazily opened codec libraries and the pixel-count check. probe, decode and encode each
 * switch on Format and call the matching detail function. encode refuses a null image before any
 * codec runs.
 */
#include "platform/image/image.h"

#include "codecs.h"

namespace platform::image {

ImageError::ImageError(Reason reason, const QString &message)
    : std::runtime_error(message.toStdString()), m_reason(reason), m_message(message)
{}

namespace detail {

void fail(ImageError::Reason reason, const QString &message)
{
    throw ImageError(reason, message);
}

void failCorrupt(const char *format, const QString &detail)
{
    QString message = QStringLiteral("%1 圖檔損毀或不完整").arg(QLatin1String(format));
    // The format name leads a fixed text; a non-empty detail follows after a full-width colon.
    if (!detail.isEmpty())
        message += QStringLiteral("：") + detail;
    fail(ImageError::Reason::Corrupt, message);
}

platform::LazyLibrary &jpegLibrary()
{
    // A function-local static, built on the first call and shared by every later JPEG call.
    static platform::LazyLibrary library(FIRE_JPEG_SONAME);
    return library;
}

platform::LazyLibrary &tiffLibrary()
{
    static platform::LazyLibrary library(FIRE_TIFF_SONAME);
    return library;
}

void requireLibrary(platform::LazyLibrary &library, const char *format)
{
    try {
        // Opening the library and finding one function tells whether the codec is there.
        library.function<void>(format[0] == 'J' ? "jpeg_std_error" : "TIFFClose");
    } catch (const platform::LazyLibraryError &e) {
        fail(ImageError::Reason::Unsupported,
             QStringLiteral("無法處理 %1 圖檔：%2").arg(QLatin1String(format), QString::fromLocal8Bit(e.what())));
    }
}

void checkSize(QSize size, const char *format)
{
    if (size.width() <= 0 || size.height() <= 0)
        failCorrupt(format, QStringLiteral("empty picture"));
    // Computed in 64 bits, so 50000 x 50000 (2.5e9) is compared without overflow. 10000 x 10000
    // equals kMaxPixels exactly and passes.
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > kMaxPixels)
        fail(ImageError::Reason::TooLarge,
             QStringLiteral("%1 圖檔過大（%2 x %3 像素），超過 %4 像素的上限")
                 .arg(QLatin1String(format))
                 .arg(size.width())
                 .arg(size.height())
                 .arg(kMaxPixels));
}

} // namespace detail

std::optional<Format> formatForExtension(QString extension)
{
    // Lower-cases first, then strips one leading dot: ".JPEG" gives Jpeg, while "..jpg" gives
    // none.
    extension = extension.toLower();
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    if (extension == u"jpg" || extension == u"jpeg")
        return Format::Jpeg;
    if (extension == u"png")
        return Format::Png;
    if (extension == u"tif" || extension == u"tiff")
        return Format::Tiff;
    if (extension == u"bmp")
        return Format::Bmp;
    return std::nullopt;
}

PictureInfo probe(const QByteArray &bytes, Format format)
{
    switch (format) {
    case Format::Jpeg:
        return detail::probeJpeg(bytes);
    case Format::Png:
        return detail::probePng(bytes);
    case Format::Tiff:
        return detail::probeTiff(bytes);
    case Format::Bmp:
        return detail::probeBmp(bytes);
    }
    // Reached only by a value outside the four enumerators.
    Q_UNREACHABLE();
}

QImage decode(const QByteArray &bytes, Format format)
{
    switch (format) {
    case Format::Jpeg:
        return detail::decodeJpeg(bytes);
    case Format::Png:
        return detail::decodePng(bytes);
    case Format::Tiff:
        return detail::decodeTiff(bytes);
    case Format::Bmp:
        return detail::decodeBmp(bytes);
    }
    Q_UNREACHABLE();
}

QByteArray encode(const QImage &image, Format format)
{
    if (image.isNull())
        detail::fail(ImageError::Reason::WriteFailed, QStringLiteral("沒有圖像可以寫入"));
    switch (format) {
    case Format::Jpeg:
        return detail::encodeJpeg(image, kJpegQuality);
    case Format::Png:
        return detail::encodePng(image);
    case Format::Tiff:
        return detail::encodeTiff(image);
    case Format::Bmp:
        return detail::encodeBmp(image);
    }
    Q_UNREACHABLE();
}

QImage resized(const QImage &image, QSize size)
{
    // When the size already matches, the input comes back as it is.
    if (image.size() == size)
        return image;
    QImage result = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Smooth scaling can return a grey picture in another format, so it is converted back to
    // Grayscale8.
    if (image.format() == QImage::Format_Grayscale8 && result.format() != QImage::Format_Grayscale8)
        result = result.convertToFormat(QImage::Format_Grayscale8);
    return result;
}

} // namespace platform::image
