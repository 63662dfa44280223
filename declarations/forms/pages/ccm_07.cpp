// Carbon dioxide extinguishing equipment check sheet "二 氧 化 碳 滅 火 設 備". Above the
// title a script line asks the zone name (#1) and the method: check boxes "全區", "局部", "移動".
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/gasagent.h"

class TCCM07Frame : public TCCMGasAgentBook
{
public:
    using TCCMGasAgentBook::TCCMGasAgentBook;
    void CreateControls() override;
};

void TCCM07Frame::CreateControls()
{
    nMaxWidth() = 675;
    // Moves the cursor 200 right, so the script line starts indented from the page's left edge.
    OffSet(200, 0);
    // LineFeed(1) moves down past the script line, so the title starts on a row of its own.
    Script(999, 999, u"區劃名稱:              設備方式:#全區##局部##移動#"); LineFeed(1);
    // No pump and motor header here: AddResultHeader follows the title directly.
    BorderLabel(675, 1, u"二 氧 化 碳 滅 火 設 備"); AddResultHeader(); AddExteriorTitle();
    // Height 7 is the two storage-container rows plus five one-row items; 25 + 50 + 85 and 25 +
    // 135 both give 160, and both group labels are in 8 points.
    Group(25, 7, u"二氧化碳滅火藥劑儲存容器等", 8_pt, [&] {
        Group(50, 2, u"滅火藥劑儲存容器", 8_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"外    形", u"設置狀況"}); });
        Rows(135, &TCCMBook::AddResultCells, {u"容器閥等", u"容器閥開放裝置", u"警報裝置等", u"自動冷涷機", u"連結管．集合管"});
    });
    // Same shape as above: height 4 = 2 + 2 container rows plus two items.
    Group(25, 4, u"啟動用氣體容器等", 8_pt, [&] { Group(50, 2, u"啟動用氣體容器", 8_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"外   形", u"標   示"}); }); Rows(135, &TCCMBook::AddResultCells, {u"容器閥等", u"容器閥開放裝置"}); });
    AddSelectorValveExteriorRows(); AddOperatingTubeExteriorRow();
    // Height 5 is the 3 manual rows plus the 2 automatic rows; "\n" stacks each group caption over
    // three lines.
    Group(25, 5, u"啟動裝置", [&] {
        Group(50, 3, u"手動\n啟動\n裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形", u"電源表示燈"}); });
        // The group label is in 10 points and the two items in 8 and 6 points each; the result
        // cells keep the controller's font.
        Group(50, 2, u"自動\n啟動\n裝置", 10_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {{u"火災探測裝置", 8_pt}, {u"自動手動切換裝置", 6_pt}}); });
    });
    AddAlarmDeviceExteriorRow(); AddGasControlUnitExteriorRows(); AddPipingExteriorRow(); AddDischargeLampExteriorRow(); AddNozzleExteriorRows();
    AddProtectedZoneExteriorRows(); AddEmergencyPowerExteriorRows(); AddHoseReelExteriorRows(); AddLampsAndSignsRow(); AddPerformanceTitle();
    // The performance section opens with the container and starting-gas rows, in the same order as
    // the exterior section.
    AddCarbonDioxideContainerRows(); AddStartingGasContainerRows(); AddSelectorValvePerformanceRows(); AddOperatingTubePerformanceRow();
    AddGasStartDevicePerformanceRows(); AddAlarmDevicePerformanceRows(); AddGasControlUnitPerformanceRows(); AddDischargeLampPerformanceRow();
    AddProtectedZonePerformanceRow(); AddEmergencyPowerPerformanceRows(); AddHoseReelPerformanceRows(); AddSeismicMeasuresRow(); AddOverallTitle();
    // The overall section takes total flooding, local application and mobile rows in turn, then
    // the memo and the instrument table close the page.
    AddCarbonDioxideTotalFloodingRows(); AddCarbonDioxideLocalApplicationRows(); AddCarbonDioxideMobileRows(); AddRemarkMemo(10); AddInstrumentTable();
}

// Registers this class as the page class of CCMCODEID 7.
FIRE_CCM_FORM(7, TCCM07Frame);
