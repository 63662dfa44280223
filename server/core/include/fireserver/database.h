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
#include <variant>
#include <vector>

namespace fireserver {

class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A statement that failed while it ran (a constraint, a busy database), as opposed to one
// that could not be prepared or bound: SQLite's message and extended result code.
class StepError : public DatabaseError
{
public:
    StepError(const std::string &reason, int code) : DatabaseError("SQL step failed: " + reason), code_(code) {}
    int code() const { return code_; }
    bool isConstraint() const { return (code_ & 0xff) == SQLITE_CONSTRAINT; }

private:
    int code_;
};

// A value bound to or read from a statement: NULL, text, integer, real or blob.
using DbValue = std::variant<std::monostate, std::string, std::int64_t, double, std::vector<std::uint8_t>>;

// The server's SQLite store. Requests are served from a thread pool, so every use of the
// handle goes through lock(), which serialises them.
class Database
{
public:
    explicit Database(const std::string &path); // ":memory:" or a file, created when missing
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    class Locked
    {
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

// The server's one wrapper of a prepared statement. A `Cached` statement is taken from the
// database's cache and reset when done (a second statement of the same text alive at once
// gets its own); use it for the fixed texts of the server's own queries. A `Once` statement
// is prepared for this use only: for texts built per request, which must not fill the
// cache. Use it only while the lock it was made with is held. Bind indexes count from 1,
// columns from 0.
class Statement
{
public:
    enum Reuse { Cached, Once };
    Statement(const Database::Locked &db, std::string_view sql, Reuse reuse = Cached);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, std::string_view text);
    Statement &bind(int index, std::int64_t number);
    Statement &bindBlob(int index, std::span<const std::uint8_t> bytes);
    Statement &bindValue(int index, const DbValue &value);
    Statement &bindAll(const std::vector<DbValue> &values); // from index 1 on
    // Binds a value read from another statement's row as it is.
    Statement &bind(int index, sqlite3_value *value);

    bool step(); // true while a row is available; StepError when it fails
    void run()
    {
        while (step()) {
        }
    }
    void reset(); // to run again with new bindings

    std::string text(int column) const;
    std::int64_t integer(int column) const;
    std::vector<std::uint8_t> blob(int column) const;
    DbValue value(int column) const;              // as stored
    int columnIndex(std::string_view name) const; // of the result, or -1
    sqlite3_stmt *handle() const { return stmt_; }

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
    bool *inUse_ = nullptr; // the cache entry's flag, or nullptr for a statement of its own
};

} // namespace fireserver
