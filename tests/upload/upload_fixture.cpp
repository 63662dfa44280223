/*
 * Test helpers for upload tests: they read back what a probe::DialogScript recorded and write
 * sample files into a Scratch temporary folder. Scratch::picture and Scratch::noisyJpeg build
 * images in memory, encode them, and store them through Scratch::write. The checks at the end look
 * only at the leading bytes or the probed size.
 */
#include "upload_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace uploadtest {

// Keeps the script's call order and takes only "OpenFiles" calls; shownMessages takes every other
// call.
QList<bool> multiSelect(const probe::DialogScript &script)
{
    QList<bool> out;
    for (const probe::Call &call : script.calls())
        if (call.kind == QLatin1String("OpenFiles"))
            out << call.multiSelect;
    return out;
}

QStringList shownMessages(const probe::DialogScript &script)
{
    QStringList out;
    for (const probe::Call &call : script.calls())
        if (call.kind != QLatin1String("OpenFiles"))
            out << call.message;
    return out;
}

QString Scratch::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A failed open or a short write marks the test failed, but the path is still returned, so the
    // test runs on.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QImage twoBlocks(QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), QColor(0xFF, 0x80, 0x00));
    // The right block takes the remainder, so odd widths are fully covered: width 5 gives 2 and 3
    // columns.
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), QColor(0x33, 0x66, 0xCC));
    return image;
}

QString Scratch::picture(const QString &name, QSize size, platform::image::Format format, QImage::Format bmpFormat)
{
    const QImage image = twoBlocks(size);
    // BMP skips our codecs and uses Qt's writer, so converting to bmpFormat first fixes the file's
    // depth.
    if (format != platform::image::Format::Bmp)
        return write(name, platform::image::encode(image, format));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(bmpFormat).save(&buffer, "BMP");
    return write(name, bytes);
}

QString Scratch::noisyJpeg(const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    // A fixed seed gives the same noise, and so the same JPEG bytes, on every run.
    QRandomGenerator random(11);
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = image.scanLine(y);
        // RGB888 uses three bytes per pixel, so this fills exactly the pixel bytes of each
        // scanline.
        for (int x = 0; x < size.width() * 3; ++x)
            line[x] = uchar(random.bounded(256));
    }
    return write(name, platform::image::encode(image, platform::image::Format::Jpeg));
}

QSize pictureSize(const QByteArray &bytes, platform::image::Format format)
{
    return platform::image::probe(bytes, format).size;
}

bool isJpeg(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xD8\xFF");
}

bool isTiff(const QByteArray &bytes)
{
    // Accepts either of the two TIFF byte-order headers.
    return bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4));
}

} // namespace uploadtest
