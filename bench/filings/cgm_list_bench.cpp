// Opening 10 000 fire-prevention cases end to end (TCGMListCDSEx with the window's condition
// fragments, the provider client, HTTP on loopback, the server) beside DataModule::open of
// the same user and fragments in the same process (the server's own query and encode).
// Target: the open at most twice the server's own work.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/cgmmodule.h"
#include "filings/family/listfilter.h"
#include "fireserver/filings/cgm.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "platform/remote/providerclient.h"
#include "ratio.h"

namespace {

// BM_OpenEndToEnd compares RecordCount with this count, so the period fragments must list every
// inserted row.
constexpr int kCases = 10000;
const std::string kUser = "1234王小明";
// A fixed today pins the default period, so the fragments stay the same on any run date and cover
// the inserted dates of January to June 2024.
const QDate kToday(2024, 6, 30);

// Built once, on the first call of rig(), and shared by all three benchmarks: the filled database,
// the started server, a session bound to the message's client id, the connection over that message
// and channel, and the period fragments.
struct Rig {
    fireserver::Server server;
    fireserver::filings::CgmModule cgm{server};
    platform::BinMessage message;
    platform::HttpChannel channel;
    std::unique_ptr<TCGMRMDataSnapConnection> connection;
    QStringList fragments;

    Rig()
    {
        // Cycled by i % 5, so each status goes to 2000 of the 10 000 cases.
        static const char *statuses[] = {"編輯中", "申請中", "已收件", "已受理", "已退件"};
        {
            // The lock lives only in this block, which ends before the server starts.
            const auto db = server.database().lock();
            // One transaction around all the inserts, so they are committed once rather than row
            // by row.
            db.exec("BEGIN");
            // One prepared statement for every row; A02 and CGMMAN are literals, which leaves ten
            // placeholders for the ten bound values.
            fireserver::Statement insert(
                db,
                "INSERT INTO CGM (CGMID, CGMSTATUS, CGMKIND, CGADATE, CGMNAME, A02, CGMADDR, CGMMAN, CGRDATE, "
                "CGMMEMO, CDCUSERID, CGMRESULT) VALUES (?, ?, ?, ?, ?, '雲岫區', ?, '王小明', ?, ?, ?, ?)");
            for (int i = 0; i < kCases; ++i) {
                // The id format makes 38 characters and the date 23, each with room for the
                // terminator.
                char id[48], day[32];
                // Zero-padded i gives each case its own key, e.g. i = 42 gives
                // "{00000042-0000-4000-8000-000000000000}".
                std::snprintf(id, sizeof id, "{%08d-0000-4000-8000-000000000000}", i);
                // Every case inside the period, so that all of them are listed.
                std::snprintf(day, sizeof day, "2024-%02d-%02d 10:20:30.000", 1 + i % 6, 1 + i % 28);
                // For i = 42 the status is statuses[2] and the date 2024-01-15 (month 1 + 42 % 6,
                // day 1 + 42 % 28).
                const std::string status = statuses[i % 5];
                // Kind is 1 + i % 255; the receipt date is null for "編輯中" and the apply date
                // otherwise; the result memo is set only for "已退件".
                insert.bindAll(
                    {std::string(id), status, std::to_string(1 + i % 255), std::string(day),
                     "霽嶺商業大樓第" + std::to_string(i) + "棟", "霽嶺市雲岫區中華路一段" + std::to_string(i) + "號",
                     status == "編輯中" ? fireserver::DbValue{} : fireserver::DbValue{std::string(day)},
                     std::string("年度防火管理申請"), kUser,
                     status == "已退件" ? fireserver::DbValue{std::string("請補附平面圖")} : fireserver::DbValue{}});
                insert.run();
                // Reset after run so the statement can be bound again for the next row.
                insert.reset();
            }
            db.exec("COMMIT");
        }
        server.start();
        channel.setTargetUrl(QString::fromStdString(server.baseUrl() + std::string(fireserver::kBusinessPath)));
        // Binds the channel's client id to kUser, so the server's session check passes for calls
        // made over this channel.
        server.sessions().bind(message.clientIdText().toStdString(), kUser, kUser);
        connection.reset(
            TBaseGenRODataSnapConnection::CreateByChannel<TCGMRMDataSnapConnection>(nullptr, message, channel));
        // The same fragments feed AddSqlParam end to end and the unnamed String parameters of the
        // server-only open, so both sides ask the same query.
        fragments = filings::periodConditions(filings::cgm::module(),
                                              filings::defaultPeriod(kToday, filings::cgm::kListPeriodMonths));
    }
    ~Rig() { connection.reset(); }
};

Rig &rig()
{
    static Rig r;
    return r;
}

// The list is made and given its fragments once; each iteration closes and opens it, so only the
// open is timed.
void BM_OpenEndToEnd(benchmark::State &state)
{
    auto *list = TBaseCGMRMCDS::CreateByConnection<TCGMListCDSEx>(rig().connection.get());
    for (const QString &f : rig().fragments)
        list->AddSqlParam(f);
    for (auto _ : state) {
        list->Close();
        list->Open();
        if (list->RecordCount() != kCases)
            state.SkipWithError("not every case was listed");
    }
    delete list;
}

// Parameters are encoded once outside the loop, so only the server's query and encode are timed.
void BM_OpenServerOnly(benchmark::State &state)
{
    std::vector<platform::data::ParamData> params;
    for (const QString &f : rig().fragments)
        params.push_back({QString(), platform::data::ParamType::String, f});
    const auto packet = platform::remote::encodeOpenParams(params);
    for (auto _ : state)
        benchmark::DoNotOptimize(rig().cgm.data().open(kUser, "pCGMList", packet));
}

// One server open supplies the packet; its size is reported as "bytes" and only decoding is timed.
void BM_DecodeOnly(benchmark::State &state)
{
    std::vector<platform::data::ParamData> params;
    for (const QString &f : rig().fragments)
        params.push_back({QString(), platform::data::ParamType::String, f});
    const auto packet = rig().cgm.data().open(kUser, "pCGMList", platform::remote::encodeOpenParams(params));
    state.counters["bytes"] = double(packet.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::remote::decodeOpenResult(packet));
}
// No iteration count is set, so the library picks one for each benchmark.
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenServerOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Passes if the end-to-end open takes at most 2.0 times the server's own work, e.g. a 40 ms
    // server open allows 80 ms.
    return bench::runWithRatios(argc, argv,
                                {bench::Ratio::time("cgm-list-10000-cases/server", "BM_OpenEndToEnd",
                                                    "BM_OpenServerOnly", bench::AtMost, 2.0)});
}
