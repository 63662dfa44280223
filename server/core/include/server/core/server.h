#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/core/database.h"
#include "server/core/registry.h"
#include "server/core/sessions.h"

namespace fireserver {

class HttpServer;

inline constexpr std::string_view kBusinessPath = "/VeltraQorSvrISAPI.dll/bin";
inline constexpr std::string_view kUpdatePath = "/UpdateISAPI.dll/bin";
inline constexpr std::string_view kUpdateSslPath = "/UpdateSSLAPI.dll/Bin";
inline constexpr std::string_view kTutorialPath = "/Qor";

inline constexpr std::string_view kNotLoginClass = "ENotLogin";
inline constexpr std::string_view kNotLoginLibrary = "QorLibrary";
inline constexpr std::string_view kNotLoginMessage = "使用者未登入";

struct Options {
    std::string database = ":memory:";
    std::string bind = "127.0.0.1";
    int port = 0; // 0: any free port
    std::size_t maxBodyBytes = 64u << 20;
    std::int32_t maxChunkBytes = 1 << 20; // the most UpdateChunk answers at once
    // Workers serve requests; a kept-alive connection between requests holds none, and is
    // closed after it has been idle this long.
    std::size_t threads = 32;
    std::chrono::milliseconds idleTimeout{30000};
    // A request's line and headers arrive within headTimeout of its first byte; then its
    // body must keep coming: a request that brings fewer than progressBytes in a
    // progressPeriod is answered 408 and its connection closed, and so is an answer of which
    // fewer leave. Until it has arrived whole a request holds no worker, nor does an answer
    // that waits for its reader. What requests hold until served, counted twice as it
    // arrives (held, and decoded), stays within maxHeldBytes, of which an eighth is kept for
    // requests of at most 1 MiB (a larger request waits at its head, one progress period at
    // most, for room for its body; one whose bytes come without room is answered 503).
    std::chrono::milliseconds headTimeout{10000};
    std::size_t progressBytes = 16u << 10;
    std::chrono::milliseconds progressPeriod{20000};
    std::size_t maxHeldBytes = 256u << 20;
    // An answer that waits for its reader waits in a temporary file; such files together
    // take at most this much of the disk (an answer beyond it keeps its worker and memory).
    std::size_t maxSpooledBytes = std::size_t(4) << 30;
    // While a call's answer is being made under an InterimAnswers, its client is told so this
    // often: often enough that a client which gives up a transfer moving less than a byte a
    // second over 60 s keeps waiting (4 interim answers of 28 bytes a minute).
    std::chrono::milliseconds interimPeriod{15000};
    // A session ends after this long without a call; a user holds at most perUser
    // sessions, the server at most total (see SessionStore).
    SessionStore::Limits sessions;
    // Where the server writes what it does not tell its clients (the cause of an
    // EServerError); nullptr: standard error.
    std::function<void(const std::string &)> log;
};

// Knobs that tests turn to make the server behave as a real one may: lose its sessions,
// refuse a user, answer an exactly fitting last piece with one more empty piece.
class TestControls
{
public:
    void refuseLogin(const std::string &userId);
    bool isRefused(const std::string &userId) const;
    void setExtraEmptyChunk(bool on) { extraEmptyChunk_ = on; }
    bool extraEmptyChunk() const { return extraEmptyChunk_; }

private:
    mutable std::mutex mutex_;
    std::set<std::string> refused_;
    std::atomic<bool> extraEmptyChunk_{false};
};

// While alive on the thread that handles a call, tells the call's client every
// Options::interimPeriod that its answer is on its way: an interim answer
// "HTTP/1.1 102 Processing" (no fields) on the call's connection, ahead of the answer, so
// that a client which gives up a transfer that stalls keeps waiting for an answer that takes
// long to make. A handler makes one, on its own thread, around work that may take that long;
// it is sent from a thread of its own and stops when it ends, so that every interim answer
// has left whole, or waits to leave first, before the answer begins. Outside a call that came
// over HTTP/1.1 (a call handled in process, an HTTP/1.0 client) it sends nothing.
class InterimAnswers
{
public:
    InterimAnswers();
    ~InterimAnswers();
    InterimAnswers(const InterimAnswers &) = delete;
    InterimAnswers &operator=(const InterimAnswers &) = delete;

private:
    class Sender;
    std::unique_ptr<Sender> sender_;
};

// The update files' contents as last read whole from the store. A download asks for its
// pieces one request each; read from the store, each piece would walk the stored file's chain
// of pages from its start, so a file's download took time in the square of its size. A file
// of at most kLargest bytes is read once and its pieces are sent from here; at most kFiles
// files are kept, the one used longest ago making room. A kept file is served by its name
// alone for kTrusted after the store last showed it as kept; then the store is asked again
// (another program may have stored the file anew). putFile empties the cache.
class UpdateFileCache
{
public:
    static constexpr std::int64_t kLargest = 64 << 20;
    static constexpr std::size_t kFiles = 2;
    static constexpr std::chrono::seconds kTrusted{1};

