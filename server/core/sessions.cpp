#include "server/core/sessions.h"

#include <algorithm>
#include <cctype>

namespace fireserver {

SessionStore::SessionStore(Database &db, std::function<void(const std::string &)> report)
    : db_(db), report_(std::move(report))
{
    const auto locked = db_.lock();
    locked.exec("CREATE TABLE IF NOT EXISTS sessions ("
                " client_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, user_name TEXT NOT NULL,"
                " created_at TEXT NOT NULL DEFAULT (datetime('now')))");
    Statement s(locked, "SELECT client_id, user_id, user_name FROM sessions");
    while (s.step())
        sessions_[s.text(0)] = Session{s.text(0), s.text(1), s.text(2)};
}

std::string SessionStore::normalise(const std::string &clientId)
{
    std::string id = clientId;
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return id;
}

void SessionStore::keep(const std::string &what, const std::function<void(const Database::Locked &)> &write)
{
    try {
        write(db_.lock());
    } catch (const DatabaseError &e) {
        if (report_)
            report_("the sessions could not be kept (" + what + "), they hold until the server stops: " + e.what());
    }
}

void SessionStore::bind(const std::string &clientId, const std::string &userId, const std::string &userName)
{
    const std::string id = normalise(clientId);
    {
        std::lock_guard lock(mutex_);
        sessions_[id] = Session{id, userId, userName};
    }
    keep("a login", [&](const Database::Locked &db) {
        Statement(db,
                  "INSERT INTO sessions(client_id, user_id, user_name) VALUES(?, ?, ?)"
                  " ON CONFLICT(client_id) DO UPDATE SET user_id = excluded.user_id,"
                  " user_name = excluded.user_name, created_at = datetime('now')")
            .bind(1, id)
            .bind(2, userId)
            .bind(3, userName)
            .run();
    });
}

void SessionStore::unbind(const std::string &clientId)
{
    const std::string id = normalise(clientId);
    {
        std::lock_guard lock(mutex_);
        if (sessions_.erase(id) == 0)
            return;
    }
    keep("a logout", [&](const Database::Locked &db) {
        Statement(db, "DELETE FROM sessions WHERE client_id = ?").bind(1, id).run();
    });
}

std::optional<Session> SessionStore::find(const std::string &clientId) const
{
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(normalise(clientId));
    if (it == sessions_.end())
        return std::nullopt;
    return it->second;
}

std::vector<Session> SessionStore::all() const
{
    std::lock_guard lock(mutex_);
    std::vector<Session> result;
    for (const auto &[id, session] : sessions_)
        result.push_back(session);
    return result;
}

void SessionStore::clear()
{
    {
        std::lock_guard lock(mutex_);
        sessions_.clear();
    }
    keep("the end of every session", [](const Database::Locked &db) { db.exec("DELETE FROM sessions"); });
}

} // namespace fireserver
