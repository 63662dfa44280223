// Halogenated hydrocarbon extinguishing equipment check sheet "鹵 化 烴 滅 火 設 備 檢 查 表".
// OffSet(500, -1) puts the method check box "全區" (#1) back on the title row, over the
// title cell.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/gastable.h"

// Writes nearly every row by hand, unlike forms 8 and 9, and keeps only the result header, section
// titles, memo and instrument table as helpers.
class TCCM34Frame : public TCCMGasTableBook
{
public:
    using TCCMGasTableBook::TCCMGasTableBook;
    void CreateControls() override;
};

void TCCM34Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"鹵 化 烴 滅 火 設 備 檢 查 表"); OffSet(500, -1);
    Script(999, 999, u"(設備方式:#全區#)"); LineFeed(1); AddResultHeader(); AddExteriorTitle();
    // Widths add up to 160 at every depth, 25 + 65 + 70 and 25 + 135, and the 2 + 3 rows fill
    // height 5. 6_pt fits the long caption into its 25 width.
    Group(25, 5, u"蓄壓式滅火藥劑儲存容器等", 6_pt, [&] { Group(65, 2, u"滅火藥劑儲存容器", [&] { Rows(70, &TCCMBook::AddResultCells, {u"外 形", u"設置狀況"}); }); Rows(135, &TCCMBook::AddResultCells, {u"容器閥等", u"容器閥開放裝置", u"連結管 集合管"}); });
    // Height 13 is 4 + 2 + 6 + 1. The inner group of 6 splits into 3 rows at 25 + 25 + 35 + 75 and
    // 3 rows at 25 + 25 + 110.
    Group(25, 13, u"加壓式滅火藥劑儲存容器等", [&] {
        Group(35, 4, u"滅火藥劑儲存容器", [&] { Rows(100, &TCCMBook::AddResultCells, {u"外形", u"設置狀況", u"標示", u"安全裝置"}); });
        Rows(135, &TCCMBook::AddResultCells, {u"放出閥", u"閥類"});
        Group(25, 6, u"加壓用氣體容器等", [&] { Group(35, 3, u"加壓氣體容器", [&] { Rows(75, &TCCMBook::AddResultCells, {u"外形", u"設置狀況", u"標示"}); }); Rows(110, &TCCMBook::AddResultCells, {u"容器閥等", {u"容器閥開放裝置", 10_pt}, u"壓力調整器"}); });
        BorderLabel(135, 1, u"連結管 集合管"); AddResultCells(1);
    });
    // The two body rows take 25 + 75 + 60 = 160 and the two valve rows take 25 + 135, giving a
    // height of 4.
    Group(25, 4, u"啟動用氣體容器等", 6_pt, [&] { Group(75, 2, u"啟動用氣體容器", [&] { Rows(60, &TCCMBook::AddResultCells, {u"外形", u"標示"}); }); Rows(135, &TCCMBook::AddResultCells, {u"容器閥等", u"容器閥開放裝置"}); });
    Group(25, 4, u"選擇閥", [&] { Group(75, 2, u"本體", [&] { Rows(60, &TCCMBook::AddResultCells, {u"外形", u"標示"}); }); Group(75, 2, u"開放裝置", [&] { Rows(60, &TCCMBook::AddResultCells, {u"電氣式", u"氣壓式"}); }); });
    BorderLabel(160, 1, u"操作管及逆止閥"); AddResultCells(1);
    // Five start-device rows, 3 then 2, each at 25 + 50 + 85 = 160.
    Group(25, 5, u"啟動裝置", [&] {
        Group(50, 3, u"手動啟動裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外形", u"電源表示燈"}); });
        Group(50, 2, u"自動啟動裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {{u"火災探測裝置", 10_pt}, u"切換裝置"}); });
    });
    BorderLabel(160, 1, u"警報裝置"); AddResultCells(1);
    Group(25, 6, u"控制裝置", [&] { Group(50, 2, u"控制盤", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外形"}); }); Rows(135, &TCCMBook::AddResultCells, {u"電壓計", u"開關類", u"標示", u"備用品等"}); });
    // Rows(160, ...) gives each listed caption the whole 160 with no group caption.
    Rows(160, &TCCMBook::AddResultCells, {u"配管", u"放射表示燈"});
    Group(25, 2, u"噴頭", [&] { Rows(135, &TCCMBook::AddResultCells, {u"外形", u"放射障礙"}); });
    Group(35, 2, u"防護區劃", [&] { Rows(125, &TCCMBook::AddResultCells, {u"區劃變更及氣密", u"開口部自動關閉"}); });
    Group(35, 2, u"緊急電源", [&] { Rows(125, &TCCMBook::AddResultCells, {u"外形", u"標示"}); });
    AddPerformanceTitle();
    // Height 3 is one agent-amount row at 45 + 115 plus two opening-device rows at 45 + 65 + 50.
    Group(45, 3, u"蓄壓式滅火藥劑儲存容器", 10_pt, [&] { BorderLabel(115, 1, u"滅火藥劑量"); AddResultCells(1); Group(65, 2, u"容器閥開放裝置", [&] { Rows(50, &TCCMBook::AddResultCells, {u"電氣式", u"氣壓式"}); }); });
    // Height 8 counts 3 rows at 35 + 125, then 4 gas-container rows (1 + 2 + 1) after two 35-wide
    // columns at widths 90 or 35 + 55, then the last 125-wide row.
    Group(35, 8, u"加壓式滅火藥劑儲存容器等", [&] {
        Rows(125, &TCCMBook::AddResultCells, {u"滅火藥劑量", u"放出閥", u"閥類等"});
        Group(35, 4, u"加壓用氣體容器", [&] {
            BorderLabel(90, 1, u"氣體量"); AddResultCells(1);
            Group(35, 2, u"容器閥裝置", 10_pt, [&] { Rows(55, &TCCMBook::AddResultCells, {u"電氣式", u"氣壓式"}); });
            BorderLabel(90, 1, u"壓力調整器"); AddResultCells(1);
        });
        BorderLabel(125, 1, u"連結管集合管"); AddResultCells(1);
    });
    // A per-row size such as {caption, 8_pt} shrinks one caption without touching its neighbours.
    Group(70, 2, u"啟動用氣體容氣等", [&] { Rows(90, &TCCMBook::AddResultCells, {u"氣體量", {u"容器閥開放裝置", 8_pt}}); });
    Group(25, 3, u"選擇閥", [&] { BorderLabel(135, 1, u"閥本體"); AddResultCells(1); Group(35, 2, u"開放裝置", [&] { Rows(100, &TCCMBook::AddResultCells, {u"電氣式", u"氣壓式"}); }); });
    BorderLabel(160, 1, u"操作管．逆止閥"); AddResultCells(1);
    // Height 9 is 5 + 4, with both inner groups at 25 + 35 + 100.
    Group(25, 9, u"啟動裝置", [&] {
        Group(35, 5, u"手動啟動裝置", [&] { Rows(100, &TCCMBook::AddResultCells, {u"操作箱", u"警報用開關", u"按鈕等", u"標示燈", u"斷線偵測"}); });
        Group(35, 4, u"手動啟動裝置", [&] { Rows(100, &TCCMBook::AddResultCells, {u"火災探測裝置", u"切換裝置", u"切換表示燈", u"斷線偵測"}); });
    });
    Group(35, 2, u"警報裝置", [&] { Rows(125, &TCCMBook::AddResultCells, {u"音響", u"音聲"}); });
    Group(25, 7, u"控制裝置", [&] { Rows(135, &TCCMBook::AddResultCells, {u"開關類", u"遲延裝置", u"保險絲類", u"繼電器", u"標示燈", u"結線接續", u"接地"}); });
    BorderLabel(160, 1, u"放射表示燈"); AddResultCells(1);
    Group(25, 3, u"防護區劃", [&] { Group(35, 2, u"自動關閉", [&] { Rows(100, &TCCMBook::AddResultCells, {u"電氣式", u"氣壓式"}); }); BorderLabel(135, 1, u"換氣裝置"); AddResultCells(1); });
    Group(25, 4, u"緊急電源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"端子電壓", u"切換裝置", u"充電裝置", u"結線接續"}); });
    BorderLabel(160, 1, u"耐震措施"); AddResultCells(1); AddOverallTitle();
    // The overall section is only this six-row block of 25 + 135, with no local or mobile overall
    // rows.
    Group(25, 6, u"全區放射方式", [&] { Rows(135, &TCCMBook::AddResultCells, {u"警報方式", u"遲延裝置", {u"開口部自動關閉裝置", 10_pt}, u"啟動裝置選擇閥", {u"試驗用氣體有無洩漏", 10_pt}, u"放射表示燈"}); });
    AddRemarkMemo(10); AddInstrumentTable();
}

// Pairs 34 with this frame.
FIRE_CCM_FORM(34, TCCM34Frame);
