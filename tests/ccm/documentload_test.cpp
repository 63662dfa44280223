// Long declaration documents made at once. The server's memory against the program fire-server
// in a process of its own, so that only its memory is counted: a declaration of form 61 pages,
// each holding a memo at its most, previewed by four clients at once. A document is written out
// page by page and documents made at once share a bound, so the server's peak over its resting
// memory does not grow with the declaration's length; meanwhile other calls are answered at
// once. And the bound's waiting line against the server in process with few workers.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/cp950.h"
#include "server/core/server.h"
#include "server/declarations/declarations.h"
#include "serverprocess.h"
#include "tests/pdf/pdftext.h"
#include "wireclient.h"

namespace {

namespace wire = platform::wire;

constexpr const char *kUser = "1234王小明";
constexpr const char *kCase = "{5B6C7D8E-9F0A-4B1C-8D2E-3F4A5B6C7D8E}";
constexpr const char *kSmallCase = "{6C7D8E9F-0A1B-4C2D-9E3F-4A5B6C7D8E9F}";
constexpr int kForm = 61;
constexpr int kMemo = 37; // form 61's remark memo
constexpr std::size_t kMemoBytes = 65524;

// The remark memo at its most as users write it: short lines, as comma text.
std::string memoPage(int page)
{
    std::string memo;
    std::size_t size = 0;
    for (int i = 1;; ++i) {
        const std::string line = "第" + std::to_string(page) + "頁備註" + std::to_string(i) + "：燈具亮度正常";
        const std::size_t length = platform::cp950::byteLength(line) + 1;
        if (size + length > kMemoBytes)
            break;
        size += length;
        memo += (memo.empty() ? "" : ",") + line;
    }
    return std::to_string(kMemo) + "=" + memo + "\r\n";
}

void insertCase(fireserver::Server &server, const std::string &ccmid, int pages)
{
    server.database().lock().transaction([&](const fireserver::Database::Locked &db) {
        fireserver::Statement(db,
                              "INSERT INTO ccm_case (CCMID, IBSTATUS, IBUSERID, ISSIM3, SBMNAME, MNAME) "
                              "VALUES (?, '編輯中', ?, 1, '長文件場所', '王小明')")
            .bind(1, ccmid)
            .bind(2, kUser)
            .run();
        for (int p = 0; p < pages; ++p) {
            char key[48];
            std::snprintf(key, sizeof key, "%.25s%012d}", ccmid.c_str(), p);
            fireserver::Statement(db,
                                  "INSERT INTO ccm_page (CCMID, CCMCODEID, CCMDATA, CCMPAGEGUID, CCMPAGENOTE) "
                                  "VALUES (?, ?, ?, ?, ?)")
                .bind(1, ccmid)
                .bind(2, std::int64_t(kForm))
                .bind(3, memoPage(p + 1))
                .bind(4, key)
                .bind(5, std::to_string(p + 1) + "F-走廊")
                .run();
        }
    });
}

std::string sessionId(int n)
{
    char cid[64];
    std::snprintf(cid, sizeof cid, "{7A4F0000-0000-4000-8000-%012d}", n);
    return cid;
}

using Clients = std::vector<std::unique_ptr<wiretest::WireClient>>;

// `n` clients on sessions of their own, logged in.
Clients loggedIn(int port, int n)
{
    Clients clients;
    for (int i = 0; i < n; ++i) {
        clients.push_back(std::make_unique<wiretest::WireClient>(port, sessionId(i)));
        if (clients.back()->login(kUser, "王小明") != "ok")
            throw std::runtime_error("the login failed");
    }
    return clients;
}

// The preview of `ccmid` as the client asks for it; its bytes, or the fault's message.
std::vector<std::uint8_t> preview(wiretest::WireClient &client, const std::string &ccmid, std::string &fault)
{
    wire::Request r{"QorLibrary", "QorService", "PreViewCCM", client.cid(), {}};
    r.params.push_back({"CCMID", wire::Value::unicode(ccmid)});
    const wire::Response answer = client.call(r);
    if (answer.fault) {
        fault = answer.fault->className + ": " + answer.fault->message;
        return {};
    }
    return wire::requireParam(answer.out, "Result", wire::Type::Binary).binaryBytes();
}

// Previews of a case asked for at once, one by each of the first `n` clients, each on a thread
// of its own.
class PreviewsAtOnce
{
public:
    PreviewsAtOnce(const Clients &clients, int n, const std::string &ccmid) : documents_(n), faults_(n)
    {
        for (std::size_t i = 0; i < std::size_t(n); ++i)
            threads_.emplace_back([this, &clients, i, ccmid] {
                std::string fault;
                std::vector<std::uint8_t> document;
                try {
                    document = preview(*clients[i], ccmid, fault);
                } catch (const std::exception &e) {
                    fault = e.what();
                }
                std::lock_guard lock(mutex_);
                documents_[i] = std::move(document);
                faults_[i] = std::move(fault);
                ++answered_;
            });
    }
    ~PreviewsAtOnce() { join(); }

    bool allAnswered() const
    {
        std::lock_guard lock(mutex_);
        return answered_ == documents_.size();
    }
    bool anyRefused() const
    {
        std::lock_guard lock(mutex_);
        return std::any_of(faults_.begin(), faults_.end(), [](const std::string &f) { return !f.empty(); });
    }
    // Once all are answered: each preview's document, or the fault it got instead.
    const std::vector<std::vector<std::uint8_t>> &documents()
    {
        join();
        return documents_;
    }
    const std::vector<std::string> &faults()
    {
        join();
        return faults_;
    }

private:
    void join()
    {
        for (std::thread &t : threads_)
            if (t.joinable())
                t.join();
    }

