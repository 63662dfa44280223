// The reference server as a client written from docs/protocol.md alone meets it: bodies
// made by another CBOR encoder, raw sockets, a second server, a crowd of idle connections.
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

#include "platform/wire/cbor.h"
#include "platform/wire/message.h"
#include "server/core/server.h"
#include "server/providers/module.h"
#include "tests/road/rawconnection.h"

namespace {

using namespace platform::wire;
using nlohmann::json;
using Clock = std::chrono::steady_clock;
using fireserver::testing::RawConnection;

constexpr const char *kCid = "{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A35}";
const std::string kBusiness(fireserver::kBusinessPath);
const std::string kUpdate(fireserver::kUpdatePath);

json message(const std::string &lib, const std::string &svc, const std::string &op, json params = json::array(),
             const std::string &cid = kCid)
{
    return {{"v", 1}, {"lib", lib}, {"svc", svc}, {"op", op}, {"cid", cid}, {"params", std::move(params)}};
}

json login(const std::string &userName = "王小明")
{
    return message("QorLibrary", "QorService", "Login",
                   json::array({json::array({"UserID", "ansi", json::binary({'A', '1'})}),
                                json::array({"UserName", "unicode", userName})}));
}

json dataCall(const std::string &module, const std::string &op, const std::string &provider, const Bytes &packet)
{
    json params = json::array({json::array({"ProviderName", "unicode", provider})});
    if (op == "Apply")
        params.push_back(json::array({"MaxErrors", "integer", 0}));
    params.push_back(json::array({op == "Apply" ? "Delta" : "Params", "binary", json::binary(packet)}));
    return message("DataModules", module, op, std::move(params));
}

std::string body(const json &j)
{
    const auto b = json::to_cbor(j);
    return std::string(b.begin(), b.end());
}

// A change log of one insert into the test table, with the values given as raw CBOR.
Bytes insertPacket(const std::function<void(cbor::Writer &)> &values, int valueCount)
{
    cbor::Writer w;
    w.array(1);
    w.map(3);
    w.text("id");
    w.integer(1);
    w.text("op");
    w.text("insert");
    w.text("values");
    w.array(std::size_t(valueCount));
    values(w);
    return w.take();
}

// Lifts the limit of open files for a test that holds both ends of many connections.
bool allowOpenFiles(rlim_t wanted)
{
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0)
        return false;
    if (r.rlim_cur >= wanted)
        return true;
    if (r.rlim_max < wanted)
        return false;
    r.rlim_cur = wanted;
    return setrlimit(RLIMIT_NOFILE, &r) == 0;
}

// The reference server with a small data module, whose log the test reads.
class BlackBox : public ::testing::Test
{
protected:
    explicit BlackBox(fireserver::Options options = {}) : server(withLog(std::move(options))), module(server, "IBoxRM")
    {
        using namespace fireserver::providers;
        server.database().lock().exec(
            "CREATE TABLE boxcases (CASEID TEXT PRIMARY KEY, NAME TEXT, OWNER TEXT NOT NULL)");
        const auto column = [](const char *name, int size) {
            Column c;
            c.name = name;
            c.size = size;
            c.condition = true;
            return c;
        };
        Provider cases;
        cases.name = "pCase";
        cases.root.table = "boxcases";
        cases.root.columns = {column("CASEID", 38), column("NAME", 40), column("OWNER", 12)};
        cases.root.columns[2].writable = false;
        cases.root.key = {"CASEID"};
        cases.root.ownerColumn = "OWNER";
        cases.conditions = true;
        module.add(cases);
        Provider broken = cases;
        broken.name = "pBroken";
        broken.root.table = "boxmissing"; // a table the store lost
        module.add(broken);
        server.start();
    }

    fireserver::Options withLog(fireserver::Options options)
    {
        options.log = [this](const std::string &line) {
            std::lock_guard lock(logMutex);
            logged += line + "\n";
        };
        return options;
    }

