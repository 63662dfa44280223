// Carbon dioxide container table "二 氧 化 碳 滅 火 設 備 檢 查 表": a heading with six
// dates of inspection (#1-6), then 30 free rows of 11 cells.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/gastable.h"

class TCCM30Frame : public TCCMGasTableBook
{
public:
    using TCCMGasTableBook::TCCMGasTableBook;
    void CreateControls() override;
};

void TCCM30Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"二 氧 化 碳 滅 火 設 備 檢 查 表");
    BorderLabel(25, 3, u"號碼");
    BorderLabel(100, 3, u"容器號碼");
    BorderLabel(60, 2, u"總重量\n(kg)");
    BorderLabel(60, 2, u"鋼瓶重\n(kg)"); OffSet(-120, 2);
    BorderLabel(120, 1, u"(含容器閥)"); OffSet(0, -2);
    Group(70, 3, u"氣體重量\n(kg)", [&] { BorderLabel(360, 1, u"檢查年月日"); Times(6, [&] { FullEditText(60, 0); }); BorderLabel(360, 1, u"檢查時氣體之重量(kg)"); });
    Times(30, [&] { FullEditText(25, 0); FullEditText(100, 0); Times(2, [&] { FullEditText(60, 0); }); FullEditText(70, 0); Times(6, [&] { FullEditText(60, 0); }); });
}

FIRE_CCM_FORM(30, TCCM30Frame);
