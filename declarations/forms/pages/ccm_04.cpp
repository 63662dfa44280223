// Automatic sprinkler check sheet "自  動  撒  水  設  備  檢  查  表": closed and open sprinklers
// and the auxiliary hose cabinets.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/hydrantsprinkler.h"

class TCCM04Frame : public TCCMHydrantSprinklerBook
{
public:
    using TCCMHydrantSprinklerBook::TCCMHydrantSprinklerBook;
    void CreateControls() override;
};

void TCCM04Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"自  動  撒  水  設  備  檢  查  表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle(); AddWaterSourceExteriorRows();
    // Each builder appends its rows below the previous one, so this call order is both the order
    // of the sheet and the order of the stored values.
    AddMotorControlPanelExteriorRows(); AddStartDeviceExteriorRows(); AddPumpUnitExteriorRow(); AddPrimingUnitExteriorRows(); AddPipingAppearanceRows();
    // AddSprinklerHeadRows and the valve and hose cabinet builders come from
    // TCCMHydrantSprinklerBook, the base this class derives from.
    AddInletExteriorRows(); AddSprinklerHeadRows(); AddAlarmCheckValveExteriorRows(); AddDelugeValveExteriorRow(); AddAuxiliaryHoseCabinetExteriorRows();
    AddPerformanceTitle(); AddWaterSourcePerformanceRows(); AddMotorControlPerformanceRows(); AddStartDevicePerformanceRows(); AddPumpUnitPerformanceRows();
    AddPrimingUnitPerformanceRows(); AddSprinklerPipingPerformanceRows(); AddInletPerformanceRow(); AddAlarmCheckValvePerformanceRows();
    // The overall section covers closed sprinklers, open sprinklers and auxiliary hoses in turn.
    AddDelugeValvePerformanceRow(); AddAuxiliaryHoseCabinetPerformanceRows(); AddSeismicMeasuresRow(); AddOverallTitle(); AddClosedSprinklerOverallRows();
    // The memo and the instrument table close the page after the last overall rows.
    AddOpenSprinklerOverallRows(); AddAuxiliaryHoseOverallRows(); AddRemarkMemo(10); AddInstrumentTable();
}

// Registers this class as the page class of CCMCODEID 4.
FIRE_CCM_FORM(4, TCCM04Frame);
