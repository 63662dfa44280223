#include "httpserver.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/socketstream/socketstream.h"
#include "requestscan.h"
#include "server/core/server.h"

namespace fireserver {
namespace {

using Clock = std::chrono::steady_clock;

// How long a worker that has nothing else to do waits on its connection for the next
// request, or for the rest of one that is arriving, before it hands the connection to the
// waiting set. A client calling in turn is then answered by the worker that waits for it,
// without a hand-over between threads; a worker that has work waiting gives way at once.
constexpr auto kLinger = std::chrono::milliseconds(100);

void closeSocket(int fd)
{
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

// Answers are built in the workers, each on its own malloc arena, and nearly all of a large
// answer's memory is free again once it has gone out. glibc gives an arena's free top back to
// the kernel once it passes its trim threshold (128 KiB, or twice the largest block it has
// mapped and unmapped), so every large answer faulted its pages in afresh, one by one: on a
// declaration's open that cost more than its query and encoding. Each arena keeps up to
// kMapped free instead, and only blocks of that size and more are mapped on their own (whose
// pages then take memory only once they are written).
constexpr std::size_t kMapped = 4 << 20;

void keepAnswerMemory()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ::mallopt(M_MMAP_THRESHOLD, int(kMapped));
        ::mallopt(M_TRIM_THRESHOLD, int(kMapped));
    });
}

// A request of at most this many bytes is a small one (a login, a list, a page): the budget
// keeps room for small requests that larger ones cannot take.
constexpr std::size_t kSmall = 1 << 20;

int milliseconds(time_t sec, time_t usec)
{
    return int(sec * 1000 + usec / 1000);
}

// Writes a short answer without waiting; the connection is closed after it.
void sendShortAnswer(int fd, int status, const char *reason, const char *text)
{
    const std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + reason
        + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " + std::to_string(std::strlen(text))
        + "\r\n\r\n" + text;
    [[maybe_unused]] const auto n = ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

} // namespace

// ------------------------------------------------------------------ the budget of requests

// The memory that requests hold, from their first byte until they have been served, over all
// connections, against its limit. The last eighth of it is kept for small requests. (What
// answers that wait for their readers take of the disk is counted the same way, as small.)
class HttpServer::Budget
{
public:
    explicit Budget(std::size_t limit) : limit_(limit), reserve_(limit / 8) {}

    // Takes n more bytes for a request, or nothing when they would pass the limit: for a
    // large request, the limit less the room kept for small ones.
    bool take(std::size_t n, bool large)
    {
        const std::size_t limit = large ? limit_ - reserve_ : limit_;
        std::size_t held = held_.load(std::memory_order_relaxed);
        do {
            if (held > limit || n > limit - held)
                return false;
        } while (!held_.compare_exchange_weak(held, held + n, std::memory_order_relaxed));
        return true;
    }
    void give(std::size_t n) { held_.fetch_sub(n, std::memory_order_relaxed); }
    // Whether n more bytes of a large request would fit now.
    bool fits(std::size_t n) const
    {
        const std::size_t held = held_.load(std::memory_order_relaxed);
        return held <= limit_ - reserve_ && n <= limit_ - reserve_ - held;
    }

private:
    const std::size_t limit_;
    const std::size_t reserve_;
    std::atomic<std::size_t> held_{0};
};

namespace {

// What one request holds of the budget; given back once it has been served, or dropped.
class Charge
{
public:
    explicit Charge(HttpServer::Budget *budget = nullptr) : budget_(budget) {}
    Charge(Charge &&other) noexcept : budget_(other.budget_), held_(std::exchange(other.held_, 0)) {}
    Charge &operator=(Charge &&other) noexcept
    {
        if (this != &other) {
            release();
            budget_ = other.budget_;
            held_ = std::exchange(other.held_, 0);
        }
        return *this;
    }
    Charge(const Charge &) = delete;
    Charge &operator=(const Charge &) = delete;
    ~Charge() { release(); }

    // Whether the budget has room now for n bytes of a large request beside what it holds.
    bool fits(std::size_t n) const { return !budget_ || n <= held_ || budget_->fits(n - held_); }

    // Holds at least n bytes in all; false, holding what it held, when the budget has no room.
    bool hold(std::size_t n, bool large)
    {
        if (!budget_ || n <= held_)
            return true;
        if (!budget_->take(n - held_, large))
            return false;
        held_ = n;
        return true;
    }
    void release()
    {
        if (budget_ && held_)
            budget_->give(held_);
        held_ = 0;
    }
    std::size_t held() const { return held_; }
    bool charged() const { return budget_ != nullptr; }

private:
    HttpServer::Budget *budget_;
    std::size_t held_ = 0;
};

} // namespace

// ------------------------------------------------------------------ arriving requests

// The bytes of a connection's next request as far as they have arrived, read ahead of the
// worker that will serve it, and scanned as they come (RequestScan). What they hold is
// charged against the budget as they come, not what the head announces, and stays charged
// until the request has been served: the memory they take, and as much again for what its
// handler decodes from them. A request whose next bytes the budget has no room for is refused.
struct HttpServer::Arrival {
    explicit Arrival(Budget *budget = nullptr, std::size_t maxBody = 0) : scanner_(maxBody), charge_(budget) {}

