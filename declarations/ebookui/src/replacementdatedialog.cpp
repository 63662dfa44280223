#include "declarations/ebookui/replacementdatedialog.h"

#include "library/ui/core/evsizing.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evdialog.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evlook.h"
#include "library/ui/evmessages.h"

namespace {

// A date edit that keeps a text it cannot read when the focus leaves it (for the confirm
// button), where the plain edit would show its earlier date again.
class TReplacementDateEdit : public TevDateEdit
{
public:
    using TevDateEdit::TevDateEdit;

protected:
    void commitText() override
    {
        if (parse(text()))
            TevDateEdit::commitText();
    }
};

class TReplacementDateDialog : public TAskConfirmDialog
{
public:
    TevDateEdit *edDate = nullptr;

    bool DoFinish() override
    {
        if (!parse()) {
            ShowMessageDialog(QStringLiteral("「更新日期」無法辨識，請輸入西元日期，例如 2024/03/05"));
            edDate->setFocus();
            return false;
        }
        return true;
    }

    // The date the edit shows (invalid when left empty); nullopt when its text does not read.
    std::optional<QDateTime> parse() const { return edDate->parse(edDate->text()); }
};

} // namespace

TReplacementDateAnswer ExecuteReplacementDateDialog()
{
    auto dialog = EvNew<TReplacementDateDialog>();
    dialog->resize(250, 150);
    TevLayoutGroup *group = dialog->lcDialog->Group();
    group->SetCaption(QStringLiteral("處置措施"));
    auto *edDate = new TReplacementDateEdit(group->Content());
    setDesignedWidth(edDate, evsizing::kDateEdit);
    edDate->setFixedHeight(evlook::StandardItemHeight);
    edDate->LayoutItem = group->NewControl(avTop, ahLeft, edDate, QStringLiteral("更新日期"));
    dialog->edDate = edDate;
    dialog->SetActiveControl(edDate);
    TReplacementDateAnswer answer;
    answer.Accepted = dialog->Execute();
    if (answer.Accepted) {
        // The confirm step refused a text that does not read: what the edit shows is a date or
        // nothing.
        const std::optional<QDateTime> typed = dialog->parse();
        answer.Date = typed && typed->isValid() ? typed->date() : QDate();
    }
    return answer;
}
