// Evacuation equipment check sheet "避 難 器 具 檢 查 表", the version whose equipment kind is
// written in (form 46 ticks it).
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

class TCCM14Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM14Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"避 難 器 具 檢 查 表"); AddEvacuationEquipmentHeader(); AddResultHeader(); AddExteriorTitle(); AddEvacuationSurroundingsRows();
    AddEvacuationSignRow(); AddPerformanceTitle(); AddEvacuationDeviceBodyRow(); AddEvacuationAnchorRow(); AddEvacuationStorageRow(); AddOverallTitle();
    BorderLabel(160, 1, u"綜合性能"); AddResultCells(1); AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(14, TCCM14Frame);
