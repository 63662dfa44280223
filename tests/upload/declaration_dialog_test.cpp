/*
 * Tests TUploadFileDialog, the declaration upload dialog. Files are added through scripted
 * open-file dialogs into a sorted list without duplicates. Types it refuses are skipped with no
 * message, and Execute is true only after confirming. ProcessFile turns a chosen path into the
 * bytes to upload and renames the file through its reference argument. It converts bitmaps to JPEG
 * or TIFF, halves large pictures while cbAutoSize is ticked, and empties the result with a message
 * above the 8 MB limit.
 */
#include "upload_fixture.h"

#include <QFile>
#include <QListWidget>

#include <gtest/gtest.h>

#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/eveditors.h"
#include "library/upload/uploadfile.h"
#include "platform/image/rules.h"
#include "tests/support/probe.h"

using platform::image::Format;
using namespace uploadtest;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(DeclarationUpload, ListsChosenFilesOnceSortedAndSkipsForbiddenOnesSilently)
{
    Scratch scratch;
    const QString b = scratch.write("b.pdf", "b");
    const QString a = scratch.write("a.7z", "a");
    const QString dwg = scratch.write("plan.DWG", "d");
    const QString exe = scratch.write("setup.exe", "e");
    // Only the file choices are scripted: any message fails the test.
    probe::DialogScript script;
    // A path that vanished after it was chosen is not listed either.
    script.files({b, a, dwg, exe, scratch.path("gone.pdf")}).files({b, scratch.write("c.txt", "c")});

    TUploadFileDialog dialog;
    dialog.show();
    probe::settle();
    // Apply stays disabled while the list is empty.
    EXPECT_FALSE(dialog.AcApply->isEnabled());
    probe::trigger(&dialog, QStringLiteral("新增"));
    probe::trigger(&dialog, QStringLiteral("新增"));

    // The two choices give a.7z, b.pdf and c.txt sorted by path, with b.pdf listed once. The
    // drawing, the program and the vanished path are left out with no message.
    EXPECT_EQ(dialog.Files(), (QStringList{a, b, scratch.path("c.txt")}));
    probe::settle();
    EXPECT_TRUE(dialog.AcApply->isEnabled());
    // Delete waits for a selection.
    EXPECT_FALSE(dialog.AcDel->isEnabled());

    dialog.lbFiles->item(0)->setSelected(true);
    dialog.lbFiles->item(2)->setSelected(true);
    probe::settle();
    // Rows 0 and 2 hold a.7z and c.txt, so b.pdf is left.
    probe::trigger(&dialog, QStringLiteral("刪除"));
    EXPECT_EQ(dialog.Files(), QStringList{b});
    // Both open-file calls allowed several files.
    EXPECT_EQ(multiSelect(script), (QList<bool>{true, true}));

    // AllowAnyFile lets the program in, sorted after b.pdf.
    dialog.AllowAnyFile = true;
    script.files({exe});
    probe::trigger(&dialog, QStringLiteral("新增"));
    EXPECT_EQ(dialog.Files(), (QStringList{b, exe}));
}

TEST(DeclarationUpload, ExecuteIsTrueOnlyWhenConfirmed)
{
    Scratch scratch;
    probe::DialogScript script;
    script.files({scratch.write("a.pdf", "a")});
    TUploadFileDialog dialog;
    // A new dialog's defaults are its title, auto-size ticked, an eight-line memo and cancel as
    // the default button.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增"));
    EXPECT_TRUE(dialog.cbAutoSize->isChecked());
    EXPECT_EQ(dialog.edMemo->toPlainText().split('\n').size(), 8);
    EXPECT_TRUE(dialog.bnCancel->isDefault());
    {
        auto guard = probe::whenModal([](QDialog *shown) { probe::trigger(shown, QStringLiteral("取消")); });
        // Cancelling gives false.
        EXPECT_FALSE(dialog.Execute());
    }
    {
        auto guard = probe::whenModal([](QDialog *shown) {
            probe::trigger(shown, QStringLiteral("新增"));
            probe::settle();
            probe::trigger(shown, QStringLiteral("確認上傳"));
        });
        EXPECT_TRUE(dialog.Execute());
    }
    // The confirmed list can still be read after the dialog has closed.
    EXPECT_EQ(dialog.Files(), QStringList{scratch.path("a.pdf")});
}

