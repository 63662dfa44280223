// The reference server's logins against a client that logs in to fill it: user IDs and names
// past their sizes or with characters that cannot be told apart, sessions never ended,
// a crowd of sessions of one user; and what an earlier run left in the store.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/wire/message.h"
#include "server/core/server.h"

// Named rather than anonymous: the target compiles its files in one batch.
namespace sessions_test {

using namespace platform::wire;
using namespace std::chrono_literals;

const std::string kBusiness(fireserver::kBusinessPath);

std::string cid(int n)
{
    char text[40];
    std::snprintf(text, sizeof text, "{00000000-0000-4000-8000-%012d}", n);
    return text;
}

class Logins : public ::testing::Test
{
protected:
    explicit Logins(fireserver::Options options = {}) : server(std::move(options)) { server.start(); }

    Response call(const std::string &client, const std::string &operation, Params params = {})
    {
        const Bytes body = encode(Request{"QorLibrary", "QorService", operation, client, std::move(params)});
        httplib::Client http("127.0.0.1", server.port());
        http.set_read_timeout(10);
        const auto res = http.Post(kBusiness, std::string(body.begin(), body.end()), "application/cbor");
        if (!res || res->status != 200) {
            ADD_FAILURE() << operation << ": status " << (res ? res->status : -1);
            return {};
        }
        return decodeResponse(std::span(reinterpret_cast<const std::uint8_t *>(res->body.data()), res->body.size()));
    }

    // The login's fault class and message ("ok" when it succeeded).
    std::string login(const std::string &client, std::string_view userId, const std::string &userName)
    {
        const Response r =
            call(client, "Login", {{"UserID", Value::ansi(userId)}, {"UserName", Value::unicode(userName)}});
        return r.fault ? r.fault->className + ": " + r.fault->message : "ok";
    }

    // Whether the client's session is logged in, as a call of it finds (the call keeps it).
    bool loggedIn(const std::string &client)
    {
        const Response r = call(client, "PrintCCM", {{"CCMID", Value::unicode("{none}")}});
        return !(r.fault && r.fault->className == "ENotLogin");
    }

    std::int64_t keptSessions()
    {
        const auto db = server.database().lock();
        fireserver::Statement s(db, "SELECT COUNT(*) FROM sessions");
        s.step();
        return s.integer(0);
    }

