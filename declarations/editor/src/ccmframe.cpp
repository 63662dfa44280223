/*
 * Edits one case, keyed by the ID of the tab sheet that owns the frame, through client data sets
 * created on one session connection. AfterConstruction creates the sets and their events, OpenCase
 * loads the case row or appends a new one, and BuildLayout builds editors or read-only labels,
 * chosen once from the case status. Pages and attachments are nested sets of the case row, and
 * file contents sit in separate sets linked to the current attachment's GUID. Actions post typed
 * values, change rows locally and send them through Store. Child widgets are deleted before the
 * data sets, both in the destructor and on a failed build.
 */
#include "declarations/editor/ccmframe.h"

#include <QMenu>
#include <QTabWidget>

#include "declarations/data/ccmrm.h"
#include "declarations/editor/ccmdialogs.h"
#include "declarations/editor/ccmeditors.h"
#include "declarations/editor/core/ccmeditrules.h"
#include "library/files.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evmessages.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/evrepository.h"
#include "library/ui/grids/evgrid.h"
#include "library/upload/uploadfile.h"
#include "library/window/session.h"
#include "library/window/statusbar.h"
#include "platform/clock.h"
#include "platform/data/dataset.h"

namespace {

// Status value compared with IBSTATUS: while the case holds it, 查看檔案 is enabled even for an
// attachment whose CCMSEQ is 0.
const QString kAccepted = QStringLiteral("已受理");
// Tool tip and status tip of the USERCCMID editor, which is an edit box in both the editable and
// the read-only layout.
const QString kOwnNumberHint = QStringLiteral("可自行輸入編號方便自行管理，本編號與申報流程無關");

// Every value of a field of a set's rows, read without moving the set.
QList<QVariant> columnValues(const platform::data::Field &field)
{
    const platform::data::DataSet &set = field.dataSet();
    QList<QVariant> values;
    for (int i = 0; i < set.recordCount(); ++i) {
        // While row lives, field.value() reads row i, so three rows give three values in set order
        // and an empty set gives an empty list.
        platform::data::DataSet::RowReader row(set, i);
        values << field.value();
    }
    return values;
}

// Closes a data set when the scope ends, however it ends.
struct Closing {
    TServerGenCDS *set;
    // Runs on a normal return and during exception unwinding. The set is only closed, not deleted,
    // and it must not be null.
    ~Closing() { set->Close(); }
};

} // namespace

// FCaseID is read from the owning tab sheet in the initializer, before AfterConstruction uses it
// for the case parameter and for any new row.
TCCMFrame::TCCMFrame(QWidget *AOwner, TClientSession &session)
    : TCaseFrame(AOwner), FCaseID(TabSheetID(AOwner)), m_session(session)
{
    try {
        AfterConstruction();
    } catch (...) {
        // A constructor that throws does not run the destructor, so the child widgets are deleted
        // here before rethrowing, in the destructor's order.
        qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        throw;
    }
}

