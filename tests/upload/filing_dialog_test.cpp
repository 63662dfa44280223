/*
 * Tests TFileUploadDialog and its kind variants as the filing modules use them. AddFile refuses
 * forbidden extensions by throwing EvException and refuses files over FMaxFileSize mebibytes with
 * a message. It rescales and re-encodes pictures, and stores the base name, short extension and
 * bytes in a cdFiles record. The add action stops a selection at the first forbidden file. Names
 * are shortened to MaxFileNameLength bytes for the caller, and confirming posts an open edit and
 * checks each row. Most tests call PrepareExecute and show the dialog; the rest go through Execute
 * with probe::whenModal and scripted file choices and messages.
 */
#include "upload_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <gtest/gtest.h>

#include "library/ui/editors/evedits.h"
#include "library/ui/evaction.h"
#include "library/ui/eveditors.h"
#include "library/ui/everror.h"
#include "library/ui/grids/evgrid.h"
#include "library/upload/fileupload.h"
#include "library/upload/kinditems.h"
#include "library/upload/opendialog.h"
#include "platform/image/rules.h"
#include "tests/support/probe.h"

using platform::image::Format;
using namespace uploadtest;

namespace {

// The fire-prevention attachments dialog as its module makes it: the limit raised to 15 and the
// hint extended in the subclass's constructor, which runs before the dialog is built.
class FireAttachmentsDialog : public TFileUploadWithImageComboDialog
{
public:
    // Sets the limit to 15 and hides the kind column. The hint is read through GetUploadHint after
    // this body has run, as the hint test's 15 shows.
    FireAttachmentsDialog(TevEditRepositoryImageComboBoxItem *kinds, QString code)
        : TFileUploadWithImageComboDialog(kinds), FCode(std::move(code))
    {
        FMaxFileSize = 15;
        FHideKind = true;
    }

    QString GetUploadHint() override
    {
        QString hint = QStringLiteral("(1)多頁附件請掃描成pdf檔案，單檔大小限制") + QString::number(FMaxFileSize)
            + QStringLiteral("M，掃描解析度請調整成100dpi。\n(2)檔名可自由編輯修改。");
        // The third hint line is added only when a code was given.
        if (!FCode.isEmpty())
            hint += QStringLiteral("\n(3)應上傳附件【") + FCode + QStringLiteral("】。");
        return hint;
    }

    QString FCode;
};

// Readies the dialog without Execute's modal loop, so tests can call AddFile and trigger its
// actions directly.
std::unique_ptr<TFileUploadDialog> preparedDialog()
{
    auto dialog = EvNew<TFileUploadDialog>();
    dialog->PrepareExecute();
    dialog->show(); // a user can only press what is shown
    return dialog;
}

// Walks the cursor over every record, leaving it on the last one, and returns the field's text for
// each row.
QStringList column(TFileUploadDialog &dialog, const QString &field)
{
    QStringList values;
    for (int row = 0; row < dialog.cdFiles->recordCount(); ++row) {
        dialog.cdFiles->moveTo(row);
        values.append(dialog.cdFiles->fieldByName(field).asString());
    }
    return values;
}

} // namespace

