/*
 * Implements the new-case dialog's bookkeeping. NewKindBox makes each box, records it under its
 * item name and wires its toggle to changed. changed lets the exclusion rules recompute the whole
 * ticked set, then re-ticks every recorded box to match. CanFinish and KindBits read only that
 * ticked set, never a box's own state.
 */
#include "filings/family/ui/newcasedialog.h"

#include <QSignalBlocker>

#include "library/ui/eveditors.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"

namespace {

const QString kChooseOne = QStringLiteral("請最少選擇一項申請項目");

} // namespace

TFilingNewCaseDialog::TFilingNewCaseDialog(const filings::KindTable &kinds, const filings::ExclusionRules &rules,
                                           QString userId, QWidget *owner)
    : TAskConfirmDialog(owner), m_kinds(kinds), m_rules(rules), m_userId(std::move(userId))
{
}

bool TFilingNewCaseDialog::CanFinish()
{
    // The hint doubles as the result: an empty hint means at least one box is ticked.
    SetHintMessage(m_ticked.empty() ? kChooseOne : QString());
    return HintMessage().isEmpty();
}

qint64 TFilingNewCaseDialog::KindBits() const
{
    return m_kinds.bitsOf(QStringList(m_ticked.begin(), m_ticked.end()));
}

TevCheckBox *TFilingNewCaseDialog::NewKindBox(TevLayoutGroup *row, const QString &box)
{
    const filings::KindItem *item = m_kinds.byBox(box);
    TevCheckBox *check = row->NewCheckBox(item ? item->caption : box, ahLeft, avTop);
    check->setObjectName(box);
    if (item && item->hidden && check->LayoutItem)
        check->LayoutItem->hide();
    if (m_gate && m_gate->closes(box, m_userId)) {
        if (check->LayoutItem)
            check->LayoutItem->setEnabled(false);
        check->setEnabled(false);
        row->NewLabelRed(avCenter, ahLeft, m_gate->reason);
    }
    m_boxes[box] = check;
    connect(check, &QAbstractButton::toggled, this, [this, box](bool on) { changed(box, on); });
    return check;
}

void TFilingNewCaseDialog::changed(const QString &box, bool on)
{
    m_ticked = m_rules.set(m_ticked, box, on);
    for (auto &[name, check] : m_boxes) {
        // Blocks toggled while syncing, so setting a box here does not re-enter changed and apply
        // the rules again.
        const QSignalBlocker quiet(check);
        check->setChecked(m_ticked.contains(name));
    }
}
