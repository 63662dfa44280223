// The row builders of the hydrant, sprinkler, water-spray and foam forms, each alone. A row's builder is
// filled in (&TCCMHydrantSprinklerBook::Name) when the builder is written.
#include "buildertable.h"
#include "families/hydrantsprinkler.h"

using formtest::TFamilyBuilderRow;

namespace {

// clang-format off
const TFamilyBuilderRow<TCCMHydrantSprinklerBook> kHydrantSprinklerBuilders[] = {
    {"AddWaterSourceExteriorRows", 16, &TCCMHydrantSprinklerBook::AddWaterSourceExteriorRows},
    {"AddMotorControlPanelExteriorRows", 24, &TCCMHydrantSprinklerBook::AddMotorControlPanelExteriorRows},
    {"AddPressureStartSwitchRows", 8, &TCCMHydrantSprinklerBook::AddPressureStartSwitchRows},
    {"AddPrimingUnitExteriorRows", 8, &TCCMHydrantSprinklerBook::AddPrimingUnitExteriorRows},
    {"AddIndoorHydrantCabinetExteriorRows", 28, &TCCMHydrantSprinklerBook::AddIndoorHydrantCabinetExteriorRows},
    {"AddWaterSourcePerformanceRows", 16, &TCCMHydrantSprinklerBook::AddWaterSourcePerformanceRows},
    {"AddHydrantStartDevicePerformanceRows", 8, &TCCMHydrantSprinklerBook::AddHydrantStartDevicePerformanceRows},
    {"AddPumpUnitPerformanceRows", 48, &TCCMHydrantSprinklerBook::AddPumpUnitPerformanceRows},
    {"AddPipingPerformanceRows", 12, &TCCMHydrantSprinklerBook::AddPipingPerformanceRows},
    {"AddIndoorHydrantCabinetPerformanceRows", 16, &TCCMHydrantSprinklerBook::AddIndoorHydrantCabinetPerformanceRows},
    {"AddHydrantPumpOverallRows", 24, &TCCMHydrantSprinklerBook::AddHydrantPumpOverallRows},
    {"AddGravityTankOverallRows", 8, &TCCMHydrantSprinklerBook::AddGravityTankOverallRows},
    {"AddOutdoorHoseBoxExteriorRows", 24, &TCCMHydrantSprinklerBook::AddOutdoorHoseBoxExteriorRows},
    {"AddOutdoorHydrantCabinetPerformanceRows", 8, &TCCMHydrantSprinklerBook::AddOutdoorHydrantCabinetPerformanceRows},
    {"AddStartDeviceExteriorRows", 24, &TCCMHydrantSprinklerBook::AddStartDeviceExteriorRows},
    {"AddPipingAppearanceRows", 8, &TCCMHydrantSprinklerBook::AddPipingAppearanceRows},
    {"AddInletExteriorRows", 8, &TCCMHydrantSprinklerBook::AddInletExteriorRows},
    {"AddSprinklerHeadRows", 12, &TCCMHydrantSprinklerBook::AddSprinklerHeadRows},
    {"AddAlarmCheckValveExteriorRows", 12, &TCCMHydrantSprinklerBook::AddAlarmCheckValveExteriorRows},
    {"AddDelugeValveExteriorRow", 4, &TCCMHydrantSprinklerBook::AddDelugeValveExteriorRow},
    {"AddAuxiliaryHoseCabinetExteriorRows", 24, &TCCMHydrantSprinklerBook::AddAuxiliaryHoseCabinetExteriorRows},
    {"AddStartDevicePerformanceRows", 12, &TCCMHydrantSprinklerBook::AddStartDevicePerformanceRows},
    {"AddSprinklerPipingPerformanceRows", 16, &TCCMHydrantSprinklerBook::AddSprinklerPipingPerformanceRows},
    {"AddAlarmCheckValvePerformanceRows", 20, &TCCMHydrantSprinklerBook::AddAlarmCheckValvePerformanceRows},
    {"AddDelugeValvePerformanceRow", 4, &TCCMHydrantSprinklerBook::AddDelugeValvePerformanceRow},
    {"AddAuxiliaryHoseCabinetPerformanceRows", 8, &TCCMHydrantSprinklerBook::AddAuxiliaryHoseCabinetPerformanceRows},
    {"AddClosedSprinklerOverallRows", 28, &TCCMHydrantSprinklerBook::AddClosedSprinklerOverallRows},
    {"AddOpenSprinklerOverallRows", 28, &TCCMHydrantSprinklerBook::AddOpenSprinklerOverallRows},
    {"AddAuxiliaryHoseOverallRows", 40, &TCCMHydrantSprinklerBook::AddAuxiliaryHoseOverallRows},
    {"AddSprayNozzleRows", 12, &TCCMHydrantSprinklerBook::AddSprayNozzleRows},
    {"AddDrainageExteriorRows", 8, &TCCMHydrantSprinklerBook::AddDrainageExteriorRows},
    {"AddDrainagePerformanceRows", 8, &TCCMHydrantSprinklerBook::AddDrainagePerformanceRows},
    {"AddWaterSprayPumpOverallRows", 24, &TCCMHydrantSprinklerBook::AddWaterSprayPumpOverallRows},
    {"AddWaterSprayGravityTankOverallRows", 12, &TCCMHydrantSprinklerBook::AddWaterSprayGravityTankOverallRows},
    {"AddFoamTankExteriorRows", 16, &TCCMHydrantSprinklerBook::AddFoamTankExteriorRows},
    {"AddFoamMixerExteriorRow", 4, &TCCMHydrantSprinklerBook::AddFoamMixerExteriorRow},
    {"AddFoamOutletRows", 12, &TCCMHydrantSprinklerBook::AddFoamOutletRows},
    {"AddFoamHydrantCabinetExteriorRows", 24, &TCCMHydrantSprinklerBook::AddFoamHydrantCabinetExteriorRows},
    {"AddHighExpansionZoneExteriorRows", 8, &TCCMHydrantSprinklerBook::AddHighExpansionZoneExteriorRows},
    {"AddFoamTankPerformanceRows", 12, &TCCMHydrantSprinklerBook::AddFoamTankPerformanceRows},
    {"AddFoamMixerPerformanceRows", 8, &TCCMHydrantSprinklerBook::AddFoamMixerPerformanceRows},
    {"AddFoamHydrantCabinetPerformanceRows", 8, &TCCMHydrantSprinklerBook::AddFoamHydrantCabinetPerformanceRows},
    {"AddFoamAlarmCheckValvePerformanceRows", 16, &TCCMHydrantSprinklerBook::AddFoamAlarmCheckValvePerformanceRows},
    {"AddHighExpansionStopRow", 4, &TCCMHydrantSprinklerBook::AddHighExpansionStopRow},
    {"AddHighExpansionZonePerformanceRow", 4, &TCCMHydrantSprinklerBook::AddHighExpansionZonePerformanceRow},
    {"AddFixedFoamOverallRows", 36, &TCCMHydrantSprinklerBook::AddFixedFoamOverallRows},
    {"AddMobileFoamOverallRows", 28, &TCCMHydrantSprinklerBook::AddMobileFoamOverallRows},
};
// clang-format on

TEST(HydrantSprinklerBuilders, EachAloneMakesItsStatedCount)
{
    // kHydrantSprinklerBuilders must hold exactly 47 rows, which std::size computes from the
    // array's type at compile time, so adding a builder row means raising this number with it.
    // Each row runs independently on its own page, so the order of the hydrant, sprinkler,
    // water-spray and foam builders has no effect on either check. EXPECT_EQ records a mismatch
    // and carries on, so the check below still reports which individual builders produce the wrong
    // count.
    EXPECT_EQ(std::size(kHydrantSprinklerBuilders), 47u);
    // For each row with a Builder, CheckFamilyBuilders calls (b.*builder)() inside RunSteps on a
    // fresh TCCMHydrantSprinklerBook and expects the page's LastSeq to equal Count. For
    // AddPumpUnitPerformanceRows, the page starts with no numbered inputs and the builder's inputs
    // are numbered from 1, so the last must be 48. Border labels, shown with '-' in a trace, take
    // no number. AddDelugeValveExteriorRow and AddDelugeValvePerformanceRow must each reach
    // exactly 4. A row left with a null Builder would only be tallied and printed as pending,
    // never failed.
    formtest::CheckFamilyBuilders<TCCMHydrantSprinklerBook>(kHydrantSprinklerBuilders);
}

} // namespace