TCCMFrame::~TCCMFrame()
{
    // The editors watch the data sets: they go first.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

void TCCMFrame::AfterConstruction()
{
    // Every data set below is created on this one connection.
    oCon = m_session.NewConnection<TCCMRMDataSnapConnection>(this);
    cdS103 = TBaseCCMRMCDS::CreateByConnection<TS103CDS>(oCon);
    // The station set is opened at once because the inspection section reads it, either for its
    // lookup combo or for the station name label.
    cdS103->Open();
    cdCCMCode = TBaseCCMRMCDS::CreateByConnection<TCCMCodeExCDS>(oCon);

    cdCCM = TBaseCCMRMCDS::CreateByConnection<TCCMCDS>(oCon);
    // Set before OpenCase opens cdCCM, so that the open fetches the row for this case's ID.
    cdCCM->ParamCCMID->value = FCaseID;

    cdCCMAttsKind = TBaseCCMRMCDS::CreateByConnection<TCCMAttsKindCDS>(oCon);
    cdCCMAttsKind->Open();

    // Each change of SBMNAME, including one typed in a dialog, retitles the tab. EditCaseIn puts
    // the old caption back when that change is dropped.
    cdCCM->SBMNAME->onChange = [this](platform::data::Field &f) {
        SetTabCaption(QStringLiteral("案件:") + f.asString());
    };

    // Pages are a nested set read from the case row's qCCMPage field.
    cdCCMPage = TBaseGenCDS::CreateByDataSetField<TCCMPageCDSEx>(cdCCM, cdCCM->qCCMPage);
    cdCCMPage->ClientDataSet()->beforePost = [this](platform::data::DataSet &) {
        // A note that is present but empty is cleared to null before the row posts, so an emptied
        // note is stored as no note.
        if (!cdCCMPage->CCMPAGENOTE->isNull() && cdCCMPage->CCMPAGENOTE->asString().isEmpty())
            cdCCMPage->CCMPAGENOTE->setValue(QVariant());
    };
    cdCCMPage->ClientDataSet()->onNewRecord = [this](platform::data::DataSet &) {
        // Each new page gets a fresh GUID string as its key, including the rows made by CopyPage
        // and AddPages.
        cdCCMPage->CCMPAGEGUID->setValue(NewGuidString());
    };

    cdCCMAtts = TBaseGenCDS::CreateByDataSetField<TCCMAttsCDSEx>(cdCCM, cdCCM->qCCMATTS);
    // A lookup field shows the kind name for each attachment's CCMATTSKIND code.
    cdCCMAtts->NewLookupField(cdCCMAttsKind, cdCCMAtts->CCMATTSKIND, cdCCMAttsKind->CCMATTSKIND,
                              cdCCMAttsKind->CCMATTSKINDNAME);
    cdCCMAtts->ClientDataSet()->onNewRecord = [this](platform::data::DataSet &) {
        cdCCMAtts->CCMATTSID->setValue(NewGuidString());
        // Pre-increment: if the highest existing number is 4, the next new attachment gets 5 and
        // the one after it gets 6.
        cdCCMAtts->CCMSEQ->setValue(++nCCMSeq);
    };

    cdCCMFiles = TBaseCCMRMCDS::CreateByConnection<TCCMFilesCDS>(oCon);
    // The file set follows the current attachment because its CCMGUID is bound to CCMATTSID, so
    // reopening it reads that attachment's file row.
    cdCCMFiles->LinkToMaster(cdCCMAtts->NewDataSource(), {cdCCMAtts->CCMATTSID}, {cdCCMFiles->CCMGUID}, 0);
    cd_CCMFiles = TBaseCCMRMCDS::CreateByConnection<T_CCMFilesCDS>(oCon);
    // Linked the same way. ViewAttachmentFile reads this set instead of cdCCMFiles when the case's
    // ISHISTORY is 1.
    cd_CCMFiles->LinkToMaster(cdCCMAtts->NewDataSource(), {cdCCMAtts->CCMATTSID}, {cd_CCMFiles->CCMGUID}, 0);

    // OpenCase must come first, because BuildLayout reads the status of the loaded or newly
    // appended row to choose between editors and labels.
    OpenCase();
    BuildLayout();
}

void TCCMFrame::OpenCase()
{
    cdCCM->Open();
    // Numbered on from the highest number present, in whatever order the rows came.
    nCCMSeq = HighestCCMSeq(columnValues(*cdCCMAtts->CCMSEQ));
    // A case that was found is used as loaded. Only when the query returns no row is a new one
    // appended, with defaults plus the logged-in user's ID and name.
    if (!cdCCM->IsEmpty())
        return;
    const TUserInfo &user = m_session.User();
    cdCCM->Append();
    cdCCM->CCMID->setValue(FCaseID);
    cdCCM->IBSTATUS->setValue(QStringLiteral("編輯中"));
    cdCCM->MCIDKIND->setValue(QStringLiteral("身分證號"));
    cdCCM->IBUSERID->setValue(user.UserID);
    cdCCM->MNAME->setValue(user.UserName);
    cdCCM->ISSIM3->setValue(1);
    // The new row is only posted locally here. Store sends it later, together with the first page,
    // attachment or upload.
    cdCCM->Post();
}

// ---- layout ----

void TCCMFrame::BuildLayout()
{
    // Read once here, and each Build step below chooses between editors and labels from this
    // value.
    CanModify = CCMCanModify(cdCCM->IBSTATUS->asString());
    pcMain = TevPageControl::CreateByOwner(this);
    TevLayOutControl *lc = pcMain->NewLayOutControl(QStringLiteral("檢修申報"));
    lc->DataSource = cdCCM->NewDataSource();
    TevLayoutGroup *root = lc->Group();

    BuildHeader(lc, root);
    BuildPeople(lc, root);
    BuildInspection(root);
    // Pages and attachments sit side by side in one horizontal group with a splitter between them,
    // placed between the inspection fields and the result.
    TevLayoutGroup *lists = root->NewSubHoriGroup(avClient, ahClient, QString());
    BuildPages(lc, lists);
    lists->NewSpliterItem();
    BuildAttachments(lc, lists);
    root->NewSpliterItem();
    BuildResult(root);
}

void TCCMFrame::BuildHeader(TevLayOutControl *lc, TevLayoutGroup *root)
{
    TevLayoutGroup *head = root->NewSubHoriGroup(avTop, ahClient, QString());
    TevDBTextEdit *own = head->NewDBTextEdit(avTop, ahLeft, cdCCM->USERCCMID);
    own->setToolTip(kOwnNumberHint);
    own->setStatusTip(kOwnNumberHint);
    for (platform::data::Field *f : {cdCCM->USERMAN, cdCCM->USERTEL}) {
        if (CanModify)
            head->NewDBTextEdit(avTop, ahLeft, f);
        else
            head->NewDBLabel(avTop, ahLeft, f, true);
    }
    // The update callback re-evaluates CheckCanApply, so the button is enabled only while the case
    // reports that it can apply.
    AcUpload = lc->NewAction(
        QStringLiteral("上  傳"), [this] { ApplyCase(); }, [this](TevAction &a) { a.setEnabled(CheckCanApply()); });
    head->NewButton(AcUpload, ahRight, avTop);
}

void TCCMFrame::BuildPeople(TevLayOutControl *lc, TevLayoutGroup *root)
{
    TevLayoutGroup *people = root->NewSubHoriGroup(avTop, ahClient, QString());
    TevLayoutGroup *man = people->NewSubHoriGroup(avTop, ahLeft, QStringLiteral("管理權人"));
    man->NewDBLabel(avTop, ahLeft, cdCCM->MNAME, false);
    // An editable case gets the editing dialog, otherwise the same place holds a view-only action.
    man->NewButton(CanModify ? lc->NewAction(QStringLiteral("編輯"), [this] { EditManager(); })
                             : lc->NewAction(QStringLiteral("查詢"), [this] { ViewManager(); }),
                   ahLeft, avTop);
    TevLayoutGroup *sbm = people->NewSubHoriGroup(avTop, ahClient, QStringLiteral("場所概要"));
    sbm->NewDBLabel(avTop, ahLeft, cdCCM->SBMNAME, false);
    sbm->NewButton(CanModify ? lc->NewAction(QStringLiteral("編輯"), [this] { EditPremises(); })
                             : lc->NewAction(QStringLiteral("查詢"), [this] { ViewPremises(); }),
                   ahLeft, avTop);
}

void TCCMFrame::BuildInspection(TevLayoutGroup *root)
{
    TevLayoutGroup *g = root->NewSubHoriGroup(avTop, ahClient, QStringLiteral("檢修內容"));
    if (!CanModify) {
        for (platform::data::Field *f : {cdCCM->IYEAR, cdCCM->ISEQ, cdCCM->BDATE, cdCCM->EDATE})
            g->NewDBLabel(avTop, ahLeft, f, true);
        // The station name is looked up in cdS103 by the case's S103 code.
        const QVariant station =
            cdS103->ClientDataSet()->lookup(QStringLiteral("S103"), cdCCM->S103->value(), QStringLiteral("S103NAME"));
        // The label is added only when a code is set and a name was found, so a missing or unknown
        // station shows nothing.
        if (!cdCCM->S103->isNull() && station.isValid() && !station.isNull())
            g->NewLabel(avTop, ahLeft, cdCCM->S103->displayLabel() + QStringLiteral(":") + station.toString());
        return;
    }
    // The year may be typed as well: the filing step checks it.
    TevDBComboBox *year = g->NewDBComboBox(avTop, ahLeft, cdCCM->IYEAR);
    auto *years = new TevEditRepositoryComboBoxItem(year);
    // The year list is built from today's date, and the combo shows two rows when dropped down.
    years->SetItems(DeclarationYears(platform::clock::today()));
    years->SetDropDownRows(2);
    year->SetRepositoryItem(years);
    widenToLongestItem(year);
    // The comma-separated text gives the combo its three items.
    g->NewDBComboBox(avTop, ahLeft, cdCCM->ISEQ, QStringLiteral("上半年,下半年,全年度"));
    g->NewDBDateEdit(avTop, ahLeft, cdCCM->BDATE);
    g->NewDBDateEdit(avTop, ahLeft, cdCCM->EDATE);
    TevDBLookupComboBox *station = g->NewDBLookupComboBox(avTop, ahLeft, cdCCM->S103);
    // The combo stores the S103 code and lists the S103NAME, TEL and ADDR columns in its
    // drop-down.
    station->SetProperties(cdS103->NewLookupProperties(*cdS103->S103, {cdS103->S103NAME, cdS103->TEL, cdS103->ADDR}));
    // The width of 108 is set on the control and then applied to its layout item, so the layout
    // keeps that width.
    setDesignedWidth(station, 108);
    station->LayoutItem->ApplyDesignedWidth();
}

void TCCMFrame::BuildPages(TevLayOutControl *lc, TevLayoutGroup *lists)
{
    TevLayoutGroup *g = lists->NewSubGroup(avClient, ahLeft, QStringLiteral("消防設備檢查表"));
    TevLayoutGroup *buttons = g->NewSubHoriGroup(avTop, ahClient, QString());
    // One update callback shared by the page buttons that need a current page:
    // cdCCMPage->AcNotEmpty sets their enabled state.
    const auto whilePages = [this](TevAction &a) { cdCCMPage->AcNotEmpty(a); };
    if (CanModify) {
        buttons->NewButton(lc->NewAction(
                               QStringLiteral("刪除"), [this] { cdCCMPage->AcDeleteExecute(); }, whilePages),
                           ahLeft, avTop);
        // 新增 has no update callback, so it stays available even when there are no pages.
        buttons->NewButton(lc->NewAction(QStringLiteral("新增"), [this] { AddPages(); }), ahRight, avTop);
        buttons->NewButton(lc->NewAction(
                               QStringLiteral("編輯"), [this] { EditPage(); }, whilePages),
                           ahRight, avTop);
        buttons->NewButton(lc->NewAction(
                               QStringLiteral("複製"), [this] { CopyPage(); }, whilePages),
                           ahRight, avTop);
    } else {
        buttons->NewButton(lc->NewAction(
                               QStringLiteral("查詢"), [this] { ViewPage(); }, whilePages),
                           ahRight, avTop);
    }
    gvPages = TevGrid::NewGrid(g, avClient, ahClient)->NewRecordView(cdCCMPage->NewDataSource());
    gvPages->AutoWidth(); // every column in view, "區域-類型" last
}

void TCCMFrame::BuildAttachments(TevLayOutControl *lc, TevLayoutGroup *lists)
{
    TevLayoutGroup *g = lists->NewSubGroup(avClient, ahClient, QStringLiteral("附件"));
    TevLayoutGroup *buttons = g->NewSubHoriGroup(avTop, ahClient, QString());
    if (CanModify) {
        buttons->NewButton(lc->NewAction(
                               QStringLiteral("刪除"), [this] { cdCCMAtts->AcDeleteExecute(); },
                               [this](TevAction &a) { cdCCMAtts->AcNotEmpty(a); }),
                           ahLeft, avTop);
        buttons->NewButton(lc->NewAction(QStringLiteral("新增"), [this] { AddAttachments(); }), ahLeft, avTop);
        buttons->NewLabelRed(avCenter, ahLeft, QStringLiteral("請使用右鍵設定附件類別"));
    }
    buttons->NewButton(
        lc->NewAction(
            QStringLiteral("查看檔案"), [this] { ViewAttachmentFile(); },
            [this](TevAction &a) {
                // Viewing needs a current attachment whose CCMSEQ is not 0, or a case whose status
                // is kAccepted. For example, seq 0 on an accepted case is allowed.
                a.setEnabled(!cdCCMAtts->IsEmpty()
                             && (cdCCMAtts->CCMSEQ->asInteger() != 0 || cdCCM->IBSTATUS->asString() == kAccepted));
            }),
        ahRight, avTop);
    gvAtts = TevGrid::NewGrid(g, avClient, ahClient)->NewRecordView(cdCCMAtts->NewDataSource());
    gvAtts->AutoWidth();
    gvAtts->Grid()->LayoutItem->SetAlignHorz(ahLeft); // as wide as its columns, from the left
    // The kind menu is built only in edit mode and only when there are two or more kinds, since
    // the first kind row gets no entry.
    if (!CanModify || cdCCMAttsKind->RecordCount() <= 1)
        return;
    QList<QAction *> menu;
    platform::data::DataSet &kinds = *cdCCMAttsKind->ClientDataSet();
    // The loop starts at 1, so with 4 kind rows the menu gets 3 actions, for rows 1 to 3.
    for (int i = 1; i < kinds.recordCount(); ++i) {
        platform::data::DataSet::RowReader row(kinds, i);
        const QString name = cdCCMAttsKind->CCMATTSKINDNAME->asString();
        // The name is captured by value, so each action passes its own kind name to
        // SetAttachmentKind, which finds the kind row by that name.
        auto *action = lc->NewAction(name, [this, name] { SetAttachmentKind(name); });
        // KindActions keeps the actions beside the list that is passed to NewGridPopupMenu.
        KindActions << action;
        menu << action;
    }
    NewGridPopupMenu(gvAtts, menu);
}

void TCCMFrame::BuildResult(TevLayoutGroup *root)
{
    TevLayoutGroup *g = root->NewSubGroup(avBottom, ahClient, QString());
    TevLayoutGroup *result = g->NewSubHoriGroup(avTop, ahClient, QStringLiteral("檢修結果"));
    if (CanModify) {
        result->NewDBComboBox(avTop, ahLeft, cdCCM->STATUS, QStringLiteral("符合"));
        result->NewLabelBlue(avCenter, ahLeft, QStringLiteral("簡易三件式只能合格申報"));
        TevDBMemoEdit *memo = g->NewDBMemoEdit(avClient, ahClient, cdCCM->FMETHOD, true);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        result->NewDBLabel(avTop, ahLeft, cdCCM->STATUS, true);
        g->NewDBStaticMemo(avClient, ahClient, cdCCM->FMETHOD, true, true);
    }
}

// ---- the case ----

bool TCCMFrame::CheckCanApply() const
{
    // cdCCM is checked for existence and activity first, so an action update can ask before the
    // case opens or after it closes.
    return cdCCM && cdCCM->Active() && cdCCM->CheckCanApply();
}

bool TCCMFrame::ApplyCase()
{
    // A typed text a field refused is not sent: the case waits for the user to correct it.
    if (!PostTypedValues(this))
        return false;
    return Store(cdCCM);
}

bool TCCMFrame::Store(TServerGenCDS *aSet)
{
    // The attempt counts as a success only when ApplyUpdates(0) returns 0. It is passed as a
    // callable so that StoreOnceMoreAfterNewLogin can run it again.
    return StoreOnceMoreAfterNewLogin([aSet] { return aSet->ApplyUpdates(0) == 0; });
}

QString TCCMFrame::CaseCaption() const
{
    const QString name = cdCCM && cdCCM->Active() ? cdCCM->SBMNAME->asString() : QString();
    // An empty name, or a case not yet open, falls back to the case ID.
    return name.isEmpty() ? FCaseID : name;
}

bool TCCMFrame::PostEditors()
{
    return PostTypedValues(this);
}

namespace {

// The tab sheet that shows `frame`, and its index there.
std::pair<QTabWidget *, int> tabOf(QWidget *frame)
{
    // The frame's parent is taken as the tab page. The search starts above it and climbs until it
    // reaches a QTabWidget that actually holds that page.
    QWidget *tab = frame->parentWidget();
    for (QWidget *w = tab ? tab->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w); tabs && tabs->indexOf(tab) >= 0)
            return {tabs, tabs->indexOf(tab)};
    // A frame shown in no QTabWidget gets {nullptr, -1}, and its callers then leave the caption
    // alone or return an empty one.
    return {nullptr, -1};
}

} // namespace