TEST(FilingUpload, ForbiddenExtensionsAreRefusedByName)
{
    struct Case {
        const char *file;
        bool refused;
        const char *message;
    };
    // The 14 extensions refused here match ExcludeExt's 14 entries. Case does not matter, since
    // RUN.BAT gives "bat". Only the last suffix counts, and a name without one is accepted.
    const Case cases[] = {
        {"setup.exe", true, "系統禁止上傳:exe"},
        {"a.com", true, "系統禁止上傳:com"},
        {"a.bin", true, "系統禁止上傳:bin"},
        {"a.dll", true, "系統禁止上傳:dll"},
        {"a.lnk", true, "系統禁止上傳:lnk"},
        {"RUN.BAT", true, "系統禁止上傳:bat"},
        {"a.zip", true, "系統禁止上傳:zip"},
        {"a.rar", true, "系統禁止上傳:rar"},
        {"a.arj", true, "系統禁止上傳:arj"},
        {"a.lha", true, "系統禁止上傳:lha"},
        {"a.uc2", true, "系統禁止上傳:uc2"},
        {"a.ace", true, "系統禁止上傳:ace"},
        {"a.tar", true, "系統禁止上傳:tar"},
        {"a.7z", true, "系統禁止上傳:7z"},
        // Drawings are refused only by the declaration dialog; the last extension alone counts.
        {"plan.dwg", false, ""},
        {"backup.zip.pdf", false, ""},
        {"notes.txt", false, ""},
        {"noextension", false, ""},
    };
    Scratch scratch;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        auto dialog = preparedDialog();
        const QString path = scratch.write(QString::fromUtf8(c.file), "content");
        if (c.refused) {
            // A refused file throws EvException with the extension in its message and adds no
            // record.
            try {
                dialog->AddFile(path);
                ADD_FAILURE() << "accepted";
            } catch (const EvException &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            }
            EXPECT_EQ(dialog->cdFiles->recordCount(), 0);
        } else {
            dialog->AddFile(path);
            EXPECT_EQ(dialog->cdFiles->recordCount(), 1);
            // An accepted file's bytes are stored unchanged.
            EXPECT_EQ(dialog->fBlobFile->asBytes(), QByteArray("content"));
        }
    }
}

TEST(FilingUpload, AForbiddenFileEndsTheSelectionWithItsMessage)
{
    Scratch scratch;
    probe::DialogScript messages;
    // The second of three chosen files is forbidden, and one message is acknowledged.
    messages.files({scratch.write("a.pdf", "a"), scratch.write("b.7z", "b"), scratch.write("c.pdf", "c")})
        .acknowledge();
    auto dialog = preparedDialog();

    probe::trigger(dialog.get(), QStringLiteral("新增"));

    // a.pdf was stored under base name "a", and c.pdf was never reached.
    EXPECT_EQ(column(*dialog, "FILENAME"), QStringList{"a"});
    EXPECT_EQ(shownMessages(messages), QStringList{"系統禁止上傳:7z"});
    // The add action asked for several files, once.
    EXPECT_EQ(multiSelect(messages), QList<bool>{true});
}

TEST(FilingUpload, SizeLimitIsMoreThanTheMebibytes)
{
    struct Case {
        const char *name;
        int limit; // 0: the plain dialog's default
        qint64 bytes;
        bool kept;
    };
    // The limit is inclusive: exactly N MiB is kept and one byte more is refused. For example, 15
    // × 1,048,576 = 15,728,640 passes the fire-prevention dialog and 15,728,641 does not.
    const Case cases[] = {
        {"plain dialog at 8 MiB", 0, 8'388'608, true},
        {"plain dialog one byte over", 0, 8'388'609, false},
        {"fire-prevention dialog at 15 MiB", 15, 15'728'640, true},
        {"fire-prevention dialog one byte over", 15, 15'728'641, false},
        {"fire-prevention dialog takes what the plain one refuses", 15, 8'388'609, true},
    };
    Scratch scratch;
    TevEditRepositoryImageComboBoxItem kinds;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TFileUploadDialog> dialog;
        if (c.limit)
            dialog = EvNew<FireAttachmentsDialog>(&kinds, QString());
        else
            dialog = EvNew<TFileUploadDialog>();
        dialog->PrepareExecute();
        const QString path = scratch.write(QStringLiteral("scan.pdf"), QByteArray(c.bytes, '\x25'));
        probe::DialogScript messages;
        if (!c.kept)
            messages.acknowledge();

        dialog->AddFile(path);

        EXPECT_EQ(dialog->cdFiles->recordCount(), c.kept ? 1 : 0);
        if (!c.kept) {
            // The message names the path and the limit in MiB, 8 for the plain dialog.
            const int n = c.limit ? c.limit : 8;
            EXPECT_EQ(messages.messages(),
                      QStringList{QStringLiteral("檔案:%1大於上傳限制%2M,取消上傳").arg(path).arg(n)});
        }
    }
}

