// libFuzzer target: the message decoder must refuse any body with DecodeError (never crash,
// hang or read out of bounds), and whatever it accepts must survive encoding unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/wire/message.h"

using namespace platform::wire;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> body(data, size);
    try {
        const Request request = decodeRequest(body);
        if (decodeRequest(encode(request)) != request)
            std::abort();
    } catch (const DecodeError &) {
    }
    try {
        const Response response = decodeResponse(body);
        if (decodeResponse(encode(response)) != response)
            std::abort();
    } catch (const DecodeError &) {
    }
    return 0;
}
