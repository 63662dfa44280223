// Emergency broadcast check sheet "緊 急 廣 播 設 備 檢 查 表".
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/alarm.h"

// A broadcast sheet on the alarm family that overrides only CreateControls.
class TCCM12Frame : public TCCMAlarmBook
{
public:
    using TCCMAlarmBook::TCCMAlarmBook;
    void CreateControls() override;
};

void TCCM12Frame::CreateControls()
{
    nMaxWidth() = 675;
    // Every section comes from family helpers; only the title text is passed by hand.
    BorderLabel(675, 1, u"緊 急 廣 播 設 備 檢 查 表"); AddBroadcastEquipmentHeader(); AddResultHeader(); AddExteriorTitle(); AddBroadcastPowerExteriorRows();
    AddBroadcastAmplifierExteriorRows(); AddBroadcastStartDeviceExteriorRows(); AddSpeakerExteriorRows(); AddIndicatorLampRow(); AddPerformanceTitle();
    AddBroadcastPowerPerformanceRows(); AddBroadcastAmplifierPerformanceRows(); AddBroadcastStartDevicePerformanceRows(); AddSpeakerPerformanceRows();
    // The overall section has two rows, speaker pressure and overall operation, ahead of the memo
    // and instrument table.
    AddOverallTitle(); AddSpeakerPressureRow(); AddOverallOperationRow(); AddRemarkMemo(10); AddInstrumentTable();
}

// Pairs 12 with this frame.
FIRE_CCM_FORM(12, TCCM12Frame);