    fireserver::Server server;
};

// A user ID and name are bound only within their sizes, and a user ID only when every byte of
// it is a character: bytes the code page lacks would make two IDs one ("1234??").
TEST_F(Logins, UserIdsAndNamesPastTheirSizesOrWithUnclearCharactersAreRefused)
{
    const std::string name20 = [] {
        std::string n;
        for (int i = 0; i < 20; ++i)
            n += "王";
        return n;
    }();
    const std::string id44 = "1234" + std::string(40, 'x');
    struct Case {
        const char *name;
        std::string userId; // code page 950, as sent
        std::string userName;
        const char *refusal; // nullptr: bound
    } cases[] = {
        {"an ID of 44 bytes and a name of 40", id44, name20, nullptr},
        {"an ID of 45 bytes", id44 + "x", "王小明", "使用者代號超過長度 44"},
        {"a name of 42 bytes", "1234", name20 + "王", "使用者名稱超過長度 40"},
        {"a name of 16 MiB", "1234", std::string(16u << 20, 'n'), "使用者名稱超過長度 40"},
        {"an ID of 16 MiB", std::string(16u << 20, '1'), "王小明", "使用者代號超過長度 44"},
        {"a tab in the ID", "1234\t", "王小明", "使用者代號含有無法辨識的字元"},
        {"a NUL in the ID", std::string("12\0" "34", 5), "王小明", "使用者代號含有無法辨識的字元"},
        {"a line end in the ID", "1234\r\n", "王小明", "使用者代號含有無法辨識的字元"},
        {"bytes the code page lacks", "1234\xff\xfe", "王小明", "使用者代號含有無法辨識的字元"},
        {"a lone lead byte", "1234\xa4", "王小明", "使用者代號含有無法辨識的字元"},
        {"a line end in the name", "1234", "王小明\n", "使用者名稱含有無法辨識的字元"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const std::string client = cid(++n);
        const std::string said = login(client, c.userId, c.userName);
        if (!c.refusal) {
            EXPECT_EQ(said, "ok") << c.name;
            EXPECT_TRUE(loggedIn(client)) << c.name;
            continue;
        }
        EXPECT_EQ(said, std::string("ELoginRefused: ") + c.refusal) << c.name;
        EXPECT_FALSE(server.sessions().find(client)) << c.name;
    }
    EXPECT_EQ(keptSessions(), 1);
}

class ShortSessions : public Logins
{
protected:
    static fireserver::Options options()
    {
        fireserver::Options o;
        o.sessions.idleTime = 600ms;
        o.sessions.perUser = 3;
        o.sessions.total = 5;
        return o;
    }
    ShortSessions() : Logins(options()) {}
};

// A session that makes calls lives on; one left idle past its time ends, also in the store,
// and the client is told to log in again.
TEST_F(ShortSessions, ASessionIdlePastItsTimeEnds)
{
    ASSERT_EQ(login(cid(1), "1234", "王小明"), "ok");
    ASSERT_EQ(login(cid(2), "5678", "李大同"), "ok");
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(200ms);
        ASSERT_TRUE(loggedIn(cid(1))) << "a session in use ended after " << (i + 1) * 200 << " ms";
    }
    EXPECT_FALSE(loggedIn(cid(2)));
    const Response r = call(cid(2), "PrintCCM", {{"CCMID", Value::unicode("{none}")}});
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(r.fault->message, "使用者未登入");
    EXPECT_EQ(keptSessions(), 1);
    std::this_thread::sleep_for(700ms);
    EXPECT_FALSE(loggedIn(cid(1)));
    EXPECT_EQ(keptSessions(), 0);
    EXPECT_EQ(login(cid(1), "1234", "王小明"), "ok") << "logging in again";
    EXPECT_TRUE(loggedIn(cid(1)));
}

// Logins beyond a user's sessions, or the server's, end the longest idle one.
TEST_F(ShortSessions, LoginsBeyondTheirBoundsEndTheLongestIdleSession)
{
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(login(cid(i), "1234", "王小明"), "ok");
    ASSERT_TRUE(loggedIn(cid(1))); // now the second is idle longest
    ASSERT_EQ(login(cid(4), "1234", "王小明"), "ok");
    EXPECT_TRUE(loggedIn(cid(1)));
    EXPECT_FALSE(server.sessions().find(cid(2)));
    EXPECT_TRUE(loggedIn(cid(3)));
    EXPECT_TRUE(loggedIn(cid(4)));
    EXPECT_EQ(keptSessions(), 3);

    // Three of one user and two of others fill the server; a sixth ends the idlest of all.
    ASSERT_EQ(login(cid(5), "5678", "李大同"), "ok");
    ASSERT_EQ(login(cid(6), "9012", "陳小華"), "ok");
    ASSERT_EQ(login(cid(7), "3456", "林志明"), "ok");
    EXPECT_FALSE(server.sessions().find(cid(1)));
    EXPECT_EQ(server.sessions().all().size(), 5u);
    EXPECT_EQ(keptSessions(), 5);
}

// Sessions that an earlier run kept past the bounds (a name of megabytes) are not read
// back: the store drops them when the server starts.
TEST(LoginsKept, BindingsPastTheBoundsAreDroppedWhenTheServerStarts)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fire-sessions-" + std::to_string(::getpid()) + ".db");
    {
        fireserver::Options o;
        o.database = file.string();
        fireserver::Server before(o);
        const auto db = before.database().lock();
        fireserver::Statement insert(db, "INSERT INTO sessions(client_id, user_id, user_name) VALUES(?, ?, ?)");
        insert.bind(1, cid(1)).bind(2, "1234王小明").bind(3, "王小明").run();
        insert.reset();
        insert.bind(1, cid(2)).bind(2, "1234").bind(3, std::string(4u << 20, 'n')).run();
        insert.reset();
        insert.bind(1, cid(3)).bind(2, "12\t34").bind(3, "李大同").run();
    }
    {
        fireserver::Options o;
        o.database = file.string();
        fireserver::Server after(o);
        const auto all = after.sessions().all();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].userId, "1234王小明");
        const auto db = after.database().lock();
        fireserver::Statement count(db, "SELECT COUNT(*), MAX(LENGTH(user_name)) FROM sessions");
        ASSERT_TRUE(count.step());
        EXPECT_EQ(count.integer(0), 1);
        EXPECT_LT(count.integer(1), 10);
    }
    for (const char *suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
}

} // namespace sessions_test
