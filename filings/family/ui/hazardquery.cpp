/*
 * Implements the list window shared by the hazardous-materials modules: a filter on received
 * status, a date range and the premises' name and address, the list buttons, and filing the
 * current case. The Read button posts the filter, then ReadCaseList turns it into one SQL
 * condition and reopens the list. Filing refuses a case changed in an open tab, asks for
 * confirmation against the problems CheckStoredCase finds in the stored case, then marks the row
 * as applying and applies it. A filed case's open tab is rebuilt.
 */
#include "filings/family/ui/hazardquery.h"

#include "library/ui/editors/evfactories.h"

#include "filings/family/hazardtexts.h"
#include "filings/family/listfilter.h"
#include "filings/family/status.h"
#include "filings/family/texts.h"
#include "filings/family/ui/submission.h"
#include "library/data/sqlgen.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/eveditors.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"

namespace text = filings::hazard::text;

THazardQuery::THazardQuery(const filings::ModuleDescription &module, TClientSession &session)
    : TFilingQuery(module, session)
{
}

THazardQuery::~THazardQuery() = default;

void THazardQuery::BuildWindow(const QString &listCaption, bool diagnosticName)
{
    // Runs inside BuildListWindow before its first reading of the list, so the editors
    // ReadCaseList reads already exist.
    const auto filter = [this, diagnosticName](TevLayOutControl *lc, TevLayoutGroup *root) {
        TevLayoutGroup *query = root->NewSubGroup(avTop, ahClient, filings::text::QueryGroup);
        TevLayoutGroup *period = query->NewSubHoriGroup(avTop, ahClient, QString());
        edIsClosed = period->NewCheckBox(text::Received, ahLeft, avTop);
        edBDate = period->NewDateEdit(avTop, ahLeft, text::ReceivedFrom);
        edEDate = period->NewDateEdit(avTop, ahLeft, text::ReceivedTo);
        period->NewButton(lc->NewAction(filings::text::Read,
                                        [this] {
                                            // PostFilter returns false when a typed date does not
                                            // read, and the list is then left unread.
                                            if (PostFilter())
                                                ReadCaseList();
                                        }),
                          ahLeft, avTop);
        TevLayoutGroup *names = query->NewSubHoriGroup(avTop, ahClient, QString());
        edCAMName = names->NewTextEdit(avTop, ahClient, text::PlaceName);
        edCAMAddr = names->NewTextEdit(avTop, ahClient, text::PlaceAddress);
        // The diagnostic name is filled in only when the caller asks for it and the debug marker
        // is present.
        if (diagnosticName && HasDebugMarker())
            edCAMName->setText(filings::text::DiagnosticName);
    };
    // The case is filed from the list, after a check of the case as stored.
    const ListButton file{text::SubmitCase, ahRight, [this] { SubmitCase(); },
                          [this](TevAction &a) { a.setEnabled(CurrentEditable()); }};
    BuildListWindow(listCaption, filter,
                    {Button(ListAction::DeleteCase, filings::text::DeleteCase, ahLeft),
                     Button(ListAction::NewCase, text::NewCase), Button(ListAction::EditCase, filings::text::EditCase),
                     file, Button(ListAction::Receipt, filings::text::Receipt)});
}

void THazardQuery::ReadCaseList()
{
    filings::ReceivedFilter filter;
    filter.received = edIsClosed->isChecked();
    filter.first = edBDate->Date();
    filter.last = edEDate->Date();
    filter.name = edCAMName->text();
    filter.address = edCAMAddr->text();
    const QString condition = filings::receivedCondition(Module(), filter);
    TBaseGenCDS *list = ListSet();
    // Clearing first keeps exactly one condition parameter; Close then Open makes the set read
    // again with it.
    list->Params().clear();
    list->AddSqlParam(condition);
    list->Close();
    list->Open();
}

void THazardQuery::SubmitCase()
{
    // A second click while the first runs, or on a case no longer to be filed, files nothing.
    if (m_submitting || !CurrentEditable())
        return;
    // The guard holds m_submitting until the method returns by any path, the rethrow below
    // included.
    const filings::ui::SubmissionRunning running(m_submitting);

    const QString key = CurrentKey();
    // Filing must not go behind edits still pending in the case's tab.
    if (RefuseWhileChangedInTab(key))
        return;
    if (!filings::ui::ConfirmSubmission(CheckStoredCase(key)))
        return;
    TBaseGenCDS *list = ListSet();
    const auto &f = Module().fields;
    // A case no longer in the list files nothing.
    if (!list->Locate(f.key, key))
        return;
    list->Edit();
    list->FieldByName(f.status).setValue(filings::status::Applying);
    list->FieldByName(f.applyDate).setValue(LocalNow());
    list->FieldByName(f.result).clear();
    list->Post();
    bool filed = false;
    try {
        // Filed only when the apply reports no error and no change is left pending.
        filed = list->ApplyUpdates(0) == 0 && list->ChangeCount() == 0;
    } catch (...) {
        // Drops the applying mark from the list before the exception passes on.
        list->CancelUpdates();
        throw;
    }
    if (!filed) {
        // A refused apply leaves the list as it was stored.
        list->CancelUpdates();
        return;
    }
    // An open tab of the case shows it as filed: no longer to be changed.
    ReadCaseTab(key);
}

void filings::ui::OpenStoredCase(TBaseGenCDS &caseSet, TBaseGenCDS &kinds, const ModuleDescription &module,
                                 const QString &key)
{
    // The key parameter must be set before the open, because the case set is read by it.
    caseSet.Params().byName(module.fields.key).value = key;
    kinds.Open();
    caseSet.Open();
    if (caseSet.IsEmpty())
        throw EvException(filings::text::NoSuchCase);
}
