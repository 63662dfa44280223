// The reference server's bounds under load, over raw sockets on loopback: uploads that
// announce much and send little, many large uploads at once with the server's memory
// sampled, and answers taken by slow readers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/wire/message.h"
#include "server/core/server.h"
#include "server/declarations/declarations.h"
#include "tests/road/rawconnection.h"
#include "tests/road/wireclient.h"

// Named rather than anonymous: the target compiles its files in one batch.
namespace bounds_test {

using namespace platform::wire;
using fireserver::testing::RawConnection;
using wiretest::WireClient;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kBusiness(fireserver::kBusinessPath);
constexpr const char *kOwner = "{B0000000-0000-4000-8000-000000000001}";

std::string text(const Bytes &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

std::string loginRequest(const char *cid)
{
    const Request r{"QorLibrary",
                    "QorService",
                    "Login",
                    cid,
                    {{"UserID", Value::ansi("A1")}, {"UserName", Value::unicode("王小明")}}};
    return RawConnection::post(kBusiness, text(encode(r)));
}

// Logins one after another, `apart` between them, each on a connection of its own: each is
// answered, within a second.
void expectLoginsAnsweredAtOnce(int port, int count, milliseconds apart)
{
    static std::atomic<int> n{0};
    for (int i = 0; i < count; ++i) {
        char cid[64];
        std::snprintf(cid, sizeof cid, "{B1000000-0000-4000-8000-%012d}", ++n);
        const auto start = Clock::now();
        RawConnection c(port);
        const int status = c.ok() && c.send(loginRequest(cid)) ? c.answer(10000).first : 0;
        const long long took = millisecondsSince(start);
        EXPECT_EQ(status, 200) << "login " << i;
        EXPECT_LT(took, 1000) << "login " << i << " took " << took << " ms";
        std::this_thread::sleep_for(apart);
    }
}

// The process's resident memory now, in bytes (the server runs in the test's process).
std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(::sysconf(_SC_PAGESIZE));
}

// Samples the resident memory on a thread of its own until it is destroyed: the highest seen.
class PeakMemory
{
public:
    PeakMemory()
        : thread_([this] {
              while (!done_) {
                  const std::size_t now = residentBytes();
                  if (now > peak_)
                      peak_ = now;
                  std::this_thread::sleep_for(milliseconds(2));
              }
          })
    {}
    ~PeakMemory() { stop(); }
    std::size_t stop()
    {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        return peak_;
    }

private:
    std::atomic<bool> done_{false};
    std::atomic<std::size_t> peak_{0};
    std::thread thread_;
};

// ------------------------------------------------------------------ uploads

// Four connections announce bodies that together leave less of the budget of unfinished
// requests than a login needs, then send a kilobyte a second each (well above the least
// rate): what counts is what they hold, so a login meanwhile is answered at once.
TEST(Bounds, SlowUploadsThatAnnounceTheWholeBudgetKeepNoLoginWaiting)
{
    fireserver::Server server;
    server.start();
    const std::size_t budget = server.options().maxHeldBytes;
    const std::string login = loginRequest(kOwner);
    const std::size_t each = (budget - login.size()) / 4 + 1; // four of them leave less than a login
    const auto headOf = [](std::size_t length) {
        return "POST " + kBusiness
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/cbor\r\nContent-Length: "
            + std::to_string(length) + "\r\n\r\n";
    };
    const std::size_t body = each - headOf(each).size();
    ASSERT_LE(body, server.options().maxBodyBytes);
    ASSERT_EQ(headOf(body).size() + body, each);

    std::vector<RawConnection> uploads;
    for (int i = 0; i < 4; ++i) {
        uploads.emplace_back(server.port());
        ASSERT_TRUE(uploads.back().send(headOf(body)));
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            for (RawConnection &u : uploads)
                u.send(std::string(1024, 'x'));
            for (int i = 0; i < 10 && !done; ++i)
                std::this_thread::sleep_for(milliseconds(100));
        }
    });
    std::this_thread::sleep_for(milliseconds(300));
    expectLoginsAnsweredAtOnce(server.port(), 6, milliseconds(400));
    done = true;
    trickle.join();
}

