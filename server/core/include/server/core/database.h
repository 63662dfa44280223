#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace fireserver {

// A failure of the store, with SQLite's extended result code when it gave one.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const std::string &reason, int code = 0) : std::runtime_error(reason), code_(code) {}
    int code() const { return code_; }
    // The disk holding the database (or its write-ahead log) has no room left.
    bool isDiskFull() const { return (code_ & 0xff) == SQLITE_FULL; }

private:
    int code_;
};

// A statement that failed while it ran (a constraint, a busy database), as opposed to one
// that could not be prepared or bound: SQLite's message and extended result code.
class StepError : public DatabaseError
{
public:
    StepError(const std::string &reason, int code) : DatabaseError("SQL step failed: " + reason, code) {}
    bool isConstraint() const { return (code() & 0xff) == SQLITE_CONSTRAINT; }
};

// A value bound to or read from a statement: NULL, text, integer, real or blob.
using DbValue = std::variant<std::monostate, std::string, std::int64_t, double, std::vector<std::uint8_t>>;

// The server's SQLite store. Requests are served from a thread pool, so every use of the
// handle goes through lock(), which serialises them.
class Database
{
public:
    explicit Database(const std::string &path); // ":memory:" or a file, created when missing
    const std::string &path() const { return path_; }
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    class Locked
    {
    public:
        sqlite3 *handle() const { return db_->db_; }
        void exec(std::string_view sql) const;
        // Ends a failed transaction if it is still open (SQLite ends some itself: one that met
        // a full disk, for one); never throws, so that the failure's own error is what goes on.
        void rollback() const noexcept;
        // Runs `work(*this)` in one write transaction (BEGIN IMMEDIATE) and commits it; a work
        // that returns a bool has it rolled back instead when it returns false. When the work
        // or the commit throws, the transaction is rolled back and the exception goes on.
        template <class Work>
        void transaction(Work &&work) const
        {
            if constexpr (std::is_void_v<std::invoke_result_t<Work &, const Locked &>>)
                transactionCommittedIf([&] {
                    work(*this);
                    return true;
                });
            else
                transactionCommittedIf([&] { return bool(work(*this)); });
        }

    private:
        void transactionCommittedIf(const std::function<bool()> &work) const;

        friend class Database;
        friend class Statement;
        explicit Locked(Database &db) : lock_(db.mutex_), db_(&db) {}
        std::unique_lock<std::mutex> lock_;
        Database *db_;
    };

    Locked lock() { return Locked(*this); }

    // The write-ahead log is checkpointed whenever it grows past this size, and truncated to
    // it afterwards.
    static constexpr std::int64_t kWalCheckpointBytes = 16 << 20;

    // Statements of texts built per request are kept prepared up to so many, and so many
    // bytes in all; one larger than kRecentLargest (a condition of hundreds of values takes
    // megabytes) is not kept.
    static constexpr std::size_t kRecent = 128;
    static constexpr std::size_t kRecentBytes = 16u << 20;
    static constexpr std::size_t kRecentLargest = 1u << 20;
    // How many statements are kept prepared now, of both kinds (under the lock).
    std::size_t keptStatements() const { return statements_.size() + recent_.size(); }
    std::size_t recentStatementBytes() const { return recentBytes_; }

private:
    std::int64_t pageSize();

    friend class Statement;
    struct Cached {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
        std::list<std::string_view>::iterator used; // among the recent texts: its place
        std::size_t bytes = 0;                      // and the memory it takes
    };
    // Prepared statements are kept for reuse: preparing costs more than running the
    // small queries of a call (a provider's open of a few rows spent half its time
    // preparing). Only touched under the lock. Returns nullptr when the cached statement
    // of that text is in use by another Statement.
    Cached *cached(std::string_view sql);
    // The same for texts built per request, kept among the kRecent used last: the one
    // used longest ago (and not in use) is finalised to make room. A statement that is not
    // kept (too large, or no room beside those in use) is returned in `once`, for the
    // caller's use alone.
    Cached *recent(std::string_view sql, sqlite3_stmt *&once);
    sqlite3_stmt *prepare(std::string_view sql, bool keep);

    std::string path_;
    std::mutex mutex_;
    sqlite3 *db_ = nullptr;
    std::map<std::string, Cached, std::less<>> statements_;
    std::map<std::string, Cached, std::less<>> recent_;
    std::list<std::string_view> recentOrder_; // the one used last at the back
    std::size_t recentBytes_ = 0;
};

// The server's one wrapper of a prepared statement. A `Cached` statement is taken from the
// database's cache and reset when done (a second statement of the same text alive at once
// gets its own); use it for the fixed texts of the server's own queries. A `Recent`
// statement is cached the same way, but among a bounded number of texts used last: for
// texts built per request (a provider's query with the request's conditions, a change's
// columns), which come again call after call but must not fill the cache, whatever a client
// sends. A `Once` statement is prepared for this use only. Use a statement only while the
// lock it was made with is held. Bind indexes count from 1, columns from 0.
class Statement
{
public:
    enum Reuse { Cached, Recent, Once };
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

// Contents of the store that an answer sends as it goes out: `length` bytes of the column
// `column` of the row `rowid` of `table`.
struct StoredContents {
    std::string table, column;
    std::int64_t rowid = 0;
    std::size_t length = 0;
};

// The store as it was when the snapshot began, for an answer that reads large contents as it
// goes out rather than holding them whole: a read-only connection of its own in a read
// transaction, so that neither the server's writes meanwhile nor their rollbacks change what
// it reads. Used by one thread at a time.
class Snapshot
{
public:
    // Begins a snapshot of the database that `db` locks, as it is under that lock; nullptr
    // for a database in memory, which no second connection sees.
    static std::shared_ptr<Snapshot> begin(const Database::Locked &db, const Database &database);
    ~Snapshot();
    Snapshot(const Snapshot &) = delete;
    Snapshot &operator=(const Snapshot &) = delete;

    // Reads n bytes from `offset` of the contents; false when they are not there as stored
    // when the snapshot began.
    bool read(const StoredContents &contents, std::size_t offset, std::uint8_t *out, std::size_t n);

private:
    explicit Snapshot(sqlite3 *db) : db_(db) {}
    sqlite3 *db_;
    sqlite3_blob *blob_ = nullptr;
    const StoredContents *open_ = nullptr;
};

} // namespace fireserver
