// Signage check sheet "標 示 設 備 檢 查 表" with replacement-date cells in the action column
// and the sheet's notes at the end.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

class TCCM60Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM60Frame::CreateControls()
{
    // The width every full-width title and the memo use: 160 + 400 + 115 = 675 across the header.
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"標 示 設 備 檢 查 表");
    BorderLabel(160, 2, u"檢修項目");
    // OffSet(-400, 1) steps back under the 400-wide caption, where the five sub-captions (4 × 50 +
    // 200 = 400) fill the second header row; OffSet(0, -1) then returns to the top so "處置措施" spans
    // both rows.
    BorderLabel(400, 1, u"檢修結果"); OffSet(-400, 1);
    BorderLabel(50, 1, u"避難口");
    BorderLabel(50, 1, u"走廊");
    BorderLabel(50, 1, u"通道");
    BorderLabel(50, 1, u"判定");
    BorderLabel(200, 1, u"不良狀況"); OffSet(0, -1);
    BorderLabel(115, 2, u"處置措施"); AddExteriorTitle();
    // The seven rows of the caption are the 2 + 2 + 1 + 2 rows laid out inside it, and each inner
    // line is 25 + 50 + 85 = 160 wide.
    Group(25, 7, u"指示標示燈", [&] {
        Group(50, 2, u"緊急\n電源", [&] { Rows(85, &TCCMBook::AddSignageCheckCells, {u"外    形", u"標    示"}); });
        Group(50, 2, u"外箱\n標示面", [&] { Rows(85, &TCCMBook::AddSignageCheckCells, {u"外    形", u"辨識障礙"}); });
        // This line has no sub-group, so one 135-wide label spans the 50 + 85 that the other
        // sub-groups use.
        BorderLabel(135, 1, u"光源"); AddSignageCheckCells();
        Group(50, 2, u"信號\n裝置", [&] { Rows(85, &TCCMBook::AddSignageCheckCells, {u"外    形", u"結線接續"}); });
    });
    Group(25, 3, u"避難指標", 10_pt, [&] { Rows(135, &TCCMBook::AddSignageCheckCells, {u"外    形", u"辨識障礙", u"採    光"}); });
    AddPerformanceTitle();
    // Each caption gets a row of signage cells, and the 160-wide label matches the header's
    // "檢修項目".
    Rows(160, &TCCMBook::AddSignageCheckCells, {u"光          源", u"檢  查  開  關", u"保  險  絲  類", u"結  線  接  續", u"緊  急  電  源", u"信  號  裝  置"});
    AddRemarkMemo(10);
    LabelText(u"１、應於「種別．容量等情形」欄內填入適當之項目。", 675, taLeftJustify, tlCenter);
    LabelText(u"２、檢查合格者於判定欄內打「○」；有不良情形時於判定欄內打「×」", 675, taLeftJustify, tlCenter);
    LabelText(u"    並將不良情形填載於「不良狀況」欄。", 675, taLeftJustify, tlCenter);
    LabelText(u"３、對不良狀況所採取之處置情形應填載於「處置措施」欄。", 675, taLeftJustify, tlCenter);
    LabelText(u"４、欄內有選擇項目時應以「○」圈選之。", 675, taLeftJustify, tlCenter);
}

FIRE_CCM_FORM(60, TCCM60Frame);
