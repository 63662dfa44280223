// Cooling sprinkler check sheet "冷 卻 撒 水 設 備 檢 查 表".
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/standpipetank.h"

// Adds no fields of its own. Only the layout is overridden; everything else comes from
// TCCMStandpipeTankBook through its inherited constructors.
class TCCM36Frame : public TCCMStandpipeTankBook
{
public:
    using TCCMStandpipeTankBook::TCCMStandpipeTankBook;
    void CreateControls() override;
};

void TCCM36Frame::CreateControls()
{
    // Each check row's label column is 160 wide, built as 25+135, 35+125, 25+70+65 or 25+35+100.
    // That leaves 515 of the 675 for the rest of the row.
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"冷 卻 撒 水 設 備 檢 查 表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle();
    Group(25, 4, u"水源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"蓄水池", u"水量", u"水位計、壓力計", u"閥類"}); });
    // The height of 6 counts the nested rows: 2 from the control panel subgroup plus the 4 listed
    // rows. Both width chains, 25+70+65 and 25+135, reach 160.
    Group(25, 6, u"電動機", [&] { Group(70, 2, u"控制盤", [&] { Rows(65, &TCCMBook::AddResultCells, {u"周圍狀況", u"外 形"}); }); Rows(135, &TCCMBook::AddResultCells, {u"電壓表", u"各開關", u"標示", u"預備品等"}); });
    Group(25, 4, u"啟動裝置", [&] { Group(35, 2, u"手動啟動", [&] { Rows(100, &TCCMBook::AddResultCells, {u"周圍狀況", u"外形"}); }); Group(35, 2, u"遠隔啟動", [&] { Rows(100, &TCCMBook::AddResultCells, {u"周圍狀況", u"外形"}); }); });
    // A check item with no subgroup is written as a 160-wide label followed by one row of result
    // cells.
    BorderLabel(160, 1, u"加壓送水裝置"); AddResultCells(1);
    Group(35, 2, u"呼水裝置", [&] { Rows(125, &TCCMBook::AddResultCells, {u"呼水槽", u"閥類"}); });
    Group(35, 2, u"配管", [&] { Rows(125, &TCCMBook::AddResultCells, {u"外形", u"標示"}); });
    Group(35, 3, u"冷卻撒水噴頭", [&] { Rows(125, &TCCMBook::AddResultCells, {u"外形", u"撒水分布障礙", u"未警戒部份"}); });
    Group(35, 3, u"撒水噴孔", [&] { Rows(125, &TCCMBook::AddResultCells, {u"外形", u"撒水分布障礙", u"未警戒部份"}); });
    Group(35, 3, u"自動警報逆止閥", [&] { Rows(125, &TCCMBook::AddResultCells, {u"閥本體", u"延遲裝置", u"壓力開關"}); });
    // The size drops to 10 only for this long label and is restored before its cell is added, so
    // the cell keeps the normal size. The performance section begins right after it.
    GetFont().Size = 10; BorderLabel(160, 1, u"一齊開放閥(含電磁閥)"); RestoreFont(); AddResultCells(1); AddPerformanceTitle();
    Group(25, 4, u"水源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"水質", u"給水裝置", u"閥類", u"水位計、壓力表"}); });
    Group(25, 6, u"電動機控制裝置", [&] { Rows(135, &TCCMBook::AddResultCells, {u"各開關", u"保險絲", u"繼電器", u"表示燈", u"接線接續", u"接地"}); });
    Group(35, 2, u"啟動裝置", [&] { Rows(125, &TCCMBook::AddResultCells, {u"手動啟動裝置", u"遠隔啟動裝置"}); });
    // Height 11 = 9 rows of the pump subgroup (4 motor + 5 pump) + the 2 tank rows listed after
    // it.
    Group(25, 11, u"加壓送水裝置", [&] {
        Group(25, 9, u"幫浦方式", [&] {
            Group(25, 4, u"電動機", [&] { Rows(85, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"軸接頭", u"本體"}); });
            // A row entry can carry a point size, here 8_pt, instead of being a bare string.
            Group(25, 5, u"幫浦", [&] { Rows(85, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"底部", {u"連成表、壓力表", 8_pt}, u"性能"}); });
        });
        Rows(135, &TCCMBook::AddResultCells, {u"重力水箱方式", u"壓力水箱方式"});
    });
    Group(25, 4, u"呼水裝置", [&] { Rows(135, &TCCMBook::AddResultCells, {u"閥類", u"自動給水裝置", u"減水警報裝置", u"底閥"}); });
    Group(25, 3, u"配管", [&] { Rows(135, &TCCMBook::AddResultCells, {u"閥類", u"過濾裝置", u"排放管"}); });
    Group(35, 4, u"自動警報逆止閥等", [&] { Rows(125, &TCCMBook::AddResultCells, {u"閥本體", u"延遲裝置", u"壓力開關", u"音響警報裝置"}); });
    // This is the same label as in the exterior section, where GetFont and RestoreFont set it to
    // 10. Here it sits in a Rows list, so it is given 10_pt inline.
    Rows(160, &TCCMBook::AddResultCells, {{u"一齊開放閥(含電磁閥)", 10_pt}, u"耐震措施"});
    AddOverallTitle();
    // Height 6 = 4 start performance rows + 2 plain rows. The widths 25+25+110 and 25+135 each
    // give 160.
    Group(25, 6, u"幫浦方式", [&] { Group(25, 4, u"啟動性能", [&] { Rows(110, &TCCMBook::AddResultCells, {u"加壓送水裝置", u"表示、警報等", u"運轉電流", u"運轉狀況"}); }); Rows(135, &TCCMBook::AddResultCells, {u"一齊開放閥", u"放水量"}); });
    Group(35, 3, u"重力水箱等", [&] { Rows(125, &TCCMBook::AddResultCells, {u"表示、警報等", u"一齊開放閥", u"放水量"}); });
    AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(36, TCCM36Frame);
