#include "platform/net/httpchannel.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <climits>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>

#include "platform/socketstream/socketstream.h"
#include "platform/wire/errors.h"

namespace platform {
namespace {

Q_LOGGING_CATEGORY(transportLog, "fire.net")

using Clock = std::chrono::steady_clock;

// The request body goes out in pieces of this size, each reported as sending progress.
constexpr std::size_t kSendPiece = 32 * 1024;
// One read from the socket takes up to this much of what has arrived.
constexpr std::size_t kReadAhead = 256 * 1024;
// The answer's buffer is sized from Content-Length up to this much; a larger answer grows
// it as it arrives, so that a wrong length cannot make us reserve gigabytes.
constexpr std::uint64_t kMaxReserve = 64u << 20;

// What one post() lets through and how fast it must move, kept by the streams that carry it
// (whichever connection, plain or encrypted) as bytes go either way.
struct Meter {
    explicit Meter(std::chrono::milliseconds window) : period(window) {}

    std::chrono::milliseconds period; // the rate rule's: less than 1 byte a second over it fails
    Clock::time_point since = Clock::now();
    std::uint64_t moved = 0; // since `since`
    std::size_t headerBytes = 0;
    bool headersIn = false; // the status line and headers are read
    bool tooSlow = false;
    bool headersTooLarge = false;

    // Interim answers (1xx but 101) that came before the answer, read through and dropped;
    // their heads count with the answer's against kMaxHeaderSize.
    std::size_t interims = 0;
    Clock::time_point lastInterim{};
    std::string interimFault; // why an interim answer was refused
    // The start of the answer's status line, read to tell it from an interim answer, then
    // handed to httplib before the rest.
    std::string statusStart;
    std::size_t replayed = 0; // of statusStart
    bool statusFound = false;

    // An answer's body of known length, which the channel takes itself once its headers are
    // read: straight from the connection into its place in reads as large as what has
    // arrived, instead of through httplib's reads of 4 KB and a copy each.
    struct Body {
        wire::Bytes *into;
        std::size_t length;
        std::function<bool(std::size_t)> arrived; // with the bytes in so far; false stops the transfer
        // The body where it lies, when it had all arrived with the headers into the plain
        // connection's read buffer: it is then neither copied nor moved.
        std::span<const std::uint8_t> inPlace;
        bool taken = false;
        bool failed = false;
        std::size_t unwalked = 0; // of what httplib has still to read through
    };
    std::optional<Body> body;

    // Counts bytes that went either way; false once the transfer is too slow. Bytes that
    // were taken from memory, not from the connection, are counted without a look at the
    // clock (httplib reads a head a byte at a time from the read buffer).
    bool count(std::size_t n, bool fromConnection = true)
    {
        moved += n;
        if (!fromConnection)
            return true;
        const Clock::time_point now = Clock::now();
        if (now - since >= period) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - since).count();
            if (moved < std::uint64_t(std::max<std::int64_t>(1, seconds))) {
                tooSlow = true;
                return false;
            }
            since = now;
            moved = 0;
        }
        return true;
    }

    // Counts an answer's bytes; false once its headers take more than they may.
    bool received(std::size_t n, bool fromConnection = true)
    {
        if (!headersIn) {
            headerBytes += n;
            if (headerBytes > HttpChannel::kMaxHeaderSize) {
                headersTooLarge = true;
                return false;
            }
        }
        return count(n, fromConnection);
    }
};

// A connection's stream as one post() uses it: every byte counted by its meter, a read or
// write failing once the meter says so. httplib writes a request's head and body apart; small
// writes wait here and leave together with the next large one, or when the answer is awaited,
// so that a small request goes out in one segment and its server wakes once for it.
class MeteredStream final : public httplib::Stream
{
public:
    // `plain`: the same stream as `inner` when the connection is not encrypted.
    MeteredStream(httplib::Stream &inner, Meter *meter, SocketStream *plain = nullptr)
        : inner_(inner), meter_(meter), plain_(plain)
    {}

