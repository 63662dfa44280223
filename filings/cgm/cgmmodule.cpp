/*
 * Declares the module's fixed tables as function-local statics, each built once on first call and
 * returned by reference for the rest of the program.
 */
#include "filings/cgm/cgmmodule.h"

#include "filings/family/status.h"

namespace filings::cgm {

const KindTable &kinds()
{
    // Each row gives the bit, the checkbox name, the short and the long name, with a trailing true
    // only on bit 64. The second list sets the naming order, so a kind of 129 names bit 1 before
    // bit 128.
    static const KindTable table(
        {
            {1, QStringLiteral("cbMan"), QStringLiteral("防火管理人"), QStringLiteral("防火管理人")},
            {2, QStringLiteral("cbPln"), QStringLiteral("防護計畫"), QStringLiteral("防護計畫")},
            {4, QStringLiteral("cbRes"), QStringLiteral("成果提報"), QStringLiteral("自衛消防編組訓練")},
            {8, QStringLiteral("cbEdu"), QStringLiteral("複訓"), QStringLiteral("防火管理人複訓")},
            {16, QStringLiteral("cbWrk"), QStringLiteral("施工中防護計畫"), QStringLiteral("施工中防護計畫")},
            {32, QStringLiteral("cbPre"), QStringLiteral("事前提報"), QStringLiteral("事前自衛消防編組訓練")},
            {64, QStringLiteral("cbVer"), QStringLiteral("成果驗證"), QStringLiteral("自衛消防編組訓練驗證"), true},
            {128, QStringLiteral("cbRet"), QStringLiteral("解任"), QStringLiteral("防火管理人解任")},
        },
        {1, 8, 128, 2, 4, 16, 32, 64});
    return table;
}

const ModuleDescription &module()
{
    static const ModuleDescription description = [] {
        ModuleDescription m = namedModule(QStringLiteral("CGM"));
        m.editableStatuses = {status::Editing, status::Returned};
        m.receiptStatuses = {status::Accepted};
        m.everyCaseKind = EveryCaseKind::Zero;
        // Points at the static table of kinds(), which outlives this description, so the pointer
        // stays valid.
        m.kinds = &kinds();
        return m;
    }();
    return description;
}

const ExclusionRules &exclusions()
{
    const auto box = [](const char16_t *text) { return QString::fromUtf16(text); };
    // Each rule names a checkbox and those it excludes: cbMan, cbEdu and cbRet exclude one
    // another, as do cbPln and cbWrk.
    static const ExclusionRules rules(
        {
            {box(u"cbMan"), {box(u"cbEdu"), box(u"cbRet")}},
            {box(u"cbEdu"), {box(u"cbMan"), box(u"cbRet")}},
            {box(u"cbRet"), {box(u"cbMan"), box(u"cbEdu")}},
            {box(u"cbPln"), {box(u"cbWrk")}},
            {box(u"cbWrk"), {box(u"cbPln")}},
            {box(u"cbPre"), {box(u"cbRes"), box(u"cbVer")}},
            {box(u"cbRes"), {box(u"cbPre")}},
            {box(u"cbVer"), {box(u"cbPre")}, {box(u"cbRes")}},
        },
        {{box(u"cbRes"), {box(u"cbVer")}}});
    return rules;
}

} // namespace filings::cgm
