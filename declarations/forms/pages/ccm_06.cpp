// Foam check sheet "泡 沫 滅 火 設 備 檢 查 表", the first version (22 and 52 are the later ones).
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/hydrantsprinkler.h"

class TCCM06Frame : public TCCMHydrantSprinklerBook
{
public:
    using TCCMHydrantSprinklerBook::TCCMHydrantSprinklerBook;
    void CreateControls() override;
};

void TCCM06Frame::CreateControls()
{
    nMaxWidth() = 675;
    // The name plate header precedes the result header, so its inputs are numbered first.
    BorderLabel(675, 1, u"泡 沫 滅 火 設 備 檢 查 表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle(); AddWaterSourceExteriorRows();
    AddMotorControlPanelExteriorRows(); AddStartDeviceExteriorRows(); AddPumpUnitExteriorRow(); AddPrimingUnitExteriorRows(); AddPipingExteriorRow();
    // The foam tank, mixer, outlet and foam hydrant cabinet rows come before the alarm check valve
    // rows, matching the sheet.
    AddFoamTankExteriorRows(); AddFoamMixerExteriorRow(); AddFoamOutletRows(); AddFoamHydrantCabinetExteriorRows(); AddAlarmCheckValveExteriorRows();
    // AddPerformanceTitle in mid-line starts the performance section; every call after it belongs
    // there until AddOverallTitle.
    AddDelugeValveExteriorRow(); AddHighExpansionZoneExteriorRows(); AddPerformanceTitle(); AddWaterSourcePerformanceRows(); AddMotorControlPerformanceRows();
    AddStartDevicePerformanceRows(); AddPumpUnitPerformanceRows(); AddPrimingUnitPerformanceRows(); AddPipingPerformanceRows(); AddFoamTankPerformanceRows();
    AddFoamMixerPerformanceRows(); AddFoamHydrantCabinetPerformanceRows(); AddFoamAlarmCheckValvePerformanceRows(); AddDelugeValvePerformanceRow();
    // After AddOverallTitle come the fixed and mobile foam overall rows.
    AddHighExpansionStopRow(); AddHighExpansionZonePerformanceRow(); AddSeismicMeasuresRow(); AddOverallTitle(); AddFixedFoamOverallRows();
    // The 10-row memo and the instrument table end the page.
    AddMobileFoamOverallRows(); AddRemarkMemo(10); AddInstrumentTable();
}

// Registers this class as the page class of CCMCODEID 6.
FIRE_CCM_FORM(6, TCCM06Frame);
