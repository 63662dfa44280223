// Dry powder extinguishing equipment check sheet "乾 粉 滅 火 設 備", with the zone-name and
// method line above the title as on the carbon dioxide sheet.
// clang-format off
#include "declarations/forms/ccmregistry.h"
#include "families/gasagent.h"

// Reuses the gas-agent book's constructors and overrides only CreateControls, as each page frame
// in this set does.
class TCCM08Frame : public TCCMGasAgentBook
{
public:
    using TCCMGasAgentBook::TCCMGasAgentBook;
    void CreateControls() override;
};

void TCCM08Frame::CreateControls()
{
    nMaxWidth() = 675;
    // Indents the zone-name and method line by 200, and LineFeed(1) ends that line so the
    // full-width title gets a row of its own.
    OffSet(200, 0);
    Script(999, 999, u"區劃名稱:              設備方式:#全區##局部##移動#"); LineFeed(1);
    // Sections keep one order: exterior, then performance, then overall, each title before its
    // rows, and finally the remark memo and instrument table.
    BorderLabel(675, 1, u"乾 粉 滅 火 設 備"); AddResultHeader(); AddExteriorTitle(); AddStoredPressureContainerExteriorRows(); AddPressurisedContainerExteriorRows();
    AddStartingGasContainerExteriorRows(); AddSelectorValveExteriorRows(); AddOperatingTubeExteriorRow(); AddPowderStartDeviceExteriorRows();
    AddAlarmDeviceExteriorRow(); AddGasControlUnitExteriorRows(); AddPipingExteriorRow(); AddDischargeLampExteriorRow(); AddNozzleExteriorRows();
    AddProtectedZoneExteriorRows(); AddEmergencyPowerExteriorRows(); AddHoseReelExteriorRows(); AddLampsAndSignsRow(); AddPerformanceTitle();
    AddStoredPressureContainerPerformanceRows(); AddPressurisedContainerPerformanceRows(); AddStartingGasContainerRows(); AddSelectorValvePerformanceRows();
    AddOperatingTubePerformanceRow(); AddGasStartDevicePerformanceRows(); AddAlarmDevicePerformanceRows(); AddGasControlUnitPerformanceRows();
    AddDischargeLampPerformanceRow(); AddProtectedZonePerformanceRow(); AddEmergencyPowerPerformanceRows(); AddHoseReelPerformanceRows();
    AddSeismicMeasuresRow(); AddOverallTitle();
    // The total-flooding block is written out here rather than through a helper, as form 9 uses: a
    // 25-wide caption beside six 135-wide rows. 25 + 135 = 160, which matches the BorderLabel(160,
    // 1) rows, and the two long captions drop to 10 pt.
    Group(25, 6, u"全區放射方式", [&] { Rows(135, &TCCMBook::AddResultCells, {u"警報方式", u"遲延裝置", {u"開口部自動關閉裝置", 10_pt}, {u"啟動裝置及選擇閥", 10_pt}, u"試驗氣體有無洩漏", u"放射表示燈 "}); });
    AddLocalApplicationOverallRows(); AddMobileOverallRow(); AddRemarkMemo(10); AddInstrumentTable();
}

// Pairs 8 with this frame, as each page file here does with the number in its own name.
FIRE_CCM_FORM(8, TCCM08Frame);