// Many clients upload large files at once, more than the budget holds: the requests'
// memory, from their first byte until their handlers are done with them, stays within the
// budget (with a little for the server's threads), and every file is stored in the end
// (a client answered 503 sends it again, as the protocol asks).
TEST(Bounds, ManyLargeUploadsAtOnceKeepTheServerWithinItsBudget)
{
    char dir[] = "/tmp/fire-bounds-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(dir);
    constexpr std::size_t kBudget = 32u << 20;
    constexpr std::size_t kFile = 6u << 20;
    constexpr int kClients = 24;
    constexpr int kEach = 2;
    {
        fireserver::Options o;
        o.database = (folder / "fire.db").string();
        o.maxHeldBytes = kBudget;
        fireserver::Server server(o);
        fireserver::declarations::Declarations declarations(server);
        server.start();
        WireClient owner(server.port(), kOwner);
        ASSERT_EQ(owner.login("1234王小明", "王小明"), "ok");

        // One file, sent by every client from the same memory: each request is the bytes
        // before it, then the file, which ends the change log, which ends the request.
        const std::string file(kFile, 'f');
        const auto requestBefore = [&](const std::string &key) {
            const Bytes delta = WireClient::insertHead("CCMGUID", key, "CCMFILE", kFile);
            const Bytes encoded = encode(WireClient::applyRequest(kOwner, "ICCMRM", "pCCMFiles", delta));
            cbor::Writer shortHead, longHead;
            shortHead.bytesHead(delta.size());
            longHead.bytesHead(delta.size() + kFile);
            const std::string body = text(encoded).substr(0, encoded.size() - delta.size() - shortHead.take().size())
                + text(longHead.take()) + text(delta);
            return "POST " + kBusiness
                + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/cbor\r\nContent-Length: "
                + std::to_string(body.size() + kFile) + "\r\n\r\n" + body;
        };
        {
            const std::string whole = requestBefore("{F3000000-0000-4000-8000-000000000000}") + file;
            const std::size_t bodyAt = whole.find("\r\n\r\n") + 4;
            const Request decoded = decodeRequest(
                std::span(reinterpret_cast<const std::uint8_t *>(whole.data()) + bodyAt, whole.size() - bodyAt));
            const auto delta = decoded.params.at(2).value.binaryBytes();
            ASSERT_EQ(std::string(delta.end() - std::ptrdiff_t(kFile), delta.end()), file);
        }

        std::atomic<int> stored{0}, refused{0}, failed{0};
        const std::size_t before = residentBytes();
        PeakMemory peak;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                for (int u = 0; u < kEach; ++u) {
                    char key[64];
                    std::snprintf(key, sizeof key, "{F3000000-0000-4000-8000-%06d%06d}", c, u);
                    const std::string head = requestBefore(key);
                    for (int attempt = 0;; ++attempt) {
                        if (attempt == 200) {
                            ++failed;
                            return;
                        }
                        RawConnection conn(server.port());
                        bool sent = conn.send(head);
                        for (std::size_t at = 0; sent && at < file.size(); at += 1u << 20)
                            sent = conn.send(std::string_view(file).substr(at, 1u << 20));
                        const auto [status, body] = conn.answer(30000);
                        if (status == 200) {
                            const Response r = decodeResponse(
                                std::span(reinterpret_cast<const std::uint8_t *>(body.data()), body.size()));
                            if (!r.fault && WireClient::committed(r.out.at(0).value.binaryBytes()))
                                ++stored;
                            else
                                ++failed;
                            break;
                        }
                        ++refused;
                        std::this_thread::sleep_for(milliseconds(20));
                    }
                }
            });
        }
        for (std::thread &t : clients)
            t.join();
        const std::size_t highest = peak.stop();
        const double grewMiB = double(highest > before ? highest - before : 0) / double(1 << 20);
        std::printf("%d files of %zu MiB stored, %d sendings answered 503; resident memory grew by %.0f MiB at most\n",
                    stored.load(), kFile >> 20, refused.load(), grewMiB);
        EXPECT_EQ(stored, kClients * kEach);
        EXPECT_EQ(failed, 0);
        // The budget, and as much again for what the server's threads keep of their own;
        // all the bodies at once would be 24 x 6 MiB.
        EXPECT_LT(grewMiB, 2.0 * double(kBudget >> 20));
        server.stop();
    }
    std::filesystem::remove_all(folder);
}

// ------------------------------------------------------------------ change logs

