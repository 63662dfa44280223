#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fireserver/database.h"
#include "fireserver/registry.h"

namespace fireserver {

// Logins bound to client identifiers, kept in the "sessions" table. Identifiers are
// compared without regard to case.
class SessionStore
{
public:
    explicit SessionStore(Database &db);

    void bind(const std::string &clientId, const std::string &userId, const std::string &userName);
    void unbind(const std::string &clientId);
    std::optional<Session> find(const std::string &clientId) const;
    std::vector<Session> all() const;
    void clear();

    static std::string normalise(const std::string &clientId);

private:
    Database &db_;
};

} // namespace fireserver
