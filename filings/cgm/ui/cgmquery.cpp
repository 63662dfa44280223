/*
 * Runs the fire-prevention case list window on its own server connection. BuildWindow lays out the
 * period filter and the list buttons through the shared list window. ReadCaseList reloads the list
 * with conditions built from the period and, in the diagnostic mode, a name. The base class calls
 * the overrides here to ask for a new case's requests, to open a case in a TCGMFrame on its tab,
 * and to build the receipt cells of an accepted case. The window is published through CGMQuery
 * once construction has finished.
 */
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
#include "filings/family/texts.h"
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

// A QPointer turns null when the window is destroyed, so a closed window is never shown again.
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
    // The window is published only after the base has finished its construction.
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

    const auto filter = [this](TevLayOutControl *lc, TevLayoutGroup *root) {
        TevLayoutGroup *query = root->NewSubHoriGroup(avTop, ahClient, filings::text::QueryGroup);
        const QDate today = platform::clock::today();
        edBDate = query->NewDateEdit(avTop, ahLeft, text::PeriodFrom);
        // The period starts kListPeriodMonths months before today and ends today.
        edBDate->SetDate(today.addMonths(-filings::cgm::kListPeriodMonths));
        edEDate = query->NewDateEdit(avTop, ahLeft, text::PeriodTo);
        edEDate->SetDate(today);
        query->NewButton(lc->NewAction(filings::text::Read,
                                       [this] {
                                           // PostFilter must accept the filter edits before the
                                           // list is read again.
                                           if (PostFilter())
                                               ReadCaseList();
                                       }),
                         ahLeft, avTop);
        // The name edit exists only in the diagnostic mode and starts prefilled; ReadCaseList adds
        // a name condition only when the edit exists.
        if (HasDebugMarker()) {
            edCGMName = query->NewTextEdit(avTop, ahClient, QString());
            edCGMName->setText(filings::text::DiagnosticName);
        }
    };
    // A case is filed from its editor; the list offers the department's forms instead.
    const ListButton forms{text::FormsDownload, ahRight, [] { OpenUrlOrTell(text::FormsDownloadUrl); }, {}};
    BuildListWindow(text::WindowCaption, filter,
                    {forms, Button(ListAction::NewCase, text::NewCase),
                     Button(ListAction::EditCase, filings::text::EditCase),
                     Button(ListAction::DeleteCase, filings::text::DeleteCase),
                     Button(ListAction::Receipt, filings::text::Receipt)});
    gdCGM = Grid;
    gvCGM = GridView;
}

void TCGMQuery::ReadCaseList()
{
    // Closing the set and clearing its parameters first keeps the conditions of an earlier read
    // from piling up.
    cdCGMList->Close();
    cdCGMList->Params().clear();
    std::optional<QString> name;
    if (edCGMName)
        name = edCGMName->text();
    // periodConditions builds the conditions from the period and the optional name, and each one
    // is added as a separate SQL parameter.
    const filings::ReceiptPeriod period{edBDate->Date(), edEDate->Date()};
    for (const QString &condition : filings::periodConditions(Module(), period, name))
        cdCGMList->AddSqlParam(condition);
    cdCGMList->Open();
}

std::optional<qint64> TCGMQuery::AskNewCase()
{
    auto dialog = EvNew<TCGMNewDialog>(Session().User().UserID, this);
    // A cancelled dialog creates no case.
    if (!dialog->Execute())
        return std::nullopt;
    // The chosen requests are returned as bits.
    return dialog->KindBits();
}

TFilingFrame *TCGMQuery::NewFrame(QWidget *tab, const QString &key)
{
    // Build loads the case before the frame is returned, and throws when the case cannot be
    // loaded.
    auto *frame = new TCGMFrame(tab, key, Session());
    frame->Build();
    return frame;
}

std::optional<filings::ReceiptCells> TCGMQuery::ReceiptOf(const QString &key)
{
    // storedReceipt loads the stored receipt record along with the case's sets, and the lambda
    // turns them into a snapshot and then into cells.
    return filings::storedReceipt<filings::cgm::CaseShape>(
        oCon, Module(), key, [](const TCGRCDS &record, const filings::ReceiptSetsOf<filings::cgm::CaseShape> &sets) {
            return filings::cgm::receiptCells(filings::cgm::receiptSnapshot(
                record, *sets.caseSet, *sets.get<TCGMManCDS>(), *sets.get<TCGMFire2CDS>()));
        });
}