// The declarations' server on a database file of its own, with a budget of requests of
// 64 MiB, and its owner logged in; `prepare` stores what the server starts with.
class SmallBudget
{
public:
    static constexpr std::size_t kBudget = 64u << 20;

    explicit SmallBudget(const std::function<void(fireserver::Server &)> &prepare = {})
    {
        char dir[] = "/tmp/fire-bounds-XXXXXX";
        folder = ::mkdtemp(dir);
        fireserver::Options o;
        o.database = (folder / "fire.db").string();
        o.maxHeldBytes = kBudget;
        server = std::make_unique<fireserver::Server>(o);
        declarations = std::make_unique<fireserver::declarations::Declarations>(*server);
        if (prepare)
            prepare(*server);
        server->start();
        owner = std::make_unique<WireClient>(server->port(), kOwner);
        EXPECT_EQ(owner->login("1234王小明", "王小明"), "ok");
    }
    ~SmallBudget()
    {
        owner.reset();
        declarations.reset();
        server.reset();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::unique_ptr<fireserver::Server> server;
    std::unique_ptr<fireserver::declarations::Declarations> declarations;
    std::unique_ptr<WireClient> owner;
};

// How much the process's resident memory grew at most while `work` ran, in MiB.
template <class F>
double grewMiB(F &&work)
{
    const std::size_t before = residentBytes();
    PeakMemory peak;
    work();
    const std::size_t highest = peak.stop();
    return double(highest > before ? highest - before : 0) / double(1 << 20);
}

// The head of the change `id`, an `op`, with `keys` keys of the change's map in all.
void changeHead(cbor::Writer &w, int id, const char *op, std::size_t keys)
{
    w.map(keys);
    w.text("id");
    w.integer(id);
    w.text("op");
    w.text(op);
}

// `count` named values [name, value], each of `name` and the value `value` writes.
template <class F>
void named(cbor::Writer &w, std::size_t count, const char *name, F &&value)
{
    w.array(count);
    for (std::size_t i = 0; i < count; ++i) {
        w.array(2);
        w.text(name);
        value();
    }
}

// A change log of `rows` updates of the case provider, each naming `each` tiny values ["A", 0]
// (four bytes apiece) in its key, its originals and its values.
Bytes tinyValues(int rows, std::size_t each)
{
    cbor::Writer w;
    w.array(std::size_t(rows));
    for (int i = 0; i < rows; ++i) {
        changeHead(w, i + 1, "update", 5);
        for (const char *list : {"key", "old", "values"}) {
            w.text(list);
            named(w, each, "A", [&] { w.integer(0); });
        }
    }
    return w.take();
}

// A change log inserting `rows` attachments' contents of 16 bytes, each under a key of its own.
Bytes manyContents(int rows)
{
    cbor::Writer w;
    w.array(std::size_t(rows));
    for (int i = 0; i < rows; ++i) {
        char key[64];
        std::snprintf(key, sizeof key, "{F5000000-0000-4000-8000-%012d}", i);
        changeHead(w, i + 1, "insert", 3);
        w.text("values");
        w.array(2);
        w.array(2);
        w.text("CCMGUID");
        w.text(key);
        w.array(2);
        w.text("CCMFILE");
        w.bytes(std::string(16, char('a' + i % 26)));
    }
    return w.take();
}

// A change log of many tiny values decodes to many times its size: it is refused once what it
// decodes to passes the memory its request may hold, and the server's memory stays within its
// budget of requests. A legitimate change log that decodes to more than its own size (many
// small rows) holds the rest of the budget while it is decoded and is written whole.
TEST(Bounds, AChangeLogOfManyTinyValuesIsRefusedWithinTheBudget)
{
    SmallBudget s;
    // 48 000 rows of 120 values each: 24 MiB, which would decode to more than 500 MiB.
    const Bytes delta = tinyValues(48000, 40);
    ASSERT_GT(delta.size(), 23u << 20);
    ASSERT_LT(delta.size(), 25u << 20);
    const std::string request =
        RawConnection::post(kBusiness, text(encode(WireClient::applyRequest(kOwner, "ICCMRM", "pCCM", delta))));
    std::pair<int, std::string> answer;
    const double grew = grewMiB([&] {
        RawConnection conn(s.server->port());
        if (conn.send(request))
            answer = conn.answer(60000);
    });
    std::printf("a change log of %zu MiB of tiny values: resident memory grew by %.0f MiB at most\n",
                delta.size() >> 20, grew);
    ASSERT_EQ(answer.first, 200);
    const Response r =
        decodeResponse(std::span(reinterpret_cast<const std::uint8_t *>(answer.second.data()), answer.second.size()));
    ASSERT_TRUE(r.fault.has_value());
    EXPECT_EQ(r.fault->className, "EInvalidParameter");
    EXPECT_EQ(r.fault->message, "一次上傳的資料過多，伺服器無法處理，請分次存入或稍後再試");
    // The request's bytes and what it decoded to are held within the budget.
    EXPECT_LT(grew, double((SmallBudget::kBudget >> 20) + 16));

    // The next call is served: 20 000 small rows in 2 MiB, which decode to several times
    // that, are all written.
    const Bytes rows = manyContents(20000);
    ASSERT_LT(rows.size(), 3u << 20);
    const Response written = s.owner->apply("ICCMRM", "pCCMFiles", rows);
    ASSERT_FALSE(written.fault.has_value()) << written.fault->message;
    EXPECT_TRUE(WireClient::committed(written.out.at(0).value.binaryBytes()));
    const auto db = s.server->database().lock();
    fireserver::Statement count(db, "SELECT COUNT(*) FROM ccm_files WHERE CCMGUID LIKE '{F5000000-%'");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), 20000);
}

