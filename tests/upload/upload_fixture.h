#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/image/image.h"
#include "tests/support/probe.h"

namespace uploadtest {

// What the upload dialogs asked through probe::DialogScript: whether each open-files dialog
// allowed several files, and the messages shown apart from the file choices, in order.
QList<bool> multiSelect(const probe::DialogScript &script);
QStringList shownMessages(const probe::DialogScript &script);

// A scratch folder with files made for one test.
class Scratch
{
public:
    QString write(const QString &name, const QByteArray &bytes);
    // A picture of `size` saved as `name` in `format` by our codecs (BMP: `bmpFormat` decides the
    // depth, RGB888 for a 24-bit file and Indexed8 for a 256-colour one).
    QString picture(const QString &name, QSize size, platform::image::Format format,
                    QImage::Format bmpFormat = QImage::Format_RGB888);
    // Pixels that compress badly, so byte thresholds are really crossed.
    QString noisyJpeg(const QString &name, QSize size);
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

QImage twoBlocks(QSize size);
QSize pictureSize(const QByteArray &bytes, platform::image::Format format);
bool isJpeg(const QByteArray &bytes);
bool isTiff(const QByteArray &bytes);

} // namespace uploadtest
