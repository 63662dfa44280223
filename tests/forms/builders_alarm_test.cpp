// The row builders of the alarm and communication forms, each alone. A row's builder is
// filled in (&TCCMAlarmBook::Name) when the builder is written.
#include "buildertable.h"
#include "families/alarm.h"

using formtest::TFamilyBuilderRow;

namespace {

// clang-format off
const TFamilyBuilderRow<TCCMAlarmBook> kAlarmBuilders[] = {
    {"AddFireAlarmPanelHeader", 3, &TCCMAlarmBook::AddFireAlarmPanelHeader},
    {"AddStandbyPowerExteriorRows", 8, &TCCMAlarmBook::AddStandbyPowerExteriorRows},
    {"AddAlarmPanelExteriorRows", 28, &TCCMAlarmBook::AddAlarmPanelExteriorRows},
    {"AddDetectorExteriorRows", 20, &TCCMAlarmBook::AddDetectorExteriorRows},
    {"AddManualCallPointExteriorRows", 8, &TCCMAlarmBook::AddManualCallPointExteriorRows},
    {"AddSounderExteriorRows", 8, &TCCMAlarmBook::AddSounderExteriorRows},
    {"AddStandbyPowerPerformanceRows", 16, &TCCMAlarmBook::AddStandbyPowerPerformanceRows},
    {"AddAlarmPanelPerformanceRows", 40, &TCCMAlarmBook::AddAlarmPanelPerformanceRows},
    {"AddDetectorPerformanceRows", 48, &TCCMAlarmBook::AddDetectorPerformanceRows},
    {"AddManualCallPointPerformanceRow", 4, &TCCMAlarmBook::AddManualCallPointPerformanceRow},
    {"AddSounderPerformanceRows", 8, &TCCMAlarmBook::AddSounderPerformanceRows},
    {"AddAccumulationRow", 4, &TCCMAlarmBook::AddAccumulationRow},
    {"AddTwoSignalRow", 4, &TCCMAlarmBook::AddTwoSignalRow},
    {"AddSimultaneousOperationRow", 4, &TCCMAlarmBook::AddSimultaneousOperationRow},
    {"AddSmokeDetectorSensitivityRow", 4, &TCCMAlarmBook::AddSmokeDetectorSensitivityRow},
    {"AddLocalSounderPressureRow", 4, &TCCMAlarmBook::AddLocalSounderPressureRow},
    {"AddOverallOperationRow", 4, &TCCMAlarmBook::AddOverallOperationRow},
    {"AddGasLeakPanelHeader", 4, &TCCMAlarmBook::AddGasLeakPanelHeader},
    {"AddGasLeakPanelExteriorRows", 28, &TCCMAlarmBook::AddGasLeakPanelExteriorRows},
    {"AddGasLeakAlarmExteriorRows", 12, &TCCMAlarmBook::AddGasLeakAlarmExteriorRows},
    {"AddGasLeakPanelPerformanceRows", 44, &TCCMAlarmBook::AddGasLeakPanelPerformanceRows},
    {"AddGasDetectorRow", 4, &TCCMAlarmBook::AddGasDetectorRow},
    {"AddGasLeakAlarmPerformanceRows", 12, &TCCMAlarmBook::AddGasLeakAlarmPerformanceRows},
    {"AddDetectionZoneAlarmRow", 4, &TCCMAlarmBook::AddDetectionZoneAlarmRow},
    {"AddBroadcastEquipmentHeader", 4, &TCCMAlarmBook::AddBroadcastEquipmentHeader},
    {"AddBroadcastPowerExteriorRows", 8, &TCCMAlarmBook::AddBroadcastPowerExteriorRows},
    {"AddBroadcastAmplifierExteriorRows", 28, &TCCMAlarmBook::AddBroadcastAmplifierExteriorRows},
    {"AddBroadcastStartDeviceExteriorRows", 8, &TCCMAlarmBook::AddBroadcastStartDeviceExteriorRows},
    {"AddSpeakerExteriorRows", 8, &TCCMAlarmBook::AddSpeakerExteriorRows},
    {"AddIndicatorLampRow", 4, &TCCMAlarmBook::AddIndicatorLampRow},
    {"AddBroadcastPowerPerformanceRows", 16, &TCCMAlarmBook::AddBroadcastPowerPerformanceRows},
    {"AddBroadcastAmplifierPerformanceRows", 52, &TCCMAlarmBook::AddBroadcastAmplifierPerformanceRows},
    {"AddBroadcastStartDevicePerformanceRows", 12, &TCCMAlarmBook::AddBroadcastStartDevicePerformanceRows},
    {"AddSpeakerPerformanceRows", 12, &TCCMAlarmBook::AddSpeakerPerformanceRows},
    {"AddSpeakerPressureRow", 4, &TCCMAlarmBook::AddSpeakerPressureRow},
    {"AddRadioEquipmentHeader", 6, &TCCMAlarmBook::AddRadioEquipmentHeader},
    {"AddRadioProtectiveBoxRows", 12, &TCCMAlarmBook::AddRadioProtectiveBoxRows},
    {"AddRadioConnectorExteriorRow", 4, &TCCMAlarmBook::AddRadioConnectorExteriorRow},
    {"AddAmplifierExteriorRow", 4, &TCCMAlarmBook::AddAmplifierExteriorRow},
    {"AddDistributorExteriorRow", 4, &TCCMAlarmBook::AddDistributorExteriorRow},
    {"AddAntennaExteriorRow", 4, &TCCMAlarmBook::AddAntennaExteriorRow},
    {"AddLeakyCableRows", 16, &TCCMAlarmBook::AddLeakyCableRows},
    {"AddRadioConnectorPerformanceRow", 4, &TCCMAlarmBook::AddRadioConnectorPerformanceRow},
    {"AddOutletProtectiveBoxRows", 8, &TCCMAlarmBook::AddOutletProtectiveBoxRows},
    {"AddSocketConnectorRow", 4, &TCCMAlarmBook::AddSocketConnectorRow},
    {"AddOutletSwitchExteriorRow", 4, &TCCMAlarmBook::AddOutletSwitchExteriorRow},
    {"AddSocketPerformanceRow", 4, &TCCMAlarmBook::AddSocketPerformanceRow},
    {"AddOutletSwitchPerformanceRow", 4, &TCCMAlarmBook::AddOutletSwitchPerformanceRow},
    {"AddTerminalVoltageRows", 8, &TCCMAlarmBook::AddTerminalVoltageRows},
    {"AddPhaseRotationRow", 4, &TCCMAlarmBook::AddPhaseRotationRow},
    {"AddWiringExteriorRows", 16, &TCCMAlarmBook::AddWiringExteriorRows},
    {"AddInsulationResistanceRows", 16, &TCCMAlarmBook::AddInsulationResistanceRows},
};
// clang-format on

TEST(AlarmBuilders, EachAloneMakesItsStatedCount)
{
    // std::size of a built-in array is its row count, fixed at compile time, so this fails
    // whenever a row is added to or dropped from kAlarmBuilders without this number changing with
    // it. It is an EXPECT, not an ASSERT, so a wrong total is reported and every builder below is
    // still checked. Row order matters to neither check, since no row's result depends on another
    // row. Most counts here are multiples of four, but the headers are not always:
    // AddFireAlarmPanelHeader states 3 and AddRadioEquipmentHeader 6.
    EXPECT_EQ(std::size(kAlarmBuilders), 52u);
    // CheckFamilyBuilders runs every row whose Builder is set on its own fresh page and compares
    // that page's LastSeq, the highest sequence number given to an input control, with Count. For
    // example AddFireAlarmPanelHeader must end at 3 and AddDetectorPerformanceRows at 48. Labels
    // take no number, so they never add to a count. Because each builder starts from an empty
    // page, a builder that leaves the cursor mid-line cannot shift the next row's numbers. A row
    // with a null Builder would be skipped, counted as pending and printed to standard output
    // without failing the test, and its Count would go unchecked.
    formtest::CheckFamilyBuilders<TCCMAlarmBook>(kAlarmBuilders);
}

} // namespace
