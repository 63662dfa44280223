// Simple automatic extinguishing container table "簡 易 自 動 滅 火 設 備(附表一)": six dates
// of inspection (#1-6), then 30 free rows of 11 cells.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/gastable.h"

class TCCM43Frame : public TCCMGasTableBook
{
public:
    using TCCMGasTableBook::TCCMGasTableBook;
    void CreateControls() override;
};

void TCCM43Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"簡 易 自 動 滅 火 設 備(附表一)");
    BorderLabel(65, 3, u"號碼");
    BorderLabel(100, 3, u"容器號碼");
    BorderLabel(70, 2, u"總重量\n(kg)");
    BorderLabel(70, 2, u"鋼瓶重\n(kg)");
    BorderLabel(70, 3, u"氣體重量\n(kg)");
    BorderLabel(300, 1, u"檢 查 年 月 日"); OffSet(375, 0); Times(6, [&] { FullEditText(50, 0); }); OffSet(165, 0);
    BorderLabel(140, 1, u"(含容器閥)"); OffSet(70, 0);
    BorderLabel(300, 1, u"檢查時氣體之重量");
    Times(30, [&] { FullEditText(65, 0); FullEditText(100, 0); Times(3, [&] { FullEditText(70, 0); }); Times(6, [&] { FullEditText(50, 0); }); });
}

FIRE_CCM_FORM(43, TCCM43Frame);
