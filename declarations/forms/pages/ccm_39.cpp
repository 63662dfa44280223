// Inert gas container table "惰 性 氣 體 滅 火 設 備 檢 查 表(附表一)": liquid and gas filling,
// ten heading edits of dates and container temperatures (#1-10), then 30 free rows of 12 cells.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/gastable.h"

class TCCM39Frame : public TCCMGasTableBook
{
public:
    using TCCMGasTableBook::TCCMGasTableBook;
    void CreateControls() override;
};

void TCCM39Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"惰 性 氣 體 滅 火 設 備 檢 查 表(附表一)");
    BorderLabel(25, 4, u"號碼");
    BorderLabel(100, 4, u"容器號碼");
    BorderLabel(160, 1, u"液態充填");
    BorderLabel(140, 1, u"氣態充填");
    BorderLabel(250, 1, u"檢查年月日及容器表面溫度"); OffSet(125, 0);
    BorderLabel(60, 2, u"總重量\n(kg)");
    BorderLabel(60, 2, u"鋼瓶重\n(kg)"); OffSet(-120, 2);
    BorderLabel(120, 1, u"(含容器閥)"); OffSet(0, -2);
    BorderLabel(40, 3, u"氣體重量\n(kg)");
    BorderLabel(70, 3, u"滅火藥劑量\n（m3）");
    BorderLabel(70, 3, u"充填壓力\n（20℃）\n(MPa)");
    Times(2, [&] { Times(5, [&] { FullEditText(50, 0); }); OffSet(425, 0); });
    GetFont().Size = 8; BorderLabel(250, 1, u"檢查時氣體之重量（kg）或容器內壓力(MPa)"); RestoreFont();
    Times(30, [&] { FullEditText(25, 0); FullEditText(100, 0); Times(2, [&] { FullEditText(60, 0); }); FullEditText(40, 0); Times(2, [&] { FullEditText(70, 0); }); Times(5, [&] { FullEditText(50, 0); }); });
}

FIRE_CCM_FORM(39, TCCM39Frame);
