/*
 * Holds the list rules. ListCondition assembles a WHERE text through TBaseSQLGen. PeriodStart
 * steps back one month. SameAnsiText compares the code-page-950 encodings of two texts. ActionsFor
 * derives each button's state from the current case's status and its manager's name.
 */
#include "declarations/window/core/ccmlistrules.h"

#include "library/data/sqlgen.h"
#include "platform/text/qt/cp950qt.h"

namespace ccm {

QString ListCondition(const ListQuery &query)
{
    TBaseSQLGen gen;
    if (query.accepted) {
        // The status asked for is the check box's caption itself, quoted.
        gen.Where(QStringLiteral("M.IBSTATUS = ") + QuotedStr(query.acceptedCaption));
        gen.WhereBetweenDate(QStringLiteral("M.ADATE"), query.from, query.to);
    }
    if (!query.name.isEmpty())
        gen.WhereLike(QStringLiteral("M.SBMNAME"), u'%' + query.name + u'%');
    if (!query.address.isEmpty())
        gen.WhereLike(QStringLiteral("M.SBMADDR"), u'%' + query.address + u'%');
    const QString condition = gen.GenWhere();
    // The result is empty only when none of the three parts was added; the fallback then lists
    // every case not yet accepted.
    if (condition.isEmpty())
        return QStringLiteral("M.IBSTATUS <> ") + QuotedStr(query.acceptedCaption);
    return condition;
}

QDate PeriodStart(const QDate &today)
{
    // For example, 31 March 2024 gives 29 February 2024.
    return today.addMonths(-1); // keeps the day, or takes the month's last when it has fewer
}

bool SameAnsiText(const QString &a, const QString &b)
{
    return platform::cp950::encode(a) == platform::cp950::encode(b);
}

ActionStates ActionsFor(const ListRow &row, const QString &userName)
{
    ActionStates s;
    if (row.empty)
        return s;
    const auto is = [&row](const QString &status) { return SameAnsiText(row.status, status); };
    const bool editable = is(kEditing) || is(kReturned);
    const bool filed = is(kFiled) || is(kSigning);
    // Deletion is allowed for any status other than accepted, filed or signing, so it also covers
    // editing and returned.
    s.deleteCase = !is(kAccepted) && !filed;
    s.copyCase = true;
    s.openCase = true;
    s.fileCase = editable;
    s.receipt = is(kAccepted);
    s.preview = editable;
    s.history = true;
    // Only the case's manager may cancel, compared after both names pass through code page 950.
    s.cancelFiling = filed && SameAnsiText(row.managerName, userName);
    return s;
}

} // namespace ccm
