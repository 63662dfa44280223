// Fire extinguisher check sheet "滅      火      器      檢      查      表", the version with
// the five extinguisher kinds A to E (forms 21, 53 and 59 are later ones).
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

class TCCM01Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM01Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"滅      火      器      檢      查      表");
    // The header is three rows deep: the result caption, then the extinguisher-kind caption, then
    // the A to E columns.
    BorderLabel(160, 3, u"檢修項目");
    BorderLabel(425, 1, u"檢修結果"); OffSet(-425, 1);
    // Like the OffSet above, this steps back under the caption just drawn and down one row; the
    // five 45-wide kind columns fill its 225.
    BorderLabel(225, 1, u"滅 火 器 的 種 別"); OffSet(-225, 1);
    BorderLabel(45, 1, u"A");
    BorderLabel(45, 1, u"B");
    BorderLabel(45, 1, u"C");
    BorderLabel(45, 1, u"D");
    // Up to the second row for the 45 + 155 columns, which with the 225 make 425; the next OffSet
    // returns to the first row for the three-row action column.
    BorderLabel(45, 1, u"E"); OffSet(0, -1);
    BorderLabel(45, 2, u"判定");
    BorderLabel(155, 2, u"不良狀況"); OffSet(0, -1);
    BorderLabel(90, 3, u"處置措施"); AddExteriorTitle();
    Group(25, 4, u"設置狀況", [&] { Rows(135, &TCCMBook::AddSixJudgeCells, {u"設置數量", u"設置場所", u"設置間隔", u"適 用 性"}); });
    BorderLabel(160, 1, u"標    示"); AddSixJudgeCells(1);
    // Height 15 counts the three two-row items: 9 one-row items plus 3 × 2.
    Group(25, 15, u"滅火器", [&] {
        Rows(135, &TCCMBook::AddSixJudgeCells, {u"本體容器", u"安全插梢", u"壓把(壓板)", u"護蓋(加壓式)", u"皮管", u"噴嘴等", u"壓力指示計", {u"壓力調整器\n(輪架型)", 2}, u"安全閥", {u"保持裝置\n(掛勾或放置箱)", 2}, u"車輪(輪架型)", {u"氣體導入管\n(輪架型)", 2}});
    });
    AddPerformanceTitle();
    Group(50, 3, u"本體容器內筒", [&] { Rows(110, &TCCMBook::AddSixJudgeCells, {u"本體容器", u"內    筒", u"液面指示"}); });
    Group(50, 2, u"滅火藥劑", [&] { Rows(110, &TCCMBook::AddSixJudgeCells, {u"性狀", u"滅火藥劑量"}); });
    // Ten items, one of them two rows high, make 11 rows; the labels are 160 wide with no group
    // column.
    Rows(160, &TCCMBook::AddSixJudgeCells, {u"加壓用氣體容器", u"壓把(壓板)", u"皮管", {u"壓力調整器\n(輪架型)", 2}, u"安全閥", u"封  板", u"墊  圈", u"虹吸管及氣體導入管", u"過濾網", u"放射能力"});
    AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(1, TCCM01Frame);
