// The reference server's memory for large files: a 60 MiB attachment uploaded and then read
// back by one client, and by eight clients at once, against the program fire-server in a
// process of its own, so that only the server's memory is counted. Each figure is the
// server's peak resident memory during the transfers, above what it held before them, over
// the bytes transferred: 1.00 means the server held as much as the files once over.
//
// An upload arrives as one request message, which the server holds once, as it came, until it
// has written the file into the store in pieces (the decoded request keeps the same memory); a
// read sends the file from a snapshot of the store a piece of 256 KiB at a time. Targets: an
// upload at most 1.25 times the file, a read at most 0.1 times (a few pieces).
//
// FIRE_SERVER_PROGRAM=path measures another build of fire-server the same way.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ratio.h"
#include "serverprocess.h"
#include "wireclient.h"

namespace {

constexpr std::size_t kFileBytes = 60u << 20;
constexpr const char *kUser = "1234王小明";

// fire-server on a database file of its own, taking bodies up to 100 MB.
class ServerProcess : public wiretest::ServerProcess
{
public:
    ServerProcess() : wiretest::ServerProcess({"--max-body", "100000000"}) {}
};

// One client, logged in on a session of its own.
class Client
{
public:
    Client(int port, int n) : wire_(port, sessionId(n))
    {
        if (wire_.login(kUser, "王小明") != "ok")
            throw std::runtime_error("the login failed");
    }

    // Stores `bytes` as the contents of the attachment `key` (ahead of its row). The server
    // holds what requests bring within 256 MiB together (counted twice, held and decoded):
    // a 60 MiB upload waits at its head for room, and one still without room after a while,
    // or whose bytes come without it, is answered 503 ("try again later"), which a client
    // then does.
    void upload(const std::string &key, const std::vector<std::uint8_t> &bytes)
    {
        for (;;) {
            try {
                const std::string result = wire_.upload("ICGMRM", "pCGMFiles", "CGMATTSGUID", key, "CGMFILE", bytes);
                if (result != "ok")
                    throw std::runtime_error("the upload failed: " + result);
                return;
            } catch (const std::runtime_error &e) {
                if (std::string_view(e.what()) != "HTTP 503")
                    throw;
                ++refused;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }

    int refused = 0; // uploads answered 503 and sent again

    // The contents of `key` as the server sends them: their size.
    std::size_t read(const std::string &key) { return wire_.read("ICGMRM", "pCGMFiles", "CGMATTSGUID", key).size(); }

private:
    static std::string sessionId(int n)
    {
        char cid[64];
        std::snprintf(cid, sizeof cid, "{7A4F0000-0000-4000-8000-%012d}", n);
        return cid;
    }

    wiretest::WireClient wire_;
};

std::string key(int n)
{
    char k[64];
    std::snprintf(k, sizeof k, "{F11E0000-0000-4000-8000-%012d}", n);
    return k;
}

// `clients` clients at once each upload a file, then each reads its file back; the server's
// peak memory above its resting memory per byte uploaded, and per byte read.
void BM_UploadThenRead(benchmark::State &state)
{
    const int clients = int(state.range(0));
    std::vector<std::uint8_t> file(kFileBytes);
    std::mt19937 random(7);
    for (auto &b : file)
        b = std::uint8_t(random());
    double uploadPerByte = 0, readPerByte = 0;
    for (auto _ : state) {
        ServerProcess server;
        std::vector<std::unique_ptr<Client>> sessions;
        for (int i = 0; i < clients; ++i)
            sessions.push_back(std::make_unique<Client>(server.port(), i));
        std::mutex failureMutex;
        std::string failure;
        const auto together = [&](const std::function<void(int)> &work) {
            std::vector<std::thread> threads;
            for (int i = 0; i < clients; ++i)
                threads.emplace_back([&, i] {
                    try {
                        work(i);
                    } catch (const std::exception &e) {
                        std::lock_guard lock(failureMutex);
                        failure = e.what();
                    }
                });
            for (auto &t : threads)
                t.join();
        };
        // At rest after a small transfer, so that the pools every call uses are counted there.
        sessions[0]->upload(key(999), std::vector<std::uint8_t>(64 << 10, 1));
        sessions[0]->read(key(999));
        const double resting = double(server.memory("VmRSS"));
        server.resetPeak();
        together([&](int i) { sessions[std::size_t(i)]->upload(key(i), file); });
        uploadPerByte = (double(server.memory("VmHWM")) - resting) / double(kFileBytes * std::size_t(clients));
        int refused = 0;
        for (const auto &c : sessions)
            refused += c->refused;
        state.counters["uploads_sent_again"] = refused;
        const double afterUpload = double(server.memory("VmRSS"));
        server.resetPeak();
        std::vector<std::size_t> sizes(std::size_t(clients), 0);
        together([&](int i) { sizes[std::size_t(i)] = sessions[std::size_t(i)]->read(key(i)); });
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
        if (std::any_of(sizes.begin(), sizes.end(), [](std::size_t s) { return s < kFileBytes; })) {
            state.SkipWithError("a file came back short");
            break;
        }
        readPerByte = (double(server.memory("VmHWM")) - std::min(afterUpload, resting))
            / double(kFileBytes * std::size_t(clients));
    }
    state.counters["upload_per_byte"] = uploadPerByte;
    state.counters["read_per_byte"] = readPerByte;
}

BENCHMARK(BM_UploadThenRead)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithRatios(argc, argv,
                                {
                                    bench::Ratio::counterOf("upload-60MiB-memory/file", "BM_UploadThenRead/1",
                                                            "upload_per_byte", bench::AtMost, 1.25),
                                    bench::Ratio::counterOf("read-60MiB-memory/file", "BM_UploadThenRead/1",
                                                            "read_per_byte", bench::AtMost, 0.1),
                                    bench::Ratio::counterOf("upload-8x60MiB-memory/files", "BM_UploadThenRead/8",
                                                            "upload_per_byte", bench::AtMost, 1.25),
                                    bench::Ratio::counterOf("read-8x60MiB-memory/files", "BM_UploadThenRead/8",
                                                            "read_per_byte", bench::AtMost, 0.1),
                                });
}