void TCCMFrame::SetTabCaption(const QString &caption)
{
    if (const auto [tabs, index] = tabOf(this); tabs)
        tabs->setTabText(index, caption);
}

QString TCCMFrame::TabCaption()
{
    const auto [tabs, index] = tabOf(this);
    return tabs ? tabs->tabText(index) : QString();
}

template <class Dialog>
void TCCMFrame::EditCaseIn()
{
    // What was changed before stays: cancelling drops the dialog's changes only. A text a
    // field refused keeps the case as it is for the user to correct first.
    if (!PostEditors())
        return;
    // Earlier edits are posted now, so the Cancel below drops only what the dialog changed.
    if (cdCCM->PostCheck())
        cdCCM->Post();
    // Taken before the dialog opens, because SBMNAME's change handler retitles the tab while the
    // dialog edits it.
    const QString caption = TabCaption();
    auto dialog = TCCMBaseDialog::CreateByCCMFrame<Dialog>(this);
    const bool confirmed = dialog->Execute();
    // A confirmed change is only posted locally and is sent with a later store. A confirmed dialog
    // with no changes takes the cancel path below.
    if (confirmed && cdCCM->Modified()) {
        cdCCM->Post();
        return;
    }
    if (cdCCM->PostCheck())
        cdCCM->Cancel();
    // The name typed in the dialog showed on the tab; dropped, the tab shows what it did before.
    SetTabCaption(caption);
}

