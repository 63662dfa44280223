#pragma once

#include "platform/image/image.h"
#include "platform/lazylibrary.h"

// One file per library; image.cpp dispatches by format.
namespace platform::image::detail {

[[noreturn]] void fail(ImageError::Reason reason, const QString &message);
[[noreturn]] void failCorrupt(const char *format, const QString &detail);

// libjpeg and libtiff (with the codecs under it) are opened when the first picture of their
// kind is read or written, not when the program starts.
platform::LazyLibrary &jpegLibrary();
platform::LazyLibrary &tiffLibrary();
// Raises ImageError (Unsupported) when the codec library cannot be loaded.
void requireLibrary(platform::LazyLibrary &library, const char *format);

// Refuses a header whose picture would exceed kMaxPixels (or has no pixels at all).
void checkSize(QSize size, const char *format);

PictureInfo probeJpeg(const QByteArray &bytes);
QImage decodeJpeg(const QByteArray &bytes);
QByteArray encodeJpeg(const QImage &image, int quality);

PictureInfo probePng(const QByteArray &bytes);
QImage decodePng(const QByteArray &bytes);
QByteArray encodePng(const QImage &image);

PictureInfo probeTiff(const QByteArray &bytes);
QImage decodeTiff(const QByteArray &bytes);
QByteArray encodeTiff(const QImage &image);

PictureInfo probeBmp(const QByteArray &bytes);
QImage decodeBmp(const QByteArray &bytes);
QByteArray encodeBmp(const QImage &image);

} // namespace platform::image::detail
