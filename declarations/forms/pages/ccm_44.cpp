// Table sheet "各樓層面積及有無開口情形表": use, floor area, openings and occupants of each
// floor, 38 rows.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

class TCCM44Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM44Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"各樓層面積及有無開口情形表");
    BorderLabel(80, 1, u"樓層");
    BorderLabel(275, 1, u"用途");
    BorderLabel(120, 1, u"樓層面積");
    BorderLabel(80, 1, u"有無開口");
    BorderLabel(120, 1, u"收容人數");
    Times(38, [&] { FullEditText(80, 0); FullEditText(275, 0); FullEditText(120, 0); FullEditText(80, 0); FullEditText(120, 0); });
}

FIRE_CCM_FORM(44, TCCM44Frame);
