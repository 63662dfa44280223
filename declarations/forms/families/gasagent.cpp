// Row builders of the carbon dioxide, dry powder and halon forms.
// clang-format off
#include "families/gasagent.h"

// Three rows under a 25-wide selector valve column. The body group spans two of them and the
// opening device takes the third, so the outer count of 3 matches the rows its body adds. The
// label widths on each row sum to 160: 25 + 50 + 85 on the body rows, and 25 + 135 on the opening
// device row.
void TCCMGasAgentBook::AddSelectorValveExteriorRows()
{
    Group(25, 3, u"選擇閥", [&] { Group(50, 2, u"本體", [&] { Rows(85, &TCCMBook::AddResultCells, {u"外  形", u"標  示"}); }); BorderLabel(135, 1, u"開放裝置"); AddResultCells(1); });
}

// A single row with no group. The label spans the full 160 width and is followed by one row of
// result cells, which gives the 4 controls the header lists.
void TCCMGasAgentBook::AddOperatingTubeExteriorRow() { BorderLabel(160, 1, u"操作管．逆止閥"); AddResultCells(1); }

void TCCMGasAgentBook::AddAlarmDeviceExteriorRow() { BorderLabel(160, 1, u"警報裝置"); AddResultCells(1); }

// Six rows: two under the 50-wide control panel subgroup and four added directly at 135. The
// header's 24 controls for this builder are four per row, 6 × 4.
void TCCMGasAgentBook::AddGasControlUnitExteriorRows()
{
    Group(25, 6, u"控制裝置", [&] { Group(50, 2, u"控制盤", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); }); Rows(135, &TCCMBook::AddResultCells, {u"電壓計", u"開關類", u"標  示", u"備用品等"}); });
}

void TCCMGasAgentBook::AddDischargeLampExteriorRow() { BorderLabel(160, 1, u"放射表示燈"); AddResultCells(1); }

void TCCMGasAgentBook::AddNozzleExteriorRows()
{
    Group(50, 2, u"噴頭", [&] { Rows(110, &TCCMBook::AddResultCells, {u"外    形", u"放射障礙"}); });
}

// A label paired with a point size, here 8, is drawn at that size. The long labels of this family
// use it so they fit their 110-wide column.
void TCCMGasAgentBook::AddProtectedZoneExteriorRows()
{
    Group(50, 2, u"防護區劃", [&] { Rows(110, &TCCMBook::AddResultCells, {u"區劃變更", {u"開口部自動關閉裝置", 8_pt}}); });
}

void TCCMGasAgentBook::AddEmergencyPowerExteriorRows()
{
    Group(50, 2, u"緊急電源", [&] { Rows(110, &TCCMBook::AddResultCells, {u"外  形", u"標  示"}); });
}

void TCCMGasAgentBook::AddHoseReelExteriorRows()
{
    Group(50, 2, u"皮管等", [&] { Rows(110, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
}

void TCCMGasAgentBook::AddLampsAndSignsRow() { BorderLabel(160, 1, u"標示燈及標示"); AddResultCells(1); }

// Eight rows in three blocks: high pressure 3 (one charge row plus the two opening types), low
// pressure 4, and one connecting pipe row. Changing any inner block means changing the outer count
// of 8 with it. The 32 controls follow as 8 × 4.
void TCCMGasAgentBook::AddCarbonDioxideContainerRows()
{
    Group(25, 8, u"二氧化碳滅火藥劑儲存容器", 8_pt, [&] {
        Group(25, 3, u"高壓式", [&] { BorderLabel(110, 1, u"滅火藥劑量"); AddResultCells(1); Group(50, 2, u"容器閥開放裝置", 8_pt, [&] { Rows(60, &TCCMBook::AddResultCells, {u"電氣式", u"氣壓式"}); }); });
        Group(25, 4, u"低壓式", [&] { Rows(110, &TCCMBook::AddResultCells, {u"滅火藥劑量", {u"液面計及壓力表", 10_pt}, u"警報裝置等", u"自動冷涷機"}); });
        BorderLabel(135, 1, u"連結管及集合管"); AddResultCells(1);
    });
}

void TCCMGasAgentBook::AddStartingGasContainerRows()
{
    Group(50, 2, u"啟動用氣體容器", 8_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"氣體量", {u"容氣閥開放裝置", 10_pt}}); });
}