// A change log of one update of the case `key` naming `values` values, with `nested`
// entries of no rows.
Bytes oneRow(const std::string &key, std::size_t values, std::size_t nested)
{
    cbor::Writer w;
    w.array(1);
    changeHead(w, 1, "update", 5);
    w.text("key");
    named(w, 1, "CCMID", [&] { w.text(key); });
    w.text("values");
    named(w, values, "MEMAIL", [&] { w.text("a@b.c"); });
    w.text("nested");
    named(w, nested, "q", [&] { w.array(0); });
    return w.take();
}

// What a change log may hold is checked as it is decoded, whatever its shape: a row naming
// more values than any table of its provider has columns, and a row of many empty nested
// entries (four bytes each) that would decode to many times the memory its request may
// hold, are refused whole, and nothing is written.
TEST(Bounds, ChangeLogsPastWhatTheirRowsMayNameOrHoldAreRefusedWhole)
{
    fireserver::Options o;
    o.maxHeldBytes = 16u << 20;
    fireserver::Server server(o);
    fireserver::declarations::Declarations declarations(server);
    server.start();
    WireClient owner(server.port(), kOwner);
    ASSERT_EQ(owner.login("1234王小明", "王小明"), "ok");
    const std::string key = "{C5000000-0000-4000-8000-000000000001}";

    struct Case {
        const char *name;
        Bytes delta;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"45 values, one more than the case table's columns", oneRow(key, 45, 0), "異動記錄的欄位過多"},
        {"600 000 empty nested entries", oneRow(key, 1, 600000),
         "一次上傳的資料過多，伺服器無法處理，請分次存入或稍後再試"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Response r = owner.apply("ICCMRM", "pCCM", c.delta);
        EXPECT_TRUE(r.fault.has_value());
        if (!r.fault)
            continue;
        EXPECT_EQ(r.fault->className, "EInvalidParameter");
        EXPECT_EQ(r.fault->message, c.message);
    }
    // A row naming as many values as the case table has columns is read: it is refused as a
    // change (one column named twice), not as a change log.
    const Response r = owner.apply("ICCMRM", "pCCM", oneRow(key, 44, 0));
    ASSERT_FALSE(r.fault.has_value()) << r.fault->message;
    EXPECT_FALSE(WireClient::committed(r.out.at(0).value.binaryBytes()));
}

// A change log of `rows` updates of the case `key`, each expecting an e-mail address the case
// does not hold: every one of them is refused with the case's current values.
Bytes staleUpdates(const std::string &key, int rows)
{
    cbor::Writer w;
    w.array(std::size_t(rows));
    for (int i = 0; i < rows; ++i) {
        changeHead(w, i + 1, "update", 5);
        w.text("key");
        named(w, 1, "CCMID", [&] { w.text(key); });
        w.text("old");
        named(w, 1, "MEMAIL", [&] { w.text("stale@b.c"); });
        w.text("values");
        named(w, 1, "MEMAIL", [&] { w.text("new@b.c"); });
    }
    return w.take();
}

