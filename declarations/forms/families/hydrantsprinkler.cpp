// Row builders of the hydrant, sprinkler, water-spray and foam forms.
// clang-format off
#include "families/hydrantsprinkler.h"

// Four rows in a 25-wide group, with the labels taking the remaining 135. The header lists 16
// controls for it, four per row.
void TCCMHydrantSprinklerBook::AddWaterSourceExteriorRows()
{
    Group(25, 4, u"水源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"蓄 水 池", u"水    量", u"水位計、壓力計", u"閥 類"}); });
}

// Six rows: two under the 50-wide control panel subgroup, whose label is drawn at 10 pt, and four
// at the full 135 width.
void TCCMHydrantSprinklerBook::AddMotorControlPanelExteriorRows()
{
    Group(25, 6, u"電動機", [&] { Group(50, 2, u"控制盤", 10_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); }); Rows(135, &TCCMBook::AddResultCells, {u"電 壓 表", u"各 開 關", u"標    示", u"預備品等"}); });
}

// A 75-wide group of two rows leaves 85 for each label: 75 + 85 = 160.
void TCCMHydrantSprinklerBook::AddPressureStartSwitchRows()
{
    Group(75, 2, u"啟動用水壓開關裝置", 10_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"壓力開關", u"壓力槽"}); });
}

void TCCMHydrantSprinklerBook::AddPrimingUnitExteriorRows()
{
    Group(75, 2, u"呼水裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"呼水槽", u"閥  類"}); });
}

// Seven rows. The cabinet and hose-nozzle subgroups each give two rows at 35 wide with 100 left
// for labels, then three rows follow at 135: 2 + 2 + 3 = 7.
void TCCMHydrantSprinklerBook::AddIndoorHydrantCabinetExteriorRows()
{
    Group(25, 7, u"消防栓箱等", [&] {
        Group(35, 2, u"消防栓箱", [&] { Rows(100, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
        Group(35, 2, u"水帶瞄子", [&] { Rows(100, &TCCMBook::AddResultCells, {u"第一種消防栓", u"第二種消防栓"}); });
        Rows(135, &TCCMBook::AddResultCells, {u"消防栓開關閥", u"啟動表示燈", u"屋頂測試出水口"});
    });
}

void TCCMHydrantSprinklerBook::AddWaterSourcePerformanceRows()
{
    Group(25, 4, u"水源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"水 質", u"給水裝置", u"閥 類", u"水位計、壓力表"}); });
}

void TCCMHydrantSprinklerBook::AddHydrantStartDevicePerformanceRows()
{
    Group(25, 2, u"啟動裝置", 8_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"啟動操作部", u"水壓開關裝置"}); });
}

// Twelve rows. The pump block nests motor (4 rows) and pump (5 rows) under 20-wide columns, with
// widths 25 + 20 + 20 + 95 adding to 160. Three more rows at 135 bring the total to 9 + 3 = 12,
// which is 48 controls.
void TCCMHydrantSprinklerBook::AddPumpUnitPerformanceRows()
{
    Group(25, 12, u"加壓送水裝置", [&] {
        Group(20, 9, u"幫浦方式", [&] {
            Group(20, 4, u"電動機", [&] { Rows(95, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"軸接頭", u"本  體"}); });
            Group(20, 5, u"幫浦", [&] { Rows(95, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"底  部", {u"連成表、壓力表", 8_pt}, u"性  能"}); });
        });
        Rows(135, &TCCMBook::AddResultCells, {u"重力水箱方式", u"壓力水箱方式", u"減壓措施"});
    });
}

void TCCMHydrantSprinklerBook::AddPipingPerformanceRows()
{
    Group(25, 3, u"配管", [&] { Rows(135, &TCCMBook::AddResultCells, {u"閥 類", u"過濾裝置", u"排 放 管"}); });
}

void TCCMHydrantSprinklerBook::AddIndoorHydrantCabinetPerformanceRows()
{
    Group(25, 4, u"消防栓箱等", 10_pt, [&] { Group(35, 2, u"水帶瞄子", [&] { Rows(100, &TCCMBook::AddResultCells, {u"第一種消防栓", u"第二種消防栓"}); }); Rows(135, &TCCMBook::AddResultCells, {u"消防栓開關閥", u"屋頂測試出水口"}); });
}

