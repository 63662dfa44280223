/*
 * A modal dialog in which the user gathers files to upload. Add opens a multi-select chooser and
 * appends each chosen path that is not already listed and has no forbidden extension. Delete
 * removes the selected entries, and confirm is enabled only while the list is non-empty. Files
 * gives the listed paths. ProcessFile turns one path into the bytes to send: it checks the size
 * limit, reads the file and lets the image rules reduce it, returning empty when the file is
 * refused. AfterConstruction sets the limits and help text, and it runs last in the constructor,
 * once every control it touches exists.
 */
#include "library/upload/uploadfile.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

#include "library/files.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/eveditors.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evlook.h"
#include "library/ui/evmessages.h"
#include "library/upload/filerefusals.h"
#include "library/upload/opendialog.h"
#include "platform/image/rules.h"

namespace {

// Executables, archives and drawings (drawings go as dwf, which reviewers can open).
const QStringList kForbiddenSuffixes{
    QStringLiteral(".exe"), QStringLiteral(".com"), QStringLiteral(".bin"), QStringLiteral(".dll"),
    QStringLiteral(".lnk"), QStringLiteral(".bat"), QStringLiteral(".zip"), QStringLiteral(".rar"),
    QStringLiteral(".arj"), QStringLiteral(".lha"), QStringLiteral(".uc2"), QStringLiteral(".ace"),
    QStringLiteral(".tar"), QStringLiteral(".dwg"),
};

// Joined one per line into the help memo. Its size and extension rules repeat AllowMaxSizeM and
// kForbiddenSuffixes as AfterConstruction sets them, so changing either means changing this text
// too.
const QStringList kInstructions{
    QStringLiteral("1.基於系統使用上的效率，上傳檔案最大為8M,請勿在文件內貼圖，所有圖請使用"),
    QStringLiteral("  附件分開上傳,並於文件中指明參考的附件名稱"),
    QStringLiteral("2.禁止上傳執行檔|*.exe;*.com;*.bin;*.dll;*.lnk;*.bat"),
    QStringLiteral("3.禁止上傳壓縮檔|*.zip;*.rar;*.arj;*.lha;*.uc2;*.ace;*.tar，請各別上傳"),
    QStringLiteral("4.禁止上傳dwg檔，請輸出成dwf檔後上傳(請參考使用教學及禁止上傳理由)"),
    QStringLiteral("5.為增加系統效率，點陣圖一律轉為壓縮格式圖檔(jpg)"),
    QStringLiteral("6.如果自動降低解析度會使您的圖檔無法辨識文字，請不要勾選自動降低解析度"),
    QStringLiteral("7.檔案可以多選，請在目錄中先更改檔名為中文註解後再一起上傳"),
};

// Fixed memo height in pixels; the upload group, aligned to the client, takes the space that
// remains.
constexpr int kMemoHeight = 140;

// The extension as the forbidden list holds it: lower case with its dot, "" without one.
QString dottedExtension(const QString &path)
{
    // Lower-cased so case does not matter (if FileExtNoDot gives "ZIP", this gives ".zip"). An
    // empty extension stays empty rather than becoming a lone dot.
    const QString ext = FileExtNoDot(path);
    return ext.isEmpty() ? QString() : QLatin1Char('.') + ext.toLower();
}

} // namespace