TEST(DeclarationUpload, ProcessFileConvertsBitmapsAndRenamesByClass)
{
    struct Case {
        const char *file;
        Format format;
        QImage::Format depth;
        const char *renamed;
        bool jpeg; // else TIFF, or unchanged for others
        bool unchanged;
    };
    // True-colour bitmaps become JPEG and palette ones TIFF. JPEG and TIFF files only get the
    // short extension and keep their bytes, and PNG keeps both its name and its bytes.
    const Case cases[] = {
        {"scan.bmp", Format::Bmp, QImage::Format_RGB888, "scan.jpg", true, false},
        {"palette.bmp", Format::Bmp, QImage::Format_Indexed8, "palette.tif", false, false},
        {"photo.jpeg", Format::Jpeg, QImage::Format_RGB888, "photo.jpg", true, true},
        {"scan.TIFF", Format::Tiff, QImage::Format_RGB888, "scan.tif", false, true},
        {"shot.png", Format::Png, QImage::Format_RGB888, "shot.png", false, true},
    };
    Scratch scratch;
    TUploadFileDialog dialog;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = scratch.picture(QString::fromUtf8(c.file), {320, 240}, c.format, c.depth);
        QString name = path;
        // ProcessFile rewrites name in place to the stored file's name.
        const QByteArray bytes = dialog.ProcessFile(name);
        EXPECT_EQ(name, scratch.path(QString::fromUtf8(c.renamed)));
        if (c.unchanged)
            EXPECT_EQ(bytes, readAll(path)) << "small pictures keep their bytes";
        else if (c.jpeg)
            EXPECT_TRUE(isJpeg(bytes));
        else
            EXPECT_TRUE(isTiff(bytes));
    }
}

TEST(DeclarationUpload, LargePicturesAreHalvedUnderOneMebibyteWhileTicked)
{
    Scratch scratch;
    // The noisy 1600x1200 JPEG is over 1.5 MiB.
    const QString path = scratch.noisyJpeg(QStringLiteral("site.jpg"), {1600, 1200});
    const QByteArray original = readAll(path);
    ASSERT_GT(original.size(), 3 * 1'048'576 / 2) << "the picture must really be large";

    TUploadFileDialog dialog;
    QString name = path;
    const QByteArray reduced = dialog.ProcessFile(name);
    EXPECT_LE(reduced.size(), 1'048'576);
    const QSize size = pictureSize(reduced, Format::Jpeg);
    // Each halving divides both sides by two, so one step gives 800x600 and further steps give
    // 400x300 or 200x150, until the result is at most 1 MiB.
    EXPECT_TRUE(size == QSize(800, 600) || size == QSize(400, 300) || size == QSize(200, 150)) << size.width();
    EXPECT_EQ(name, path);

    dialog.show();
    probe::tick(dialog.cbAutoSize, false);
    name = path;
    // Unticked, the file's own bytes come back.
    EXPECT_EQ(dialog.ProcessFile(name), original);
}

TEST(DeclarationUpload, SizeLimitEmptiesTheStreamAndTellsTheUser)
{
    struct Case {
        qint64 bytes;
        bool anySize;
        bool kept;
    };
    // The limit is 8 MiB inclusive: 8,388,608 bytes pass, and one byte more empties the result and
    // shows the message unless AllowAnySize is set.
    const Case cases[] = {
        {8'388'608, false, true},
        {8'388'609, false, false},
        {8'388'609, true, true},
    };
    Scratch scratch;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        TUploadFileDialog dialog;
        dialog.AllowAnySize = c.anySize;
        const QString path = scratch.write(QStringLiteral("big.pdf"), QByteArray(c.bytes, 'p'));
        probe::DialogScript messages;
        if (!c.kept)
            messages.acknowledge();
        QString name = path;
        const QByteArray bytes = dialog.ProcessFile(name);
        EXPECT_EQ(bytes.size(), c.kept ? c.bytes : 0);
        if (!c.kept) {
            EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("檔案:%1大於上傳限制(8MB),取消上傳").arg(path)});
        }
    }
}

TEST(DeclarationUpload, AHugeFileIsRefusedBeforeItIsRead)
{
    Scratch scratch;
    for (const bool anySize : {false, true}) {
        SCOPED_TRACE(anySize);
        // A 5 GiB sparse file is refused even with AllowAnySize, with the same message and empty
        // bytes.
        const QString path = scratch.write(QStringLiteral("huge.tif"), QByteArray());
        QFile file(path);
        ASSERT_TRUE(file.resize(qint64(5) << 30));
        TUploadFileDialog dialog;
        dialog.AllowAnySize = anySize; // no limit on what is stored, but a picture is never this large
        probe::DialogScript messages;
        messages.acknowledge();
        QString name = path;
        EXPECT_TRUE(dialog.ProcessFile(name).isEmpty());
        EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("檔案:%1大於上傳限制(8MB),取消上傳").arg(path)});
        QFile::remove(path);
    }
}

TEST(DeclarationUpload, APictureThatCannotBeDecodedReachesTheCaller)
{
    Scratch scratch;
    TUploadFileDialog dialog;
    for (const char *file : {"broken.bmp", "broken.jpg"}) {
        SCOPED_TRACE(file);
        // A few header bytes and megabytes of filler under picture extensions cannot be decoded,
        // so ImageError reaches the caller instead of the raw bytes.
        QByteArray bytes = QByteArray("BM") + QByteArray(3 * 1'048'576, '\x01');
        if (QByteArray(file).endsWith(".jpg"))
            bytes = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(2 * 1'048'576, '\x02');
        QString name = scratch.write(QString::fromUtf8(file), bytes);
        EXPECT_THROW(dialog.ProcessFile(name), platform::image::ImageError);
    }
}