void TCCMFrame::EditManager()
{
    EditCaseIn<TCCMEditManDialog>();
}

void TCCMFrame::EditPremises()
{
    EditCaseIn<TCCMEditSBMDialog>();
}

void TCCMFrame::ViewManager()
{
    TCCMBaseDialog::CreateByCCMFrame<TCCMViewManDialog>(this)->Execute();
}

void TCCMFrame::ViewPremises()
{
    TCCMBaseDialog::CreateByCCMFrame<TCCMViewSBMDialog>(this)->Execute();
}

// ---- pages ----

void TCCMFrame::CopyPage()
{
    if (!AskYesNo(QStringLiteral("複製本") + cdCCMPage->CCMPAGENAME->asString() + QStringLiteral("資料 ?")))
        return;
    // Every value is read before Append, which moves to the new row. The copy gets a new GUID from
    // onNewRecord and is posted here, but not stored.
    const QVariant code = cdCCMPage->CCMCODEID->asInteger();
    const QVariant disp = cdCCMPage->CCMDISP->asInteger();
    const QVariant subDisp = cdCCMPage->CCMSUBDISP->asInteger();
    const QVariant data = cdCCMPage->CCMDATA->value();
    const QVariant note = cdCCMPage->CCMPAGENOTE->value();
    cdCCMPage->Append();
    cdCCMPage->CCMCODEID->setValue(code);
    cdCCMPage->CCMDISP->setValue(disp);
    cdCCMPage->CCMSUBDISP->setValue(subDisp);
    cdCCMPage->CCMDATA->setValue(data);
    cdCCMPage->CCMPAGENOTE->setValue(note);
    cdCCMPage->Post();
}

