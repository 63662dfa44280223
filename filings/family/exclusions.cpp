/*
 * Applies the box rules of a new-case dialog. Ticking a box can clear and tick other boxes,
 * unticking can clear others, and each change cascades through the rules of the boxes it touches.
 * set and click work on a copy of the ticked set and return the result.
 */
#include "filings/family/exclusions.h"

#include <stdexcept>

namespace filings {

namespace {
// Deeper than any table of boxes can go without a rule cycle.
constexpr int kMaxDepth = 64;
} // namespace

ExclusionRules::ExclusionRules(std::vector<TickRule> onTick, std::vector<UntickRule> onUntick)
    : m_onTick(std::move(onTick)), m_onUntick(std::move(onUntick))
{}

// ticked is taken by value, so the caller's set stays as it was and the changed copy is returned.
TickedBoxes ExclusionRules::set(TickedBoxes ticked, const QString &box, bool on) const
{
    change(ticked, box, on, 0);
    return ticked;
}

TickedBoxes ExclusionRules::click(const TickedBoxes &ticked, const QString &box) const
{
    // Ticks an unticked box and unticks a ticked one.
    return set(ticked, box, !ticked.contains(box));
}

void ExclusionRules::change(TickedBoxes &ticked, const QString &box, bool on, int depth) const
{
    // A box already in the wanted state is left alone, and that is what ends the cascade when
    // rules lead back to boxes already changed.
    if (ticked.contains(box) == on)
        return;
    if (depth > kMaxDepth)
        throw std::logic_error("the exclusion rules of the new-case dialog run in a circle");
    if (on)
        ticked.insert(box);
    else
        ticked.erase(box);
    // For every tick rule of the box, its clears run before its ticks. For example, a rule for A
    // that clears B and ticks C turns B off, then C on, and then C's own rules apply.
    if (on) {
        for (const TickRule &r : m_onTick) {
            if (r.box != box)
                continue;
            for (const QString &c : r.clears)
                change(ticked, c, false, depth + 1);
            for (const QString &t : r.ticks)
                change(ticked, t, true, depth + 1);
        }
        return;
    }
    for (const UntickRule &r : m_onUntick) {
        if (r.box != box)
            continue;
        for (const QString &c : r.clears)
            change(ticked, c, false, depth + 1);
    }
}

} // namespace filings