// Six rows: four start-performance rows at 110 under a nested 25-wide group, then two discharge
// rows at 135.
void TCCMHydrantSprinklerBook::AddHydrantPumpOverallRows()
{
    Group(25, 6, u"幫浦方式", [&] { Group(25, 4, u"啟動性能", [&] { Rows(110, &TCCMBook::AddResultCells, {u"加壓送水裝置", u"表示、警報等", u"運轉電流", u"運轉狀況"}); }); Rows(135, &TCCMBook::AddResultCells, {u"放水壓力", u"放水量"}); });
}

void TCCMHydrantSprinklerBook::AddGravityTankOverallRows()
{
    Group(75, 2, u"重力水箱方式", [&] { Rows(85, &TCCMBook::AddResultCells, {u"放水壓力", u"放水量"}); });
}

// Six rows in three pairs: the hose box subgroup, two full-width rows for hose and nozzle, and the
// outdoor hydrant subgroup, added in that order.
void TCCMHydrantSprinklerBook::AddOutdoorHoseBoxExteriorRows()
{
    Group(25, 6, u"水帶箱等", [&] {
        Group(50, 2, u"水帶箱", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
        Rows(135, &TCCMBook::AddResultCells, {u"水帶", u"瞄子"});
        Group(50, 2, u"室外消防栓", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
    });
}

void TCCMHydrantSprinklerBook::AddOutdoorHydrantCabinetPerformanceRows()
{
    Group(75, 2, u"室外消防栓箱等", [&] { Rows(85, &TCCMBook::AddResultCells, {u"水帶、瞄子", u"室外消防栓"}); });
}

// Six rows. Manual start, whose label is broken over two lines in a 60-wide column, takes two
// rows. Automatic start takes four rows in two 35-wide subgroups. Both paths sum to 160: 25 + 60 +
// 75 and 25 + 25 + 35 + 75.
void TCCMHydrantSprinklerBook::AddStartDeviceExteriorRows()
{
    Group(25, 6, u"啟動裝置", [&] {
        Group(60, 2, u"手動\n啟動", [&] { Rows(75, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
        Group(25, 4, u"自動啟動", [&] {
            Group(35, 2, u"水壓開關裝置", 8_pt, [&] { Rows(75, &TCCMBook::AddResultCells, {u"壓力開關", u"壓力水槽"}); });
            Group(35, 2, u"火警感知裝置", 8_pt, [&] { Rows(75, &TCCMBook::AddResultCells, {u"探測器", {u"密閉式撒水頭", 8_pt}}); });
        });
    });
}

void TCCMHydrantSprinklerBook::AddPipingAppearanceRows()
{
    Group(50, 2, u"配管", [&] { Rows(110, &TCCMBook::AddResultCells, {u"外 形", u"標 示"}); });
}

void TCCMHydrantSprinklerBook::AddInletExteriorRows()
{
    Group(50, 2, u"送水口", 10_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
}

// Three rows; the long middle label is drawn at 8 pt to fit its 110 width.
void TCCMHydrantSprinklerBook::AddSprinklerHeadRows()
{
    Group(50, 3, u"撒水頭", [&] { Rows(110, &TCCMBook::AddResultCells, {u"外形", {u"感熱及撒水分佈障礙", 8_pt}, u"未警戒部份"}); });
}

void TCCMHydrantSprinklerBook::AddAlarmCheckValveExteriorRows()
{
    Group(50, 3, u"自動警報逆止閥", 10_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"閥本體", u"延遲裝置", u"壓力開關"}); });
}

// The font size is set to 10 only around the label and put back with RestoreFont before the result
// cells are added. The paired point-size form appears only inside Rows lists, so single full-width
// rows set and restore the size by hand.
void TCCMHydrantSprinklerBook::AddDelugeValveExteriorRow()
{
    GetFont().Size = 10; BorderLabel(160, 1, u"一齊開放閥(含電磁閥)"); RestoreFont(); AddResultCells(1);
}

void TCCMHydrantSprinklerBook::AddAuxiliaryHoseCabinetExteriorRows()
{
    // Six rows. The 50-wide group holds a 50-wide cabinet subgroup of two rows whose labels are 60
    // wide, plus four rows at 110. Both paths give 160: 50 + 50 + 60 and 50 + 110.
    Group(50, 6, u"輔助撒水栓箱等", [&] { Group(50, 2, u"輔助撒水栓箱", [&] { Rows(60, &TCCMBook::AddResultCells, {{u"周圍狀況", 10_pt}, {u"外形", 10_pt}}); }); Rows(110, &TCCMBook::AddResultCells, {u"皮管、瞄子", u"消防栓開關閥", u"標示燈", u"使用標示"}); });
}

// Three rows: a manual start row at 135, then two automatic start rows in a 40-wide subgroup whose
// labels keep 95.
void TCCMHydrantSprinklerBook::AddStartDevicePerformanceRows()
{
    Group(25, 3, u"啟動裝置", 10_pt, [&] { BorderLabel(135, 1, u"手動啟動裝置"); AddResultCells(1); Group(40, 2, u"自動啟動裝置", 10_pt, [&] { Rows(95, &TCCMBook::AddResultCells, {{u"水壓開關裝置", 10_pt}, {u"火警感知裝置", 10_pt}}); }); });
}

void TCCMHydrantSprinklerBook::AddSprinklerPipingPerformanceRows()
{
    Group(25, 4, u"配管", [&] { Rows(135, &TCCMBook::AddResultCells, {u"閥類", u"過濾裝置", u"排放管", u"流水檢知裝置"}); });
}

// Five rows in one 50-wide group. The foam variant of this block has the same first four labels
// but no pressure-reduction alarm row.
void TCCMHydrantSprinklerBook::AddAlarmCheckValvePerformanceRows()
{
    Group(50, 5, u"自動警報逆止閥等", [&] { Rows(110, &TCCMBook::AddResultCells, {u"閥本體", u"延遲裝置", u"壓力開關", u"音響警報裝置", u"減壓警報裝置"}); });
}

void TCCMHydrantSprinklerBook::AddDelugeValvePerformanceRow()
{
    GetFont().Size = 10; BorderLabel(160, 1, u"一齊開放閥(含電磁閥)"); RestoreFont(); AddResultCells(1);
}

void TCCMHydrantSprinklerBook::AddAuxiliaryHoseCabinetPerformanceRows()
{
    Group(75, 2, u"輔助撒水栓 箱 等", [&] { Rows(85, &TCCMBook::AddResultCells, {u"皮管及瞄子", {u"消防栓開關閥", 10_pt}}); });
}

// Seven rows: a 5-row pump block (four start-performance rows plus one discharge pressure row) and
// a 2-row gravity tank block.
void TCCMHydrantSprinklerBook::AddClosedSprinklerOverallRows()
{
    Group(25, 7, u"密閉式撒水設備", [&] {
        Group(25, 5, u"幫浦方式", [&] {
            Group(25, 4, u"啟動性能", [&] { Rows(85, &TCCMBook::AddResultCells, {{u"加壓送水裝置", 10_pt}, {u"表示、警報等", 10_pt}, u"運轉電流", u"運轉狀況"}); });
            BorderLabel(110, 1, u"放水壓力"); AddResultCells(1);
        });
        Group(50, 2, u"重力水箱方式", [&] { Rows(85, &TCCMBook::AddResultCells, {u"表示警報等", u"放水壓力"}); });
    });
}

// Same outer counts, 7 and 5, as the closed sprinkler rows, with the deluge valve in place of the
// discharge pressure row in both blocks.
void TCCMHydrantSprinklerBook::AddOpenSprinklerOverallRows()
{
    Group(25, 7, u"開放式撒水設備", [&] {
        Group(25, 5, u"幫浦方式", [&] {
            Group(25, 4, u"啟動性能", [&] { Rows(85, &TCCMBook::AddResultCells, {{u"加壓送水裝置", 10_pt}, {u"表示、警報等", 10_pt}, u"運轉電流", u"運轉狀況"}); });
            BorderLabel(110, 0, u"一齊開放閥"); AddResultCells(1);
        });
        Group(50, 2, u"重力水箱方式", [&] { Rows(85, &TCCMBook::AddResultCells, {u"表示警報等", u"一齊開放閥"}); });
    });
}

// Ten rows: a pump block of 6 (4 start-performance rows plus 2 at 110), a gravity tank block of 3,
// and one operability row at 135.
void TCCMHydrantSprinklerBook::AddAuxiliaryHoseOverallRows()
{
    Group(25, 10, u"輔助撒水栓", [&] {
        Group(25, 6, u"幫浦方式", [&] { Group(25, 4, u"啟動性能", [&] { Rows(85, &TCCMBook::AddResultCells, {{u"加壓送水裝置", 10_pt}, {u"表示、警報等", 10_pt}, u"運轉電流", u"運轉狀況"}); }); Rows(110, &TCCMBook::AddResultCells, {u"放水壓力", u"放水量"}); });
        Group(50, 3, u"重力水箱方式", [&] { Rows(85, &TCCMBook::AddResultCells, {u"表示警報等", u"放水壓力", u"放水量"}); });
        BorderLabel(135, 1, u"操 作 性"); AddResultCells(1);
    });
}

void TCCMHydrantSprinklerBook::AddSprayNozzleRows()
{
    Group(50, 3, u"水霧噴頭", [&] { Rows(110, &TCCMBook::AddResultCells, {u"外形", u"撒水分布障礙", u"未警戒部份"}); });
}

void TCCMHydrantSprinklerBook::AddDrainageExteriorRows()
{
    Group(50, 2, u"排水設備", [&] { Rows(110, &TCCMBook::AddResultCells, {u"排水溝", u"地區境界堤"}); });
}

void TCCMHydrantSprinklerBook::AddDrainagePerformanceRows()
{
    Group(50, 2, u"排水設備", [&] { Rows(110, &TCCMBook::AddResultCells, {u"集水管", u"滅火坑"}); });
}

// Like the hydrant pump overall rows: four start-performance rows, then two rows at 135, with the
// deluge valve placed before the discharge pressure.
void TCCMHydrantSprinklerBook::AddWaterSprayPumpOverallRows()
{
    Group(25, 6, u"幫浦方式", [&] { Group(25, 4, u"啟動性能", [&] { Rows(110, &TCCMBook::AddResultCells, {u"加壓送水裝置", u"表示、警報等", u"運轉電流", u"運轉狀況"}); }); Rows(135, &TCCMBook::AddResultCells, {u"一齊開放閥", u"放水壓力"}); });
}

void TCCMHydrantSprinklerBook::AddWaterSprayGravityTankOverallRows()
{
    Group(50, 3, u"重力水箱等", [&] { Rows(110, &TCCMBook::AddResultCells, {u"表示、警報等", u"一齊開放閥", u"放水壓力"}); });
}

void TCCMHydrantSprinklerBook::AddFoamTankExteriorRows()
{
    Group(50, 4, u"泡沫原液槽", [&] { Rows(110, &TCCMBook::AddResultCells, {u"原液槽", u"原液量", u"壓力表", u"閥  類"}); });
}

// The long single-row label is set to 8 pt by hand and restored before the cells, in the same way
// as the deluge valve row.
void TCCMHydrantSprinklerBook::AddFoamMixerExteriorRow()
{
    GetFont().Size = 8; BorderLabel(160, 1, u"混合裝置及加壓送液裝置"); RestoreFont(); AddResultCells(1);
}

void TCCMHydrantSprinklerBook::AddFoamOutletRows()
{
    Group(50, 3, u"泡沫放出口", [&] { Rows(110, &TCCMBook::AddResultCells, {u"外形", u"分布障礙", u"未警戒部份"}); });
}

// Six rows. The 65-wide cabinet subgroup leaves 70 for its two labels, then four rows follow at
// 135.
void TCCMHydrantSprinklerBook::AddFoamHydrantCabinetExteriorRows()
{
    Group(25, 6, u"泡沫消防栓箱等", [&] { Group(65, 2, u"泡沫消防栓箱", [&] { Rows(70, &TCCMBook::AddResultCells, {{u"周圍狀況", 10_pt}, u"外形"}); }); Rows(135, &TCCMBook::AddResultCells, {u"水帶、瞄子", u"水帶接頭", u"開關閥", u"啟動表示燈"}); });
}

// The group label is broken over two lines in its 50-wide column and drawn at 8 pt, as is the
// longer of the two row labels.
void TCCMHydrantSprinklerBook::AddHighExpansionZoneExteriorRows()
{
    Group(50, 2, u"防護區劃\n(高發泡)", 8_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"區域變更", {u"開口部自動關閉裝置", 8_pt}}); });
}

