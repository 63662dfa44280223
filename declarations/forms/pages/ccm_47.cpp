// Evacuation equipment table sheet "避難器具檢查表(附表）": floor, place, descent distance, time
// and speed, 23 rows.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

class TCCM47Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM47Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"避難器具檢查表(附表）");
    BorderLabel(135, 1, u"樓層別");
    BorderLabel(135, 1, u"設置位置");
    BorderLabel(135, 1, u"下降距離");
    BorderLabel(135, 1, u"下降時間");
    BorderLabel(135, 1, u"下降速度");
    Times(23, [&] { Times(5, [&] { FullEditText(135, 1); }); });
}

FIRE_CCM_FORM(47, TCCM47Frame);
