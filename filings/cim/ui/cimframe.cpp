/*
 * Builds the editor of one flammable high-pressure gas case. Build opens a connection, loads the
 * case's data sets into the frame's members and only then calls BuildLayout, which reads them. The
 * layout is a fixed header with the case's fields above a scrolling control that holds only the
 * sections of the items the case requests, followed by the attachments and memo. Each list's "匯入"
 * button hands its data set to ImportStaffList, which chooses the spreadsheet columns by comparing
 * that pointer with the three list members.
 */
#include "filings/cim/ui/cimframe.h"

#include "filings/cim/cimdatasets.h"
#include "filings/cim/cimmodule.h"
#include "filings/cim/cimtexts.h"
#include "filings/family/kinds.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/grids/evgrid.h"
#include "library/window/session.h"

namespace text = filings::cim::text;
using Column = evgrid::ImportColumn;

TCIMFrame::TCIMFrame(QWidget *owner, const QString &caseKey, TClientSession &session)
    : THazardFrame(owner, caseKey, session, filings::cim::module())
{
}

TCIMFrame::~TCIMFrame() = default;

void TCIMFrame::Build()
{
    // The connection is kept in oCon, and OpenCaseOf loads every set through it.
    oCon = Session().NewConnection<TCIMRMDataSnapConnection>(this);
    const auto sets = OpenCaseOf<filings::cim::CaseShape>(oCon);
    cdCIMAttsKind = sets.kinds;
    cdS203 = sets.squads;
    cdCIM = sets.caseSet;
    // The three lists are CaseShape's extra nested sets, fetched by type. ImportColumns later
    // identifies a list by comparing against these pointers, so they must be set before any import
    // runs.
    cdCIMMan = sets.get<TCIMManCDS>();
    cdCIMStore = sets.get<TCIMStoreCDS>();
    cdCIMIns = sets.get<TCIMInsCDS>();
    cdCIMAtts = sets.attachments;
    cdCIMFiles = sets.contents;
    // Runs last: the layout binds grids and fields to the members assigned above.
    BuildLayout();
}

// ---------------------------------------------------------------- layout

void TCIMFrame::BuildLayout()
{
    // Up to three lists stand between the case's fields and its memo, more than a laptop's
    // screen holds: the fields with "儲  存" stay in view above the rest, which scrolls.
    TevLayOutControl *head = NewLayOutControl();
    BuildHeader(head, head->Group(), text::CaseGroup);
    head->FitHeightToContent();
    TevLayOutControl *lc = NewLayOutControl();
    TevLayoutGroup *root = lc->Group();
    // A section appears only when the case's kind carries its bit: 1 technicians, 2 the
    // existing-legal report date, 4 storage places, 8 installers. For example, kind 5 gets the
    // technicians and storage lists, no date and no installers.
    if (Requests(1))
        gvCIMMan = BuildList(lc, root, text::TechnicianFrameGroup, cdCIMMan);
    if (Requests(2)) {
        // The report date is a field of the case row, not of a list, so the scrolling control
        // takes the case as its data source before PDATE is placed.
        lc->DataSource = cdCIM->NewDataSource();
        TevLayoutGroup *row = root->NewSubHoriGroup(avTop, ahClient, QString());
        TevLayoutGroup *g = row->NewSubHoriGroup(avTop, ahLeft, text::ExistingLegalFrameGroup);
        FieldDate(g, avTop, ahLeft, cdCIM->PDATE);
    }
    if (Requests(4))
        gvCIMSto = BuildList(lc, root, text::StorageFrameGroup, cdCIMStore);
    if (Requests(8))
        gvCIMIns = BuildList(lc, root, text::InstallerFrameGroup, cdCIMIns);
    // Attachments and memo follow whichever lists were built, for every case.
    BuildAttachments(lc, root);
    BuildMemo(lc, root);
}

TevRecordGridView *TCIMFrame::BuildList(TevLayOutControl *lc, TevLayoutGroup *root, const QString &caption,
                                        TBaseGenCDS *list)
{
    TevLayoutGroup *g = root->NewSubGroup(avTop, ahClient, caption);
    // Without modify rights no button row is made, so neither action is created and the list is
    // view only.
    TevLayoutGroup *buttons = CanModify ? g->NewSubHoriGroup(avTop, ahClient, QString()) : nullptr;
    TevGrid *grid = TevGrid::NewGrid(g, avClient, ahClient);
    TevRecordGridView *view = grid->NewRecordView(list->NewDataSource());
    if (buttons) {
        // The lambda captures this list's data set, so each group's button imports into its own
        // list.
        buttons->NewButton(lc->NewAction(text::Import, [this, list] { ImportStaffList(list); }), ahRight, avTop);
        buttons->NewButton(lc->NewAction(text::Export, [view] { view->SaveXlsExecute(); }), ahRight, avTop);
    }
    return view;
}

// ---------------------------------------------------------------- import

QList<evgrid::ImportColumn> TCIMFrame::ImportColumns(const TBaseGenCDS *list) const
{
    // The match is by pointer identity; a data set other than the three members gets an empty
    // column list.
    if (list == cdCIMMan)
        return {{"PASSID", Column::Text}, {"UDATE", Column::Date},   {"CIMMANID", Column::Text},
                {"UNAME", Column::Text},  {"UJOBS", Column::Text},   {"TEL", Column::Text},
                {"EMAIL", Column::Text},  {"PASSDATE", Column::Date}};
    if (list == cdCIMStore)
        return {{"GSID", Column::Text},       {"GSNAME", Column::Text}, {"GSADDR", Column::Text},
                {"GSISOFFICE", Column::Flag}, {"GSDATE", Column::Date}, {"GSIDNO", Column::Text}};
    if (list == cdCIMIns)
        return {{"GINO", Column::Text},    {"GINAME", Column::Text},  {"GIADATE", Column::Date},
                {"GIUDATE", Column::Date}, {"GITDATE", Column::Date}, {"GIMEMO", Column::Text}};
    return {};
}

void TCIMFrame::ImportStaffList(TBaseGenCDS *list)
{
    evgrid::ImportStaffList(*list->ClientDataSet(), ImportColumns(list));
}
