// The row builders that several form families share. Each line is one line of the check
// sheet's layout; widths, heights and captions are part of what the pages store and show.
// clang-format off
#include "declarations/forms/ccmbook.h"

// --- Result cell groups ---

void TCCMBook::AddResultCells(int h)
{
    // 200 + 45 + 180 + 90 = 515, which with a 160-wide item column gives 675 and lines up under
    // AddResultHeader's 425 + 90.
    FullEditText(200, h); JudgeComboBox(45, h); FullEditText(180, h); FullEditText(90, h);
}

void TCCMBook::AddSixJudgeCells(int h)
{
    // 6 × 45 + 155 + 90 = 515, the same total as AddResultCells, so the rows share the page's
    // width.
    Times(6, [&] { JudgeComboBox(45, h); }); FullEditText(155, h); FullEditText(90, h);
}

void TCCMBook::AddEightJudgeCells(int h)
{
    // 8 × 35 + 145 + 90 = 515.
    Times(8, [&] { JudgeComboBox(35, h); }); FullEditText(145, h); FullEditText(90, h);
}

void TCCMBook::Add6Editors()
{
    // 2 × 70 + 60 + 45 + 180 + 90 = 515; the judge boxes are fixed at one row high.
    Times(2, [&] { JudgeComboBox(70, 1); }); JudgeComboBox(60, 1); JudgeComboBox(45, 1); FullEditText(180, 0); FullEditText(90, 0);
}

void TCCMBook::AddExtinguisherCheckCells(int h)
{
    // 8 × 35 + 120 + 115 = 515, with the replacement-date editor in the action column.
    Times(8, [&] { JudgeComboBox(35, h); }); FullEditText(120, h); AddReplacementDateEdit(115, h);
}

void TCCMBook::AddSignageCheckCells()
{
    // 4 × 50 + 200 + 115 = 515, which matches the 400 + 115 of ccm_60's header; the row is always
    // one high.
    Times(4, [&] { JudgeComboBox(50, 1); }); FullEditText(200, 0); AddReplacementDateEdit(115, 1);
}

void TCCMBook::AddLightingCheckCells(int h)
{
    // 200 + 45 + 155 + 115 = 515.
    FullEditText(200, h); JudgeComboBox(45, h); FullEditText(155, h); AddReplacementDateEdit(115, h);
}

// The action a controller attaches may hold the editor only: this page object and its
// builders are gone by the time the button is clicked.
void TCCMBook::AddReplacementDateEdit(int w, int h)
{
    ButtonEdit(w, h);
    // Runs after ButtonEdit, so the action goes to the editor the controller has just made.
    Controler()->AttachReplacementDateAction();
}

// --- Headings, section titles and end blocks ---

void TCCMBook::AddResultHeader()
{
    BorderLabel(160, 2, u"檢修項目");
    // 425 = 200 + 45 + 180, the three sub-captions that the offset places on the second row.
    BorderLabel(425, 1, u"檢修結果"); OffSet(-425, 1);
    BorderLabel(200, 1, u"種別、內容等情形");
    BorderLabel(45, 1, u"判定");
    BorderLabel(180, 1, u"不良狀況"); OffSet(0, -1);
    BorderLabel(90, 2, u"處置措施");
}

void TCCMBook::AddPumpMotorHeader()
{
    BorderLabel(80, 2, u"檢修設\n備名稱");
    BorderLabel(80, 2, u"幫浦");
    // Going back 245 (70 + 175) puts "型  號：" directly under "製造廠：" on the next row.
    BorderLabel(70, 1, u"製造廠："); FullEditText(175, 0); OffSet(-245, 1);
    BorderLabel(70, 1, u"型  號："); FullEditText(175, 0); OffSet(0, -1);
    Group(70, 2, u"電動機", [&] { BorderLabel(70, 1, u"製造廠："); FullEditText(130, 0); BorderLabel(70, 1, u"型  號："); FullEditText(130, 0); });
}

// These titles use nMaxWidth(), so a page must set it before calling them, as ccm_60 does.
void TCCMBook::AddExteriorTitle() { BorderLabel(nMaxWidth(), 1, u"外    觀    檢    查"); }
void TCCMBook::AddPerformanceTitle() { BorderLabel(nMaxWidth(), 1, u"性    能    檢    查"); }
void TCCMBook::AddOverallTitle() { BorderLabel(nMaxWidth(), 1, u"綜    合    檢    查"); }

void TCCMBook::AddRemarkMemo(int h)
{
    // The memo takes whatever width is left after the 25-wide caption, so it always ends at
    // nMaxWidth().
    BorderLabel(25, h, u"備註", true); Memo(nMaxWidth() - 25, h, true);
}

void TCCMBook::AddInstrumentTable()
{
    Group(25, 4, u"檢查器材", [&] {
        // Each heading set is 85 + 75 + 85 + 80 = 325 wide; two sets plus the 25-wide caption give
        // 675, and each of the six edit sets reuses the same column widths.
        Times(2, [&] { BorderLabel(85, 1, u"機器名稱"); BorderLabel(75, 1, u"型式"); BorderLabel(85, 1, u"校正年月日"); BorderLabel(80, 1, u"製造廠商"); });
        Times(6, [&] { FullEditText(85, 0); FullEditText(75, 0); FullEditText(85, 0); FullEditText(80, 0); });
    });
}

// --- Section rows ---

void TCCMBook::AddPumpUnitExteriorRow() { BorderLabel(160, 1, u"加壓送水裝置"); AddResultCells(1); }
void TCCMBook::AddPipingExteriorRow() { BorderLabel(160, 1, u"配 管"); AddResultCells(1); }

void TCCMBook::AddMotorControlPerformanceRows()
{
    // The six captions fill the group's six rows, and 25 + 135 = 160 keeps the item column's
    // width.
    Group(25, 6, u"電動機控制裝置", 10_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"各 開 關", u"保 險 絲", u"繼 電 器", u"表 示 燈", u"結線接續", u"接    地"}); });
}

void TCCMBook::AddPrimingUnitPerformanceRows()
{
    Group(25, 4, u"呼水裝置", [&] { Rows(135, &TCCMBook::AddResultCells, {u"閥 類", u"自動給水裝置", u"減水警報裝置", u"底 閥"}); });
}

void TCCMBook::AddSeismicMeasuresRow() { BorderLabel(160, 1, u"耐 震 措 施"); AddResultCells(1); }
void TCCMBook::AddInletPerformanceRow() { BorderLabel(160, 1, u"送 水 口"); AddResultCells(1); }

void TCCMBook::AddMotorControlUnitExteriorRows()
{
    Group(25, 6, u"電動機的控制裝置", 10_pt, [&] {
        // 25 + 50 + 85 = 160; the inner group's 2 rows plus the 4 rows below it make up the outer
        // group's 6.
        Group(50, 2, u"控制盤", 10_pt, [&] { Rows(85, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); });
        Rows(135, &TCCMBook::AddResultCells, {u"電 壓 表", u"各 開 關", u"標    示", u"預備品等"});
    });
}

void TCCMBook::AddRunningCurrentRow() { BorderLabel(160, 1, u"運轉電流"); AddResultCells(1); }
void TCCMBook::AddRunningStateRow() { BorderLabel(160, 1, u"運轉狀況"); AddResultCells(1); }
