// The client's channel against a hostile server: answers beyond any legitimate size, headers
// without end, a compression the client never asked for, and bytes that come just often
// enough to keep a connection from stalling. Each is given up with its cause, without taking
// the answer in.
#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/net/httpchannel.h"
#include "platform/wire/errors.h"
#include "roadfixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// A server on loopback that takes one request, then answers it as its script says. Writes
// give up after two seconds without room, so that a script sending without end stops once
// the client no longer reads.
class RawServer
{
public:
    using Script = std::function<void(RawServer &)>;

    explicit RawServer(Script script)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(listener_, 1) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("no loopback socket");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, script = std::move(script)] {
            fd_ = ::accept(listener_, nullptr, nullptr);
            if (fd_ < 0)
                return;
            const timeval wait{2, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            if (readRequest())
                script(*this);
            ::close(fd_);
        });
    }
    ~RawServer()
    {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/bin"; }

    // False once the client has gone.
    bool send(const std::string &bytes)
    {
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            at += std::size_t(n);
        }
        return true;
    }
    // Sends `piece` again and again until `total` bytes went or the client has gone.
    void repeat(const std::string &piece, std::uint64_t total)
    {
        for (std::uint64_t sent = 0; sent < total && send(piece); sent += piece.size()) {
        }
    }

private:
    // The request line, headers and a body of Content-Length bytes.
    bool readRequest()
    {
        std::string in;
        char buffer[4096];
        std::size_t end = std::string::npos;
        while ((end = in.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            in.append(buffer, std::size_t(n));
        }
        std::size_t length = 0;
        const std::size_t at = in.find("Content-Length: ");
        if (at != std::string::npos && at < end)
            length = std::stoul(in.substr(at + 16));
        while (in.size() < end + 4 + length) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            in.append(buffer, std::size_t(n));
        }
        return true;
    }

    int listener_ = -1;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Type: application/cbor\r\n";

// "unasked-for answer", gzip-compressed.
const unsigned char kGzipped[] = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x2b, 0xcd, 0x4b,
                                  0x2c, 0xce, 0x4e, 0x4d, 0xd1, 0x4d, 0xcb, 0x2f, 0x52, 0x48, 0xcc, 0x2b, 0x2e,
                                  0x4f, 0x2d, 0x02, 0x00, 0x22, 0x0f, 0xd1, 0x5b, 0x12, 0x00, 0x00, 0x00};

TEST(HostileServer, AnswersBeyondTheChannelsBoundsAreRefusedWithTheirCause)
{
    const std::string megabyte(1 << 20, '\0');
    struct Case {
        const char *name;
        RawServer::Script script;
        const char *cause;
        const char *shown;
    } cases[] = {
        {"an answer of 512 MiB by its length",
         [&](RawServer &s) {
             if (s.send(kHead + "Content-Length: 536870912\r\n\r\n"))
                 s.repeat(megabyte, 512ull << 20);
         },
         "larger than the client takes", "回應超過用戶端可接受的大小（65 MiB）"},
        {"an answer of 80 MiB without a length",
         [&](RawServer &s) {
             if (s.send(kHead + "Connection: close\r\n\r\n"))
                 s.repeat(megabyte, 80ull << 20);
         },
         "larger than the client takes", "回應超過用戶端可接受的大小（65 MiB）"},
        {"64 MiB of headers",
         [&](RawServer &s) {
             if (s.send(kHead))
                 s.repeat("X-Padding: " + std::string(4000, 'p') + "\r\n", 64ull << 20);
             s.send("Content-Length: 2\r\n\r\nok");
         },
         "headers are larger", "回應的標頭超過用戶端可接受的大小（64 KiB）"},
        {"an answer compressed unasked",
         [&](RawServer &s) {
             s.send(kHead + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(sizeof kGzipped) + "\r\n\r\n"
                    + std::string(reinterpret_cast<const char *>(kGzipped), sizeof kGzipped));
         },
         "Content-Encoding: gzip", "回應經過用戶端未要求的編碼（Content-Encoding: gzip）"},
    };
    for (const Case &c : cases) {
        RawServer server(c.script);
        platform::HttpChannel channel(QString::fromStdString(server.url()));
        try {
            const auto answer = channel.post({'h', 'i'});
            ADD_FAILURE() << c.name << ": taken, " << answer.size() << " bytes";
        } catch (const platform::TransportError &e) {
            EXPECT_NE(e.cause().find(c.cause), std::string::npos) << c.name << ": " << e.cause();
            EXPECT_TRUE(shownInChinese(e, c.shown)) << c.name;
        }
    }
}

