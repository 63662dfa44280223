/*
 * Wraps one SQLite connection for the server. Database opens it, sets page size, write-ahead
 * logging and checkpoint limits, and keeps prepared statements in two member caches. Statement
 * binds, steps and reads columns; it either borrows a cached statement by setting that entry's
 * inUse flag and gives it back reset, or finalizes one it prepared for itself. Work runs through
 * the Locked handle from lock(). Snapshot opens a second, read-only connection on the same file
 * and keeps one read transaction open, so that blob pieces are read from one fixed state of the
 * database.
 */
#include "server/core/database.h"

#include <algorithm>
#include <type_traits>

namespace fireserver {
namespace {

// A null handle means the library could not allocate a connection, so the error is reported as
// SQLITE_NOMEM rather than read from the handle.
[[noreturn]] void fail(sqlite3 *db, const std::string &what)
{
    throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"),
                        db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM);
}

} // namespace

Database::Database(const std::string &path) : path_(path)
{
    // One connection, used under the mutex: the library's own locking is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // A failed open can still leave a handle carrying the error message, so the message is read
    // before closing; sqlite3_close accepts null.
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    // A statement meeting a lock held by another connection retries for up to 5 seconds before it
    // fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    // Large pages: a file piece is read from the middle of a blob, and SQLite walks the
    // blob's chain of overflow pages to get there; fewer, larger pages make that walk short.
    // It only takes effect on a new database.
    lock().exec("PRAGMA page_size=65536; PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;");
    // The write-ahead log is copied into the database whenever it passes 16 MiB, and kept no
    // larger than that once copied: a log that grew for hours would need as much room again
    // when it is finally copied (at the latest when the server stops), and on a nearly full
    // disk that copy could not be made.
    const std::int64_t pages = kWalCheckpointBytes / pageSize();
    // If kWalCheckpointBytes is 16 MiB and the page size is 65536, this sets a checkpoint every
    // 256 pages; with the 4096 fallback it would be every 4096.
    lock().exec("PRAGMA wal_autocheckpoint=" + std::to_string(pages)
                + "; PRAGMA journal_size_limit=" + std::to_string(kWalCheckpointBytes) + ";");
}

Database::~Database()
{
    // Every statement in either cache is finalized first, because sqlite3_close does not close a
    // connection that still has unfinalized statements.
    for (auto *kept : {&statements_, &recent_}) {
        for (auto &entry : *kept)
            sqlite3_finalize(entry.second.stmt);
    }
    sqlite3_close(db_);
}

sqlite3_stmt *Database::prepare(std::string_view sql, bool keep)
{
    sqlite3_stmt *stmt = nullptr;
    // Cached statements are prepared as persistent, a hint that they will be reused; one-off
    // statements get no flags.
    if (sqlite3_prepare_v3(db_, sql.data(), int(sql.size()), keep ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr)
        != SQLITE_OK)
        fail(db_, "cannot prepare \"" + std::string(sql) + "\"");
    return stmt;
}

Database::Cached *Database::cached(std::string_view sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end())
        it = statements_.emplace(std::string(sql), Cached{prepare(sql, true), false, {}}).first;
    // A statement already borrowed, for example by a nested use of the same SQL, yields nullptr,
    // and Statement then prepares a private copy.
    return it->second.inUse ? nullptr : &it->second;
}

// Least-recently-used cache bounded by kRecent entries and kRecentBytes of memory, with the least
// recent at the front of recentOrder_. A statement that cannot be kept is returned through `once`
// for a single use.
Database::Cached *Database::recent(std::string_view sql, sqlite3_stmt *&once)
{
    auto it = recent_.find(sql);
    if (it != recent_.end()) {
        // A hit moves the entry to the back, so it becomes the last to be evicted.
        recentOrder_.splice(recentOrder_.end(), recentOrder_, it->second.used);
        return it->second.inUse ? nullptr : &it->second;
    }
    sqlite3_stmt *stmt = prepare(sql, true);
    const auto bytes = std::size_t(std::max(sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_MEMUSED, 0), 0));
    const auto full = [&] { return recent_.size() >= kRecent || recentBytes_ + bytes > kRecentBytes; };
    // Room for one more: those in use stay (a statement that is running cannot go).
    for (auto used = recentOrder_.begin(); bytes <= kRecentLargest && full() && used != recentOrder_.end();) {
        const auto old = recent_.find(*used);
        if (old->second.inUse) {
            ++used;
            continue;
        }
        sqlite3_finalize(old->second.stmt);
        recentBytes_ -= old->second.bytes;
        used = recentOrder_.erase(used);
        recent_.erase(old);
    }
    if (bytes > kRecentLargest || full()) {
        once = stmt;
        return nullptr;
    }
    // The entry keeps its position in the order list so that a later hit can splice it without
    // searching.
    it = recent_.emplace(std::string(sql), Cached{stmt, false, {}, bytes}).first;
    it->second.used = recentOrder_.insert(recentOrder_.end(), it->first);
    recentBytes_ += bytes;
    return &it->second;
}

