#include "filings/cjm/ui/cjmquery.h"

#include <memory>

#include "filings/cjm/cjmsnapshot.h"
#include "filings/cjm/ui/cjmframe.h"
#include "filings/cjm/ui/cjmnewdialog.h"
#include "filings/family/ui/hazardmodulequery.h"
#include "library/ui/everror.h"

QPointer<TCJMQuery> CJMQuery;

template class THazardModuleQuery<TCJMQueryTraits>;

TCJMQuery::TCJMQuery(TClientSession &session)
    : THazardModuleQuery(session), oCon(ModuleConnection()), gdCJM(Grid), gvCJM(GridView), cdCJMList(CaseList()) {}

TCJMQuery::~TCJMQuery() = default;

QStringList TCJMQueryTraits::check(Connection &connection, const QString &key)
{
    std::unique_ptr<TCJMAttsKindCDS> kinds(TBaseCJMRMCDS::CreateByConnection<TCJMAttsKindCDS>(&connection));
    std::unique_ptr<TCJMCDSEx> cjm(TBaseCJMRMCDS::CreateByConnection<TCJMCDSEx>(&connection));
    auto *atts = TBaseGenCDS::CreateByDataSetField<TCJMAttsCDSEx>(cjm.get(), cjm->qCJMAtts);
    filings::ui::OpenStoredCase(*cjm, *kinds, filings::cjm::module(), key);
    return filings::cjm::submissionProblems(filings::cjm::caseSnapshot(*cjm, *atts, *kinds));
}

std::optional<filings::ReceiptCells> TCJMQueryTraits::receipt(Connection &connection, const QString &key)
{
    std::unique_ptr<TCJRCDS> record(TBaseCJMRMCDS::CreateByConnection<TCJRCDS>(&connection));
    record->ParamCJMID->value = key;
    record->Open();
    if (record->IsEmpty())
        return std::nullopt;
    std::unique_ptr<TCJMCDS> cjm(TBaseCJMRMCDS::CreateByConnection<TCJMCDS>(&connection));
    cjm->ParamCJMID->value = key;
    cjm->Open();
    return filings::cjm::receiptCells(filings::cjm::receiptSnapshot(*record, *cjm));
}
