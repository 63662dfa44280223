// Standpipe check sheet "連 結 送 水 管 檢 查 表", the version before form 50 (no hose pressure
// test row).
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/standpipetank.h"

// A standpipe sheet on the standpipe-tank family, which form 17 also uses.
class TCCM16Frame : public TCCMStandpipeTankBook
{
public:
    using TCCMStandpipeTankBook::TCCMStandpipeTankBook;
    void CreateControls() override;
};

void TCCM16Frame::CreateControls()
{
    nMaxWidth() = 675;
    // AddPumpMotorHeader comes before the result header, as on forms 17 and 22.
    BorderLabel(675, 1, u"連 結 送 水 管 檢 查 表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle(); AddStandpipeInletExteriorRows();
    AddStandpipeHoseBoxExteriorRows(); AddMotorControlUnitExteriorRows(); AddStandpipeStartDeviceExteriorRow(); AddPumpUnitExteriorRow();
    AddStandpipePrimingExteriorRows(); AddRelayTankExteriorRows(); AddPipingExteriorRow(); AddPerformanceTitle(); AddInletPerformanceRow();
    AddStandpipeHoseBoxPerformanceRows(); AddMotorControlPerformanceRows(); AddStandpipeStartDevicePerformanceRow(); AddStandpipePumpPerformanceRows();
    // The overall section is the standpipe pump row plus running current, shut-off pressure and
    // running state, while form 17 calls its own pump overall helper instead.
    AddStandpipePrimingPerformanceRows(); AddRelayTankPerformanceRows(); AddStandpipePipingPerformanceRow(); AddOverallTitle(); AddStandpipePumpOverallRow();
    AddRunningCurrentRow(); AddShutOffPressureRow(); AddRunningStateRow(); AddRemarkMemo(10); AddInstrumentTable();
}

// Pairs 16 with this frame.
FIRE_CCM_FORM(16, TCCM16Frame);
