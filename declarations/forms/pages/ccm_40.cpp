// Table sheet "滅火器設備有效期限": name, floor, expiry date and remark of each extinguisher,
// 25 rows, and the remark memo.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

class TCCM40Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM40Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"滅火器設備有效期限");
    BorderLabel(175, 1, u"設備名稱");
    BorderLabel(120, 1, u"樓層");
    BorderLabel(80, 1, u"有效期限");
    BorderLabel(300, 1, u"備註");
    Times(25, [&] { FullEditText(175, 0); FullEditText(120, 0); FullEditText(80, 0); FullEditText(300, 0); });
    AddRemarkMemo(10);
}

FIRE_CCM_FORM(40, TCCM40Frame);
