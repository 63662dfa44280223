// Halon extinguishing equipment check sheet "海 龍 滅 火 設 備" with a 275-px edit and the
// zone-name and method line above the title. The edit ends at 679, past the width limit, so the
// line wraps to the left edge one row lower. From the title on, the rows are those of form 9.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/gasagent.h"

class TCCM24Frame : public TCCMGasAgentBook
{
public:
    using TCCMGasAgentBook::TCCMGasAgentBook;
    void CreateControls() override;
};

void TCCM24Frame::CreateControls()
{
    nMaxWidth() = 675;
    OffSet(400, 0); EditText(275, 1);
    Script(999, 999, u"(區劃名稱:                  (設備方式:#全區##局部##移動#)"); LineFeed(1);
    BorderLabel(675, 1, u"海 龍 滅 火 設 備"); AddResultHeader(); AddExteriorTitle(); AddHalonStoredPressureExteriorRows(); AddHalonPressurisedExteriorRows();
    AddStartingGasContainerExteriorRows(); AddSelectorValveExteriorRows(); AddOperatingTubeExteriorRow();
    Group(25, 5, u"啟動裝置", [&] {
        Group(50, 3, u"手動啟動裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形", u"電源標示燈"}); });
        Group(50, 2, u"自動啟動裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {{u"火災探測裝置", 10_pt}, u"切換裝置"}); });
    });
    AddAlarmDeviceExteriorRow(); AddGasControlUnitExteriorRows(); AddPipingExteriorRow(); AddDischargeLampExteriorRow(); AddNozzleExteriorRows();
    AddProtectedZoneExteriorRows(); AddEmergencyPowerExteriorRows(); AddHoseReelExteriorRows(); AddLampsAndSignsRow(); AddPerformanceTitle();
    AddHalonStoredPressurePerformanceRows(); AddHalonPressurisedPerformanceRows(); AddStartingGasContainerRows(); AddSelectorValvePerformanceRows();
    AddOperatingTubePerformanceRow(); AddGasStartDevicePerformanceRows(); AddAlarmDevicePerformanceRows(); AddGasControlUnitPerformanceRows();
    AddDischargeLampPerformanceRow(); AddProtectedZonePerformanceRow(); AddEmergencyPowerPerformanceRows(); AddHoseReelPerformanceRows();
    AddSeismicMeasuresRow(); AddOverallTitle(); AddTotalFloodingOverallRows(); AddLocalApplicationOverallRows(); AddMobileOverallRow(); AddRemarkMemo(10);
    AddInstrumentTable();
}

FIRE_CCM_FORM(24, TCCM24Frame);
