#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Picture files made by ImageMagick's convert, so the codecs are checked against another tool.
class PictureFiles
{
public:
    PictureFiles();

    // Runs `convert <args> <name>` in the scratch folder and returns the file's bytes.
    QByteArray make(const QStringList &args, const QString &name);

    // Writes bytes into the scratch folder and returns the path.
    QString write(const QString &name, const QByteArray &bytes);

    // What convert sees in bytes saved as `name`: identify's answer to `format`
    // (e.g. "%w %h", "%[pixel:p{10,10}]").
    QString identify(const QString &name, const QByteArray &bytes, const QString &format);

    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Two colour blocks, left #FF8000 and right #3366CC, in convert's arguments.
QStringList twoBlocks(QSize size);
