/*
 * Edits one fire-prevention case held in data sets opened on a single server connection. Build
 * opens the lookup sets, reads the institution names, opens the case with its manager, training
 * and attachment sets, and hands the attachments to CaseAttachments. It then lays out only the
 * groups whose request masks the case passes. The editors are bound to those sets, so the
 * destructor removes them before the sets go. SubmitCase saves, re-reads, checks and then applies
 * the applying status; the attachment buttons delegate to CaseAttachments, which builds its dialog
 * through TCGMAttsDialog::CreateByCGM.
 */
#include "filings/cgm/ui/cgmframe.h"

#include <QComboBox>

#include <memory>

#include "filings/cgm/cgmcheck.h"
#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/cgmmodule.h"
#include "filings/cgm/cgmsnapshot.h"
#include "filings/cgm/cgmtexts.h"
#include "filings/cgm/ui/cgmattsdialog.h"
#include "filings/family/checks.h"
#include "filings/family/kinds.h"
#include "filings/family/status.h"
#include "filings/family/ui/attachments.h"
#include "filings/family/ui/submission.h"
#include "library/data/sqlgen.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evmessages.h"
#include "library/ui/evrepository.h"
#include "library/ui/grids/evgrid.h"
#include "library/upload/kinditems.h"
#include "library/window/session.h"
#include "platform/clock.h"

namespace text = filings::cgm::text;

namespace {

// The institutions' list offers this many rows at once.
constexpr int kOfficeRows = 20;

} // namespace

TCGMFrame::TCGMFrame(QWidget *owner, const QString &caseKey, TClientSession &session)
    : TFilingFrame(owner, caseKey, session, filings::cgm::module())
{
}

TCGMFrame::~TCGMFrame()
{
    // The editors watch the data sets: take them down first.
    const QList<QWidget *> shown = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Deleting only the direct children is enough, since each one takes its own children with it.
    qDeleteAll(shown);
}

TBaseGenCDS *TCGMFrame::CaseSet() const
{
    return cdCGM;
}

void TCGMFrame::Build()
{
    oCon = Session().NewConnection<TCGMRMDataSnapConnection>(this);
    cdA02 = TBaseCGMRMCDS::CreateByConnection<TA02CDS>(oCon);
    // The region and kind sets open first: the region combo and the attachment kinds read from
    // them.
    cdA02->Open();
    cdCGMAttsKind = TBaseCGMRMCDS::CreateByConnection<TCGMAttsKindCDS>(oCon);
    cdCGMAttsKind->Open();

    QStringList offices;
    {
        std::unique_ptr<TFireTrainOfficeCDS> list(TBaseCGMRMCDS::CreateByConnection<TFireTrainOfficeCDS>(oCon));
        // The member points at the set only while it is opened and read; it is reset before the
        // block ends and destroys the set, so it never dangles.
        cdFireTrainOffice = list.get();
        list->Open();
        for (list->First(); !list->Eof(); list->Next())
            offices << list->FIRETRAINOFFICE->asString();
        cdFireTrainOffice = nullptr;
    }
    // Institution names the user may also type.
    erTOFFICE = new TevEditRepositoryComboBoxItem(this);
    erTOFFICE->SetItems(offices);
    erTOFFICE->SetDropDownRows(kOfficeRows);

    // MakeCaseSets creates the case set with its nested sets for CaseShape; the manager and
    // training sets are fetched from it by type.
    const auto sets = filings::MakeCaseSets<filings::cgm::CaseShape>(oCon);
    cdCGM = sets.caseSet;
    cdCGMMan = sets.get<TCGMManCDS>();
    cdCGMFire2 = sets.get<TCGMFire2CDS>();
    cdCGMAtts = sets.attachments;
    cdCGMFiles = TBaseCGMRMCDS::CreateByConnection<TCGMFilesCDS>(oCon);
    // The case, attachment and file sets are opened before any editor binds to them.
    OpenCaseSets(*cdCGM, *cdCGMAtts, *cdCGMFiles);

    // A history case hides the file size column, which also leaves out its sum footer in the
    // attachment grid.
    if (cdCGM->ISHISTORY->asInteger() == 1)
        cdCGMAtts->CGMFILESIZE->setVisible(false);
    // CaseAttachments gets one factory for the history file set and one for the upload dialog, so
    // each is created only when needed; deletions are applied at once.
    m_attachments = std::make_unique<filings::ui::CaseAttachments>(
        Module(),
        filings::ui::CaseAttachments::Sets{
            cdCGM, cdCGMAtts, cdCGMFiles, cdCGMAttsKind,
            [this] { return std::unique_ptr<TBaseGenCDS>(TBaseCGMRMCDS::CreateByConnection<TH_CGMFilesCDS>(oCon)); }},
        filings::ui::AttachmentDeletion::AtOnce,
        [this] { return std::unique_ptr<TFileUploadDialog>(TCGMAttsDialog::CreateByCGM(this)); });
    BuildLayout();
}

