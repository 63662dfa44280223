/*
 * Asks the submission's one question: listed problems block filing outright; otherwise the user's
 * answer decides.
 */
#include "filings/family/ui/submission.h"

#include "library/ui/evmessages.h"

namespace filings::ui {

bool ConfirmSubmission(const QStringList &problems)
{
    if (!problems.isEmpty()) {
        ShowMessageDialog((problems + QStringList{kCorrectAndApply}).join(u'\n'));
        return false;
    }
    return AskYesNo(kConfirmApply);
}

} // namespace filings::ui
