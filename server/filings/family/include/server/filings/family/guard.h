#pragma once

#include <string>
#include <vector>

#include "server/providers/declaration.h"

namespace fireserver::filings {

inline constexpr const char *kEditing = "編輯中";
inline constexpr const char *kApplying = "申請中";
inline constexpr const char *kReceived = "已收件";
inline constexpr const char *kAccepted = "已受理";
inline constexpr const char *kReturned = "已退件";

// What clients may do with a filing case's status.
struct StatusRules {
    std::string column;                                        // "CGMSTATUS"
    std::string initial = kEditing;                            // a new case's status
    std::vector<std::string> editable = {kEditing, kReturned}; // the case and its rows may change
    std::vector<std::string> clientMoves = {kApplying};        // what a client may set it to
    // Columns of the case a client may only clear (the department's reason of a return,
    // cleared when the case is filed again); a new case leaves them empty.
    std::vector<std::string> clearOnly = {};
};

// The guard of a case provider and its nested sets: a new case carries the initial status; a
// case and its nested rows change or go only while the case is stored in an editable
// status; the status changes only to one of the client's moves; the clear-only columns change
// only to null.
providers::Guard caseGuard(StatusRules rules);

} // namespace fireserver::filings
