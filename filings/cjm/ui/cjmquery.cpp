#include "filings/cjm/ui/cjmquery.h"

#include <memory>

#include "filings/cjm/cjmmodule.h"
#include "filings/cjm/cjmsnapshot.h"
#include "filings/cjm/cjmtexts.h"
#include "filings/cjm/ui/cjmframe.h"
#include "filings/cjm/ui/cjmnewdialog.h"
#include "ui/everror.h"
#include "window/session.h"

namespace text = filings::cjm::text;

QPointer<TCJMQuery> CJMQuery;

TCJMQuery::TCJMQuery() : THazardQuery(filings::cjm::module())
{
    setWindowTitle(text::WindowCaption);
    oCon = ClientSession().NewConnection<TCJMRMDataSnapConnection>(this);
    cdCJMList = TBaseCJMRMCDS::CreateByConnection<TCJMListCDSEx>(oCon);
    BuildWindow(text::WindowCaption, false);
    gdCJM = Grid;
    gvCJM = GridView;
}

TCJMQuery::~TCJMQuery() = default;

void TCJMQuery::AfterConstruction()
{
    THazardQuery::AfterConstruction();
    CJMQuery = this;
}

TBaseGenCDS *TCJMQuery::ListSet() const
{
    return cdCJMList;
}

TFilingFrame *TCJMQuery::NewFrame(QWidget *tab, const QString &key)
{
    auto *frame = new TCJMFrame(tab, key);
    frame->Build();
    return frame;
}

std::optional<qint64> TCJMQuery::AskNewCase()
{
    auto dialog = EvNew<TCJMNewDialog>(this);
    if (!dialog->Execute())
        return std::nullopt;
    return dialog->KindBits();
}

QStringList TCJMQuery::CheckStoredCase(const QString &key)
{
    std::unique_ptr<TCJMAttsKindCDS> kinds(TBaseCJMRMCDS::CreateByConnection<TCJMAttsKindCDS>(oCon));
    std::unique_ptr<TCJMCDSEx> cjm(TBaseCJMRMCDS::CreateByConnection<TCJMCDSEx>(oCon));
    auto *atts = TBaseGenCDS::CreateByDataSetField<TCJMAttsCDSEx>(cjm.get(), cjm->qCJMAtts);
    cjm->ParamCJMID->value = key;
    kinds->Open();
    cjm->Open();
    if (cjm->IsEmpty())
        throw EvException(QStringLiteral("案件不存在或已刪除"));
    return filings::cjm::submissionProblems(filings::cjm::caseSnapshot(*cjm, *atts, *kinds));
}

std::optional<filings::ReceiptCells> TCJMQuery::ReceiptOf(const QString &key)
{
    std::unique_ptr<TCJRCDS> record(TBaseCJMRMCDS::CreateByConnection<TCJRCDS>(oCon));
    record->ParamCJMID->value = key;
    record->Open();
    if (record->IsEmpty())
        return std::nullopt;
    std::unique_ptr<TCJMCDS> cjm(TBaseCJMRMCDS::CreateByConnection<TCJMCDS>(oCon));
    cjm->ParamCJMID->value = key;
    cjm->Open();
    return filings::cjm::receiptCells(filings::cjm::receiptSnapshot(*record, *cjm));
}
