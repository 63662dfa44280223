#include "filings/cim/ui/cimquery.h"

#include <memory>

#include "filings/cim/cimmodule.h"
#include "filings/cim/cimsnapshot.h"
#include "filings/cim/cimtexts.h"
#include "filings/cim/ui/cimframe.h"
#include "filings/cim/ui/cimnewdialog.h"
#include "ui/everror.h"
#include "window/session.h"

namespace text = filings::cim::text;

QPointer<TCIMQuery> CIMQuery;

TCIMQuery::TCIMQuery() : THazardQuery(filings::cim::module())
{
    setWindowTitle(text::WindowCaption);
    oCon = ClientSession().NewConnection<TCIMRMDataSnapConnection>(this);
    cdCIMList = TBaseCIMRMCDS::CreateByConnection<TCIMListCDSEx>(oCon);
    BuildWindow(text::ListTabCaption, false);
    gdCIM = Grid;
    gvCIM = GridView;
}

TCIMQuery::~TCIMQuery() = default;

void TCIMQuery::AfterConstruction()
{
    THazardQuery::AfterConstruction();
    CIMQuery = this;
}

TBaseGenCDS *TCIMQuery::ListSet() const
{
    return cdCIMList;
}

TFilingFrame *TCIMQuery::NewFrame(QWidget *tab, const QString &key)
{
    auto *frame = new TCIMFrame(tab, key);
    frame->Build();
    return frame;
}

std::optional<qint64> TCIMQuery::AskNewCase()
{
    auto dialog = EvNew<TCIMNewDialog>(this);
    if (!dialog->Execute())
        return std::nullopt;
    return dialog->KindBits();
}

QStringList TCIMQuery::CheckStoredCase(const QString &key)
{
    std::unique_ptr<TCIMAttsKindCDS> kinds(TBaseCIMRMCDS::CreateByConnection<TCIMAttsKindCDS>(oCon));
    std::unique_ptr<TCIMCDSEx> cim(TBaseCIMRMCDS::CreateByConnection<TCIMCDSEx>(oCon));
    // The technicians are loaded with the case; none of the three lists is examined.
    TBaseGenCDS::CreateByDataSetField<TCIMManCDS>(cim.get(), cim->qCIMMan);
    auto *atts = TBaseGenCDS::CreateByDataSetField<TCIMAttsCDSEx>(cim.get(), cim->qCIMAtts);
    cim->ParamCIMID->value = key;
    kinds->Open();
    cim->Open();
    if (cim->IsEmpty())
        throw EvException(QStringLiteral("案件不存在或已刪除"));
    return filings::cim::submissionProblems(filings::cim::caseSnapshot(*cim, *atts, *kinds));
}

std::optional<filings::ReceiptCells> TCIMQuery::ReceiptOf(const QString &key)
{
    std::unique_ptr<TCIRCDS> record(TBaseCIMRMCDS::CreateByConnection<TCIRCDS>(oCon));
    record->ParamCIMID->value = key;
    record->Open();
    if (record->IsEmpty())
        return std::nullopt;
    std::unique_ptr<TCIMCDS> cim(TBaseCIMRMCDS::CreateByConnection<TCIMCDS>(oCon));
    cim->ParamCIMID->value = key;
    cim->Open();
    return filings::cim::receiptCells(filings::cim::receiptSnapshot(*record, *cim));
}
