// Signage check sheet "標 示 設 備 檢 查 表", the version without signal devices (forms 41 and
// 60 are later ones).
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

class TCCM13Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM13Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"標 示 設 備 檢 查 表"); AddSignageResultHeader(); AddExteriorTitle();
    Group(25, 5, u"指示標示燈", [&] {
        Group(50, 2, u"緊急\n電源", [&] { Rows(85, &TCCMBook::Add6Editors, {u"外   形", u"標   示"}); });
        Group(50, 2, u"外箱\n標示面", [&] { Rows(85, &TCCMBook::Add6Editors, {u"外   形", u"辨識障礙"}); });
        BorderLabel(135, 1, u"光源"); Add6Editors();
    });
    Group(25, 3, u"避難指標", 10_pt, [&] { Rows(135, &TCCMBook::Add6Editors, {u"外    形", u"辨識障礙", u"採    光"}); });
    AddPerformanceTitle();
    Rows(160, &TCCMBook::Add6Editors, {u"光          源", u"檢  查  開  關", u"保  險  絲  類", u"結  線  接  續", u"緊  急  電  源"});
    AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(13, TCCM13Frame);