// An answer whose head gives its length two ways cannot be framed: whichever way the channel
// chose, the rest would be taken as this answer's bytes or the next one's. Lengths that agree,
// repeated or in a list, and a chunked answer without a length are read.
TEST(HostileServer, AnAnswerWhoseLengthIsAmbiguousIsRefused)
{
    const char *const ambiguous = "回應的長度標示不明確";
    const std::string chunks = "4\r\nabcd\r\n0\r\n\r\n";
    struct Case {
        const char *name;
        std::string head;
        std::string body;
        const char *shown; // what the user reads of its refusal; none when it is read
    } cases[] = {
        {"4, then 100 000 000", "Content-Length: 4\r\nContent-Length: 100000000\r\n", "abcd", ambiguous},
        {"100 000 000, then 4", "Content-Length: 100000000\r\nContent-Length: 4\r\n", "abcd", ambiguous},
        {"a list of 4 and 5", "Content-Length: 4, 5\r\n", "abcde", ambiguous},
        {"a length that is not a number", "Content-Length: 4x\r\n", "abcd", ambiguous},
        {"a length beside chunks", "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n", chunks, ambiguous},
        {"a transfer coding not asked for", "Transfer-Encoding: gzip, chunked\r\n", chunks,
         "回應經過用戶端未要求的編碼（Transfer-Encoding: gzip, chunked）"},
        {"4 twice", "Content-Length: 4\r\nContent-Length: 4\r\n", "abcd", nullptr},
        {"a list of 4 and 4", "Content-Length: 4, 4\r\n", "abcd", nullptr},
        {"chunks alone", "Transfer-Encoding: chunked\r\n", chunks, nullptr},
    };
    for (const Case &c : cases) {
        RawServer server([&](RawServer &s) { s.send(kHead + c.head + "\r\n" + c.body); });
        platform::HttpChannel channel(QString::fromStdString(server.url()));
        try {
            const auto answer = channel.post({'h', 'i'});
            EXPECT_FALSE(c.shown) << c.name << ": taken, " << answer.size() << " bytes";
            EXPECT_EQ(std::string(answer.begin(), answer.end()), "abcd") << c.name;
        } catch (const platform::TransportError &e) {
            ASSERT_TRUE(c.shown) << c.name << ": " << e.cause();
            const bool named = e.cause().find("Content-Length") != std::string::npos
                || e.cause().find("Transfer-Encoding") != std::string::npos;
            EXPECT_TRUE(named) << c.name << ": " << e.cause();
            EXPECT_TRUE(shownInChinese(e, c.shown)) << c.name;
        }
    }
}

