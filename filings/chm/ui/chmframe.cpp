/*
 * Builds the editor of one public hazardous-materials case and keeps its certificate hint current.
 * Build opens the case's sets over the frame's own connection and keeps pointers to the case,
 * kind, squad, supervisor, inspector, attachment and content sets. It then lays out the form and
 * computes the hint once. Each section is built only when Requests holds for its mask. Each
 * section also assigns the layout control's DataSource before adding its fields, so sections must
 * not be reordered across those assignments. In read-only mode the supervisor section shows static
 * fields and makes no hint label.
 */
#include "filings/chm/ui/chmframe.h"

#include "filings/chm/chmcheck.h"
#include "filings/chm/chmdatasets.h"
#include "filings/chm/chmmodule.h"
#include "filings/chm/chmtexts.h"
#include "filings/family/kinds.h"
#include "library/ui/editors/evdbeditors.h"
#include "library/ui/eveditors.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evrepository.h"
#include "library/window/session.h"
#include "platform/clock.h"
#include "platform/dataqt/datasource.h"

namespace text = filings::chm::text;

TCHMFrame::TCHMFrame(QWidget *owner, const QString &caseKey, TClientSession &session)
    : THazardFrame(owner, caseKey, session, filings::chm::module())
{
}

TCHMFrame::~TCHMFrame() = default;

void TCHMFrame::Build()
{
    // A connection of the frame's own, from the session; every set below is opened over it.
    oCon = Session().NewConnection<TCHMRMDataSnapConnection>(this);
    // The shape's declaration decides which sets are opened; the nested supervisor and inspector
    // sets are picked out by type with get.
    const auto sets = OpenCaseOf<filings::chm::CaseShape>(oCon);
    cdCHMAttsKind = sets.kinds;
    cdS203 = sets.squads;
    cdCHM = sets.caseSet;
    cdCHMMan = sets.get<TCHMManCDS>();
    cdCHMMa2 = sets.get<TCHMMa2CDS>();
    cdCHMAtts = sets.attachments;
    cdCHMFiles = sets.contents;
    // The hint is computed after the layout because lbHint exists only once BuildSupervisor has
    // made it; before that the call returns at once.
    BuildLayout();
    CheckCertificateDates();
}

// ---------------------------------------------------------------- layout

void TCHMFrame::BuildLayout()
{
    TevLayOutControl *lc = NewLayOutControl();
    TevLayoutGroup *root = lc->Group();
    BuildHeader(lc, root, text::CaseGroup);
    // Mask 17: bits 1 and 16. The inspector section below uses 384, bits 128 and 256.
    if (Requests(1 | 16))
        BuildSupervisor(lc, root);
    if (Requests(128 | 256))
        BuildInspector(lc, root);
    BuildDates(lc, root);
    BuildAttachments(lc, root);
    BuildMemo(lc, root);
}

// Offers three years around today as text: with a current year Y the list is Y-1, Y, Y+1.
QWidget *TCHMFrame::YearCombo(TevLayoutGroup *g, const Field *f)
{
    const int year = platform::clock::today().year();
    const QStringList years{QString::number(year - 1), QString::number(year), QString::number(year + 1)};
    return FieldCombo(g, avTop, ahLeft, f, NewComboRepositoryItem(this, years, false));
}

