#include "filings/chm/ui/chmquery.h"

#include <memory>

#include "filings/chm/chmmodule.h"
#include "filings/chm/chmsnapshot.h"
#include "filings/chm/chmtexts.h"
#include "filings/chm/ui/chmframe.h"
#include "filings/chm/ui/chmnewdialog.h"
#include "ui/everror.h"
#include "window/session.h"

namespace text = filings::chm::text;

QPointer<TCHMQuery> CHMQuery;

TCHMQuery::TCHMQuery() : THazardQuery(filings::chm::module())
{
    setWindowTitle(text::WindowCaption);
    oCon = ClientSession().NewConnection<TCHMRMDataSnapConnection>(this);
    cdCHMList = TBaseCHMRMCDS::CreateByConnection<TCHMListCDSEx>(oCon);
    BuildWindow(text::ListTabCaption, true);
    gdCHM = Grid;
    gvCHM = GridView;
}

TCHMQuery::~TCHMQuery() = default;

void TCHMQuery::AfterConstruction()
{
    THazardQuery::AfterConstruction();
    CHMQuery = this;
}

TBaseGenCDS *TCHMQuery::ListSet() const
{
    return cdCHMList;
}

TFilingFrame *TCHMQuery::NewFrame(QWidget *tab, const QString &key)
{
    auto *frame = new TCHMFrame(tab, key);
    frame->Build();
    return frame;
}

std::optional<qint64> TCHMQuery::AskNewCase()
{
    auto dialog = EvNew<TCHMNewDialog>(this);
    if (!dialog->Execute())
        return std::nullopt;
    return dialog->KindBits();
}

QStringList TCHMQuery::CheckStoredCase(const QString &key)
{
    std::unique_ptr<TCHMAttsKindCDS> kinds(TBaseCHMRMCDS::CreateByConnection<TCHMAttsKindCDS>(oCon));
    std::unique_ptr<TCHMCDSEx> chm(TBaseCHMRMCDS::CreateByConnection<TCHMCDSEx>(oCon));
    auto *man = TBaseGenCDS::CreateByDataSetField<TCHMManCDS>(chm.get(), chm->qCHMMan);
    auto *ma2 = TBaseGenCDS::CreateByDataSetField<TCHMMa2CDS>(chm.get(), chm->qCHMMa2);
    auto *atts = TBaseGenCDS::CreateByDataSetField<TCHMAttsCDSEx>(chm.get(), chm->qCHMAtts);
    chm->ParamCHMID->value = key;
    kinds->Open();
    chm->Open();
    if (chm->IsEmpty())
        throw EvException(QStringLiteral("案件不存在或已刪除"));
    return filings::chm::submissionProblems(filings::chm::caseSnapshot(*chm, *man, *ma2, *atts, *kinds));
}

std::optional<filings::ReceiptCells> TCHMQuery::ReceiptOf(const QString &key)
{
    std::unique_ptr<TCHRCDS> record(TBaseCHMRMCDS::CreateByConnection<TCHRCDS>(oCon));
    record->ParamCHMID->value = key;
    record->Open();
    if (record->IsEmpty())
        return std::nullopt;
    std::unique_ptr<TCHMCDS> chm(TBaseCHMRMCDS::CreateByConnection<TCHMCDS>(oCon));
    auto *man = TBaseGenCDS::CreateByDataSetField<TCHMManCDS>(chm.get(), chm->qCHMMan);
    auto *ma2 = TBaseGenCDS::CreateByDataSetField<TCHMMa2CDS>(chm.get(), chm->qCHMMa2);
    chm->ParamCHMID->value = key;
    chm->Open();
    return filings::chm::receiptCells(filings::chm::receiptSnapshot(*record, *chm, *man, *ma2));
}