// A file far beyond anything the dialog could store is refused by its size, before it is read:
// a sparse file of several gibibytes takes no disk and would take that much memory.
TEST(FilingUpload, AHugeFileIsRefusedBeforeItIsRead)
{
    Scratch scratch;
    for (const char *name : {"huge.pdf", "huge.jpg"}) {
        SCOPED_TRACE(name);
        const QString path = scratch.write(QString::fromLatin1(name), QByteArray());
        QFile file(path);
        // resize makes a 5 GiB sparse file, which is refused by its size without being read.
        ASSERT_TRUE(file.resize(qint64(5) << 30));
        auto dialog = EvNew<TFileUploadDialog>();
        dialog->PrepareExecute();
        probe::DialogScript messages;
        messages.acknowledge();
        dialog->AddFile(path);
        EXPECT_EQ(dialog->cdFiles->recordCount(), 0);
        EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("檔案:%1大於上傳限制8M,取消上傳").arg(path)});
        QFile::remove(path);
    }
    // The bound for reading is not the upload limit for pictures, which may still shrink under it.
    EXPECT_EQ(platform::image::largestFileToRead(QStringLiteral("pdf"), 8), 8 * 1'048'576);
    EXPECT_EQ(platform::image::largestFileToRead(QStringLiteral("JPG"), 8), platform::image::kLargestPictureFile);
}

TEST(FilingUpload, PicturesAreCutTo2048OnTheLongerSideAndReencoded)
{
    struct Case {
        const char *file;
        QSize size;
        Format format;
        bool limit;
        QSize stored;
        const char *ext;
    };
    // The longer side is scaled to 2048 with the ratio kept. 4000x3000 gives 2048x1536, 1000x5000
    // gives 409.6 cut to 409 by 2048, and 3000x1000 gives 2048x682. A side already at 2048 stays,
    // bitmaps become JPEG, and unticking cbMaxWidth keeps the size.
    const Case cases[] = {
        {"PHOTO.JPEG", {4000, 3000}, Format::Jpeg, true, {2048, 1536}, "jpg"},
        {"square.png", {3000, 3000}, Format::Png, true, {2048, 2048}, "png"},
        {"tall.tiff", {1000, 5000}, Format::Tiff, true, {409, 2048}, "tif"},
        {"strip.jpg", {2048, 100}, Format::Jpeg, true, {2048, 100}, "jpg"},
        {"unticked.jpg", {4000, 3000}, Format::Jpeg, false, {4000, 3000}, "jpg"},
        {"screen.bmp", {3000, 1000}, Format::Bmp, true, {2048, 682}, "jpg"},
    };
    Scratch scratch;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        auto dialog = preparedDialog();
        if (!c.limit)
            probe::tick(dialog->cbMaxWidth, false);
        const QString path = scratch.picture(QString::fromUtf8(c.file), c.size, c.format);

        dialog->AddFile(path);

        ASSERT_EQ(dialog->cdFiles->recordCount(), 1);
        const QString ext = QString::fromUtf8(c.ext);
        // Extensions are stored lower case and short: JPEG as jpg, tiff as tif.
        EXPECT_EQ(dialog->FFile_Ext->asString(), ext);
        // The stored name is the part before the last suffix, PHOTO for PHOTO.JPEG.
        EXPECT_EQ(dialog->fFileName->asString(), QFileInfo(path).completeBaseName());
        const QByteArray stored = dialog->fBlobFile->asBytes();
        EXPECT_EQ(pictureSize(stored, *platform::image::formatForExtension(ext)), c.stored);
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        // Even the 2048x100 strip and the unticked 4000x3000 picture are saved again.
        EXPECT_NE(stored, original.readAll()) << "saved again even when not scaled";
    }
}