// ---------------------------------------------------------------- layout

void TCGMFrame::BuildLayout()
{
    TevLayOutControl *lc = NewLayOutControl();
    TevLayoutGroup *root = lc->Group();
    BuildCaseGroup(lc, root);
    // Each group is built only when Requests holds for its mask: 1, 8 or 128 for the manager, 2 or
    // 16 for the plan, 4 or 32 for the training. The case group, the attachments and the bottom
    // row are always built.
    if (Requests(1 | 8 | 128))
        BuildManagerGroup(lc, root);
    if (Requests(2 | 16))
        BuildPlanGroup(lc, root);
    if (Requests(4 | 32))
        BuildTrainingGroup(lc, root);
    BuildAttachmentsGroup(lc, root);
    BuildBottom(lc, root);
}

void TCGMFrame::BuildCaseGroup(TevLayOutControl *lc, TevLayoutGroup *root)
{
    // Each group sets the layout's data source before adding its fields, so the fields bind to
    // that group's set; the order of these steps decides the binding.
    lc->DataSource = cdCGM->NewDataSource();
    TevLayoutGroup *g = root->NewSubGroup(avTop, ahClient, text::CaseGroup);
    TevLayoutGroup *first = g->NewSubHoriGroup(avTop, ahClient, QString());
    FieldStatic(first, avTop, ahClient, cdCGM->CGMKINDNAME);
    FieldText(first, avTop, ahRight, cdCGM->NOTEEMAIL);
    TevLayoutGroup *second = g->NewSubHoriGroup(avTop, ahClient, QString());
    FieldText(second, avTop, ahClient, cdCGM->CGMNAME);
    FieldComboOf(second, avTop, ahLeft, cdCGM->A02, *cdA02->REGIONNAME);
    FieldText(second, avTop, ahClient, cdCGM->CGMADDR);
    FieldText(second, avTop, ahLeft, cdCGM->CGMMAN);
}

void TCGMFrame::BuildManagerGroup(TevLayOutControl *lc, TevLayoutGroup *root)
{
    lc->DataSource = cdCGMMan->NewDataSource();
    TevLayoutGroup *g = root->NewSubGroup(avTop, ahClient, text::ManagerFrameGroup);
    TevLayoutGroup *first = g->NewSubHoriGroup(avTop, ahClient, QString());
    // Bit 1 adds the date, job and telephone fields around the ID and name.
    const bool appointing = Requests(1);
    if (appointing)
        FieldDate(first, avTop, ahLeft, cdCGMMan->UDATE);
    FieldText(first, avTop, ahLeft, cdCGMMan->CGMMANID);
    FieldText(first, avTop, ahLeft, cdCGMMan->UNAME);
    if (appointing) {
        FieldText(first, avTop, ahLeft, cdCGMMan->UJOBS);
        FieldText(first, avTop, ahLeft, cdCGMMan->TEL);
    }
    if (Requests(128))
        return; // a dismissal names the manager only
    TevLayoutGroup *second = g->NewSubHoriGroup(avTop, ahClient, QString());
    FieldDate(second, avTop, ahLeft, cdCGMMan->PASSDATE);
    FieldText(second, avTop, ahLeft, cdCGMMan->PASSID);
    FieldDate(second, avTop, ahLeft, cdCGMMan->TDATE);
    // The institutions' names are shorter than the field: the row fits a laptop screen.
    if (auto *office = qobject_cast<QComboBox *>(FieldCombo(second, avTop, ahLeft, cdCGMMan->TOFFICE, erTOFFICE)))
        narrowToLongestItem(office);
    // The hint that names may also be typed is shown only to a user who can edit.
    if (CanModify)
        second->NewLabelBlue(avTop, ahLeft, text::OfficeHint);
}

void TCGMFrame::BuildPlanGroup(TevLayOutControl *lc, TevLayoutGroup *root)
{
    lc->DataSource = cdCGM->NewDataSource();
    TevLayoutGroup *g = root->NewSubHoriGroup(avTop, ahClient, text::PlanFrameGroup);
    FieldDate(g, avTop, ahLeft, cdCGM->FDATE);
}

