// Opening one declaration of 20 form pages with 551 values each (the largest form's size)
// end to end through the editor's data sets (TCCMCDS with its page and attachment sets,
// provider client, HTTP on loopback, server), beside the floor of any transport in the same
// run: the server's own query and encode of the same open plus a plain HTTP POST (libcurl, one
// kept-alive connection on loopback, as the channel keeps) that sends the same request bytes
// and gets the same answer bytes from a server that has them ready. The end-to-end open runs
// the same query and encoding on the server's request thread, while its client waits; beside
// it the server's handling of the call (reading the request, the session check, writing the
// answer) costs, as measured, about what httplib's plain server spends on the same bytes.
// What lies above the floor is the client's own work (the call's encoding and decoding and
// the data sets' reading) and that wait.
// Target: the open at most 1.35 times the floor, so that it holds on a loaded machine.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <limits>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "benchcase.h"
#include "declarations/data/ccmrm.h"
#include "plainhttp.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "platform/packet/packet.h"
#include "platform/remote/providerclient.h"
#include "platform/wire/message.h"
#include "ratio.h"
#include "server/core/server.h"
#include "server/declarations/declarations.h"
#include "server/providers/module.h"

namespace {

constexpr int kPages = 20;
constexpr int kValues = 551;
const char *const kUser = "1234王小明";
const char *const kCase = "{2A3B4C5D-6E7F-4081-92A3-B4C5D6E7F809}";

// A page's data as the form-page engine stores it.
std::string pageData(int page)
{
    std::vector<std::string> lines;
    for (int n = 1; n <= kValues; ++n)
        lines.push_back(std::to_string(n) + "="
                        + (n % 3 ? std::string("○") : "設備" + std::to_string(page * 1000 + n)));
    return benchcase::sortedPageData(std::move(lines));
}

std::vector<std::uint8_t> openParams()
{
    return platform::remote::encodeOpenParams(
        {{QStringLiteral("CCMID"), platform::data::ParamType::String, QString::fromLatin1(kCase)}});
}

// The open as a call of the protocol: what the provider client sends for it.
platform::wire::Params openCall()
{
    namespace packet = platform::packet;
    platform::wire::Params call;
    call.push_back({std::string(packet::kProviderParam), platform::wire::Value::unicode("pCCM")});
    call.push_back({std::string(packet::kParamsParam), platform::wire::Value::binary(openParams())});
    return call;
}

struct Rig {
    fireserver::Server server;
    fireserver::declarations::Declarations declarations{server};
    platform::BinMessage message;
    platform::HttpChannel channel;
    std::unique_ptr<TCCMRMDataSnapConnection> connection;
    // The plain server of the floor, answering every POST with the open's answer bytes.
    httplib::Server plain;
    std::thread plainThread;
    std::string plainUrl;
    std::string request; // the open's request bytes
    std::string answer;  // and its answer's

