// The reference server's request reading against clients that frame their requests to hurt
// it, over raw sockets on loopback: overflowing chunk sizes, requests in pieces, senders of
// tiny chunks, bodies held to fill its memory, slow but honest uploads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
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

} // namespace requests_test
