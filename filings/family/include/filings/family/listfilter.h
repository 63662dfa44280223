#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "filings/family/module.h"

namespace filings {

// The receipt period of a case list: every case not yet accepted, whatever its dates, and
// the accepted cases received from the first day to the end of the last day.
struct ReceiptPeriod {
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

// The list filter of the hazardous-materials modules: the box "已收件" with its receipt period,
// and parts of the premises' name and address as typed (not trimmed).
struct ReceivedFilter {
    bool received = false;
    QDate first{}; // invalid: empty
    QDate last{};  // invalid: empty
    QString name{};
    QString address{};
};

// The one condition of such a list, as the condition builder assembles it: with the box ticked
// M.<status> IN ('已收件','已受理') and the period's bounds on M.<receipt date> (the day after
// the last day, exclusive; an empty day adds no bound); then M.<name> LIKE '%<text>%' and
// M.<address> LIKE '%<text>%' for texts that are not empty (LIKE-escaped, quotes doubled).
// With nothing entered: M.<status> <> '已收件'.
QString receivedCondition(const ModuleDescription &module, const ReceivedFilter &filter);

} // namespace filings
