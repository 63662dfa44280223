// The row builders of the carbon dioxide, dry powder and halon forms, each alone. A row's builder is
// filled in (&TCCMGasAgentBook::Name) when the builder is written.
#include "buildertable.h"
#include "families/gasagent.h"

using formtest::TFamilyBuilderRow;

namespace {

// clang-format off
const TFamilyBuilderRow<TCCMGasAgentBook> kBuilders[] = {
    {"AddSelectorValveExteriorRows", 12, nullptr},
    {"AddOperatingTubeExteriorRow", 4, nullptr},
    {"AddAlarmDeviceExteriorRow", 4, nullptr},
    {"AddGasControlUnitExteriorRows", 24, nullptr},
    {"AddDischargeLampExteriorRow", 4, nullptr},
    {"AddNozzleExteriorRows", 8, nullptr},
    {"AddProtectedZoneExteriorRows", 8, nullptr},
    {"AddEmergencyPowerExteriorRows", 8, nullptr},
    {"AddHoseReelExteriorRows", 8, nullptr},
    {"AddLampsAndSignsRow", 4, nullptr},
    {"AddCarbonDioxideContainerRows", 32, nullptr},
    {"AddStartingGasContainerRows", 8, nullptr},
    {"AddSelectorValvePerformanceRows", 12, nullptr},
    {"AddOperatingTubePerformanceRow", 4, nullptr},
    {"AddGasStartDevicePerformanceRows", 28, nullptr},
    {"AddAlarmDevicePerformanceRows", 8, nullptr},
    {"AddGasControlUnitPerformanceRows", 28, nullptr},
    {"AddDischargeLampPerformanceRow", 4, nullptr},
    {"AddProtectedZonePerformanceRow", 4, nullptr},
    {"AddEmergencyPowerPerformanceRows", 16, nullptr},
    {"AddHoseReelPerformanceRows", 16, nullptr},
    {"AddCarbonDioxideTotalFloodingRows", 24, nullptr},
    {"AddCarbonDioxideLocalApplicationRows", 12, nullptr},
    {"AddCarbonDioxideMobileRows", 8, nullptr},
    {"AddStoredPressureContainerExteriorRows", 24, nullptr},
    {"AddPressurisedContainerExteriorRows", 56, nullptr},
    {"AddStartingGasContainerExteriorRows", 16, nullptr},
    {"AddPowderStartDeviceExteriorRows", 20, nullptr},
    {"AddStoredPressureContainerPerformanceRows", 8, nullptr},
    {"AddPressurisedContainerPerformanceRows", 36, nullptr},
    {"AddLocalApplicationOverallRows", 12, nullptr},
    {"AddMobileOverallRow", 4, nullptr},
    {"AddHalonStoredPressureExteriorRows", 24, nullptr},
    {"AddHalonPressurisedExteriorRows", 52, nullptr},
    {"AddHalonStoredPressurePerformanceRows", 12, nullptr},
    {"AddHalonPressurisedPerformanceRows", 32, nullptr},
    {"AddTotalFloodingOverallRows", 24, nullptr},
};
// clang-format on

TEST(GasAgentBuilders, EachAloneMakesItsStatedCount)
{
    EXPECT_EQ(std::size(kBuilders), 37u);
    formtest::CheckFamilyBuilders<TCCMGasAgentBook>(kBuilders);
}

} // namespace