    struct File {
        std::int64_t rowid;
        std::string name; // as stored
        std::string version;
        std::shared_ptr<const platform::wire::Bytes> contents;
    };

    // The file kept under that name, compared as the store compares names (ASCII letters
    // without regard to case), when the store showed it within kTrusted; nullptr otherwise.
    std::shared_ptr<const File> find(std::string_view name);
    // The kept file of that row, size and version, which the store has just shown as such;
    // nullptr when none is kept.
    std::shared_ptr<const File> confirm(std::int64_t rowid, std::int64_t size, const std::string &version);
    // Keeps a file just read from the store.
    void keep(std::shared_ptr<const File> file);
    void clear();

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        std::shared_ptr<const File> file;
        Clock::time_point shown; // when the store last showed it
    };
    std::mutex mutex_;
    std::vector<Entry> files_; // the one used last at the back
};

// The reference server: the services over HTTP, with their store. Construct, let later
// modules add to registry(), then start().
class Server
{
public:
    explicit Server(Options options = {});
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Binds and serves on a thread of its own; returns the port. Throws when it cannot bind.
    int start();
    // Serves on the calling thread until stop() is called from elsewhere.
    void run();
    void stop();

    int port() const { return port_; }
    std::string baseUrl() const; // "http://host:port"

    const Options &options() const { return options_; }
    Registry &registry() { return registry_; }
    SessionStore &sessions() { return sessions_; }
    Database &database() { return database_; }
    TestControls &controls() { return controls_; }
    UpdateFileCache &updateFiles() { return updateFiles_; }

    // Test controls that change stored data.
    void dropSessions() { sessions_.clear(); }
    void putFile(const std::string &name, const std::string &version, std::string_view content);

    // Writes a line to the server's log (Options::log, else standard error).
    void log(const std::string &line);

    // An encoded answer: its body, less the contents that its "Result" leaves out (each at
    // its offset in body.bytes), which are read from the snapshot, or taken from where they
    // are kept, as it goes out.
    struct Answer {
        platform::wire::Body body;
        std::shared_ptr<Snapshot> snapshot;
        std::vector<std::pair<std::size_t, LeftOut>> stored;
        std::size_t size() const; // of the whole answer, the stored contents included
    };

    // One request body posted to an endpoint, as the HTTP layer hands it over: the encoded
    // answer. Throws platform::wire::DecodeError for a body that is not a request.
    Answer handle(Endpoint endpoint, platform::wire::Bytes body);

private:
    void bind();

    Options options_;
    Database database_;
    SessionStore sessions_;
    Registry registry_;
    TestControls controls_;
    UpdateFileCache updateFiles_;

    std::unique_ptr<HttpServer> http_;
    std::atomic<unsigned> errors_{0};
    std::thread thread_;
    int port_ = 0;
};

void registerQorService(Server &server);
void registerUpdateService(Server &server);

} // namespace fireserver