    mutable std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> documents_;
    std::vector<std::string> faults_;
    std::size_t answered_ = 0;
    std::vector<std::thread> threads_;
};

// How long `call` takes, in seconds.
template <class F>
double timed(F &&call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Load {
    double peakAboveRest = 0;    // bytes
    double slowestOtherCall = 0; // seconds
    std::vector<int> pages;      // of each document, by pdfinfo
};

// Four clients preview a long declaration of `pages` pages at once while a fifth calls in turn
// (a login), against fire-server in a process of its own: the server's peak memory above its
// memory at rest, each document's pages, and the slowest answer to the fifth.
Load previewFourAtOnce(int pages)
{
    wiretest::ServerProcess server({}, [pages](const std::string &database) {
        fireserver::Options options;
        options.database = database;
        fireserver::Server stored(options);
        fireserver::declarations::Declarations declarations(stored);
        insertCase(stored, kCase, pages);
        insertCase(stored, kSmallCase, 1);
    });
    constexpr int kPreviews = 4;
    const Clients clients = loggedIn(server.port(), kPreviews + 1);
    // At rest after a small document each, so that the fonts and pools every document uses
    // are counted there.
    std::string fault;
    for (auto &c : clients)
        if (preview(*c, kSmallCase, fault).empty())
            throw std::runtime_error("no small document: " + fault);
    const double resting = double(server.memory("VmRSS"));
    server.resetPeak();

    Load load;
    PreviewsAtOnce previews(clients, kPreviews, kCase);
    while (!previews.allAnswered()) {
        load.slowestOtherCall =
            std::max(load.slowestOtherCall, timed([&] { clients[kPreviews]->login(kUser, "王小明"); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    load.peakAboveRest = double(server.memory("VmHWM")) - resting;
    for (int i = 0; i < kPreviews; ++i) {
        EXPECT_EQ(previews.faults()[std::size_t(i)], "") << "preview " << i;
        const std::vector<std::uint8_t> &document = previews.documents()[std::size_t(i)];
        load.pages.push_back(document.empty() ? 0 : pdftext::File(document).pages());
    }
    return load;
}

} // namespace

// Four previews at once of a declaration four times as long as another hold the server at
// about the same memory, and every one yields the whole document: the pages of a document are
// written out as they are made, and documents beyond those made at once wait their turn.
// Meanwhile another client's calls are answered within a second.
TEST(DocumentLoadTest, FourPreviewsAtOnceTakeNoMoreMemoryForALongerDeclaration)
{
    constexpr int kShort = 8, kLong = 32;
    const Load small = previewFourAtOnce(kShort);
    const Load large = previewFourAtOnce(kLong);
    const double mib = 1 << 20;
    std::printf("peak above rest: %d pages %.1f MiB, %d pages %.1f MiB; slowest login %.3f s, %.3f s\n", kShort,
                small.peakAboveRest / mib, kLong, large.peakAboveRest / mib, small.slowestOtherCall,
                large.slowestOtherCall);
    for (const Load *l : {&small, &large}) {
        ASSERT_EQ(l->pages.size(), 4u);
        for (int p : l->pages) {
            EXPECT_EQ(p, l->pages.front()) << "the four documents are the same";
            EXPECT_GT(p, l == &small ? kShort : kLong) << "each form page on a sheet of its own";
        }
        EXPECT_LT(l->slowestOtherCall, 1.0);
    }
    // A document held whole grows by about the same for every page: four times the pages,
    // four times the memory. Written out as it is made, it grows by no more than its last pages.
    EXPECT_LT(large.peakAboveRest, small.peakAboveRest * 1.5 + 16 * mib);
}

// Documents beyond those made at once wait their turn on a worker each, but no more of the
// server's workers than a quarter: with eight workers, four documents are made, two wait, and a
// seventh asked for at the same time is refused as the server being busy, while a login still
// gets a worker.
TEST(DocumentLoadTest, BeyondTheDocumentsThatMayWaitOneIsRefusedAsBusyAndOtherCallsGoOn)
{
    fireserver::Options options;
    options.threads = 8;
    fireserver::Server server(options);
    fireserver::declarations::Declarations declarations(server);
    insertCase(server, kCase, 8);
    server.start();

    constexpr int kPreviews = 7;
    const Clients clients = loggedIn(server.port(), kPreviews + 1);
    PreviewsAtOnce previews(clients, kPreviews, kCase);
    // Once one is refused, the others are being made or wait: a login meanwhile.
    double login = -1;
    for (int tries = 0; tries < 200 && login < 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (previews.anyRefused())
            login = timed([&] { EXPECT_EQ(clients[kPreviews]->login(kUser, "王小明"), "ok"); });
    }
    int made = 0;
    for (std::size_t i = 0; i < kPreviews; ++i) {
        const std::string &fault = previews.faults()[i];
        if (fault.empty()) {
            ++made;
            EXPECT_GT(pdftext::File(previews.documents()[i]).pages(), 8) << "document " << i;
        } else {
            EXPECT_EQ(fault, "EServerBusy: 伺服器正在製作其他文件，請稍後再試") << "document " << i;
        }
    }
    EXPECT_EQ(made, 6) << "four made at once and two waiting";
    EXPECT_GE(login, 0) << "no document was refused";
    EXPECT_LT(login, 1.0);
}
