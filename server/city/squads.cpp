#include "server/city/squads.h"

namespace fireserver::city {
namespace {

// One squad for each district of the city.
constexpr Squad kSquads[] = {
    {"101", "001", "雲岫分隊", "27551190", "霽嶺市雲岫區雲岫路100號"},
    {"102", "002", "北湖分隊", "27552119", "霽嶺市北湖區北湖路21號"},
    {"103", "003", "加禾分隊", "27553119", "霽嶺市加禾區加禾路3號"},
    {"104", "004", "包山分隊", "27554119", "霽嶺市包山區包山路48號"},
    {"105", "005", "東興分隊", "27555119", "霽嶺市東興區東興路5號"},
    {"106", "006", "翠峰分隊", "27556119", "霽嶺市翠峰區翠峰路66號"},
};

} // namespace

std::span<const Squad> squads()
{
    return kSquads;
}

} // namespace fireserver::city
