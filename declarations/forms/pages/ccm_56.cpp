// Check sheet of sprinklers fed from the water mains "水道連結型自動撒水設備檢查表": a short
// layout of its own, with the five supply-method check boxes (numbers 1 to 5) at the top.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/standpipetank.h"

class TCCM56Frame : public TCCMStandpipeTankBook
{
public:
    using TCCMStandpipeTankBook::TCCMStandpipeTankBook;
    void CreateControls() override;
};

void TCCM56Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"水道連結型自動撒水設備檢查表");
    BorderLabel(160, 3, u"方式");
    // A check box's caption runs to the next "□" or line break and keeps its trailing spaces.
    BorderScript2(515, 3, u"□民生水箱共用式(A)           □民生水箱共用式(B)\n□獨立水箱式-地面水箱型(C)    □獨立水箱式-屋頂水箱型(D)\n□獨立水箱式-樓層水箱型(E)"); AddResultHeader();
    AddExteriorTitle();
    Group(25, 4, u"水源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"蓄 水 池", u"水    量", u"水 位 計", u"閥    類"}); });
    BorderLabel(160, 2, u"增壓供水裝置\n(限有裝設者)"); AddResultCells(2);
    Group(25, 2, u"配管", [&] { Rows(135, &TCCMBook::AddResultCells, {u"外形", u"標示"}); });
    Group(25, 4, u"撒水頭", [&] { Rows(135, &TCCMBook::AddResultCells, {u"外形", {u"感熱及撒水\n分布障礙", 2}, u"未警戒部份"}); });
    BorderLabel(160, 1, u"使用標示"); AddResultCells(1); AddPerformanceTitle();
    Group(25, 4, u"水源", [&] { Rows(135, &TCCMBook::AddResultCells, {u"水    質", u"給水裝置", u"閥    類", u"水 位 計"}); });
    Group(25, 2, u"配管", [&] { Rows(135, &TCCMBook::AddResultCells, {u"閥    類", u"過濾裝置"}); });
    AddOverallTitle();
    Rows(160, &TCCMBook::AddResultCells, {u"放水壓力", {u"增壓供水裝置\n(限有裝設者)", 2}});
    AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(56, TCCM56Frame);