// Refused rows come back with their current values, which the apply holds until its answer
// has gone: a small change log whose every row is refused with a case of long memos is
// refused whole once they pass what it may hold, and fewer of them are answered in full.
TEST(Bounds, RefusedRowsWithTheirCurrentValuesStayWithinTheBudget)
{
    const std::string key = "{C6000000-0000-4000-8000-000000000001}";
    SmallBudget s([&](fireserver::Server &server) {
        const auto db = server.database().lock();
        fireserver::Statement(db,
                              "INSERT INTO ccm_case (CCMID, IBSTATUS, IBUSERID, ISSIM3, MEMAIL, FMETHOD, USERMEMO) "
                              "VALUES (?, '編輯中', '1234王小明', 1, 'a@b.c', ?, ?)")
            .bind(1, key)
            .bind(2, std::string(60000, 'f'))
            .bind(3, std::string(60000, 'u'))
            .run();
    });

    // 4 000 rows in 400 kB, each refused with 120 kB of current values: 480 MB.
    const Bytes delta = staleUpdates(key, 4000);
    ASSERT_LT(delta.size(), 1u << 20);
    Response r;
    const double grew = grewMiB([&] { r = s.owner->apply("ICCMRM", "pCCM", delta, -1); });
    std::printf("4 000 refused rows of a case with long memos: resident memory grew by %.0f MiB at most\n", grew);
    ASSERT_TRUE(r.fault.has_value());
    EXPECT_EQ(r.fault->message, "一次上傳的資料過多，伺服器無法處理，請分次存入或稍後再試");
    EXPECT_LT(grew, double((SmallBudget::kBudget >> 20) + 16));

    // 100 such rows, 24 MB of answer, hold that much of the budget and come back refused,
    // each with the case as it is.
    const Response some = s.owner->apply("ICCMRM", "pCCM", staleUpdates(key, 100), -1);
    ASSERT_FALSE(some.fault.has_value()) << some.fault->message;
    cbor::Reader answer(some.out.at(0).value.binaryBytes(), "apply answer");
    std::size_t refused = 0, withCurrent = 0;
    for (std::size_t i = answer.map(); i > 0; --i) {
        if (answer.text() != "errors") {
            answer.skip();
            continue;
        }
        for (std::size_t e = answer.array(); e > 0; --e, ++refused) {
            for (std::size_t k = answer.map(); k > 0; --k) {
                const bool current = answer.text() == "current";
                if (current && answer.peek() == cbor::Reader::Kind::Array)
                    ++withCurrent;
                answer.skip();
            }
        }
    }
    EXPECT_EQ(refused, 100u);
    EXPECT_EQ(withCurrent, 100u);
    const auto db = s.server->database().lock();
    fireserver::Statement mail(db, "SELECT MEMAIL FROM ccm_case WHERE CCMID = ?");
    mail.bind(1, key);
    ASSERT_TRUE(mail.step());
    EXPECT_EQ(mail.text(0), "a@b.c");
}

// ------------------------------------------------------------------ answers

// The owner's contents of 6 MiB, stored ahead of the tests that read them.
class SlowReaders : public ::testing::Test
{
protected:
    static fireserver::Options options(std::size_t threads, milliseconds period = milliseconds(20000))
    {
        fireserver::Options o;
        o.threads = threads;
        o.progressPeriod = period;
        return o;
    }
    explicit SlowReaders(fireserver::Options o = options(32)) : server(std::move(o))
    {
        server.start();
        file.resize(6u << 20);
        for (std::size_t i = 0; i < file.size(); ++i)
            file[i] = std::uint8_t(i * 7 + i / 4093);
        WireClient owner(server.port(), kOwner);
        EXPECT_EQ(owner.login("1234王小明", "王小明"), "ok");
        EXPECT_EQ(owner.upload("ICCMRM", "pCCMFiles", "CCMGUID", kKey, "CCMFILE", file), "ok");
    }

    // A connection with a small receive buffer that has asked for the contents.
    std::unique_ptr<RawConnection> reader()
    {
        auto c = std::make_unique<RawConnection>(server.port(), 64 << 10);
        const Request open = WireClient::openByKey(kOwner, "ICCMRM", "pCCMFiles", "CCMGUID", kKey);
        EXPECT_TRUE(c->send(RawConnection::post(kBusiness, text(encode(open)))));
        return c;
    }