TEST(FilingUpload, BitmapsOfAnyDepthBecomeJpegAndBrokenPicturesAreStoredUnchanged)
{
    Scratch scratch;
    struct Case {
        const char *file;
        QImage::Format depth;
    };
    for (const Case c :
         {Case{"true-colour.bmp", QImage::Format_RGB888}, Case{"palette.bmp", QImage::Format_Indexed8}}) {
        SCOPED_TRACE(c.file);
        auto dialog = preparedDialog();
        dialog->AddFile(scratch.picture(QString::fromUtf8(c.file), {300, 200}, Format::Bmp, c.depth));
        EXPECT_EQ(dialog->FFile_Ext->asString(), QStringLiteral("jpg"));
        EXPECT_TRUE(isJpeg(dialog->fBlobFile->asBytes()));
        // GetFileName carries the new extension, so palette.bmp becomes palette.jpg.
        EXPECT_EQ(dialog->GetFileName(), QString::fromUtf8(c.file).replace(".bmp", ".jpg"));
    }

    QByteArray truncated = platform::image::encode(twoBlocks({400, 300}), Format::Jpeg);
    // A third of a valid JPEG cannot be decoded. Such files and non-picture bytes are stored
    // unchanged with their own suffix.
    truncated.truncate(truncated.size() / 3);
    for (const char *name : {"broken.jpg", "broken.png", "broken.bmp"}) {
        SCOPED_TRACE(name);
        auto dialog = preparedDialog();
        const QByteArray bytes = QByteArray(name) == "broken.jpg" ? truncated : QByteArray("not a picture");
        dialog->AddFile(scratch.write(QString::fromUtf8(name), bytes));
        EXPECT_EQ(dialog->fBlobFile->asBytes(), bytes);
        EXPECT_EQ(dialog->FFile_Ext->asString(), QFileInfo(QString::fromUtf8(name)).suffix());
    }
}

TEST(FilingUpload, NamesAreMadeSafeAndShortenedForTheCaller)
{
    Scratch scratch;
    auto dialog = preparedDialog();
    // A name the file system allows but the server's code page lacks a character of.
    dialog->AddFile(scratch.write(QStringLiteral("消防設備\u00E9圖說.PDF"), "x"));
    // The é is dropped, the rest is kept, and PDF is lowered.
    EXPECT_EQ(dialog->fFileName->asString(), QStringLiteral("消防設備圖說"));
    EXPECT_EQ(dialog->FFile_Ext->asString(), QStringLiteral("pdf"));
    // GetFileName joins the stored name and extension.
    EXPECT_EQ(dialog->GetFileName(), QStringLiteral("消防設備圖說.pdf"));

    // 11 bytes leave 7 for the name: three characters, never half of the fourth.
    dialog->MaxFileNameLength = 11;
    EXPECT_EQ(dialog->GetFileName(), QStringLiteral("消防設.pdf"));
    // The extension and base-name getters follow the shortened name.
    EXPECT_EQ(dialog->GetFileNameExt(), QStringLiteral("pdf"));
    EXPECT_EQ(dialog->GetFileNameNoExt(), QStringLiteral("消防設"));
}

TEST(FilingUpload, TheHintIsBuiltAfterTheSubclassRaisedTheLimit)
{
    TevEditRepositoryImageComboBoxItem kinds;
    kinds.AddItem(QStringLiteral("平面圖"), QStringLiteral("A1"));
    auto fire = EvNew<FireAttachmentsDialog>(&kinds, QStringLiteral("平面圖、系統圖"));
    // The 15 in the hint comes from FMaxFileSize as the subclass set it.
    EXPECT_EQ(fire->HintLabel->text(),
              QStringLiteral("(1)多頁附件請掃描成pdf檔案，單檔大小限制15M，掃描解析度請調整成100dpi。\n"
                             "(2)檔名可自由編輯修改。\n(3)應上傳附件【平面圖、系統圖】。"));
    EXPECT_EQ(fire->FMaxFileSize, 15);

    auto plain = EvNew<TFileUploadDialog>();
    // Plain defaults: the short hint, 8 MiB, 60-byte names and 14 forbidden extensions.
    EXPECT_EQ(plain->HintLabel->text(), QStringLiteral("檔名可自由編輯修改。"));
    EXPECT_EQ(plain->FMaxFileSize, 8);
    EXPECT_EQ(plain->MaxFileNameLength, 60);
    EXPECT_EQ(plain->ExcludeExt.size(), 14);
}

