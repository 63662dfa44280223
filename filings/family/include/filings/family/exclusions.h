#pragma once

#include <QString>
#include <QStringList>
#include <set>
#include <vector>

namespace filings {

// Ticking `box` clears the boxes `clears`, then ticks the boxes `ticks`.
struct TickRule {
    QString box;
    QStringList clears;
    QStringList ticks = {};
};

// Unticking `box` clears the boxes `clears`.
struct UntickRule {
    QString box;
    QStringList clears;
};

using TickedBoxes = std::set<QString>;

// The exclusions between the check boxes of a new-case dialog. A box changed by a rule runs
// its own rules in turn, as a check box's change event would, until the boxes settle.
class ExclusionRules
{
public:
    ExclusionRules(std::vector<TickRule> onTick, std::vector<UntickRule> onUntick);

    // The boxes ticked after `box` is set to `on` (nothing changes when it already is).
    TickedBoxes set(TickedBoxes ticked, const QString &box, bool on) const;
    // A click: the box flips.
    TickedBoxes click(const TickedBoxes &ticked, const QString &box) const;

private:
    void change(TickedBoxes &ticked, const QString &box, bool on, int depth) const;

    std::vector<TickRule> m_onTick;
    std::vector<UntickRule> m_onUntick;
};

} // namespace filings
