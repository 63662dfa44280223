// The row builders of the hydrant, sprinkler, water-spray and foam forms, each alone. A row's builder is
// filled in (&TCCMHydrantSprinklerBook::Name) when the builder is written.
#include "buildertable.h"
#include "families/hydrantsprinkler.h"

using formtest::TFamilyBuilderRow;

namespace {

// clang-format off
const TFamilyBuilderRow<TCCMHydrantSprinklerBook> kBuilders[] = {
    {"AddWaterSourceExteriorRows", 16, nullptr},
    {"AddMotorControlPanelExteriorRows", 24, nullptr},
    {"AddPressureStartSwitchRows", 8, nullptr},
    {"AddPrimingUnitExteriorRows", 8, nullptr},
    {"AddIndoorHydrantCabinetExteriorRows", 28, nullptr},
    {"AddWaterSourcePerformanceRows", 16, nullptr},
    {"AddHydrantStartDevicePerformanceRows", 8, nullptr},
    {"AddPumpUnitPerformanceRows", 48, nullptr},
    {"AddPipingPerformanceRows", 12, nullptr},
    {"AddIndoorHydrantCabinetPerformanceRows", 16, nullptr},
    {"AddHydrantPumpOverallRows", 24, nullptr},
    {"AddGravityTankOverallRows", 8, nullptr},
    {"AddOutdoorHoseBoxExteriorRows", 24, nullptr},
    {"AddOutdoorHydrantCabinetPerformanceRows", 8, nullptr},
    {"AddStartDeviceExteriorRows", 24, nullptr},
    {"AddPipingAppearanceRows", 8, nullptr},
    {"AddInletExteriorRows", 8, nullptr},
    {"AddSprinklerHeadRows", 12, nullptr},
    {"AddAlarmCheckValveExteriorRows", 12, nullptr},
    {"AddDelugeValveExteriorRow", 4, nullptr},
    {"AddAuxiliaryHoseCabinetExteriorRows", 24, nullptr},
    {"AddStartDevicePerformanceRows", 12, nullptr},
    {"AddSprinklerPipingPerformanceRows", 16, nullptr},
    {"AddAlarmCheckValvePerformanceRows", 20, nullptr},
    {"AddDelugeValvePerformanceRow", 4, nullptr},
    {"AddAuxiliaryHoseCabinetPerformanceRows", 8, nullptr},
    {"AddClosedSprinklerOverallRows", 28, nullptr},
    {"AddOpenSprinklerOverallRows", 28, nullptr},
    {"AddAuxiliaryHoseOverallRows", 40, nullptr},
    {"AddSprayNozzleRows", 12, nullptr},
    {"AddDrainageExteriorRows", 8, nullptr},
    {"AddDrainagePerformanceRows", 8, nullptr},
    {"AddWaterSprayPumpOverallRows", 24, nullptr},
    {"AddWaterSprayGravityTankOverallRows", 12, nullptr},
    {"AddFoamTankExteriorRows", 16, nullptr},
    {"AddFoamMixerExteriorRow", 4, nullptr},
    {"AddFoamOutletRows", 12, nullptr},
    {"AddFoamHydrantCabinetExteriorRows", 24, nullptr},
    {"AddHighExpansionZoneExteriorRows", 8, nullptr},
    {"AddFoamTankPerformanceRows", 12, nullptr},
    {"AddFoamMixerPerformanceRows", 8, nullptr},
    {"AddFoamHydrantCabinetPerformanceRows", 8, nullptr},
    {"AddFoamAlarmCheckValvePerformanceRows", 16, nullptr},
    {"AddHighExpansionStopRow", 4, nullptr},
    {"AddHighExpansionZonePerformanceRow", 4, nullptr},
    {"AddFixedFoamOverallRows", 36, nullptr},
    {"AddMobileFoamOverallRows", 28, nullptr},
};
// clang-format on

TEST(HydrantSprinklerBuilders, EachAloneMakesItsStatedCount)
{
    EXPECT_EQ(std::size(kBuilders), 47u);
    formtest::CheckFamilyBuilders<TCCMHydrantSprinklerBook>(kBuilders);
}

} // namespace
