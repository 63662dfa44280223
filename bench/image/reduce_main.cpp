// Reduces one JPEG photo as the filing upload dialogs do: longer side to 2048, saved again.
// The benchmark runs it as a whole process beside ImageMagick's convert.
#include "platform/image/rules.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s in.jpg out.jpg\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot open the files\n");
        return 1;
    }
    const platform::image::ReencodedPicture picture =
        platform::image::reencodeForFiling(in.readAll(), QStringLiteral("jpg"), true);
    if (!picture.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(picture.error));
        return 1;
    }
    if (out.write(picture.bytes) != picture.bytes.size() || !out.flush()) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
