#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fireserver {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server's SQLite store. Requests are served from a thread pool, so every use of the
// handle goes through lock(), which serialises them.
class Database {
public:
    explicit Database(const std::string &path); // ":memory:" or a file, created when missing
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    class Locked {
    public:
        sqlite3 *handle() const { return db_->db_; }
        void exec(std::string_view sql) const;

    private:
        friend class Database;
        friend class Statement;
        explicit Locked(Database &db) : lock_(db.mutex_), db_(&db) {}
        std::unique_lock<std::mutex> lock_;
        Database *db_;
    };

    Locked lock() { return Locked(*this); }

private:
    friend class Statement;
    struct Cached {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
    };
    // Prepared statements are kept for reuse: preparing costs more than running the
    // small queries of a call. Only touched under the lock. Returns nullptr when the
    // cached statement of that text is in use by another Statement.
    Cached *cached(std::string_view sql);

    std::mutex mutex_;
    sqlite3 *db_ = nullptr;
    std::map<std::string, Cached, std::less<>> statements_;
};

// A prepared statement, taken from the database's cache and reset when done (a second
// statement of the same text alive at once gets its own); use it only while the lock it
// was made with is held. Bind indexes count from 1, columns from 0.
class Statement {
public:
    Statement(const Database::Locked &db, std::string_view sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, std::string_view text);
    Statement &bind(int index, std::int64_t number);
    Statement &bindBlob(int index, std::span<const std::uint8_t> bytes);

    bool step(); // true while a row is available
    void run() { while (step()) {} }

    std::string text(int column) const;
    std::int64_t integer(int column) const;
    std::vector<std::uint8_t> blob(int column) const;

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
    bool *inUse_ = nullptr; // the cache entry's flag, or nullptr for a statement of its own
};

} // namespace fireserver
