#include "filings/cgm/ui/cgmquery.h"

#include <memory>

#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/cgmmodule.h"
#include "filings/cgm/cgmsnapshot.h"
#include "filings/cgm/cgmtexts.h"
#include "filings/cgm/ui/cgmframe.h"
#include "filings/cgm/ui/cgmnewdialog.h"
#include "filings/family/casesnapshot.h"
#include "filings/family/listfilter.h"
#include "filings/family/ui/receiptreport.h"
#include "library/data/diagnostic.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evmessages.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"
#include "library/window/session.h"
#include "library/window/shell.h"
#include "platform/clock.h"

namespace text = filings::cgm::text;

QPointer<TCGMQuery> CGMQuery;

TCGMQuery::TCGMQuery(TClientSession &session) : TFilingQuery(filings::cgm::module(), session)
{
    setWindowTitle(text::WindowCaption);
    BuildWindow();
}

TCGMQuery::~TCGMQuery() = default;

void TCGMQuery::AfterConstruction()
{
    TFilingQuery::AfterConstruction();
    CGMQuery = this;
}

TBaseGenCDS *TCGMQuery::ListSet() const
{
    return cdCGMList;
}

void TCGMQuery::BuildWindow()
{
    oCon = Session().NewConnection<TCGMRMDataSnapConnection>(this);
    cdCGMList = TBaseCGMRMCDS::CreateByConnection<TCGMListCDSEx>(oCon);

    NewPages(text::WindowCaption);
    TevLayOutControl *lc = static_cast<TevTabSheet *>(pcPage->widget(0))->NewLayOutControl(QString());
    TevLayoutGroup *root = lc->Group();
    root->SetAlignment(avClient, ahClient);

    TevLayoutGroup *query = root->NewSubHoriGroup(avTop, ahClient, text::QueryGroup);
    const QDate today = platform::clock::today();
    edBDate = query->NewDateEdit(avTop, ahLeft, text::PeriodFrom);
    edBDate->SetDate(today.addMonths(-filings::cgm::kListPeriodMonths));
    edEDate = query->NewDateEdit(avTop, ahLeft, text::PeriodTo);
    edEDate->SetDate(today);
    query->NewButton(lc->NewAction(text::Read, [this] { ReadCaseList(); }), ahLeft, avTop);
    if (HasDebugMarker()) {
        edCGMName = query->NewTextEdit(avTop, ahClient, QString());
        edCGMName->setText(text::DiagnosticName);
    }

    // A list the server cannot give now leaves the window open with an empty list.
    everror::guard([this] { ReadCaseList(); });

    TevLayoutGroup *cases = root->NewSubGroup(avClient, ahClient, text::ListGroup);
    TevLayoutGroup *buttons = cases->NewSubHoriGroup(avTop, ahClient, QString());
    const auto button = [&](const QString &caption, TevAction::ExecuteHandler run,
                            TevAction::UpdateHandler update = {}) {
        buttons->NewButton(lc->NewAction(caption, std::move(run), std::move(update)), ahRight, avTop);
    };
    button(text::FormsDownload, [] { OpenUrlOrTell(text::FormsDownloadUrl); });
    button(text::NewCase, [this] { NewCase(); });
    button(
        text::EditCase, [this] { OpenCase(); }, [this](TevAction &a) { a.setEnabled(!ListEmpty()); });
    button(
        text::DeleteCase, [this] { DeleteCase(); }, [this](TevAction &a) { a.setEnabled(CurrentEditable()); });
    button(
        text::Receipt, [this] { PrintReceipt(); }, [this](TevAction &a) { a.setEnabled(CurrentHasReceipt()); });

    gdCGM = TevGrid::NewGrid(cases, avClient, ahClient);
    gvCGM = gdCGM->NewRecordView(cdCGMList->NewDataSource());
    gvCGM->MoveToPreview(cdCGMList->CGMRESULT);
    gvCGM->NewSaveXlsButton(buttons);

    WatchPageChanges();
}

void TCGMQuery::ReadCaseList()
{
    cdCGMList->Close();
    cdCGMList->Params().clear();
    std::optional<QString> name;
    if (edCGMName)
        name = edCGMName->text();
    const filings::ReceiptPeriod period{edBDate->Date(), edEDate->Date()};
    for (const QString &condition : filings::periodConditions(Module(), period, name))
        cdCGMList->AddSqlParam(condition);
    cdCGMList->Open();
}

std::optional<qint64> TCGMQuery::AskNewCase()
{
    auto dialog = EvNew<TCGMNewDialog>(Session().User().UserID, this);
    if (!dialog->Execute())
        return std::nullopt;
    return dialog->KindBits();
}

TFilingFrame *TCGMQuery::NewFrame(QWidget *tab, const QString &key)
{
    auto *frame = new TCGMFrame(tab, key, Session());
    frame->Build();
    return frame;
}

std::optional<filings::ReceiptCells> TCGMQuery::ReceiptOf(const QString &key)
{
    return filings::storedReceipt<filings::cgm::CaseShape>(
        oCon, Module(), key, [](const TCGRCDS &record, const filings::ReceiptSetsOf<filings::cgm::CaseShape> &sets) {
            return filings::cgm::receiptCells(filings::cgm::receiptSnapshot(
                record, *sets.caseSet, *sets.get<TCGMManCDS>(), *sets.get<TCGMFire2CDS>()));
        });
}