    httplib::Result post(const std::string &content, const std::string &path = kBusiness)
    {
        httplib::Client http("127.0.0.1", server.port());
        http.set_connection_timeout(5);
        http.set_read_timeout(5);
        return http.Post(path, content, "application/cbor");
    }

    // A call that the server could decode: its answer, which must be valid CBOR of the protocol.
    Response call(const json &request, const std::string &path = kBusiness)
    {
        const auto res = post(body(request), path);
        if (!res || res->status != 200) {
            ADD_FAILURE() << "status " << (res ? res->status : -1);
            return {};
        }
        return decodeResponse(std::span(reinterpret_cast<const std::uint8_t *>(res->body.data()), res->body.size()));
    }

    std::string rows()
    {
        const auto db = server.database().lock();
        fireserver::Statement s(db, "SELECT CASEID || '|' || IFNULL(NAME, '') || '|' || OWNER FROM boxcases");
        std::string out;
        while (s.step())
            out += s.text(0) + "\n";
        return out;
    }

    std::mutex logMutex;
    std::string logged;
    fireserver::Server server;
    fireserver::providers::DataModule module;
};

std::string className(const Response &r)
{
    return r.fault ? r.fault->className : "ok";
}

} // namespace

TEST_F(BlackBox, TextsThatAreNotUtf8AreRefusedStoreNothingAndAreNeverEchoed)
{
    ASSERT_EQ(className(call(login("管理者"))), "ok");
    server.sessions().clear();
    const std::string bad = "王\xff\xfe";
    struct Case {
        const char *name;
        json request;
    } refused[] = {
        {"a user name", login(bad)},
        {"an operation name", message("QorLibrary", "QorService", "Log" + bad)},
        {"a library name", message(bad, "QorService", "Login")},
        {"a parameter name",
         message("QorLibrary", "QorService", "LogOut", json::array({json::array({bad, "unicode", "x"})}))},
    };
    for (const Case &c : refused) {
        const auto res = post(body(c.request));
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, 400) << c.name;
        EXPECT_NE(res->body.find("UTF-8"), std::string::npos) << c.name << ": " << res->body;
        EXPECT_TRUE(validUtf8(res->body)) << c.name;
    }
    EXPECT_TRUE(server.sessions().all().empty()) << "a refused login bound a session";

    // Inside a data packet: the call is answered, the packet refused, nothing stored.
    ASSERT_EQ(className(call(login())), "ok");
    const Bytes insert = insertPacket(
        [&](cbor::Writer &w) {
            w.array(2);
            w.text("CASEID");
            w.text("{00000000-0000-4000-8000-000000000001}");
            w.array(2);
            w.text("NAME");
            w.text(bad);
        },
        2);
    const Response applied = call(dataCall("IBoxRM", "Apply", "pCase", insert));
    EXPECT_EQ(className(applied), "EInvalidParameter");
    EXPECT_EQ(rows(), "");
    cbor::Writer condition;
    condition.array(1);
    condition.array(3);
    condition.text("");
    condition.text("string");
    condition.text("NAME = '" + bad + "'");
    EXPECT_EQ(className(call(dataCall("IBoxRM", "Open", "pCase", condition.take()))), "EInvalidParameter");

    // An ansi version that is not code page 950 comes back converted: the answer is valid CBOR
    // of the protocol (call() decodes it, UTF-8 checked) and names the text.
    server.putFile("f.bin", "1.0.0.0", "abc");
    const Response version =
        call(message("UpdateLibrary", "UpdateService", "UpdateCheck",
                     json::array({json::array({"FileName", "ansi", json::binary({'f', '.', 'b', 'i', 'n'})}),
                                  json::array({"Version", "ansi", json::binary({'1', '.', 0xff, 0x80, 0xfe})})})),
             kUpdate);
    ASSERT_EQ(className(version), "EUpdateError");
    EXPECT_TRUE(validUtf8(version.fault->message));
    EXPECT_NE(version.fault->message.find("版本格式不正確"), std::string::npos);
}

