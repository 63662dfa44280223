#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <stdexcept>

// The client's picture codecs: JPEG through libjpeg, PNG through libpng, TIFF through libtiff
// (deflate through zlib) and BMP through QtGui. Pictures live in memory as QImage, so the rest
// of the client draws and scales them with Qt.
namespace platform::image {

enum class Format { Jpeg, Png, Tiff, Bmp };

// Largest decoded picture accepted. A hostile or broken header can claim any size; refusing it
// before allocating keeps a small file from exhausting memory.
inline constexpr qint64 kMaxPixels = 100'000'000;

// JPEG quality of re-encoded pictures.
inline constexpr int kJpegQuality = 90;

class ImageError : public std::runtime_error
{
public:
    enum class Reason { Corrupt, TooLarge, MultiPage, Unsupported, WriteFailed };

    ImageError(Reason reason, const QString &message);

    Reason reason() const { return m_reason; }
    QString message() const { return m_message; }

private:
    Reason m_reason;
    QString m_message;
};

// What a file's header says, read without decoding the pixels.
struct PictureInfo {
    QSize size;
    int bitsPerPixel = 0; // as stored: 24 for a true-colour bitmap, 8 for a 256-colour one
    int pages = 1;
    bool alpha = false;
};

// Picture class of an extension, with or without its dot, in any case:
// jpg/jpeg, png, tif/tiff, bmp. Anything else has none.
std::optional<Format> formatForExtension(QString extension);

// Reads the header only; sizes are as stored. Throws ImageError for an unreadable header.
PictureInfo probe(const QByteArray &bytes, Format format);

// Decodes a whole picture. Throws ImageError when the data is corrupt or truncated, when it would
// decode to more than kMaxPixels, and for a TIFF of several pages (one QImage cannot hold them,
// and dropping pages silently would lose a scan's later sheets).
// Alpha is kept where the file has it. A JPEG is turned as its EXIF orientation says (phones
// store portrait photos lying on their side), so its size may differ from probe()'s.
QImage decode(const QByteArray &bytes, Format format);

// Encodes with the codec defaults of this layer. JPEG has no alpha: transparent parts are laid
// on white. Throws ImageError when the picture is null or the codec fails.
QByteArray encode(const QImage &image, Format format);

// Smooth (area-averaging) resize to exactly `size`; grey pictures stay grey.
QImage resized(const QImage &image, QSize size);

} // namespace platform::image
