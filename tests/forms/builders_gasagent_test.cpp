// The row builders of the carbon dioxide, dry powder and halon forms, each alone. A row's builder is
// filled in (&TCCMGasAgentBook::Name) when the builder is written.
#include "buildertable.h"
#include "families/gasagent.h"

using formtest::TFamilyBuilderRow;

namespace {

// clang-format off
const TFamilyBuilderRow<TCCMGasAgentBook> kGasAgentBuilders[] = {
    {"AddSelectorValveExteriorRows", 12, &TCCMGasAgentBook::AddSelectorValveExteriorRows},
    {"AddOperatingTubeExteriorRow", 4, &TCCMGasAgentBook::AddOperatingTubeExteriorRow},
    {"AddAlarmDeviceExteriorRow", 4, &TCCMGasAgentBook::AddAlarmDeviceExteriorRow},
    {"AddGasControlUnitExteriorRows", 24, &TCCMGasAgentBook::AddGasControlUnitExteriorRows},
    {"AddDischargeLampExteriorRow", 4, &TCCMGasAgentBook::AddDischargeLampExteriorRow},
    {"AddNozzleExteriorRows", 8, &TCCMGasAgentBook::AddNozzleExteriorRows},
    {"AddProtectedZoneExteriorRows", 8, &TCCMGasAgentBook::AddProtectedZoneExteriorRows},
    {"AddEmergencyPowerExteriorRows", 8, &TCCMGasAgentBook::AddEmergencyPowerExteriorRows},
    {"AddHoseReelExteriorRows", 8, &TCCMGasAgentBook::AddHoseReelExteriorRows},
    {"AddLampsAndSignsRow", 4, &TCCMGasAgentBook::AddLampsAndSignsRow},
    {"AddCarbonDioxideContainerRows", 32, &TCCMGasAgentBook::AddCarbonDioxideContainerRows},
    {"AddStartingGasContainerRows", 8, &TCCMGasAgentBook::AddStartingGasContainerRows},
    {"AddSelectorValvePerformanceRows", 12, &TCCMGasAgentBook::AddSelectorValvePerformanceRows},
    {"AddOperatingTubePerformanceRow", 4, &TCCMGasAgentBook::AddOperatingTubePerformanceRow},
    {"AddGasStartDevicePerformanceRows", 28, &TCCMGasAgentBook::AddGasStartDevicePerformanceRows},
    {"AddAlarmDevicePerformanceRows", 8, &TCCMGasAgentBook::AddAlarmDevicePerformanceRows},
    {"AddGasControlUnitPerformanceRows", 28, &TCCMGasAgentBook::AddGasControlUnitPerformanceRows},
    {"AddDischargeLampPerformanceRow", 4, &TCCMGasAgentBook::AddDischargeLampPerformanceRow},
    {"AddProtectedZonePerformanceRow", 4, &TCCMGasAgentBook::AddProtectedZonePerformanceRow},
    {"AddEmergencyPowerPerformanceRows", 16, &TCCMGasAgentBook::AddEmergencyPowerPerformanceRows},
    {"AddHoseReelPerformanceRows", 16, &TCCMGasAgentBook::AddHoseReelPerformanceRows},
    {"AddCarbonDioxideTotalFloodingRows", 24, &TCCMGasAgentBook::AddCarbonDioxideTotalFloodingRows},
    {"AddCarbonDioxideLocalApplicationRows", 12, &TCCMGasAgentBook::AddCarbonDioxideLocalApplicationRows},
    {"AddCarbonDioxideMobileRows", 8, &TCCMGasAgentBook::AddCarbonDioxideMobileRows},
    {"AddStoredPressureContainerExteriorRows", 24, &TCCMGasAgentBook::AddStoredPressureContainerExteriorRows},
    {"AddPressurisedContainerExteriorRows", 56, &TCCMGasAgentBook::AddPressurisedContainerExteriorRows},
    {"AddStartingGasContainerExteriorRows", 16, &TCCMGasAgentBook::AddStartingGasContainerExteriorRows},
    {"AddPowderStartDeviceExteriorRows", 20, &TCCMGasAgentBook::AddPowderStartDeviceExteriorRows},
    {"AddStoredPressureContainerPerformanceRows", 8, &TCCMGasAgentBook::AddStoredPressureContainerPerformanceRows},
    {"AddPressurisedContainerPerformanceRows", 36, &TCCMGasAgentBook::AddPressurisedContainerPerformanceRows},
    {"AddLocalApplicationOverallRows", 12, &TCCMGasAgentBook::AddLocalApplicationOverallRows},
    {"AddMobileOverallRow", 4, &TCCMGasAgentBook::AddMobileOverallRow},
    {"AddHalonStoredPressureExteriorRows", 24, &TCCMGasAgentBook::AddHalonStoredPressureExteriorRows},
    {"AddHalonPressurisedExteriorRows", 52, &TCCMGasAgentBook::AddHalonPressurisedExteriorRows},
    {"AddHalonStoredPressurePerformanceRows", 12, &TCCMGasAgentBook::AddHalonStoredPressurePerformanceRows},
    {"AddHalonPressurisedPerformanceRows", 32, &TCCMGasAgentBook::AddHalonPressurisedPerformanceRows},
    {"AddTotalFloodingOverallRows", 24, &TCCMGasAgentBook::AddTotalFloodingOverallRows},
};
// clang-format on

TEST(GasAgentBuilders, EachAloneMakesItsStatedCount)
{
    // The 37 must equal the number of rows in kGasAgentBuilders, which std::size reads from the
    // array type. Every Builder has type void (TCCMGasAgentBook::*)(), so only members taking no
    // arguments can be listed. Builders that need a height sit in the shared table of
    // builders_test.cpp, where each row is called through a std::function instead. Because
    // EXPECT_EQ does not end the test, a wrong total still lets the per-builder checks run and
    // report.
    EXPECT_EQ(std::size(kGasAgentBuilders), 37u);
    // The book type is written out because template argument deduction ignores the conversion from
    // a built-in array to std::span. Without it, CheckFamilyBuilders(kGasAgentBuilders) would not
    // compile. Each listed builder then runs alone on a fresh page.
    // AddPressurisedContainerExteriorRows must leave 56 as its last sequence number, and
    // AddMobileOverallRow must leave 4. A failure message carries the row's Name string, which is
    // separate text from the member pointer beside it, so the two are kept matching only by hand.
    formtest::CheckFamilyBuilders<TCCMGasAgentBook>(kGasAgentBuilders);
}

} // namespace
