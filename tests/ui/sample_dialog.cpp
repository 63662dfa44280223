/*
 * Builds a small new-case dialog on TAskConfirmDialog. BuildDialog adds a check-box group, a place
 * group and a memo to the base's layout. CanFinish sets the hint line from the first thing missing
 * and allows finishing only when the hint is empty. Kind packs the four check boxes into bits.
 */
#include "sample_dialog.h"

#include "library/ui/eveditors.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"

TSampleCaseDialog::TSampleCaseDialog()
{
    setWindowTitle(QStringLiteral("新增案件"));
    resize(520, 330);
}

void TSampleCaseDialog::BuildDialog()
{
    // The base part goes first. The layout dump in the dialog tests lists its button row ahead of
    // the groups added here.
    TAskConfirmDialog::BuildDialog();
    TevLayoutGroup *items = lcDialog->Group()->NewSubHoriGroup(avTop, ahClient, QStringLiteral("申請項目"));
    cbMan = items->NewCheckBox(QStringLiteral("防火管理人"), ahLeft, avTop);
    cbPln = items->NewCheckBox(QStringLiteral("消防防護計畫"), ahLeft, avTop);
    cbEdu = items->NewCheckBox(QStringLiteral("訓練"), ahLeft, avTop);
    cbDrl = items->NewCheckBox(QStringLiteral("演練"), ahLeft, avTop);

    TevLayoutGroup *place = lcDialog->Group()->NewSubGroup(avTop, ahClient, QStringLiteral("場所"));
    edName = place->NewTextEdit(avTop, ahClient, QStringLiteral("場所名稱"), 30);
    edTel = place->NewTextEdit(avTop, ahLeft, QStringLiteral("電話"), 15);
    edMemo = lcDialog->Group()->NewMemoEdit(avClient, ahClient, QStringLiteral("案件說明"));
}

bool TSampleCaseDialog::CanFinish()
{
    // The first gap found wins: no ticked item is reported before a missing name. A name of only
    // spaces counts as missing.
    if (Kind() == 0)
        SetHintMessage(QStringLiteral("請最少選擇一項申請項目"));
    else if (edName->text().trimmed().isEmpty())
        SetHintMessage(QStringLiteral("請輸入場所名稱"));
    else
        SetHintMessage(QString());
    return HintMessage().isEmpty();
}

int TSampleCaseDialog::Kind() const
{
    // Ticking management and training gives 1 | 4 = 5.
    return (cbMan->isChecked() ? 1 : 0) | (cbPln->isChecked() ? 2 : 0) | (cbEdu->isChecked() ? 4 : 0)
        | (cbDrl->isChecked() ? 8 : 0);
}
