/*
 * Case tab that shows a header with the squad, kind names, name, address and manager, a grid of
 * attachments with a kind menu, and a memo. OpenCase must run first: it opens the sets, keeps in
 * m_parts pointers to the fields the layout uses, and builds the CaseAttachments through which the
 * attachment buttons, the menu and the kind lists work. Attachments are deleted in OnSave mode, so
 * a deletion is not applied at once. Save is enabled while the case, any list or the attachments
 * hold changes not yet applied.
 */
#include "filings/family/ui/hazardframe.h"

#include <QAction>
#include <algorithm>

#include "filings/family/casesnapshot.h"
#include "filings/family/filingsets.h"
#include "filings/family/hazardcheck.h"
#include "filings/family/hazardtexts.h"
#include "filings/family/ui/attachments.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/core/evlookup.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/eveditors.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/grids/evgrid.h"
#include "library/ui/grids/evgridview.h"
#include "library/upload/fileupload.h"
#include "library/upload/kinditems.h"

namespace text = filings::hazard::text;

namespace {

// The squad's lookup combo is this wide.
constexpr int kSquadWidth = 108;

} // namespace

THazardFrame::THazardFrame(QWidget *owner, QString caseKey, TClientSession &session,
                           const filings::ModuleDescription &module)
    : TFilingFrame(owner, std::move(caseKey), session, module)
{
}

THazardFrame::~THazardFrame()
{
    // The editors watch the data sets: take them down first.
    const QList<QWidget *> shown = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(shown);
}

void THazardFrame::OpenCase(CaseSets sets)
{
    OpenCaseSets(*sets.caseSet, *sets.attachments, *sets.contents);

    const auto &f = Module().fields;
    const auto &s = Module().squads;
    TBaseGenCDS &c = *sets.caseSet;
    Parts p;
    // The field pointers are taken before the sets move into m_parts; the sets are held by
    // pointer, so the move leaves the fields where they are.
    p.squad = &c.FieldByName(f.squad);
    p.kindName = &c.FieldByName(f.kindName);
    p.name = &c.FieldByName(f.name);
    p.address = &c.FieldByName(f.address);
    p.manager = &c.FieldByName(f.holder);
    p.memo = &c.FieldByName(f.memo);
    p.squadKey = &sets.squads->FieldByName(s.key);
    p.squadName = &sets.squads->FieldByName(s.name);
    p.squadTel = &sets.squads->FieldByName(s.tel);
    p.squadAddress = &sets.squads->FieldByName(s.address);
    p.fileSize = &sets.attachments->FieldByName(Module().attachments.fileSize);
    p.sets = std::move(sets);
    m_parts = std::move(p);
    // Read from m_parts, since sets has been moved from.
    const CaseSets &opened = m_parts.sets;
    // The maker below builds a new kind-choosing dialog on each Add.
    m_attachments = std::make_unique<filings::ui::CaseAttachments>(
        Module(),
        filings::ui::CaseAttachments::Sets{opened.caseSet, opened.attachments, opened.contents, opened.kinds,
                                           opened.newArchivedContents},
        filings::ui::AttachmentDeletion::OnSave, [this] {
            auto dialog = EvNew<TFileUploadWithCodeDialog>(this);
            // The dialog offers only the kinds the case allows, yet its drop-down has room for
            // every kind row.
            for (const filings::AttachmentKindRow &k : DialogKinds())
                dialog->erKind->AddItem(k.name, k.code);
            dialog->erKind->DropDownRows = int(KindRows().size());
            return std::unique_ptr<TFileUploadDialog>(std::move(dialog));
        });
}

bool THazardFrame::CanSave() const
{
    const CaseSets &s = m_parts.sets;
    const auto changed = [](TBaseGenCDS *set) { return set->Active() && set->CheckCanApply(); };
    // Save is enabled when the case, any list or the attachments are active and hold changes not
    // yet applied.
    return changed(s.caseSet) || std::any_of(s.lists.begin(), s.lists.end(), changed) || changed(s.attachments);
}

// ---------------------------------------------------------------- layout

