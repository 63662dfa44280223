/*
 * Holds the module's one-item kind table and its description as function-local statics, built on
 * the first call and shared by every later caller.
 */
#include "filings/cjm/cjmmodule.h"

namespace filings::cjm {

const KindTable &kinds()
{
    static const KindTable table(
        {{1, QStringLiteral("cbPln"), QStringLiteral("改善計畫書"), QStringLiteral("既設合法")}}, {1});
    return table;
}

const ModuleDescription &module()
{
    static const ModuleDescription description = hazardousModule(QStringLiteral("CJM"), kinds());
    return description;
}

} // namespace filings::cjm

QString CJMKINDNAME(qint64 kind)
{
    // Delegates to the shared table, so the names match the entries the rest of the module reads.
    return filings::cjm::kinds().names(kind);
}
