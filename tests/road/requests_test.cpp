// The reference server's request reading against clients that frame their requests to hurt
// it, over raw sockets on loopback: overflowing chunk sizes, requests in pieces, senders of
// tiny chunks, bodies held to fill its memory, slow but honest uploads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/wire/message.h"
#include "server/core/server.h"
#include "tests/road/rawconnection.h"

// Named rather than anonymous: the target compiles its files in one batch.
namespace requests_test {

using namespace platform::wire;
using fireserver::testing::RawConnection;
using Clock = std::chrono::steady_clock;

const std::string kBusiness(fireserver::kBusinessPath);
const std::string kUpdate(fireserver::kUpdatePath);
constexpr const char *kCid = "{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A35}";

std::string text(const Bytes &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string loginBody(std::string_view userId = "A1", std::string userName = "王小明", const char *cid = kCid)
{
    Request r{"QorLibrary", "QorService", "Login", cid,
              {{"UserID", Value::ansi(userId)}, {"UserName", Value::unicode(std::move(userName))}}};
    return text(encode(r));
}

// The update service's size of an unknown file: a call that needs no session, with a body
// of any size behind it in an unknown parameter.
std::string sizeBody(std::size_t padding = 0)
{
    Request r{"UpdateLibrary", "UpdateService", "UpdateSize", kCid, {{"FileName", Value::ansi("none.bin")}}};
    if (padding)
        r.params.push_back({"Padding", Value::binary(Bytes(padding, 0x5a))});
    return text(encode(r));
}

std::string head(const std::string &path, const std::string &framing)
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/cbor\r\n" + framing + "\r\n";
}

const std::string kChunkedHead = head(kBusiness, "Transfer-Encoding: chunked\r\n");

std::string chunk(std::string_view data)
{
    char size[24];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + std::string(data) + "\r\n";
}

// `content` as chunks of `size` bytes, with the last chunk.
std::string chunked(std::string_view content, std::size_t size)
{
    std::string out;
    for (std::size_t at = 0; at < content.size(); at += size)
        out += chunk(content.substr(at, size));
    return out + "0\r\n\r\n";
}

class Requests : public ::testing::Test
{
protected:
    explicit Requests(fireserver::Options options = {}) : server(std::move(options)) { server.start(); }

    // The server's options with another budget of requests and period of the least rate.
    static fireserver::Options limits(std::size_t maxHeld, std::chrono::milliseconds progressPeriod)
    {
        fireserver::Options o;
        o.maxHeldBytes = maxHeld;
        o.progressPeriod = progressPeriod;
        return o;
    }

    // Whether the server still answers an ordinary call on a new connection.
    bool alive()
    {
        RawConnection c(server.port());
        return c.ok() && c.send(RawConnection::post(kUpdate, sizeBody())) && c.answer().first == 200;
    }

