#include "declarations/ebookui/replacementdatedialog.h"

#include "editors/evedits.h"
#include "ui/evdialog.h"
#include "ui/evlayoutcontrol.h"
#include "ui/evlayoutgroup.h"

TReplacementDateAnswer ExecuteReplacementDateDialog()
{
    auto dialog = EvNew<TAskConfirmDialog>();
    dialog->resize(250, 150);
    TevLayoutGroup *group = dialog->lcDialog->Group();
    group->SetCaption(QStringLiteral("處置措施"));
    TevDateEdit *edDate = group->NewDateEdit(avTop, ahLeft, QStringLiteral("更新日期"));
    dialog->SetActiveControl(edDate);
    TReplacementDateAnswer answer;
    answer.Accepted = dialog->Execute();
    if (answer.Accepted) {
        // What the edit shows, also when OK was pressed without leaving it; a text it cannot
        // read leaves the date it holds.
        const std::optional<QDateTime> typed = edDate->parse(edDate->text());
        answer.Date = typed ? typed->date() : edDate->Date();
    }
    return answer;
}
