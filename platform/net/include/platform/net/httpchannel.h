#pragma once

#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/wire/message.h"

namespace platform {

enum class ProgressType { Unknown, Start, InProgress, Done };
enum class ProgressDirection { Sending, Receiving };

// The HTTP transport of remote calls: one POST per call to the target address ("http" or
// "https"), on the calling thread. Keeps its connection open between calls. Not for use
// from two threads.
class HttpChannel
{
public:
    // Called during a call, on the calling thread: for each direction one Start (with the
    // total when known), InProgress as bytes move, one Done. May throw: the transfer is
    // then stopped and the exception leaves post().
    using ProgressHandler =
        std::function<void(ProgressType type, ProgressDirection direction, qint64 transferred, qint64 total)>;

    static constexpr std::chrono::seconds kDefaultConnectTimeout{15};
    // A transfer that moves less than 1 byte per second, either way, over this long is given
    // up (one that moves nothing at all for this long too).
    static constexpr std::chrono::seconds kDefaultStallTimeout{60};
    // The largest answer taken: a file of the server's largest request (64 MiB) with the
    // packet around it. A larger one is refused as soon as its length or its bytes say so.
    static constexpr std::uint64_t kMaxAnswerSize = (64u << 20) + (1u << 20);
    // The most the status line and headers of an answer may take, with those of the interim
    // answers (1xx) before it: a server that sends nothing else is given up past it.
    static constexpr std::size_t kMaxHeaderSize = 64u << 10;

    explicit HttpChannel(QString targetUrl = {});
    ~HttpChannel();
    HttpChannel(const HttpChannel &) = delete;
    HttpChannel &operator=(const HttpChannel &) = delete;

    QString targetUrl() const { return url_; }
    void setTargetUrl(const QString &url) { url_ = url; }

    void setProgressHandler(ProgressHandler handler) { progress_ = std::move(handler); }

    void setConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }
    // The rate rule's period: the product keeps kDefaultStallTimeout.
    void setStallTimeout(std::chrono::milliseconds timeout) { stallTimeout_ = timeout; }

    // Sends the body and returns the answer's body, which stays valid until the next post()
    // (or the channel's end). Interim answers (1xx other than 101) before the answer are read
    // and dropped; their bytes count as the transfer moving.
    // Throws TransportError when the address is not an http or https address, the server
    // cannot be reached, the transfer stalls or goes too slowly, the status is not 200, or
    // the answer is larger than kMaxAnswerSize, has headers larger than kMaxHeaderSize, comes
    // encoded (Content-Encoding, or a Transfer-Encoding other than chunked), which the channel
    // never asks for, or gives its length ambiguously (differing Content-Length values, or one
    // beside a Transfer-Encoding), or when a 101 or an interim answer that cannot be read
    // comes before the answer.
    std::span<const std::uint8_t> post(const wire::Bytes &body);

private:
    struct Connection; // the HTTP client for one target address and its open connection

    Connection &connection();

    QString url_;
    ProgressHandler progress_;
    std::chrono::milliseconds connectTimeout_ = kDefaultConnectTimeout;
    std::chrono::milliseconds stallTimeout_ = kDefaultStallTimeout;
    std::unique_ptr<Connection> connection_; // made again when the target address changes
    wire::Bytes answer_;                     // reused: answers of file pieces are large
    bool busy_ = false;
};

// Ends a call that got no answer it can use: writes the address and the cause, in English, to
// the log (Qt's warnings, category "fire.net"), then throws TransportError, which shows the
// user the detail, in Chinese.
[[noreturn]] void failTransport(const std::string &url, std::string cause, const std::string &detail);

} // namespace platform
