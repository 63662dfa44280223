// Gas leak fire alarm check sheet "瓦 斯 漏 氣 火 警 自 動 警 報 設 備 檢 查 表".
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/alarm.h"

class TCCM11Frame : public TCCMAlarmBook
{
public:
    using TCCMAlarmBook::TCCMAlarmBook;
    void CreateControls() override;
};

void TCCM11Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"瓦 斯 漏 氣 火 警 自 動 警 報 設 備 檢 查 表"); AddGasLeakPanelHeader(); AddResultHeader(); AddExteriorTitle(); AddStandbyPowerExteriorRows();
    AddGasLeakPanelExteriorRows(); AddDetectorExteriorRows(); AddGasLeakAlarmExteriorRows(); AddPerformanceTitle();
    Group(75, 4, u"預備電源緊急電源(內藏型)", [&] { Rows(85, &TCCMBook::AddResultCells, {{u"端子電壓 出力電壓", 6_pt}, u"切換裝置", u"充電裝置", u"結線接續"}); });
    AddGasLeakPanelPerformanceRows(); AddGasDetectorRow(); AddGasLeakAlarmPerformanceRows(); AddOverallTitle(); AddSimultaneousOperationRow();
    AddDetectionZoneAlarmRow(); AddOverallOperationRow(); AddRemarkMemo(10); AddInstrumentTable();
}

FIRE_CCM_FORM(11, TCCM11Frame);