// Same shape as the exterior selector valve rows, except that the opening device group is 60 wide.
// Its two rows therefore keep 75 for labels: 25 + 60 + 75 = 160.
void TCCMGasAgentBook::AddSelectorValvePerformanceRows()
{
    Group(25, 3, u"選擇閥", [&] { BorderLabel(135, 1, u"閥本體"); AddResultCells(1); Group(60, 2, u"開放裝置", 10_pt, [&] { Rows(75, &TCCMBook::AddResultCells, {u"電氣式", u"氣壓式"}); }); });
}

void TCCMGasAgentBook::AddOperatingTubePerformanceRow() { BorderLabel(160, 1, u"操作管及逆止閥"); AddResultCells(1); }

// Seven rows, split 4 manual and 3 automatic. Each subgroup is 25 wide, so its rows keep 110 for
// labels: 25 + 25 + 110 = 160.
void TCCMGasAgentBook::AddGasStartDevicePerformanceRows()
{
    Group(25, 7, u"啟動裝置", [&] {
        Group(25, 4, u"手動啟動裝置", 8_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"操  作  箱", u"警報用開關", u"按  鈕  等", u"標  示  燈"}); });
        Group(25, 3, u"自動啟動裝置", 8_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"火災探測裝置", u"切換裝置", u"切換表示燈"}); });
    });
}

void TCCMGasAgentBook::AddAlarmDevicePerformanceRows()
{
    Group(25, 2, u"警報裝置", 8_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"音響裝置", u"音聲警報"}); });
}

void TCCMGasAgentBook::AddGasControlUnitPerformanceRows()
{
    Group(25, 7, u"控製裝置", [&] { Rows(135, &TCCMBook::AddResultCells, {u"開 關 類", u"遲延裝置", u"保險絲類", u"繼 電 器", u"標 示 燈", u"結線接續", u"接    地"}); });
}

void TCCMGasAgentBook::AddDischargeLampPerformanceRow() { BorderLabel(160, 1, u"放射表示燈"); AddResultCells(1); }

void TCCMGasAgentBook::AddProtectedZonePerformanceRow() { BorderLabel(160, 1, u"防護區劃"); AddResultCells(1); }

void TCCMGasAgentBook::AddEmergencyPowerPerformanceRows()
{
    Group(25, 4, u"緊急電源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"端子電壓", u"切換裝置", u"充電裝置", u"結線接續"}); });
}

void TCCMGasAgentBook::AddHoseReelPerformanceRows()
{
    Group(25, 4, u"皮管等", [&] { Rows(135, &TCCMBook::AddResultCells, {u"皮管", u"管盤", u"噴嘴", u"噴嘴開關閥"}); });
}

// Six rows with 135 for the labels. The two longest labels carry 10 pt so they fit that width.
void TCCMGasAgentBook::AddCarbonDioxideTotalFloodingRows()
{
    Group(25, 6, u"全區放射方式", [&] { Rows(135, &TCCMBook::AddResultCells, {u"警報裝置", u"遲延裝置", {u"開口部自動關閉裝置", 10_pt}, {u"啟動裝置,選擇閥", 10_pt}, u"二氧化碳無洩漏", u"放射表示燈 "}); });
}

void TCCMGasAgentBook::AddCarbonDioxideLocalApplicationRows()
{
    Group(25, 3, u"局部放出方式", 8_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"警報裝置", {u"啟動裝置．選擇閥", 10_pt}, u"二氧化碳無洩漏"}); });
}

void TCCMGasAgentBook::AddCarbonDioxideMobileRows()
{
    Group(25, 2, u"移動式", 8_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"瞄子開關閥", u"二氧化碳無洩漏"}); });
}

