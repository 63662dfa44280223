/*
 * Both call overloads send the call through the shared BinMessage on the proxy's channel, then
 * hand the answer's out values to take, which picks the expected ones by name, checks each one's
 * type and ends the call with a transport failure when one is missing or mistyped. The binary
 * overload also asks invoke for one byte span per out value, and take reorders those spans to
 * follow `expected`.
 */
#include "platform/net/remoteproxy.h"

#include <algorithm>

namespace platform {

RemoteProxy::RemoteProxy(BinMessage &message, HttpChannel &channel, std::string library, std::string service)
    : message_(message), channel_(channel), library_(std::move(library)), service_(std::move(service))
{}

std::vector<wire::Value> RemoteProxy::call(std::string operation, wire::Params params,
                                           std::initializer_list<Out> expected)
{
    wire::Params out = message_.invoke(channel_, library_, service_, operation, std::move(params));
    return take(operation, out, expected, nullptr, nullptr);
}

std::vector<wire::Value> RemoteProxy::call(std::string operation, wire::Params params,
                                           std::initializer_list<Out> expected,
                                           std::vector<std::span<const std::uint8_t>> &binaries)
{
    // Filled by invoke with one span per out value, indexed like `out`, so take can find a value's
    // bytes by its position.
    std::vector<std::span<const std::uint8_t>> answered;
    wire::Params out = message_.invoke(channel_, library_, service_, operation, std::move(params), answered);
    return take(operation, out, expected, &answered, &binaries);
}

std::vector<wire::Value> RemoteProxy::take(const std::string &operation, wire::Params &out,
                                           std::initializer_list<Out> expected,
                                           const std::vector<std::span<const std::uint8_t>> *answered,
                                           std::vector<std::span<const std::uint8_t>> *binaries) const
{
    std::vector<wire::Value> values;
    values.reserve(expected.size());
    // Cleared first so that, on success, `binaries` holds exactly one entry per expected value and
    // nothing left from an earlier call.
    if (binaries)
        binaries->clear();
    for (const Out &o : expected) {
        // Matched by name only, with a linear search per expected value; when two out values share
        // a name, the first one is taken.
        auto it = std::find_if(out.begin(), out.end(), [&](const wire::Param &p) { return p.name == o.name; });
        if (it == out.end() || it->value.type() != o.type)
            failTransport(channel_.targetUrl().toStdString(),
                          "the answer to " + operation + " lacks \"" + o.name + "\" of type "
                              + std::string(wire::typeName(o.type)),
                          "伺服器的回應缺少必要的資料");
        if (binaries)
            binaries->push_back(answered ? (*answered)[std::size_t(it - out.begin())] : std::span<const std::uint8_t>());
        values.push_back(std::move(it->value));
    }
    return values;
}

} // namespace platform
