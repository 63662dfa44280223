#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/core/database.h"
#include "server/core/registry.h"

namespace fireserver {

// Logins bound to client identifiers. Identifiers are compared without regard to case. The
// bindings are held in memory and kept in the "sessions" table as well, so that a restarted
// server knows them; keeping them there is not needed to log in: when the store cannot be
// written (its disk is full) the login holds for this run and the failure is reported.
class SessionStore
{
public:
    // Loads the bindings kept in `db`; `report` hears of those the store could not keep.
    explicit SessionStore(Database &db, std::function<void(const std::string &)> report = {});

    void bind(const std::string &clientId, const std::string &userId, const std::string &userName);
    void unbind(const std::string &clientId);
    std::optional<Session> find(const std::string &clientId) const;
    std::vector<Session> all() const;
    void clear();

    static std::string normalise(const std::string &clientId);

private:
    // Runs a write of the kept bindings; a failure is reported, not raised.
    void keep(const std::string &what, const std::function<void(const Database::Locked &)> &write);

    Database &db_;
    std::function<void(const std::string &)> report_;
    mutable std::mutex mutex_;
    std::map<std::string, Session> sessions_; // by normalised client identifier
};

} // namespace fireserver
