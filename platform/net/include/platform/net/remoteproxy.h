#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"

namespace platform {

// Base of the typed service proxies: one call per method, on a message and a channel
// that the caller owns and keeps alive for as long as the proxy.
class RemoteProxy
{
public:
    RemoteProxy(BinMessage &message, HttpChannel &channel, std::string library, std::string service);
    virtual ~RemoteProxy() = default;

    const std::string &interfaceName() const { return service_; }
    const std::string &libraryName() const { return library_; }
    BinMessage &message() const { return message_; }
    HttpChannel &channel() const { return channel_; }

protected:
    struct Out {
        const char *name;
        wire::Type type;
    };
    // Sends the call and returns the out values named in `expected`, in that order.
    // An answer that lacks one or types it otherwise is a TransportError.
    std::vector<wire::Value> call(std::string operation, wire::Params params, std::initializer_list<Out> expected = {});
    // The same, with the bytes of binary out values left in the channel's answer: such a value
    // comes back empty and its bytes are in `binaries`, in the order of `expected` (valid until
    // the channel's next call).
    std::vector<wire::Value> call(std::string operation, wire::Params params, std::initializer_list<Out> expected,
                                  std::vector<std::span<const std::uint8_t>> &binaries);

private:
    std::vector<wire::Value> take(const std::string &operation, wire::Params &out, std::initializer_list<Out> expected,
                                  const std::vector<std::span<const std::uint8_t>> *answered,
                                  std::vector<std::span<const std::uint8_t>> *binaries) const;

    BinMessage &message_;
    HttpChannel &channel_;
    std::string library_;
    std::string service_;
};

} // namespace platform