    fireserver::Server server;
};

// Framings a client may get wrong on purpose. Each is refused with its status, the
// connection is closed, and the server serves the next caller.
TEST_F(Requests, HostileFramingIsRefusedAndTheServerCarriesOn)
{
    const std::string body = loginBody();
    struct Case {
        const char *name;
        std::string request;
        int status;
    } cases[] = {
        // Sizes that add up past 2^64 must not wrap the running total.
        {"chunk sizes that overflow",
         kChunkedHead + chunk(std::string(16, 'a')) + "FFFFFFFFFFFFFFF8\r\n" + std::string(65528, 'b') + "\r\n0\r\n\r\n",
         413},
        {"a chunk size past the body limit", kChunkedHead + "4000001\r\n" + std::string(100, 'c'), 413},
        {"a chunk size of more than 64 bits", kChunkedHead + "1FFFFFFFFFFFFFFFF\r\nab\r\n0\r\n\r\n", 400},
        {"a chunk size that is not hexadecimal", kChunkedHead + "-5\r\nab\r\n0\r\n\r\n", 400},
        {"chunk data longer than its size", kChunkedHead + "2\r\nabcdef\r\n0\r\n\r\n", 400},
        {"chunk data without its line end", kChunkedHead + "2\r\nab0\r\n\r\n", 400},
        {"a chunk size line of more than 1 KiB", kChunkedHead + std::string(1100, '0') + "2\r\nab\r\n0\r\n\r\n", 400},
        {"trailers of more than 64 KiB", kChunkedHead + "0\r\nX: " + std::string(70000, 't') + "\r\n\r\n", 400},
        {"a head that never ends", "POST " + kBusiness + " HTTP/1.1\r\nX: " + std::string(70000, 'x'), 400},
        {"two lengths", head(kBusiness, "Content-Length: 3\r\nContent-Length: 4\r\n") + "abcd", 400},
        {"a length past the body limit", head(kBusiness, "Content-Length: 67108865\r\n"), 413},
        {"a length of more than 64 bits", head(kBusiness, "Content-Length: 99999999999999999999\r\n"), 400},
    };
    for (const Case &c : cases) {
        RawConnection conn(server.port());
        ASSERT_TRUE(conn.ok()) << c.name << ": the server is gone";
        conn.send(c.request);
        EXPECT_EQ(conn.answer().first, c.status) << c.name;
        EXPECT_TRUE(conn.closedByServer(3000)) << c.name;
        ASSERT_TRUE(alive()) << "after " << c.name;
    }
}

// A request whose pieces come apart, the connection parked in between, is served as if it
// had come at once: cut anywhere in its chunk framing, and followed by a next request.
TEST_F(Requests, AChunkedRequestInPiecesIsServedAsIfItCameAtOnce)
{
    const std::string body = loginBody();
    const std::string request = kChunkedHead + chunk(body.substr(0, 5)) + chunk(body.substr(5, 7))
        + chunk(body.substr(12)) + "0\r\nX-Check: 1\r\n\r\n";
    const std::size_t headLength = kChunkedHead.size();
    struct Case {
        const char *name;
        std::vector<std::size_t> cuts; // where the request is cut into pieces
    } cases[] = {
        {"after the head", {headLength}},
        {"inside a size line and inside chunk data", {headLength + 1, headLength + 5}},
        {"between CR and LF", {headLength + 9, request.size() - 2}},
        {"before the last chunk and inside the trailers", {request.size() - 18, request.size() - 6}},
        {"at every one of the first 40 bytes of the body",
         [&] {
             std::vector<std::size_t> cuts;
             for (std::size_t at = headLength; at < headLength + 40; ++at)
                 cuts.push_back(at);
             return cuts;
         }()},
    };
    for (const Case &c : cases) {
        RawConnection conn(server.port());
        std::size_t from = 0;
        for (const std::size_t cut : c.cuts) {
            ASSERT_TRUE(conn.send(request.substr(from, cut - from))) << c.name;
            from = cut;
            // Long enough for the worker to give the connection to the waiting set.
            std::this_thread::sleep_for(std::chrono::milliseconds(c.cuts.size() > 4 ? 20 : 150));
        }
        // The rest, and a second request behind it in the same write.
        ASSERT_TRUE(conn.send(request.substr(from) + RawConnection::post(kUpdate, sizeBody()))) << c.name;
        EXPECT_EQ(conn.answer().first, 200) << c.name;
        EXPECT_EQ(conn.answer().first, 200) << c.name << ": the request behind it";
        ASSERT_TRUE(server.sessions().find(kCid)) << c.name;
        server.sessions().unbind(kCid);
    }
}

// A sender of one-byte chunks costs the server the reading of its bytes, once: its upload is
// taken in briskly, and a kept-alive client's calls meanwhile are answered at once.
TEST_F(Requests, ASenderOfTinyChunksDelaysNoOneElse)
{
    const std::string content = sizeBody(8u << 20);
    const std::string request = kChunkedHead + chunked(content, 1); // 48 MiB on the wire
    std::atomic<bool> sent{false};
    std::atomic<int> tinyStatus{0};
    RawConnection tiny(server.port());
    const auto start = Clock::now();
    std::thread sender([&] {
        for (std::size_t at = 0; at < request.size(); at += 256 << 10)
            if (!tiny.send(request.substr(at, 256 << 10)))
                break;
        sent = true;
        tinyStatus = tiny.answer(60000).first;
    });
    RawConnection kept(server.port());
    std::vector<std::chrono::milliseconds> times;
    while ((!sent || times.size() < 3) && Clock::now() - start < std::chrono::seconds(60)) {
        // Idle long enough to be parked in the waiting set, then called again.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const auto before = Clock::now();
        ASSERT_TRUE(kept.send(RawConnection::post(kUpdate, sizeBody())));
        ASSERT_EQ(kept.answer(10000).first, 200);
        times.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before));
    }
    sender.join();
    const auto took = Clock::now() - start;
    EXPECT_EQ(tinyStatus, 200);
    // All but the slowest call, so that a hiccup of a busy test machine is not taken for the
    // server's; a server that rescans the upload keeps call after call waiting for seconds.
    ASSERT_FALSE(times.empty());
    std::sort(times.begin(), times.end());
    const auto slowest = times.size() > 2 ? times[times.size() - 2] : times.back();
    EXPECT_LT(slowest.count(), 1000) << "the slowest but one of " << times.size() << " calls beside the tiny chunks";
    EXPECT_LT(took, std::chrono::seconds(5)) << "48 MiB of one-byte chunks took "
                                              << std::chrono::duration_cast<std::chrono::seconds>(took).count() << " s";
}