void TCCMHydrantSprinklerBook::AddFoamTankPerformanceRows()
{
    Group(50, 3, u"泡沫原液槽", 10_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"泡沫原液", u"壓 力 計", u"閥    類"}); });
}

// Two rows. The 8 pt on the group label and the 10 pt on each row label are set separately, so
// changing one leaves the other as it is.
void TCCMHydrantSprinklerBook::AddFoamMixerPerformanceRows()
{
    Group(50, 2, u"混合裝置及加壓送液裝置", 8_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {{u"泡沫混合裝置", 10_pt}, {u"加壓送水裝置", 10_pt}}); });
}

void TCCMHydrantSprinklerBook::AddFoamHydrantCabinetPerformanceRows()
{
    Group(50, 2, u"泡沫消防栓箱", 10_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"水帶瞄子", u"開 關 閥"}); });
}

void TCCMHydrantSprinklerBook::AddFoamAlarmCheckValvePerformanceRows()
{
    Group(50, 4, u"自動警報逆止閥等", 10_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"閥本體", u"延遲裝置", u"壓力開關", u"音響警報裝置"}); });
}

// 10 pt is set around the label and restored before the cells, as in the other full-width single
// rows of this file.
void TCCMHydrantSprinklerBook::AddHighExpansionStopRow()
{
    GetFont().Size = 10; BorderLabel(160, 1, u"警急停止裝置(高發泡)"); RestoreFont(); AddResultCells(1);
}

