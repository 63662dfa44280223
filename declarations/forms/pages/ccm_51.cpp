// Water cannon check sheet "射 水 設 備 檢 查 表", the later version: numbers 1 to 236 are form 37's;
// from 237 the outdoor hydrant cabinet block adds the row "水帶水壓試驗".
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/standpipetank.h"

// Uses the same standpipe and tank base as forms 36, 50 and 56, overriding only the layout.
class TCCM51Frame : public TCCMStandpipeTankBook
{
public:
    using TCCMStandpipeTankBook::TCCMStandpipeTankBook;
    void CreateControls() override;
};

void TCCM51Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"射 水 設 備 檢 查 表"); AddPumpMotorHeader(); AddResultHeader(); AddExteriorTitle();
    Group(25, 4, u"水源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"蓄水池", u"水量", u"水位計、壓力計", u"閥類"}); });
    Group(25, 6, u"電動機", [&] { Group(70, 2, u"控制盤", [&] { Rows(65, &TCCMBook::AddResultCells, {u"周圍狀況", u"外 形"}); }); Rows(135, &TCCMBook::AddResultCells, {u"電壓表", u"各開關", u"標示", u"預備品等"}); });
    // Both operating subgroups are 55 wide with 80-wide rows, so 25+55+80 = 160. Form 36 splits
    // the same block as 35/100 instead.
    Group(25, 4, u"啟動裝置", [&] { Group(55, 2, u"直　接操作部", [&] { Rows(80, &TCCMBook::AddResultCells, {u"周圍狀況", u"外形"}); }); Group(55, 2, u"水壓開關裝置", [&] { Rows(80, &TCCMBook::AddResultCells, {u"周圍狀況", u"壓力槽"}); }); });
    BorderLabel(160, 1, u"加壓送水裝置"); AddResultCells(1);
    Group(70, 2, u"呼水裝置", [&] { Rows(90, &TCCMBook::AddResultCells, {u"呼水槽", u"閥類"}); });
    BorderLabel(160, 1, u"配管"); AddResultCells(1);
    // Height 6 = 2 hose box rows + 2 plain hose and nozzle rows + 2 outdoor hydrant rows.
    // Subgroups and plain rows are mixed inside one group here.
    Group(25, 6, u"水帶箱等", [&] {
        Group(55, 2, u"水帶箱", [&] { Rows(80, &TCCMBook::AddResultCells, {u"周圍狀況", u"外形"}); });
        Rows(135, &TCCMBook::AddResultCells, {u"水帶", u"瞄子"});
        Group(55, 2, u"室　外消防栓", [&] { Rows(80, &TCCMBook::AddResultCells, {u"周圍狀況", u"外形"}); });
    });
    Group(60, 2, u"射水槍", [&] { Rows(100, &TCCMBook::AddResultCells, {u"周圍狀況", u"外形"}); });
    AddPerformanceTitle();
    Group(25, 4, u"水源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"水質", u"給水裝置", u"閥類", u"水位計、壓力表"}); });
    Group(25, 6, u"電動機控制裝置", [&] { Rows(135, &TCCMBook::AddResultCells, {u"各開關", u"保險絲", u"繼電器", u"表示燈", u"接線接續", u"接地"}); });
    Group(35, 2, u"啟動裝置", [&] { Rows(125, &TCCMBook::AddResultCells, {u"啟動操作部", u"水壓開關裝置"}); });
    // Height 12 is one more than form 36's pump block because of the third tank row 減壓措施: 9 + 3.
    Group(25, 12, u"加壓送水裝置", [&] {
        Group(25, 9, u"幫浦方式", [&] {
            Group(25, 4, u"電動機", [&] { Rows(85, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"軸接頭", u"本體"}); });
            Group(25, 5, u"幫浦", [&] { Rows(85, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"底部", {u"連成表、壓力表", 8_pt}, u"性能"}); });
        });
        Rows(135, &TCCMBook::AddResultCells, {u"重力水箱方式", u"壓力水箱方式", u"減壓措施"});
    });
    Group(25, 4, u"呼水裝置", [&] { Rows(135, &TCCMBook::AddResultCells, {u"閥類", u"自動給水裝置", u"減水警報裝置", u"底閥"}); });
    Group(25, 3, u"配管", [&] { Rows(135, &TCCMBook::AddResultCells, {u"閥類", u"過濾裝置", u"排放管"}); });
    // Same block, height and widths (60 + 100) as the outdoor hydrant cabinet rows of form 49.
    Group(60, 3, u"室外消防栓箱等", [&] { Rows(100, &TCCMBook::AddResultCells, {u"水帶、瞄子", u"水帶水壓試驗", u"室外消防栓"}); });
    Rows(160, &TCCMBook::AddResultCells, {u"射水槍", u"耐震措施"});
    AddOverallTitle();
    // Height 6 = 4 start performance rows + the 放水壓力 and 放水量 rows.
    Group(25, 6, u"幫浦方式", [&] { Group(25, 4, u"啟動性能", [&] { Rows(110, &TCCMBook::AddResultCells, {u"加壓送水裝置", u"表示、警報等", u"運轉電流", u"運轉狀況"}); }); Rows(135, &TCCMBook::AddResultCells, {u"放水壓力", u"放水量"}); });
    // Gravity tank mode keeps only the two discharge rows, 60 + 100 wide.
    Group(60, 2, u"重力水箱方式", [&] { Rows(100, &TCCMBook::AddResultCells, {u"放水壓力", u"放水量"}); });
    AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(51, TCCM51Frame);