void TCGMFrame::BuildTrainingGroup(TevLayOutControl *lc, TevLayoutGroup *root)
{
    lc->DataSource = cdCGMFire2->NewDataSource();
    TevLayoutGroup *g = root->NewSubHoriGroup(avTop, ahClient, text::TrainingFrameGroup);
    // The year combo offers last year, this year and next year as text: for year Y, the choices
    // are Y-1, Y and Y+1.
    const int year = platform::clock::today().year();
    const QStringList years{QString::number(year - 1), QString::number(year), QString::number(year + 1)};
    FieldText(g, avTop, ahLeft, cdCGMFire2->FIREMAN);
    FieldCombo(g, avTop, ahLeft, cdCGMFire2->TYEAR, NewComboRepositoryItem(this, years, false));
    FieldCombo(g, avTop, ahLeft, cdCGMFire2->TSEQ, NewComboRepositoryItem(this, text::TrainingTerms, false));
    FieldDate(g, avTop, ahLeft, cdCGMFire2->TDATE);
    // Contents, kind and head count appear only for bit 4; bit 32 adds the two support boxes.
    if (Requests(4)) {
        FieldCombo(g, avTop, ahLeft, cdCGMFire2->TKIND, NewComboRepositoryItem(this, text::TrainingContents, false));
        FieldCombo(g, avTop, ahLeft, cdCGMFire2->MKIND, NewComboRepositoryItem(this, text::TrainingKinds, false));
        // A count of people: never below zero.
        if (auto *mans = qobject_cast<TevSpinEdit *>(FieldSpin(g, avTop, ahLeft, cdCGMFire2->MANS)))
            mans->SetMinValue(0);
    }
    if (Requests(32)) {
        edCars = qobject_cast<TevDBCheckBox *>(FieldCheck(g, avTop, ahLeft, cdCGMFire2->MANSUP));
        edMans = qobject_cast<TevDBCheckBox *>(FieldCheck(g, avTop, ahLeft, cdCGMFire2->CARSUP));
        for (TevDBCheckBox *box : {edCars, edMans}) {
            if (!box)
                continue;
            // Whether a training row was there before the tick: a declined tick takes back a
            // row it alone made.
            connect(box, &QAbstractButton::pressed, this, [this, box] {
                // pressed comes before the tick is written, so this sees the set as it was: a row
                // exists when the set is editing or inserting, or holds a record.
                const platform::dataqt::DataSource *source = box->DataBinding()->DataSource();
                m_supportRowBefore = source && (source->dataSet().inEditOrInsert() || !source->dataSet().isEmpty());
            });
            // clicked comes after the value has changed, so AskSupport sees the new state of the
            // box.
            connect(box, &QAbstractButton::clicked, this, [this, box] { AskSupport(box); });
        }
    }
}

void TCGMFrame::AskSupport(TevDBCheckBox *box)
{
    // Errors raised while asking or writing are handled by everror::guard instead of escaping the
    // slot.
    everror::guard([&] {
        const platform::data::Field *field = box->DataBinding()->field();
        // Unticking a box, or a box without a field, asks nothing.
        if (!field || !box->RepositoryItem().isChecked(*field, field->value()))
            return;
        // A yes keeps the tick.
        if (AskYesNo(text::SupportQuestion))
            return;
        platform::data::DataSet &set = box->DataBinding()->DataSource()->dataSet();
        // If the tick itself created the only row, the set is inserting with no row before, and
        // cancelling drops that row. Otherwise only the box's value is set back to unticked.
        if (!m_supportRowBefore && set.state() == platform::data::DataSetState::Insert)
            set.cancel();
        else
            box->DataBinding()->write(box->RepositoryItem().valueOf(false));
    });
}

void TCGMFrame::BuildAttachmentsGroup(TevLayOutControl *lc, TevLayoutGroup *root)
{
    TevLayoutGroup *g = root->NewSubGroup(avClient, ahClient, text::AttachmentsGroup);
    TevLayoutGroup *buttons = g->NewSubHoriGroup(avTop, ahClient, QString());
    // View and delete are enabled only while the attachment set has rows.
    const auto notEmpty = [this](TevAction &a) { cdCGMAtts->AcNotEmpty(a); };
    // Adding and deleting need a case that can be modified; viewing is always offered.
    if (CanModify)
        buttons->NewButton(lc->NewAction(text::AddAttachment, [this] { AddAttachments(); }), ahRight, avTop);
    buttons->NewButton(lc->NewAction(
                           text::ViewAttachment, [this] { ViewAttachment(); }, notEmpty),
                       ahRight, avTop);
    if (CanModify)
        buttons->NewButton(lc->NewAction(
                               text::DeleteAttachment, [this] { DeleteAttachment(); }, notEmpty),
                           ahRight, avTop);
    TevGrid *grid = TevGrid::NewGrid(g, avClient, ahClient);
    TevRecordGridView *view = grid->NewRecordView(cdCGMAtts->NewDataSource());
    // The size footer is added only while the column is visible, so a history case has none.
    if (cdCGMAtts->CGMFILESIZE->visible())
        view->SetColumnFooter(cdCGMAtts->CGMFILESIZE, skSum);
}

