/*
 * Instantiates the shared hazardous-module window for this module and supplies its traits' two
 * hooks: the submission check and the receipt, each built from a snapshot of the loaded sets.
 */
#include "filings/chm/ui/chmquery.h"

#include "filings/chm/ui/chmframe.h"
#include "filings/chm/ui/chmnewdialog.h"
#include "filings/family/ui/hazardmodulequery.h"
#include "library/ui/everror.h"

QPointer<TCHMQuery> CHMQuery;

template class THazardModuleQuery<TCHMQueryTraits>;

// The members only copy what the base's accessors return.
TCHMQuery::TCHMQuery(TClientSession &session)
    : THazardModuleQuery(session), oCon(ModuleConnection()), gdCHM(Grid), gvCHM(GridView), cdCHMList(CaseList()) {}

TCHMQuery::~TCHMQuery() = default;

QStringList TCHMQueryTraits::problems(const filings::chm::CaseSets &sets, const TCHMAttsKindCDS &kinds)
{
    return filings::chm::submissionProblems(filings::chm::caseSnapshot(sets, kinds));
}

filings::ReceiptCells TCHMQueryTraits::receipt(const TCHRCDS &record, const filings::chm::ReceiptSets &sets)
{
    return filings::chm::receiptCells(filings::chm::receiptSnapshot(record, sets));
}