    // Whether an answer is the whole of the contents.
    bool whole(const std::pair<int, std::string> &answer) const
    {
        if (answer.first != 200)
            return false;
        const std::string &body = answer.second;
        return WireClient::contents(
                   decodeResponse(std::span(reinterpret_cast<const std::uint8_t *>(body.data()), body.size())))
            == file;
    }

    static constexpr const char *kKey = "{F4000000-0000-4000-8000-000000000001}";
    fireserver::Server server;
    fireserver::declarations::Declarations declarations{server};
    std::vector<std::uint8_t> file;
};

// A reader that takes its answer slowly, and stops for 6 s on the way (the rule allows 20 s
// without 16 KiB), gets all of it.
TEST_F(SlowReaders, AReaderThatPausesGetsAllOfALargeAnswer)
{
    auto c = reader();
    std::size_t got = 0;
    while (got < (512u << 10)) {
        const std::size_t n = c->pull(16 << 10);
        ASSERT_GT(n, 0u) << "after " << got << " bytes";
        got += n;
        std::this_thread::sleep_for(milliseconds(10));
    }
    std::this_thread::sleep_for(milliseconds(6000));
    EXPECT_TRUE(whole(c->answer(30000))) << "the answer was cut";
}

class FewWorkers : public SlowReaders
{
protected:
    FewWorkers() : SlowReaders(options(4)) {}
};

// More readers than workers, none reading for a while: their answers wait for them without
// holding the workers, so logins meanwhile are answered at once; then each reader gets all
// of its answer.
TEST_F(FewWorkers, ReadersThatWaitHoldNoWorker)
{
    std::vector<std::unique_ptr<RawConnection>> readers;
    for (int i = 0; i < 6; ++i)
        readers.push_back(reader());
    std::this_thread::sleep_for(milliseconds(500));
    expectLoginsAnsweredAtOnce(server.port(), 4, milliseconds(200));
    for (std::size_t i = 0; i < readers.size(); ++i)
        EXPECT_TRUE(whole(readers[i]->answer(30000))) << "reader " << i;
}

class ShortSendingPeriod : public SlowReaders
{
protected:
    ShortSendingPeriod() : SlowReaders(options(32, milliseconds(500))) {}
};

// A reader that takes nothing more is ended once a period has passed in which its answer
// moved less than the least (16 KiB in 0.5 s here): it then finds its answer cut.
TEST_F(ShortSendingPeriod, AReaderThatStopsIsEnded)
{
    auto c = reader();
    std::this_thread::sleep_for(milliseconds(2500));
    const auto start = Clock::now();
    EXPECT_EQ(c->answer(10000).first, 0) << "the answer was still waiting for its reader";
    EXPECT_LT(millisecondsSince(start), 5000);
}

// Answers that wait for their readers beyond what the disk may take of them (3 MiB here): of
// three readers of the contents (6 MiB, read from the store a piece at a time, of which the
// sockets' buffers take some), each waiting a second before it reads, one waits in a file, one
// in part (the rest from memory, keeping its worker) and one in memory (keeping its worker);
// each gets all of its answer, in its order, and logins meanwhile are answered at once.
class LittleRoomOnDisk : public SlowReaders
{
protected:
    static fireserver::Options withLittleRoom()
    {
        fireserver::Options o = options(32);
        char dir[] = "/tmp/fire-spool-XXXXXX";
        o.database = std::string(::mkdtemp(dir)) + "/fire.db";
        o.maxSpooledBytes = 3u << 20;
        return o;
    }
    LittleRoomOnDisk() : SlowReaders(withLittleRoom()) {}
    ~LittleRoomOnDisk() override
    {
        std::filesystem::remove_all(std::filesystem::path(server.options().database).parent_path());
    }
};

TEST_F(LittleRoomOnDisk, AnswersThatCannotWaitOnDiskWaitInMemoryAndArriveWhole)
{
    std::vector<std::unique_ptr<RawConnection>> readers;
    for (int i = 0; i < 3; ++i)
        readers.push_back(reader());
    std::this_thread::sleep_for(milliseconds(1000));
    expectLoginsAnsweredAtOnce(server.port(), 3, milliseconds(100));
    for (std::size_t i = 0; i < readers.size(); ++i)
        EXPECT_TRUE(whole(readers[i]->answer(30000))) << "reader " << i;
}