TEST(FilingUpload, ChoosingEditingAndConfirmingThroughTheWindow)
{
    Scratch scratch;
    probe::DialogScript script;
    // Two files are chosen, b.pdf first.
    script.files({scratch.write("b.pdf", "bb"), scratch.write("a.txt", "a")});
    auto dialog = EvNew<TFileUploadDialog>();
    QString emptyHint;
    bool finishEnabledEmpty = true;
    bool deleteEnabledEmpty = true;
    auto guard = probe::whenModal([&](QDialog *shown) {
        probe::settle();
        // Read inside the callback, while the dialog is shown with nothing added.
        emptyHint = dialog->HintMessage();
        finishEnabledEmpty = dialog->AcFinish->isEnabled();
        deleteEnabledEmpty = dialog->AcDelete->isEnabled();
        probe::trigger(shown, QStringLiteral("新增"));
        probe::settle();
        // Delete the first row, then confirm with the one left.
        dialog->cdFiles->first();
        // Rows keep the order chosen, so b.pdf is deleted and a.txt is left, whose extension shows
        // in GetFileName below.
        probe::trigger(shown, QStringLiteral("刪除"));
        probe::settle();
        // The user renames the file left in the grid and confirms while still editing it.
        QTreeView *tree = dialog->GridView->TreeView();
        const int nameColumn = dialog->GridView->ColumnByName("FILENAME")->modelColumn;
        // Setting the cell through the model leaves the record in edit. Confirming posts it, as
        // the inEditOrInsert check below shows.
        tree->model()->setData(tree->model()->index(0, nameColumn), QStringLiteral("消防平面圖"), Qt::EditRole);
        probe::trigger(shown, QStringLiteral("確認上傳"));
    });

    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(emptyHint, QStringLiteral("請按新增鈕加入檔案"));
    EXPECT_FALSE(finishEnabledEmpty);
    EXPECT_FALSE(deleteEnabledEmpty);
    EXPECT_FALSE(dialog->cdFiles->inEditOrInsert());
    EXPECT_EQ(column(*dialog, "FILENAME"), QStringList{"消防平面圖"});
    EXPECT_EQ(dialog->GetFileName(), QStringLiteral("消防平面圖.txt"));
    EXPECT_EQ(dialog->GridView->ColumnByName("FILE_EXT")->editable, false);
    // The blob column is either absent or hidden.
    EXPECT_FALSE(dialog->GridView->ColumnByName("BLOBFILE") && dialog->GridView->ColumnByName("BLOBFILE")->visible);
}

TEST(FilingUpload, OnlyOneFilePicksWithoutShowingTheDialog)
{
    Scratch scratch;
    {
        probe::DialogScript script;
        // An empty choice, as when the user cancels the chooser.
        script.files({});
        auto dialog = EvNew<TFileUploadDialog>();
        dialog->OnlyOneFile = true;
        // With OnlyOneFile, Execute opens a single-select chooser and never shows the dialog.
        // Nothing chosen gives false.
        EXPECT_FALSE(dialog->Execute());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(multiSelect(script), QList<bool>{false});
    }
    {
        probe::DialogScript script;
        script.files({scratch.write("one.pdf", "1")});
        auto dialog = EvNew<TFileUploadDialog>();
        dialog->OnlyOneFile = true;
        EXPECT_TRUE(dialog->Execute());
        EXPECT_EQ(dialog->GetFileName(), QStringLiteral("one.pdf"));
    }
}

