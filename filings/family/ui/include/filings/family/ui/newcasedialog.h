#pragma once

#include <QString>
#include <map>

#include "filings/family/exclusions.h"
#include "filings/family/kinds.h"
#include "library/ui/evdialog.h"

class TevCheckBox;

// The new-case dialog of a filing module: one check box per requested item, the module's
// exclusions applied whenever a box changes, and confirmation only with a box ticked. A module
// lays the boxes out in its groups with NewKindBox and adds its lines.
class TFilingNewCaseDialog : public TAskConfirmDialog
{
    Q_OBJECT
public:
    // `userId`: the logged-in user, whom a kind gate may close boxes to.
    TFilingNewCaseDialog(const filings::KindTable &kinds, const filings::ExclusionRules &rules, QString userId,
                         QWidget *owner = nullptr);

    // No box ticked: the hint "請最少選擇一項申請項目" and no confirmation.
    bool CanFinish() override;

    // Closes the boxes of `gate` to the logged-in user unless the gate allows them (set before
    // the boxes are made).
    void SetKindGate(const filings::KindGate *gate) { m_gate = gate; }

    // The requested items of the ticked boxes.
    qint64 KindBits() const;
    const filings::TickedBoxes &Ticked() const { return m_ticked; }

protected:
    // The check box of the kind item `box` ("cbMan"), captioned as the item, in `row`; the
    // item of a hidden kind stays hidden. A box the kind gate closes to the user is disabled
    // and followed in the row by the gate's reason in red.
    TevCheckBox *NewKindBox(TevLayoutGroup *row, const QString &box);

private:
    void changed(const QString &box, bool on);

    const filings::KindTable &m_kinds;
    const filings::ExclusionRules &m_rules;
    QString m_userId;
    const filings::KindGate *m_gate = nullptr;
    std::map<QString, TevCheckBox *> m_boxes;
    filings::TickedBoxes m_ticked;
};