TEST_F(BlackBox, RepeatedKeysAndClientIdentifiersThatAreNotGuidsAreRefused)
{
    // {"v", "lib", "svc", "op": "LogOut", "cid", "params", "op": "Login"}: a reader that lets
    // the last key count would log in.
    cbor::Writer twice;
    twice.map(7);
    twice.text("v");
    twice.integer(1);
    twice.text("lib");
    twice.text("QorLibrary");
    twice.text("svc");
    twice.text("QorService");
    twice.text("op");
    twice.text("LogOut");
    twice.text("cid");
    twice.text(kCid);
    twice.text("params");
    const auto params = json::to_cbor(login()["params"]);
    twice.bytes().insert(twice.bytes().end(), params.begin(), params.end());
    twice.text("op");
    twice.text("Login");
    const Bytes twiceBytes = twice.take();
    const auto res = post(std::string(twiceBytes.begin(), twiceBytes.end()));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_NE(res->body.find("twice"), std::string::npos) << res->body;
    EXPECT_TRUE(server.sessions().all().empty());

    // A change log whose row names its values twice.
    ASSERT_EQ(className(call(login())), "ok");
    cbor::Writer delta;
    delta.array(1);
    delta.map(4);
    delta.text("id");
    delta.integer(1);
    delta.text("op");
    delta.text("insert");
    for (const char *name : {"first", "second"}) {
        delta.text("values");
        delta.array(1);
        delta.array(2);
        delta.text("CASEID");
        delta.text(name);
    }
    EXPECT_EQ(className(call(dataCall("IBoxRM", "Apply", "pCase", delta.take()))), "EInvalidParameter");
    EXPECT_EQ(rows(), "");

    // Change ids are 32-bit and unique: an id past 2^31 is refused, never taken for another
    // (2^32 + 5 is not 5), and two rows of one id could not be told apart.
    const auto rowsWithIds = [](std::initializer_list<std::int64_t> ids) {
        cbor::Writer w;
        w.array(ids.size());
        int n = 0;
        for (const std::int64_t id : ids) {
            w.map(3);
            w.text("id");
            w.integer(id);
            w.text("op");
            w.text("insert");
            w.text("values");
            w.array(1);
            w.array(2);
            w.text("CASEID");
            w.text("ID" + std::to_string(++n));
        }
        return w.take();
    };
    for (const auto &ids : {std::initializer_list<std::int64_t>{(std::int64_t(1) << 32) + 5},
                            std::initializer_list<std::int64_t>{std::int64_t(1) << 31},
                            std::initializer_list<std::int64_t>{-1}, std::initializer_list<std::int64_t>{3, 3}}) {
        EXPECT_EQ(className(call(dataCall("IBoxRM", "Apply", "pCase", rowsWithIds(ids)))), "EInvalidParameter");
        EXPECT_EQ(rows(), "");
    }

    for (const char *cid : {"C", "", "5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A35", "{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A3}",
                            "{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6AZ5}", "{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A35} "}) {
        const auto r = post(body(message("QorLibrary", "QorService", "LogOut", json::array(), cid)));
        ASSERT_TRUE(r) << cid;
        EXPECT_EQ(r->status, 400) << cid;
        EXPECT_NE(r->body.find("GUID"), std::string::npos) << cid << ": " << r->body;
    }
    // Sessions are compared without regard to case, so a lower-case GUID is one too.
    EXPECT_EQ(className(call(message("QorLibrary", "QorService", "LogOut", json::array(),
                                     "{5a2e7c91-3d4b-4f60-8b1a-2c9d0e7f6a35}"))),
              "ok");
}