void Database::Locked::exec(std::string_view sql) const
{
    char *error = nullptr;
    // sqlite3_exec runs every statement in the text in order; the copy supplies the terminating
    // NUL that a string_view may lack.
    if (sqlite3_exec(handle(), std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("SQL failed: " + message, sqlite3_extended_errcode(handle()));
    }
}

void Database::Locked::rollback() const noexcept
{
    // Rolls back only if a transaction is open; errors are ignored, since this must not throw.
    if (!sqlite3_get_autocommit(handle()))
        sqlite3_exec(handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Locked::transactionCommittedIf(const std::function<bool()> &work) const
{
    // IMMEDIATE takes the write lock at the start, so a write inside work cannot meet a busy lock
    // partway through. If work returns false the transaction rolls back; if work or COMMIT throws,
    // it rolls back and rethrows.
    exec("BEGIN IMMEDIATE");
    try {
        exec(work() ? "COMMIT" : "ROLLBACK");
    } catch (...) {
        rollback();
        throw;
    }
}

std::int64_t Database::pageSize()
{
    const auto db = lock();
    Statement s(db, "PRAGMA page_size", Statement::Once);
    // Reads the page size actually in use, which for an existing database may differ from the one
    // set at open; a missing or non-positive value falls back to 4096.
    return s.step() && s.integer(0) > 0 ? s.integer(0) : 4096;
}

Statement::Statement(const Database::Locked &db, std::string_view sql, Reuse reuse) : db_(db.handle())
{
    sqlite3_stmt *once = nullptr;
    // A null entry means the cached statement is busy, the recent cache could not keep it (once
    // then holds it), or Once was asked for.
    Database::Cached *entry = reuse == Cached ? db.db_->cached(sql)
        : reuse == Recent                     ? db.db_->recent(sql, once)
                                              : nullptr;
    if (entry) {
        entry->inUse = true;
        inUse_ = &entry->inUse;
        stmt_ = entry->stmt;
    } else {
        stmt_ = once ? once : db.db_->prepare(sql, false);
    }
}

Statement::~Statement()
{
    if (!inUse_) {
        sqlite3_finalize(stmt_);
        return;
    }
    // The borrowed statement goes back reset with its bindings cleared, so the next borrower
    // starts clean.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *inUse_ = false;
}

Statement &Statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end once bind returns.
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
    // A null data pointer would bind NULL; any non-null address with length 0 binds an empty blob.
    const void *data = bytes.empty() ? &empty : bytes.data();
    if (sqlite3_bind_blob64(stmt_, index, data, bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "cannot bind");
    return *this;
}

Statement &Statement::bindValue(int index, const DbValue &value)
{
    std::visit(
        [&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
                    fail(db_, "cannot bind");
            } else if constexpr (std::is_same_v<T, std::string>) {
                bind(index, std::string_view(v));
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                bind(index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                if (sqlite3_bind_double(stmt_, index, v) != SQLITE_OK)
                    fail(db_, "cannot bind");
            } else {
                // The remaining variant alternative is taken as a blob.
                bindBlob(index, v);
            }
        },
        value);
    return *this;
}

Statement &Statement::bindAll(const std::vector<DbValue> &values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        bindValue(int(i + 1), values[i]);
    return *this;
}

Statement &Statement::bind(int index, sqlite3_value *value)
{
    if (sqlite3_bind_value(stmt_, index, value) != SQLITE_OK)
        fail(db_, "cannot bind");
    return *this;
}

bool Statement::step()
{
    // Returns true for each row and false once done; any other result code throws. The statement
    // is reset only by reset() or the destructor.
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw StepError(sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::text(int column) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    // Copies by byte count, so embedded NULs survive; a NULL column yields an empty string, the
    // same as empty text.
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

DbValue Statement::value(int column) const
{
    // Maps the stored type of the current row's column, not the declared type; NULL becomes
    // monostate.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return integer(column);
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, column);
    case SQLITE_TEXT:
        return text(column);
    case SQLITE_BLOB:
        return blob(column);
    default:
        return std::monostate{};
    }
}

int Statement::columnIndex(std::string_view name) const
{
    // Linear search for an exact name match; -1 when no column has it.
    for (int i = 0; i < sqlite3_column_count(stmt_); ++i) {
        if (name == sqlite3_column_name(stmt_, i))
            return i;
    }
    return -1;
}

std::shared_ptr<Snapshot> Snapshot::begin(const Database::Locked &, const Database &database)
{
    const std::string &path = database.path();
    // In-memory and URI-form paths get no snapshot, because a second connection opened from such a
    // path would not reach the same database.
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0)
        return nullptr;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw DatabaseError("cannot read database " + path + ": " + message);
    }
    std::shared_ptr<Snapshot> snapshot(new Snapshot(db));
    // The read transaction starts with its first read: here, under the caller's lock. Pages
    // pass through one at a time; a small cache is enough.
    char *error = nullptr;
    // BEGIN alone starts no read; the SELECT makes the first read, which fixes the snapshot while
    // the caller still holds the lock. A negative cache_size is in KiB, so this is 512 KiB.
    if (sqlite3_exec(db, "PRAGMA cache_size=-512; BEGIN; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, &error)
        != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot read database " + path + ": " + message);
    }
    return snapshot;
}

Snapshot::~Snapshot()
{
    // The blob handle is closed before COMMIT ends the read transaction.
    if (blob_)
        sqlite3_blob_close(blob_);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}

bool Snapshot::read(const StoredContents &contents, std::size_t offset, std::uint8_t *out, std::size_t n)
{
    // Contents are matched by address: the blob handle stays open only while the same object is
    // read again.
    if (open_ != &contents) {
        if (blob_)
            sqlite3_blob_close(blob_);
        blob_ = nullptr;
        open_ = nullptr;
        // The handle stays open for the contents' pieces: SQLite then walks the chain of pages
        // of a large one once, not once per piece.
        if (sqlite3_blob_open(db_, "main", contents.table.c_str(), contents.column.c_str(), contents.rowid, 0, &blob_)
                != SQLITE_OK
            || std::size_t(sqlite3_blob_bytes(blob_)) != contents.length)
            return false;
        open_ = &contents;
    }
    // A length that differs from the contents' recorded one, or a range past its end, makes the
    // read fail instead of returning partial bytes.
    return offset + n <= contents.length && sqlite3_blob_read(blob_, out, int(n), int(offset)) == SQLITE_OK;
}

} // namespace fireserver
