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
    : TFilingFrame(owner, std::move(caseKey), session), m_module(module)
{}

THazardFrame::~THazardFrame()
{
    // The editors watch the data sets: take them down first.
    const QList<QWidget *> shown = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(shown);
}

void THazardFrame::OpenCase(CaseSets sets)
{
    const QString &attachmentKey = m_module.attachments.key;
    sets.contents->LinkToMaster(sets.attachments->NewDataSource(), {&sets.attachments->FieldByName(attachmentKey)},
                                {&sets.contents->FieldByName(attachmentKey)}, 0);
    sets.caseSet->Params().byName(m_module.fields.key).value = CaseKey();
    sets.caseSet->Open();
    if (sets.caseSet->IsEmpty())
        throw EvException(text::NoSuchCase);

    const auto &f = m_module.fields;
    const auto &s = m_module.squads;
    TBaseGenCDS &c = *sets.caseSet;
    Parts p;
    p.squad = &c.FieldByName(f.squad);
    p.kindName = &c.FieldByName(f.kindName);
    p.name = &c.FieldByName(f.name);
    p.address = &c.FieldByName(f.address);
    p.manager = &c.FieldByName(f.holder);
    p.memo = &c.FieldByName(f.memo);
    p.archived = &c.FieldByName(f.archived);
    p.squadKey = &sets.squads->FieldByName(s.key);
    p.squadName = &sets.squads->FieldByName(s.name);
    p.squadTel = &sets.squads->FieldByName(s.tel);
    p.squadAddress = &sets.squads->FieldByName(s.address);
    p.fileSize = &sets.attachments->FieldByName(m_module.attachments.fileSize);
    p.sets = std::move(sets);
    m_parts = std::move(p);
    CanModify = filings::isEditable(m_module, c.FieldByName(f.status).asString());
}

QString THazardFrame::CaseCaption() const
{
    return m_parts.sets.caseSet && m_parts.sets.caseSet->Active() ? m_parts.name->asString() : CaseKey();
}

qint64 THazardFrame::CaseKind() const
{
    return m_parts.sets.caseSet->FieldByName(m_module.fields.kind).asInteger();
}

bool THazardFrame::Requests(unsigned bits) const
{
    return filings::sharesBit(CaseKind(), bits);
}

bool THazardFrame::CanSave() const
{
    const CaseSets &s = m_parts.sets;
    const auto changed = [](TBaseGenCDS *set) { return set->Active() && set->CheckCanApply(); };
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
        TevDBLookupComboBox *squad = first->NewDBLookupComboBox(avCenter, ahLeft, p.squad);
        squad->SetProperties(
            p.sets.squads->NewLookupProperties(*p.squadKey, {p.squadName, p.squadTel, p.squadAddress}));
        setDesignedWidth(squad, kSquadWidth);
        squad->LayoutItem->ApplyDesignedWidth();
    } else {
        const QVariant name =
            p.sets.squads->ClientDataSet()->lookup(p.squadKey->fieldName(), p.squad->value(), p.squadName->fieldName());
        if (!p.squad->isNull() && name.isValid())
            first->NewLabel(avCenter, ahLeft, p.squad->displayLabel() + text::SquadSeparator + name.toString());
    }
    FieldStatic(first, avTop, ahClient, p.kindName);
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
    const auto notEmpty = [this](TevAction &a) { m_parts.sets.attachments->AcNotEmpty(a); };
    if (CanModify) {
        buttons->NewButton(lc->NewAction(
                               text::DeleteAttachment, [this] { DeleteAttachment(); }, notEmpty),
                           ahLeft, avTop);
        buttons->NewButton(lc->NewAction(text::AddAttachment, [this] { AddAttachments(); }), ahRight, avTop);
        buttons->NewLabelRed(avCenter, ahClient, text::KindByRightClick);
    }
    buttons->NewButton(lc->NewAction(
                           text::ViewAttachment, [this] { ViewAttachment(); }, notEmpty),
                       ahRight, avTop);
    TevGrid *grid = TevGrid::NewGrid(g, avClient, ahClient);
    AttachmentView = grid->NewRecordView(p.sets.attachments->NewDataSource());
    AttachmentView->SetColumnFooter(p.fileSize, skSum);
    AttachmentView->ShowRowsAtLeast(3);
    if (!CanModify || !p.sets.kinds->Active() || p.sets.kinds->IsEmpty())
        return;
    QList<QAction *> actions;
    for (const filings::AttachmentKindRow &k : MenuKinds()) {
        TevAction *action = lc->NewAction(k.name);
        action->OnExecute = [this, name = k.name] { SetAttachmentKind(name); };
        actions << action;
    }
    NewGridPopupMenu(AttachmentView, actions);
}

