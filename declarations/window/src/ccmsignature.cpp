/*
 * Files the declarations window's current case. When made, it reads the case, its pages and its
 * attachments by the list's current key. DoCheckValid refuses a case whose status has moved on,
 * shows every rule finding, and then asks the user to confirm. Execute fetches the server's
 * printed declaration, stores it as attachment 0 and marks the case filed, sending the file row
 * before the case. The form calls DoCheckValid first and calls Execute only when it returns true.
 * The list is read again after Execute however it ends, and also when the status check refuses.
 */
#include "declarations/window/ccmsignature.h"

#include "ccmsession.h"
#include "declarations/data/ccmrm.h"
#include "declarations/window/ccmform.h"
#include "declarations/window/core/ccmlistrules.h"
#include "frame/services/QorLibrary_Intf.h"
#include "library/files.h"
#include "library/ui/everror.h"
#include "library/ui/evmessages.h"
#include "library/window/session.h"

namespace {

const QString kStatusChangedBeforeFiling = QStringLiteral("單況已改變,無法申報掛件");
const QString kNoDeclaration = QStringLiteral("檢修申報申請書未產生,請重新簽章");
const QString kFileRefused = QStringLiteral("檢修申報書上傳失敗,請重新申報簽章");
const QString kFilingConfirmCaption = QStringLiteral("申報前確認事項");
const QString kConfirm = QStringLiteral("是否已使用申報書預覽功能開啟檔案\r\n查看申報書內容並確認內容無錯誤 ?");
// The filed declaration's attachment.
const QString kDeclarationKind = QStringLiteral("00");
const QString kDeclarationName = QStringLiteral("檢修申報申請書");
const QString kDeclarationExt = QStringLiteral("pdf");

// Reads the window's list again only while the window is open. A failing read stays inside
// everror::guard, so it does not replace the result or error of the step that called it.
void reloadList()
{
    if (CCMForm)
        everror::guard([] { CCMForm->AcReloadExecute(); });
}

} // namespace

TCCMSignature::TCCMSignature(TClientSession &session) : m_session(session) {}

TCCMSignature::~TCCMSignature() = default;

std::unique_ptr<TCCMSignature> TCCMSignature::Create(TClientSession &session)
{
    // AfterConstruction runs once the object is complete, so the case is loaded before Create
    // returns. If the window is closed, Window throws and the unique_ptr frees the half-made
    // signature.
    std::unique_ptr<TCCMSignature> signature(new TCCMSignature(session));
    signature->AfterConstruction();
    return signature;
}

void TCCMSignature::AfterConstruction()
{
    // The key is taken once, so later moves in the list do not change which case this signature
    // files.
    const QString key = ccmsession::Window().CurrentID();
    oCon = m_session.NewConnection<TCCMRMDataSnapConnection>(this);
    cdCCM = TBaseCCMRMCDS::CreateByConnection<TCCMCDS>(oCon);
    // Pages and attachments are nested in the case's own fields, so they follow cdCCM's Open and
    // ApplyUpdates.
    cdCCMPage = TBaseGenCDS::CreateByDataSetField<TCCMPageCDSEx>(cdCCM, cdCCM->qCCMPage);
    cdCCMAtts = TBaseGenCDS::CreateByDataSetField<TCCMATTSCDS>(cdCCM, cdCCM->qCCMATTS);
    cdCCMFiles = TBaseCCMRMCDS::CreateByConnection<TCCMFilesCDS>(oCon);
    // The file of the current attachment is the row whose CCMGUID equals that attachment's
    // CCMATTSID.
    cdCCMFiles->LinkToMaster(cdCCMAtts->NewDataSource(), {cdCCMAtts->CCMATTSID}, {cdCCMFiles->CCMGUID}, 0);
    cdCCM->ParamCCMID->value = key;
    cdCCM->Open();
}

