#include "roadfixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

namespace {

std::string str(const platform::wire::Bytes &b)
{
    return std::string(b.begin(), b.end());
}

} // namespace

TEST_F(RoadTest, BadRequestsGetClearAnswersAndTheServerKeepsServing)
{
    using nlohmann::json;
    const std::string business(fireserver::kBusinessPath);
    std::string deep(200000, '\x81');
    deep += '\x00';

    struct Case {
        const char *name;
        std::string path;
        std::string body;
        int status;
        const char *text;
    } cases[] = {
        {"garbage", business, "GET / HTTP/1.1 garbage", 400, "cannot be decoded"},
        {"empty body", business, "", 400, "cannot be decoded"},
        {"a CBOR number", business, str(json::to_cbor(42)), 400, "not a map"},
        {"nested arrays", business, deep, 400, "deeply"},
        {"other version", business, str(json::to_cbor({{"v", 9}})), 400, "version"},
        {"unknown path", "/VeltraQorSvrISAPI.dll/xyz", "x", 404, "No such address"},
        {"over the size limit", business, std::string(server.options().maxBodyBytes + 1, 'x'), 413, "too large"},
    };
    httplib::Client http("127.0.0.1", server.port());
    for (const Case &k : cases) {
        const auto res = http.Post(k.path, k.body, "application/cbor");
        ASSERT_TRUE(res) << k.name << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, k.status) << k.name;
        EXPECT_NE(res->body.find(k.text), std::string::npos) << k.name << ": " << res->body;
    }
    auto c = client();
    EXPECT_NO_THROW(c->qor->Login(QStringLiteral("1234王小明"), QStringLiteral("王小明")));
}

TEST_F(RoadTest, TutorialPageIsServed)
{
    httplib::Client http("127.0.0.1", server.port());
    const auto res = http.Get(std::string(fireserver::kTutorialPath));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("使用教學"), std::string::npos);
}

TEST_F(RoadTest, ManyClientsAtOnceKeepTheirOwnSessions)
{
    declarations.seedDemo();
    server.putFile("f.bin", "1.0.0.0", std::string(300000, 'y'));
    constexpr int kClients = 8;
    constexpr int kRounds = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            TestClient c(base());
            // The first client is the demo cases' owner; the others get the answer for a
            // case that is not theirs, which their session must not change.
            const QString id = i == 0 ? QStringLiteral("1234王小明") : QStringLiteral("user%1").arg(i);
            try {
                for (int r = 0; r < kRounds; ++r) {
                    c.qor->Login(id, id);
                    try {
                        if (c.qor->PrintCCM(QString::fromLatin1(kAcceptedDemoCase)).isEmpty() || i != 0)
                            ++failures;
                    } catch (const platform::ServerException &e) {
                        if (i == 0 || e.serverMessage() != "查無此申報案件")
                            ++failures;
                    }
                    int pos = 100000;
                    if (c.update->UpdateChunk(QStringLiteral("f.bin"), pos, 102400).size() != 102400 || pos != 202400)
                        ++failures;
                    c.qor->LogOut();
                    try {
                        c.qor->PreViewCCM(QString::fromLatin1(kAcceptedDemoCase));
                        ++failures;
                    } catch (const ENotLogin &) {
                    }
                }
                c.qor->Login(id, id);
            } catch (const std::exception &e) {
                ++failures;
                ADD_FAILURE() << e.what();
            }
        });
    }
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(server.sessions().all().size(), std::size_t(kClients));
}

TEST(ServerDatabase, StatementsOfTheSameTextMayBeOpenAtOnce)
{
    fireserver::Database db(":memory:");
    const auto locked = db.lock();
    locked.exec("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES (1), (2);");
    constexpr const char *sql = "SELECT a FROM t ORDER BY a";
    for (int round = 0; round < 2; ++round) { // the second round reuses the cached statement
        std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
        fireserver::Statement outer(locked, sql);
        while (outer.step()) {
            fireserver::Statement inner(locked, sql);
            while (inner.step())
                pairs.emplace_back(outer.integer(0), inner.integer(0));
        }
        const std::vector<std::pair<std::int64_t, std::int64_t>> expected{{1, 1}, {1, 2}, {2, 1}, {2, 2}};
        EXPECT_EQ(pairs, expected) << "round " << round;
    }
}

