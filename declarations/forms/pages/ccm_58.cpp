// Wiring check sheet "配 線 檢 查 表" with 22 equipment kinds (form 45 is the earlier one).
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/alarm.h"

class TCCM58Frame : public TCCMAlarmBook
{
public:
    using TCCMAlarmBook::TCCMAlarmBook;
    void CreateControls() override;
};

void TCCM58Frame::CreateControls()
{
    nMaxWidth() = 675;
    BorderLabel(675, 1, u"配 線 檢 查 表");
    BorderLabel(160, 9, u"消防安全設備種類");
    BorderScript2(515, 9, u"□室內消防栓設備    □室外消防栓設備    □自動撒水設備\n□水霧滅火設備      □泡沫滅火設備      □冷卻撒水設備\n□射水設備          □惰性氣體滅火設備  □簡易自動滅火設備\n□乾粉滅火設備      □鹵化烴滅火設備    □一一九火災通報裝置\n□火警自動警報設備\n□瓦斯漏氣火警自動警報設備              □緊急廣播設備\n□標示設備          □緊急照明設備      □連結送水管\n□消防專用蓄水池    □排煙設備          □緊急電源插座\n□無線電通信輔助設備");
    AddResultHeader(); AddExteriorTitle(); AddWiringExteriorRows(); AddPerformanceTitle(); AddInsulationResistanceRows(); AddRemarkMemo(14);
    AddInstrumentTable();
}

FIRE_CCM_FORM(58, TCCM58Frame);
