// The row builders of the extinguisher, signage, evacuation, lighting, smoke exhaust and summary forms, each alone. A row's builder is
// filled in (&TCCMPortableBook::Name) when the builder is written.
#include "buildertable.h"
#include "families/portable.h"

using formtest::TFamilyBuilderRow;

namespace {

// clang-format off
const TFamilyBuilderRow<TCCMPortableBook> kBuilders[] = {
    {"AddSignageResultHeader", 0, nullptr},
    {"AddEvacuationEquipmentHeader", 3, nullptr},
    {"AddEvacuationSurroundingsRows", 20, nullptr},
    {"AddEvacuationSignRow", 4, nullptr},
    {"AddEvacuationDeviceBodyRow", 4, nullptr},
    {"AddEvacuationAnchorRow", 4, nullptr},
    {"AddEvacuationStorageRow", 4, nullptr},
    {"AddDuctExteriorRow", 4, nullptr},
    {"AddSmokeFanExteriorRow", 4, nullptr},
    {"AddSmokeOutletRow", 4, nullptr},
    {"AddDuctPerformanceRows", 12, nullptr},
    {"AddSmokeFanPerformanceRows", 24, nullptr},
    {"AddStartStateRow", 4, nullptr},
    {"AddRotationDirectionRow", 4, nullptr},
};
// clang-format on

TEST(PortableBuilders, EachAloneMakesItsStatedCount)
{
    EXPECT_EQ(std::size(kBuilders), 14u);
    formtest::CheckFamilyBuilders<TCCMPortableBook>(kBuilders);
}

} // namespace