    platform::wire::Bytes bytes; // from the request's first byte; may run into the next request
    Clock::time_point first;     // when the first byte came
    bool continued = false;      // "100 Continue" has been sent
    // The head announced a body that does not fit beside what is held now: nothing more of
    // it is read until it does (see room()), for one progress period at most.
    bool waitsForRoom = false;

    // Once the headers are in, the body must keep coming: the bytes received in all, and
    // where the current period of the rule began.
    std::size_t received = 0;
    Clock::time_point periodStart;
    std::size_t periodReceived = 0;

    std::string_view text() const { return {reinterpret_cast<const char *>(bytes.data()), bytes.size()}; }

    using State = RequestScan::State;
    using Scan = RequestScan::Result;

    bool headIn() const { return scanner_.headIn(); }

    // Starts with bytes that followed the request before (the start of the next one).
    void adopt(platform::wire::Bytes next)
    {
        bytes = std::move(next);
        first = Clock::now();
        received = bytes.size();
        if (!charge_.hold(counted(bytes.size(), bytes.capacity()), large(bytes.size())))
            scanner_.refuse();
    }

    // The request's handler is done with it: its memory leaves the budget.
    void release() { charge_.release(); }
    // n more bytes for what its handler makes from it.
    bool holdMore(std::size_t n) { return charge_.charged() && charge_.hold(charge_.held() + n, true); }

    // Reads what has arrived without waiting: false when the peer closed or failed. Stops
    // reading when the budget has no room for more (the scan then says Refused).
    bool receive(int fd, std::size_t atMost)
    {
        char buffer[64 << 10];
        std::size_t taken = 0;
        while (taken < atMost && !scanner_.finished() && !waitsForRoom) {
            const std::size_t asked = std::min(sizeof buffer, atMost - taken);
            const ssize_t n = ::recv(fd, buffer, asked, MSG_DONTWAIT);
            if (n > 0) {
                if (!makeRoom(std::size_t(n))) {
                    scanner_.refuse();
                    return true;
                }
                if (bytes.empty())
                    first = Clock::now();
                bytes.insert(bytes.end(), buffer, buffer + n);
                taken += std::size_t(n);
                received += std::size_t(n);
                // The head, once in, tells how large the request is before more comes.
                if (!scanner_.headIn())
                    scan();
                // Fewer bytes than asked for: that was all there is for now, and asking again
                // would only be told so (the caller waits for more when it needs them).
                if (std::size_t(n) < asked)
                    return true;
                continue;
            }
            if (n == 0)
                return false;
            if (errno == EINTR)
                continue;
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        return true;
    }

    // Goes on from where the last scan stopped.
    Scan scan()
    {
        const bool headWasIn = scanner_.headIn();
        const Scan s = scanner_.scan(bytes);
        if (!headWasIn && scanner_.headIn()) {
            periodStart = Clock::now();
            periodReceived = received;
            // A body that could not be held beside the others as they are now waits for
            // room before it comes, rather than being refused on its way.
            waitsForRoom = s.state == State::Body && large(scanner_.declaredLength()) && !room(0);
        }
        return s;
    }

    // What the declared request will count once it has arrived.
    std::size_t wants() const { return counted(scanner_.declaredLength(), scanner_.declaredLength()); }
    // Whether it fits now beside what is held and `promised` more.
    bool room(std::size_t promised) const { return charge_.fits(wants() + promised); }

    // Answers a client that waits for leave to send its body, once: the header is then
    // renamed in place so that cpp-httplib does not answer it a second time.
    void sendContinue(int fd, const Scan &s)
    {
        if (continued || waitsForRoom || !s.expectsContinue || s.state != State::Body)
            return;
        continued = true;
        static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] const auto n = ::send(fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        scanner_.hideExpect(bytes);
    }

private:
    // What `size` bytes in a buffer of `capacity` count against the budget: the memory they
    // take (a buffer mapped on its own takes it only as far as it is written), and as much
    // again for what the request's handler decodes from them.
    static std::size_t counted(std::size_t size, std::size_t capacity)
    {
        return (capacity < kMapped ? capacity : size) + size;
    }

    // A request of more than kSmall bytes, by its head's word or by what has come.
    bool large(std::size_t size) const { return size > kSmall || scanner_.declaredLength() > kSmall; }

    // Room for n more bytes, held against the budget before they are taken. Growth doubles,
    // but never past a declared length that holds the bytes. A large request's buffer is one
    // mapped on its own, which takes memory only as the bytes fill it and gives all of it
    // back when it is freed (the memory of a smaller one stays with its thread's arena); a
    // large declared body gets all of its buffer once it has shown it is coming.
    bool makeRoom(std::size_t n)
    {
        const std::size_t needed = bytes.size() + n;
        std::size_t want = bytes.capacity();
        if (needed > want) {
            const std::size_t declared = scanner_.declaredLength();
            want = std::max(needed, 2 * bytes.capacity());
            if (declared >= needed)
                want = std::min(want, declared);
            if (large(needed))
                want = std::max(want, declared >= needed && needed > kMapped ? declared : kMapped);
        }
        if (!charge_.hold(counted(needed, want), large(needed))) {
            if (want == needed || want == bytes.capacity() || !charge_.hold(counted(needed, needed), large(needed)))
                return false;
            want = needed;
        }
        if (want > bytes.capacity())
            bytes.reserve(want);
        return true;
    }

    RequestScan scanner_;
    Charge charge_;
};

namespace {

using Arrival = HttpServer::Arrival;
using State = Arrival::State;

// What an answer that waits for its reader asks of the pool of workers.
class Pool
{
public:
    // The calling worker waits for a slow reader: the pool serves other calls meanwhile.
    virtual void stepAside() = 0;
    // It is back.
    virtual void stepBack() = 0;
    // Readable once the pool shuts down.
    virtual int stopSignal() const = 0;

protected:
    ~Pool() = default;
};

// How an answer must keep moving: at least `bytes` in every `period`.
struct Progress {
    std::size_t bytes;
    std::chrono::milliseconds period;
};

// The request a worker serves, read from its arrival; what follows it stays for the next.
// The answer's small writes (status line and headers, a CBOR head) wait here and leave with
// the next large one in one call, or at the end: an answer then goes out in as few segments
// as its size allows, and its client wakes once for it instead of once for each write.
// Its first write gives the request's charge back to the budget (its handler is done).
// Before it, interim answers may go out from another thread (interim()), never after.
// An answer waits for room in the socket as long as it keeps moving (Progress, counted in
// periods from its first write); once it has waited a moment, its worker steps aside, and
// what is left of it is written to a temporary file (spooled) and the rest of it follows
// there, so that the answer's memory is freed when its handler is done (flush() then sends
// the file) and the thread waits on holding nothing but the file and a piece of it (the
// writing happens aside: no call waits for the disk). Spooled answers together take at most
// Limits::maxSpooled of the disk; an answer that cannot be spooled (beyond that, or without a
// temporary file to be had) keeps its worker while it waits with its memory, so that the
// memory of answers is never more than one for each worker.
class RequestStream : public httplib::Stream
{
public:
    RequestStream(platform::SocketStream &socket, std::string_view request, Arrival &arrival, Pool &pool,
                  Progress progress, HttpServer::Budget &spooled)
        : socket_(socket), request_(request), arrival_(arrival), pool_(pool), progress_(progress), spooled_(spooled)
    {}
    ~RequestStream() override
    {
        if (spool_) {
            std::fclose(spool_);
            spooled_.give(inSpool_);
        }
        if (aside_)
            pool_.stepBack();
    }
    RequestStream(const RequestStream &) = delete;
    RequestStream &operator=(const RequestStream &) = delete;

