/*
 * Serves client updates from the update_files table: UpdateCheck says whether the stored version
 * is newer, UpdateSize gives the byte count, UpdateChunk hands the file out piece by piece and
 * UpdateClient returns it whole. File names arrive in code page 950 and are turned into UTF-8
 * before lookup, and the table matches names without regard to ASCII case. UpdateChunk keeps
 * recently served files in UpdateFileCache so that later pieces skip the database. Server::putFile
 * writes a file and empties that cache while it still holds the store's lock.
 * registerUpdateService creates the table and registers the four handlers.
 */
#include "server/core/server.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

#include "platform/text/cp950.h"

namespace fireserver {
namespace {

using platform::wire::Bytes;
using platform::wire::Param;
using platform::wire::Params;
using platform::wire::Type;
using platform::wire::Value;

constexpr const char *kUpdateLibrary = "UpdateLibrary";
constexpr const char *kUpdateService = "UpdateService";
constexpr const char *kErrorClass = "EUpdateError";

using Version = std::array<std::uint32_t, 4>;

// "a.b.c.d": exactly four decimal integers of at most 32 bits, nothing around them.
std::optional<Version> parseVersion(std::string_view text)
{
    Version v{};
    for (std::size_t part = 0; part < v.size(); ++part) {
        const std::size_t dot = text.find('.');
        // A dot must follow each of the first three parts and must not follow the last. "1.2.3"
        // fails at the third part for lack of a dot, and "1.2.3.4.5" fails at the fourth because a
        // dot is still there.
        if ((dot == std::string_view::npos) != (part == v.size() - 1))
            return std::nullopt;
        const std::string_view piece = text.substr(0, dot);
        // from_chars accepts no sign and reports out of range above the uint32 maximum, so "+1"
        // and "4294967296" fail; the end check rejects trailing text such as "3a".
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v[part]);
        if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size())
            return std::nullopt;
        text.remove_prefix(dot == std::string_view::npos ? text.size() : dot + 1);
    }
    return v;
}

// `text` as the client sent it, in code page 950.
Version requireVersion(const std::string &text)
{
    const auto v = parseVersion(text);
    if (!v)
        throw ServiceFault(kErrorClass, kUpdateLibrary, "版本格式不正確: \"" + platform::cp950::toUtf8(text) + "\"");
    return *v;
}

std::string fileName(Call &call)
{
    const Bytes &bytes = call.param("FileName", Type::Ansi).ansiBytes();
    return platform::cp950::toUtf8(std::string(bytes.begin(), bytes.end()));
}

// One update_files row without its content. size is length(content) in bytes, and name is the
// row's own spelling, which may differ in ASCII case from the requested name because the column is
// COLLATE NOCASE.
struct StoredFile {
    std::int64_t rowid;
    std::int64_t size;
    std::string version;
    std::string name; // as stored
};

std::optional<StoredFile> lookup(const Database::Locked &db, const std::string &name)
{
    Statement s(db, "SELECT rowid, length(content), version, name FROM update_files WHERE name = ?");
    s.bind(1, name);
    if (!s.step())
        return std::nullopt;
    return StoredFile{s.integer(0), s.integer(1), s.text(2), s.text(3)};
}

// Reads length bytes at offset from one row's content through SQLite's incremental blob API,
// opened read-only, so a chunk never loads the whole file. Callers keep offset plus length within
// the content size.
Bytes readPiece(const Database::Locked &db, std::int64_t rowid, int offset, int length)
{
    Bytes piece(static_cast<std::size_t>(length));
    // An empty file being read whole for the cache arrives here with length 0 and never opens a
    // blob.
    if (length == 0)
        return piece;
    sqlite3_blob *blob = nullptr;
    if (sqlite3_blob_open(db.handle(), "main", "update_files", "content", rowid, 0, &blob) != SQLITE_OK
        || sqlite3_blob_read(blob, piece.data(), length, offset) != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(db.handle());
        sqlite3_blob_close(blob);
        throw DatabaseError("cannot read the file: " + error);
    }
    sqlite3_blob_close(blob);
    return piece;
}

