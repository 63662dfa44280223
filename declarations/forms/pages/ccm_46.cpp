// Evacuation equipment check sheet "避 難 器 具 檢 查 表", the version whose equipment kinds are
// ticked, each with its count, and whose overall checks are descent and storage.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

class TCCM46Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM46Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"避 難 器 具 檢 查 表");
    BorderLabel(160, 2, u"避 難 器 具 類 別");
    BorderScript(515, 2, u"#滑臺#  處　#避難梯#  具　#避難橋#  處　#救助袋#  具\n#緩降機#  具　#避難繩索#  處　#滑杆#  處　#其他#  具");
    BorderLabel(160, 1, u"設  置  樓  層"); FullEditText(515, 0);
    BorderLabel(160, 1, u"設  置  位  置"); FullEditText(515, 0); AddResultHeader(); AddExteriorTitle(); AddEvacuationSurroundingsRows();
    AddEvacuationSignRow(); AddPerformanceTitle(); AddEvacuationDeviceBodyRow(); AddEvacuationAnchorRow(); AddEvacuationStorageRow(); AddOverallTitle();
    Rows(160, &TCCMBook::AddResultCells, {u"下降檢查", u"收藏檢查", u"其他"});
    AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(46, TCCM46Frame);