    // Nothing more is read (the handler has taken the body).
    void end() { request_ = request_.substr(0, at_); }

    bool is_readable() const override { return at_ < request_.size(); }
    // The waiting for room is send's.
    bool is_writable() const override { return !failed_; }
    ssize_t read(char *ptr, size_t size) override
    {
        const std::size_t n = std::min(size, request_.size() - at_);
        std::memcpy(ptr, request_.data() + at_, n);
        at_ += n;
        return ssize_t(n);
    }
    ssize_t write(const char *ptr, size_t size) override
    {
        if (!answering_) {
            {
                const std::lock_guard lock(interimMutex_);
                answering_ = true;
            }
            arrival_.release();
        }
        const std::size_t whole = size;
        if (spool_ && !spoolFailed_) {
            const std::size_t n = spoolOut(ptr, size);
            if (n == size)
                return ssize_t(whole);
            // The disk took no more: what it holds goes first, the rest from memory.
            cannotSpool();
            if (!sendSpooled())
                return -1;
            ptr += n;
            size -= n;
        }
        if (pending_.size() + size <= kGathered) {
            pending_.append(ptr, size);
            return ssize_t(whole);
        }
        if (!send(ptr, size))
            return -1;
        return ssize_t(whole);
    }
    // Sends what waits, once the handler is done with its answer (whose memory is then
    // freed): false when the connection failed.
    bool flush()
    {
        handlerHolds_ = false;
        return (pending_.empty() || send(nullptr, 0)) && sendSpooled();
    }

