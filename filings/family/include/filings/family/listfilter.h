#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "filings/family/module.h"

namespace filings {

// The receipt period of a case list: every case not yet accepted, whatever its dates, and
// the accepted cases received from the first day to the end of the last day.
struct ReceiptPeriod
{
    QDate first; // invalid: cleared
    QDate last;  // invalid: cleared
};

// The default period of the list window: `months` months before today up to today.
ReceiptPeriod defaultPeriod(const QDate &today, int months);

// The condition fragments of a period list, one unnamed parameter each, in sending order:
// with `nameFilter` (the diagnostic mode's name box, even when empty) first
//   M.<name> LIKE '%<text>%'        (quotes doubled, the text not LIKE-escaped)
// then
//   (M.<status> <> '已受理' OR (M.<receipt date> >= '<first>' AND M.<receipt date> < '<last + 1>'))
// A cleared day is quoted as '' (so a cleared last day lists no accepted case).
QStringList periodConditions(const ModuleDescription &module, const ReceiptPeriod &period,
                             const std::optional<QString> &nameFilter = std::nullopt);

} // namespace filings
