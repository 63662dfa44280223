// The row builders of the standpipe, water tank, cooling sprinkler, water cannon and mains-fed sprinkler forms, each
// alone. A row's builder is filled in (&TCCMStandpipeTankBook::Name) when the builder is written.
#include "buildertable.h"
#include "families/standpipetank.h"

using formtest::TFamilyBuilderRow;

namespace {

// clang-format off
const TFamilyBuilderRow<TCCMStandpipeTankBook> kStandpipeTankBuilders[] = {
    {"AddStandpipeInletExteriorRows", 8, &TCCMStandpipeTankBook::AddStandpipeInletExteriorRows},
    {"AddStandpipeHoseBoxExteriorRows", 20, &TCCMStandpipeTankBook::AddStandpipeHoseBoxExteriorRows},
    {"AddStandpipeStartDeviceExteriorRow", 4, &TCCMStandpipeTankBook::AddStandpipeStartDeviceExteriorRow},
    {"AddStandpipePrimingExteriorRows", 8, &TCCMStandpipeTankBook::AddStandpipePrimingExteriorRows},
    {"AddRelayTankExteriorRows", 12, &TCCMStandpipeTankBook::AddRelayTankExteriorRows},
    {"AddStandpipeHoseBoxPerformanceRows", 8, &TCCMStandpipeTankBook::AddStandpipeHoseBoxPerformanceRows},
    {"AddStandpipeStartDevicePerformanceRow", 4, &TCCMStandpipeTankBook::AddStandpipeStartDevicePerformanceRow},
    {"AddStandpipePumpPerformanceRows", 36, &TCCMStandpipeTankBook::AddStandpipePumpPerformanceRows},
    {"AddStandpipePrimingPerformanceRows", 12, &TCCMStandpipeTankBook::AddStandpipePrimingPerformanceRows},
    {"AddRelayTankPerformanceRows", 16, &TCCMStandpipeTankBook::AddRelayTankPerformanceRows},
    {"AddStandpipePipingPerformanceRow", 4, &TCCMStandpipeTankBook::AddStandpipePipingPerformanceRow},
    {"AddStandpipePumpOverallRow", 4, &TCCMStandpipeTankBook::AddStandpipePumpOverallRow},
    {"AddShutOffPressureRow", 4, &TCCMStandpipeTankBook::AddShutOffPressureRow},
    {"AddWaterTankPipingRows", 12, &TCCMStandpipeTankBook::AddWaterTankPipingRows},
    {"AddWaterTankPumpOverallRows", 20, &TCCMStandpipeTankBook::AddWaterTankPumpOverallRows},
};
// clang-format on

TEST(StandpipeTankBuilders, EachAloneMakesItsStatedCount)
{
    // The standpipe and water-tank table has 15 rows, counted by std::size from the array type, so
    // this fails when a row is added or removed without updating the number.
    EXPECT_EQ(std::size(kStandpipeTankBuilders), 15u);
    // Each row runs alone on a fresh TCCMStandpipeTankBook page. AddStandpipePumpPerformanceRows
    // must end on sequence number 36, and AddShutOffPressureRow on 4. The explicit template
    // argument is needed because the array only converts to the std::span parameter once Book is
    // known. Rows whose Builder is null are skipped and reported as pending rather than failed.
    formtest::CheckFamilyBuilders<TCCMStandpipeTankBook>(kStandpipeTankBuilders);
}

} // namespace
