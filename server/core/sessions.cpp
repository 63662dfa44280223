/*
 * Keeps the login sessions of clients, keyed by upper-cased client ID, in memory and mirrored in a
 * sessions table of the database. order_ lists the IDs from least to most recently used, each
 * Entry holds its place in that list, and perUser_ counts each user ID's sessions; drop keeps all
 * three in step under mutex_. Each change collects the IDs it ends, and forget deletes them from
 * the table only after the mutex is released. A failed write is reported, not thrown, so the
 * sessions in memory still hold.
 */
#include "server/core/sessions.h"

#include <algorithm>
#include <cctype>

#include "platform/text/cp950.h"

namespace fireserver {
namespace {

// C0 controls (tab, NUL, CR, LF, ...) and DEL; in code page 950 no byte of a double-byte
// character falls there.
bool hasControl(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7f;
    });
}

} // namespace

std::string SessionStore::refusedUserId(std::string_view bytes)
{
    // The bound applies to the code-page-950 bytes as sent, before they become UTF-8.
    if (bytes.size() > kMaxUserIdBytes)
        return "使用者代號超過長度 " + std::to_string(kMaxUserIdBytes);
    // Bytes the code page does not define would be read as "?", and two IDs taken for one.
    if (hasControl(bytes) || platform::cp950::fromUtf8(platform::cp950::toUtf8(bytes)) != bytes)
        return "使用者代號含有無法辨識的字元";
    // An empty text means accepted; callers test it with empty().
    return {};
}

std::string SessionStore::refusedUserName(std::string_view utf8)
{
    // A name is measured in code-page-950 bytes, so a Chinese character counts two, not its three
    // UTF-8 bytes.
    if (platform::cp950::byteLength(utf8) > kMaxUserNameBytes)
        return "使用者名稱超過長度 " + std::to_string(kMaxUserNameBytes);
    if (hasControl(utf8))
        return "使用者名稱含有無法辨識的字元";
    return {};
}

SessionStore::SessionStore(Database &db, Limits limits, std::function<void(const std::string &)> report)
    : db_(db), limits_(limits), report_(std::move(report))
{
    // A bound of zero is raised to one, so that bind, which ends one of the user's sessions once
    // the count reaches the bound, always finds one to end.
    limits_.perUser = std::max<std::size_t>(limits_.perUser, 1);
    limits_.total = std::max<std::size_t>(limits_.total, 1);
    std::vector<Session> kept;
    std::vector<std::string> broken;
    {
        const auto locked = db_.lock();
        locked.exec("CREATE TABLE IF NOT EXISTS sessions ("
                    " client_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, user_name TEXT NOT NULL,"
                    " created_at TEXT NOT NULL DEFAULT (datetime('now')))");
        Statement s(locked, "SELECT client_id, user_id, user_name FROM sessions");
        while (s.step()) {
            Session session{s.text(0), s.text(1), s.text(2)};
            // Stored IDs go back to code-page-950 bytes so that the same checks as at login apply;
            // rows that fail them are deleted.
            if (refusedUserId(platform::cp950::fromUtf8(session.userId)).empty()
                && refusedUserName(session.userName).empty())
                kept.push_back(std::move(session));
            else
                broken.push_back(s.text(0));
        }
    }
    // A restart counts as a call of every kept session; those beyond the bounds end.
    std::vector<std::string> gone = std::move(broken);
    {
        std::lock_guard lock(mutex_);
        for (Session &session : kept) {
            const std::string id = session.clientId;
            if (sessions_.count(id))
                continue;
            ++perUser_[session.userId];
            order_.push_back(id);
            // Every loaded session counts as used now, so its idle time starts afresh.
            sessions_.emplace(id, Entry{std::move(session), Clock::now(), std::prev(order_.end())});
        }
        // Sessions are ended in load order until the total bound holds.
        for (auto it = order_.begin(); it != order_.end() && sessions_.size() > limits_.total;)
            drop(sessions_.find(*it++), gone);
        // For a bound of 2 and three sessions of one user, the first is checked at count 3 and
        // dropped, which lowers the count to 2, so the later two stay.
        for (auto it = order_.begin(); it != order_.end();) {
            const auto entry = sessions_.find(*it++);
            if (perUser_[entry->second.session.userId] > limits_.perUser)
                drop(entry, gone);
        }
    }
    forget(gone);
}

