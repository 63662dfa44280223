#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The smart-card service, one call per PC/SC function the client uses, with the service's
// own result codes. The real variant goes to pcscd through pcsc-lite; the stub variant
// serves readers and cards made in memory, for tests that need no daemon.
namespace platform::pcsc {

using Result = std::int64_t;
using Context = std::intptr_t;
using Card = std::intptr_t;
using Bytes = std::vector<std::uint8_t>;

// The PC/SC result codes the client and its tests meet (same values as WinSCard).
inline constexpr Result kSuccess = 0;
inline constexpr Result kInsufficientBuffer = 0x80100008;
inline constexpr Result kUnknownReader = 0x80100009;
inline constexpr Result kNoSmartcard = 0x8010000C;
inline constexpr Result kNoService = 0x8010001D;
inline constexpr Result kNoReadersAvailable = 0x8010002E;
inline constexpr Result kCommError = 0x80100013;

// Bit values of the protocols, as PC/SC defines them.
inline constexpr std::uint32_t kProtocolT0 = 1;
inline constexpr std::uint32_t kProtocolT1 = 2;

class Service
{
public:
    virtual ~Service() = default;

    // A context in the user's scope.
    virtual Result establishContext(Context &context) = 0;
    virtual Result releaseContext(Context context) = 0;
    // The reader names as one UTF-8 multi-string (names ended by NUL, the list by a second
    // NUL). With no buffer only the length in bytes is returned.
    virtual Result listReaders(Context context, char *buffer, std::uint32_t &length) = 0;
    // Shared access, T=1 preferred; `active` receives the protocol in use.
    virtual Result connect(Context context, const std::string &reader, Card &card, std::uint32_t &active) = 0;
    // One command; `received` is the reply buffer's capacity on entry, the reply's length after.
    virtual Result transmit(Card card, std::uint32_t protocol, const std::uint8_t *command, std::size_t length,
                            std::uint8_t *reply, std::size_t &received) = 0;
    // Ends the connection leaving the card as it is (no reset).
    virtual Result disconnect(Card card) = 0;
};

// pcsc-lite.
std::unique_ptr<Service> systemService();

// In-memory readers. A card is a function from command to reply (status word included);
// a reader without a card refuses connections with kNoSmartcard.
class StubService final : public Service
{
public:
    using CardFunction = std::function<Bytes(const Bytes &command)>;

    void addReader(const std::string &name, CardFunction card = {});
    void failEstablish(Result result) { establishResult_ = result; }
    // Every command sent, in order, with the reader it went to.
    const std::vector<std::pair<std::string, Bytes>> &log() const { return log_; }
    int openConnections() const { return int(connections_.size()); }
    int openContexts() const { return contexts_; }

    Result establishContext(Context &context) override;
    Result releaseContext(Context context) override;
    Result listReaders(Context context, char *buffer, std::uint32_t &length) override;
    Result connect(Context context, const std::string &reader, Card &card, std::uint32_t &active) override;
    Result transmit(Card card, std::uint32_t protocol, const std::uint8_t *command, std::size_t length,
                    std::uint8_t *reply, std::size_t &received) override;
    Result disconnect(Card card) override;

private:
    std::vector<std::pair<std::string, CardFunction>> readers_;
    std::map<Card, std::size_t> connections_; // card handle -> reader index
    std::vector<std::pair<std::string, Bytes>> log_;
    Result establishResult_ = kSuccess;
    Card nextCard_ = 1;
    int contexts_ = 0;
};

} // namespace platform::pcsc
