// Foam check sheet "泡 沫 滅 火 設 備 檢 查 表" with the equipment-method check boxes above the
// title: they take numbers 1 and 2, so from the pump name plates on every number is two above
// form 6's.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/hydrantsprinkler.h"

class TCCM22Frame : public TCCMHydrantSprinklerBook
{
public:
    using TCCMHydrantSprinklerBook::TCCMHydrantSprinklerBook;
    void CreateControls() override;
};

void TCCM22Frame::CreateControls()
{
    nMaxWidth() = 675;
    // The method line can reach the width limit with its closing ")": the wrap then puts the
    // title a row lower. Positions only; the numbers stay.
    OffSet(430, 0);
    Script(999, 999, u"(設備方式:#固定式##移動式#)"); LineFeed(1);
    BorderLabel(675, 1, u"泡 沫 滅 火 設 備 檢 查 表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle(); AddWaterSourceExteriorRows();
    AddMotorControlPanelExteriorRows(); AddStartDeviceExteriorRows(); AddPumpUnitExteriorRow(); AddPrimingUnitExteriorRows(); AddPipingExteriorRow();
    AddFoamTankExteriorRows(); AddFoamMixerExteriorRow(); AddFoamOutletRows(); AddFoamHydrantCabinetExteriorRows(); AddAlarmCheckValveExteriorRows();
    AddDelugeValveExteriorRow(); AddHighExpansionZoneExteriorRows(); AddPerformanceTitle(); AddWaterSourcePerformanceRows(); AddMotorControlPerformanceRows();
    Group(25, 3, u"啟動裝置", 10_pt, [&] {
        BorderLabel(135, 1, u"手動啟動裝置"); AddResultCells(1);
        Group(40, 2, u"自動啟動裝置", 10_pt, [&] { Rows(95, &TCCMBook::AddResultCells, {{u"開關裝置", 10_pt}, {u"火警探測器", 10_pt}}); });
    });
    Group(25, 11, u"加壓送水裝置", [&] {
        Group(20, 9, u"幫浦方式", [&] {
            Group(20, 4, u"電動機", [&] { Rows(95, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"軸接頭", u"本  體"}); });
            Group(20, 5, u"幫浦", [&] { Rows(95, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"底  部", {u"連成表、壓力表", 8_pt}, u"性  能"}); });
        });
        Rows(135, &TCCMBook::AddResultCells, {u"重力水箱方式", u"壓力水箱方式"});
    });
    AddPrimingUnitPerformanceRows(); AddPipingPerformanceRows(); AddFoamTankPerformanceRows(); AddFoamMixerPerformanceRows(); AddFoamHydrantCabinetPerformanceRows();
    AddFoamAlarmCheckValvePerformanceRows(); AddDelugeValvePerformanceRow(); AddHighExpansionStopRow(); AddHighExpansionZonePerformanceRow();
    AddSeismicMeasuresRow(); AddOverallTitle(); AddFixedFoamOverallRows(); AddMobileFoamOverallRows(); AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(22, TCCM22Frame);
