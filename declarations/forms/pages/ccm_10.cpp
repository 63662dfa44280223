// Automatic fire alarm check sheet "火 警 自 動 警 報 設 備 檢 查 表".
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/alarm.h"

// An alarm-family sheet that overrides only CreateControls.
class TCCM10Frame : public TCCMAlarmBook
{
public:
    using TCCMAlarmBook::TCCMAlarmBook;
    void CreateControls() override;
};

void TCCM10Frame::CreateControls()
{
    nMaxWidth() = 675;
    // The panel header sits between the title and the result header, where forms 11, 12 and 19 put
    // their own equipment headers.
    BorderLabel(675, 1, u"火 警 自 動 警 報 設 備 檢 查 表"); AddFireAlarmPanelHeader(); AddResultHeader(); AddExteriorTitle(); AddStandbyPowerExteriorRows();
    AddAlarmPanelExteriorRows(); AddDetectorExteriorRows(); AddManualCallPointExteriorRows();
    // The indicator-lamp row is built by hand between the call-point and sounder helpers, so its
    // place on the sheet follows that call order.
    BorderLabel(160, 1, u"標 示 燈"); AddResultCells(1); AddSounderExteriorRows(); AddPerformanceTitle(); AddStandbyPowerPerformanceRows();
    AddAlarmPanelPerformanceRows(); AddDetectorPerformanceRows(); AddManualCallPointPerformanceRow(); AddSounderPerformanceRows(); AddAccumulationRow();
    AddTwoSignalRow(); AddOverallTitle(); AddSimultaneousOperationRow(); AddSmokeDetectorSensitivityRow(); AddLocalSounderPressureRow();
    AddOverallOperationRow(); AddRemarkMemo(10); AddInstrumentTable();
}

// Pairs 10 with this frame.
FIRE_CCM_FORM(10, TCCM10Frame);
