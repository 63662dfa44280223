/*
 * Builds test pictures with ImageMagick's convert inside a QTemporaryDir, and asks its identify
 * what it sees in bytes the codecs made. Both tools go through run, which turns a failed, crashed
 * or timed-out command into a non-fatal test failure and an empty string, so the test carries on
 * and fails at its own checks. identify first saves the bytes with write, so the tool reads them
 * under the name's extension.
 */
#include "picture_files.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Waits at most 120,000 ms. The output is trimmed, so "300x200\n" compares equal to "300x200".
QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(u' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString()
                      << process.errorString().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

PictureFiles::PictureFiles()
{
    EXPECT_TRUE(m_dir.isValid());
}

QByteArray PictureFiles::make(const QStringList &args, const QString &name)
{
    // The target path goes last, where convert takes its output file. If convert fails, the open
    // below fails too and readAll gives an empty array.
    run(QStringLiteral("convert"), args + QStringList{path(name)});
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "convert made no " << name.toStdString();
    return file.readAll();
}

QString PictureFiles::write(const QString &name, const QByteArray &bytes)
{
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return file.fileName();
}

QString PictureFiles::identify(const QString &name, const QByteArray &bytes, const QString &format)
{
    return run(QStringLiteral("identify"), {QStringLiteral("-format"), format, write(name, bytes)});
}

// For 100x50 the rectangle runs from 0,0 to 49,49, which leaves the blue background showing from
// column 50 on.
QStringList twoBlocks(QSize size)
{
    return {QStringLiteral("-size"),
            QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
            QStringLiteral("xc:#3366CC"),
            QStringLiteral("-fill"),
            QStringLiteral("#FF8000"),
            QStringLiteral("-draw"),
            QStringLiteral("rectangle 0,0 %1,%2").arg(size.width() / 2 - 1).arg(size.height() - 1)};
}
