// Automatic fire alarm table sheet "火 警 自 動 警 報 設 備 (附表一)": a heading block over 25
// free rows of 22 cells, one row per alarm circuit, and the remark memo.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/alarm.h"

// A table sheet on the alarm family with no result header or instrument table; it draws its own
// heading.
class TCCM26Frame : public TCCMAlarmBook
{
public:
    using TCCMAlarmBook::TCCMAlarmBook;
    void CreateControls() override;
};

void TCCM26Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"火 警 自 動 警 報 設 備 (附表一)");
    BorderLabel(150, 1, u"防護區域");
    // The two top captions cover 150 + 425 = 575. OffSet(-575, 1) returns under their left edge
    // one row down and leaves the last 100 for the three tall captions added at the end.
    BorderLabel(425, 1, u"探測器"); OffSet(-575, 1);
    BorderLabel(25, 6, u"回路編號");
    BorderLabel(125, 6, u"名稱");
    BorderLabel(100, 1, u"差動式");
    GetFont().Size = 10; BorderLabel(50, 1, u"定溫式"); RestoreFont();
    // Under 探測器 the captions take 100 + 50 + 150 = 300, and OffSet(-300, 1) goes back to start the
    // next heading row.
    BorderLabel(150, 1, u"偵煙式"); OffSet(-300, 1);
    BorderLabel(25, 5, u"局限型");
    BorderLabel(75, 1, u"分佈型"); OffSet(-75, 1);
    BorderLabel(25, 4, u"空氣管式");
    BorderLabel(25, 4, u"熱半導體式");
    BorderLabel(25, 4, u"熱電偶式"); OffSet(0, -1);
    BorderLabel(25, 5, u"局限型");
    BorderLabel(25, 5, u"線型");
    BorderLabel(100, 1, u"局限型");
    GetFont().Size = 10; BorderLabel(50, 1, u"分離型"); RestoreFont(); OffSet(-150, 1);
    GetFont().Size = 10; BorderLabel(50, 1, u"離子式"); RestoreFont();
    GetFont().Size = 10; BorderLabel(50, 1, u"光電式"); RestoreFont();
    GetFont().Size = 10; BorderLabel(50, 1, u"光電式"); RestoreFont(); OffSet(-150, 1);
    Times(3, [&] { BorderLabel(25, 3, u"非蓄積"); BorderLabel(25, 3, u"蓄積"); });
    // After three rows under 偵煙式, each 150 wide, OffSet(0, -3) climbs back so the five height-6
    // captions fill the remaining 125 of 探測器's 425.
    OffSet(0, -3);
    BorderLabel(25, 6, u"火焰式探測器");
    BorderLabel(25, 6, u"熱複合式局限型");
    BorderLabel(25, 6, u"熱煙複合式局限型");
    BorderLabel(25, 6, u"煙複合局限型");
    // Going one row up gives the three height-7 captions the full depth below the title, taking
    // the width to 575 + 100 = 675.
    BorderLabel(25, 6, u"多信號式探測器"); OffSet(0, -1);
    BorderLabel(25, 7, u"地區音響裝置");
    BorderLabel(25, 7, u"手動報警機");
    BorderLabel(50, 7, u"檢查結果");
    // Each row is 25 + 125 + 19 × 25 + 50 = 675 across 22 controls. The 19 narrow edits line up
    // with the 19 one-column captions, and the combo box sits under 檢查結果.
    Times(25, [&] { FullEditText(25, 0); FullEditText(125, 0); Times(19, [&] { FullEditText(25, 0); }); JudgeComboBox(50, 1); });
    AddRemarkMemo(5);
}

FIRE_CCM_FORM(26, TCCM26Frame);