// ---- attachments ----

void TCCMFrame::AddAttachments()
{
    TUploadFileDialog dialog;
    if (!dialog.Execute())
        return;
    const QStringList files = dialog.Files();
    TStatusBar *bar = m_session.SessionStatusBar();
    // The bar is sized to the file count. Ending closes it on every way out, including a throw or
    // a refused store.
    bar->BeginProgress(int(files.size()), kProgressHint);
    struct Ending {
        TStatusBar *bar;
        ~Ending() { bar->EndProgress(); }
    } ending{bar};
    for (const QString &file : files) {
        // A refused store ends the loop, so the files after it are not added.
        if (!UploadFile(dialog, file))
            return;
        bar->StepProgress(kProgressHint);
    }
}

bool TCCMFrame::UploadFile(TUploadFileDialog &dialog, QString file)
{
    const QByteArray contents = dialog.ProcessFile(file);
    // An empty read counts as done: the file is skipped and the loop goes on to the next one.
    if (contents.isEmpty())
        return true;
    // The attachment row is appended first, because its GUID and sequence come from onNewRecord
    // and the linked file set keys to that new GUID.
    cdCCMAtts->Append();
    try {
        Closing closing{cdCCMFiles};
        // Reopening refreshes the file set for the new attachment before its file row is appended.
        cdCCMFiles->Close();
        cdCCMFiles->Open();
        cdCCMFiles->Append();
        cdCCMFiles->CCMFILE->setValue(contents);
        cdCCMFiles->Post();
        // The contents are stored before the attachment row is posted. A refusal throws, and the
        // catch cancels the unposted attachment.
        if (!Store(cdCCMFiles))
            throw EvException(QStringLiteral("檔案:") + file + QStringLiteral("上傳失敗"));
        cdCCMAtts->FILENAME->setValue(AttachmentFileName(file));
        cdCCMAtts->EXT->setValue(AttachmentExt(file));
        // XSIZE is the byte count of the contents that were read.
        cdCCMAtts->XSIZE->setValue(contents.size());
        cdCCMAtts->Post();
    } catch (...) {
        if (cdCCMAtts->PostCheck())
            cdCCMAtts->Cancel();
        throw;
    }
    // A refused case has been shown and stays pending with this attachment, whose file is
    // stored: "上  傳" completes it. The files after it wait for that.
    return Store(cdCCM);
}

