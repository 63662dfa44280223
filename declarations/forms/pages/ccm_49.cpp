// Outdoor hydrant check sheet "室   外   消   防   栓   檢   查   表", the later version with the hose
// pressure test row "水帶水壓試驗" in the outdoor hydrant cabinet block.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/hydrantsprinkler.h"

class TCCM49Frame : public TCCMHydrantSprinklerBook
{
public:
    using TCCMHydrantSprinklerBook::TCCMHydrantSprinklerBook;
    void CreateControls() override;
};

void TCCM49Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"室   外   消   防   栓   檢   查   表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle(); AddWaterSourceExteriorRows();
    AddMotorControlPanelExteriorRows();
    Group(25, 4, u"啟動裝置", [&] {
        Group(50, 2, u"直  接\n操作部", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
        Group(50, 2, u"水壓開\n關裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"壓 力 槽"}); });
    });
    AddPumpUnitExteriorRow(); AddPrimingUnitExteriorRows(); AddPipingExteriorRow(); AddOutdoorHoseBoxExteriorRows(); AddPerformanceTitle();
    AddWaterSourcePerformanceRows(); AddMotorControlPerformanceRows(); AddHydrantStartDevicePerformanceRows(); AddPumpUnitPerformanceRows();
    AddPrimingUnitPerformanceRows(); AddPipingPerformanceRows();
    Group(60, 3, u"室外消防栓箱等", [&] { Rows(100, &TCCMBook::AddResultCells, {u"水帶、瞄子", u"水帶水壓試驗", u"室外消防栓"}); });
    AddSeismicMeasuresRow(); AddOverallTitle(); AddHydrantPumpOverallRows(); AddGravityTankOverallRows(); AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(49, TCCM49Frame);
