// Emergency lighting check sheet "緊 急 照 明 設 備 檢 查 表", the version without
// replacement-date cells (form 61 is the later one).
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

class TCCM15Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM15Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"緊 急 照 明 設 備 檢 查 表"); AddResultHeader(); AddExteriorTitle();
    BorderLabel(160, 1, u"緊急電源"); AddResultCells(1);
    Group(60, 2, u"緊  急\n照明燈", [&] { Rows(100, &TCCMBook::AddResultCells, {u"外    形", u"照明障礙"}); });
    BorderLabel(160, 1, u"光          源"); AddResultCells(1); AddPerformanceTitle();
    Rows(160, &TCCMBook::AddResultCells, {u"照          度", u"檢  查  開  關", u"保  險  絲  類", u"結  線  接  續", u"緊  急  電  源"});
    AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(15, TCCM15Frame);