    // Sends an interim answer "102 Processing" ahead of the answer, from a thread other than
    // the handler's: false, sending nothing, once the answer has begun or the connection has
    // failed. It never waits: what the socket does not take at once waits here to leave first
    // when the answer goes out, and no other is sent meanwhile; when it takes nothing (its
    // client reads nothing) this one is left out.
    bool interim()
    {
        static constexpr std::string_view kProcessing = "HTTP/1.1 102 Processing\r\n\r\n";
        const std::lock_guard lock(interimMutex_);
        if (answering_)
            return false;
        if (!pending_.empty())
            return true;
        ssize_t n;
        do
            n = ::send(socket_.socket(), kProcessing.data(), kProcessing.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        pending_.assign(kProcessing.substr(std::size_t(n)));
        return true;
    }
    void get_remote_ip_and_port(std::string &ip, int &port) const override { socket_.get_remote_ip_and_port(ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { socket_.get_local_ip_and_port(ip, port); }
    socket_t socket() const override { return socket_.socket(); }

private:
    static constexpr std::size_t kGathered = 16 * 1024;
    // A spooled answer goes out in pieces of this size.
    static constexpr std::size_t kSpoolPiece = 64 * 1024;

    enum class Room { Ready, Failed, Spool };

    // What waits, then `size` bytes at `ptr`, in as few calls as the socket takes them.
    bool send(const char *ptr, std::size_t size)
    {
        if (periodEnd_ == Clock::time_point{})
            periodEnd_ = Clock::now() + progress_.period;
        iovec parts[2] = {{pending_.data(), pending_.size()}, {const_cast<char *>(ptr), size}};
        std::span<iovec> left(parts);
        while (!left.empty()) {
            msghdr message{};
            message.msg_iov = left.data();
            message.msg_iovlen = left.size();
            const ssize_t n = ::sendmsg(socket_.socket(), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                const Room room = errno == EAGAIN || errno == EWOULDBLOCK ? waitForRoom() : Room::Failed;
                if (room == Room::Spool && spool(left))
                    break;
                if (room == Room::Failed) {
                    failed_ = true;
                    return false;
                }
                continue;
            }
            sentInPeriod_ += std::size_t(n);
            std::size_t sent = std::size_t(n);
            while (!left.empty() && sent >= left.front().iov_len) {
                sent -= left.front().iov_len;
                left = left.subspan(1);
            }
            if (!left.empty()) {
                left.front().iov_base = static_cast<char *>(left.front().iov_base) + sent;
                left.front().iov_len -= sent;
            }
        }
        pending_.clear();
        return true;
    }

    // Starts to spool the answer with what is left of it to send: false, having written
    // nothing, without a temporary file to be had.
    bool spool(std::span<iovec> left)
    {
        spool_ = std::tmpfile();
        if (!spool_) {
            cannotSpool();
            return false;
        }
        for (const iovec &part : left) {
            if (spoolOut(static_cast<const char *>(part.iov_base), part.iov_len) != part.iov_len) {
                std::fclose(spool_);
                spool_ = nullptr;
                spooled_.give(inSpool_);
                inSpool_ = 0;
                cannotSpool();
                return false;
            }
        }
        pending_.clear();
        return true;
    }

    // The answer cannot be spooled: it waits in memory, and so on its worker.
    void cannotSpool()
    {
        spoolFailed_ = true;
        if (aside_) {
            aside_ = false;
            pool_.stepBack();
        }
    }

    // Appends to the spool: how many bytes it took (fewer than `size` when the disk is full,
    // none when the spooled answers would take more than they may).
    std::size_t spoolOut(const char *ptr, std::size_t size)
    {
        if (!spooled_.take(size, false))
            return 0;
        std::size_t taken = 0;
        while (taken < size) {
            const ssize_t n = ::write(::fileno(spool_), ptr + taken, size - taken);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            taken += std::size_t(n);
        }
        spooled_.give(size - taken);
        inSpool_ += taken;
        return taken;
    }

    // Sends what has been spooled, a piece at a time, and closes the file: false when the
    // connection failed (or the file could not be read back).
    bool sendSpooled()
    {
        if (!spool_)
            return true;
        FILE *file = std::exchange(spool_, nullptr);
        std::vector<char> piece(std::min(kSpoolPiece, inSpool_));
        bool sent = true;
        for (std::size_t at = 0; sent && at < inSpool_;) {
            const ssize_t n = ::pread(::fileno(file), piece.data(), std::min(piece.size(), inSpool_ - at), off_t(at));
            if (n < 0 && errno == EINTR)
                continue;
            sent = n > 0 && send(piece.data(), std::size_t(n));
            at += std::size_t(std::max<ssize_t>(n, 0));
        }
        std::fclose(file);
        spooled_.give(inSpool_);
        inSpool_ = 0;
        if (!sent)
            failed_ = true;
        return sent;
    }

    // Waits for room in the socket: Failed once a period has ended in which the answer moved
    // less than it must, or the pool shuts down. A worker that has waited a moment steps
    // aside, so that the pool serves other calls while it waits on; while its handler still
    // holds the answer, it is asked to spool it first, and keeps its worker if it cannot.
    Room waitForRoom()
    {
        for (;;) {
            const auto now = Clock::now();
            if (now >= periodEnd_) {
                if (sentInPeriod_ < progress_.bytes)
                    return Room::Failed;
                periodEnd_ = now + progress_.period;
                sentInPeriod_ = 0;
            }
            auto wait = std::chrono::ceil<std::chrono::milliseconds>(periodEnd_ - now);
            if (!aside_)
                wait = std::min<std::chrono::milliseconds>(wait, kLinger);
            pollfd p[2] = {{socket_.socket(), POLLOUT, 0}, {pool_.stopSignal(), POLLIN, 0}};
            const int n = ::poll(p, 2, int(wait.count()));
            if (n < 0 && errno != EINTR)
                return Room::Failed;
            if (n > 0)
                return p[1].revents == 0 ? Room::Ready : Room::Failed;
            if (n == 0 && !aside_) {
                if (handlerHolds_ && spoolFailed_)
                    continue;
                // Aside before it spools, so that other calls need not wait for the disk.
                aside_ = true;
                pool_.stepAside();
                if (handlerHolds_)
                    return Room::Spool;
            }
        }
    }

    platform::SocketStream &socket_;
    std::string_view request_;
    std::size_t at_ = 0;
    std::string pending_;
    Arrival &arrival_;
    Pool &pool_;
    const Progress progress_;
    std::mutex interimMutex_; // between interim() and the answer's first write
    bool answering_ = false;
    bool failed_ = false;
    bool aside_ = false;
    bool handlerHolds_ = true; // the answer's memory, until flush()
    FILE *spool_ = nullptr;    // the rest of the answer, once it waits for its reader
    std::size_t inSpool_ = 0;
    HttpServer::Budget &spooled_; // what waiting answers take of the disk, all together
    bool spoolFailed_ = false;    // no room to spool: no more spooling
    Clock::time_point periodEnd_{};
    std::size_t sentInPeriod_ = 0;
};

// The request the calling worker serves: its arrival, where its body lies in it, and the
// stream reading it.
struct Serving {
    Arrival *arrival = nullptr;
    std::size_t bodyAt = 0, bodyLength = 0, length = 0;
    RequestStream *stream = nullptr;
    bool taken = false;
    platform::wire::Bytes next; // what followed the request, once the body is taken
    // Interim answers may go to the request's client (it speaks HTTP/1.1), this often.
    bool interims = false;
    std::chrono::milliseconds interimPeriod{};
};

thread_local Serving *tServing = nullptr;

// Whether the request line names HTTP/1.1: a client of HTTP/1.0 is sent no interim answers.
bool speaksHttp11(std::string_view request)
{
    std::string_view line = request.substr(0, request.find('\n'));
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line.ends_with(" HTTP/1.1");
}

} // namespace

// Sends the interim answers of one InterimAnswers, on a thread of its own, until it ends.
class InterimAnswers::Sender
{
public:
    Sender(RequestStream &stream, std::chrono::milliseconds period)
        : thread_([this, &stream, period] { run(stream, period); })
    {}
    ~Sender()
    {
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
        }
        end_.notify_one();
        thread_.join();
    }
    Sender(const Sender &) = delete;
    Sender &operator=(const Sender &) = delete;

private:
    void run(RequestStream &stream, std::chrono::milliseconds period)
    {
        std::unique_lock lock(mutex_);
        while (!end_.wait_for(lock, period, [this] { return ended_; })) {
            if (!stream.interim())
                return;
        }
    }

    std::mutex mutex_;
    std::condition_variable end_;
    bool ended_ = false;
    std::thread thread_; // last: it runs on the members above
};

InterimAnswers::InterimAnswers()
{
    const Serving *s = tServing;
    if (!s || !s->interims || s->interimPeriod <= std::chrono::milliseconds::zero())
        return;
    try {
        sender_ = std::make_unique<Sender>(*s->stream, s->interimPeriod);
    } catch (const std::system_error &) {
        // No thread to be had: the answer comes as it would without.
    }
}

InterimAnswers::~InterimAnswers() = default;

platform::wire::Bytes HttpServer::takeBody()
{
    Serving *s = tServing;
    if (!s || s->taken)
        return {};
    s->taken = true;
    s->stream->end();
    platform::wire::Bytes &bytes = s->arrival->bytes;
    s->next.assign(bytes.begin() + std::ptrdiff_t(s->length), bytes.end());
    // The body moves to the front of the arrival's memory, which it then keeps.
    bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(s->bodyAt));
    bytes.resize(s->bodyLength);
    return std::move(bytes);
}

bool HttpServer::holdBeside(std::size_t n)
{
    Serving *s = tServing;
    return s && s->arrival->holdMore(n);
}

// ------------------------------------------------------------------ the waiting set

// Connections waiting for their next request or for the rest of one, watched by one epoll
// thread that reads what arrives.
class HttpServer::Waiting
{
public:
    // `resume` gets a connection whose request has arrived whole.
    Waiting(const Limits &limits, std::function<void(int, Arrival)> resume)
        : limits_(limits), resume_(std::move(resume)), epoll_(::epoll_create1(EPOLL_CLOEXEC)),
          wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (epoll_ < 0 || wake_ < 0)
            throw std::runtime_error(std::string("cannot watch waiting connections: ") + std::strerror(errno));
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = wake_;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &e);
        thread_ = std::thread([this] { run(); });
    }

