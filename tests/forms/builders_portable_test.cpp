// The row builders of the extinguisher, signage, evacuation, lighting, smoke exhaust and summary forms, each alone. A
// row's builder is filled in (&TCCMPortableBook::Name) when the builder is written.
#include "buildertable.h"
#include "families/portable.h"

using formtest::TFamilyBuilderRow;

namespace {

// clang-format off
const TFamilyBuilderRow<TCCMPortableBook> kPortableBuilders[] = {
    {"AddSignageResultHeader", 0, &TCCMPortableBook::AddSignageResultHeader},
    {"AddEvacuationEquipmentHeader", 3, &TCCMPortableBook::AddEvacuationEquipmentHeader},
    {"AddEvacuationSurroundingsRows", 20, &TCCMPortableBook::AddEvacuationSurroundingsRows},
    {"AddEvacuationSignRow", 4, &TCCMPortableBook::AddEvacuationSignRow},
    {"AddEvacuationDeviceBodyRow", 4, &TCCMPortableBook::AddEvacuationDeviceBodyRow},
    {"AddEvacuationAnchorRow", 4, &TCCMPortableBook::AddEvacuationAnchorRow},
    {"AddEvacuationStorageRow", 4, &TCCMPortableBook::AddEvacuationStorageRow},
    {"AddDuctExteriorRow", 4, &TCCMPortableBook::AddDuctExteriorRow},
    {"AddSmokeFanExteriorRow", 4, &TCCMPortableBook::AddSmokeFanExteriorRow},
    {"AddSmokeOutletRow", 4, &TCCMPortableBook::AddSmokeOutletRow},
    {"AddDuctPerformanceRows", 12, &TCCMPortableBook::AddDuctPerformanceRows},
    {"AddSmokeFanPerformanceRows", 24, &TCCMPortableBook::AddSmokeFanPerformanceRows},
    {"AddStartStateRow", 4, &TCCMPortableBook::AddStartStateRow},
    {"AddRotationDirectionRow", 4, &TCCMPortableBook::AddRotationDirectionRow},
};
// clang-format on

TEST(PortableBuilders, EachAloneMakesItsStatedCount)
{
    EXPECT_EQ(std::size(kPortableBuilders), 14u);
    formtest::CheckFamilyBuilders<TCCMPortableBook>(kPortableBuilders);
}

} // namespace
