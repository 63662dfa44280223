// Row builders of the extinguisher, signage, evacuation, lighting, smoke exhaust and summary forms.
// Each line is one line of the check sheet's layout; widths, heights and captions are part of
// what the pages store and show.
// clang-format off
#include "families/portable.h"

// --- Signage ---

void TCCMPortableBook::AddSignageResultHeader()
{
    // 160 + the 425 result block + the 90 action column make the 675 page width.
    BorderLabel(160, 2, u"檢修項目");
    // OffSet(-425, 1) steps back under this caption so the five labels below fill its second row:
    // 70 + 70 + 60 + 45 + 180 = 425.
    BorderLabel(425, 1, u"檢修結果"); OffSet(-425, 1);
    BorderLabel(70, 1, u"避難口");
    BorderLabel(70, 1, u"走廊");
    BorderLabel(60, 1, u"通道");
    BorderLabel(45, 1, u"判定");
    // Back up to the first row so the two-row action column sits right of the result block.
    BorderLabel(180, 1, u"不良狀況"); OffSet(0, -1);
    BorderLabel(90, 2, u"處置措施");
}

// --- Evacuation equipment ---

void TCCMPortableBook::AddEvacuationEquipmentHeader()
{
    // 160 for the caption plus 515 for the edit fill the 675 width.
    BorderLabel(160, 1, u"避 難 器 具 類 別"); FullEditText(515, 0);
    BorderLabel(160, 1, u"設  置  樓  層"); FullEditText(515, 0);
    BorderLabel(160, 1, u"設  置  位  置"); FullEditText(515, 0);
}

void TCCMPortableBook::AddEvacuationSurroundingsRows()
{
    // 25 for the group label plus 135 for the items give the 160 item column; height 5 is the five
    // one-row items.
    Group(25, 5, u"周圍狀況", [&] { Rows(135, &TCCMBook::AddResultCells, {u"設  置  地  點", u"操  作  面  積", u"開    口    部", u"下  降  空  間", u"避  難  空  地"}); });
}

void TCCMPortableBook::AddEvacuationSignRow() { BorderLabel(160, 1, u"標             示"); AddResultCells(1); }

void TCCMPortableBook::AddEvacuationDeviceBodyRow() { BorderLabel(160, 1, u"器   具   本   體"); AddResultCells(1); }

// RestoreFont comes before AddResultCells so only the caption is in 8 points.
void TCCMPortableBook::AddEvacuationAnchorRow() { GetFont().Size = 8; BorderLabel(160, 1, u"支固器具（固定架）及固定部"); RestoreFont(); AddResultCells(1); }

void TCCMPortableBook::AddEvacuationStorageRow() { BorderLabel(160, 1, u"收  藏  狀  況"); AddResultCells(1); }

// --- Smoke exhaust ---

void TCCMPortableBook::AddDuctExteriorRow() { BorderLabel(160, 1, u"風    管"); AddResultCells(1); }

void TCCMPortableBook::AddSmokeFanExteriorRow() { BorderLabel(160, 1, u"排 煙 機"); AddResultCells(1); }

void TCCMPortableBook::AddSmokeOutletRow() { BorderLabel(160, 1, u"排 煙 口"); AddResultCells(1); }

void TCCMPortableBook::AddDuctPerformanceRows()
{
    Group(25, 3, u"風管", [&] { Rows(135, &TCCMBook::AddResultCells, {u"支撐固定", u"防火閘門", u"接 續 部"}); });
}

void TCCMPortableBook::AddSmokeFanPerformanceRows()
{
    // Height 6 is the 4 motor rows plus the 2 blade rows; 25 + 25 + 110 = 160.
    Group(25, 6, u"排煙機", [&] {
        Group(25, 4, u"電動機", [&] { Rows(110, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部", u"動力傳達裝置", u"本體"}); });
        Group(25, 2, u"回轉葉片", 6_pt, [&] { Rows(110, &TCCMBook::AddResultCells, {u"回轉軸", u"軸承部"}); });
    });
}

void TCCMPortableBook::AddStartStateRow() { BorderLabel(160, 1, u"啟動狀況"); AddResultCells(1); }

void TCCMPortableBook::AddRotationDirectionRow() { BorderLabel(160, 1, u"回轉方向"); AddResultCells(1); }
