// libFuzzer target: the server's request scan. However a request's bytes are cut into pieces,
// scanning them as they come must find what one scan of them all finds (the same state, the
// same request in the same bytes, the same bytes behind it), never read out of bounds, and
// keep its own promises (a body within the limit, inside the request).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "requestscan.h"

using fireserver::RequestScan;

namespace {

constexpr std::size_t kMaxBody = 4096;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the sizes of the pieces, the rest is what arrives.
    const std::size_t step = std::size_t(data[0] % 16) + 1, every = std::size_t(data[1] % 7) + 1;
    const std::vector<std::uint8_t> input(data + 2, data + size);

    std::vector<std::uint8_t> whole = input;
    RequestScan once(kMaxBody);
    const RequestScan::Result a = once.scan(whole);

    std::vector<std::uint8_t> pieces;
    RequestScan bit(kMaxBody);
    std::size_t at = 0, n = 0;
    while (at < input.size()) {
        const std::size_t take = std::min(input.size() - at, ++n % every == 0 ? step * 37 : step);
        pieces.insert(pieces.end(), input.begin() + std::ptrdiff_t(at), input.begin() + std::ptrdiff_t(at + take));
        at += take;
        bit.scan(pieces);
        if (bit.finished())
            break;
    }
    if (at < input.size())
        pieces.insert(pieces.end(), input.begin() + std::ptrdiff_t(at), input.end());
    const RequestScan::Result b = bit.scan(pieces);

    check(a.state == b.state);
    if (a.state != RequestScan::State::Complete)
        return 0;
    check(a.length == b.length && a.bodyAt == b.bodyAt && a.bodyLength == b.bodyLength);
    check(a.bodyAt + a.bodyLength == a.length && a.length <= whole.size() && a.bodyLength <= kMaxBody);
    check(whole == pieces);
    // Scanning again changes nothing.
    const std::vector<std::uint8_t> before = whole;
    const RequestScan::Result again = once.scan(whole);
    check(again.state == a.state && again.length == a.length && whole == before);
    return 0;
}
