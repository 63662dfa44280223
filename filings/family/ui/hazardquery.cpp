#include "filings/family/ui/hazardquery.h"

#include "library/ui/editors/evfactories.h"

#include "filings/family/hazardtexts.h"
#include "filings/family/listfilter.h"
#include "filings/family/status.h"
#include "filings/family/texts.h"
#include "filings/family/ui/receiptreport.h"
#include "filings/family/ui/submission.h"
#include "library/data/sqlgen.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/eveditors.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evmessages.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"

namespace text = filings::hazard::text;

THazardQuery::THazardQuery(const filings::ModuleDescription &module, TClientSession &session)
    : TFilingQuery(module, session)
{
}

THazardQuery::~THazardQuery() = default;

void THazardQuery::BuildWindow(const QString &listCaption, bool diagnosticName)
{
    NewPages(listCaption);
    TevLayOutControl *lc = static_cast<TevTabSheet *>(pcPage->widget(0))->NewLayOutControl(QString());
    TevLayoutGroup *root = lc->Group();
    root->SetAlignment(avClient, ahClient);

    TevLayoutGroup *query = root->NewSubGroup(avTop, ahClient, text::QueryGroup);
    TevLayoutGroup *period = query->NewSubHoriGroup(avTop, ahClient, QString());
    edIsClosed = period->NewCheckBox(text::Received, ahLeft, avTop);
    edBDate = period->NewDateEdit(avTop, ahLeft, text::ReceivedFrom);
    edEDate = period->NewDateEdit(avTop, ahLeft, text::ReceivedTo);
    period->NewButton(lc->NewAction(text::Read, [this] { ReadCaseList(); }), ahLeft, avTop);
    TevLayoutGroup *names = query->NewSubHoriGroup(avTop, ahClient, QString());
    edCAMName = names->NewTextEdit(avTop, ahClient, text::PlaceName);
    edCAMAddr = names->NewTextEdit(avTop, ahClient, text::PlaceAddress);
    if (diagnosticName && HasDebugMarker())
        edCAMName->setText(text::DiagnosticName);

    // A list the server cannot give now leaves the window open with an empty list.
    everror::guard([this] { ReadCaseList(); });

    TevLayoutGroup *cases = root->NewSubGroup(avClient, ahClient, text::ListGroup);
    TevLayoutGroup *buttons = cases->NewSubHoriGroup(avTop, ahClient, QString());
    const auto button = [&](const QString &caption, TdxLayoutAlignHorz h, TevAction::ExecuteHandler run,
                            TevAction::UpdateHandler update = {}) {
        buttons->NewButton(lc->NewAction(caption, std::move(run), std::move(update)), h, avTop);
    };
    const auto editable = [this](TevAction &a) { a.setEnabled(CurrentEditable()); };
    button(
        text::DeleteCase, ahLeft, [this] { DeleteCase(); }, editable);
    button(text::NewCase, ahRight, [this] { NewCase(); });
    button(
        text::EditCase, ahRight, [this] { OpenCase(); }, [this](TevAction &a) { a.setEnabled(!ListEmpty()); });
    button(
        text::SubmitCase, ahRight, [this] { SubmitCase(); }, editable);
    button(
        text::Receipt, ahRight, [this] { PrintReceipt(); },
        [this](TevAction &a) { a.setEnabled(CurrentHasReceipt()); });

    Grid = TevGrid::NewGrid(cases, avClient, ahClient);
    GridView = Grid->NewRecordView(ListSet()->NewDataSource());
    GridView->MoveToPreview(&ListSet()->FieldByName(Module().fields.result));
    GridView->NewSaveXlsButton(buttons);

    WatchPageChanges();
}

void THazardQuery::ReadCaseList()
{
    filings::ReceivedFilter filter;
    filter.received = edIsClosed->isChecked();
    filter.first = edBDate->Date();
    filter.last = edEDate->Date();
    filter.name = edCAMName->text();
    filter.address = edCAMAddr->text();
    const QString condition = filings::receivedCondition(Module(), filter);
    TBaseGenCDS *list = ListSet();
    list->Params().clear();
    list->AddSqlParam(condition);
    list->Close();
    list->Open();
}

void THazardQuery::SubmitCase()
{
    // A second click while the first runs, or on a case no longer to be filed, files nothing.
    if (m_submitting || !CurrentEditable())
        return;
    const filings::ui::SubmissionRunning running(m_submitting);

    const QString key = CurrentKey();
    if (!filings::ui::ConfirmSubmission(CheckStoredCase(key)))
        return;
    TBaseGenCDS *list = ListSet();
    const auto &f = Module().fields;
    if (!list->Locate(f.key, key))
        return;
    list->Edit();
    list->FieldByName(f.status).setValue(filings::status::Applying);
    list->FieldByName(f.applyDate).setValue(LocalNow());
    list->FieldByName(f.result).clear();
    list->Post();
    bool filed = false;
    try {
        filed = list->ApplyUpdates(0) == 0 && list->ChangeCount() == 0;
    } catch (...) {
        list->CancelUpdates();
        throw;
    }
    if (!filed)
        list->CancelUpdates();
}

void filings::ui::OpenStoredCase(TBaseGenCDS &caseSet, TBaseGenCDS &kinds, const ModuleDescription &module,
                                 const QString &key)
{
    caseSet.Params().byName(module.fields.key).value = key;
    kinds.Open();
    caseSet.Open();
    if (caseSet.IsEmpty())
        throw EvException(filings::text::NoSuchCase);
}