    bool is_readable() const override { return replaying() || (flush() && inner_.is_readable()); }
    bool is_writable() const override { return inner_.is_writable(); }
    ssize_t read(char *ptr, size_t size) override
    {
        if (!flush())
            return -1;
        if (meter_ && meter_->body)
            return walkBody(size);
        if (meter_ && !meter_->statusFound) {
            const ssize_t n = skipInterimAnswers();
            if (n <= 0)
                return n;
        }
        if (replaying()) {
            const std::size_t n = std::min(size, meter_->statusStart.size() - meter_->replayed);
            std::memcpy(ptr, meter_->statusStart.data() + meter_->replayed, n);
            meter_->replayed += n;
            return ssize_t(n);
        }
        return counted(ptr, size);
    }
    ssize_t write(const char *ptr, size_t size) override
    {
        if (pending_.size() + size <= kGathered) {
            if (meter_ && !meter_->count(size, false))
                return -1;
            pending_.append(ptr, size);
            return ssize_t(size);
        }
        if (!flush())
            return -1;
        const ssize_t n = inner_.write(ptr, size);
        if (n > 0 && meter_ && !meter_->count(std::size_t(n)))
            return -1;
        return n;
    }
    void get_remote_ip_and_port(std::string &ip, int &port) const override { inner_.get_remote_ip_and_port(ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { inner_.get_local_ip_and_port(ip, port); }
    socket_t socket() const override { return inner_.socket(); }

private:
    // The start of the status line read ahead of httplib still to be handed to it.
    bool replaying() const { return meter_ && meter_->replayed < meter_->statusStart.size(); }

    // What inner_ gives, up to `size`, counted as the answer's bytes as they come.
    ssize_t counted(char *ptr, std::size_t size)
    {
        const bool fromMemory = plain_ && plain_->buffered();
        const ssize_t n = inner_.read(ptr, size);
        if (n > 0 && meter_ && !meter_->received(std::size_t(n), !fromMemory))
            return -1;
        return n;
    }

    // Reads the answer up to the start of its status line, that of the first answer other
    // than an interim one (RFC 9110, section 15.2: a 1xx answer but 101 may come, any number
    // of times, before the final answer, and is dropped). httplib itself passes over only a
    // "100 Continue" without fields. The start of the answer's status line is kept to be read
    // again (statusStart); as 0 or -1 when the connection closed or failed first, or a 1xx
    // answer is refused: 101 (the channel asked for no other protocol) or one that is
    // malformed, which leaves the framing of what follows unknown.
    ssize_t skipInterimAnswers()
    {
        for (;;) {
            // "HTTP/1.1 200": the protocol, then the status.
            std::string &start = meter_->statusStart;
            start.clear();
            while (start.size() < kStatusStart && start.find('\n') == std::string::npos) {
                char piece[kStatusStart];
                const ssize_t n = counted(piece, kStatusStart - start.size());
                if (n <= 0)
                    return n;
                start.append(piece, std::size_t(n));
            }
            const int status = interimStatus(start);
            if (status == 0) {
                meter_->statusFound = true;
                return 1;
            }
            if (status == 101) {
                meter_->interimFault = "101 Switching Protocols, which the client did not ask for";
                return -1;
            }
            // The rest of its status line, then its fields up to an empty line.
            std::string line = start.substr(kStatusStart - 4); // from the blank before the status
            for (bool statusLine = true;; statusLine = false) {
                for (char c = 0; c != '\n';) {
                    const ssize_t n = counted(&c, 1);
                    if (n <= 0)
                        return n;
                    line += c;
                }
                if (const char *fault = statusLine ? statusLineFault(line) : fieldFault(line)) {
                    meter_->interimFault = fault;
                    return -1;
                }
                if (!statusLine && withoutEnd(line).empty())
                    break;
                line.clear();
            }
            ++meter_->interims;
            meter_->lastInterim = Clock::now();
        }
    }

    // "HTTP/1.1 102" is this long.
    static constexpr std::size_t kStatusStart = 12;

    // The status of an interim answer whose status line starts so; 0 for any other start.
    static int interimStatus(std::string_view start)
    {
        const auto digit = [&](std::size_t i) { return start[i] >= '0' && start[i] <= '9'; };
        if (start.size() < kStatusStart || !start.starts_with("HTTP/1.") || !digit(7) || start[8] != ' '
            || start[9] != '1' || !digit(10) || !digit(11))
            return 0;
        return 100 + (start[10] - '0') * 10 + (start[11] - '0');
    }

    // What is wrong with the rest of an interim answer's status line (from the blank before
    // its status): the status is three digits, then a blank and a reason of visible
    // characters, blanks and tabs, or nothing; nullptr when nothing is.
    static const char *statusLineFault(std::string_view line)
    {
        line = withoutEnd(line);
        const std::string_view after = line.substr(4);
        if (after.empty())
            return nullptr;
        if (after.front() != ' ')
            return "its status is not three digits";
        return std::any_of(after.begin(), after.end(), isControl) ? "its reason holds a control character" : nullptr;
    }

    // What is wrong with a field line of an interim answer ("Name: value", the name a token,
    // the value without control characters); nullptr when nothing is, or it is the empty line
    // that ends the head.
    static const char *fieldFault(std::string_view line)
    {
        line = withoutEnd(line);
        if (line.empty())
            return nullptr;
        const std::size_t colon = line.find(':');
        const std::string_view name = line.substr(0, colon);
        const bool token =
            colon != std::string_view::npos && !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                    || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
            });
        if (!token)
            return "a field line is not \"name: value\"";
        const std::string_view value = line.substr(colon + 1);
        return std::any_of(value.begin(), value.end(), isControl) ? "a field holds a control character" : nullptr;
    }

