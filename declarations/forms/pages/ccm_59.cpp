// Fire extinguisher check sheet "滅      火      器      檢      查      表" with
// replacement-date cells in the action column and the sheet's notes at the end.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

class TCCM59Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM59Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"滅      火      器      檢      查      表");
    BorderLabel(160, 3, u"檢修項目");
    // The header spans 160 + 400 + 115 = 675. Under the 400-wide 檢修結果 sit the 245-wide type label,
    // its seven 35-wide letters (7 × 35 = 245), then 判定 35 and 不良狀況 120, adding back to 400.
    BorderLabel(400, 1, u"檢修結果"); OffSet(-400, 1);
    BorderLabel(245, 1, u"滅 火 器 的 種 別"); OffSet(-245, 1);
    // The letters A to G match the extinguisher kinds spelled out in the note lines at the end of
    // the sheet.
    BorderLabel(35, 1, u"A");
    BorderLabel(35, 1, u"B");
    BorderLabel(35, 1, u"C");
    BorderLabel(35, 1, u"D");
    BorderLabel(35, 1, u"E");
    BorderLabel(35, 1, u"F");
    // The vertical offsets pair up, two down by 1 and two up by 1. So 處置措施 starts on the header's
    // first row and is 3 rows tall.
    BorderLabel(35, 1, u"G"); OffSet(0, -1);
    BorderLabel(35, 2, u"判定");
    BorderLabel(120, 2, u"不良狀況"); OffSet(0, -1);
    BorderLabel(115, 3, u"處置措施"); AddExteriorTitle();
    // These rows pass AddExtinguisherCheckCells where other sheets pass AddResultCells. Rows takes
    // the cell adder as a member pointer of TCCMBook.
    Group(25, 4, u"設置狀況", [&] { Rows(135, &TCCMBook::AddExtinguisherCheckCells, {u"設置數量", u"設置場所", u"設置間隔", u"適 用 性"}); });
    BorderLabel(160, 1, u"標    示"); AddExtinguisherCheckCells(1);
    // Height 15 comes from 12 entries, three of which are {text, 2} entries counting two rows
    // each.
    Group(25, 15, u"滅火器", [&] {
        Rows(135, &TCCMBook::AddExtinguisherCheckCells, {u"本體容器", u"安全插梢", u"壓把(壓板)", u"護蓋(加壓式)", u"皮管", u"噴嘴等", u"壓力指示計", {u"壓力調整器\n(輪架型)", 2}, u"安全閥", {u"保持裝置\n(掛勾或放置箱)", 2}, u"車輪(輪架型)", {u"氣體導入管\n(輪架型)", 2}});
    });
    AddPerformanceTitle();
    Group(50, 3, u"本體容器內筒", [&] { Rows(110, &TCCMBook::AddExtinguisherCheckCells, {u"本體容器", u"內    筒", u"液面指示"}); });
    Group(50, 2, u"滅火藥劑", [&] { Rows(110, &TCCMBook::AddExtinguisherCheckCells, {u"性狀", u"滅火藥劑量"}); });
    Rows(160, &TCCMBook::AddExtinguisherCheckCells, {u"加壓用氣體容器", u"壓把(壓板)", u"皮管", u"開閉式噴嘴等", u"壓力指示計", {u"壓力調整器\n(輪架型)", 2}, u"安全閥", u"封  板", u"墊  圈", u"虹吸管及氣體導入管", u"過濾網"});
    AddRemarkMemo(10);
    // The notes are plain left-justified lines, 675 wide, placed after the memo. The leading
    // spaces of each continuation line indent it under the text above.
    LabelText(u"備註：A:乾粉滅火器、B:泡沫滅火器、C:二氧化碳滅火器、D:海龍滅火器、E:水滅火器、", 675, taLeftJustify, tlCenter);
    LabelText(u"      F:強化液滅火器、G:大型滅火器。", 675, taLeftJustify, tlCenter);
    LabelText(u"１、應於「種別．容量等情形」欄內填入適當之項目。", 675, taLeftJustify, tlCenter);
    LabelText(u"２、檢查合格者於判定欄內打「○」；有不良情形時於判定欄內打「×」", 675, taLeftJustify, tlCenter);
    LabelText(u"    並將不良情形填載於「不良狀況」欄。", 675, taLeftJustify, tlCenter);
    LabelText(u"３、對不良狀況所採取之處置情形應填載於「處置措施」欄。", 675, taLeftJustify, tlCenter);
    LabelText(u"４、欄內有選擇項目時應以「○」圈選之。", 675, taLeftJustify, tlCenter);
}

FIRE_CCM_FORM(59, TCCM59Frame);