// The bytes of requests are held within a budget, counted twice (held, and decoded), as
// they arrive rather than as their heads announce them: a large request whose body would not
// fit beside what is held now waits at its head until it does, one whose next bytes do not
// fit on its way is answered 503 (a chunked body alike), small calls keep their room, and a
// served request gives its bytes back.
class SmallBudget : public Requests
{
protected:
    // 1 MiB of it kept for small requests.
    SmallBudget() : Requests(limits(8u << 20, std::chrono::milliseconds(20000))) {}
};

TEST_F(SmallBudget, RequestsWhoseBytesDoNotFitTheBudgetAreRefused)
{
    const std::string request = RawConnection::post(kUpdate, sizeBody(2u << 20));
    const std::size_t bodyAt = request.find("\r\n\r\n") + 4;
    const std::size_t half = bodyAt + (1u << 20);

    // The first holds half of its body: 2 MiB counted.
    RawConnection first(server.port());
    ASSERT_TRUE(first.send(request.substr(0, half)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Two more announce as much: what is held leaves room for either body, so both are let in.
    RawConnection second(server.port()), third(server.port());
    ASSERT_TRUE(second.send(request.substr(0, bodyAt)));
    ASSERT_TRUE(third.send(request.substr(0, bodyAt)));
    EXPECT_EQ(second.answer(300).first, 0) << "refused for what it announced";
    EXPECT_EQ(third.answer(300).first, 0) << "refused for what it announced";
    // The second brings three quarters of its body (3 MiB counted): the third's body then
    // has no room on its way.
    ASSERT_TRUE(second.send(request.substr(bodyAt, 3u << 19)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    third.send(request.substr(bodyAt));
    const auto [status, text] = third.answer();
    EXPECT_EQ(status, 503);
    EXPECT_NE(text.find("try again"), std::string::npos) << text;
    EXPECT_TRUE(third.closedByServer(3000));
    // Nor is there room now for a fourth as large: it waits at its head.
    RawConnection fourth(server.port());
    ASSERT_TRUE(fourth.send(request.substr(0, bodyAt)));
    EXPECT_EQ(fourth.answer(300).first, 0);
    // A chunked body is held as it comes, and refused when it outgrows the room.
    RawConnection chunks(server.port());
    int chunksStatus = 0;
    chunks.send(kChunkedHead);
    for (int i = 0; i < 64 && chunksStatus == 0; ++i) {
        chunks.send(chunk(std::string(64u << 10, 'x')));
        chunksStatus = chunks.answer(20).first;
    }
    EXPECT_EQ(chunksStatus == 0 ? chunks.answer().first : chunksStatus, 503);
    // Small calls still fit beside them.
    EXPECT_TRUE(alive());

    ASSERT_TRUE(second.send(request.substr(bodyAt + (3u << 19))));
    EXPECT_EQ(second.answer().first, 200);
    ASSERT_TRUE(first.send(request.substr(half)));
    EXPECT_EQ(first.answer().first, 200);
    // Now there is room for the fourth's body.
    ASSERT_TRUE(fourth.send(request.substr(bodyAt)));
    EXPECT_EQ(fourth.answer().first, 200);
    RawConnection fifth(server.port());
    ASSERT_TRUE(fifth.send(request));
    EXPECT_EQ(fifth.answer().first, 200) << "the budget was not given back";
}

// A request that waits at its head for room waits one progress period at most, then it is
// answered 503; the wait does not count against the one let in when room comes.
class SmallBudgetShortPeriod : public Requests
{
protected:
    SmallBudgetShortPeriod() : Requests(limits(8u << 20, std::chrono::milliseconds(1000))) {}
};

TEST_F(SmallBudgetShortPeriod, ARequestWaitsForRoomOnePeriodAtMost)
{
    const std::string large = RawConnection::post(kUpdate, sizeBody(3u << 20));
    const std::string request = RawConnection::post(kUpdate, sizeBody(2u << 20));
    const std::size_t bodyAt = large.find("\r\n\r\n") + 4;
    constexpr std::size_t kPiece = 20u << 10;

    // The first holds all but a little of its body (6 MiB counted), and keeps it coming at
    // 100 KiB a second.
    RawConnection first(server.port());
    std::size_t at = large.size() - (600u << 10);
    ASSERT_TRUE(first.send(large.substr(0, at)));
    const auto trickle = [&] {
        first.send(large.substr(at, kPiece));
        at += kPiece;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    trickle();
    // The second waits for room, a period, then it is refused.
    RawConnection second(server.port());
    const auto start = Clock::now();
    ASSERT_TRUE(second.send(request.substr(0, request.find("\r\n\r\n") + 4)));
    int status = 0;
    while (status == 0 && Clock::now() - start < std::chrono::seconds(4)) {
        trickle();
        status = second.answer(20).first;
    }
    EXPECT_EQ(status, 503);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_TRUE(second.closedByServer(3000));

    // A third waits too; then room comes, and its body, later than a period after its head,
    // is taken in whole: the wait was the server's.
    RawConnection third(server.port());
    ASSERT_TRUE(third.send(request.substr(0, bodyAt)));
    for (int i = 0; i < 3; ++i)
        trickle();
    ASSERT_TRUE(first.send(large.substr(at)));
    EXPECT_EQ(first.answer().first, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(third.send(request.substr(bodyAt)));
    EXPECT_EQ(third.answer().first, 200);
}

// The body must keep coming, not arrive within a fixed time: an upload on a slow but steady
// line is served however long it takes, one that stalls is answered 408.
class ShortProgressPeriod : public Requests
{
protected:
    ShortProgressPeriod() : Requests(limits(fireserver::Options().maxHeldBytes, std::chrono::milliseconds(500))) {}
};

TEST_F(ShortProgressPeriod, ASlowButSteadyUploadIsServedAndAStalledOneIsNot)
{
    // 256 KiB at 64 KiB a second: four seconds, eight periods, every one of them enough.
    const std::string request = RawConnection::post(kUpdate, sizeBody(256u << 10));
    RawConnection steady(server.port());
    const auto start = Clock::now();
    for (std::size_t at = 0; at < request.size(); at += 6400) {
        ASSERT_TRUE(steady.send(request.substr(at, 6400)));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(steady.answer().first, 200);
    EXPECT_GT(Clock::now() - start, std::chrono::seconds(3));

    for (const std::size_t rate : {std::size_t(0), std::size_t(1000)}) {
        RawConnection slow(server.port());
        ASSERT_TRUE(slow.send(request.substr(0, 100000)));
        const auto begun = Clock::now();
        int status = 0;
        std::string text;
        for (std::size_t at = 100000; status == 0 && Clock::now() - begun < std::chrono::seconds(5); at += rate / 10) {
            slow.send(request.substr(at, rate / 10));
            std::tie(status, text) = slow.answer(100);
        }
        EXPECT_EQ(status, 408) << rate << " bytes a second";
        EXPECT_NE(text.find("too long"), std::string::npos) << text;
        EXPECT_LT(Clock::now() - begun, std::chrono::milliseconds(2000)) << rate << " bytes a second";
        EXPECT_TRUE(slow.closedByServer(2000));
    }
}

} // namespace requests_test