void TCCMHydrantSprinklerBook::AddHighExpansionZonePerformanceRow()
{
    GetFont().Size = 10; BorderLabel(160, 1, u"防護區劃法(高發泡)"); RestoreFont(); AddResultCells(1);
}

// Nine rows: a pump block of six (4 start-performance rows plus 2 at 110) and a gravity tank block
// of three.
void TCCMHydrantSprinklerBook::AddFixedFoamOverallRows()
{
    Group(25, 9, u"固定式", [&] {
        Group(25, 6, u"幫浦方式", [&] { Group(25, 4, u"啟動性能", [&] { Rows(85, &TCCMBook::AddResultCells, {{u"加壓送水裝置", 8_pt}, {u"表示、警報等", 8_pt}, u"運轉電流", u"運轉狀況"}); }); Rows(110, &TCCMBook::AddResultCells, {u"一齊開放閥", u"放射分佈"}); });
        Group(50, 3, u"重力水箱方式", [&] { Rows(85, &TCCMBook::AddResultCells, {u"表示警報等", u"一齊開放閥", u"放射分布等"}); });
    });
}

// Seven rows that mirror the closed sprinkler layout, with the foaming ratio row in place of the
// discharge pressure row in both blocks.
void TCCMHydrantSprinklerBook::AddMobileFoamOverallRows()
{
    Group(25, 7, u"移動式", [&] {
        Group(25, 5, u"幫浦方式", [&] {
            Group(25, 4, u"啟動性能", [&] { Rows(85, &TCCMBook::AddResultCells, {{u"加壓送水裝置", 8_pt}, {u"表示、警報等", 8_pt}, u"運轉電流", u"運轉狀況"}); });
            BorderLabel(110, 1, u"發泡倍率等"); AddResultCells(1);
        });
        Group(50, 2, u"重力水箱方式", 10_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"表示警報等", u"發泡倍率等"}); });
    });
}
