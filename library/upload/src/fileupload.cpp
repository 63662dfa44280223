#include "library/upload/fileupload.h"

#include <QFile>
#include <QFileInfo>

#include "library/files.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/eveditors.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evmessages.h"
#include "library/ui/grids/evgrid.h"
#include "library/upload/filerefusals.h"
#include "library/upload/opendialog.h"
#include "platform/image/rules.h"
#include "platform/text/qt/cp950qt.h"

namespace {

// Executables and archives: an archive hides what it holds from the department's reviewers.
const QStringList kForbiddenExtensions{
    QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bin"), QStringLiteral("dll"), QStringLiteral("lnk"),
    QStringLiteral("bat"), QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("arj"), QStringLiteral("lha"),
    QStringLiteral("uc2"), QStringLiteral("ace"), QStringLiteral("tar"), QStringLiteral("7z"),
};

// String fields hold what code page 950 can carry; stored names are kept in that form.
QString ansi(const QString &text)
{
    return platform::cp950::decode(platform::cp950::encode(text));
}

} // namespace

TFileUploadDialog::TFileUploadDialog(QWidget *AOwner) : TAskConfirmDialog(AOwner)
{
    // Before anything is built: a subclass's constructor may raise the limit, and the hint
    // built afterwards must show the raised one.
    FMaxFileSize = 8;
}

TFileUploadDialog::~TFileUploadDialog()
{
    // The grid's view watches the table's data source: take the widgets down first.
    delete lcDialog;
    lcDialog = nullptr;
}

void TFileUploadDialog::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    OnlyOneFile = false;
    MaxFileNameLength = 60;
    ExcludeExt = kForbiddenExtensions;
    AcFinish->setText(QStringLiteral("確認上傳"));
    resize(720, 500);
    GrowsToItsLayout = true; // the list's columns fix its width

    OpenDialog = new OpenFilesDialog(this);
    OpenDialog->MultiSelect = true;

    cdFiles = new TMemDataSet(this);
    fFileName = cdFiles->AddSField(QStringLiteral("FILENAME"), QStringLiteral("檔名"), 60);
    FFile_Ext = cdFiles->AddSField(QStringLiteral("FILE_EXT"), QStringLiteral("副檔名"), 4);
    fBlobFile = cdFiles->AddLField(QStringLiteral("BLOBFILE"), QStringLiteral("附件"));
    fBlobFile->setVisible(false);
    AddFileFields();
    dsMem = cdFiles->NewDataSource();

    TevLayoutGroup *root = lcDialog->Group();
    root->SetCaption(QStringLiteral("附件上傳"));
    TevLayoutGroup *buttons = lcDialog->ButtonGroup();
    AcDelete = lcDialog->NewAction(
        QStringLiteral("刪除"), [this] { cdFiles->remove(); },
        [this](TevAction &a) { a.setEnabled(cdFiles->active() && !cdFiles->isEmpty()); });
    bnDelete = buttons->NewButton(AcDelete, ahLeft, avTop);
    AddFileButtons();
    AcAdd = lcDialog->NewAction(QStringLiteral("新增"), [this] { SelectFiles(); });
    bnAdd = buttons->NewButton(AcAdd, ahRight, avTop);

    TevLayoutGroup *files = root->NewSubHoriGroup(avClient, ahClient, QString());
    Grid = files->NewGrid(avClient, ahClient);

    HintGroup = root->NewSubHoriGroup(avBottom, ahClient, QString());
    HintLabel = HintGroup->NewLabelBlue(avCenter, ahClient, GetUploadHint());
    HintLabel->setObjectName(QStringLiteral("lbUploadHint"));
    SetActiveControl(Grid);
}

void TFileUploadDialog::AddBottomControls()
{
    TAskConfirmDialog::AddBottomControls();
    cbMaxWidth = lgBottom->NewCheckBox(QStringLiteral("圖檔最大長寬限制") + QString::number(platform::image::kMaxSide),
                                       ahLeft, avCenter);
    cbMaxWidth->setChecked(true);
}

