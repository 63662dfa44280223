#include "fireserver/sessions.h"

#include <algorithm>
#include <cctype>

namespace fireserver {

SessionStore::SessionStore(Database &db) : db_(db)
{
    db_.lock().exec("CREATE TABLE IF NOT EXISTS sessions ("
                    " client_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, user_name TEXT NOT NULL,"
                    " created_at TEXT NOT NULL DEFAULT (datetime('now')))");
}

std::string SessionStore::normalise(const std::string &clientId)
{
    std::string id = clientId;
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return id;
}

void SessionStore::bind(const std::string &clientId, const std::string &userId, const std::string &userName)
{
    auto db = db_.lock();
    Statement(db,
              "INSERT INTO sessions(client_id, user_id, user_name) VALUES(?, ?, ?)"
              " ON CONFLICT(client_id) DO UPDATE SET user_id = excluded.user_id,"
              " user_name = excluded.user_name, created_at = datetime('now')")
        .bind(1, normalise(clientId))
        .bind(2, userId)
        .bind(3, userName)
        .run();
}

void SessionStore::unbind(const std::string &clientId)
{
    auto db = db_.lock();
    Statement(db, "DELETE FROM sessions WHERE client_id = ?").bind(1, normalise(clientId)).run();
}

std::optional<Session> SessionStore::find(const std::string &clientId) const
{
    auto db = db_.lock();
    Statement s(db, "SELECT client_id, user_id, user_name FROM sessions WHERE client_id = ?");
    s.bind(1, normalise(clientId));
    if (!s.step())
        return std::nullopt;
    return Session{s.text(0), s.text(1), s.text(2)};
}

std::vector<Session> SessionStore::all() const
{
    auto db = db_.lock();
    Statement s(db, "SELECT client_id, user_id, user_name FROM sessions ORDER BY client_id");
    std::vector<Session> result;
    while (s.step())
        result.push_back(Session{s.text(0), s.text(1), s.text(2)});
    return result;
}

void SessionStore::clear()
{
    db_.lock().exec("DELETE FROM sessions");
}

} // namespace fireserver