// Interim answers (1xx, but 101) may come, any number of them and with fields, before the
// answer: the channel passes over them and reads the answer. One it cannot take (101, which
// would switch to a protocol it never asked for, or one whose head is malformed, after which
// nothing that follows can be framed) is refused; so is an answer that never comes, once the
// interim heads together pass the 64 KiB the channel takes of an answer's headers.
TEST(HostileServer, InterimAnswersBeforeTheAnswerArePassedOverAndOnesThatCannotBeTakenAreRefused)
{
    const std::string answer = kHead + "Content-Length: 4\r\n\r\nabcd";
    const std::string processing = "HTTP/1.1 102 Processing\r\n\r\n";
    const char *const malformed = "伺服器送出無法解讀的暫時回應（HTTP 1xx）";
    struct Case {
        const char *name;
        RawServer::Script script;
        const char *cause;
        const char *shown; // what the user reads of its refusal; none when the answer is read
    } cases[] = {
        {"102 three times", [&](RawServer &s) { s.send(processing + processing + processing + answer); }, "", nullptr},
        {"100 and 103 with fields, 199 without a reason, in pieces",
         [&](RawServer &s) {
             const std::string interims = "HTTP/1.1 100 Continue\r\nX-Note: a\r\n\r\n"
                                          "HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\n"
                                          "Link: </b.js>; rel=preload\r\n\r\nHTTP/1.1 199\r\n\r\n";
             for (const char c : interims)
                 if (!s.send(std::string(1, c)))
                     return;
             s.send(answer);
         },
         "", nullptr},
        {"101 Switching Protocols",
         [&](RawServer &s) {
             s.send("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n" + answer);
         },
         "101 Switching Protocols", "伺服器要求切換通訊協定（HTTP 101），用戶端不支援"},
        {"a field line that is not a field",
         [&](RawServer &s) { s.send("HTTP/1.1 102 Processing\r\nno field here\r\n\r\n" + answer); }, "interim answer",
         malformed},
        {"a status of four digits", [&](RawServer &s) { s.send("HTTP/1.1 1020 Processing\r\n\r\n" + answer); },
         "interim answer", malformed},
        {"a control character in its reason",
         [&](RawServer &s) {
             s.send("HTTP/1.1 102 Pro\x01"
                    "cessing\r\n\r\n"
                    + answer);
         },
         "interim answer", malformed},
        {"interim answers without end", [&](RawServer &s) { s.repeat(processing, 64ull << 20); },
         "interim answers (1xx) and no answer", "伺服器只送出暫時回應（HTTP 1xx），標頭超過 64 KiB 仍沒有正式回應"},
    };
    for (const Case &c : cases) {
        RawServer server(c.script);
        platform::HttpChannel channel(QString::fromStdString(server.url()));
        try {
            const auto taken = channel.post({'h', 'i'});
            EXPECT_FALSE(c.shown) << c.name << ": taken, " << taken.size() << " bytes";
            EXPECT_EQ(std::string(taken.begin(), taken.end()), "abcd") << c.name;
        } catch (const platform::TransportError &e) {
            if (!c.shown) {
                ADD_FAILURE() << c.name << ": refused, " << e.cause();
                continue;
            }
            EXPECT_NE(e.cause().find(c.cause), std::string::npos) << c.name << ": " << e.cause();
            EXPECT_TRUE(shownInChinese(e, c.shown)) << c.name;
        }
    }
}

// An answer that takes long to make, announced by interim answers every 0.25 s, keeps the
// transfer moving: with the rate rule's period made 1 s (60 s in the product), an answer that
// comes after 2.5 s is read.
TEST(HostileServer, InterimAnswersKeepATransferMovingUntilItsAnswerComes)
{
    RawServer server([](RawServer &s) {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            if (!s.send("HTTP/1.1 102 Processing\r\n\r\n"))
                return;
        }
        s.send(kHead + "Content-Length: 4\r\n\r\nabcd");
    });
    platform::HttpChannel channel(QString::fromStdString(server.url()));
    channel.setStallTimeout(std::chrono::seconds(1));
    const auto answer = channel.post({'h', 'i'});
    EXPECT_EQ(std::string(answer.begin(), answer.end()), "abcd");
}

// A byte every 1.5 s keeps every read within its timeout, but moves less than a byte a second:
// with the rate rule's period made 3 s (60 s in the product) the transfer is given up within a
// few seconds, not when the server stops.
TEST(HostileServer, ATransferSlowerThanAByteASecondIsGivenUp)
{
    std::atomic<bool> done{false};
    RawServer server([&](RawServer &s) {
        if (!s.send(kHead + "Content-Length: 100\r\n\r\n"))
            return;
        for (int i = 0; i < 14 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            if (done || !s.send("x"))
                return;
        }
    });
    platform::HttpChannel channel(QString::fromStdString(server.url()));
    channel.setStallTimeout(std::chrono::seconds(3));
    const Clock::time_point start = Clock::now();
    try {
        channel.post({'h', 'i'});
        ADD_FAILURE() << "a transfer of a byte every 1.5 s was taken";
    } catch (const platform::TransportError &e) {
        EXPECT_NE(e.cause().find("too slow"), std::string::npos) << e.cause();
        EXPECT_TRUE(shownInChinese(e, "傳輸過慢：3 秒內每秒不到 1 位元組"));
    }
    done = true;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

} // namespace