TEST_F(BlackBox, TheBusinessAddressAsksForASessionBeforeItLooksUpTheOperation)
{
    cbor::Writer none;
    none.array(0);
    const Bytes noParams = none.take();
    struct Case {
        const char *name;
        json request;
        const char *withoutSession;
        const char *withSession;
    } cases[] = {
        {"open", dataCall("IBoxRM", "Open", "pCase", noParams), "ENotLogin", "ok"},
        {"apply", dataCall("IBoxRM", "Apply", "pCase", noParams), "ENotLogin", "ok"},
        {"unknown provider", dataCall("IBoxRM", "Open", "pNoSuch", noParams), "ENotLogin", "EUnknownProvider"},
        {"unknown module", dataCall("INoSuchRM", "Open", "pCase", noParams), "ENotLogin", "EUnknownOperation"},
        {"unknown operation", message("QorLibrary", "QorService", "Shutdown"), "ENotLogin", "EUnknownOperation"},
        {"log out", message("QorLibrary", "QorService", "LogOut"), "ok", "ok"},
    };
    for (const Case &c : cases) {
        const Response r = call(c.request);
        EXPECT_EQ(className(r), c.withoutSession) << c.name;
        if (r.fault && r.fault->className == "ENotLogin") {
            EXPECT_EQ(r.fault->library, "QorLibrary") << c.name;
            EXPECT_EQ(r.fault->message, "使用者未登入") << c.name;
        }
    }
    for (const Case &c : cases) {
        ASSERT_EQ(className(call(login())), "ok");
        const Response r = call(c.request);
        EXPECT_EQ(className(r), c.withSession) << c.name;
        if (className(r) == "EUnknownProvider") {
            EXPECT_EQ(r.fault->library, "DataModules");
        }
    }
    // The update address needs no session, and tells of unknown operations at once.
    EXPECT_EQ(className(call(message("UpdateLibrary", "UpdateService", "Nope"), kUpdate)), "EUnknownOperation");
}

TEST_F(BlackBox, ServerErrorsKeepTheirCauseInTheServerLog)
{
    ASSERT_EQ(className(call(login())), "ok");
    cbor::Writer condition;
    condition.array(1);
    condition.array(3);
    condition.text("");
    condition.text("string");
    condition.text("NAME = 'x'");
    const Response r = call(dataCall("IBoxRM", "Open", "pBroken", condition.take()));
    ASSERT_EQ(className(r), "EServerError");
    for (const char *internal : {"SELECT", "boxmissing", "no such table", "SQL", "prepare"})
        EXPECT_EQ(r.fault->message.find(internal), std::string::npos) << internal << " in " << r.fault->message;
    EXPECT_NE(r.fault->message.find("記錄編號"), std::string::npos) << r.fault->message;
    std::lock_guard lock(logMutex);
    EXPECT_NE(logged.find("no such table: boxmissing"), std::string::npos) << logged;

    // A row that breaks a constraint is refused in the platform's words, not SQLite's.
    const auto insert = [](const char *id) {
        return insertPacket(
            [id](cbor::Writer &w) {
                w.array(2);
                w.text("CASEID");
                w.text(id);
            },
            1);
    };
    ASSERT_EQ(className(call(dataCall("IBoxRM", "Apply", "pCase", insert("K1")))), "ok");
    const Response again = call(dataCall("IBoxRM", "Apply", "pCase", insert("K1")));
    ASSERT_EQ(className(again), "ok");
    const json answer = json::from_cbor(again.out.at(0).value.binaryBytes());
    ASSERT_EQ(answer["errors"].size(), 1u);
    EXPECT_EQ(answer["errors"][0]["message"], "Key violation.");
    EXPECT_EQ(rows(), "K1||A1\n");
}

TEST_F(BlackBox, TwoServersCannotListenOnOnePort)
{
    fireserver::Options options;
    options.port = server.port();
    fireserver::Server second(options);
    try {
        second.start();
        FAIL() << "a second server listens on port " << server.port();
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
    }
    EXPECT_EQ(className(call(login())), "ok");
    EXPECT_EQ(server.sessions().all().size(), 1u) << "the call reached the first server";
}

