// Lighting table sheet "照明燈(附表一)": floor, area, place, measuring point, light source and
// illuminance in lux per row, the version with 15 rows (form 32 has 25), and the remark memo.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

class TCCM29Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM29Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"照明燈(附表一)");
    BorderLabel(120, 1, u"樓  層  別");
    BorderLabel(120, 1, u"區  域  別");
    BorderLabel(135, 1, u"場 所 名 稱");
    BorderLabel(100, 1, u"測 定 位 置");
    BorderLabel(100, 1, u"光 源 種 類");
    BorderLabel(100, 1, u"照       度");
    Times(15, [&] { Times(2, [&] { FullEditText(120, 0); }); FullEditText(135, 0); Times(2, [&] { FullEditText(100, 0); }); BorderScript(100, 1, u"     lux"); });
    AddRemarkMemo(10);
}

FIRE_CCM_FORM(29, TCCM29Frame);
