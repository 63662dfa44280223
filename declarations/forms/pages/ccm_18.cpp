// Smoke exhaust check sheet "排 煙 設 備 檢 查 表".
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/portable.h"

// A smoke exhaust sheet on the portable family that overrides only CreateControls.
class TCCM18Frame : public TCCMPortableBook
{
public:
    using TCCMPortableBook::TCCMPortableBook;
    void CreateControls() override;
};

void TCCM18Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"排 煙 設 備 檢 查 表"); AddResultHeader(); AddExteriorTitle();
    // A two-line caption 75 wide sits beside two 85-wide rows, since 75 + 85 = 160.
    Group(75, 2, u"排煙區劃\n防煙垂壁", [&] { Rows(85, &TCCMBook::AddResultCells, {u"固定式", u"移動式"}); });
    BorderLabel(160, 1, u"排煙口"); AddResultCells(1); AddDuctExteriorRow(); AddMotorControlUnitExteriorRows();
    Group(25, 4, u"啟動裝置", [&] {
        BorderLabel(135, 1, u"自動啟動裝置"); AddResultCells(1);
        // Height 4 is the automatic row plus 3 manual rows. Two operating-box rows are 25 + 25 +
        // 30 + 80 = 160 and the lever row is 25 + 25 + 110, with 6_pt and 8_pt shrinking the
        // narrow captions.
        Group(25, 3, u"手動啟動裝置", 6_pt, [&] { Group(30, 2, u"手動操作箱", 8_pt, [&] { Rows(80, &TCCMBook::AddResultCells, {u"周圍狀況", u"外    形"}); }); BorderLabel(110, 1, u"操作桿等"); AddResultCells(1); });
    });
    AddSmokeFanExteriorRow(); AddSmokeOutletRow(); AddPerformanceTitle();
    Rows(160, &TCCMBook::AddResultCells, {u"排煙區劃垂壁", u"排煙口"});
    AddDuctPerformanceRows(); AddMotorControlPerformanceRows();
    Group(25, 2, u"啟動裝置", 6_pt, [&] { Rows(135, &TCCMBook::AddResultCells, {u"自動啟動裝置", u"手動啟動裝置"}); });
    // The overall rows are start state, running current, running state and rotation direction,
    // each added by its own helper.
    AddSmokeFanPerformanceRows(); AddOverallTitle(); AddStartStateRow(); AddRunningCurrentRow(); AddRunningStateRow(); AddRotationDirectionRow();
    AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(18, TCCM18Frame);
