// Opens two copies with an opener that always succeeds, prints their paths and returns from main.
#include "library/files.h"

#include <QFile>

#include <cstdio>

int main()
{
    SetTempFileOpener([](const QString &) { return true; }, std::chrono::milliseconds(0));
    for (const char *name : {"申請書.pdf", "photo.jpg"}) {
        if (!OpenBlobAsTempFile(QByteArray("contents"), QString::fromUtf8(name)))
            return 1;
    }
    for (const QString &path : TempFileList())
        std::printf("%s %d\n", qPrintable(path), int(QFile::exists(path)));
    return 0;
}
