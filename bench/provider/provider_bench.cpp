// Opening a 10 000-row case list and applying a 1 000-row change log end to end (data set,
// provider client, HTTP on loopback, server), each beside the server's own work for the same
// rows in the same process (query and encode; write), so that the ratios show what the
// client and the wire add. The client's share of the open is also measured in its two parts:
// reading the rows packet and loading the rows into the data set. Targets: the open at most twice the server's own
// query and encode, the apply at most twice the server's own write.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "platform/data/dataset.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "platform/remote/providerclient.h"
#include "ratio.h"
#include "testmodule.h"

namespace {

constexpr int kListRows = 10000;
constexpr int kDeltaRows = 1000;
// Round trips on loopback vary with the load of the machine: more repetitions than the
// usual three keep the medians steady.
constexpr int kRepetitions = 9;
const QString kListCondition = QStringLiteral("M.STATUS = '編輯中'");
const QString kDeltaCondition = QStringLiteral("M.STATUS = '申請中'");

struct Rig {
    fireserver::Server server;
    fireserver::providers::DataModule module{server, "ITestRM"};
    platform::BinMessage message;
    platform::HttpChannel channel;
    std::unique_ptr<testmodule::TTestRMConnection> connection;

    Rig()
    {
        testmodule::declare(server, module);
        {
            const auto db = server.database().lock();
            db.exec("BEGIN");
            for (int i = 0; i < kListRows + kDeltaRows; ++i) {
                char id[48];
                std::snprintf(id, sizeof id, "{%08d-0000-4000-8000-000000000000}", i);
                const bool delta = i >= kListRows;
                db.exec(std::string("INSERT INTO cases VALUES ('") + id + "', '測試案件名稱" + std::to_string(i)
                        + "', '" + (delta ? "申請中" : "編輯中")
                        + "', '2024-03-01 10:20:30.000', '123.45', 7, NULL, '101', 'Y', 'A1')");
            }
            db.exec("COMMIT");
        }
        server.start();
        channel.setTargetUrl(QString::fromStdString(server.baseUrl() + std::string(fireserver::kBusinessPath)));
        server.sessions().bind(message.clientIdText().toStdString(), "A1", "A1");
        connection.reset(
            TBaseGenRODataSnapConnection::CreateByChannel<testmodule::TTestRMConnection>(nullptr, message, channel));
    }
    ~Rig() { connection.reset(); }
};

Rig &rig()
{
    static Rig r;
    return r;
}

platform::wire::Bytes conditionParams(const QString &condition)
{
    return platform::remote::encodeOpenParams({{QString(), platform::data::ParamType::String, condition}});
}

void BM_OpenEndToEnd(benchmark::State &state)
{
    auto *list = TBaseGenCDS::CreateByConnection<testmodule::TCaseListCDS>(rig().connection.get());
    list->AddSqlParam(kListCondition);
    for (auto _ : state) {
        list->Close();
        list->Open();
        if (list->RecordCount() != kListRows) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
    delete list;
}

void BM_OpenServerOnly(benchmark::State &state)
{
    const auto params = conditionParams(kListCondition);
    std::vector<std::uint8_t> packet;
    for (auto _ : state)
        packet = rig().module.open("A1", "pCaseList", params);
    // The last answer, read outside the time: it holds every row.
    if (platform::remote::decodeOpenResult(packet, platform::remote::RowForm::Packed).rows.size()
        != std::size_t(kListRows))
        state.SkipWithError("wrong row count");
}

// The client's share of the open, apart: reading the rows packet.
void BM_OpenDecodeOnly(benchmark::State &state)
{
    const auto packet = rig().module.open("A1", "pCaseList", conditionParams(kListCondition));
    for (auto _ : state) {
        if (platform::remote::decodeOpenResult(packet, platform::remote::RowForm::Packed).rows.size()
            != std::size_t(kListRows)) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
}

// Hands over the answer it is given, as the provider client hands over the one it decoded.
class PreparedProvider : public platform::data::Provider
{
public:
    platform::data::OpenResult answer;
    platform::data::OpenResult open(const platform::data::OpenRequest &) override { return std::move(answer); }
    platform::data::ApplyResult apply(const platform::data::ApplyRequest &) override { return {}; }
};

// The client's other share, apart: the decoded rows loaded into the data set.
void BM_OpenLoadOnly(benchmark::State &state)
{
    const auto rows = platform::remote::decodeOpenResult(
        rig().module.open("A1", "pCaseList", conditionParams(kListCondition)), platform::remote::RowForm::Packed);
    PreparedProvider provider;
    platform::data::DataSet set;
    set.setProvider(&provider);
    set.setProviderName(QStringLiteral("pCaseList"));
    for (auto _ : state) {
        state.PauseTiming();
        set.close();
        provider.answer = rows;
        state.ResumeTiming();
        set.open();
        if (set.recordCount() != kListRows) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
}

// Each iteration writes another memo into the same 1 000 rows.
void BM_ApplyEndToEnd(benchmark::State &state)
{
    auto *list = TBaseGenCDS::CreateByConnection<testmodule::TCaseListCDS>(rig().connection.get());
    list->AddSqlParam(kDeltaCondition);
    list->Open();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString memo = QStringLiteral("備註 %1").arg(++round);
        list->First();
        while (!list->Eof()) {
            list->Edit();
            list->FieldByName("MEMO").setValue(memo);
            list->Post();
            list->Next();
        }
        state.ResumeTiming();
        if (list->ApplyUpdates(0) != 0 || list->ChangeCount() != 0) {
            state.SkipWithError("apply failed");
            break;
        }
    }
    delete list;
}

void BM_ApplyServerOnly(benchmark::State &state)
{
    // The change log the data set sends for the same rows, made once per round.
    const platform::data::OpenResult rows =
        platform::remote::decodeOpenResult(rig().module.open("A1", "pCaseList", conditionParams(kDeltaCondition)));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<platform::data::DeltaRow> delta;
        const QString memo = QStringLiteral("伺服器備註 %1").arg(++round);
        int id = 0;
        for (const auto &row : rows.rows) {
            platform::data::DeltaRow d;
            d.id = ++id;
            d.op = platform::data::DeltaOp::Update;
            d.token = row.token;
            d.key = {{QStringLiteral("CASEID"), row.values[0]}};
            d.values = {{QStringLiteral("MEMO"), memo}};
            delta.push_back(std::move(d));
        }
        const auto packet = platform::remote::encodeDelta(delta);
        state.ResumeTiming();
        const auto answer = rig().module.apply("A1", "pCaseList", 0, packet);
        state.PauseTiming();
        const platform::data::ApplyResult result = platform::remote::decodeApplyResult(answer);
        state.ResumeTiming();
        if (!result.committed || result.errorCount != 0) {
            state.SkipWithError("apply failed");
            break;
        }
    }
}

BENCHMARK(BM_OpenEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_OpenServerOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_OpenDecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_OpenLoadOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_ApplyEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_ApplyServerOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runWithRatios(
        argc, argv,
        {
            bench::Ratio::time("open-10000-rows/server", "BM_OpenEndToEnd", "BM_OpenServerOnly", bench::AtMost, 2.0),
            bench::Ratio::time("apply-1000-rows/server", "BM_ApplyEndToEnd", "BM_ApplyServerOnly", bench::AtMost, 2.0),
        },
        kRepetitions);
}
