#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/core/database.h"
#include "server/core/registry.h"

namespace fireserver {

// Logins bound to client identifiers. Identifiers are compared without regard to case. The
// bindings are held in memory and kept in the "sessions" table as well, so that a restarted
// server knows them; keeping them there is not needed to log in: when the store cannot be
// written (its disk is full) the login holds for this run and the failure is reported.
//
// Every binding is bounded: a user ID and name of their stored sizes, a session that has
// made no call for the idle time ends (the client then logs in again), a user holds a
// bounded number of sessions and the server a bounded number in all; a login beyond either
// ends the session that has been idle longest (of that user, or of all).
class SessionStore
{
public:
    struct Limits {
        std::chrono::milliseconds idleTime{std::chrono::hours(8)};
        std::size_t perUser = 16;
        std::size_t total = 100000;
    };

    // The most a user ID (code-page-950 bytes, as sent) and a user name (code-page-950 bytes
    // of its text) may take: a citizen's ID is four characters and the name.
    static constexpr std::size_t kMaxUserIdBytes = 44;
    static constexpr std::size_t kMaxUserNameBytes = 40;

    // Why a user ID (as sent, in code page 950) or name cannot be bound; empty when it can.
    static std::string refusedUserId(std::string_view cp950Bytes);
    static std::string refusedUserName(std::string_view utf8);

    // Loads the bindings kept in `db` (those that break the bounds are dropped); `report`
    // hears of those the store could not keep.
    SessionStore(Database &db, Limits limits, std::function<void(const std::string &)> report = {});
    explicit SessionStore(Database &db, std::function<void(const std::string &)> report = {})
        : SessionStore(db, Limits{}, std::move(report))
    {
    }

    void bind(const std::string &clientId, const std::string &userId, const std::string &userName);
    void unbind(const std::string &clientId);
    // The binding, which the call keeps alive; none when there is none or it has expired.
    std::optional<Session> find(const std::string &clientId);
    std::vector<Session> all() const;
    void clear();

    static std::string normalise(const std::string &clientId);

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        Session session;
        Clock::time_point used;
        std::list<std::string>::iterator order;
    };

    // Runs a write of the kept bindings; a failure is reported, not raised.
    void keep(const std::string &what, const std::function<void(const Database::Locked &)> &write);
    // Removes the binding from memory (the caller holds the lock) and notes it for forget().
    void drop(std::map<std::string, Entry>::iterator it, std::vector<std::string> &gone);
    // Ends the bindings idle past their time (the caller holds the lock).
    void expire(Clock::time_point now, std::vector<std::string> &gone);
    // Removes ended bindings from the store.
    void forget(const std::vector<std::string> &gone);

    Database &db_;
    Limits limits_;
    std::function<void(const std::string &)> report_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry> sessions_;                // by normalised client identifier
    std::list<std::string> order_;                         // least recently used first
    std::unordered_map<std::string, std::size_t> perUser_; // sessions by user ID
};

} // namespace fireserver
