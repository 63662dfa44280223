// Water spray check sheet "水 霧 滅 火 設 備 檢 查 表".
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/hydrantsprinkler.h"

class TCCM05Frame : public TCCMHydrantSprinklerBook
{
public:
    using TCCMHydrantSprinklerBook::TCCMHydrantSprinklerBook;
    void CreateControls() override;
};

void TCCM05Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"水 霧 滅 火 設 備 檢 查 表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle(); AddWaterSourceExteriorRows();
    AddMotorControlPanelExteriorRows(); AddStartDeviceExteriorRows(); AddPumpUnitExteriorRow(); AddPrimingUnitExteriorRows(); AddPipingAppearanceRows();
    AddInletExteriorRows(); AddSprayNozzleRows(); AddAlarmCheckValveExteriorRows(); AddDelugeValveExteriorRow(); AddDrainageExteriorRows();
    AddPerformanceTitle(); AddWaterSourcePerformanceRows(); AddMotorControlPerformanceRows(); AddStartDevicePerformanceRows();
    // Height 11 is the nine pump-method rows plus the gravity and pressure tank rows; 25 + 20 + 20
    // + 95 and 25 + 135 both give the 160 item column.
    Group(25, 11, u"加壓送水裝置", [&] {
        // Nine is the 4 motor rows plus the 5 pump rows.
        Group(20, 9, u"幫浦方式", [&] {
            Group(20, 4, u"電動機", [&] { Rows(95, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"軸接頭", u"本  體"}); });
            // Only the gauge caption is in 8 points, so it fits the 95 width.
            Group(20, 5, u"幫浦", [&] { Rows(95, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"底  部", {u"連成表、壓力表", 8_pt}, u"性  能"}); });
        });
        Rows(135, &TCCMBook::AddResultCells, {u"重力水箱方式", u"壓力水箱方式"});
    });
    AddPrimingUnitPerformanceRows();
    // Three one-row items under a 25-wide label; 25 + 135 = 160.
    Group(25, 3, u"配管", [&] { Rows(135, &TCCMBook::AddResultCells, {u"閥類", u"過濾裝置", u"排放管"}); });
    AddInletPerformanceRow();
    // Here the group label is 50 wide, so the items are 110: 50 + 110 = 160.
    Group(50, 4, u"自動警報逆止閥等", [&] { Rows(110, &TCCMBook::AddResultCells, {u"閥本體", u"延遲裝置", u"壓力開關", u"音響警報裝置"}); });
    AddDelugeValvePerformanceRow(); AddDrainagePerformanceRows(); AddSeismicMeasuresRow(); AddOverallTitle(); AddWaterSprayPumpOverallRows();
    AddWaterSprayGravityTankOverallRows(); AddRemarkMemo(10); AddInstrumentTable();
}

// Registers this class as the page class of CCMCODEID 5.
FIRE_CCM_FORM(5, TCCM05Frame);
