// Standpipe check sheet "連 結 送 水 管 檢 查 表", the later version with the two-row hose pressure
// test item "水帶水壓\n試驗" in the hose box block.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/standpipetank.h"

class TCCM50Frame : public TCCMStandpipeTankBook
{
public:
    using TCCMStandpipeTankBook::TCCMStandpipeTankBook;
    void CreateControls() override;
};

void TCCM50Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"連 結 送 水 管 檢 查 表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle(); AddStandpipeInletExteriorRows();
    AddStandpipeHoseBoxExteriorRows(); AddMotorControlUnitExteriorRows(); AddStandpipeStartDeviceExteriorRow(); AddPumpUnitExteriorRow();
    AddStandpipePrimingExteriorRows(); AddRelayTankExteriorRows(); AddPipingExteriorRow(); AddPerformanceTitle(); AddInletPerformanceRow();
    Group(75, 4, u"水帶箱等", [&] { Rows(85, &TCCMBook::AddResultCells, {u"水帶瞄子", {u"水帶水壓\n試驗", 2}, u"開 關 閥"}); });
    AddMotorControlPerformanceRows(); AddStandpipeStartDevicePerformanceRow(); AddStandpipePumpPerformanceRows(); AddStandpipePrimingPerformanceRows();
    AddRelayTankPerformanceRows(); AddStandpipePipingPerformanceRow(); AddOverallTitle(); AddStandpipePumpOverallRow(); AddRunningCurrentRow();
    AddShutOffPressureRow(); AddRunningStateRow(); AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(50, TCCM50Frame);
