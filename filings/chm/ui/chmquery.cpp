#include "filings/chm/ui/chmquery.h"

#include <memory>

#include "filings/chm/chmsnapshot.h"
#include "filings/chm/ui/chmframe.h"
#include "filings/chm/ui/chmnewdialog.h"
#include "filings/family/ui/hazardmodulequery.h"
#include "library/ui/everror.h"

QPointer<TCHMQuery> CHMQuery;

template class THazardModuleQuery<TCHMQueryTraits>;

TCHMQuery::TCHMQuery(TClientSession &session)
    : THazardModuleQuery(session), oCon(ModuleConnection()), gdCHM(Grid), gvCHM(GridView), cdCHMList(CaseList()) {}

TCHMQuery::~TCHMQuery() = default;

QStringList TCHMQueryTraits::check(Connection &connection, const QString &key)
{
    std::unique_ptr<TCHMAttsKindCDS> kinds(TBaseCHMRMCDS::CreateByConnection<TCHMAttsKindCDS>(&connection));
    std::unique_ptr<TCHMCDSEx> chm(TBaseCHMRMCDS::CreateByConnection<TCHMCDSEx>(&connection));
    auto *man = TBaseGenCDS::CreateByDataSetField<TCHMManCDS>(chm.get(), chm->qCHMMan);
    auto *ma2 = TBaseGenCDS::CreateByDataSetField<TCHMMa2CDS>(chm.get(), chm->qCHMMa2);
    auto *atts = TBaseGenCDS::CreateByDataSetField<TCHMAttsCDSEx>(chm.get(), chm->qCHMAtts);
    filings::ui::OpenStoredCase(*chm, *kinds, filings::chm::module(), key);
    return filings::chm::submissionProblems(filings::chm::caseSnapshot(*chm, *man, *ma2, *atts, *kinds));
}

std::optional<filings::ReceiptCells> TCHMQueryTraits::receipt(Connection &connection, const QString &key)
{
    std::unique_ptr<TCHRCDS> record(TBaseCHMRMCDS::CreateByConnection<TCHRCDS>(&connection));
    record->ParamCHMID->value = key;
    record->Open();
    if (record->IsEmpty())
        return std::nullopt;
    std::unique_ptr<TCHMCDS> chm(TBaseCHMRMCDS::CreateByConnection<TCHMCDS>(&connection));
    auto *man = TBaseGenCDS::CreateByDataSetField<TCHMManCDS>(chm.get(), chm->qCHMMan);
    auto *ma2 = TBaseGenCDS::CreateByDataSetField<TCHMMa2CDS>(chm.get(), chm->qCHMMa2);
    chm->ParamCHMID->value = key;
    chm->Open();
    return filings::chm::receiptCells(filings::chm::receiptSnapshot(*record, *chm, *man, *ma2));
}
