// Radio communication aid check sheet "無 線 電 通 信 輔 助 設 備 檢 查 表".
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/alarm.h"

class TCCM19Frame : public TCCMAlarmBook
{
public:
    using TCCMAlarmBook::TCCMAlarmBook;
    void CreateControls() override;
};

void TCCM19Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"無 線 電 通 信 輔 助 設 備 檢 查 表"); AddRadioEquipmentHeader(); AddResultHeader(); AddExteriorTitle(); AddRadioProtectiveBoxRows();
    AddRadioConnectorExteriorRow(); AddAmplifierExteriorRow(); AddDistributorExteriorRow(); AddAntennaExteriorRow(); AddLeakyCableRows();
    AddPerformanceTitle(); AddRadioConnectorPerformanceRow(); AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(19, TCCM19Frame);
