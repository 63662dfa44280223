// Wiring check sheet "配 線 檢 查 表", the version with 19 equipment kinds (form 58 is the later one).
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/alarm.h"

class TCCM45Frame : public TCCMAlarmBook
{
public:
    using TCCMAlarmBook::TCCMAlarmBook;
    void CreateControls() override;
};

void TCCM45Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"配 線 檢 查 表");
    BorderLabel(160, 7, u"消防安全設備種類");
    BorderScript(515, 7, u"#室內消防栓設備#　　#室外消防栓設備#　　#自動撒水設備#\n#水霧滅火設備#　　　#泡沫滅火設備#　　　#冷卻撒水設備#\n#射水設備#　　　　　#二氧化碳滅火設備#　#乾粉滅火設備#\n#火警自動警報設備#　#瓦斯漏氣火警自動警報設備#\n#緊急廣播設備#　　　#標示設備#　　　　　#緊急照明設備#\n#連結送水管#　　　　#消防專用蓄水池#　　#排煙設備#\n#緊急電源插座#　　　#無線電通信輔助設備#");
    AddResultHeader(); AddExteriorTitle(); AddWiringExteriorRows(); AddPerformanceTitle(); AddInsulationResistanceRows(); AddRemarkMemo(16);
    AddInstrumentTable();
}

FIRE_CCM_FORM(45, TCCM45Frame);
