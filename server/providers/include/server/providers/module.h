#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "server/providers/declaration.h"

namespace fireserver {
class Server;
}

namespace fireserver::providers {

inline constexpr const char *kConditionRejectedClass = "EConditionRejected";
inline constexpr const char *kUnknownProviderClass = "EUnknownProvider";
inline constexpr const char *kChangedByOtherUser = "資料已被其他使用者修改或刪除";

// A remote data module of the reference server: its declared providers answer the
// operations "Open" and "Apply" of the data-module library on the business address, for
// logged-in sessions only (docs/protocol.md). Construct it, add its providers, then start
// the server. Rows are always limited to the session's user.
class DataModule
{
public:
    DataModule(Server &server, std::string name, Limits limits = {});
    ~DataModule();
    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;

    const std::string &name() const;
    // Checks the declaration (keys, links and parameters name real columns) and adds it.
    void add(Provider provider);
    void addOrphanRule(OrphanRule rule);

    // Removes the orphaned contents of every rule that were stored more than `age` before
    // `now`; returns how many rows went. Modules run it when the server starts.
    std::size_t sweepOrphans(std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
                             std::chrono::hours age = std::chrono::hours(24)) const;

    // A fault for tests of the clients' failure paths: the next apply of `provider` that
    // carries a change is refused row by row and writes nothing.
    void refuseNextChange(const std::string &provider);

    // The server's own work without the wire, for benchmarks and tests: the answer packet of
    // an open (parameters as the client encodes them) and of an apply (whose memory no
    // request's budget bounds here). Throw ServiceFault.
    std::vector<std::uint8_t> open(const std::string &userId, const std::string &provider,
                                   std::span<const std::uint8_t> params) const;
    std::vector<std::uint8_t> apply(const std::string &userId, const std::string &provider, int maxErrors,
                                    std::span<const std::uint8_t> delta, const std::string &userName = {}) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace fireserver::providers