// Many readers, each of a large answer (a case of many pages, each holding a long memo, about
// 4 MiB), that take nothing for a while: the answers that wait for them hold no memory of
// the server's beside a little for each, so the server stays within its stated bound (512 MiB
// resident, here in the test's process); logins meanwhile are answered at once; then every
// reader gets all of its answer. Held in memory, the answers would take about 1 GiB.
TEST(Bounds, ManySlowReadersOfLargeAnswersKeepTheServerWithinItsMemory)
{
    constexpr int kReaders = 240;
    constexpr int kPages = 64;
    constexpr const char *kUser = "1234王小明";
    constexpr const char *kCase = "{5B6C7D8E-9F0A-4B1C-8D2E-000000000001}";
    fireserver::Server server;
    fireserver::declarations::Declarations declarations(server);
    server.start();
    server.database().lock().transaction([&](const fireserver::Database::Locked &db) {
        fireserver::Statement(db,
                              "INSERT INTO ccm_case (CCMID, IBSTATUS, IBUSERID, ISSIM3, SBMNAME, MNAME) "
                              "VALUES (?, '編輯中', ?, 1, '長答案場所', '王小明')")
            .bind(1, kCase)
            .bind(2, kUser)
            .run();
        for (int p = 0; p < kPages; ++p) {
            char key[48];
            std::snprintf(key, sizeof key, "{5B6C7D8E-9F0A-4B1C-8D2E-1%011d}", p);
            fireserver::Statement(db,
                                  "INSERT INTO ccm_page (CCMID, CCMCODEID, CCMDATA, CCMPAGEGUID, CCMPAGENOTE) "
                                  "VALUES (?, 61, ?, ?, '1F')")
                .bind(1, kCase)
                .bind(2, "37=" + std::string(65520, char('a' + p % 26)) + "\r\n")
                .bind(3, key)
                .run();
        }
    });
    WireClient owner(server.port(), kOwner);
    ASSERT_EQ(owner.login(kUser, "王小明"), "ok");
    const std::string open =
        RawConnection::post(kBusiness, text(encode(WireClient::openByKey(kOwner, "ICCMRM", "pCCM", "CCMID", kCase))));
    std::size_t size = 0;
    {
        RawConnection c(server.port());
        ASSERT_TRUE(c.send(open));
        const auto [status, body] = c.answer(30000);
        ASSERT_EQ(status, 200);
        size = body.size();
    }
    ASSERT_GT(size, std::size_t(kPages) * 65520);

    const std::size_t before = residentBytes();
    PeakMemory peak;
    std::vector<std::unique_ptr<RawConnection>> readers;
    for (int i = 0; i < kReaders; ++i) {
        readers.push_back(std::make_unique<RawConnection>(server.port(), 64 << 10));
        ASSERT_TRUE(readers.back()->send(open));
    }
    // Every answer made and waiting for its reader before the logins are timed: what is timed
    // is what the waiting answers hold back, not the making of 240 large answers beside them.
    const auto madeBy = Clock::now() + milliseconds(60000);
    for (auto &r : readers) {
        const auto left = std::chrono::duration_cast<milliseconds>(madeBy - Clock::now()).count();
        ASSERT_TRUE(r->answering(left > 0 ? int(left) : 0));
    }
    std::this_thread::sleep_for(milliseconds(500));
    expectLoginsAnsweredAtOnce(server.port(), 4, milliseconds(200));
    int whole = 0;
    // One at a time, each connection (and what it read) gone before the next: the test's own
    // memory stays small beside the server's.
    for (auto &r : readers) {
        const auto [status, body] = r->answer(60000);
        whole += status == 200 && body.size() == size;
        r.reset();
    }
    const std::size_t highest = peak.stop();
    std::printf("%d readers of %.1f MiB answers: resident memory %.0f MiB before, %.0f MiB at most\n", kReaders,
                double(size) / double(1 << 20), double(before) / double(1 << 20), double(highest) / double(1 << 20));
    EXPECT_EQ(whole, kReaders);
    EXPECT_LT(highest, std::size_t(512) << 20);
}

} // namespace bounds_test