void TCHMFrame::BuildSupervisor(TevLayOutControl *lc, TevLayoutGroup *root)
{
    // The source is kept for the change and reset signals connected at the end.
    platform::dataqt::DataSource *source = cdCHMMan->NewDataSource();
    lc->DataSource = source;
    TevLayoutGroup *g = root->NewSubGroup(avTop, ahClient, text::SupervisorFrameGroup);
    TevLayoutGroup *first = g->NewSubHoriGroup(avTop, ahClient, QString());
    // Read-only: static fields only, no editors and no lbHint, so CheckCertificateDates does
    // nothing for this frame.
    if (!CanModify) {
        for (const Field *f : {cdCHMMan->UDATE, cdCHMMan->CHMMANID, cdCHMMan->UNAME, cdCHMMan->UJOBS, cdCHMMan->TEL})
            FieldStatic(first, avTop, ahLeft, f);
        FieldStatic(first, avTop, ahClient, cdCHMMan->EMAIL);
        TevLayoutGroup *second = g->NewSubHoriGroup(avTop, ahClient, QString());
        FieldStatic(second, avTop, ahLeft, cdCHMMan->PASSDATE);
        FieldStatic(second, avTop, ahLeft, cdCHMMan->PASSID);
        return;
    }
    // Both date editors are kept so their ValueChanged signals can be connected below.
    edUDate = first->NewDBDateEdit(avTop, ahLeft, cdCHMMan->UDATE);
    first->NewDBTextEdit(avTop, ahLeft, cdCHMMan->CHMMANID);
    first->NewDBTextEdit(avTop, ahLeft, cdCHMMan->UNAME);
    // Job titles of the list, or another one typed.
    auto *jobs = new TevEditRepositoryComboBoxItem(this);
    jobs->SetItems(text::SupervisorJobs.split(u','));
    FieldCombo(first, avTop, ahLeft, cdCHMMan->UJOBS, jobs);
    first->NewLabelBlue(avTop, ahLeft, text::SupervisorJobsLine);
    first->NewDBTextEdit(avTop, ahLeft, cdCHMMan->TEL);
    g->NewDBTextEdit(avTop, ahClient, cdCHMMan->EMAIL);
    TevLayoutGroup *second = g->NewSubHoriGroup(avTop, ahClient, QString());
    edPassDate = second->NewDBDateEdit(avTop, ahLeft, cdCHMMan->PASSDATE);
    second->NewDBTextEdit(avTop, ahLeft, cdCHMMan->PASSID);
    second->NewLabelBlue(avTop, ahLeft, text::SupervisorRetrainLine);
    // Empty at first; CheckCertificateDates sets its text.
    lbHint = g->NewLabelRed(avTop, ahClient, QString());
    // A date picked or typed and stored, or the row coming or going, gives the hint anew.
    for (TevDBDateEdit *edit : {edUDate, edPassDate})
        connect(edit, &TevDateEdit::ValueChanged, this, [this] { CheckCertificateDates(); });
    // Compared by field pointer; changes to any other supervisor field leave the hint alone.
    connect(source, &platform::dataqt::DataSource::fieldChanged, this, [this](const Field *f) {
        if (f == cdCHMMan->UDATE || f == cdCHMMan->PASSDATE)
            CheckCertificateDates();
    });
    connect(source, &platform::dataqt::DataSource::reset, this, [this] { CheckCertificateDates(); });
}

void TCHMFrame::BuildInspector(TevLayOutControl *lc, TevLayoutGroup *root)
{
    lc->DataSource = cdCHMMa2->NewDataSource();
    TevLayoutGroup *g = root->NewSubGroup(avTop, ahClient, text::InspectorFrameGroup);
    TevLayoutGroup *first = g->NewSubHoriGroup(avTop, ahClient, QString());
    FieldDate(first, avTop, ahLeft, cdCHMMa2->UDATE);
    for (const Field *f : {cdCHMMa2->CID, cdCHMMa2->UNAME, cdCHMMa2->UJOBS, cdCHMMa2->TEL})
        FieldText(first, avTop, ahLeft, f);
    FieldText(first, avTop, CanModify ? ahLeft : ahClient, cdCHMMa2->EMAIL);
    TevLayoutGroup *second = g->NewSubHoriGroup(avTop, ahClient, QString());
    FieldDate(second, avTop, ahLeft, cdCHMMa2->PASSDATE);
    FieldText(second, avTop, ahLeft, cdCHMMa2->PASSID);
    if (CanModify)
        second->NewLabelBlue(avTop, ahLeft, text::InspectorRetrainLine);
}

