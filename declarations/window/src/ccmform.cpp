#include "declarations/window/ccmform.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>

#include <memory>

#include "ccmsession.h"
#include "declarations/data/ccmrm.h"
#include "declarations/editor/ccmframe.h"
#include "declarations/window/ccmsignature.h"
#include "declarations/window/historydialog.h"
#include "frame/services/QorLibrary_Intf.h"
#include "library/data/sqlgen.h"
#include "library/files.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evdialog.h"
#include "library/ui/eveditors.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evmessages.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"
#include "library/window/frames.h"
#include "library/window/session.h"
#include "library/window/shell.h"
#include "library/window/statusbar.h"
#include "platform/clock.h"
#include "platform/files/replace.h"

QPointer<TCCMForm> CCMForm;

namespace {

const QString kCaption = QStringLiteral("簡易三件式檢修申報");
const QString kListTab = QStringLiteral("申報案件");
const QString kNewCaseTab = QStringLiteral("新案件");
const QString kCopyQuestion = QStringLiteral("複製本案件到新案件編輯 ?");
const QString kOpenForCopy = QStringLiteral("案件開啟中...請先上傳及關閉視窗後再複製");
const QString kOpenForFiling = QStringLiteral("案件開啟中...請先上傳及關閉視窗後再申報");
const QString kOpenForDelete = QStringLiteral("案件開啟中...請先上傳及關閉視窗後再刪除");
const QString kCopyGone = QStringLiteral("案件已不存在,無法複製");
const QString kCancelFiling = QStringLiteral("取消掛件");
const QString kStatusChanged = QStringLiteral("單況已改變,無法取消掛件");
const QString kPdfFilter = QStringLiteral("PDF檔 (*.pdf)|*.pdf");
const QString kPreviewFile = QStringLiteral("檢修申報書.pdf");
const QString kReceiptFile = QStringLiteral("檢修申報受理單.pdf");
const QString kPreviewMissing = QStringLiteral("檢修申報書未產生");
const QString kReceiptMissing = QStringLiteral("檢修申報受理單未產生");
const QString kNoticeCaption = QStringLiteral("案件通知");

// The fields a copy takes from its source when the source holds a value, in this order.
const char *const kCopiedFields[] = {"MID",     "MNAME",    "MBIRTHDAY", "MSEX",    "MCADDR",  "MHADDR",
                                     "MTEL",    "MEMAIL",   "MISMAIL",   "SBMNAME", "SBMADDR", "BUFLOOR",
                                     "BDFLOOR", "CCMFLOOR", "USELIC",    "AREA",    "USENAME", "USEREAL",
                                     "IDNO",    "SKIND",    "MMOBIL",    "S103"};

// Clears the status bar's hint however the work in between ends.
class HintScope
{
public:
    HintScope(TStatusBar *bar, const QString &hint) : m_bar(bar)
    {
        if (m_bar)
            m_bar->SetHint(hint);
    }
    ~HintScope()
    {
        if (m_bar)
            m_bar->ClearHint();
    }
    HintScope(const HintScope &) = delete;
    HintScope &operator=(const HintScope &) = delete;

private:
    TStatusBar *m_bar;
};

} // namespace

TCCMForm::TCCMForm(TClientSession &session) : TCaseTabsWindow(TCaseClosePolicy::AskPerTab), m_session(session)
{
    setWindowTitle(kCaption);
}

TCCMForm::~TCCMForm()
{
    BeforeDestruction();
    // The tabs' editors use the window's session; they go before the rest of the window.
    if (pcCCM)
        pcCCM->OnCanClose = nullptr;
}

void TCCMForm::BeforeDestruction()
{
    if (CCMForm == this)
        CCMForm = nullptr;
}

void TCCMForm::AfterConstruction()
{
    setWindowTitle(kCaption);
    TMDIBASE::AfterConstruction();
    CCMForm = this;

    oCon = m_session.NewConnection<TCCMRMDataSnapConnection>(this);
    cdCCMList = TBaseCCMRMCDS::CreateByConnection<TCCMListCDS>(oCon);

    pcCCM = TevPageControl::CreateByOwner(widget());
    pcCCM->SetMaxActiveCloseIndex(1); // a case tab shows its close button while active; the list never
    UseCasePages(pcCCM);
    BuildListTab();

    GridView->setFocus();
    // A list or notices the server cannot give now leave the window open with what it has.
    everror::guard([this] { AcReloadExecute(); });
    everror::guard([this] { ShowNotices(); });
}

