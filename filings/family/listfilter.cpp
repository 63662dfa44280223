/*
 * Builds the SQL conditions for a module's case list: either a receipt period with an optional
 * name match, or the received-case filter with name and address matches.
 */
#include "filings/family/listfilter.h"

#include "filings/family/status.h"
#include "library/data/sqlgen.h"

namespace filings {

// E.g. months 3 gives the span from three months before today up to today.
ReceiptPeriod defaultPeriod(const QDate &today, int months)
{
    return {today.addMonths(-months), today};
}

QStringList periodConditions(const ModuleDescription &module, const ReceiptPeriod &period,
                             const std::optional<QString> &nameFilter)
{
    QStringList out;
    if (nameFilter)
        out << ModuleDescription::listColumn(module.fields.name) + QStringLiteral(" LIKE ")
                + QuotedStr(u'%' + *nameFilter + u'%');
    const QString date = ModuleDescription::listColumn(module.fields.receiptDate);
    // Taking the day after the last day and comparing with "<" keeps every time of day on the last
    // day inside the period.
    const QDate end = period.last.isValid() ? period.last.addDays(1) : QDate();
    // A case that is not accepted is listed whatever its date; only accepted cases must fall
    // inside the period.
    out << u'(' + ModuleDescription::listColumn(module.fields.status) + QStringLiteral(" <> ")
            + QuotedStr(status::Accepted) + QStringLiteral(" OR (") + date + QStringLiteral(" >= ")
            + QuotedDateStr(period.first) + QStringLiteral(" AND ") + date + QStringLiteral(" < ") + QuotedDateStr(end)
            + QStringLiteral("))");
    return out;
}

QString receivedCondition(const ModuleDescription &module, const ReceivedFilter &filter)
{
    const auto column = &ModuleDescription::listColumn;
    TBaseSQLGen sql;
    if (filter.received) {
        sql.WhereIn(column(module.fields.status), status::Received + u',' + status::Accepted);
        sql.WhereBetweenDate(column(module.fields.receiptDate), filter.first, filter.last);
    }
    if (!filter.name.isEmpty())
        sql.WhereLike(column(module.fields.name), u'%' + filter.name + u'%');
    if (!filter.address.isEmpty())
        sql.WhereLike(column(module.fields.address), u'%' + filter.address + u'%');
    const QString where = sql.GenWhere();
    if (!where.isEmpty())
        return where;
    // When no part of the filter applies, every case except the received ones is listed.
    return column(module.fields.status) + QStringLiteral(" <> ") + QuotedStr(status::Received);
}

} // namespace filings
