// Indoor hydrant check sheet "室   內   消   防   栓   檢   查   表", the later version: its hydrant
// cabinet block puts the hose pressure test row "水帶水壓試驗\n(限第一種)" before
// "第二種消防栓", so numbers 1 to 240 are form 2's and the rest differ.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/hydrantsprinkler.h"

class TCCM48Frame : public TCCMHydrantSprinklerBook
{
public:
    using TCCMHydrantSprinklerBook::TCCMHydrantSprinklerBook;
    void CreateControls() override;
};

void TCCM48Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"室   內   消   防   栓   檢   查   表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle(); AddWaterSourceExteriorRows();
    AddMotorControlPanelExteriorRows();
    Group(25, 4, u"啟動裝置", [&] {
        Group(50, 2, u"直  接\n操作部", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
        Group(50, 2, u"遠  隔\n操作部", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
    });
    AddPressureStartSwitchRows(); AddPumpUnitExteriorRow(); AddPrimingUnitExteriorRows(); AddPipingExteriorRow(); AddIndoorHydrantCabinetExteriorRows();
    AddPerformanceTitle(); AddWaterSourcePerformanceRows(); AddMotorControlPerformanceRows(); AddHydrantStartDevicePerformanceRows(); AddPumpUnitPerformanceRows();
    AddPrimingUnitPerformanceRows(); AddPipingPerformanceRows();
    Group(25, 6, u"消防栓箱等", [&] { Group(35, 4, u"水帶瞄子", [&] { Rows(100, &TCCMBook::AddResultCells, {u"第一種消防栓", {u"水帶水壓試驗\n(限第一種)", 2}, u"第二種消防栓"}); }); Rows(135, &TCCMBook::AddResultCells, {u"消防栓開關閥", u"屋頂測試出水口"}); });
    AddSeismicMeasuresRow(); AddOverallTitle(); AddHydrantPumpOverallRows(); AddGravityTankOverallRows(); AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(48, TCCM48Frame);
