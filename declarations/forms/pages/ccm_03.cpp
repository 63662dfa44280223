// Outdoor hydrant check sheet "室   外   消   防   栓   檢   查   表", the version before form 49
// (no hose pressure test row).
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/hydrantsprinkler.h"

class TCCM03Frame : public TCCMHydrantSprinklerBook
{
public:
    using TCCMHydrantSprinklerBook::TCCMHydrantSprinklerBook;
    void CreateControls() override;
};

void TCCM03Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"室   外   消   防   栓   檢   查   表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle(); AddWaterSourceExteriorRows();
    AddMotorControlPanelExteriorRows();
    // Height 4 = 2 + 2 as in form 2, but the second group is the water-pressure switch, whose rows
    // are 周圍狀況 and 壓力槽; 25 + 50 + 85 = 160.
    Group(25, 4, u"啟動裝置", [&] {
        Group(50, 2, u"直  接\n操作部", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
        Group(50, 2, u"水壓開\n關裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"壓 力 槽"}); });
    });
    // Unlike form 2, no pressure start switch rows are built here, and the hose box rows are the
    // outdoor ones.
    AddPumpUnitExteriorRow(); AddPrimingUnitExteriorRows(); AddPipingExteriorRow(); AddOutdoorHoseBoxExteriorRows(); AddPerformanceTitle();
    AddWaterSourcePerformanceRows(); AddMotorControlPerformanceRows(); AddHydrantStartDevicePerformanceRows(); AddPumpUnitPerformanceRows();
    // The hydrant cabinet performance rows are also the outdoor builder's.
    AddPrimingUnitPerformanceRows(); AddPipingPerformanceRows(); AddOutdoorHydrantCabinetPerformanceRows(); AddSeismicMeasuresRow(); AddOverallTitle();
    AddHydrantPumpOverallRows(); AddGravityTankOverallRows(); AddRemarkMemo(10); AddInstrumentTable();
}

// Registers this class as the page class of CCMCODEID 3.
FIRE_CCM_FORM(3, TCCM03Frame);