    ~Waiting()
    {
        stop();
        ::close(wake_);
        ::close(epoll_);
    }

    // Takes the connection with what has arrived of its request, or returns false (stopped,
    // or full) and the caller closes it.
    bool park(int fd, Arrival arrival)
    {
        Parked p{std::move(arrival), {}, false};
        p.deadline = deadline(p);
        return watch(fd, std::move(p));
    }

    // A connection whose request is refused before it has arrived (too large, or no room
    // for it): answered at once, then what it sends is read and dropped until the client
    // closes (so that it reads the answer rather than a reset), for a while at most.
    bool drain(int fd, Arrival::State why)
    {
        refuse(fd, why);
        return watch(fd, Parked{Arrival{}, Clock::now() + kDrainTime, true});
    }

    // Closes every parked connection and takes no more; returns once the thread has ended.
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            if (stopped_)
                return;
            stopped_ = true;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
        thread_.join();
        std::lock_guard lock(mutex_);
        for (const auto &[fd, parked] : parked_)
            closeSocket(fd);
        parked_.clear();
    }

private:
    struct Parked {
        Arrival arrival;
        Clock::time_point deadline;
        bool draining = false;
    };

    // Answers a request refused before it has arrived, and sends nothing more.
    static void refuse(int fd, Arrival::State why)
    {
        if (why == State::TooLarge)
            sendShortAnswer(fd, 413, "Payload Too Large", "The request is too large\n");
        else
            sendShortAnswer(fd, 503, "Service Unavailable",
                            "The server holds as many requests as it can take; try again later\n");
        ::shutdown(fd, SHUT_WR);
    }

    // Reads the connection as it becomes readable (not while its request waits for room).
    bool listen(int fd) const
    {
        epoll_event e{};
        e.events = EPOLLIN | EPOLLRDHUP;
        e.data.fd = fd;
        return ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e) == 0;
    }

    bool watch(int fd, Parked p)
    {
        std::lock_guard lock(mutex_);
        if (stopped_ || parked_.size() >= limits_.maxWaiting)
            return false;
        if (!p.arrival.waitsForRoom && !listen(fd))
            return false;
        parked_.emplace(fd, std::move(p));
        return true;
    }

    // A request waiting for room, in the order of the sweep: it goes on once its body fits
    // beside what is held and what those before it in the same sweep were let in for; at the
    // end of its period it is refused.
    void roomFor(int fd, Parked &p, Clock::time_point now, std::size_t &promised)
    {
        Arrival &a = p.arrival;
        if (a.room(promised)) {
            promised += a.wants();
            a.waitsForRoom = false;
            a.periodStart = now; // the wait was the server's
            a.periodReceived = a.received;
            p.deadline = deadline(p);
            if (!listen(fd))
                p.deadline = now; // closed at the next sweep
            a.sendContinue(fd, a.scan());
            return;
        }
        if (p.deadline > now)
            return;
        refuse(fd, State::Refused);
        p = Parked{Arrival{}, now + kDrainTime, true};
        if (!listen(fd))
            p.deadline = now;
    }

    // Idle: the idle timeout from now. Arriving: its head within its time of its first byte,
    // then the end of the current period in which its body must bring enough bytes.
    Clock::time_point deadline(Parked &p) const
    {
        if (p.draining)
            return p.deadline;
        if (p.arrival.bytes.empty())
            return Clock::now() + limits_.idleTimeout;
        if (!p.arrival.headIn())
            return p.arrival.first + limits_.headTimeout;
        return p.arrival.periodStart + limits_.progressPeriod;
    }

    // A body that brought enough in the period that ended starts another.
    bool keepsComing(Parked &p, Clock::time_point now) const
    {
        Arrival &a = p.arrival;
        if (p.draining || !a.headIn() || a.received - a.periodReceived < limits_.progressBytes)
            return false;
        a.periodStart = now;
        a.periodReceived = a.received;
        p.deadline = deadline(p);
        return true;
    }

    void run()
    {
        std::array<epoll_event, 64> events;
        auto nextSweep = Clock::now() + kSweep;
        for (;;) {
            const int n = ::epoll_wait(epoll_, events.data(), int(events.size()), int(kSweep.count()));
            std::vector<std::pair<int, Arrival>> ready;
            {
                std::lock_guard lock(mutex_);
                if (stopped_)
                    return;
                for (int i = 0; i < n; ++i) {
                    const int fd = events[std::size_t(i)].data.fd;
                    const auto it = parked_.find(fd);
                    if (fd == wake_ || it == parked_.end())
                        continue;
                    if (std::optional<Arrival> arrived = read(fd, it->second)) {
                        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
                        parked_.erase(it);
                        ready.emplace_back(fd, std::move(*arrived));
                    }
                }
                const auto now = Clock::now();
                if (now >= nextSweep) {
                    std::size_t promised = 0;
                    for (auto it = parked_.begin(); it != parked_.end();) {
                        if (it->second.arrival.waitsForRoom) {
                            roomFor(it->first, it->second, now, promised);
                            ++it;
                            continue;
                        }
                        if (it->second.deadline > now || keepsComing(it->second, now)) {
                            ++it;
                            continue;
                        }
                        // A request still arriving is told why it is dropped.
                        if (!it->second.draining && !it->second.arrival.bytes.empty())
                            sendShortAnswer(it->first, 408, "Request Timeout", "The request took too long to arrive\n");
                        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->first, nullptr);
                        closeSocket(it->first);
                        it = parked_.erase(it);
                    }
                    nextSweep = now + kSweep;
                }
            }
            for (auto &[fd, arrival] : ready)
                resume_(fd, std::move(arrival));
        }
    }

    // Reads what has arrived on a parked connection: the arrival to hand over when its
    // request is complete (or the client closed: the worker then ends the connection), else
    // nothing and the connection stays.
    std::optional<Arrival> read(int fd, Parked &p)
    {
        if (p.draining) {
            if (!discard(fd))
                p.deadline = Clock::now(); // closed at the next sweep
            return std::nullopt;
        }
        // A fair share per wake-up, so that one fast upload does not hold the others back.
        const bool open = p.arrival.receive(fd, 1 << 20);
        const Arrival::Scan s = p.arrival.scan();
        p.arrival.sendContinue(fd, s);
        if (!open || s.state == State::Complete || s.state == State::TooLarge || s.state == State::Malformed
            || s.state == State::Refused)
            return std::move(p.arrival);
        p.deadline = deadline(p);
        if (p.arrival.waitsForRoom)
            ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        return std::nullopt;
    }

    // Reads and drops what has arrived: false when the peer closed or failed.
    static bool discard(int fd)
    {
        char buffer[64 << 10];
        for (std::size_t taken = 0; taken < (1u << 20);) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                taken += std::size_t(n);
                continue;
            }
            if (n == 0)
                return false;
            if (errno != EINTR)
                return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        return true;
    }

    static constexpr std::chrono::milliseconds kSweep{100};
    // How long a refused request's connection is read and dropped at most.
    static constexpr std::chrono::seconds kDrainTime{10};

    const Limits &limits_;
    std::function<void(int, Arrival)> resume_;
    int epoll_;
    int wake_;
    std::mutex mutex_;
    std::unordered_map<int, Parked> parked_;
    bool stopped_ = false;
    std::thread thread_;
};

