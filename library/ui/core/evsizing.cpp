/*
 * Computes pixel widths for captions, labels, check combos and lookup columns from a text's byte
 * or character count, using the editor factories' fixed per-unit rules.
 */
#include "library/ui/core/evsizing.h"

#include <algorithm>

#include "library/ui/core/evconvert.h"

namespace evsizing {

namespace {
int characters(const QString &text)
{
    // Counts code points, so a character outside the basic plane counts once.
    return int(text.toUcs4().size());
}
} // namespace

int checkBoxByBytes(const QString &caption)
{
    return evconvert::ansiWidth(caption) * 8 + 26;
}

int checkBoxByChars(const QString &caption)
{
    return characters(caption) * 16 + 26;
}

int staticLabel(const QString &text)
{
    return evconvert::ansiWidth(text) * 8 + 6;
}

int checkCombo(const QStringList &descriptions)
{
    int bytes = 0;
    for (const QString &d : descriptions)
        bytes += evconvert::ansiWidth(d);
    return std::min(kCheckComboMax, 8 * bytes + 8 * int(descriptions.size()) + 16);
}

int lookupColumn(int displayWidth, const QString &displayLabel)
{
    // Example: display width 10 and a 3-character label give (max(10, 6) + 2) * 8 = 96.
    return (std::max(displayWidth, 2 * characters(displayLabel)) + 2) * 8;
}

} // namespace evsizing
