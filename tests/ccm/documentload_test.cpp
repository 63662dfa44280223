// The server's memory while it makes long declaration documents, against the program fire-server
// in a process of its own so that only its memory is counted: a declaration of form 61 pages,
// each holding a memo at its most, previewed by four clients at once. A document is written out
// page by page and documents made at once share a bound, so the server's peak over its resting
// memory does not grow with the declaration's length; meanwhile other calls are answered at once.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/cp950.h"
#include "server/core/server.h"
#include "server/declarations/declarations.h"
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
    const auto db = server.database().lock();
    db.exec("BEGIN");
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
    db.exec("COMMIT");
}

// fire-server on a database of a long declaration of `pages` pages and a one-page one, stopped
// by its pid.
class ServerProcess
{
public:
    explicit ServerProcess(int pages)
    {
        char dir[] = "/tmp/fire-documents-XXXXXX";
        if (!::mkdtemp(dir))
            throw std::runtime_error("no temporary folder");
        dir_ = dir;
        const std::string db = dir_ + "/documents.db";
        {
            fireserver::Options options;
            options.database = db;
            fireserver::Server server(options);
            fireserver::declarations::Declarations declarations(server);
            insertCase(server, kCase, pages);
            insertCase(server, kSmallCase, 1);
        }
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            const char *program = std::getenv("FIRE_SERVER_PROGRAM") ? std::getenv("FIRE_SERVER_PROGRAM") : FIRE_SERVER;
            ::execl(program, program, "--port", "0", "--db", db.c_str(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        const auto colon = line.rfind(':');
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("fire-server did not start: " + line);
        port_ = std::stoi(line.substr(colon + 1));
    }
    ~ServerProcess()
    {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        std::filesystem::remove_all(dir_);
    }
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    int port() const { return port_; }

    // A line of /proc/<pid>/status in bytes ("VmRSS", "VmHWM").
    std::size_t memory(const char *field) const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        const std::string prefix = std::string(field) + ":";
        while (std::getline(status, line)) {
            if (line.rfind(prefix, 0) == 0)
                return std::stoul(line.substr(prefix.size())) * 1024;
        }
        return 0;
    }
    // Starts counting the peak afresh.
    void resetPeak() const { std::ofstream("/proc/" + std::to_string(pid_) + "/clear_refs") << "5"; }

private:
    std::string dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

std::string sessionId(int n)
{
    char cid[64];
    std::snprintf(cid, sizeof cid, "{7A4F0000-0000-4000-8000-%012d}", n);
    return cid;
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

struct Load {
    double peakAboveRest = 0;    // bytes
    double slowestOtherCall = 0; // seconds
    std::vector<int> pages;      // of each document, by pdfinfo
};

// Four clients preview the long declaration at once while a fifth calls in turn (a login);
// the server's peak memory above its memory at rest, each document's pages, and the slowest
// answer to the fifth.
Load previewFourAtOnce(int pages)
{
    ServerProcess server(pages);
    constexpr int kClients = 4;
    std::vector<std::unique_ptr<wiretest::WireClient>> clients;
    for (int i = 0; i <= kClients; ++i) {
        clients.push_back(std::make_unique<wiretest::WireClient>(server.port(), sessionId(i)));
        if (clients.back()->login(kUser, "王小明") != "ok")
            throw std::runtime_error("the login failed");
    }
    // At rest after a small document, so that the fonts and pools every document uses are
    // counted there.
    std::string fault;
    for (auto &c : clients)
        if (preview(*c, kSmallCase, fault).empty())
            throw std::runtime_error("no small document: " + fault);
    const double resting = double(server.memory("VmRSS"));
    server.resetPeak();

    Load load;
    std::vector<std::vector<std::uint8_t>> documents(kClients);
    std::vector<std::string> faults(kClients);
    std::atomic<int> left{kClients};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] {
            try {
                documents[std::size_t(i)] = preview(*clients[std::size_t(i)], kCase, faults[std::size_t(i)]);
            } catch (const std::exception &e) {
                faults[std::size_t(i)] = e.what();
            }
            --left;
        });
    while (left > 0) {
        const auto start = std::chrono::steady_clock::now();
        clients[kClients]->login(kUser, "王小明");
        load.slowestOtherCall = std::max(
            load.slowestOtherCall, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (auto &t : threads)
        t.join();
    load.peakAboveRest = double(server.memory("VmHWM")) - resting;
    for (int i = 0; i < kClients; ++i) {
        EXPECT_EQ(faults[std::size_t(i)], "") << "preview " << i;
        if (documents[std::size_t(i)].empty()) {
            load.pages.push_back(0);
            continue;
        }
        load.pages.push_back(pdftext::File(documents[std::size_t(i)]).pages());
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
// server's workers than a quarter: with four workers, two documents are made, one waits, and a
// fourth asked for at the same time is refused as the server being busy, while a login still
// gets the worker it needs.
TEST(DocumentLoadTest, BeyondTheDocumentsThatMayWaitOneIsRefusedAsBusyAndOtherCallsGoOn)
{
    fireserver::Options options;
    options.threads = 4;
    fireserver::Server server(options);
    fireserver::declarations::Declarations declarations(server);
    insertCase(server, kCase, 16);
    server.start();

    constexpr int kClients = 4;
    std::vector<std::unique_ptr<wiretest::WireClient>> clients;
    for (int i = 0; i <= kClients; ++i) {
        clients.push_back(std::make_unique<wiretest::WireClient>(server.port(), sessionId(i)));
        ASSERT_EQ(clients.back()->login(kUser, "王小明"), "ok");
    }
    std::vector<std::vector<std::uint8_t>> documents(kClients);
    std::vector<std::string> faults(kClients);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] {
            try {
                documents[std::size_t(i)] = preview(*clients[std::size_t(i)], kCase, faults[std::size_t(i)]);
            } catch (const std::exception &e) {
                faults[std::size_t(i)] = e.what();
            }
        });
    // Once one is refused, the others are being made or waiting: a login meanwhile.
    double login = -1;
    for (int tries = 0; tries < 200 && login < 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool refused = std::any_of(faults.begin(), faults.end(), [](const std::string &f) { return !f.empty(); });
        if (!refused)
            continue;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(clients[kClients]->login(kUser, "王小明"), "ok");
        login = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    for (auto &t : threads)
        t.join();
    int made = 0;
    for (int i = 0; i < kClients; ++i) {
        if (faults[std::size_t(i)].empty()) {
            ++made;
            EXPECT_GT(pdftext::File(documents[std::size_t(i)]).pages(), 16) << "document " << i;
        } else {
            EXPECT_EQ(faults[std::size_t(i)], "EServerBusy: 伺服器正在製作其他文件，請稍後再試") << "document " << i;
        }
    }
    EXPECT_EQ(made, 3) << "two made at once and one waiting";
    EXPECT_GE(login, 0) << "no document was refused";
    EXPECT_LT(login, 1.0);
}
