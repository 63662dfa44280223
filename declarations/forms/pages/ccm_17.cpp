// Fire-fighting water tank check sheet "消 防 專 用 蓄 水 池 檢 查 表".
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/standpipetank.h"

// Uses the same family as form 16, but most rows here are grouped by hand rather than added
// through helpers.
class TCCM17Frame : public TCCMStandpipeTankBook
{
public:
    using TCCMStandpipeTankBook::TCCMStandpipeTankBook;
    void CreateControls() override;
};

void TCCM17Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"消 防 專 用 蓄 水 池 檢 查 表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle();
    // Caption widths add up to 160 at every depth, here 25 for the group plus 135 per row, and the
    // group height 2 equals its row count.
    Group(25, 2, u"水源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"蓄 水 池", u"水    量"}); });
    Group(25, 4, u"投入孔採水口", 10_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形", u"標    示", u"啟動表示燈"}); });
    // A nested group: the two control-panel rows take 25 + 60 + 75 and the other four take 25 +
    // 135, so the height is 2 + 4 = 6.
    Group(25, 6, u"電動機", [&] { Group(60, 2, u"控制盤", [&] { Rows(75, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); }); Rows(135, &TCCMBook::AddResultCells, {u"電 壓 表", u"各 開 關", u"標    示", u"預備品等"}); });
    Group(25, 4, u"啟動裝置", [&] {
        Group(60, 2, u"直  接\n操作部", [&] { Rows(75, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
        Group(60, 2, u"遠  隔\n操作部", [&] { Rows(75, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
    });
    // A lone row is a 160-wide caption and one result row, the same width as the grouped rows.
    BorderLabel(160, 1, u"加壓送水裝置"); AddResultCells(1);
    Group(75, 2, u"呼水裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"呼水槽", u"閥  類"}); });
    BorderLabel(160, 1, u"配 管"); AddResultCells(1); AddPerformanceTitle();
    Group(25, 2, u"水源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"水    質", u"給水裝置"}); });
    Group(25, 2, u"採水口", 10_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"本    體", u"開 關 閥"}); });
    Group(25, 6, u"電動機控制裝置", [&] { Rows(135, &TCCMBook::AddResultCells, {u"各 開 關", u"保 險 絲", u"繼 電 器", u"表 示 燈", u"結線接續", u"接    地"}); });
    Group(50, 2, u"啟動裝置", [&] { Rows(110, &TCCMBook::AddResultCells, {u"啟動操作部", u"啟動表示燈"}); });
    // Height 10 is the 9 pump-method rows plus the one pressure-reduction row. The pump-method
    // rows are 4 motor and 5 pump rows, each at 25 + 20 + 20 + 95 = 160.
    Group(25, 10, u"加壓送水裝置", [&] {
        Group(20, 9, u"幫浦方式", [&] {
            Group(20, 4, u"電動機", [&] { Rows(95, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"軸接頭", u"本  體"}); });
            Group(20, 5, u"幫浦", [&] { Rows(95, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"底  部", {u"連成表、壓力表", 8_pt}, u"性  能"}); });
        });
        BorderLabel(135, 1, u"減壓措施"); AddResultCells(1);
    });
    // Priming, piping, seismic and pump overall rows come from helpers after the hand-built
    // blocks.
    AddPrimingUnitPerformanceRows(); AddWaterTankPipingRows(); AddSeismicMeasuresRow(); AddOverallTitle(); AddWaterTankPumpOverallRows();
    AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(17, TCCM17Frame);