void TCGMFrame::BuildBottom(TevLayOutControl *lc, TevLayoutGroup *root)
{
    // Below the attachments, which take the height left.
    lc->DataSource = cdCGM->NewDataSource();
    // A read-only editor shows the memo as static text and gets no contact lines and no buttons.
    if (!CanModify) {
        FieldStatic(root, avBottom, ahClient, cdCGM->CGMMEMO);
        return;
    }
    TevLayoutGroup *row = root->NewSubHoriGroup(avBottom, ahClient, QString());
    FieldMemo(row, avClient, ahClient, cdCGM->CGMMEMO);
    TevLayoutGroup *contact = row->NewSubGroup(avClient, ahRight, text::ContactGroup);
    for (const QString &line : text::BrigadeLines)
        contact->NewLabelBlue(avTop, ahRight, line);
    TevLayoutGroup *buttons = row->NewSubGroup(avClient, ahRight, QString());
    // Saving is enabled only while the case set allows applying; submitting is always enabled and
    // runs its own checks.
    buttons->NewButton(
        lc->NewAction(
            text::Save, [this] { SaveCase(); }, [this](TevAction &a) { a.setEnabled(cdCGM->CheckCanApply()); }),
        ahClient, avTop);
    buttons->NewButton(lc->NewAction(text::Submit, [this] { SubmitCase(); }), ahClient, avBottom);
}

// ---------------------------------------------------------------- submission

void TCGMFrame::SubmitCase()
{
    // A second submit while one is running returns at once; the running guard, built on the flag,
    // holds it until this call ends.
    if (m_submitting)
        return;
    const filings::ui::SubmissionRunning running(m_submitting);

    // A case that fails to save is never filed.
    if (!SaveCase())
        return;
    // Reopening the kind set and the case re-reads them, so the check sees the saved state rather
    // than the editor's.
    cdCGMAttsKind->Open();
    cdCGM->Open();
    const QStringList problems = filings::cgm::submissionProblems(
        filings::cgm::caseSnapshot(*cdCGM, *cdCGMMan, *cdCGMFire2, *cdCGMAtts, *cdCGMAttsKind));
    // A refusal leaves the case saved but not filed.
    if (!filings::ui::ConfirmSubmission(problems))
        return;

    cdCGM->Edit();
    cdCGM->CGMSTATUS->setValue(filings::status::Applying);
    // The status and the filing time are posted locally first and reach the server only through
    // ApplyUpdates below.
    cdCGM->CGADATE->setValue(LocalNow());
    cdCGM->Post();
    bool filed = false;
    try {
        // ApplyUpdates(0) allows no errors, so a return of zero means every change was applied.
        filed = cdCGM->ApplyUpdates(0) == 0;
    } catch (...) {
        cdCGM->CancelUpdates(); // the case stays as saved
        throw;
    }
    // A failed apply cancels the local status change, and the case shows as saved again.
    if (!filed) {
        cdCGM->CancelUpdates();
        return;
    }
    NotifySubmitted();
}

// ---------------------------------------------------------------- attachments

TevEditRepositoryImageComboBoxItem *TCGMFrame::BuildKindItems()
{
    // Parented to the frame, the item lives as long as the editor.
    auto *items = new TevEditRepositoryImageComboBoxItem(this);
    for (const filings::AttachmentKindRow &k : m_attachments->OfferedKinds())
        items->AddItem(k.name, k.code);
    // The list drops down as many rows as there are kinds in all, so even the full list needs no
    // scrolling.
    items->DropDownRows = int(m_attachments->KindRows().size());
    return items;
}

void TCGMFrame::AddAttachments()
{
    m_attachments->Add();
}

void TCGMFrame::ViewAttachment()
{
    m_attachments->View();
}

void TCGMFrame::DeleteAttachment()
{
    m_attachments->Delete();
}
