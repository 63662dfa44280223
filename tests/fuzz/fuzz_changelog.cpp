// libFuzzer target: the data modules' change-log reader. Any packet is refused with
// DecodeError or the module's fault (never a crash, hang or read out of bounds), and a log it
// accepts keeps its promises: at most the row limit, every change id once.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <stdexcept>
#include <string>

#include "internal.h"
#include "platform/wire/message.h"

using namespace fireserver::providers::detail;

namespace {

constexpr std::size_t kLimit = 200;
constexpr std::size_t kNamed = 64;

struct ModuleFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::size_t count(const std::vector<Delta> &rows, std::set<int> &ids)
{
    std::size_t n = 0;
    for (const Delta &d : rows) {
        if (!ids.insert(d.id).second)
            std::abort();
        ++n;
        for (const auto &[name, nested] : d.nested)
            n += count(nested, ids);
    }
    return n;
}

} // namespace

// The module's faults, which the server answers as the call's failure.
[[noreturn]] void fireserver::providers::detail::fault(const char *, const std::string &message)
{
    throw ModuleFault(message);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        Holding holding(std::max<std::size_t>(size, 1 << 16), {});
        const std::vector<Delta> delta = readDelta(std::span(data, size), {kLimit, kNamed}, holding);
        std::set<int> ids;
        if (count(delta, ids) > kLimit)
            std::abort();
    } catch (const platform::wire::DecodeError &) {
    } catch (const ModuleFault &) {
    }
    try {
        readParams(std::span(data, size));
    } catch (const platform::wire::DecodeError &) {
    } catch (const ModuleFault &) {
    }
    return 0;
}