Params updateCheck(Call &call)
{
    const std::string name = fileName(call);
    const Bytes &versionBytes = call.param("Version", Type::Ansi).ansiBytes();
    const std::string clientVersion(versionBytes.begin(), versionBytes.end());
    std::optional<StoredFile> file;
    {
        auto db = call.server.database().lock();
        file = lookup(db, name);
    }
    bool newer = false;
    if (file)
        newer = clientVersion.empty() || requireVersion(file->version) > requireVersion(clientVersion);
    return {Param{"Result", Value::boolean(newer)}};
}

Params updateSize(Call &call)
{
    const std::string name = fileName(call);
    auto db = call.server.database().lock();
    const auto file = lookup(db, name);
    // putFile refuses content above the int32 maximum, so the sizes it stores fit this cast; an
    // unknown name reports 0.
    return {Param{"Result", Value::integer(file ? std::int32_t(file->size) : 0)}};
}

Params updateChunk(Call &call)
{
    const std::string name = fileName(call);
    const std::int32_t start = call.param("StartPos", Type::Integer).integerValue();
    const std::int32_t count = call.param("Count", Type::Integer).integerValue();
    if (count <= 0)
        throw ServiceFault(kErrorClass, kUpdateLibrary, "Count 必須大於 0: " + std::to_string(count));
    if (start < 0)
        throw ServiceFault(kErrorClass, kUpdateLibrary, "StartPos 不可小於 0: " + std::to_string(start));

    const auto answer = [](Bytes piece, std::int32_t next) {
        // Moved in: a braced list would copy the piece.
        Params params;
        params.reserve(2);
        params.emplace_back("Result", Value::binary(std::move(piece)));
        params.emplace_back("StartPos", Value::integer(next));
        return params;
    };
    // A kept file is served without the store while it is trusted; another is looked up and
    // kept (or confirmed as kept) under the store's lock, so that no putFile comes between.
    UpdateFileCache &cache = call.server.updateFiles();
    // find ignores ASCII case and skips entries older than kTrusted, so a stale entry falls
    // through to the locked lookup.
    std::shared_ptr<const UpdateFileCache::File> kept = cache.find(name);
    std::optional<Database::Locked> db;
    std::optional<StoredFile> file;
    if (!kept) {
        db.emplace(call.server.database().lock());
        file = lookup(*db, name);
        // Files above kLargest are never kept, and each of their chunks is read from the blob
        // while db holds the lock. Smaller ones are confirmed by rowid, size and version, and the
        // whole content is read and kept only when that fails.
        if (file && file->size <= UpdateFileCache::kLargest) {
            kept = cache.confirm(file->rowid, file->size, file->version);
            if (!kept) {
                kept = std::make_shared<const UpdateFileCache::File>(UpdateFileCache::File{
                    file->rowid, file->name, file->version,
                    std::make_shared<const Bytes>(readPiece(*db, file->rowid, 0, int(file->size)))});
                cache.keep(kept);
            }
        }
    }
    if (!kept && !file)
        return answer({}, 0);
    const std::int32_t size = std::int32_t(kept ? std::int64_t(kept->contents->size()) : file->size);
    if (start >= size)
        return answer({}, 0);

    // The piece is capped by maxChunkBytes and by what is left. Example: size 100, start 80, count
    // 20, cap 64 gives wanted 20, length 20 and next 100. With extraEmptyChunk on and length equal
    // to wanted, next stays 100, so the client asks once more and start >= size answers empty with
    // 0. From start 90, length 10 falls short of wanted, so next is 0 at once.
    const std::int32_t wanted = std::min(count, call.server.options().maxChunkBytes);
    const std::int32_t length = std::min(wanted, size - start);
    std::int32_t next = start + length;
    if (next >= size)
        next = (call.server.controls().extraEmptyChunk() && length == wanted) ? size : 0;
    if (kept) {
        // The piece goes out from the kept file itself, after the Result's byte-string head.
        call.stored.push_back({0, KeptContents{kept->contents, std::size_t(start), std::size_t(length)}});
        return answer({}, next);
    }
    return answer(readPiece(*db, file->rowid, start, length), next);
}