TEST(OpenDialog, HandsOnOnlyExistingFilesAndOneWithoutMultiSelect)
{
    Scratch scratch;
    const QString a = scratch.write("a.pdf", "a");
    const QString b = scratch.write("b.pdf", "b");
    const QString gone = scratch.path("gone.pdf");
    struct Case {
        const char *name;
        bool multi;
        QStringList chosen, kept;
    };
    // Vanished paths are dropped and order is kept. Without MultiSelect only the first existing
    // file stays: gone is skipped and b is kept. Execute is true when any file is kept.
    const Case cases[] = {
        {"several kept in order", true, {b, gone, a}, {b, a}},
        {"the first of several without MultiSelect", false, {gone, b, a}, {b}},
        {"only vanished files", true, {gone}, {}},
        {"cancelled", false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        probe::DialogScript script;
        script.files(c.chosen);
        OpenFilesDialog dialog;
        dialog.Title = QStringLiteral("附件");
        dialog.MultiSelect = c.multi;
        EXPECT_EQ(dialog.Execute(), !c.kept.isEmpty());
        EXPECT_EQ(dialog.Files, c.kept);
        ASSERT_EQ(script.calls().size(), 1);
        // The chooser's caption is Title.
        EXPECT_EQ(script.calls()[0].caption, QStringLiteral("附件"));
        EXPECT_EQ(multiSelect(script), QList<bool>{c.multi});
    }
}

TEST(FilingUpload, KindVariantsNeedAKindOnEveryRowUnlessHidden)
{
    Scratch scratch;
    auto coded = EvNew<TFileUploadWithCodeDialog>();
    coded->erKind->AddItem(QStringLiteral("平面圖"), QStringLiteral("A1"));
    coded->erKind->AddItem(QStringLiteral("系統圖"), QStringLiteral("A2"));
    coded->PrepareExecute();
    coded->show();
    // KINDNAME is the second field and is 14 wide in this variant.
    EXPECT_EQ(coded->cdFiles->field(1)->fieldName(), QStringLiteral("KINDNAME"));
    EXPECT_EQ(coded->fKindName->size(), 14);

    // Added before any kind is chosen, the first row gets an empty kind. The second row takes A2
    // from the kind chosen in edKind.
    coded->AddFile(scratch.write("first.pdf", "1"));
    probe::choose(coded->edKind, QStringLiteral("系統圖"));
    coded->AddFile(scratch.write("second.pdf", "2"));
    EXPECT_EQ(column(*coded, "KINDNAME"), (QStringList{"", "A2"}));

    // The kind column is edited with the kinds' drop-down and shows their descriptions.
    QTreeView *tree = coded->GridView->TreeView();
    const int kindColumn = coded->GridView->ColumnByName("KINDNAME")->modelColumn;
    // The column's delegate shows a code's description and edits it with a combo box.
    QAbstractItemDelegate *kindEditor = tree->itemDelegateForColumn(kindColumn);
    ASSERT_NE(kindEditor, nullptr);
    const QModelIndex second = tree->model()->index(1, kindColumn);
    EXPECT_EQ(static_cast<QStyledItemDelegate *>(kindEditor)->displayText(second.data(), QLocale()),
              QStringLiteral("系統圖"));
    {
        std::unique_ptr<QWidget> editor(kindEditor->createEditor(tree->viewport(), QStyleOptionViewItem(), second));
        auto *combo = qobject_cast<QComboBox *>(editor.get());
        ASSERT_NE(combo, nullptr);
        kindEditor->setEditorData(combo, second);
        EXPECT_EQ(combo->currentText(), QStringLiteral("系統圖"));
        combo->setCurrentIndex(0);
        // Index 0 writes A1 into the second row, which is posted next.
        kindEditor->setModelData(combo, tree->model(), second);
    }
    coded->cdFiles->post();
    EXPECT_EQ(column(*coded, "KINDNAME"), (QStringList{"", "A1"}));

    {
        probe::DialogScript messages;
        messages.acknowledge();
        // DoFinish refuses while a row has no kind and names that row's file, first.
        EXPECT_FALSE(coded->DoFinish());
        EXPECT_EQ(messages.messages(), QStringList{"請輸入附件類別:first"});
    }
    coded->cdFiles->moveTo(0);
    coded->cdFiles->edit();
    coded->fKindName->setAsString(QStringLiteral("A1"));
    coded->cdFiles->post();
    // With every row's kind set, finishing passes.
    EXPECT_TRUE(coded->DoFinish());

    auto hidden = EvNew<TFileUploadWithImageComboDialog>(nullptr);
    hidden->PrepareExecute();
    hidden->show();
    hidden->AddFile(scratch.write("third.pdf", "3"));
    // Made with no kinds, the image-combo variant hides the kind field and its editor, and
    // finishes with an empty kind.
    EXPECT_TRUE(hidden->FHideKind);
    EXPECT_FALSE(hidden->fKindName->visible());
    EXPECT_FALSE(probe::shown(hidden->edKind));
    EXPECT_TRUE(hidden->DoFinish());

    TevEditRepositoryImageComboBoxItem kinds;
    kinds.AddItem(QStringLiteral("消防安全設備圖說"), 1);
    auto shown = EvNew<TFileUploadWithImageComboDialog>(&kinds);
    // With kinds given, FWidth and the field size are both 16.
    EXPECT_EQ(shown->FWidth, 16);
    EXPECT_EQ(shown->fKindName->size(), 16);
}

// A name longer than the "檔名" cell holds is refused with the size message and stays in the
// open cell; confirming stops there, and the corrected name is what the dialog hands on.
TEST(FilingUpload, ANameTooLongForItsCellIsRefusedAndKeptInTheCell)
{
    Scratch scratch;
    probe::DialogScript script;
    // One file is chosen and one message is acknowledged.
    script.files({scratch.write("a.txt", "a")}).acknowledge();
    auto dialog = EvNew<TFileUploadDialog>();
    const QString tooLong(35, QChar(0x5927)); // 35 x 大: 70 bytes against 60
    QString keptText;
    QStringList keptNames;
    bool stillOpen = false;
    auto guard = probe::whenModal([&](QDialog *shown) {
        probe::trigger(shown, QStringLiteral("新增"));
        QTreeView *tree = dialog->GridView->TreeView();
        const QModelIndex name = tree->model()->index(0, dialog->GridView->ColumnByName("FILENAME")->modelColumn);
        tree->setCurrentIndex(name);
        tree->edit(name);
        probe::settle();
        // QPointer lets the callback see whether the cell editor was destroyed.
        QPointer<QLineEdit> cell = tree->viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(cell);
        cell->setText(tooLong);
        // Confirming with the too-long text leaves the dialog open, the cell still holding the
        // text and the record still "a".
        probe::trigger(shown, QStringLiteral("確認上傳"));
        stillOpen = shown->isVisible();
        keptNames = column(*dialog, "FILENAME");
        // Stop if the dialog closed or the cell is gone; the checks after Execute then report it.
        if (!stillOpen || !cell)
            return;
        keptText = cell->text();
        cell->setText(QStringLiteral("消防平面圖"));
        // The corrected name is accepted, and confirming closes the dialog.
        probe::trigger(shown, QStringLiteral("確認上傳"));
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(keptText, tooLong);
    EXPECT_EQ(keptNames, QStringList{"a"});
    EXPECT_EQ(script.messages().mid(1),
              QStringList{QStringLiteral("「檔名」最多 60 個位元組（中文字每字佔 2 個），輸入的內容過長，未存入")});
    EXPECT_EQ(column(*dialog, "FILENAME"), QStringList{"消防平面圖"});
}
