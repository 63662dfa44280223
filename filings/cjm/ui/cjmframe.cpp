#include "filings/cjm/ui/cjmframe.h"

#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/cjmmodule.h"
#include "filings/cjm/cjmtexts.h"
#include "filings/family/kinds.h"
#include "ui/everror.h"
#include "ui/evlayoutcontrol.h"
#include "ui/evlayoutgroup.h"
#include "window/session.h"

namespace text = filings::cjm::text;
using filings::cjm::TS203CDS;

TCJMFrame::TCJMFrame(QWidget *owner, const QString &caseKey) : THazardFrame(owner, caseKey, filings::cjm::module()) {}

TCJMFrame::~TCJMFrame() = default;

void TCJMFrame::Build()
{
    oCon = ClientSession().NewConnection<TCJMRMDataSnapConnection>(this);
    cdCJMAttsKind = TBaseCJMRMCDS::CreateByConnection<TCJMAttsKindCDS>(oCon);
    cdCJMAttsKind->Open();
    auto *squads = TBaseCJMRMCDS::CreateByConnection<TS203CDS>(oCon);
    cdS203 = squads;
    squads->Open();

    cdCJM = TBaseCJMRMCDS::CreateByConnection<TCJMCDSEx>(oCon);
    cdCJM->ParamCJMID->value = CaseKey();
    cdCJMAtts = TBaseGenCDS::CreateByDataSetField<TCJMAttsCDSEx>(cdCJM, cdCJM->qCJMAtts);
    cdCJMFiles = TBaseCJMRMCDS::CreateByConnection<TCJMFilesCDS>(oCon);
    cdCJMFiles->LinkToMaster(cdCJMAtts->NewDataSource(), {cdCJMAtts->CJMATTSGUID}, {cdCJMFiles->CJMATTSGUID}, 0);
    cdCJM->Open();
    if (cdCJM->IsEmpty())
        throw EvException(QStringLiteral("案件不存在或已刪除"));

    Parts p;
    p.caseSet = cdCJM;
    p.squad = cdCJM->S203;
    p.kindName = cdCJM->CJMKINDNAME;
    p.name = cdCJM->CJMNAME;
    p.address = cdCJM->CJMADDR;
    p.manager = cdCJM->CJMMAN;
    p.memo = cdCJM->CJMMEMO;
    p.archived = cdCJM->ISHISTORY;
    p.squads = squads;
    p.squadKey = squads->S203;
    p.squadName = squads->S203NAME;
    p.squadTel = squads->S203TEL;
    p.squadAddress = squads->S203ADDR;
    p.attachments = cdCJMAtts;
    p.fileSize = cdCJMAtts->CJMFILESIZE;
    p.contents = cdCJMFiles;
    p.kinds = cdCJMAttsKind;
    p.kindCode = cdCJMAttsKind->CJMATTSKIND;
    p.kindCodeName = cdCJMAttsKind->CJMATTSKINDNAME;
    p.kindRequests = cdCJMAttsKind->CJMKIND;
    p.kindMust = cdCJMAttsKind->CJMMUST;
    p.saveSets = {cdCJM, cdCJMAtts};
    p.newArchivedContents = [this] {
        return std::unique_ptr<TBaseGenCDS>(TBaseCJMRMCDS::CreateByConnection<TH_CJMFilesCDS>(oCon));
    };
    UseParts(std::move(p));
    BuildLayout();
}

void TCJMFrame::BuildLayout()
{
    TevLayOutControl *lc = NewLayOutControl();
    TevLayoutGroup *root = lc->Group();
    BuildHeader(lc, root, text::WindowCaption);
    if (filings::sharesBit(CaseKind(), 1)) {
        // The improvement plan's report date, in a group of its own on a new row.
        TevLayoutGroup *row = root->NewSubHoriGroup(avTop, ahClient, QString());
        TevLayoutGroup *g = row->NewSubHoriGroup(avTop, ahLeft, text::ExistingLegalGroup);
        FieldDate(g, avTop, ahLeft, cdCJM->PDATE);
    }
    BuildAttachments(lc, root);
    BuildMemo(lc, root);
}