std::string SessionStore::normalise(const std::string &clientId)
{
    std::string id = clientId;
    // Client IDs differing only in letter case name one session.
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

void SessionStore::drop(std::map<std::string, Entry>::iterator it, std::vector<std::string> &gone)
{
    const auto user = perUser_.find(it->second.session.userId);
    // A user's count is erased at zero, so perUser_ holds only users with sessions.
    if (user != perUser_.end() && --user->second == 0)
        perUser_.erase(user);
    // The iterator stored in the entry lets its place in order_ go without a search.
    order_.erase(it->second.order);
    gone.push_back(it->first);
    sessions_.erase(it);
}

void SessionStore::expire(Clock::time_point now, std::vector<std::string> &gone)
{
    while (!order_.empty()) {
        const auto it = sessions_.find(order_.front());
        // Since order_ runs from least to most recently used, the first session still within
        // idleTime ends the sweep.
        if (now - it->second.used < limits_.idleTime)
            break;
        drop(it, gone);
    }
}

void SessionStore::forget(const std::vector<std::string> &gone)
{
    if (gone.empty())
        return;
    keep("the end of a session", [&](const Database::Locked &db) {
        Statement s(db, "DELETE FROM sessions WHERE client_id = ?");
        for (const std::string &id : gone) {
            s.bind(1, id).run();
            s.reset();
        }
    });
}

void SessionStore::bind(const std::string &clientId, const std::string &userId, const std::string &userName)
{
    const std::string id = normalise(clientId);
    std::vector<std::string> gone;
    {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        expire(now, gone);
        // A new login with the same client ID first ends the old session, so the counts are not
        // raised twice.
        if (const auto it = sessions_.find(id); it != sessions_.end())
            drop(it, gone);
        // Beyond its bounds the user's, or anyone's, longest idle session ends.
        if (perUser_[userId] >= limits_.perUser) {
            // order_ is searched from its front, so this finds the user's least recently used
            // session.
            const auto oldest = std::find_if(order_.begin(), order_.end(), [&](const std::string &other) {
                return sessions_.at(other).session.userId == userId;
            });
            drop(sessions_.find(*oldest), gone);
        }
        // Past the total bound, the least recently used session of any user ends.
        if (sessions_.size() >= limits_.total)
            drop(sessions_.find(order_.front()), gone);
        ++perUser_[userId];
        order_.push_back(id);
        sessions_.emplace(id, Entry{Session{id, userId, userName}, now, std::prev(order_.end())});
        // The one bound now is written below, not removed.
        gone.erase(std::remove(gone.begin(), gone.end(), id), gone.end());
    }
    forget(gone);
    // An upsert: a row left over with this client ID takes the new user and a fresh created_at.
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
    std::vector<std::string> gone;
    {
        std::lock_guard lock(mutex_);
        const auto it = sessions_.find(id);
        // An unknown or already expired ID changes nothing and writes nothing.
        if (it == sessions_.end())
            return;
        drop(it, gone);
    }
    forget(gone);
}

std::optional<Session> SessionStore::find(const std::string &clientId)
{
    std::vector<std::string> gone;
    std::optional<Session> found;
    {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        expire(now, gone);
        // A session that is found counts as used: moved to the back of order_, it is the last to
        // expire.
        if (const auto it = sessions_.find(normalise(clientId)); it != sessions_.end()) {
            it->second.used = now;
            order_.splice(order_.end(), order_, it->second.order);
            found = it->second.session;
        }
    }
    forget(gone);
    return found;
}

std::vector<Session> SessionStore::all() const
{
    std::lock_guard lock(mutex_);
    std::vector<Session> result;
    // The list runs in client ID order and may still hold sessions past their idle time, since
    // nothing expires here.
    for (const auto &[id, entry] : sessions_)
        result.push_back(entry.session);
    return result;
}

void SessionStore::clear()
{
    {
        std::lock_guard lock(mutex_);
        sessions_.clear();
        order_.clear();
        perUser_.clear();
    }
    // The table is emptied after the memory, outside the mutex; if this fails, the rows stay until
    // a later write removes them.
    keep("the end of every session", [](const Database::Locked &db) { db.exec("DELETE FROM sessions"); });
}

} // namespace fireserver
