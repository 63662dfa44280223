// Round trip of an empty call and a 10 MB download through UpdateChunk, each beside plain
// HTTP of the same size against a server in the same process, so that the ratios show
// what the protocol adds. Targets: the download at least half the throughput of the plain
// GET; the empty call at most twice the round trip of the plain POST. The ratios are
// printed after the table; the exit status is 1 when a target is missed.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <QString>

#include <iostream>
#include <map>
#include <thread>

#include "fireserver/server.h"
#include "frame/services/QorLibrary_Intf.h"
#include "frame/services/UpdateLibrary_Intf.h"
#include "platform/wire/message.h"

namespace {

constexpr int kFileSize = 10 * 1024 * 1024;
constexpr int kPiece = 102400; // what the client asks for

// The reference server plus a plain HTTP server that answers with fixed bytes.
struct Servers {
    fireserver::Server road;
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
        plain.Get("/file", [this](const httplib::Request &, httplib::Response &res) {
            res.set_content(file, "application/octet-stream");
        });
        plain.Get("/piece", [this](const httplib::Request &, httplib::Response &res) {
            res.set_content(file.data(), kPiece, "application/octet-stream");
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

std::size_t collect(char *data, std::size_t size, std::size_t n, void *user)
{
    static_cast<std::string *>(user)->append(data, size * n);
    return size * n;
}

// A reused libcurl handle, as the channel keeps one.
struct PlainClient {
    CURL *curl = curl_easy_init();
    std::string answer;
    PlainClient()
    {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    }
    ~PlainClient() { curl_easy_cleanup(curl); }
    void get(const std::string &url)
    {
        answer.clear();
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        if (curl_easy_perform(curl) != CURLE_OK)
            throw std::runtime_error("plain GET failed");
    }
    void post(const std::string &url, const std::string &body)
    {
        answer.clear();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        if (curl_easy_perform(curl) != CURLE_OK)
            throw std::runtime_error("plain POST failed");
    }
};

void BM_EmptyCall(benchmark::State &state)
{
    platform::BinMessage message;
    platform::HttpChannel channel(QString::fromStdString(servers().road.baseUrl() +
                                                         std::string(fireserver::kBusinessPath)));
    const auto qor = CoQorService::Create(message, channel);
    for (auto _ : state)
        qor->LogOut();
}

void BM_PlainPost(benchmark::State &state)
{
    // The same body size as the empty call's request.
    platform::BinMessage message;
    const std::string body(
        platform::wire::encode(platform::wire::Request{"QorLibrary", "QorService", "LogOut",
                                                       message.clientIdText().toStdString(), {}})
            .size(),
        'r');
    PlainClient client;
    const std::string url = servers().plainUrl("/echo");
    for (auto _ : state)
        client.post(url, body);
}

void BM_DownloadUpdateChunk(benchmark::State &state)
{
    platform::BinMessage message;
    platform::HttpChannel channel(QString::fromStdString(servers().road.baseUrl() +
                                                         std::string(fireserver::kUpdatePath)));
    const auto update = CoUpdateService::Create(message, channel);
    for (auto _ : state) {
        QByteArray all;
        all.reserve(kFileSize); // the client knows the size from UpdateSize first
        int pos = 0;
        do
            all += update->UpdateChunk(QStringLiteral("big.bin"), pos, kPiece);
        while (pos != 0);
        if (all.size() != kFileSize)
            state.SkipWithError("short download");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kFileSize);
}

void BM_PlainGet(benchmark::State &state)
{
    PlainClient client;
    const std::string url = servers().plainUrl("/file");
    for (auto _ : state) {
        client.get(url);
        if (client.answer.size() != std::size_t(kFileSize))
            state.SkipWithError("short download");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kFileSize);
}

void BM_PlainGetPieces(benchmark::State &state)
{
    PlainClient client;
    const std::string url = servers().plainUrl("/piece");
    for (auto _ : state)
        for (int i = 0; i < kFileSize / kPiece; ++i)
            client.get(url);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kFileSize);
}
BENCHMARK(BM_PlainGetPieces)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_EmptyCall)->UseRealTime();
BENCHMARK(BM_PlainPost)->UseRealTime();
BENCHMARK(BM_DownloadUpdateChunk)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGet)->UseRealTime()->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's real time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto &t = reporter.seconds;
    bool met = true;
    const auto ratio = [&](const char *what, const char *a, const char *b, double target, bool atMost) {
        if (!t.count(a) || !t.count(b))
            return;
        const double r = t.at(a) / t.at(b);
        const bool ok = atMost ? r <= target : r >= target;
        met = met && ok;
        std::cout << what << ": " << r << (atMost ? " (target at most " : " (target at least ") << target << ") "
                  << (ok ? "met" : "MISSED") << "\n";
    };
    ratio("empty call / plain POST round trip", "BM_EmptyCall", "BM_PlainPost", 2.0, true);
    ratio("UpdateChunk throughput / plain GET throughput", "BM_PlainGet", "BM_DownloadUpdateChunk", 0.5, false);
    // The same target against plain GETs of the same 102400-byte pieces: what the protocol
    // adds, without the cost of asking a hundred times.
    ratio("UpdateChunk throughput / plain GET of the same pieces", "BM_PlainGetPieces", "BM_DownloadUpdateChunk", 0.5,
          false);
    benchmark::Shutdown();
    return met ? 0 : 1;
}
