// BMP through QtGui's built-in reader and writer. The header is read here first: the upload rules
// need the stored bit depth (QImage widens 24-bit pictures to 32), the pixel limit must be
// checked before Qt allocates, and a file cut short must not pass as a picture.
#include "codecs.h"

#include <QBuffer>

#include <cstdlib>

namespace platform::image::detail {
namespace {

quint32 u32(const QByteArray &b, int at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 u16(const QByteArray &b, int at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    return quint16(p[0] | p[1] << 8);
}

struct Header {
    PictureInfo info;
    quint32 pixelOffset = 0;
    quint32 compression = 0;
};

constexpr quint32 kUncompressed = 0; // BI_RGB
constexpr quint32 kBitFields = 3;    // BI_BITFIELDS

Header readBmpHeader(const QByteArray &bytes)
{
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        failCorrupt("BMP", QStringLiteral("not a bitmap file"));
    Header h;
    h.pixelOffset = u32(bytes, 10);
    const quint32 dibSize = u32(bytes, 14);
    qint64 width = 0, height = 0;
    if (dibSize == 12) { // OS/2 core header
        width = u16(bytes, 18);
        height = u16(bytes, 20);
        h.info.bitsPerPixel = u16(bytes, 24);
    } else if (dibSize >= 40 && bytes.size() >= 14 + 40) {
        width = qint32(u32(bytes, 18));
        height = qint32(u32(bytes, 22));
        h.info.bitsPerPixel = u16(bytes, 28);
        h.compression = u32(bytes, 30);
    } else {
        failCorrupt("BMP", QStringLiteral("unknown header"));
    }
    height = std::llabs(height); // negative: stored top-down
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        failCorrupt("BMP", QStringLiteral("bad size %1 x %2").arg(width).arg(height));
    h.info.size = QSize(int(width), int(height));
    h.info.alpha = h.info.bitsPerPixel == 32;
    return h;
}

} // namespace

PictureInfo probeBmp(const QByteArray &bytes)
{
    return readBmpHeader(bytes).info;
}

QImage decodeBmp(const QByteArray &bytes)
{
    const Header h = readBmpHeader(bytes);
    checkSize(h.info.size, "BMP");
    if (h.compression == kUncompressed || h.compression == kBitFields) {
        const qint64 stride = (qint64(h.info.size.width()) * h.info.bitsPerPixel + 31) / 32 * 4;
        if (qint64(h.pixelOffset) + stride * h.info.size.height() > bytes.size())
            failCorrupt("BMP", QStringLiteral("file ends before its pixels"));
    }
    QImage image = QImage::fromData(bytes, "BMP");
    if (image.isNull())
        failCorrupt("BMP", QStringLiteral("unreadable pixels"));
    return image;
}

QByteArray encodeBmp(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "BMP"))
        fail(ImageError::Reason::WriteFailed, QStringLiteral("無法寫入 BMP 圖檔"));
    return out;
}

} // namespace platform::image::detail
