/*
 * Builds the check run on every client change to a case or its nested rows. It refuses with a
 * message when the stored case status is not editable, or when a change to the case row breaks the
 * status rules.
 */
#include "server/filings/family/guard.h"

#include <algorithm>

namespace fireserver::filings {

providers::Guard caseGuard(StatusRules rules)
{
    return [rules = std::move(rules)](const providers::GuardCheck &c) -> std::optional<std::string> {
        using providers::Change;
        const auto among = [](const std::vector<std::string> &list, const std::string &s) {
            return std::find(list.begin(), list.end(), s) != list.end();
        };
        // The case as it was stored when the apply reached it; none when the apply makes it.
        const providers::RowImage *stored = c.set.empty() ? c.before : c.rootBefore;
        if (stored) {
            const std::string status = stored->text(rules.column);
            if (!among(rules.editable, status))
                return "案件已送交消防局（" + status + "），不能修改";
        }
        // Nested rows stop here; only the case row itself has its status moves and clear-only
        // columns checked.
        if (!c.set.empty())
            return std::nullopt;
        const std::string now = c.after.text(rules.column);
        // A new case must start in the initial status. An update may keep its status or move it to
        // one of clientMoves, and the refusal lists those moves.
        if (c.change == Change::Insert && now != rules.initial)
            return "新案件的單況必須為「" + rules.initial + "」";
        if (c.change == Change::Update && now != c.before->text(rules.column) && !among(rules.clientMoves, now)) {
            std::string moves;
            for (const std::string &m : rules.clientMoves)
                moves += (moves.empty() ? "「" : "、「") + m + "」";
            return "單況只能改為" + moves;
        }
        // A non-null clear-only column is refused on insert, and on update only when it was
        // written with a value that differs from the stored one.
        for (const std::string &column : rules.clearOnly) {
            if (c.after.isNull(column))
                continue;
            if (c.change == Change::Insert
                || (among(c.written, column) && c.after.text(column) != c.before->text(column)))
                return "欄位 " + column + " 只能清除";
        }
        return std::nullopt;
    };
}

} // namespace fireserver::filings
