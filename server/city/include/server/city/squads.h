#pragma once

#include <span>
#include <string_view>

// The fire department's squads of 霽嶺市: one list for every module, so that a squad a filing
// names and the station a declaration names are the same, with the same telephone and
// address. Each module keeps the code it has always stored for a squad.
namespace fireserver::city {

struct Squad {
    std::string_view filingCode;      // S203 of the filing modules ("101")
    std::string_view declarationCode; // S103 of the declarations ("001")
    std::string_view name;
    std::string_view tel;
    std::string_view address;
};

// In code order (the same in both numberings).
std::span<const Squad> squads();

} // namespace fireserver::city