ccm::FilingCase TCCMSignature::Snapshot()
{
    ccm::FilingCase snapshot;
    // A case no longer on the server gives an empty snapshot.
    if (cdCCM->IsEmpty())
        return snapshot;
    for (const QString &name : ccm::FilingFieldNames())
        snapshot.fields.insert(name, cdCCM->FieldByName(name).value());
    cdCCMPage->First();
    while (!cdCCMPage->Eof()) {
        snapshot.pages.append(
            {cdCCMPage->CCMPAGENAME->asString(), cdCCMPage->CCMPAGENOTE->value(), cdCCMPage->CCMDATA->value()});
        cdCCMPage->Next();
    }
    // Each pass ends back on the first row, where an open leaves the cursor.
    cdCCMPage->First();
    cdCCMAtts->First();
    while (!cdCCMAtts->Eof()) {
        snapshot.attachments.append({cdCCMAtts->CCMATTSKIND->value(), cdCCMAtts->FILENAME->value()});
        cdCCMAtts->Next();
    }
    cdCCMAtts->First();
    return snapshot;
}

bool TCCMSignature::DoCheckValid()
{
    // The list's status may be older than the case: filing a case the department has taken on
    // meanwhile would set it back.
    const QString status = cdCCM->IsEmpty() ? QString() : cdCCM->IBSTATUS->asString();
    // Only kEditing or kReturned may be filed. Any other status, a blank one from a vanished case
    // included, reloads the list and throws.
    if (!ccm::SameAnsiText(status, ccm::kEditing) && !ccm::SameAnsiText(status, ccm::kReturned)) {
        reloadList();
        throw EvException(kStatusChangedBeforeFiling);
    }
    // All findings are shown together, one per line, and any single finding stops the filing
    // without asking.
    const QStringList problems = ccm::FilingProblems(Snapshot(), m_session.User().UserID);
    if (!problems.isEmpty()) {
        ShowMessageDialog(problems.join(QStringLiteral("\r\n")));
        return false;
    }
    return AskYesNo(kConfirm, false, kFilingConfirmCaption);
}

bool TCCMSignature::Execute()
{
    // Its destructor reloads the list on every exit from Execute, whether by return or throw, so
    // the list shows the status the server now holds.
    struct ReloadAtEnd {
        ~ReloadAtEnd() { reloadList(); }
    } reload;

    TClientSession &session = m_session;
    const QString key = cdCCM->CCMID->asString();
    // The declaration PDF is printed on the server from the stored case. An empty answer stops
    // here, before anything is changed.
    QByteArray pdf = CoQorService::Create(session.Message(), session.Channel())->PrintCCM(key);
    if (pdf.isEmpty())
        throw EvException(kNoDeclaration);

    // The attachment with CCMSEQ 0 is the declaration. A refiled case reuses its row instead of
    // adding a second.
    if (!cdCCMAtts->Locate(QStringLiteral("CCMSEQ"), 0)) {
        cdCCMAtts->Append();
        cdCCMAtts->CCMSEQ->setValue(0);
        cdCCMAtts->CCMATTSID->setValue(NewGuidString());
        cdCCMAtts->CCMATTSKIND->setValue(kDeclarationKind);
        cdCCMAtts->FILENAME->setValue(kDeclarationName);
        cdCCMAtts->EXT->setValue(kDeclarationExt);
        cdCCMAtts->Post();
    }

    // The file row of attachment 0: fetched by its key, made when the attachment is new.
    cdCCMFiles->Close();
    cdCCMFiles->Open();
    cdCCMFiles->Edit();
    // CCMGUID is set even on a fetched row, so a row made here belongs to attachment 0.
    cdCCMFiles->CCMGUID->setValue(cdCCMAtts->CCMATTSID->asString());
    cdCCMFiles->CCMFILE->setValue(pdf);
    cdCCMFiles->Post();
    pdf.clear();

    cdCCM->Edit();
    // IBRESULT is emptied as the case moves to kFiled.
    cdCCM->IBRESULT->clear();
    cdCCM->IBSTATUS->setValue(ccm::kFiled);
    cdCCM->Post();

    // The declaration is stored before the case that names it: a case filed without its
    // declaration would reach the department empty-handed.
    if (cdCCMFiles->ApplyUpdates(0) != 0 || cdCCMFiles->ChangeCount() != 0) {
        // The case's edits are never applied on this path, so the server keeps its old status.
        // Execute still returns true, and the user is told to sign again.
        ShowMessageDialog(kFileRefused);
        return true;
    }
    // Reached only when the file row was stored with no errors and no changes left pending.
    cdCCM->ApplyUpdates(0);
    return true;
}