void TCCMForm::BuildListTab()
{
    TevLayOutControl *lc = pcCCM->NewTabSheet(kListTab)->NewLayOutControl(QString());
    TevLayoutGroup *root = lc->Group();
    root->SetAlignment(avClient, ahClient);

    TevLayoutGroup *query = root->NewSubHoriGroup(avTop, ahClient, QStringLiteral("查詢條件"));
    ed6 = query->NewCheckBox(ccm::kAccepted, ahLeft, avCenter);
    const QDate today = platform::clock::today();
    ed61 = query->NewDateEdit(avCenter, ahLeft, QStringLiteral("受理期間"));
    ed61->SetDate(ccm::PeriodStart(today));
    ed62 = query->NewDateEdit(avCenter, ahLeft, QStringLiteral("-"));
    ed62->SetDate(today);
    query->NewButton(lc->NewAction(QStringLiteral("重新讀取"),
                                   [this] {
                                       // A period date that does not read is refused aloud and
                                       // kept; the list is not read with another date.
                                       if (ed61->PostTypedText() && ed62->PostTypedText())
                                           AcReloadExecute();
                                   }),
                     ahLeft, avCenter);
    edSBMName = query->NewTextEdit(avCenter, ahLeft, QStringLiteral("場所名稱"), 20);
    edSBMAddr = query->NewTextEdit(avCenter, ahLeft, QStringLiteral("地址"), 30);

    TevLayoutGroup *buttons = root->NewSubHoriGroup(avTop, ahClient, QString());
    using Allows = bool ccm::ActionStates::*;
    // The user is read when an action is judged: a new login may bring another name.
    const auto button = [&](const QString &caption, TdxLayoutAlignHorz horz, TevAction::ExecuteHandler run,
                            Allows allowed) {
        buttons->NewButton(lc->NewAction(caption, std::move(run),
                                         [this, allowed](TevAction &a) {
                                             a.setEnabled(ccm::ActionsFor(CurrentRow(), m_session.User().UserName)
                                                          .*allowed);
                                         }),
                           horz, avTop);
    };
    button(
        QStringLiteral("刪除案件"), ahLeft, [this] { DeleteCase(); }, &ccm::ActionStates::deleteCase);
    button(
        QStringLiteral("另存新案件"), ahRight, [this] { CopyCase(); }, &ccm::ActionStates::copyCase);
    buttons->NewButton(lc->NewAction(QStringLiteral("新案件"), [this] { NewCase(); }), ahRight, avTop);
    button(
        QStringLiteral("編輯案件"), ahRight, [this] { OpenCase(); }, &ccm::ActionStates::openCase);
    button(
        QStringLiteral("申報掛件"), ahRight, [this] { FileCase(); }, &ccm::ActionStates::fileCase);
    button(
        QStringLiteral("受理單"), ahRight, [this] { AcceptanceReceipt(); }, &ccm::ActionStates::receipt);
    button(
        QStringLiteral("申報書預覽"), ahRight, [this] { PreviewDeclaration(); }, &ccm::ActionStates::preview);
    button(
        QStringLiteral("退件記錄"), ahRight, [this] { ShowHistory(); }, &ccm::ActionStates::history);
    button(
        kCancelFiling, ahRight, [this] { CancelFiling(); }, &ccm::ActionStates::cancelFiling);

    Grid = TevGrid::NewGrid(root, avClient, ahClient);
    GridView = Grid->NewRecordView(cdCCMList->NewDataSource());
    GridView->SetColumnFooter(cdCCMList->USERCCMID, skCount);
    GridView->SetCellMaxLines(5);
    GridView->NewSaveXlsButton(buttons);
}

// ---------------------------------------------------------------- the list

QString TCCMForm::ListCondition() const
{
    ccm::ListQuery query;
    query.acceptedCaption = ed6->text().remove(u'&');
    query.accepted = ed6->isChecked();
    query.from = ed61->Date();
    query.to = ed62->Date();
    query.name = edSBMName->text();
    query.address = edSBMAddr->text();
    return ccm::ListCondition(query);
}

void TCCMForm::AcReloadExecute(QObject *)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QString condition = ListCondition();
    cdCCMList->Params().clear();
    cdCCMList->AddSqlParam(condition);
    cdCCMList->Close();
    cdCCMList->Open();
}

QString TCCMForm::CurrentID() const
{
    if (!cdCCMList || !cdCCMList->Active() || cdCCMList->IsEmpty())
        return {};
    return cdCCMList->CCMID->asString();
}