TUploadFileDialog::TUploadFileDialog(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("新增"));
    // Only these hints are given, so the dialog has no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font(evlook::kKaiFont);
    font.setPixelSize(16);
    setFont(font);
    resize(594, 468);

    OpenDialog1 = new OpenFilesDialog(this);
    OpenDialog1->MultiSelect = true;
    OpenDialog1->HideReadOnly = true;

    lcDialog = new TevLayOutControl(this, QString());
    TevLayoutGroup *root = lcDialog->Group();

    TevLayoutGroup *help = root->NewSubGroup(avTop, ahClient, QStringLiteral("使用說明"));
    edMemo = help->NewMemoEdit(avTop, ahClient, QString());
    edMemo->setReadOnly(true);
    edMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    edMemo->setFocusPolicy(Qt::NoFocus);

    TevLayoutGroup *upload = root->NewSubGroup(avClient, ahClient, QStringLiteral("檔案上傳"));
    TevLayoutGroup *row = upload->NewSubHoriGroup(avTop, ahClient, QString());
    AcDel = lcDialog->NewAction(
        QStringLiteral("刪除"), [this] { DeleteSelected(); },
        [this](TevAction &a) { a.setEnabled(!lbFiles->selectedItems().isEmpty()); });
    AcNew = lcDialog->NewAction(QStringLiteral("新增"), [this] { AddFiles(); });
    row->NewButton(AcDel, ahLeft, avTop);
    row->NewButton(AcNew, ahRight, avTop);
    lbFiles = new QListWidget(upload->Content());
    lbFiles->setObjectName(QStringLiteral("lbFiles"));
    lbFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorted, so the list and Files show paths in sorted order, not in the order they were added.
    lbFiles->setSortingEnabled(true);
    upload->NewControl(avClient, ahClient, lbFiles, QString());

    cbAutoSize = root->NewCheckBox(QStringLiteral("圖片檔案大於1024K自動降低解析度"), ahLeft, avBottom);
    cbAutoSize->setChecked(true);

    TevLayoutGroup *bottom = root->NewSubHoriGroup(avBottom, ahClient, QString());
    AcApply = lcDialog->NewAction(
        QStringLiteral("確認上傳"), [this] { done(QDialog::Accepted); },
        [this](TevAction &a) { a.setEnabled(lbFiles->count() > 0); });
    TevAction *acCancel = lcDialog->NewAction(QStringLiteral("取消"), [this] { done(QDialog::Rejected); });
    bnCancel = bottom->NewButton(acCancel, ahLeft, avTop);
    bnOK = bottom->NewButton(AcApply, ahRight, avTop);
    // Enter cancels unless the user moved to another button: nothing is uploaded by accident.
    bnCancel->setDefault(true);
    bnOK->setAutoDefault(false);

    AfterConstruction();
}

TUploadFileDialog::~TUploadFileDialog() = default;

void TUploadFileDialog::AfterConstruction()
{
    // Read by AddFiles and ProcessFile: extensions are checked, and sizes are limited to 8 MiB.
    AllowAnyFile = false;
    AllowAnySize = false;
    AllowMaxSizeM = 8;
    ExcludeExt = kForbiddenSuffixes;
    edMemo->setPlainText(kInstructions.join(QLatin1Char('\n')));
    edMemo->setFixedHeight(kMemoHeight);
}

bool TUploadFileDialog::Execute()
{
    // Centred on the primary screen's available area; with no screen it opens where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    return exec() == QDialog::Accepted;
}

QStringList TUploadFileDialog::Files() const
{
    QStringList paths;
    for (int i = 0; i < lbFiles->count(); ++i)
        paths.append(lbFiles->item(i)->text());
    return paths;
}

void TUploadFileDialog::AddFiles()
{
    if (!OpenDialog1->Execute())
        return;
    for (const QString &path : std::as_const(OpenDialog1->Files)) {
        // Duplicates compare by exact path text, so the same file spelled differently is listed
        // twice.
        if (!lbFiles->findItems(path, Qt::MatchExactly).isEmpty())
            continue;
        // Forbidden files are dropped without a message.
        if (!AllowAnyFile && ExcludeExt.contains(dottedExtension(path)))
            continue;
        lbFiles->addItem(path);
    }
}

void TUploadFileDialog::DeleteSelected()
{
    // Deleting a QListWidgetItem also removes it from its list.
    qDeleteAll(lbFiles->selectedItems());
}

QByteArray TUploadFileDialog::ProcessFile(QString &cFile)
{
    const auto tooLarge = [&] {
        ShowMessageDialog(QStringLiteral("檔案:") + cFile + QStringLiteral("大於上傳限制(")
                          + QString::number(AllowMaxSizeM) + QStringLiteral("MB),取消上傳"));
    };
    // A file too large to become an attachment however it is reduced is not read at all.
    if (QFileInfo(cFile).size()
        > platform::image::largestFileToRead(QFileInfo(cFile).suffix(), AllowAnySize ? 0 : AllowMaxSizeM)) {
        tooLarge();
        return {};
    }
    QFile file(cFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EvException(QStringLiteral("無法讀取檔案:") + cFile);
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EvException(QStringLiteral("無法讀取檔案:") + cFile);
    if (contents.isEmpty()) {
        ShowMessageDialog(EmptyFileRefusal(cFile));
        return {};
    }

    platform::image::ProcessedPicture processed =
        platform::image::processForDeclaration(contents, cFile, cbAutoSize->isChecked());
    // cFile is a reference, so the caller sees the processed name. tooLarge captures it by
    // reference, so the message below names the processed file.
    cFile = processed.fileName;
    // Checked again on the processed bytes, since processing changes what is sent: with
    // AllowMaxSizeM at 8, the bound is 8 MiB of output.
    if (!AllowAnySize && platform::image::exceedsMebibytes(processed.bytes.size(), AllowMaxSizeM)) {
        tooLarge();
        return {};
    }
    return processed.bytes;
}
