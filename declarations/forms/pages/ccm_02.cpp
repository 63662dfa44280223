// Indoor hydrant check sheet "室   內   消   防   栓   檢   查   表", the version before form 48
// (no hose pressure test row).
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/hydrantsprinkler.h"

class TCCM02Frame : public TCCMHydrantSprinklerBook
{
public:
    using TCCMHydrantSprinklerBook::TCCMHydrantSprinklerBook;
    void CreateControls() override;
};

void TCCM02Frame::CreateControls()
{
    nMaxWidth() = 675;
    // The pump and motor name plates come before the result header, so their inputs take the
    // page's first sequence numbers.
    BorderLabel(675, 1, u"室   內   消   防   栓   檢   查   表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle(); AddWaterSourceExteriorRows();
    AddMotorControlPanelExteriorRows();
    // Height 4 is two groups of two rows; 25 + 50 + 85 = 160, and the "\n" in each caption breaks
    // it onto two lines.
    Group(25, 4, u"啟動裝置", [&] {
        Group(50, 2, u"直  接\n操作部", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
        Group(50, 2, u"遠  隔\n操作部", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
    });
    // Each builder appends its inputs after the previous ones, so reordering these calls reorders
    // the stored values.
    AddPressureStartSwitchRows(); AddPumpUnitExteriorRow(); AddPrimingUnitExteriorRows(); AddPipingExteriorRow(); AddIndoorHydrantCabinetExteriorRows();
    AddPerformanceTitle(); AddWaterSourcePerformanceRows(); AddMotorControlPerformanceRows(); AddHydrantStartDevicePerformanceRows(); AddPumpUnitPerformanceRows();
    AddPrimingUnitPerformanceRows(); AddPipingPerformanceRows(); AddIndoorHydrantCabinetPerformanceRows(); AddSeismicMeasuresRow(); AddOverallTitle();
    AddHydrantPumpOverallRows(); AddGravityTankOverallRows(); AddRemarkMemo(10); AddInstrumentTable();
}

// Registers this class as the page class of CCMCODEID 2.
FIRE_CCM_FORM(2, TCCM02Frame);