void TCHMFrame::BuildDates(TevLayOutControl *lc, TevLayoutGroup *root)
{
    lc->DataSource = cdCHM->NewDataSource();
    // The outer mask 78 is the union of the three inner ones (2, 4|64, 8); it decides whether the
    // shared row holding them is made.
    if (Requests(2 | 4 | 64 | 8)) {
        TevLayoutGroup *row = root->NewSubHoriGroup(avTop, ahClient, QString());
        if (Requests(2)) {
            TevLayoutGroup *g = row->NewSubHoriGroup(avTop, ahLeft, text::PlanFrameGroup);
            FieldDate(g, avTop, ahLeft, cdCHM->FDATE);
        }
        if (Requests(4 | 64)) {
            TevLayoutGroup *g = row->NewSubHoriGroup(avTop, ahLeft, text::TrainingFrameGroup);
            // The training and self-check groups both bind LYEAR, so when both are shown their two
            // year combos edit the same field.
            YearCombo(g, cdCHM->LYEAR);
            FieldCombo(g, avTop, ahLeft, cdCHM->LSEQ, NewComboRepositoryItem(this, text::TrainingTerms, false));
            FieldDate(g, avTop, ahLeft, cdCHM->TDATE);
            if (CanModify)
                g->NewLabelBlue(avTop, ahLeft, text::TrainingLine);
        }
        if (Requests(8)) {
            TevLayoutGroup *g = row->NewSubHoriGroup(avTop, ahLeft, text::SelfCheckFrameGroup);
            YearCombo(g, cdCHM->LYEAR);
            FieldCombo(g, avTop, ahLeft, cdCHM->LMONTH, NewComboRepositoryItem(this, text::Months, false));
            FieldDate(g, avTop, ahLeft, cdCHM->SDATE);
        }
    }
    if (Requests(512)) {
        TevLayoutGroup *g = root->NewSubHoriGroup(avTop, ahLeft, text::FloorPlanFrameGroup);
        // The floor-plan group has its own year field, XPYEAR, paired with a quarter.
        YearCombo(g, cdCHM->XPYEAR);
        FieldCombo(g, avTop, ahLeft, cdCHM->XPSEQ, NewComboRepositoryItem(this, text::Quarters, false));
        FieldDate(g, avTop, ahLeft, cdCHM->XPDATE);
    }
    if (Requests(1024)) {
        TevLayoutGroup *g = root->NewSubHoriGroup(avTop, ahClient, text::ExistingLegalFrameGroup);
        FieldDate(g->NewSubHoriGroup(avTop, ahClient, QString()), avTop, ahLeft, cdCHM->PDATE);
    }
    if (Requests(2048)) {
        TevLayoutGroup *g = root->NewSubGroup(avTop, ahClient, text::TankFrameGroup);
        TevLayoutGroup *row = g->NewSubHoriGroup(avTop, ahClient, QString());
        FieldDate(row, avTop, ahLeft, cdCHM->RDATE);
        FieldText(row, avTop, ahLeft, cdCHM->RDCOMP);
    }
    if (Requests(4096)) {
        TevLayoutGroup *g = root->NewSubGroup(avTop, ahClient, text::BoardFrameGroup);
        TevLayoutGroup *row = g->NewSubHoriGroup(avTop, ahClient, QString());
        FieldDate(row, avTop, ahLeft, cdCHM->BDATE);
        FieldDate(row, avTop, ahLeft, cdCHM->LDATE);
    }
}

// ---------------------------------------------------------------- the certificate hint

void TCHMFrame::CheckCertificateDates()
{
    // lbHint is null before BuildLayout, when BuildSupervisor was not run, and when the case is
    // read-only.
    if (!lbHint)
        return;
    // Dates are compared as days; a null date is none.
    const QDate appointed = cdCHMMan->UDATE->asDateTime().date();
    const QDate certified = cdCHMMan->PASSDATE->asDateTime().date();
    // Today is passed in together with both dates; the returned text replaces whatever the label
    // showed.
    lbHint->setText(filings::chm::certificateHint(platform::clock::today(), appointed, certified));
}
