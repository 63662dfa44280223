// The row builders of the standpipe, water tank, cooling sprinkler, water cannon and mains-fed sprinkler forms, each alone. A row's builder is
// filled in (&TCCMStandpipeTankBook::Name) when the builder is written.
#include "buildertable.h"
#include "families/standpipetank.h"

using formtest::TFamilyBuilderRow;

namespace {

// clang-format off
const TFamilyBuilderRow<TCCMStandpipeTankBook> kBuilders[] = {
    {"AddStandpipeInletExteriorRows", 8, nullptr},
    {"AddStandpipeHoseBoxExteriorRows", 20, nullptr},
    {"AddStandpipeStartDeviceExteriorRow", 4, nullptr},
    {"AddStandpipePrimingExteriorRows", 8, nullptr},
    {"AddRelayTankExteriorRows", 12, nullptr},
    {"AddStandpipeHoseBoxPerformanceRows", 8, nullptr},
    {"AddStandpipeStartDevicePerformanceRow", 4, nullptr},
    {"AddStandpipePumpPerformanceRows", 36, nullptr},
    {"AddStandpipePrimingPerformanceRows", 12, nullptr},
    {"AddRelayTankPerformanceRows", 16, nullptr},
    {"AddStandpipePipingPerformanceRow", 4, nullptr},
    {"AddStandpipePumpOverallRow", 4, nullptr},
    {"AddShutOffPressureRow", 4, nullptr},
    {"AddWaterTankPipingRows", 12, nullptr},
    {"AddWaterTankPumpOverallRows", 20, nullptr},
};
// clang-format on

TEST(StandpipeTankBuilders, EachAloneMakesItsStatedCount)
{
    EXPECT_EQ(std::size(kBuilders), 15u);
    formtest::CheckFamilyBuilders<TCCMStandpipeTankBook>(kBuilders);
}

} // namespace
