#pragma once

// The filing modules the family's typed suites run over, in the menu's order: the one list.
// A module has an entry in each of the suites' two tables, filingmodules.h (its data sets,
// server module and demo data) and tests/filingsui/moduletraits.h (its windows, naming the
// first as its `Data`); its row below names the second. The tests link every listed module
// through fire_test_filing_modules (CMakeLists.txt beside this file). A typed suite takes the
// list as it is (`filingmodules::FilingModules` for the server-side suites,
// `filingui::AllModules` for the window suites) or the part of it a value of the traits picks
// (`Only<Keep, List>`), never a list of its own.

#include <tuple>
#include <type_traits>
#include <utility>

#include "filingmodules.h"
#include "tests/fifthmodule/cxmtraits.h"
#include "tests/filingsui/moduletraits.h"

namespace filingmodules {

using ModuleList = ::testing::Types<filingui::FirePrevention, filingui::PublicHazard, filingui::HighPressureGas,
                                    filingui::ExistingLegal, filingui::FifthModule>;

namespace list {

template <class... M>
::testing::Types<M...> types(std::tuple<M...>);

template <template <class> class Keep, class List>
struct Only;
template <template <class> class Keep, class... M>
struct Only<Keep, ::testing::Types<M...>> {
    using type = decltype(types(
        std::tuple_cat(std::declval<std::conditional_t<Keep<M>::value, std::tuple<M>, std::tuple<>>>()...)));
};

template <class List>
struct DataOf;
template <class... M>
struct DataOf<::testing::Types<M...>> {
    using type = ::testing::Types<typename M::Data...>;
};

} // namespace list

// The rows of `List` whose traits `Keep<M>::value` holds for.
template <template <class> class Keep, class List = ModuleList>
using Only = typename list::Only<Keep, List>::type;
// The rows' entries in the server-side table.
template <class List>
using DataOf = typename list::DataOf<List>::type;

// The hazardous-materials modules (every module but fire prevention).
template <class M>
struct Hazardous : std::bool_constant<M::Data::hazardous> {};
// The modules whose name filter starts with "TEST" in the diagnostic mode.
template <class M>
struct TestNamed : std::bool_constant<M::testName != nullptr> {};

using FilingModules = DataOf<ModuleList>;
using HazardModules = DataOf<Only<Hazardous>>;

} // namespace filingmodules

namespace filingui {

// Every filing module's window, and the hazardous-materials modules' windows.
using AllModules = filingmodules::ModuleList;
using HazardModules = filingmodules::Only<filingmodules::Hazardous>;

} // namespace filingui
