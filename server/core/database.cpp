#include "fireserver/database.h"

namespace fireserver {
namespace {

[[noreturn]] void fail(sqlite3 *db, const std::string &what)
{
    throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

} // namespace

Database::Database(const std::string &path)
{
    // One connection, used under the mutex: the library's own locking is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    // Large pages: a file piece is read from the middle of a blob, and SQLite walks the
    // blob's chain of overflow pages to get there; fewer, larger pages make that walk short.
    // It only takes effect on a new database.
    lock().exec("PRAGMA page_size=65536; PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;");
}

Database::~Database()
{
    for (auto &entry : statements_)
        sqlite3_finalize(entry.second.stmt);
    sqlite3_close(db_);
}

Database::Cached *Database::cached(std::string_view sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK)
            fail(db_, "cannot prepare \"" + std::string(sql) + "\"");
        it = statements_.emplace(std::string(sql), Cached{stmt, false}).first;
    }
    return it->second.inUse ? nullptr : &it->second;
}

void Database::Locked::exec(std::string_view sql) const
{
    char *error = nullptr;
    if (sqlite3_exec(handle(), std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("SQL failed: " + message);
    }
}

Statement::Statement(const Database::Locked &db, std::string_view sql) : db_(db.handle())
{
    if (Database::Cached *entry = db.db_->cached(sql)) {
        entry->inUse = true;
        inUse_ = &entry->inUse;
        stmt_ = entry->stmt;
    } else if (sqlite3_prepare_v2(db_, sql.data(), int(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        fail(db_, "cannot prepare \"" + std::string(sql) + "\"");
    }
}

Statement::~Statement()
{
    if (!inUse_) {
        sqlite3_finalize(stmt_);
        return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *inUse_ = false;
}

Statement &Statement::bind(int index, std::string_view text)
{
    if (sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "cannot bind");
    return *this;
}

Statement &Statement::bind(int index, std::int64_t number)
{
    if (sqlite3_bind_int64(stmt_, index, number) != SQLITE_OK)
        fail(db_, "cannot bind");
    return *this;
}

Statement &Statement::bindBlob(int index, std::span<const std::uint8_t> bytes)
{
    // A zero-length blob must not become NULL.
    static const std::uint8_t empty = 0;
    const void *data = bytes.empty() ? &empty : bytes.data();
    if (sqlite3_bind_blob64(stmt_, index, data, bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "cannot bind");
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(db_, "SQL step failed");
}

std::string Statement::text(int column) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, std::size_t(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

std::vector<std::uint8_t> Statement::blob(int column) const
{
    const auto *p = static_cast<const std::uint8_t *>(sqlite3_column_blob(stmt_, column));
    return p ? std::vector<std::uint8_t>(p, p + sqlite3_column_bytes(stmt_, column)) : std::vector<std::uint8_t>();
}

} // namespace fireserver
