// The row builders of the alarm and communication forms, each alone. A row's builder is
// filled in (&TCCMAlarmBook::Name) when the builder is written.
#include "buildertable.h"
#include "families/alarm.h"

using formtest::TFamilyBuilderRow;

namespace {

// clang-format off
const TFamilyBuilderRow<TCCMAlarmBook> kBuilders[] = {
    {"AddFireAlarmPanelHeader", 3, nullptr},
    {"AddStandbyPowerExteriorRows", 8, nullptr},
    {"AddAlarmPanelExteriorRows", 28, nullptr},
    {"AddDetectorExteriorRows", 20, nullptr},
    {"AddManualCallPointExteriorRows", 8, nullptr},
    {"AddSounderExteriorRows", 8, nullptr},
    {"AddStandbyPowerPerformanceRows", 16, nullptr},
    {"AddAlarmPanelPerformanceRows", 40, nullptr},
    {"AddDetectorPerformanceRows", 48, nullptr},
    {"AddManualCallPointPerformanceRow", 4, nullptr},
    {"AddSounderPerformanceRows", 8, nullptr},
    {"AddAccumulationRow", 4, nullptr},
    {"AddTwoSignalRow", 4, nullptr},
    {"AddSimultaneousOperationRow", 4, nullptr},
    {"AddSmokeDetectorSensitivityRow", 4, nullptr},
    {"AddLocalSounderPressureRow", 4, nullptr},
    {"AddOverallOperationRow", 4, nullptr},
    {"AddGasLeakPanelHeader", 4, nullptr},
    {"AddGasLeakPanelExteriorRows", 28, nullptr},
    {"AddGasLeakAlarmExteriorRows", 12, nullptr},
    {"AddGasLeakPanelPerformanceRows", 44, nullptr},
    {"AddGasDetectorRow", 4, nullptr},
    {"AddGasLeakAlarmPerformanceRows", 12, nullptr},
    {"AddDetectionZoneAlarmRow", 4, nullptr},
    {"AddBroadcastEquipmentHeader", 4, nullptr},
    {"AddBroadcastPowerExteriorRows", 8, nullptr},
    {"AddBroadcastAmplifierExteriorRows", 28, nullptr},
    {"AddBroadcastStartDeviceExteriorRows", 8, nullptr},
    {"AddSpeakerExteriorRows", 8, nullptr},
    {"AddIndicatorLampRow", 4, nullptr},
    {"AddBroadcastPowerPerformanceRows", 16, nullptr},
    {"AddBroadcastAmplifierPerformanceRows", 52, nullptr},
    {"AddBroadcastStartDevicePerformanceRows", 12, nullptr},
    {"AddSpeakerPerformanceRows", 12, nullptr},
    {"AddSpeakerPressureRow", 4, nullptr},
    {"AddRadioEquipmentHeader", 6, nullptr},
    {"AddRadioProtectiveBoxRows", 12, nullptr},
    {"AddRadioConnectorExteriorRow", 4, nullptr},
    {"AddAmplifierExteriorRow", 4, nullptr},
    {"AddDistributorExteriorRow", 4, nullptr},
    {"AddAntennaExteriorRow", 4, nullptr},
    {"AddLeakyCableRows", 16, nullptr},
    {"AddRadioConnectorPerformanceRow", 4, nullptr},
    {"AddOutletProtectiveBoxRows", 8, nullptr},
    {"AddSocketConnectorRow", 4, nullptr},
    {"AddOutletSwitchExteriorRow", 4, nullptr},
    {"AddSocketPerformanceRow", 4, nullptr},
    {"AddOutletSwitchPerformanceRow", 4, nullptr},
    {"AddTerminalVoltageRows", 8, nullptr},
    {"AddPhaseRotationRow", 4, nullptr},
    {"AddWiringExteriorRows", 16, nullptr},
    {"AddInsulationResistanceRows", 16, nullptr},
};
// clang-format on

TEST(AlarmBuilders, EachAloneMakesItsStatedCount)
{
    EXPECT_EQ(std::size(kBuilders), 52u);
    formtest::CheckFamilyBuilders<TCCMAlarmBook>(kBuilders);
}

} // namespace
