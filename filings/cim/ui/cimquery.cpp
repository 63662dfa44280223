#include "filings/cim/ui/cimquery.h"

#include <memory>

#include "filings/cim/cimsnapshot.h"
#include "filings/cim/ui/cimframe.h"
#include "filings/cim/ui/cimnewdialog.h"
#include "filings/family/ui/hazardmodulequery.h"
#include "library/ui/everror.h"

QPointer<TCIMQuery> CIMQuery;

template class THazardModuleQuery<TCIMQueryTraits>;

TCIMQuery::TCIMQuery(TClientSession &session)
    : THazardModuleQuery(session), oCon(ModuleConnection()), gdCIM(Grid), gvCIM(GridView), cdCIMList(CaseList()) {}

TCIMQuery::~TCIMQuery() = default;

QStringList TCIMQueryTraits::check(Connection &connection, const QString &key)
{
    std::unique_ptr<TCIMAttsKindCDS> kinds(TBaseCIMRMCDS::CreateByConnection<TCIMAttsKindCDS>(&connection));
    std::unique_ptr<TCIMCDSEx> cim(TBaseCIMRMCDS::CreateByConnection<TCIMCDSEx>(&connection));
    // The technicians are loaded with the case; none of the three lists is examined.
    TBaseGenCDS::CreateByDataSetField<TCIMManCDS>(cim.get(), cim->qCIMMan);
    auto *atts = TBaseGenCDS::CreateByDataSetField<TCIMAttsCDSEx>(cim.get(), cim->qCIMAtts);
    filings::ui::OpenStoredCase(*cim, *kinds, filings::cim::module(), key);
    return filings::cim::submissionProblems(filings::cim::caseSnapshot(*cim, *atts, *kinds));
}

std::optional<filings::ReceiptCells> TCIMQueryTraits::receipt(Connection &connection, const QString &key)
{
    std::unique_ptr<TCIRCDS> record(TBaseCIMRMCDS::CreateByConnection<TCIRCDS>(&connection));
    record->ParamCIMID->value = key;
    record->Open();
    if (record->IsEmpty())
        return std::nullopt;
    std::unique_ptr<TCIMCDS> cim(TBaseCIMRMCDS::CreateByConnection<TCIMCDS>(&connection));
    cim->ParamCIMID->value = key;
    cim->Open();
    return filings::cim::receiptCells(filings::cim::receiptSnapshot(*record, *cim));
}
