// Simple automatic extinguishing equipment check sheet "簡 易 自 動 滅 火 設 備". Four rows
// are made in 8 points, their cells included (#57-60, #97-100, #177-180, #281-284): the font
// is set before the row label and restored after its cells.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/gastable.h"

// Shares the gas table base with forms 39 and 43 and overrides only the layout.
class TCCM42Frame : public TCCMGasTableBook
{
public:
    using TCCMGasTableBook::TCCMGasTableBook;
    void CreateControls() override;
};

void TCCM42Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"簡 易 自 動 滅 火 設 備"); AddResultHeader(); AddExteriorTitle();
    // Height 6 = 3 container rows + 容器閥等 + the 壓 力 表 entry, which counts as two rows because of
    // its {text, 2} form.
    Group(25, 6, u"蓄壓式滅火藥劑儲存容器等", 8_pt, [&] {
        Group(70, 3, u"滅火藥劑儲存容器", [&] { Rows(65, &TCCMBook::AddResultCells, {u"外    形", u"設置狀況", u"標    示"}); });
        Rows(135, &TCCMBook::AddResultCells, {u"容器閥等", {u"壓 力 表", 2}});
    });
    // Height 12 = 4 + 1 + 6 + 1: the container subgroup, the valve row, the pressurizing gas
    // subgroup and the connecting pipe row.
    Group(25, 12, u"加壓式滅火藥劑儲存容器等", [&] {
        Group(70, 4, u"滅火藥劑儲存容器", [&] { Rows(65, &TCCMBook::AddResultCells, {u"外    形", u"設置狀況", u"標    示", u"安全裝置"}); });
        BorderLabel(135, 1, u"容 器 閥"); AddResultCells(1);
        // Height 6 = 3 container rows + 3 labelled rows. The widths 25+35+75 and 25+110 each add
        // up to the 135 that the enclosing 25-wide group leaves of 160.
        Group(25, 6, u"加壓用氣體容器等", [&] {
            Group(35, 3, u"加壓氣體容器", [&] { Rows(75, &TCCMBook::AddResultCells, {u"外    形", u"設置狀況", u"標    示"}); });
            // The size is lowered only after the 容器閥等 cell is added. So that row stays at the
            // normal size, and only 容器閥開放裝置 is smaller.
            BorderLabel(110, 1, u"容器閥等"); AddResultCells(1); GetFont().Size = 8;
            BorderLabel(110, 1, u"容器閥開放裝置"); AddResultCells(1); RestoreFont();
            BorderLabel(110, 1, u"壓力調整器"); AddResultCells(1);
        });
        BorderLabel(135, 1, u"連結管 集合管"); AddResultCells(1);
    });
    Group(25, 7, u"啟動裝置", [&] {
        Group(50, 3, u"手動啟動裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形", u"電源表示燈"}); });
        // Each two-line label is a {text, 2} entry counting two rows, so two entries fill the
        // subgroup's height of 4.
        Group(50, 4, u"自動啟動裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {{u"火災探測\n裝置", 2}, {u"自動手動\n切換裝置", 2}}); });
    });
    Group(25, 6, u"控制裝置", [&] {
        Group(50, 2, u"控制盤", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
        // Set after the two control panel rows and restored before the 開關類 rows, so only the
        // indicator row in this group is affected.
        GetFont().Size = 8;
        BorderLabel(135, 1, u"系統狀態指示器或電源燈"); AddResultCells(1); RestoreFont();
        Rows(135, &TCCMBook::AddResultCells, {u"開關類", u"標  示", u"備用品等"});
    });
    BorderLabel(160, 1, u"配    管"); AddResultCells(1);
    Group(60, 2, u"噴頭", [&] { Rows(100, &TCCMBook::AddResultCells, {u"外    形", u"放射障礙"}); });
    Group(60, 2, u"瓦斯遮斷閥", [&] { Rows(100, &TCCMBook::AddResultCells, {u"外    形", u"標    示"}); });
    BorderLabel(160, 1, u"防護對象"); AddResultCells(1);
    Group(60, 2, u"緊急電源", [&] { Rows(100, &TCCMBook::AddResultCells, {u"外    形", u"標    示"}); });
    AddPerformanceTitle();
    // The stored-pressure container is written as a label pair rather than a group: 100 + 60 = 160
    // wide and two rows high, followed by two rows of result cells.
    BorderLabel(100, 2, u"蓄壓式滅火藥劑儲存容器");
    BorderLabel(60, 2, u"滅火藥劑量"); AddResultCells(2);
    // Height 7 = 1 + 5 + 1. The 5 is itself 1 + 3 + 1, and within its valve subgroup 電氣式 counts
    // once while the spring type counts twice.
    Group(25, 7, u"加壓式滅火藥劑儲存容器等", 8_pt, [&] {
        BorderLabel(135, 1, u"滅火藥劑量"); AddResultCells(1);
        Group(35, 5, u"加壓用氣體容器", [&] {
            BorderLabel(100, 1, u"氣體量"); AddResultCells(1);
            Group(35, 3, u"容器閥裝置", [&] { Rows(65, &TCCMBook::AddResultCells, {u"電氣式", {u"鋼索牽引之彈簧式", 2}}); });
            BorderLabel(100, 1, u"壓力調整器"); AddResultCells(1);
        });
        BorderLabel(135, 1, u"連結管、集合管"); AddResultCells(1);
    });
    // The two labelled rows fill the height of 2. The size change again covers only the second
    // label and its cell.
    Group(60, 2, u"啟動用氣體容器等", 8_pt, [&] { BorderLabel(100, 1, u"氣 體 量"); AddResultCells(1); GetFont().Size = 8; BorderLabel(100, 1, u"容器閥開放裝置"); AddResultCells(1); RestoreFont(); });
    BorderLabel(160, 1, u"操作管"); AddResultCells(1);
    Group(25, 9, u"啟動裝置", [&] {
        Group(35, 5, u"手動啟動裝置", [&] { Rows(100, &TCCMBook::AddResultCells, {u"操作箱", u"警報用開關", u"按鈕等", u"標示燈", u"斷線偵測"}); });
        Group(35, 4, u"自動啟動裝置", [&] { Rows(100, &TCCMBook::AddResultCells, {u"火災探測裝置", u"切換裝置", u"切換表示燈", u"斷線偵測"}); });
    });
    Group(25, 6, u"控制裝置", [&] { Rows(135, &TCCMBook::AddResultCells, {u"開 關 類", u"保險絲類", u"繼 電 器", u"標 示 燈", u"結線接續", u"接    地"}); });
    Group(25, 4, u"緊急電源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"端子電壓", u"切換裝置", u"充電裝置", u"結線接續"}); });
    Group(25, 2, u"噴頭", [&] { Rows(135, &TCCMBook::AddResultCells, {u"噴    嘴", u"噴 嘴 蓋"}); });
    AddOverallTitle();
    // Height 4 = the 3 listed rows + the gas shut-off row added after them.
    Group(25, 4, u"局部放射方式", 8_pt, [&] {
        Rows(135, &TCCMBook::AddResultCells, {u"警報裝置", u"啟動裝置", u"試驗氣體有無洩漏"});
        GetFont().Size = 8;
        BorderLabel(135, 1, u"瓦斯遮斷閥有無動作"); AddResultCells(1); RestoreFont();
    });
    AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(42, TCCM42Frame);