void TFileUploadDialog::PrepareExecute()
{
    TAskConfirmDialog::PrepareExecute();
    if (!GridView) {
        GridView = Grid->NewRecordEdit(dsMem);
        GridView->ColumnReadOnly(FFile_Ext);
        GridView->AutoWidth();
    }
    cdFiles->Open();
}

bool TFileUploadDialog::Execute()
{
    if (!OnlyOneFile) {
        const bool accepted = TAskConfirmDialog::Execute();
        // A name still being typed in the grid is part of what the user confirmed.
        if (accepted && cdFiles->inEditOrInsert())
            cdFiles->post();
        return accepted;
    }
    OpenDialog->MultiSelect = false;
    PrepareExecute();
    SelectFiles();
    if (!cdFiles->isEmpty()) {
        AfterFinishDialog();
        return true;
    }
    AfterCancelDialog();
    return false;
}

bool TFileUploadDialog::CanFinish()
{
    const bool empty = !cdFiles->active() || cdFiles->isEmpty();
    SetHintMessage(empty ? QStringLiteral("請按新增鈕加入檔案") : QString());
    return HintMessage().isEmpty();
}

QString TFileUploadDialog::GetUploadHint()
{
    return QStringLiteral("檔名可自由編輯修改。");
}

void TFileUploadDialog::DisableMaxFileOption()
{
    cbMaxWidth->setChecked(false);
    cbMaxWidth->hide();
    if (cbMaxWidth->LayoutItem)
        cbMaxWidth->LayoutItem->hide();
}

QString TFileUploadDialog::GetFileName() const
{
    return ShortenFileName(fFileName->asString() + QLatin1Char('.') + FFile_Ext->asString(), MaxFileNameLength);
}

QString TFileUploadDialog::GetFileNameExt() const
{
    return FileExtNoDot(GetFileName());
}

QString TFileUploadDialog::GetFileNameNoExt() const
{
    return FileNameNoExt(GetFileName());
}

void TFileUploadDialog::SelectFiles()
{
    if (!OpenDialog->Execute())
        return;
    for (const QString &path : std::as_const(OpenDialog->Files))
        AddFile(path);
}

void TFileUploadDialog::AddFile(const QString &aPath)
{
    const QString name = SafeFileName(FileNameNoExt(aPath));
    const QString ext = platform::image::normalizedExtension(FileExtNoDot(aPath));
    if (ExcludeExt.contains(ext))
        throw EvException(QStringLiteral("系統禁止上傳:") + ext);

    const auto tooLarge = [&] {
        ShowMessageDialog(QStringLiteral("檔案:") + aPath + QStringLiteral("大於上傳限制")
                          + QString::number(FMaxFileSize) + QStringLiteral("M,取消上傳"));
    };
    // A file too large to become an attachment however it is reduced is not read at all.
    if (QFileInfo(aPath).size() > platform::image::largestFileToRead(ext, FMaxFileSize)) {
        tooLarge();
        return;
    }
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly))
        throw EvException(QStringLiteral("無法讀取檔案:") + aPath);
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EvException(QStringLiteral("無法讀取檔案:") + aPath);
    // An empty file would become an attachment without contents, refused only when the case is filed.
    if (contents.isEmpty()) {
        ShowMessageDialog(EmptyFileRefusal(aPath));
        return;
    }

    // Pictures that cannot be read come back unchanged, so a damaged scan still reaches the case.
    const platform::image::ReencodedPicture stored =
        platform::image::reencodeForFiling(contents, ext, cbMaxWidth->isChecked());

    if (!cdFiles->active())
        cdFiles->Open();
    cdFiles->append();
    fFileName->setValue(ansi(name));
    FFile_Ext->setValue(ansi(stored.extension));
    fBlobFile->setValue(stored.bytes);
    cdFiles->post();

    if (platform::image::exceedsMebibytes(fBlobFile->asBytes().size(), FMaxFileSize)) {
        cdFiles->remove();
        tooLarge();
        return;
    }
    AfterAddFile();
}
