/*
 * Builds the fifth module's client windows. The global CXMQuery is the one pointer to its list
 * window, shared by the traits and the menu entry. The editor frame opens the case's data sets
 * over its own connection, then lays out the header, the responsible persons, the attachments and
 * the memo. The new-case dialog has no exclusion rules and one kind box. The menu entry opens the
 * list window.
 */
#include "cxmwindows.h"

#include "filings/family/ui/hazardmodulequery.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/grids/evgrid.h"

// QPointer becomes null when the window it points to is destroyed.
QPointer<TCXMQuery> CXMQuery;

// This matches the header's extern template declaration, so the template's code is compiled here.
template class THazardModuleQuery<TCXMQueryTraits>;

TCXMFrame::TCXMFrame(QWidget *owner, const QString &caseKey, TClientSession &session)
    : THazardFrame(owner, caseKey, session, filings::cxm::module())
{}

void TCXMFrame::Build()
{
    auto *connection = Session().NewConnection<TCXMRMDataSnapConnection>(this);
    // The sets are opened before the layout because the persons grid needs cdCXMMan's data source.
    const auto sets = OpenCaseOf<filings::cxm::CaseShape>(connection);
    cdCXM = sets.caseSet;
    cdCXMMan = sets.get<TCXMManCDS>();
    TevLayOutControl *lc = NewLayOutControl();
    TevLayoutGroup *root = lc->Group();
    BuildHeader(lc, root, filings::cxm::text::WindowCaption);
    TevLayoutGroup *persons = root->NewSubGroup(avTop, ahClient, filings::cxm::text::PersonGroup);
    TevGrid::NewGrid(persons, avClient, ahClient)->NewRecordView(cdCXMMan->NewDataSource());
    BuildAttachments(lc, root);
    BuildMemo(lc, root);
}

namespace {

const filings::ExclusionRules &noExclusions()
{
    // The rules are a static local because the dialog's constructor takes a reference that must
    // stay valid.
    static const filings::ExclusionRules rules({}, {});
    return rules;
}

} // namespace

TCXMNewDialog::TCXMNewDialog(const QString &userId, QWidget *owner)
    : TFilingNewCaseDialog(filings::cxm::kinds(), noExclusions(), userId, owner)
{}

void TCXMNewDialog::AfterConstruction()
{
    // The base step runs first, because the box below is added inside its lcDialog.
    TFilingNewCaseDialog::AfterConstruction();
    NewKindBox(lcDialog->Group()->NewSubHoriGroup(avTop, ahClient, QString()), QStringLiteral("cbOne"));
}

TModuleEntry CXMMenuEntry()
{
    TModuleEntry e;
    e.name = filings::cxm::text::MenuEntry;
    e.caption = filings::cxm::text::WindowCaption;
    e.open = [](TClientSession &session) { TMainForm::ShowMDIForm<TCXMQuery>(CXMQuery, session); };
    return e;
}