void THazardFrame::BuildHeader(TevLayOutControl *lc, TevLayoutGroup *root, const QString &caption)
{
    const Parts &p = m_parts;
    lc->DataSource = p.sets.caseSet->NewDataSource();
    TevLayoutGroup *g = root->NewSubGroup(avTop, ahClient, caption);
    TevLayoutGroup *first = g->NewSubHoriGroup(avTop, ahClient, QString());
    if (CanModify) {
        // On a writable case, a lookup combo shows the squad's name, phone and address from the
        // squads set.
        TevDBLookupComboBox *squad = first->NewDBLookupComboBox(avCenter, ahLeft, p.squad);
        squad->SetProperties(
            p.sets.squads->NewLookupProperties(*p.squadKey, {p.squadName, p.squadTel, p.squadAddress}));
        setDesignedWidth(squad, kSquadWidth);
        squad->LayoutItem->ApplyDesignedWidth();
    } else {
        // On a read-only case, the squad's name is looked up by its key, and the label is shown
        // only when the case has a squad and the lookup found it.
        const QVariant name =
            p.sets.squads->ClientDataSet()->lookup(p.squadKey->fieldName(), p.squad->value(), p.squadName->fieldName());
        if (!p.squad->isNull() && name.isValid())
            first->NewLabel(avCenter, ahLeft, p.squad->displayLabel() + text::SquadSeparator + name.toString());
    }
    FieldStatic(first, avTop, ahClient, p.kindName);
    // The Save button appears only on a writable case.
    if (CanModify)
        first->NewButton(lc->NewAction(
                             text::Save, [this] { SaveCase(); }, [this](TevAction &a) { a.setEnabled(CanSave()); }),
                         ahRight, avTop);
    TevLayoutGroup *second = g->NewSubHoriGroup(avTop, ahClient, QString());
    FieldText(second, avTop, ahClient, p.name);
    FieldText(second, avTop, ahClient, p.address);
    FieldText(second, avTop, ahLeft, p.manager);
}

void THazardFrame::BuildAttachments(TevLayOutControl *lc, TevLayoutGroup *root)
{
    const Parts &p = m_parts;
    TevLayoutGroup *g = root->NewSubGroup(avClient, ahClient, text::AttachmentsGroup);
    TevLayoutGroup *buttons = g->NewSubHoriGroup(avTop, ahClient, QString());
    // Deleting and viewing need a current attachment.
    const auto notEmpty = [this](TevAction &a) { m_parts.sets.attachments->AcNotEmpty(a); };
    if (CanModify) {
        buttons->NewButton(lc->NewAction(
                               text::DeleteAttachment, [this] { DeleteAttachment(); }, notEmpty),
                           ahLeft, avTop);
        // Adding has no enabling rule.
        buttons->NewButton(lc->NewAction(text::AddAttachment, [this] { AddAttachments(); }), ahRight, avTop);
        buttons->NewLabelRed(avCenter, ahClient, text::KindByRightClick);
    }
    buttons->NewButton(lc->NewAction(
                           text::ViewAttachment, [this] { ViewAttachment(); }, notEmpty),
                       ahRight, avTop);
    TevGrid *grid = TevGrid::NewGrid(g, avClient, ahClient);
    AttachmentView = grid->NewRecordView(p.sets.attachments->NewDataSource());
    // The footer sums the file sizes over all rows.
    AttachmentView->SetColumnFooter(p.fileSize, skSum);
    AttachmentView->ShowRowsAtLeast(3);
    // The kind menu needs a writable case and an active, non-empty kinds set.
    if (!CanModify || !p.sets.kinds->Active() || p.sets.kinds->IsEmpty())
        return;
    QList<QAction *> actions;
    for (const filings::AttachmentKindRow &k : MenuKinds()) {
        TevAction *action = lc->NewAction(k.name);
        // Each item captures its kind name by value, so choosing it later sets that kind.
        action->OnExecute = [this, name = k.name] { SetAttachmentKind(name); };
        actions << action;
    }
    NewGridPopupMenu(AttachmentView, actions);
}

void THazardFrame::BuildMemo(TevLayOutControl *lc, TevLayoutGroup *root)
{
    lc->DataSource = m_parts.sets.caseSet->NewDataSource();
    // On a writable case the memo grows with the frame and shows at least three lines.
    if (CanModify)
        root->NewDBMemoEdit(avClient, ahClient, m_parts.memo, true)->ShowLinesAtLeast(3);
    else // read only: a few lines, the attachments above taking the height left
        root->NewDBStaticMemo(avBottom, ahClient, m_parts.memo, false, true)->ShowLinesAtMost(3);
}

// ---------------------------------------------------------------- kinds

std::vector<filings::AttachmentKindRow> THazardFrame::KindRows() const
{
    return m_attachments->KindRows();
}

std::vector<filings::AttachmentKindRow> THazardFrame::DialogKinds() const
{
    return m_attachments->OfferedKinds();
}

std::vector<filings::AttachmentKindRow> THazardFrame::MenuKinds() const
{
    // Menu kinds are all kind rows filtered for the case's kind, while the dialog uses the offered
    // kinds.
    return filings::hazard::menuKinds(KindRows(), CaseKind());
}

// ---------------------------------------------------------------- attachments

void THazardFrame::AddAttachments()
{
    m_attachments->Add();
}

void THazardFrame::ViewAttachment()
{
    m_attachments->View();
}

void THazardFrame::DeleteAttachment()
{
    m_attachments->Delete();
}

void THazardFrame::SetAttachmentKind(const QString &kindName)
{
    m_attachments->SetKind(kindName);
}