void TCCMFrame::SetAttachmentKind(const QString &aKindName)
{
    // A kind is set only on a current attachment whose CCMSEQ is not 0.
    if (cdCCMAtts->IsEmpty() || cdCCMAtts->CCMSEQ->asInteger() == 0)
        return;
    // A name with no matching kind row leaves the attachment unchanged.
    if (!cdCCMAttsKind->Locate(QStringLiteral("CCMATTSKINDNAME"), aKindName))
        return;
    cdCCMAtts->Edit();
    cdCCMAtts->CCMATTSKIND->setValue(cdCCMAttsKind->CCMATTSKIND->value());
    // Posted locally only, so the kind is sent with the next store.
    cdCCMAtts->Post();
}

void TCCMFrame::ViewAttachmentFile()
{
    // A history case reads files from cd_CCMFiles and any other case from cdCCMFiles. Both follow
    // the current attachment.
    TCCMFilesCDS *files = cdCCM->ISHISTORY->asInteger() == 1 ? cd_CCMFiles : cdCCMFiles;
    Closing closing{files};
    files->Close();
    files->Open();
    // No row, a null blob and an empty blob all show the same message.
    if (files->IsEmpty() || files->CCMFILE->isNull() || files->CCMFILE->asBytes().isEmpty()) {
        ShowMessageDialog(kNoFileUploaded);
        return;
    }
    // The temp file is named from the attachment's GUID, name and extension: GUID abc, name report
    // and extension pdf give abc-report.pdf.
    OpenBlobAsTempFile(files->CCMFILE,
                       cdCCMAtts->CCMATTSID->asString() + QStringLiteral("-") + cdCCMAtts->FILENAME->asString()
                           + QStringLiteral(".") + cdCCMAtts->EXT->asString());
}
