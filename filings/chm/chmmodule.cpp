/*
 * Builds the module's fixed tables once each, as function-local statics: the requested-item kinds
 * by bit, the module description made from them, and the pairs of new-case boxes that clear each
 * other. CHMKindNames lets data sets name the items set in a kind value.
 */
#include "filings/chm/chmmodule.h"

namespace filings::chm {

const KindTable &kinds()
{
    const auto q = [](const char16_t *text) { return QString::fromUtf16(text); };
    // Each row gives a bit, a box name, a short name and a long name. Bits 16 and 256 share a
    // short name and differ only in the long one.
    static const KindTable table(
        {
            {1, q(u"cbMan"), q(u"保安監督人"), q(u"保安監督人")},
            {2, q(u"cbPln"), q(u"防災計畫"), q(u"防災計畫")},
            {4, q(u"cbRes"), q(u"成果提報"), q(u"編組訓練成果提報")},
            {8, q(u"cbChk"), q(u"自主檢查"), q(u"自主檢查")},
            {16, q(u"cbEdu"), q(u"複訓"), q(u"保安監督人複訓")},
            {32, q(u"cbWrk"), q(u"施工中防護計畫"), q(u"施工中防護計畫"), true},
            {64, q(u"cbPre"), q(u"事前提報"), q(u"事前編組訓練")},
            {128, q(u"cbMa2"), q(u"保安檢查員"), q(u"保安檢查員")},
            {256, q(u"cbEd2"), q(u"複訓"), q(u"保安檢查員複訓")},
            {512, q(u"cbFlt"), q(u"平面圖申請"), q(u"平面圖申請")},
            {1024, q(u"cbVld"), q(u"既設合法"), q(u"既設合法")},
            {2048, q(u"cbRul"), q(u"儲槽定期檢查規範"), q(u"儲槽定期檢查")},
            {4096, q(u"cbSDB"), q(u"危害風險標示板"), q(u"危害風險標示板")},
        },
        {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096});
    return table;
}

const ModuleDescription &module()
{
    static const ModuleDescription description = hazardousModule(QStringLiteral("CHM"), kinds());
    return description;
}

const ExclusionRules &exclusions()
{
    const auto box = [](const char16_t *text) { return QString::fromUtf16(text); };
    // Each pair is entered in both directions, so ticking either box clears the other.
    static const ExclusionRules rules(
        {
            {box(u"cbMan"), {box(u"cbEdu")}},
            {box(u"cbEdu"), {box(u"cbMan")}},
            {box(u"cbMa2"), {box(u"cbEd2")}},
            {box(u"cbEd2"), {box(u"cbMa2")}},
            {box(u"cbPln"), {box(u"cbWrk")}},
            {box(u"cbWrk"), {box(u"cbPln")}},
            {box(u"cbPre"), {box(u"cbRes")}},
            {box(u"cbRes"), {box(u"cbPre")}},
        },
        {});
    return rules;
}

} // namespace filings::chm

QString CHMKindNames(qint64 kind)
{
    return filings::chm::kinds().names(kind);
}
