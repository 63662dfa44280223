// Opening 10 000 cases of each filing module end to end (the module's list data set with the
// window's condition fragments, the provider client, HTTP on loopback, the server) beside
// DataModule::open of the same user and fragments in the same process (the server's own query
// and encode). The fire-prevention list asks with its default receipt period, the three
// hazardous-materials lists with the condition their window sends with nothing entered.
// Target: each open at most twice the server's own work.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <string>

#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/cgmmodule.h"
#include "filings/chm/chmdatasets.h"
#include "filings/chm/chmmodule.h"
#include "filings/cim/cimdatasets.h"
#include "filings/cim/cimmodule.h"
#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/cjmmodule.h"
#include "filings/family/listfilter.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "platform/remote/providerclient.h"
#include "ratio.h"
#include "server/filings/cgm.h"
#include "server/filings/chm.h"
#include "server/filings/cim.h"
#include "server/filings/cjm.h"

namespace {

constexpr int kCases = 10000;
constexpr int kIterations = 10;
const std::string kUser = "1234王小明";
const QDate kToday(2024, 6, 30);

// What the benchmark needs of one module: its server module, client connection, list data
// set and the conditions its window sends first.
struct CgmKind {
    using ServerModule = fireserver::filings::CgmModule;
    using Connection = TCGMRMDataSnapConnection;
    using Base = TBaseCGMRMCDS;
    using List = TCGMListCDSEx;
    static const filings::ModuleDescription &module() { return filings::cgm::module(); }
    static QStringList conditions()
    {
        return filings::periodConditions(module(), filings::defaultPeriod(kToday, filings::cgm::kListPeriodMonths));
    }
    // The period lists every case that is not accepted, and the accepted ones received in it.
    static constexpr const char *statuses[] = {"編輯中", "申請中", "已收件", "已受理", "已退件"};
};

// The hazardous-materials windows first list every case not "已收件".
template <typename Server, typename Conn, typename B, typename L, const filings::ModuleDescription &(*Module)()>
struct HazardKind {
    using ServerModule = Server;
    using Connection = Conn;
    using Base = B;
    using List = L;
    static const filings::ModuleDescription &module() { return Module(); }
    static QStringList conditions() { return {filings::receivedCondition(module(), {})}; }
    static constexpr const char *statuses[] = {"編輯中", "申請中", "已受理", "已退件"};
};
using ChmKind = HazardKind<fireserver::filings::ChmModule, TCHMRMDataSnapConnection, TBaseCHMRMCDS, TCHMListCDSEx,
                           filings::chm::module>;
using CimKind = HazardKind<fireserver::filings::CimModule, TCIMRMDataSnapConnection, TBaseCIMRMCDS, TCIMListCDSEx,
                           filings::cim::module>;
using CjmKind = HazardKind<fireserver::filings::CjmModule, TCJMRMDataSnapConnection, TBaseCJMRMCDS, TCJMListCDSEx,
                           filings::cjm::module>;

template <typename Kind>
struct Rig {
    fireserver::Server server;
    typename Kind::ServerModule filing{server};
    platform::BinMessage message;
    platform::HttpChannel channel;
    std::unique_ptr<typename Kind::Connection> connection;
    QStringList fragments = Kind::conditions();

    Rig()
    {
        const auto &t = Kind::ServerModule::tables();
        {
            const auto db = server.database().lock();
            db.exec("BEGIN");
            fireserver::Statement insert(db, "INSERT INTO " + t.cases + " (" + t.key + ", " + t.status + ", " + t.kind
                                                 + ", " + t.applyDate + ", " + t.name + ", " + t.address + ", "
                                                 + t.manager + ", " + t.receiptDate + ", " + t.memo + ", " + t.owner
                                                 + ", " + t.result + ") VALUES (?, ?, ?, ?, ?, ?, '王小明', ?, ?, ?, ?)");
            const int statusCount = int(std::size(Kind::statuses));
            for (int i = 0; i < kCases; ++i) {
                char id[48], day[32];
                std::snprintf(id, sizeof id, "{%08d-0000-4000-8000-000000000000}", i);
                // Every case inside the period, so that all of them are listed.
                std::snprintf(day, sizeof day, "2024-%02d-%02d 10:20:30.000", 1 + i % 6, 1 + i % 28);
                const std::string status = Kind::statuses[i % statusCount];
                insert.bindAll({std::string(id), status, std::to_string(1 + i % 15), std::string(day),
                                "霽嶺商業大樓第" + std::to_string(i) + "棟",
                                "霽嶺市雲岫區中華路一段" + std::to_string(i) + "號",
                                status == "編輯中" ? fireserver::DbValue{} : fireserver::DbValue{std::string(day)},
                                std::string("年度防火管理申請"), kUser,
                                status == "已退件" ? fireserver::DbValue{std::string("請補附平面圖")}
                                                   : fireserver::DbValue{}});
                insert.run();
                insert.reset();
            }
            db.exec("COMMIT");
        }
        server.start();
        channel.setTargetUrl(QString::fromStdString(server.baseUrl() + std::string(fireserver::kBusinessPath)));
        server.sessions().bind(message.clientIdText().toStdString(), kUser, kUser);
        connection.reset(
            TBaseGenRODataSnapConnection::CreateByChannel<typename Kind::Connection>(nullptr, message, channel));
    }
    ~Rig() { connection.reset(); }
};

template <typename Kind>
Rig<Kind> &rig()
{
    static Rig<Kind> r;
    return r;
}

template <typename Kind>
void OpenEndToEnd(benchmark::State &state)
{
    auto *list = Kind::Base::template CreateByConnection<typename Kind::List>(rig<Kind>().connection.get());
    for (const QString &f : rig<Kind>().fragments)
        list->AddSqlParam(f);
    for (auto _ : state) {
        list->Close();
        list->Open();
        if (list->RecordCount() != kCases) {
            state.SkipWithError("not every case was listed");
            break;
        }
    }
    delete list;
}

template <typename Kind>
void OpenServerOnly(benchmark::State &state)
{
    std::vector<platform::data::ParamData> params;
    for (const QString &f : rig<Kind>().fragments)
        params.push_back({QString(), platform::data::ParamType::String, f});
    const auto packet = platform::remote::encodeOpenParams(params);
    const std::string provider = Kind::module().providers.list.toStdString();
    std::vector<std::uint8_t> answer;
    for (auto _ : state)
        answer = rig<Kind>().filing.data().open(kUser, provider, packet);
    // The last answer, read outside the time: it lists every case.
    if (platform::remote::decodeOpenResult(answer, platform::remote::RowForm::Packed).rows.size()
        != std::size_t(kCases))
        state.SkipWithError("not every case was listed");
}

#define FIRE_LIST_BENCHMARKS(Kind)                                                                                   \
    BENCHMARK_TEMPLATE(OpenEndToEnd, Kind)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK_TEMPLATE(OpenServerOnly, Kind)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime();
FIRE_LIST_BENCHMARKS(CgmKind)
FIRE_LIST_BENCHMARKS(ChmKind)
FIRE_LIST_BENCHMARKS(CimKind)
FIRE_LIST_BENCHMARKS(CjmKind)

bench::Ratio listRatio(const std::string &code, const std::string &kind)
{
    return bench::Ratio::time(code + "-list-10000-cases/server", "OpenEndToEnd<" + kind + ">",
                              "OpenServerOnly<" + kind + ">", bench::AtMost, 2.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runWithRatios(argc, argv,
                                {listRatio("cgm", "CgmKind"), listRatio("chm", "ChmKind"), listRatio("cim", "CimKind"),
                                 listRatio("cjm", "CjmKind")});
}