ccm::ListRow TCCMForm::CurrentRow() const
{
    if (!cdCCMList || !cdCCMList->Active() || cdCCMList->IsEmpty())
        return {};
    return {false, cdCCMList->IBSTATUS->asString(), cdCCMList->MNAME->asString()};
}

void TCCMForm::ShowNotices()
{
    std::unique_ptr<TCCMRNCDS> notices(TBaseCCMRMCDS::CreateByConnection<TCCMRNCDS>(oCon));
    notices->Open();
    if (notices->IsEmpty())
        return;
    {
        auto dialog = EvNew<TAskConfirmDialog>(this);
        dialog->resize(900, 400);
        TevLayoutGroup *group = dialog->lcDialog->Group();
        group->SetCaption(kNoticeCaption);
        group->SetAlignment(avClient, ahClient);
        TevGrid *grid = TevGrid::NewGrid(group, avClient, ahClient);
        TevRecordGridView *view = grid->NewRecordView(notices->NewDataSource());
        // The name gives way to the address, which takes what the other columns leave: every
        // column in view, long names and addresses wrapped in their cells.
        view->SetColumnWidth(view->GetColumn(notices->SBMNAME), 240);
        view->FitColumnToRest(view->GetColumn(notices->SBMADDR), 240);
        dialog->Execute(); // read or not, each notice is shown once
    }
    const QDateTime now = LocalNow();
    notices->First();
    while (!notices->Eof()) {
        notices->Edit();
        notices->RNDATE->setValue(now);
        notices->Post();
        notices->Next();
    }
    notices->ApplyUpdates(0);
}

// ---------------------------------------------------------------- tabs

TCCMFrame *TCCMForm::FrameAt(int index) const
{
    return qobject_cast<TCCMFrame *>(CaseFrameAt(index));
}

void TCCMForm::RefuseWhenOpen(const QString &message) const
{
    if (TabOf(CurrentID()) >= 0)
        throw EvException(message);
}

void TCCMForm::NewCase()
{
    OpenTabSheet(pcCCM, kNewCaseTab, NewGuidString(), FrameClass<TCCMFrame>(m_session));
}

void TCCMForm::OpenCase()
{
    const QString key = CurrentID();
    if (key.isEmpty())
        return;
    OpenTabSheet(pcCCM, cdCCMList->SBMNAME->asString(), key, FrameClass<TCCMFrame>(m_session));
}

void TCCMForm::CopyCase()
{
    const QString key = CurrentID();
    if (key.isEmpty())
        return;
    RefuseWhenOpen(kOpenForCopy);
    if (!AskYesNo(kCopyQuestion, false))
        return;
    // The source is read by an editor of its own on a tab that never stays.
    std::unique_ptr<QWidget> source(OpenTabSheet(pcCCM, QString(), key));
    std::unique_ptr<QWidget> target(OpenTabSheet(pcCCM, cdCCMList->SBMNAME->asString(), NewGuidString()));
    auto *from = new TCCMFrame(source.get(), m_session);
    from->fillParent();
    if (from->cdCCM->ChangeCount() > 0) {
        // The editor made a new case: the source is no longer on the server.
        source.reset();
        target.reset();
        everror::guard([this] { AcReloadExecute(); });
        throw EvException(kCopyGone);
    }
    auto *to = new TCCMFrame(target.get(), m_session);
    to->fillParent();

    TCCMCDS *src = from->cdCCM;
    TCCMCDS *dst = to->cdCCM;
    dst->Edit();
    for (const char *name : kCopiedFields) {
        const platform::data::Field &value = src->FieldByName(QString::fromLatin1(name));
        if (!value.isNull())
            dst->FieldByName(QString::fromLatin1(name)).setValue(value.value());
    }
    dst->Post();

    TCCMPageCDSEx *pages = from->cdCCMPage;
    pages->First();
    while (!pages->Eof()) {
        to->cdCCMPage->Append();
        to->cdCCMPage->CCMDATA->setValue(pages->CCMDATA->value());
        to->cdCCMPage->CCMCODEID->setValue(pages->CCMCODEID->value());
        to->cdCCMPage->CCMPAGENOTE->setValue(pages->CCMPAGENOTE->value());
        to->cdCCMPage->CCMDISP->setValue(pages->CCMDISP->value());
        to->cdCCMPage->Post();
        pages->Next();
    }
    to->cdCCMPage->First();
    pcCCM->setCurrentWidget(target.release());
}

void TCCMForm::ReadAndLocate(const QString &key)
{
    AcReloadExecute();
    cdCCMList->Locate(QStringLiteral("CCMID"), key);
}

