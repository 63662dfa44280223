// Emergency power outlet check sheet "緊 急 電 源 插 座 檢 查 表".
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/alarm.h"

class TCCM20Frame : public TCCMAlarmBook
{
public:
    using TCCMAlarmBook::TCCMAlarmBook;
    void CreateControls() override;
};

void TCCM20Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"緊 急 電 源 插 座 檢 查 表"); AddResultHeader(); AddExteriorTitle(); AddOutletProtectiveBoxRows(); AddSocketConnectorRow();
    AddOutletSwitchExteriorRow(); AddIndicatorLampRow(); AddPerformanceTitle(); AddSocketPerformanceRow(); AddOutletSwitchPerformanceRow();
    AddTerminalVoltageRows(); AddPhaseRotationRow(); AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(20, TCCM20Frame);