// Texts built per request are kept prepared, but only so many: a client that sends ever new
// conditions cannot grow the cache, a kept text answers with each use's own bindings, and a
// statement still running is never taken away to make room for others.
TEST(ServerDatabase, RecentStatementsStayWithinTheirBound)
{
    using fireserver::Statement;
    fireserver::Database db(":memory:");
    const auto locked = db.lock();
    locked.exec("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES (1), (2), (3);");
    const auto text = [](std::size_t n) { return "SELECT a + " + std::to_string(n) + " + ? FROM t ORDER BY a"; };

    const std::size_t fixed = db.keptStatements();
    Statement running(locked, text(0), Statement::Recent);
    running.bind(1, std::int64_t(0));
    ASSERT_TRUE(running.step());
    EXPECT_EQ(running.integer(0), 1);

    const std::size_t texts = 3 * fireserver::Database::kRecent;
    for (std::size_t n = 1; n <= texts; ++n) {
        for (const std::int64_t bound : {std::int64_t(10), std::int64_t(20)}) { // the second use reuses it
            Statement s(locked, text(n), Statement::Recent);
            s.bind(1, bound);
            ASSERT_TRUE(s.step()) << n;
            EXPECT_EQ(s.integer(0), 1 + std::int64_t(n) + bound) << n;
        }
        EXPECT_LE(db.keptStatements(), fixed + fireserver::Database::kRecent) << n;
    }
    // The same text again while it runs gets a statement of its own.
    {
        Statement again(locked, text(0), Statement::Recent);
        again.bind(1, std::int64_t(100));
        ASSERT_TRUE(again.step());
        EXPECT_EQ(again.integer(0), 101);
    }
    ASSERT_TRUE(running.step());
    EXPECT_EQ(running.integer(0), 2);
    ASSERT_TRUE(running.step());
    EXPECT_EQ(running.integer(0), 3);
    EXPECT_FALSE(running.step());
}

// A condition of thousands of values makes a statement of megabytes: the kept ones stay
// within their bytes, and one too large is used once and not kept.
TEST(ServerDatabase, RecentStatementsStayWithinTheirBytes)
{
    using fireserver::Database;
    using fireserver::Statement;
    Database db(":memory:");
    const auto locked = db.lock();
    locked.exec("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES (1), (2), (3);");
    // "SELECT count(*) FROM t WHERE a IN (first, …, first + n - 1)"
    const auto inList = [](std::int64_t first, int n) {
        std::string sql = "SELECT count(*) FROM t WHERE a IN (" + std::to_string(first);
        for (int i = 1; i < n; ++i)
            sql += "," + std::to_string(first + i);
        return sql + ")";
    };
    const std::size_t fixed = db.keptStatements();
    {
        Statement huge(locked, inList(0, 20000), Statement::Recent);
        ASSERT_TRUE(huge.step());
        EXPECT_EQ(huge.integer(0), 3);
    }
    EXPECT_EQ(db.keptStatements(), fixed) << "a statement of megabytes is not kept";
    for (int round = 0; round < 40; ++round) {
        Statement s(locked, inList(round, 6000), Statement::Recent);
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.integer(0), std::clamp(4 - round, 0, 3)) << round;
        EXPECT_LE(db.recentStatementBytes(), Database::kRecentBytes) << round;
    }
    EXPECT_LT(db.keptStatements(), fixed + 40) << "the bytes, not the count, bounded these";
    EXPECT_GT(db.keptStatements(), fixed + 10) << db.recentStatementBytes();
}

// A stop right after start must not wait for a listen loop that had not begun; the test
// hangs (and ctest's timeout fails it) if it does.
TEST(ServerLifetime, StopsWhenStoppedRightAfterStarting)
{
    for (int round = 0; round < 20; ++round) {
        fireserver::Server server;
        const int port = server.start();
        EXPECT_GT(port, 0) << "round " << round;
        server.stop();
    }
    fireserver::Server server;
    server.start();
    httplib::Client http("127.0.0.1", server.port());
    const auto res = http.Get(std::string(fireserver::kTutorialPath));
    ASSERT_TRUE(res) << "a started server answers at once";
    EXPECT_EQ(res->status, 200);
    server.stop();
}