    // A line without its CRLF (or LF).
    static std::string_view withoutEnd(std::string_view line)
    {
        if (line.ends_with('\n'))
            line.remove_suffix(1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        return line;
    }

    static bool isControl(char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f; }

    // httplib's reads of a body the channel takes itself: the first takes it whole; each then
    // passes over as much as httplib asks for, leaving its buffer as it was (the channel's
    // receiver knows to ignore it).
    ssize_t walkBody(size_t size)
    {
        Meter::Body &body = *meter_->body;
        if (!body.taken) {
            body.taken = true;
            body.failed = !takeBody(body);
        }
        if (body.failed)
            return -1;
        const std::size_t n = std::min(size, body.unwalked);
        body.unwalked -= n;
        return ssize_t(n);
    }

    bool takeBody(Meter::Body &body)
    {
        if (plain_ && plain_->waiting().size() >= body.length) {
            const std::span<const char> here = plain_->waiting().first(body.length);
            plain_->consume(body.length);
            if (!meter_->received(body.length) || !body.arrived(body.length))
                return false;
            body.inPlace = {reinterpret_cast<const std::uint8_t *>(here.data()), here.size()};
            body.unwalked = body.length;
            return true;
        }
        // Room is made as the body arrives, so that a length announced but not sent cannot
        // make the channel fill more memory than it reserves.
        wire::Bytes &into = *body.into;
        into.reserve(std::size_t(std::min<std::uint64_t>(body.length, kMaxReserve)));
        std::size_t have = into.size();
        const std::size_t end = have + body.length;
        while (have < end) {
            if (into.size() == have)
                into.resize(have + std::min(end - have, kReadAhead));
            const ssize_t n = inner_.read(reinterpret_cast<char *>(into.data()) + have, into.size() - have);
            if (n <= 0 || !meter_->received(std::size_t(n)) || !body.arrived(have + std::size_t(n))) {
                into.resize(have + std::size_t(std::max<ssize_t>(n, 0)));
                return false;
            }
            have += std::size_t(n);
        }
        body.unwalked = body.length;
        return true;
    }

    static constexpr std::size_t kGathered = 16 * 1024;

    // Sends what waits (already counted); false when the connection failed.
    bool flush() const
    {
        if (pending_.empty())
            return true;
        std::size_t sent = 0;
        while (sent < pending_.size()) {
            const ssize_t n = inner_.write(pending_.data() + sent, pending_.size() - sent);
            if (n <= 0)
                return false;
            sent += std::size_t(n);
        }
        pending_.clear();
        return !meter_ || meter_->count(0); // the rate rule's look at the clock
    }

    httplib::Stream &inner_;
    Meter *meter_;
    SocketStream *plain_;
    mutable std::string pending_;
};

// Waits until the socket can be read (`events` POLLIN) or written (POLLOUT), up to the timeout.
bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0;
    }
}

// An encrypted connection as httplib reads and writes it, so that its bytes can be metered:
// reads and writes wait, up to their timeouts, only when nothing can move.
class EncryptedStream final : public httplib::Stream
{
public:
    EncryptedStream(int fd, SSL *ssl, int readTimeoutMs, int writeTimeoutMs)
        : fd_(fd), ssl_(ssl), readTimeout_(readTimeoutMs), writeTimeout_(writeTimeoutMs)
    {}

