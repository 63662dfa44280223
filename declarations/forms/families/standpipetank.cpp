// Row builders of the standpipe, water tank, cooling sprinkler, water cannon and mains-fed sprinkler forms.
// clang-format off
#include "families/standpipetank.h"

void TCCMStandpipeTankBook::AddStandpipeInletExteriorRows()
{
    // The 10-point size is for the group label only; 75 + 85 = 160, and the height is the two
    // items.
    Group(75, 2, u"送水口", 10_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
}

void TCCMStandpipeTankBook::AddStandpipeHoseBoxExteriorRows()
{
    // Height 5 is the 2 hose-box rows, the single hose and nozzle row and the 2 outlet rows; after
    // the 25-wide label, each row is 50 + 85 or one 135, so every row adds up to 160.
    Group(25, 5, u"水帶箱等", [&] {
        Group(50, 2, u"水帶箱", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
        BorderLabel(135, 1, u"水帶及瞄子"); AddResultCells(1);
        Group(50, 2, u"出水口", [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
    });
}

void TCCMStandpipeTankBook::AddStandpipeStartDeviceExteriorRow()
{
    BorderLabel(160, 1, u"啟 動 裝 置"); AddResultCells(1);
}

void TCCMStandpipeTankBook::AddStandpipePrimingExteriorRows()
{
    Group(75, 2, u"呼水裝置", [&] { Rows(85, &TCCMBook::AddResultCells, {u"呼水槽", u"閥  類"}); });
}

void TCCMStandpipeTankBook::AddRelayTankExteriorRows()
{
    Group(75, 3, u"中繼水箱等", [&] { Rows(85, &TCCMBook::AddResultCells, {u"中繼水箱", u"水 位 計", u"閥    類"}); });
}

void TCCMStandpipeTankBook::AddStandpipeHoseBoxPerformanceRows()
{
    Group(75, 2, u"水帶箱等", [&] { Rows(85, &TCCMBook::AddResultCells, {u"水帶瞄子", u"開 關 閥"}); });
}

void TCCMStandpipeTankBook::AddStandpipeStartDevicePerformanceRow()
{
    BorderLabel(160, 1, u"啟 動 裝 置"); AddResultCells(1);
}

void TCCMStandpipeTankBook::AddStandpipePumpPerformanceRows()
{
    // Height 9 is the 4 motor rows plus the 5 pump rows; 25 + 25 + 110 = 160.
    Group(25, 9, u"加壓送水裝置", [&] {
        Group(25, 4, u"電動機", [&] { Rows(110, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"軸接頭", u"本  體"}); });
        // Only the gauge caption is in 8 points; the other items and all result cells use the
        // controller's font.
        Group(25, 5, u"幫浦", [&] { Rows(110, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"底  部", {u"連成表及壓力表", 8_pt}, u"性  能"}); });
    });
}

void TCCMStandpipeTankBook::AddStandpipePrimingPerformanceRows()
{
    // 25 + 135 = 160; the three one-row items give height 3.
    Group(25, 3, u"呼水裝置", 10_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"閥 類", u"自動給水裝置", u"減水警報裝置"}); });
}

void TCCMStandpipeTankBook::AddRelayTankPerformanceRows()
{
    // The runs of spaces spread each caption across the 135 width and are kept byte for byte.
    Group(25, 4, u"中繼水箱", [&] { Rows(135, &TCCMBook::AddResultCells, {u"水          質", u"給  水  裝  置", u"水    位    計", u"閥          類"}); });
}

void TCCMStandpipeTankBook::AddStandpipePipingPerformanceRow()
{
    BorderLabel(160, 1, u"配             管"); AddResultCells(1);
}

void TCCMStandpipeTankBook::AddStandpipePumpOverallRow()
{
    BorderLabel(160, 1, u"加壓送水裝置"); AddResultCells(1);
}

void TCCMStandpipeTankBook::AddShutOffPressureRow()
{
    BorderLabel(160, 1, u"全  閉  壓  力"); AddResultCells(1);
}

void TCCMStandpipeTankBook::AddWaterTankPipingRows()
{
    Group(25, 3, u"配管", [&] { Rows(135, &TCCMBook::AddResultCells, {u"開 關 閥", u"過濾裝置", u"排 放 管"}); });
}

void TCCMStandpipeTankBook::AddWaterTankPumpOverallRows()
{
    // Outer height 5 is the four start-performance rows plus the flow row; the flow label is 135
    // wide, so it lines up with the 25 + 110 of the rows under the inner group.
    Group(25, 5, u"幫浦方式", [&] { Group(25, 4, u"啟動性能", [&] { Rows(110, &TCCMBook::AddResultCells, {u"加壓送水裝置", u"表示、警報等", u"運轉電流", u"運轉狀況"}); }); BorderLabel(135, 1, u"出水量"); AddResultCells(1); });
}
