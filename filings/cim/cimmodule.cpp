/*
 * Holds the module's fixed tables, each built once on first call as a function-local static. They
 * are the four requested items by bit with a code and two texts, the module description from code
 * and table, an empty set of exclusions, and a gate tying two boxes to company-certificate users.
 */
#include "filings/cim/cimmodule.h"

#include "filings/cim/cimtexts.h"

namespace filings::cim {

const KindTable &kinds()
{
    const auto q = [](const char16_t *text) { return QString::fromUtf16(text); };
    static const KindTable table(
        {
            {1, q(u"cbMan"), q(u"安全技術人員"), q(u"安全技術人員")},
            {2, q(u"cbPln"), q(u"改善計畫書"), q(u"既設合法")},
            {4, q(u"cbSto"), q(u"液化石油氣容儲證明書"), q(u"液化石油氣容儲證明書")},
            {8, q(u"cbIns"), q(u"燃氣熱水器承裝業技術士"), q(u"燃氣熱水器承裝業技術士")},
        },
        {1, 2, 4, 8});
    return table;
}

const ModuleDescription &module()
{
    static const ModuleDescription description = hazardousModule(QStringLiteral("CIM"), kinds());
    return description;
}

const ExclusionRules &exclusions()
{
    static const ExclusionRules none({}, {});
    return none;
}

bool isCompanyCertificateUser(const QString &userId)
{
    // Characters, not UTF-16 units: a name may hold a character beyond the basic plane.
    return userId.toUcs4().size() == 8;
}

const KindGate &companyCertificateGate()
{
    static const KindGate gate{
        {QStringLiteral("cbMan"), QStringLiteral("cbSto")}, isCompanyCertificateUser, text::CompanyCertificateOnly};
    return gate;
}

} // namespace filings::cim

QString CIMKindNames(qint64 kind)
{
    // Only the low eight bits are named: a kind of 0x10F is looked up as 0x0F.
    return filings::cim::kinds().names(kind & 0xFF);
}