// Stored-pressure containers: three rows inside the 50-wide container subgroup and three rows
// added directly at 135, six in all.
void TCCMGasAgentBook::AddStoredPressureContainerExteriorRows()
{
    Group(25, 6, u"蓄壓式滅火藥劑儲存容器等", 8_pt, [&] {
        Group(50, 3, u"滅火藥劑儲存容器", 8_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"外    形", u"設置狀況", u"標    示"}); });
        Rows(135, &TCCMBook::AddResultCells, {u"容器閥等", u"壓力計", u"閥類"});
    });
}

// Fourteen rows: 4 container rows, 2 valve rows, a 6-row pressurising-gas block (3 in its own
// subgroup plus 3 at 110) and 2 closing rows. That is 4 + 2 + 6 + 2 = 14, giving the 56 controls
// at four per row.
void TCCMGasAgentBook::AddPressurisedContainerExteriorRows()
{
    Group(25, 14, u"加壓式滅火藥劑儲存容器等", [&] {
        Group(25, 4, u"滅火藥劑儲存容器", 8_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"外    形", u"設置狀況", u"標    示", u"安全裝置"}); });
        Rows(135, &TCCMBook::AddResultCells, {u"放出閥", u"閥  類"});
        Group(25, 6, u"加壓氣體容器等", 10_pt, [&] {
            Group(25, 3, u"加壓氣體容器", 8_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"外形", u"設置狀況", u"標示"}); });
            Rows(110, &TCCMBook::AddResultCells, {u"容器閥等", {u"容器閥開放裝置", 10_pt}, u"壓力調整器"});
        });
        Rows(135, &TCCMBook::AddResultCells, {u"連結管 集合管", u"定壓動作裝置"});
    });
}

void TCCMGasAgentBook::AddStartingGasContainerExteriorRows()
{
    Group(25, 4, u"啟動用氣體容器等", 8_pt, [&] { Group(50, 2, u"啟動用氣體 容 器", 8_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"外    形", u"標    示"}); }); Rows(135, &TCCMBook::AddResultCells, {u"容器閥等", u"容器閥開放裝置"}); });
}

void TCCMGasAgentBook::AddPowderStartDeviceExteriorRows()
{
    Group(25, 5, u"啟動裝置", [&] {
        Group(50, 3, u"手動啟動裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形", u"電源表示燈"}); });
        Group(50, 2, u"自動啟動裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {{u"火災探測裝置", 10_pt}, u"切換裝置"}); });
    });
}

// The line break splits the group label over two lines in the 75-wide column, which leaves 85 for
// each of the two row labels.
void TCCMGasAgentBook::AddStoredPressureContainerPerformanceRows()
{
    Group(75, 2, u"蓄壓式滅火\n設備儲存容器", 8_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"滅火藥劑量", u"壓力計"}); });
}

// Nine rows: three added directly, a 4-row pressurising-gas block (quantity, two opening types,
// pressure regulator) and two closing rows, 3 + 4 + 2.
void TCCMGasAgentBook::AddPressurisedContainerPerformanceRows()
{
    Group(25, 9, u"加壓式滅火藥劑儲存容器等", 8_pt, [&] {
        Rows(135, &TCCMBook::AddResultCells, {{u"滅火藥劑量", 10_pt}, u"放出閥", u"閥類等"});
        Group(25, 4, u"加壓用氣體容器", 8_pt, [&] {
            BorderLabel(110, 1, u"氣體量"); AddResultCells(1);
            Group(50, 2, u"容 器 閥開放裝置", 8_pt, [&] { Rows(60, &TCCMBook::AddResultCells, {u"電氣式", u"氣壓式"}); });
            BorderLabel(110, 1, u"壓力調整器"); AddResultCells(1);
        });
        Rows(135, &TCCMBook::AddResultCells, {u"連結管  集合管", u"定壓動作裝置"});
    });
}

void TCCMGasAgentBook::AddLocalApplicationOverallRows()
{
    Group(25, 3, u"局部放出方式", 8_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"警報裝置", {u"啟動裝置．選擇閥", 10_pt}, u"試驗氣體有無洩漏"}); });
}

