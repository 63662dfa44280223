// Round trip of an empty call and a 10 MB download through UpdateChunk, each beside plain
// HTTP of the same sizes against a server in the same process (on a database file, as it
// runs in use), so that the ratios show what the protocol adds. The download asks for the
// file in the client's pieces of 102 400 bytes; its baseline is plain GETs of the same
// pieces over one kept-alive connection (libcurl, a well-kept plain client independent of
// ours). Targets: the download at least 0.95 times the plain pieces' throughput; the empty
// call at most twice the round trip of the plain POST.
//
// The protocol does a few per cent more work per piece than plain HTTP of the same bytes (the
// call's encoding, the session), and on several cores the round trips' wake-ups across cores
// move the download's ratio by some 20 % from run to run: the download's target is judged
// on the median of five runs pinned to one core, where the figure is the work alone:
//   scripts/bench-median --runs 5 --cpus 0 build-release/bench/wire/fire_bench_wire
// A single run prints its own ratio against the same target.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QString>
#include <QTemporaryDir>

#include <limits>
#include <stdexcept>
#include <thread>

#include "frame/services/QorLibrary_Intf.h"
#include "frame/services/UpdateLibrary_Intf.h"
#include "plainhttp.h"
#include "platform/wire/message.h"
#include "ratio.h"
#include "server/core/server.h"

namespace {

constexpr int kFileSize = 10 * 1024 * 1024;
constexpr int kPiece = 102400; // what the client asks for
// Round trips on loopback vary with the load of the machine: more repetitions than the
// usual three keep the medians steady.
constexpr int kRepetitions = 9;

// The server on a database file of its own, as it runs in use (an in-memory store would hide
// what reading from a file costs).
fireserver::Options onFile(const QTemporaryDir &folder)
{
    if (!folder.isValid())
        throw std::runtime_error("no temporary folder");
    fireserver::Options options;
    options.database = folder.filePath(QStringLiteral("wire.db")).toStdString();
    return options;
}

// The reference server plus a plain HTTP server that answers with fixed bytes.
struct Servers {
    QTemporaryDir folder; // removed after the server has closed its database
    fireserver::Server road{onFile(folder)};
    httplib::Server plain;
    std::thread plainThread;
    int plainPort = 0;
    std::string file;
    std::string emptyAnswer; // the size of the answer to an empty call

    Servers() : file(std::size_t(kFileSize), 'f')
    {
        road.start();
        road.putFile("big.bin", "1.0.0.0", file);
        platform::wire::Response empty;
        emptyAnswer = std::string(platform::wire::encode(empty).size(), 'a');

        plain.set_tcp_nodelay(true);
        // One connection for the whole run, as the client's channel keeps one: httplib's server
        // would otherwise close it after five requests and the baseline pay for new ones.
        plain.set_keep_alive_max_count(std::numeric_limits<std::size_t>::max());
        plain.Get("/piece", [this](const httplib::Request &req, httplib::Response &res) {
            const std::size_t pos = std::min(file.size(), std::size_t(std::stoul(req.get_param_value("pos"))));
            res.set_content(file.data() + pos, std::min(file.size() - pos, std::size_t(kPiece)),
                            "application/octet-stream");
        });
        plain.Post("/echo", [this](const httplib::Request &, httplib::Response &res) {
            res.set_content(emptyAnswer, "application/octet-stream");
        });
        plainPort = plain.bind_to_any_port("127.0.0.1");
        plainThread = std::thread([this] { plain.listen_after_bind(); });
    }
    ~Servers()
    {
        plain.stop();
        plainThread.join();
    }
    std::string plainUrl(const char *path) const { return "http://127.0.0.1:" + std::to_string(plainPort) + path; }
};

Servers &servers()
{
    static Servers s;
    return s;
}

void BM_EmptyCall(benchmark::State &state)
{
    platform::BinMessage message;
    platform::HttpChannel channel(
        QString::fromStdString(servers().road.baseUrl() + std::string(fireserver::kBusinessPath)));
    const auto qor = CoQorService::Create(message, channel);
    for (auto _ : state)
        qor->LogOut();
}

void BM_PlainPost(benchmark::State &state)
{
    // The same body size as the empty call's request.
    platform::BinMessage message;
    const std::string body(
        platform::wire::encode(
            platform::wire::Request{"QorLibrary", "QorService", "LogOut", message.clientIdText().toStdString(), {}})
            .size(),
        'r');
    bench::PlainClient client;
    const std::string url = servers().plainUrl("/echo");
    for (auto _ : state) {
        if (client.post(url, body).size() != servers().emptyAnswer.size()) {
            state.SkipWithError("the plain answer came back short");
            break;
        }
    }
}

void BM_DownloadUpdateChunk(benchmark::State &state)
{
    platform::BinMessage message;
    platform::HttpChannel channel(
        QString::fromStdString(servers().road.baseUrl() + std::string(fireserver::kUpdatePath)));
    const auto update = CoUpdateService::Create(message, channel);
    for (auto _ : state) {
        QByteArray all;
        all.reserve(kFileSize); // the client knows the size from UpdateSize first
        int pos = 0;
        do
            all += update->UpdateChunk(QStringLiteral("big.bin"), pos, kPiece);
        while (pos != 0);
        if (all.size() != kFileSize) {
            state.SkipWithError("short download");
            break;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kFileSize);
}

// The same pieces as plain GETs, put together into the whole file as the update download
// does.
void BM_PlainGetPieces(benchmark::State &state)
{
    // Reads as large as the channel's, so that the plain pieces are not held back by
    // libcurl's default of 16 KB.
    bench::PlainClient client(256L * 1024);
    const std::string url = servers().plainUrl("/piece?pos=");
    for (auto _ : state) {
        std::string all;
        all.reserve(kFileSize);
        for (int pos = 0; pos < kFileSize; pos += kPiece) {
            all += client.get(url + std::to_string(pos));
        }
        if (all.size() != std::size_t(kFileSize)) {
            state.SkipWithError("short download");
            break;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kFileSize);
}

constexpr int kCalls = 2000;    // empty calls per repetition
constexpr int kDownloads = 20;  // whole files per repetition
BENCHMARK(BM_EmptyCall)->Iterations(kCalls)->UseRealTime();
BENCHMARK(BM_PlainPost)->Iterations(kCalls)->UseRealTime();
BENCHMARK(BM_DownloadUpdateChunk)->Iterations(kDownloads)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGetPieces)->Iterations(kDownloads)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithRatios(
        argc, argv,
        {
            bench::Ratio::time("empty-call/plain-post", "BM_EmptyCall", "BM_PlainPost", bench::AtMost, 2.0),
            // Throughput: the plain pieces' time over ours.
            bench::Ratio::time("update-download/plain-pieces", "BM_PlainGetPieces", "BM_DownloadUpdateChunk",
                               bench::AtLeast, 0.95),
        },
        kRepetitions);
}