Params updateClient(Call &call)
{
    const std::string name = fileName(call);
    auto db = call.server.database().lock();
    Statement s(db, "SELECT content FROM update_files WHERE name = ?");
    s.bind(1, name);
    Bytes content = s.step() ? s.blob(0) : Bytes();
    return {Param{"Result", Value::binary(std::move(content))}};
}

} // namespace

// Matches names with ASCII letters folded, as the table's NOCASE column does, and only while less
// than kTrusted has passed since the entry was kept or confirmed. A hit moves to the back of
// files_, so the front holds the least recently used entry.
std::shared_ptr<const UpdateFileCache::File> UpdateFileCache::find(std::string_view name)
{
    const auto sameName = [name](const Entry &e) {
        return std::ranges::equal(e.file->name, name, [](char a, char b) {
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
            return lower(a) == lower(b);
        });
    };
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(files_.begin(), files_.end(), sameName);
    if (it == files_.end() || now - it->shown >= kTrusted)
        return nullptr;
    std::rotate(it, it + 1, files_.end()); // now the one used last
    return files_.back().file;
}

// A match needs the same rowid, content size and version string. A match restarts its trust window
// and becomes most recently used; nullptr tells the caller to read and keep the content.
std::shared_ptr<const UpdateFileCache::File> UpdateFileCache::confirm(std::int64_t rowid, std::int64_t size,
                                                                      const std::string &version)
{
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(files_.begin(), files_.end(), [&](const Entry &e) {
        return e.file->rowid == rowid && std::int64_t(e.file->contents->size()) == size && e.file->version == version;
    });
    if (it == files_.end())
        return nullptr;
    it->shown = Clock::now();
    std::rotate(it, it + 1, files_.end());
    return files_.back().file;
}

void UpdateFileCache::keep(std::shared_ptr<const File> file)
{
    std::lock_guard lock(mutex_);
    // Dropping any entry with the same rowid first means a row is held at most once. A full cache
    // then gives up its front entry, the least recently used one.
    std::erase_if(files_, [&](const Entry &e) { return e.file->rowid == file->rowid; });
    if (files_.size() >= kFiles)
        files_.erase(files_.begin());
    files_.push_back({std::move(file), Clock::now()});
}

void UpdateFileCache::clear()
{
    std::lock_guard lock(mutex_);
    files_.clear();
}

void Server::putFile(const std::string &name, const std::string &version, std::string_view content)
{
    // Refuses a version that UpdateCheck could not parse and content whose size would not fit
    // UpdateSize's 32-bit answer.
    if (!parseVersion(version))
        throw std::invalid_argument("version \"" + version + "\" is not of the form a.b.c.d");
    if (content.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw std::invalid_argument("file \"" + name + "\" is larger than the service can announce");
    auto db = database_.lock();
    Statement(db, "INSERT OR REPLACE INTO update_files(name, version, content) VALUES(?, ?, ?)")
        .bind(1, name)
        .bind(2, version)
        .bindBlob(3, std::span(reinterpret_cast<const std::uint8_t *>(content.data()), content.size()))
        .run();
    // db still holds the store's lock here, so updateChunk, which looks up and keeps files under
    // that lock, cannot keep the old content after this write.
    updateFiles_.clear();
}

void registerUpdateService(Server &server)
{
    server.database().lock().exec("CREATE TABLE IF NOT EXISTS update_files ("
                                  " name TEXT PRIMARY KEY COLLATE NOCASE, version TEXT NOT NULL,"
                                  " content BLOB NOT NULL)");
    Registry &r = server.registry();
    r.add(Endpoint::Update, kUpdateLibrary, kUpdateService, "UpdateCheck", Access::Public, updateCheck);
    r.add(Endpoint::Update, kUpdateLibrary, kUpdateService, "UpdateSize", Access::Public, updateSize);
    r.add(Endpoint::Update, kUpdateLibrary, kUpdateService, "UpdateChunk", Access::Public, updateChunk);
    r.add(Endpoint::Update, kUpdateLibrary, kUpdateService, "UpdateClient", Access::Public, updateClient);
}

} // namespace fireserver