// ---------------------------------------------------------------- actions on the current case

void TCCMForm::DeleteCase()
{
    if (CurrentID().isEmpty())
        return;
    // The open editor would store the case again, or lose what it holds with it.
    RefuseWhenOpen(kOpenForDelete);
    cdCCMList->AskDeleteRecord(true);
}

void TCCMForm::FileCase()
{
    if (CurrentID().isEmpty())
        return;
    RefuseWhenOpen(kOpenForFiling);
    std::unique_ptr<TCCMSignature> signature = TCCMSignature::Create(m_session);
    if (signature->DoCheckValid())
        signature->Execute();
}

void TCCMForm::PreviewDeclaration()
{
    SaveDocument(kPreviewFile, false);
}

void TCCMForm::AcceptanceReceipt()
{
    SaveDocument(kReceiptFile, true);
}

void TCCMForm::SaveDocument(const QString &fileName, bool receipt)
{
    const QString key = CurrentID();
    if (key.isEmpty())
        return;
    TClientSession &session = m_session;
    const QString path = SaveFileName(QStringLiteral("pdf"), kPdfFilter, QString(), fileName);
    if (path.isEmpty())
        return;
    QByteArray pdf;
    {
        HintScope hint(session.SessionStatusBar(), kProgressHint);
        const std::shared_ptr<IQorService> service = CoQorService::Create(session.Message(), session.Channel());
        pdf = receipt ? service->PrintAcceptCCM(key) : service->PreViewCCM(key);
    }
    // An empty answer is no document: no file replaces what the user had.
    if (pdf.isEmpty())
        throw EvException(receipt ? kReceiptMissing : kPreviewMissing);
    try {
        platform::files::writeFileReplacing(QFile::encodeName(path).toStdString(),
                                            std::string_view(pdf.constData(), std::size_t(pdf.size())));
    } catch (const std::exception &e) {
        throw EvException(QStringLiteral("無法寫入檔案 ") + path + u'\n' + QString::fromLocal8Bit(e.what()));
    }
    ShellOpenOrTell(path);
}

void TCCMForm::ShowHistory()
{
    if (CurrentID().isEmpty())
        return;
    auto dialog = EvNew<THistoryDialog>(m_session, this);
    dialog->Execute();
}

void TCCMForm::CancelFiling()
{
    const QString key = CurrentID();
    if (key.isEmpty())
        return;
    if (!AskYesNoTwice(kCancelFiling))
        return;
    // The case's open tab is read again after the cancel: what it holds typed (the user's own
    // number) is stored first when the user says so, as when the tab closes.
    if (TCaseFrame *open = CaseFrameAt(TabOf(key)); open && !OfferToStore(*open))
        return;
    std::unique_ptr<TCCMCDS> cdCCM(TBaseCCMRMCDS::CreateByConnection<TCCMCDS>(oCon));
    std::unique_ptr<TCCMHistoryCDS> cdHistory(TBaseCCMRMCDS::CreateByConnection<TCCMHistoryCDS>(oCon));
    cdCCM->ParamCCMID->value = key;
    cdCCM->Open();
    // The list may be older than the case: only a case still filed can be taken back.
    const QString status = cdCCM->IsEmpty() ? QString() : cdCCM->IBSTATUS->asString();
    if (!ccm::SameAnsiText(status, ccm::kFiled) && !ccm::SameAnsiText(status, ccm::kSigning))
        throw EvException(kStatusChanged);

    cdHistory->ParamCCMID->value = key;
    cdHistory->Open();
    cdHistory->Append();
    cdHistory->CCMID->setValue(key);
    cdHistory->BACKDATE->setValue(LocalNow());
    cdHistory->SENDDATE->setValue(cdCCM->CDATE->value());
    cdHistory->BACKUSER->setValue(m_session.User().UserName);
    cdHistory->BACKMEMO->setValue(kCancelFiling);
    cdHistory->Post();

    cdCCM->Edit();
    cdCCM->IBSTATUS->setValue(ccm::kEditing);
    cdCCM->CDATE->clear();
    cdCCM->Post();

    // The history tells of a cancel that happened: it is stored only after the case.
    if (cdCCM->ApplyUpdates(0) == 0 && cdCCM->ChangeCount() == 0) {
        // An open tab of the case shows it as it is now: being edited, no longer filed.
        ReadCaseTab(key, FrameClass<TCCMFrame>(m_session));
        cdHistory->ApplyUpdates(0);
    }
    AcReloadExecute();
}
