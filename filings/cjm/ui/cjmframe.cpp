/*
 * Builds the editor of one existing-legal case. Build opens the case's sets on a new module
 * connection, keeps their pointers in the frame's fields, then calls BuildLayout, which adds a
 * header, an optional report-date row, the attachments and the memo in that order. BuildLayout
 * reads cdCJM, so it needs Build to have set it first.
 */
#include "filings/cjm/ui/cjmframe.h"

#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/cjmmodule.h"
#include "filings/cjm/cjmtexts.h"
#include "filings/family/kinds.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/window/session.h"

namespace text = filings::cjm::text;

TCJMFrame::TCJMFrame(QWidget *owner, const QString &caseKey, TClientSession &session)
    : THazardFrame(owner, caseKey, session, filings::cjm::module())
{
}

TCJMFrame::~TCJMFrame() = default;

void TCJMFrame::Build()
{
    // Every set below is opened on this one connection, made with the frame as its argument.
    oCon = Session().NewConnection<TCJMRMDataSnapConnection>(this);
    const auto sets = OpenCaseOf<filings::cjm::CaseShape>(oCon);
    cdCJMAttsKind = sets.kinds;
    cdS203 = sets.squads;
    cdCJM = sets.caseSet;
    cdCJMAtts = sets.attachments;
    cdCJMFiles = sets.contents;
    BuildLayout();
}

void TCJMFrame::BuildLayout()
{
    TevLayOutControl *lc = NewLayOutControl();
    TevLayoutGroup *root = lc->Group();
    BuildHeader(lc, root, text::WindowCaption);
    // The report-date row is added only when Requests(1) is true; otherwise the layout goes
    // straight from the header to the attachments.
    if (Requests(1)) {
        // The improvement plan's report date, in a group of its own on a new row.
        TevLayoutGroup *row = root->NewSubHoriGroup(avTop, ahClient, QString());
        TevLayoutGroup *g = row->NewSubHoriGroup(avTop, ahLeft, text::ExistingLegalGroup);
        FieldDate(g, avTop, ahLeft, cdCJM->PDATE);
    }
    BuildAttachments(lc, root);
    BuildMemo(lc, root);
}