void THazardFrame::BuildMemo(TevLayOutControl *lc, TevLayoutGroup *root)
{
    lc->DataSource = m_parts.sets.caseSet->NewDataSource();
    if (CanModify)
        root->NewDBMemoEdit(avClient, ahClient, m_parts.memo, true);
    else
        root->NewDBStaticMemo(avBottom, ahClient, m_parts.memo, false, true);
}

// ---------------------------------------------------------------- kinds

std::vector<filings::AttachmentKindRow> THazardFrame::KindRows() const
{
    const Parts &p = m_parts;
    return filings::kindRows(m_module, *p.sets.kinds);
}

std::vector<filings::AttachmentKindRow> THazardFrame::DialogKinds() const
{
    return filings::offeredKinds(m_module, KindRows(), CaseKind());
}

std::vector<filings::AttachmentKindRow> THazardFrame::MenuKinds() const
{
    return filings::hazard::menuKinds(KindRows(), CaseKind());
}

// ---------------------------------------------------------------- attachments

void THazardFrame::AddAttachments()
{
    auto dialog = EvNew<TFileUploadWithCodeDialog>(this);
    for (const filings::AttachmentKindRow &k : DialogKinds())
        dialog->erKind->AddItem(k.name, k.code);
    dialog->erKind->DropDownRows = int(KindRows().size());
    if (!dialog->Execute())
        return;
    const Parts &p = m_parts;
    filings::ui::AddAttachments({m_module, p.sets.caseSet, p.sets.attachments, p.sets.contents, p.sets.kinds}, *dialog);
}

void THazardFrame::ViewAttachment()
{
    const Parts &p = m_parts;
    if (!p.sets.attachments->Active() || p.sets.attachments->IsEmpty())
        return;
    const auto &f = m_module.attachments;
    const QString name = p.sets.attachments->FieldByName(f.name).asString();
    if (p.archived->asInteger() == 1) {
        std::unique_ptr<TBaseGenCDS> archived = p.sets.newArchivedContents();
        archived->Params().byName(f.key).value = p.sets.attachments->FieldByName(f.key).asString();
        archived->Open();
        filings::ui::OpenAttachmentContents(*archived, f.contents, name);
        return;
    }
    struct Closer {
        TBaseGenCDS *set;
        ~Closer() { set->Close(); }
    } closer{p.sets.contents};
    p.sets.contents->Open();
    filings::ui::OpenAttachmentContents(*p.sets.contents, f.contents, name);
}

void THazardFrame::DeleteAttachment()
{
    if (m_parts.sets.attachments->Active() && !m_parts.sets.attachments->IsEmpty())
        m_parts.sets.attachments->AcDeleteExecute();
}

void THazardFrame::SetAttachmentKind(const QString &kindName)
{
    const CaseSets &p = m_parts.sets;
    if (!p.attachments->Active() || p.attachments->IsEmpty())
        return;
    const auto &f = m_module.attachments;
    const platform::data::DataSet &kinds = *p.kinds->ClientDataSet();
    const Field &kindCode = p.kinds->FieldByName(f.kind);
    const Field &kindCodeName = p.kinds->FieldByName(f.kindName);
    for (int i = 0; i < kinds.recordCount(); ++i) {
        platform::data::DataSet::RowReader row(kinds, i);
        if (kindCodeName.asString() != kindName)
            continue;
        const QString code = kindCode.asString();
        p.attachments->Edit();
        p.attachments->FieldByName(f.kind).setValue(code);
        p.attachments->FieldByName(f.kindName).setValue(kindName);
        p.attachments->Post();
        return;
    }
}