// ------------------------------------------------------------------ the workers

// The pool of workers with the waiting set beside it; the server makes one per listen and
// shuts it down when the listen ends. Beside its queue it keeps a signal that is readable
// while a job waits with no worker free to take it, or the pool is shutting down: a worker
// lingering on a quiet connection watches it and gives way. A worker whose answer waits for a
// slow reader steps aside: the pool starts another, so that as many as it has serve calls
// (up to kMostAside aside at once), and the one too many ends once it is back.
class HttpServer::Workers : public httplib::TaskQueue, public Pool
{
public:
    static constexpr std::size_t kMostAside = 256;

    explicit Workers(HttpServer &server)
        : waiting(server.limits_,
                  [this, &server](int fd, Arrival arrival) {
                      auto shared = std::make_shared<Arrival>(std::move(arrival));
                      enqueue([&server, fd, shared] { server.serve(fd, std::move(*shared)); });
                  }),
          spooled(server.limits_.maxSpooled), signal_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), workers_(server.limits_.workers)
    {
        if (signal_ < 0 || stop_ < 0)
            throw std::runtime_error(std::string("cannot start the workers: ") + std::strerror(errno));
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < workers_; ++i)
            start();
    }

    ~Workers() override
    {
        shutdown();
        ::close(signal_);
        ::close(stop_);
    }

    void enqueue(std::function<void()> job) override
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            if (free_ == 0)
                raise();
        }
        ready_.notify_one();
    }

    void shutdown() override
    {
        waiting.stop();
        std::list<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            if (!stopping_) {
                stopping_ = true;
                raise();
                const std::uint64_t one = 1;
                [[maybe_unused]] const auto n = ::write(stop_, &one, sizeof one);
            }
            threads = std::move(threads_);
        }
        ready_.notify_all();
        for (std::thread &t : threads)
            t.join();
    }

    int signal() const { return signal_; }

    void stepAside() override
    {
        std::lock_guard lock(mutex_);
        ++aside_;
        if (!stopping_ && live_ - aside_ < workers_ && aside_ <= kMostAside)
            start();
    }
    void stepBack() override
    {
        std::lock_guard lock(mutex_);
        --aside_;
    }
    int stopSignal() const override { return stop_; }

    Waiting waiting;
    Budget spooled; // what answers waiting for their readers take of the disk

