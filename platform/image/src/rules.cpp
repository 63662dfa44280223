/*
 * Applies the picture rules for filing and declaration: it picks the format from the extension,
 * decodes the picture, may shrink it, and encodes it again. reencodeForFiling never lets an
 * ImageError or bad_alloc escape. processForDeclaration lets them propagate, and it turns BMP into
 * JPEG or TIFF.
 */
#include "platform/image/rules.h"

#include <algorithm>
#include <new>

namespace platform::image {
namespace {

// Index of the extension's dot in a path, or -1 when the file name has none.
qsizetype extensionDot(const QString &path)
{
    // A dot before the last '/', '\\' or ':' belongs to a folder or drive. For "a.b/c", dot is 1
    // and folder is 3, so the result is -1.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype folder = std::max(
        {path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':'))});
    return dot > folder ? dot : -1;
}

QString extensionOf(Format format)
{
    switch (format) {
    case Format::Jpeg:
        return QStringLiteral("jpg");
    case Format::Png:
        return QStringLiteral("png");
    case Format::Tiff:
        return QStringLiteral("tif");
    case Format::Bmp:
        return QStringLiteral("bmp");
    }
    Q_UNREACHABLE();
}

bool isMultiPageTiff(const QByteArray &bytes)
{
    try {
        return probe(bytes, Format::Tiff).pages > 1;
    } catch (const ImageError &) {
        return false; // the decode below reports what is wrong with it
    }
}

} // namespace

QSize limitedSize(QSize size, int maxSide)
{
    const qint64 w = size.width();
    const qint64 h = size.height();
    // The maths is 64-bit so that h * maxSide cannot overflow. With maxSide 2000, 4000x1000 gives
    // 2000x500, and 5000x2 gives 0 for the short side, which is raised to 1.
    if (std::max(w, h) <= maxSide)
        return size;
    // A very thin strip would round to zero, which is no picture at all: keep one pixel.
    if (w >= h)
        return QSize(maxSide, int(std::max<qint64>(1, h * maxSide / w)));
    return QSize(int(std::max<qint64>(1, w * maxSide / h)), maxSide);
}

QString normalizedExtension(const QString &extension)
{
    QString ext = extension.toLower();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext == u"jpeg")
        return QStringLiteral("jpg");
    if (ext == u"tiff")
        return QStringLiteral("tif");
    return ext;
}

bool exceedsMebibytes(qint64 bytes, int mebibytes)
{
    // The test is strictly greater, so exactly 2,097,152 bytes does not exceed 2.
    return bytes > qint64(mebibytes) * 1'048'576;
}

qint64 largestFileToRead(const QString &extension, int limitMebibytes)
{
    // Zero or less means there is no configured limit. Extensions of a known picture format get at
    // least kLargestPictureFile.
    if (limitMebibytes <= 0)
        return kLargestPictureFile;
    const qint64 limit = qint64(limitMebibytes) * 1'048'576;
    if (formatForExtension(extension))
        return std::max(limit, kLargestPictureFile);
    return limit;
}

ReencodedPicture reencodeForFiling(const QByteArray &file, const QString &extension, bool limitSide)
{
    const std::optional<Format> format = formatForExtension(extension);
    // An extension with a leading dot passes through unconverted, even when its format is known.
    if (!format || extension.startsWith(QLatin1Char('.')))
        return {file, extension, {}};
    try {
        QImage picture = decode(file, *format);
        if (limitSide)
            picture = resized(picture, limitedSize(picture.size()));
        // BMP is filed as JPEG with a matching extension. Other formats keep both their format and
        // the caller's extension.
        const Format target = *format == Format::Bmp ? Format::Jpeg : *format;
        return {encode(picture, target), *format == Format::Bmp ? extensionOf(target) : extension, {}};
    } catch (const ImageError &e) {
        return {file, extension, e.message()};
    } catch (const std::bad_alloc &) {
        return {file, extension, QStringLiteral("記憶體不足，圖檔未轉換")};
    }
}

ProcessedPicture processForDeclaration(const QByteArray &file, const QString &fileName, bool autoSize)
{
    const qsizetype dot = extensionDot(fileName);
    const std::optional<Format> format = dot < 0 ? std::nullopt : formatForExtension(fileName.mid(dot).toLower());
    if (!format)
        return {file, fileName};

    Format kind = *format;
    QByteArray bytes = file;
    QImage picture;
    if (kind == Format::Bmp) {
        const PictureInfo info = probe(file, Format::Bmp);
        picture = decode(file, Format::Bmp);
        // 24-bit BMP becomes JPEG and any other depth becomes TIFF. The decoded picture is kept,
        // so the resize below does not decode it again.
        kind = info.bitsPerPixel == 24 ? Format::Jpeg : Format::Tiff;
        bytes = encode(picture, kind);
    }

    // Multi-page TIFFs keep their size, because decodeTiff refuses them.
    if (autoSize && bytes.size() > kAutoSizeBytes && !(kind == Format::Tiff && isMultiPageTiff(bytes))) {
        if (picture.isNull())
            picture = decode(bytes, kind);
        // Each pass halves both sides and re-encodes, so 3000x2000 becomes 1500x1000 and then
        // 750x500. The loop stops once the bytes fit or a side reaches 1, so the result can still
        // exceed kAutoSizeBytes.
        while (bytes.size() > kAutoSizeBytes && picture.width() > 1 && picture.height() > 1) {
            picture = resized(picture, QSize(std::max(1, picture.width() / 2), std::max(1, picture.height() / 2)));
            bytes = encode(picture, kind);
        }
    }
    // left(dot + 1) keeps the name through its dot, so a 24-bit "scan.bmp" comes back as
    // "scan.jpg".
    return {bytes, fileName.left(dot + 1) + extensionOf(kind)};
}

} // namespace platform::image