void TCCMGasAgentBook::AddMobileOverallRow() { BorderLabel(160, 1, u"移動式"); AddResultCells(1); }

// Same 3 + 3 layout and widths as the dry powder stored-pressure exterior rows; only the last
// three labels differ.
void TCCMGasAgentBook::AddHalonStoredPressureExteriorRows()
{
    Group(25, 6, u"蓄壓式滅火藥劑儲存容器等", 8_pt, [&] {
        Group(50, 3, u"滅火藥劑儲存容器", 8_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"外    形", u"設置狀況", u"標    示"}); });
        Rows(135, &TCCMBook::AddResultCells, {u"容器閥等", u"容器閥開放裝置", u"連結管‧集合管"});
    });
}

// Thirteen rows, one fewer than the dry powder pressurised layout because the closing block here
// is a single connecting-pipe row: 4 + 2 + 6 + 1.
void TCCMGasAgentBook::AddHalonPressurisedExteriorRows()
{
    Group(25, 13, u"加壓式滅火藥劑儲存容器等", [&] {
        Group(25, 4, u"滅火藥劑儲存容器", 8_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"外    形", u"設置狀況", u"標    示", u"安全裝置"}); });
        Rows(135, &TCCMBook::AddResultCells, {u"放出閥", u"閥  類"});
        Group(25, 6, u"加壓氣體容器等", 10_pt, [&] {
            Group(25, 3, u"加壓氣體容器", 8_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"外形", u"設置狀況", u"標示"}); });
            Rows(110, &TCCMBook::AddResultCells, {u"容器閥等", {u"容器閥開放裝置", 10_pt}, u"壓力調整器"});
        });
        BorderLabel(135, 1, u"連結管 集合管"); AddResultCells(1);
    });
}

// Three rows. The charge row keeps 110 beside the 50-wide group, and the nested 60-wide opening
// device group leaves 50 for its labels, so both paths still sum to 160.
void TCCMGasAgentBook::AddHalonStoredPressurePerformanceRows()
{
    Group(50, 3, u" 蓄壓式滅火藥劑儲存容器", 8_pt, [&] { BorderLabel(110, 1, u"滅火藥劑量"); AddResultCells(1); Group(60, 2, u" 容器閥開放裝置", 8_pt, [&] { Rows(50, &TCCMBook::AddResultCells, {u"電氣式", u"氣壓式"}); }); });
}

// Eight rows: 3 direct rows, a 4-row pressurising-gas block and 1 connecting pipe row. The 32
// controls follow as 8 × 4.
void TCCMGasAgentBook::AddHalonPressurisedPerformanceRows()
{
    Group(25, 8, u"加壓式滅火藥劑儲存容器等", 8_pt, [&] {
        Rows(135, &TCCMBook::AddResultCells, {{u"滅火藥劑量", 8_pt}, u"放出閥", u"閥類等"});
        Group(25, 4, u"加壓用氣體容器", 8_pt, [&] {
            BorderLabel(110, 1, u"氣體量"); AddResultCells(1);
            Group(50, 2, u"容器閥裝置", 8_pt, [&] { Rows(60, &TCCMBook::AddResultCells, {u"電氣式", u"氣壓式"}); });
            BorderLabel(110, 1, u"壓力調整器"); AddResultCells(1);
        });
        BorderLabel(135, 1, u"連結管集合管"); AddResultCells(1);
    });
}

// Same layout and label sizes as the carbon dioxide total flooding rows; only some label texts
// differ.
void TCCMGasAgentBook::AddTotalFloodingOverallRows()
{
    Group(25, 6, u"全區放射方式", [&] { Rows(135, &TCCMBook::AddResultCells, {u"警報裝置", u"遲延裝置", {u"開口部自動關閉裝置", 10_pt}, {u"啟動裝置及選擇閥", 10_pt}, u"試驗氣體有無洩漏", u"放射表示燈 "}); });
}