// A thousand connections that say nothing, and two hundred that made one call and went
// quiet, must not make an ordinary call wait for a worker.
TEST_F(BlackBox, IdleConnectionsDoNotDelayAnOrdinaryCall)
{
    if (!allowOpenFiles(4096))
        GTEST_SKIP() << "this test needs 4096 open files (both ends of 1 000 connections)";
    std::vector<RawConnection> silent;
    for (int i = 0; i < 1000; ++i) {
        silent.emplace_back(server.port());
        ASSERT_TRUE(silent.back().ok()) << "connection " << i;
    }
    // The quickest of three calls, so that a busy test machine's hiccup is not taken for
    // the server's; a server whose workers the idle connections hold keeps every call
    // waiting for many seconds.
    const auto timedCall = [&](const char *when) {
        auto quickest = std::chrono::milliseconds::max();
        for (int i = 0; i < 3; ++i) {
            const auto start = Clock::now();
            const auto res = post(body(login()));
            quickest = std::min(quickest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
            ASSERT_TRUE(res) << when << ": " << httplib::to_string(res.error());
            EXPECT_EQ(res->status, 200) << when;
        }
        EXPECT_LT(quickest.count(), 1000) << when;
    };
    timedCall("beside 1 000 silent connections");

    std::vector<RawConnection> quiet;
    for (int i = 0; i < 200; ++i) {
        quiet.emplace_back(server.port());
        ASSERT_TRUE(quiet.back().send(RawConnection::post(kBusiness, body(login()))));
    }
    for (RawConnection &c : quiet)
        EXPECT_EQ(c.answer().first, 200);
    timedCall("beside 200 connections kept alive after a call");

    // The waiting connections are served when they speak, also two requests in one write.
    EXPECT_TRUE(silent[500].send(RawConnection::post(kBusiness, body(login()))));
    EXPECT_EQ(silent[500].answer().first, 200);
    const std::string two = RawConnection::post(kBusiness, body(login())) + RawConnection::post(kUpdate, "x");
    EXPECT_TRUE(quiet[7].send(two));
    EXPECT_EQ(quiet[7].answer().first, 200);
    EXPECT_EQ(quiet[7].answer().first, 400);
}

class ShortIdleTime : public BlackBox
{
protected:
    static fireserver::Options options()
    {
        fireserver::Options o;
        o.idleTimeout = std::chrono::milliseconds(400);
        return o;
    }
    ShortIdleTime() : BlackBox(options()) {}
};

TEST_F(ShortIdleTime, AConnectionIsKeptBetweenCallsAndClosedWhenIdleTooLong)
{
    RawConnection c(server.port());
    ASSERT_TRUE(c.send(RawConnection::post(kBusiness, body(login()))));
    EXPECT_EQ(c.answer().first, 200);
    EXPECT_FALSE(c.closedByServer(100)) << "closed while idle within its time";
    ASSERT_TRUE(c.send(RawConnection::post(kBusiness, body(login()))));
    EXPECT_EQ(c.answer().first, 200) << "the kept connection is served again";
    EXPECT_TRUE(c.closedByServer(3000)) << "the server keeps an idle connection past its idle time";
}

// Clients that send their requests a byte at a time, however many, hold no worker: two
// hundred of them (half still in the head, half in the body) beside an ordinary call, which
// is answered at once.
TEST_F(BlackBox, SlowClientsDoNotDelayAnOrdinaryCall)
{
    if (!allowOpenFiles(1024))
        GTEST_SKIP() << "this test needs 1024 open files (both ends of 200 connections)";
    const std::string request = RawConnection::post(kBusiness, body(login()));
    const std::size_t headLength = request.find("\r\n\r\n") + 4;
    std::vector<RawConnection> slow;
    std::vector<std::size_t> sent;
    for (int i = 0; i < 200; ++i) {
        slow.emplace_back(server.port());
        ASSERT_TRUE(slow.back().ok()) << "connection " << i;
        // The body's senders start with the whole head.
        sent.push_back(i % 2 ? headLength : 0);
        if (sent.back()) {
            ASSERT_TRUE(slow.back().send(request.substr(0, sent.back())));
        }
    }
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::condition_variable trickled;
    int rounds = 0;
    std::thread trickle([&] {
        while (!done) {
            for (std::size_t i = 0; i < slow.size() && !done; ++i) {
                if (sent[i] + 1 < request.size())
                    slow[i].send(request.substr(sent[i]++, 1));
            }
            {
                std::lock_guard lock(mutex);
                ++rounds;
            }
            trickled.notify_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });
    bool trickling = false;
    {
        // The ordinary calls go while every slow client is in the middle of its request.
        std::unique_lock lock(mutex);
        trickling = trickled.wait_for(lock, std::chrono::seconds(30), [&] { return rounds >= 2; });
    }
    if (!trickling) {
        done = true;
        trickle.join();
        FAIL() << "the slow clients do not get their bytes out";
    }
    auto quickest = std::chrono::milliseconds::max();
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        const auto res = post(body(login()));
        quickest = std::min(quickest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
    }
    done = true;
    trickle.join();
    EXPECT_LT(quickest.count(), 1000);

    // Their requests are served once they have arrived whole.
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(slow[i].send(request.substr(sent[i])));
        EXPECT_EQ(slow[i].answer().first, 200) << i;
    }
}

class ShortRequestTime : public BlackBox
{
protected:
    static fireserver::Options options()
    {
        fireserver::Options o;
        o.headTimeout = std::chrono::milliseconds(600);
        o.progressBytes = 64;
        o.progressPeriod = std::chrono::milliseconds(1000);
        return o;
    }
    ShortRequestTime() : BlackBox(options()) {}
};

// A request's head must arrive within its time of its first byte, and its body must keep
// coming at its least rate: a byte every tenth of a second keeps neither alive. A request
// that arrives in time, in pieces, chunked or after "100 Continue", is served.
TEST_F(ShortRequestTime, ARequestThatTakesTooLongIsAnswered408AndClosed)
{
    const std::string request = RawConnection::post(kBusiness, body(login()));
    const std::size_t headLength = request.find("\r\n\r\n") + 4;
    struct Case {
        const char *name;
        std::size_t from, until; // the bytes sent a byte at a time
    } cases[] = {
        {"in its head", 0, request.size()},
        {"in its body", headLength, request.size()},
    };
    for (const Case &c : cases) {
        RawConnection conn(server.port());
        ASSERT_TRUE(conn.send(request.substr(0, c.from)));
        const auto start = Clock::now();
        int status = 0;
        std::string text;
        // Never the last byte: the request is never whole.
        for (std::size_t i = c.from; i + 1 < c.until && status == 0 && Clock::now() - start < std::chrono::seconds(5);
             ++i) {
            conn.send(request.substr(i, 1));
            std::tie(status, text) = conn.answer(100);
        }
        EXPECT_EQ(status, 408) << c.name;
        EXPECT_NE(text.find("too long"), std::string::npos) << c.name << ": " << text;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(4)) << c.name;
        EXPECT_TRUE(conn.closedByServer(2000)) << c.name;
    }

    // In three pieces within the time.
    RawConnection pieces(server.port());
    for (std::size_t at : {std::size_t(0), headLength / 2, headLength}) {
        const std::size_t next = at == 0 ? headLength / 2 : at == headLength / 2 ? headLength : request.size();
        ASSERT_TRUE(pieces.send(request.substr(at, next - at)));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(pieces.answer().first, 200);

    // Chunked, and after asking leave to send the body.
    const std::string content = body(login());
    std::string chunked = "POST " + kBusiness
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/cbor\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::size_t half = content.size() / 2;
    for (const std::string &part : {content.substr(0, half), content.substr(half)}) {
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        chunked += size + part + "\r\n";
    }
    chunked += "0\r\n\r\n";
    RawConnection c1(server.port());
    ASSERT_TRUE(c1.send(chunked));
    EXPECT_EQ(c1.answer().first, 200);

    RawConnection c2(server.port());
    const std::string expect = "POST " + kBusiness
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/cbor\r\nExpect: 100-continue\r\nContent-Length: "
        + std::to_string(content.size()) + "\r\n\r\n";
    ASSERT_TRUE(c2.send(expect));
    const auto [status100, none] = c2.answer(2000);
    EXPECT_EQ(status100, 100);
    ASSERT_TRUE(c2.send(content));
    EXPECT_EQ(c2.answer().first, 200) << "the answer after 100 Continue";
}