private:
    void raise()
    {
        if (raised_)
            return;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(signal_, &one, sizeof one);
        raised_ = true;
    }

    // Starts a worker (the mutex held), once those that have ended are joined.
    void start()
    {
        for (const std::thread::id id : ended_) {
            const auto it =
                std::find_if(threads_.begin(), threads_.end(), [id](const std::thread &t) { return t.get_id() == id; });
            if (it != threads_.end()) {
                it->join();
                threads_.erase(it);
            }
        }
        ended_.clear();
        try {
            threads_.emplace_back([this] { run(); });
            ++live_;
        } catch (const std::system_error &) {
            // No thread to be had: the workers there are serve on.
        }
    }

    void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                if (!stopping_ && live_ - aside_ > workers_) {
                    // One too many, now that a worker that stepped aside is back.
                    --live_;
                    ended_.push_back(std::this_thread::get_id());
                    return;
                }
                ++free_;
                ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                --free_;
                if (jobs_.empty())
                    return; // stopping, and nothing left to do
                job = std::move(jobs_.front());
                jobs_.pop_front();
                if (jobs_.empty() && raised_ && !stopping_) {
                    std::uint64_t count;
                    [[maybe_unused]] const auto n = ::read(signal_, &count, sizeof count);
                    raised_ = false;
                }
            }
            job();
        }
    }

    int signal_;
    int stop_; // readable once the pool shuts down
    const std::size_t workers_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::size_t free_ = 0;
    std::size_t live_ = 0;  // threads running
    std::size_t aside_ = 0; // of them, waiting for slow readers
    bool raised_ = false;
    bool stopping_ = false;
    std::list<std::thread> threads_;
    std::vector<std::thread::id> ended_; // threads that have ended, to be joined
};