    bool is_readable() const override { return SSL_pending(ssl_) > 0 || waitFor(fd_, POLLIN, readTimeout_); }
    bool is_writable() const override { return waitFor(fd_, POLLOUT, writeTimeout_); }
    ssize_t read(char *ptr, size_t size) override
    {
        return retried([&] { return SSL_read(ssl_, ptr, int(std::min<size_t>(size, INT_MAX))); });
    }
    ssize_t write(const char *ptr, size_t size) override
    {
        return retried([&] { return SSL_write(ssl_, ptr, int(std::min<size_t>(size, INT_MAX))); });
    }
    void get_remote_ip_and_port(std::string &ip, int &port) const override { address(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { address(::getsockname, ip, port); }
    socket_t socket() const override { return fd_; }

private:
    // Runs a read or write until it moves bytes, waiting for the socket as OpenSSL asks (a
    // read may need to write, and the other way round); 0 at the peer's close, -1 on failure.
    template <class Move>
    ssize_t retried(Move move) const
    {
        for (;;) {
            const int r = move();
            if (r > 0)
                return r;
            const int error = SSL_get_error(ssl_, r);
            if (error == SSL_ERROR_ZERO_RETURN)
                return 0;
            const bool ready = (error == SSL_ERROR_WANT_READ && waitFor(fd_, POLLIN, readTimeout_))
                || (error == SSL_ERROR_WANT_WRITE && waitFor(fd_, POLLOUT, writeTimeout_));
            if (!ready)
                return -1;
        }
    }

    void address(int (*get)(int, sockaddr *, socklen_t *), std::string &ip, int &port) const
    {
        sockaddr_storage a{};
        socklen_t length = sizeof a;
        char text[INET6_ADDRSTRLEN] = {};
        if (get(fd_, reinterpret_cast<sockaddr *>(&a), &length) != 0)
            return;
        if (a.ss_family == AF_INET) {
            const auto &v4 = reinterpret_cast<const sockaddr_in &>(a);
            ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
            port = ntohs(v4.sin_port);
        } else if (a.ss_family == AF_INET6) {
            const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(a);
            ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
            port = ntohs(v6.sin6_port);
        }
        ip = text;
    }

    int fd_;
    SSL *ssl_;
    int readTimeout_, writeTimeout_;
};

int milliseconds(time_t sec, time_t usec)
{
    return int(sec * 1000 + usec / 1000);
}

// State of one post(): the progress reported so far.
struct Transfer {
    Transfer(const HttpChannel::ProgressHandler &handler, qint64 size) : progress(handler), bodySize(size) {}

    const HttpChannel::ProgressHandler &progress;
    std::exception_ptr handlerError;
    qint64 bodySize;
    bool sendingDone = false;
    bool receiving = false;
    Clock::time_point lastMoved = Clock::now(); // when a byte last went either way

    // False once the handler has thrown: the transfer is then stopped.
    bool report(ProgressType type, ProgressDirection direction, qint64 transferred, qint64 total)
    {
        if (progress && !handlerError) {
            try {
                progress(type, direction, transferred, total);
            } catch (...) {
                handlerError = std::current_exception();
            }
        }
        return !handlerError;
    }

    bool endSending()
    {
        if (sendingDone)
            return !handlerError;
        sendingDone = true;
        return report(ProgressType::Done, ProgressDirection::Sending, bodySize, bodySize);
    }

    bool startReceiving(qint64 total)
    {
        if (receiving)
            return !handlerError;
        receiving = true;
        return report(ProgressType::Start, ProgressDirection::Receiving, 0, total);
    }
};

// Writing to a connection the server has closed raises SIGPIPE, whose default ends the
// program. SocketStream asks the kernel not to raise it; OpenSSL's writes do not, so over
// an encrypted connection the signal is blocked on the calling thread while the connection is
// used or closed, and any that was raised is dropped.
class SigpipeHeld
{
public:
    SigpipeHeld()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~SigpipeHeld()
    {
        if (sigismember(&previous_, SIGPIPE))
            return;
        const timespec now{};
        while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeHeld(const SigpipeHeld &) = delete;
    SigpipeHeld &operator=(const SigpipeHeld &) = delete;

private:
    sigset_t pipe_;
    sigset_t previous_;
};

// httplib's plain-HTTP client with its requests run over our SocketStream, which takes an
// answer in reads of up to kReadAhead instead of httplib's 4 KB, each after its own wait, and
// never raises SIGPIPE. Encrypted connections run over EncryptedStream instead
// (MeteredEncryptedClient below). Both count every byte with the meter of the running post().
class ReadAheadClient final : public httplib::ClientImpl
{
public:
    ReadAheadClient(const std::string &host, int port, Meter *const &meter) : ClientImpl(host, port), meter_(meter) {}

private:
    // The one place where httplib hands a connected socket to a request. Should a later
    // httplib change this hook, `override` stops the build instead of leaving it unused.
    bool process_socket(const Socket &socket, std::function<bool(httplib::Stream &)> callback) override
    {
        SocketStream stream(socket.sock, buffer_, milliseconds(read_timeout_sec_, read_timeout_usec_),
                            milliseconds(write_timeout_sec_, write_timeout_usec_));
        MeteredStream metered(stream, meter_, &stream);
        return callback(metered);
    }

    std::vector<char> buffer_ = std::vector<char>(kReadAhead);
    Meter *const &meter_;
};

// httplib's encrypted client with its requests run over EncryptedStream.
class MeteredEncryptedClient final : public httplib::SSLClient
{
public:
    MeteredEncryptedClient(const std::string &host, int port, Meter *const &meter)
        : SSLClient(host, port), meter_(meter)
    {}

private:
    bool process_socket(const Socket &socket, std::function<bool(httplib::Stream &)> callback) override
    {
        EncryptedStream stream(socket.sock, socket.ssl, milliseconds(read_timeout_sec_, read_timeout_usec_),
                               milliseconds(write_timeout_sec_, write_timeout_usec_));
        MeteredStream metered(stream, meter_);
        return callback(metered);
    }

    Meter *const &meter_;
};

// Why a call failed: in English for the log, in Chinese for the user.
struct Failure {
    std::string cause;
    std::string detail;
};

// A duration in whole seconds where it is one, "15 s" and "15 秒", otherwise in milliseconds.
Failure durationText(std::chrono::milliseconds duration)
{
    if (duration.count() % 1000 == 0) {
        const std::string seconds = std::to_string(duration.count() / 1000);
        return {seconds + " s", seconds + " 秒"};
    }
    const std::string milliseconds = std::to_string(duration.count());
    return {milliseconds + " ms", milliseconds + " 毫秒"};
}

// Without the blanks around it (spaces and tabs, the optional whitespace of a header value).
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The length an answer's head gives its body, as RFC 9112 frames a message: every
// Content-Length field, and every item of a list in one, must be the same decimal number, and
// a message with a Transfer-Encoding has no Content-Length. Anything else leaves the end of
// the body unknown (whichever length were taken, the rest would be read as this answer or as
// the next), so the answer cannot be read.
struct Framing {
    std::uint64_t length = 0; // 0 when the head gives none
    std::string fault;        // empty when the length is clear
};

Framing framingOf(const httplib::Headers &headers)
{
    Framing framing;
    std::optional<std::uint64_t> length;
    const auto [first, last] = headers.equal_range("Content-Length");
    for (auto field = first; field != last; ++field) {
        std::string_view rest = field->second;
        do {
            const std::size_t comma = std::min(rest.find(','), rest.size());
            const std::string_view item = trimmed(rest.substr(0, comma));
            rest.remove_prefix(std::min(comma + 1, rest.size()));
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
            if (item.empty() || error != std::errc() || end != item.data() + item.size()) {
                framing.fault = "its Content-Length \"" + field->second + "\" is not a length";
                return framing;
            }
            if (length && *length != value) {
                framing.fault = "it gives two different lengths (Content-Length " + std::to_string(*length) + " and "
                    + std::to_string(value) + ")";
                return framing;
            }
            length = value;
        } while (!rest.empty());
    }
    if (length && headers.find("Transfer-Encoding") != headers.end()) {
        framing.fault = "it gives its length both by Content-Length and by Transfer-Encoding";
        return framing;
    }
    framing.length = length.value_or(0);
    return framing;
}

// A coding of the answer the channel did not ask for, as "Name: value"; empty when there is
// none. It asks for none (Accept-Encoding: identity, no TE), so only chunks may come, once.
std::string unaskedCoding(const httplib::Headers &headers)
{
    const auto [encodings, encodingsEnd] = headers.equal_range("Content-Encoding");
    for (auto field = encodings; field != encodingsEnd; ++field) {
        if (QString::fromStdString(field->second).trimmed().compare(u"identity", Qt::CaseInsensitive) != 0)
            return "Content-Encoding: " + field->second;
    }
    const auto [first, last] = headers.equal_range("Transfer-Encoding");
    for (auto field = first; field != last; ++field) {
        // httplib takes chunks only by this exact word, in the first field.
        if (field != first || QString::fromStdString(field->second).compare(u"chunked", Qt::CaseInsensitive) != 0)
            return "Transfer-Encoding: " + field->second;
    }
    return {};
}

// What went wrong, as httplib reports it.
Failure failureCause(httplib::Error error, bool stalled, std::chrono::milliseconds connectTimeout,
                     std::chrono::milliseconds stallTimeout, long certificateCheck)
{
    switch (error) {
    case httplib::Error::Connection:
        return {"could not connect to the server (unknown host, connection refused or no route to it)",
                "無法連線到伺服器（主機名稱不明、連線被拒絕或網路無法到達）"};
    case httplib::Error::ConnectionTimeout: {
        const Failure within = durationText(connectTimeout);
        return {"could not connect to the server: no answer to the connection within " + within.cause,
                "無法連線到伺服器：" + within.detail + "內沒有回應"};
    }
    case httplib::Error::Read:
        if (stalled) {
            const Failure within = durationText(stallTimeout);
            return {"the transfer stalled: the server stopped answering, nothing arrived for " + within.cause,
                    "傳輸停頓：伺服器停止回應，" + within.detail + "內沒有收到任何資料"};
        }
        return {"the connection closed before the answer was complete", "回應尚未完整，連線就已中斷"};
    case httplib::Error::Write:
        if (stalled) {
            const Failure within = durationText(stallTimeout);
            return {"the transfer stalled: the server stopped taking the request, nothing went out for " + within.cause,
                    "傳輸停頓：伺服器停止接收要求，" + within.detail + "內沒有送出任何資料"};
        }
        return {"the connection was lost while the request was sent", "送出要求時連線中斷"};
    case httplib::Error::SSLConnection:
        return {"the encrypted connection could not be set up", "無法建立加密連線"};
    case httplib::Error::SSLLoadingCerts:
        return {"the system's trusted certificates could not be loaded", "無法載入系統信任的憑證"};
    case httplib::Error::SSLServerVerification:
        return {std::string("the server's certificate is not trusted: ")
                    + X509_verify_cert_error_string(certificateCheck),
                "伺服器的憑證不受信任"};
    case httplib::Error::Compression:
        return {"the answer could not be decompressed", "回應無法解壓縮"};
    default:
        return {"the transfer failed (" + httplib::to_string(error) + ")", "傳輸失敗"};
    }
}

// An answer whose status is not 200: the protocol's statuses in the words of their causes.
Failure statusFailure(int status)
{
    const std::string cause = "HTTP status " + std::to_string(status);
    const std::string code = "（HTTP " + std::to_string(status) + "）";
    switch (status) {
    case 400:
        return {cause, "伺服器無法解讀這個要求" + code};
    case 404:
        return {cause, "伺服器沒有這個位址" + code};
    case 408:
        return {cause, "要求未能及時送達伺服器" + code};
    case 413:
        return {cause, "要求超過伺服器可接受的大小" + code};
    case 503:
        return {cause, "伺服器忙碌中，請稍後再試" + code};
    default:
        return {cause, "伺服器回應錯誤" + code};
    }
}

// One post() under way: its request, what the answer's head said and how far the transfer
// got. The request's hooks call back into it, so it stays where it was made.
class Exchange
{
public:
    Exchange(const wire::Bytes &body, wire::Bytes &answer, const HttpChannel::ProgressHandler &progress,
             std::chrono::milliseconds stallTimeout)
        : transfer(progress, qint64(body.size())), meter(stallTimeout), body_(body), answer_(answer)
    {}
    Exchange(const Exchange &) = delete;
    Exchange &operator=(const Exchange &) = delete;

    // The POST of the body to `path`, sent and answered through the steps below.
    httplib::Request request(const std::string &path)
    {
        httplib::Request request;
        request.method = "POST";
        request.path = path;
        // The answer is wanted as it is: an encoded one is refused, never decompressed.
        request.headers = {{"Content-Type", "application/cbor"}, {"Accept-Encoding", "identity"}};
        // The body is streamed from the caller's buffer in pieces instead of being copied into
        // the request; httplib's own POST overloads fill these two fields the same way.
        request.content_length_ = body_.size();
        request.content_provider_ = [this](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
            return sendPiece(offset, length, sink);
        };
        request.response_handler = [this](const httplib::Response &response) { return readHead(response); };
        request.content_receiver = [this](const char *data, std::size_t size, std::uint64_t offset,
                                          std::uint64_t total) { return receive(data, size, offset, total); };
        return request;
    }

    // Why a transfer that httplib reports failed ended.
    Failure failure(httplib::Error error, std::chrono::milliseconds connectTimeout, long certificateCheck) const
    {
        // A refusal of the channel's own first: each ends the transfer as a failed read.
        if (!meter.interimFault.empty())
            return {"the server sent an interim answer (1xx) the client cannot take: " + meter.interimFault,
                    meter.interimFault.starts_with("101") ? "伺服器要求切換通訊協定（HTTP 101），用戶端不支援"
                                                          : "伺服器送出無法解讀的暫時回應（HTTP 1xx）"};
        if (meter.headersTooLarge) {
            const std::string size = std::to_string(HttpChannel::kMaxHeaderSize / 1024) + " KiB";
            if (meter.interims > 0)
                return {"the server sent " + std::to_string(meter.interims)
                            + " interim answers (1xx) and no answer within the " + size
                            + " of headers the client takes",
                        "伺服器只送出暫時回應（HTTP 1xx），標頭超過 " + size + " 仍沒有正式回應"};
            return {"the answer's headers are larger than the client takes (" + size + ")",
                    "回應的標頭超過用戶端可接受的大小（" + size + "）"};
        }
        if (tooLarge_) {
            const std::string size = std::to_string(HttpChannel::kMaxAnswerSize >> 20) + " MiB";
            return {"the answer is larger than the client takes (" + size + ")",
                    "回應超過用戶端可接受的大小（" + size + "）"};
        }
        if (!encoding_.empty())
            return {"the answer came encoded (" + encoding_ + "), which the client did not ask for",
                    "回應經過用戶端未要求的編碼（" + encoding_ + "）"};
        if (!framingFault_.empty())
            return {"the answer's length is ambiguous: " + framingFault_, "回應的長度標示不明確，無法讀取"};
        if (meter.tooSlow) {
            const Failure period = durationText(meter.period);
            return {"the transfer is too slow: less than 1 byte per second for " + period.cause,
                    "傳輸過慢：" + period.detail + "內每秒不到 1 位元組"};
        }
        const bool stalled = Clock::now() - std::max(transfer.lastMoved, meter.lastInterim) >= meter.period * 9 / 10;
        return failureCause(error, stalled, connectTimeout, meter.period, certificateCheck);
    }

    // The answer's body, with the progress of both directions done.
    std::span<const std::uint8_t> answer()
    {
        // Where the body came whole with the headers it is read where it lies, otherwise as it
        // was gathered.
        const std::span<const std::uint8_t> answer =
            meter.body && !meter.body->inPlace.empty() ? meter.body->inPlace : std::span<const std::uint8_t>(answer_);
        const auto size = qint64(answer.size());
        transfer.endSending();
        transfer.startReceiving(size);
        transfer.report(ProgressType::Done, ProgressDirection::Receiving, size, size);
        if (transfer.handlerError)
            std::rethrow_exception(transfer.handlerError);
        return answer;
    }

    Transfer transfer;
    Meter meter;

private:
    // Sends the next piece of the body, reporting it; false stops the transfer.
    bool sendPiece(std::size_t offset, std::size_t length, httplib::DataSink &sink)
    {
        const std::size_t n = std::min(length, kSendPiece);
        if (!sink.write(reinterpret_cast<const char *>(body_.data()) + offset, n))
            return true; // httplib then reports the failed write
        transfer.lastMoved = Clock::now();
        return transfer.report(ProgressType::InProgress, ProgressDirection::Sending, qint64(offset + n),
                               transfer.bodySize);
    }

    // Called once the status line and headers are in: refuses what the channel does not take,
    // and lets the stream take a body of known length itself.
    bool readHead(const httplib::Response &response)
    {
        transfer.lastMoved = Clock::now();
        meter.headersIn = true;
        if (!transfer.endSending())
            return false;
        encoding_ = unaskedCoding(response.headers);
        if (!encoding_.empty())
            return false;
        const Framing framing = framingOf(response.headers);
        if (!framing.fault.empty()) {
            framingFault_ = framing.fault;
            return false;
        }
        const std::uint64_t expected = framing.length;
        if (expected > HttpChannel::kMaxAnswerSize) {
            tooLarge_ = true;
            return false;
        }
        if (!transfer.startReceiving(qint64(expected)))
            return false;
        if (expected > 0) {
            meter.body.emplace(&answer_, std::size_t(expected), [this, expected](std::size_t have) {
                transfer.lastMoved = Clock::now();
                return transfer.report(ProgressType::InProgress, ProgressDirection::Receiving, qint64(have),
                                       qint64(expected));
            });
        }
        return true;
    }

    // A piece of a body httplib reads (one without a length, or chunked); false stops the transfer.
    bool receive(const char *data, std::size_t size, std::uint64_t offset, std::uint64_t total)
    {
        if (meter.body)
            return true; // taken whole by the stream, before httplib read through it
        transfer.lastMoved = Clock::now();
        if (answer_.size() + size > HttpChannel::kMaxAnswerSize) {
            tooLarge_ = true;
            return false;
        }
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(data);
        answer_.insert(answer_.end(), bytes, bytes + size);
        return transfer.report(ProgressType::InProgress, ProgressDirection::Receiving, qint64(offset + size),
                               qint64(total));
    }

    const wire::Bytes &body_;
    wire::Bytes &answer_; // the channel's, reused from call to call
    bool tooLarge_ = false;
    std::string encoding_;     // of an answer that came encoded
    std::string framingFault_; // of an answer whose length is ambiguous
};

} // namespace

struct HttpChannel::Connection {
    Connection(QString targetUrl, const std::string &host, int port, std::string targetPath, bool encrypted)
        : url(std::move(targetUrl)), path(std::move(targetPath))
    {
        if (encrypted) {
            auto secure = std::make_unique<MeteredEncryptedClient>(host, port, meter);
            // Checked against the system's trusted certificates.
            secure->enable_server_certificate_verification(true);
            encryptedClient = secure.get();
            client = std::move(secure);
        } else {
            client = std::make_unique<ReadAheadClient>(host, port, meter);
        }
    }
    ~Connection()
    {
        std::optional<SigpipeHeld> held;
        if (encryptedClient)
            held.emplace(); // closing an encrypted connection writes its close notice
        client.reset();
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    Meter *meter = nullptr; // the running post()'s, read by the client's streams
    QString url;            // the target address this client was made for
    std::string path;       // with the query, as sent in the request line
    std::unique_ptr<httplib::ClientImpl> client;
    httplib::SSLClient *encryptedClient = nullptr; // the same client when the address is https
};

HttpChannel::HttpChannel(QString targetUrl) : url_(std::move(targetUrl)) {}

HttpChannel::~HttpChannel() = default;

HttpChannel::Connection &HttpChannel::connection()
{
    if (connection_ && connection_->url == url_)
        return *connection_;
    connection_.reset();

    // An address without a scheme is taken as http, as browsers take it.
    QUrl parsed(url_.contains(QLatin1String("://")) ? url_ : QStringLiteral("http://") + url_);
    const QString scheme = parsed.scheme().toLower();
    const bool encrypted = scheme == QLatin1String("https");
    if (!parsed.isValid() || (!encrypted && scheme != QLatin1String("http")) || parsed.host().isEmpty())
        failTransport(url_.toStdString(), "not an http or https address", "伺服器位址不是 http 或 https 位址");

    const std::string host = parsed.host(QUrl::FullyEncoded).toStdString();
    const int port = parsed.port(encrypted ? 443 : 80);
    std::string path = parsed.path(QUrl::FullyEncoded).toStdString();
    if (path.empty())
        path = "/";
    if (parsed.hasQuery())
        path += '?' + parsed.query(QUrl::FullyEncoded).toStdString();

    connection_ = std::make_unique<Connection>(url_, host, port, std::move(path), encrypted);
    httplib::ClientImpl &client = *connection_->client;
    client.set_keep_alive(true);
    // Headers and body are written separately: without this the body of a small call
    // could wait for the server's delayed acknowledgement of the headers.
    client.set_tcp_nodelay(true);
    client.set_url_encode(false); // the path is encoded already
    client.set_follow_location(false);
    // An answer is taken as it comes: never decompressed, however it is marked.
    client.set_decompress(false);
    return *connection_;
}

std::span<const std::uint8_t> HttpChannel::post(const wire::Bytes &body)
{
    // The address as failures name it, made only for one.
    const auto url = [this] { return url_.toStdString(); };
    // A progress handler that calls through this channel would corrupt the running transfer.
    if (busy_)
        failTransport(url(), "the channel is already in a call", "前一個呼叫尚未結束");
    busy_ = true;
    struct Release {
        bool &flag;
        ~Release() { flag = false; }
    } release{busy_};

    Connection &target = connection();
    std::optional<SigpipeHeld> held;
    if (target.encryptedClient)
        held.emplace();
    httplib::ClientImpl &client = *target.client;
    client.set_connection_timeout(connectTimeout_);
    client.set_read_timeout(stallTimeout_);
    client.set_write_timeout(stallTimeout_);

    answer_.clear();
    Exchange exchange(body, answer_, progress_, stallTimeout_);
    target.meter = &exchange.meter;
    struct Unmeter {
        Meter *&meter;
        ~Unmeter() { meter = nullptr; }
    } unmeter{target.meter};

    if (!exchange.transfer.report(ProgressType::Start, ProgressDirection::Sending, 0, exchange.transfer.bodySize))
        std::rethrow_exception(exchange.transfer.handlerError);
    httplib::Request request = exchange.request(target.path);
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    const bool sent = client.send(request, response, error);

    if (exchange.transfer.handlerError)
        std::rethrow_exception(exchange.transfer.handlerError);
    if (!sent) {
        const Failure failure = exchange.failure(
            error, connectTimeout_, target.encryptedClient ? target.encryptedClient->get_openssl_verify_result() : 0);
        failTransport(url(), failure.cause, failure.detail);
    }
    if (response.status != 200) {
        const Failure failure = statusFailure(response.status);
        failTransport(url(), failure.cause, failure.detail);
    }
    return exchange.answer();
}

void failTransport(const std::string &url, std::string cause, const std::string &detail)
{
    qCWarning(transportLog, "transport failure (%s): %s", url.c_str(), cause.c_str());
    throw TransportError(url, std::move(cause), detail);
}

} // namespace platform
