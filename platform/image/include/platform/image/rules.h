#pragma once

#include "platform/image/image.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// How attachment pictures are reduced before upload. Pure functions over bytes, so both upload
// dialogs call them and tests check them without a window.
namespace platform::image {

// Longest side kept by the "圖檔最大長寬限制" option.
inline constexpr int kMaxSide = 2048;

// Pictures above this many bytes are halved by the "自動降低解析度" option.
inline constexpr qint64 kAutoSizeBytes = 1'048'576;

// A size with its longer side cut to maxSide, the other side by integer division toward zero
// (4000 x 3000 -> 2048 x 1536, 1000 x 5000 -> 409 x 2048). Width wins a tie. Sizes whose longer
// side is maxSide or less come back unchanged.
QSize limitedSize(QSize size, int maxSide = kMaxSide);

// An attachment's extension as the upload lists keep it: lower case, without dot, "jpeg" written
// "jpg" and "tiff" written "tif".
QString normalizedExtension(const QString &extension);

// True when a file of `bytes` is over a limit of `mebibytes` MiB ("more than", so exactly the
// limit passes).
bool exceedsMebibytes(qint64 bytes, int mebibytes);

// No picture that decodes within kMaxPixels takes more bytes than this, uncompressed at 64 bits
// a pixel: a larger file is refused before it is read.
inline constexpr qint64 kLargestPictureFile = 8 * kMaxPixels;

// The most bytes an attachment file may have to be read at all, checked before reading: a
// picture may shrink below the upload limit once reduced, so it may be up to
// kLargestPictureFile (or the limit, when larger); any other file is stored as it is, so the
// upload limit of `limitMebibytes` MiB holds for it already. A limit of 0 or less means none,
// and the picture bound is used for every file.
qint64 largestFileToRead(const QString &extension, int limitMebibytes);

// The picture of one attachment as the filing upload dialogs store it.
struct ReencodedPicture {
    QByteArray bytes;  // what to store
    QString extension; // lower case, no dot: "jpg" for a former bitmap, else unchanged
    QString error;     // why the file was stored unchanged; empty when it was re-encoded
};

// For the filing upload dialogs: `extension` is lower case without dot, already "jpg"/"tif" for
// "jpeg"/"tiff". jpg, png and tif are decoded, cut to kMaxSide when `limitSide` is set, and saved
// again in their own format; a bmp becomes a JPEG of the same size. Other extensions, and any
// picture that cannot be read, scaled or saved (corrupt, too large, several TIFF pages), come
// back unchanged.
ReencodedPicture reencodeForFiling(const QByteArray &file, const QString &extension, bool limitSide);

// The contents of one attachment as the declaration upload dialog stores it.
struct ProcessedPicture {
    QByteArray bytes;
    QString fileName; // the given name with its extension following the picture's class
};

// For the declaration upload dialog, by the lower-case extension of `fileName`:
// a bmp is always re-encoded (24-bit colour to JPEG, any other depth to TIFF); then, when
// `autoSize` is set and the picture is over kAutoSizeBytes, it is halved and saved again until it
// is not, or until a side is one pixel; finally the name's extension follows the class
// (".jpg", ".png", ".tif"). Pictures at or under the threshold keep their bytes; other files pass
// unchanged. A TIFF of several pages is never reduced (every page is kept).
// Throws ImageError when a picture that has to be decoded cannot be.
ProcessedPicture processForDeclaration(const QByteArray &file, const QString &fileName, bool autoSize);

} // namespace platform::image
