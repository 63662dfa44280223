#include "filings/cjm/ui/cjmframe.h"

#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/cjmmodule.h"
#include "filings/cjm/cjmtexts.h"
#include "filings/family/kinds.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/window/session.h"

namespace text = filings::cjm::text;
using filings::cjm::TS203CDS;

TCJMFrame::TCJMFrame(QWidget *owner, const QString &caseKey, TClientSession &session)
    : THazardFrame(owner, caseKey, session, filings::cjm::module())
{
}

TCJMFrame::~TCJMFrame() = default;

void TCJMFrame::Build()
{
    oCon = Session().NewConnection<TCJMRMDataSnapConnection>(this);
    cdCJMAttsKind = OpenSet<TCJMAttsKindCDS>(oCon);
    cdS203 = OpenSet<TS203CDS>(oCon);
    cdCJM = TBaseCJMRMCDS::CreateByConnection<TCJMCDSEx>(oCon);
    cdCJMAtts = TBaseGenCDS::CreateByDataSetField<TCJMAttsCDSEx>(cdCJM, cdCJM->qCJMAtts);
    cdCJMFiles = TBaseCJMRMCDS::CreateByConnection<TCJMFilesCDS>(oCon);
    OpenCase({cdCJM, cdS203, cdCJMAtts, cdCJMFiles, cdCJMAttsKind, {}, ArchivedContents<TH_CJMFilesCDS>(oCon)});
    BuildLayout();
}

void TCJMFrame::BuildLayout()
{
    TevLayOutControl *lc = NewLayOutControl();
    TevLayoutGroup *root = lc->Group();
    BuildHeader(lc, root, text::WindowCaption);
    if (Requests(1)) {
        // The improvement plan's report date, in a group of its own on a new row.
        TevLayoutGroup *row = root->NewSubHoriGroup(avTop, ahClient, QString());
        TevLayoutGroup *g = row->NewSubHoriGroup(avTop, ahLeft, text::ExistingLegalGroup);
        FieldDate(g, avTop, ahLeft, cdCJM->PDATE);
    }
    BuildAttachments(lc, root);
    BuildMemo(lc, root);
}
