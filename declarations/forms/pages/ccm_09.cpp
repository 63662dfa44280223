// Halon extinguishing equipment check sheet "海 龍 滅 火 設 備" without the zone line: form 24
// lays out the same rows below an extra edit and the zone line.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/gasagent.h"

// Uses the same family and constructors as form 8, so the layout differs only inside
// CreateControls.
class TCCM09Frame : public TCCMGasAgentBook
{
public:
    using TCCMGasAgentBook::TCCMGasAgentBook;
    void CreateControls() override;
};

void TCCM09Frame::CreateControls()
{
    nMaxWidth() = 675;
    // No OffSet or Script comes before the title, so the title is the first row, unlike forms 8
    // and 24.
    BorderLabel(675, 1, u"海 龍 滅 火 設 備"); AddResultHeader(); AddExteriorTitle(); AddHalonStoredPressureExteriorRows(); AddHalonPressurisedExteriorRows();
    AddStartingGasContainerExteriorRows(); AddSelectorValveExteriorRows(); AddOperatingTubeExteriorRow();
    // The start-device block is written out by hand: 3 + 2 inner rows fill the 5 the outer group
    // spans, and 25 + 50 + 85 = 160.
    Group(25, 5, u"啟動裝置", [&] {
        Group(50, 3, u"手動啟動裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形", u"電源標示燈"}); });
        Group(50, 2, u"自動啟動裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {{u"火災探測裝置", 10_pt}, u"切換裝置"}); });
    });
    AddAlarmDeviceExteriorRow(); AddGasControlUnitExteriorRows(); AddPipingExteriorRow(); AddDischargeLampExteriorRow(); AddNozzleExteriorRows();
    AddProtectedZoneExteriorRows(); AddEmergencyPowerExteriorRows(); AddHoseReelExteriorRows(); AddLampsAndSignsRow(); AddPerformanceTitle();
    // Halon container performance rows take the place of form 8's stored-pressure and pressurised
    // ones, and the calls after them match form 8's.
    AddHalonStoredPressurePerformanceRows(); AddHalonPressurisedPerformanceRows(); AddStartingGasContainerRows(); AddSelectorValvePerformanceRows();
    AddOperatingTubePerformanceRow(); AddGasStartDevicePerformanceRows(); AddAlarmDevicePerformanceRows(); AddGasControlUnitPerformanceRows();
    AddDischargeLampPerformanceRow(); AddProtectedZonePerformanceRow(); AddEmergencyPowerPerformanceRows(); AddHoseReelPerformanceRows();
    // AddTotalFloodingOverallRows stands where form 8 builds its total-flooding group by hand.
    AddSeismicMeasuresRow(); AddOverallTitle(); AddTotalFloodingOverallRows(); AddLocalApplicationOverallRows(); AddMobileOverallRow(); AddRemarkMemo(10);
    AddInstrumentTable();
}

// Pairs 9 with this frame.
FIRE_CCM_FORM(9, TCCM09Frame);