HttpServer::HttpServer(Limits limits) : limits_(limits), budget_(std::make_unique<Budget>(limits.maxHeld))
{
    keepAnswerMemory();
    set_payload_max_length(limits_.maxBody);
    new_task_queue = [this] {
        auto *workers = new Workers(*this);
        workers_ = workers;
        return workers;
    };
    // Never SO_REUSEPORT (cpp-httplib's default on Linux), which would let a second server
    // listen on the same port and take half the calls.
    set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
}

HttpServer::~HttpServer() = default;

int HttpServer::bindTo(const std::string &host, int port)
{
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        // cpp-httplib does not say why; binding a socket of our own does.
        std::string reason = "the address cannot be used";
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(std::uint16_t(port));
        const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe >= 0 && ::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) == 1) {
            const int yes = 1;
            ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            if (::bind(probe, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
                reason = errno == EADDRINUSE ? "the port is in use by another program" : std::strerror(errno);
        }
        if (probe >= 0)
            ::close(probe);
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + reason);
    }
    // cpp-httplib listens with a backlog of 5; a crowd connecting at once would wait for
    // the kernel's retries.
    ::listen(svr_sock_, SOMAXCONN);
    return bound;
}

bool HttpServer::process_and_close_socket(socket_t sock)
{
    const int yes = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    serve(sock, Arrival(budget_.get(), limits_.maxBody));
    return true;
}

// Serves the connection's requests while they arrive whole, and parks it with what has
// arrived when its next request is not there (or not all there) within a moment.
void HttpServer::serve(int sock, Arrival arrival)
{
    std::array<char, 4096> buffer;
    platform::SocketStream socket(sock, buffer, milliseconds(read_timeout_sec_, read_timeout_usec_),
                                  milliseconds(write_timeout_sec_, write_timeout_usec_));
    Workers *workers = workers_;
    while (svr_sock_ != INVALID_SOCKET && workers) {
        // The request, as far as it arrives within the moment, unless other work or the
        // pool's end comes first.
        Arrival::Scan s = arrival.scan();
        const auto until = Clock::now() + kLinger;
        bool open = true;
        while (open && (s.state == State::Nothing || s.state == State::Head || s.state == State::Body)) {
            if (arrival.waitsForRoom) {
                if (workers->waiting.park(sock, std::move(arrival)))
                    return;
                break;
            }
            arrival.sendContinue(sock, s);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            pollfd wait[2] = {{sock, POLLIN, 0}, {workers->signal(), POLLIN, 0}};
            int n = 0;
            if (left > 0) {
                do
                    n = ::poll(wait, 2, int(left));
                while (n < 0 && errno == EINTR);
            }
            if (n < 0)
                break;
            if (wait[0].revents == 0) {
                if (workers->waiting.park(sock, std::move(arrival)))
                    return;
                break;
            }
            // A megabyte at a time, so that a large body gets its room before it grows on.
            open = arrival.receive(sock, 1 << 20);
            s = arrival.scan();
        }
        if (s.state == State::TooLarge || s.state == State::Refused) {
            if (workers->waiting.drain(sock, s.state))
                return;
            break;
        }
        if (s.state == State::Malformed) {
            sendShortAnswer(sock, 400, "Bad Request", "The request cannot be read\n");
            break;
        }
        if (s.state != State::Complete)
            break; // closed before its request was whole, or the pool ends

        bool closed = false;
        RequestStream request(socket, arrival.text().substr(0, s.length), arrival, *workers,
                              {limits_.progressBytes, limits_.progressPeriod}, workers->spooled);
        Serving serving{&arrival, s.bodyAt, s.bodyLength, s.length, &request, false, {}};
        serving.interims = speaksHttp11(arrival.text().substr(0, s.bodyAt));
        serving.interimPeriod = limits_.interimPeriod;
        tServing = &serving;
        const bool served = process_request(request, false, closed, nullptr) && request.flush();
        tServing = nullptr;
        arrival.release();
        if (!served || closed)
            break;
        // What followed the request is the start of the next.
        Arrival next(budget_.get(), limits_.maxBody);
        if (serving.taken)
            next.adopt(std::move(serving.next));
        else
            next.adopt(platform::wire::Bytes(arrival.bytes.begin() + std::ptrdiff_t(s.length), arrival.bytes.end()));
        arrival = std::move(next);
    }
    closeSocket(sock);
}

} // namespace fireserver