    Rig()
    {
        std::vector<std::string> pages;
        for (int p = 0; p < kPages; ++p)
            pages.push_back(pageData(p));
        benchcase::insertCase(server, kCase, kUser, 26, pages);
        server.start();
        channel.setTargetUrl(QString::fromStdString(server.baseUrl() + std::string(fireserver::kBusinessPath)));
        server.sessions().bind(message.clientIdText().toStdString(), kUser, "王小明");
        connection.reset(
            TBaseGenRODataSnapConnection::CreateByChannel<TCCMRMDataSnapConnection>(nullptr, message, channel));

        namespace packet = platform::packet;
        const auto body = platform::wire::encode(platform::wire::Request{std::string(packet::kDataLibrary), "ICCMRM",
                                                                         std::string(packet::kOpenOperation),
                                                                         message.clientIdText().toStdString(),
                                                                         openCall()});
        request.assign(body.begin(), body.end());
        const auto &answered = channel.post(body);
        answer.assign(answered.begin(), answered.end());
        plain.set_tcp_nodelay(true);
        // One connection for the whole run, as the client's channel keeps one: httplib's server
        // would otherwise close it after five requests and the baseline pay for new ones.
        plain.set_keep_alive_max_count(std::numeric_limits<std::size_t>::max());
        plain.Post("/open", [this](const httplib::Request &, httplib::Response &res) {
            res.set_content(answer, "application/cbor");
        });
        plainUrl = "http://127.0.0.1:" + std::to_string(plain.bind_to_any_port("127.0.0.1")) + "/open";
        plainThread = std::thread([this] { plain.listen_after_bind(); });
    }
    ~Rig()
    {
        connection.reset();
        plain.stop();
        plainThread.join();
    }
};

Rig &rig()
{
    static Rig r;
    return r;
}

void BM_OpenCaseEndToEnd(benchmark::State &state)
{
    auto *ccm = TBaseGenCDS::CreateByConnection<TCCMCDS>(rig().connection.get());
    auto *pages = TBaseGenCDS::CreateByDataSetField<TCCMPageCDSEx>(ccm, ccm->qCCMPage);
    TBaseGenCDS::CreateByDataSetField<TCCMAttsCDSEx>(ccm, ccm->qCCMATTS);
    ccm->ParamCCMID->value = QString::fromLatin1(kCase);
    for (auto _ : state) {
        ccm->Close();
        ccm->Open();
        if (pages->RecordCount() != kPages || pages->CCMDATA->asString().size() < kValues * 4) {
            state.SkipWithError("wrong pages");
            break;
        }
    }
    delete ccm;
}

// The server's own open gives the case with its pages: at least four bytes of each page's
// values.
bool opensTheCase(const std::vector<std::uint8_t> &packet)
{
    return packet.size() >= std::size_t(kPages) * kValues * 4;
}

void BM_OpenCaseServerOnly(benchmark::State &state)
{
    const auto params = openParams();
    for (auto _ : state) {
        if (!opensTheCase(rig().declarations.ccm().open(kUser, "pCCM", params))) {
            state.SkipWithError("the server's open gave another answer");
            break;
        }
    }
}

// The floor: the server's own open, then the same bytes both ways over plain HTTP.
void BM_OpenCaseTransportFloor(benchmark::State &state)
{
    const auto params = openParams();
    bench::PlainClient client(256L * 1024);
    for (auto _ : state) {
        if (!opensTheCase(rig().declarations.ccm().open(kUser, "pCCM", params))) {
            state.SkipWithError("the server's open gave another answer");
            break;
        }
        if (client.post(rig().plainUrl, rig().request).size() != rig().answer.size()) {
            state.SkipWithError("the plain answer came back short");
            break;
        }
    }
    state.counters["answer_bytes"] = double(rig().answer.size());
}

// An open takes about a third of a millisecond: a repetition of a few hundred opens, and more
// repetitions than the usual three, keep the medians steady on a loaded machine.
constexpr int kIterations = 400;
constexpr int kRepetitions = 9;
BENCHMARK(BM_OpenCaseEndToEnd)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCaseServerOnly)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCaseTransportFloor)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of the end-to-end open apart, to see where its time goes: the call through the
// provider client without the data sets, the call alone (request, HTTP, the server's answer,
// without reading the rows), reading the rows packet as the data sets read it, and a call of
// a few bytes (what any call costs on the wire).
void BM_OpenCaseProviderClientOnly(benchmark::State &state)
{
    platform::data::OpenRequest request{
        QStringLiteral("pCCM"),
        {{QStringLiteral("CCMID"), platform::data::ParamType::String, QString::fromLatin1(kCase)}}};
    for (auto _ : state) {
        if (rig().connection->AppServer()->open(request).rows.size() != 1) {
            state.SkipWithError("the case did not open");
            break;
        }
    }
}

void BM_OpenCaseCallOnly(benchmark::State &state)
{
    namespace packet = platform::packet;
    for (auto _ : state)
        benchmark::DoNotOptimize(rig().message.invoke(rig().channel, std::string(packet::kDataLibrary), "ICCMRM",
                                                      std::string(packet::kOpenOperation), openCall()));
}

void BM_OpenCaseDecodeOnly(benchmark::State &state)
{
    const auto packet = rig().declarations.ccm().open(kUser, "pCCM", openParams());
    state.counters["bytes"] = double(packet.size());
    for (auto _ : state) {
        if (platform::remote::decodeOpenResult(packet, platform::remote::RowForm::Packed).rows.size() != 1) {
            state.SkipWithError("the case did not open");
            break;
        }
    }
}

void BM_OpenStationsEndToEnd(benchmark::State &state)
{
    auto *stations = TBaseGenCDS::CreateByConnection<TS103CDS>(rig().connection.get());
    for (auto _ : state) {
        stations->Close();
        stations->Open();
        if (stations->RecordCount() == 0) {
            state.SkipWithError("no station was listed");
            break;
        }
    }
    delete stations;
}

BENCHMARK(BM_OpenCaseProviderClientOnly)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCaseCallOnly)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCaseDecodeOnly)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenStationsEndToEnd)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runWithRatios(
        argc, argv,
        {
            bench::Ratio::time("open-case-20-pages-551-values/transport-floor", "BM_OpenCaseEndToEnd",
                               "BM_OpenCaseTransportFloor", bench::AtMost, 1.35),
        },
        kRepetitions);
}
