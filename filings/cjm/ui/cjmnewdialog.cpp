/*
 * Sets up the existing-legal new-case dialog with the module's kinds and an empty rule table, then
 * adds one box, cbPln, under a titled group with a blue label line below it.
 */
#include "filings/cjm/ui/cjmnewdialog.h"

#include "filings/cjm/cjmmodule.h"
#include "filings/cjm/cjmtexts.h"
#include "library/ui/eveditors.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"

namespace text = filings::cjm::text;

namespace {

// One box, nothing to exclude.
const filings::ExclusionRules &noExclusions()
{
    // Built once on first use and shared by every dialog; with no tick or untick rules, ticking
    // the box changes no other box.
    static const filings::ExclusionRules rules({}, {});
    return rules;
}

} // namespace

TCJMNewDialog::TCJMNewDialog(const QString &userId, QWidget *owner)
    : TFilingNewCaseDialog(filings::cjm::kinds(), noExclusions(), userId, owner)
{
}

void TCJMNewDialog::AfterConstruction()
{
    // The base's setup runs first, and the box group is then added under lcDialog's root group.
    TFilingNewCaseDialog::AfterConstruction();
    resize(text::NewDialogWidth, text::NewDialogHeight);
    TevLayoutGroup *group = lcDialog->Group()->NewSubGroup(avTop, ahClient, text::NewDialogGroup);
    cbPln = NewKindBox(group->NewSubHoriGroup(avTop, ahClient, QString()), QStringLiteral("cbPln"));
    group->NewLabelBlue(avTop, ahLeft, text::NewDialogLine);
}
