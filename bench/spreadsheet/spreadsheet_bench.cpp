// A list of 60 000 rows and 10 columns saved as .xls by our writer and read back with libfreexl,
// beside libxlsxwriter writing the same cells, number formats and column widths to a file.
// Formats: ours writes BIFF8 .xls (what users' tools open), the baseline OOXML .xlsx, zipped with
// zlib's default level; libxlsxwriter is the fastest well-kept C writer of a spreadsheet in Debian
// (none writes .xls). Target: our .xls export is no slower than the .xlsx one.
// Run: build/bench/spreadsheet/bench_spreadsheet (counters: bytes of the file, cells per second).
#include <filesystem>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/spreadsheet/export.h"
#include "platform/spreadsheet/xls.h"
#include "ratio.h"

namespace {

namespace ss = platform::spreadsheet;

constexpr int kRows = 60000;
constexpr int kColumns = 10;

// A case list as users export it: keys, names and addresses (mostly distinct), statuses
// (repeated), dates, sizes with a format, empty cells, check boxes and some multi-line memos.
const ss::Sheet &caseList()
{
    static const ss::Sheet sheet = [] {
        ss::Sheet s;
        s.name = "案件清單";
        s.header = {"案件編號", "場所名稱", "地址",   "狀態",     "申請日期",
                    "受理時間", "檔案大小", "辦公室", "退件理由", "序號"};
        s.columnWidths = {300, 200, 300, 60, 88, 120, 80, 40, 240, 50};
        const char *statuses[] = {"編輯中", "申請中", "已收件", "已受理", "已退件"};
        std::mt19937 rng(42);
        s.rows.reserve(kRows);
        for (int r = 0; r < kRows; ++r) {
            std::vector<ss::Cell> row;
            row.reserve(kColumns);
            row.emplace_back("{" + std::to_string(10000000 + r) + "-4E2A-4B3C-9D1E-"
                             + std::to_string(100000000000LL + rng() % 899999999999LL) + "}");
            row.emplace_back("霽嶺市第" + std::to_string(r % 5000) + "號場所");
            row.emplace_back("中正路 " + std::to_string(r) + " 號 " + std::to_string(r % 30 + 1) + " 樓");
            row.emplace_back(std::string(statuses[r % 5]));
            row.emplace_back(ss::DateTime{2020 + r % 6, 1 + r % 12, 1 + r % 28});
            row.emplace_back(ss::DateTime{2024, 1 + r % 12, 1 + r % 28, r % 24, r % 60, 0, true});
            row.emplace_back(ss::Number{static_cast<double>(rng() % 50000000), "#,##0"});
            if (r % 3 == 0)
                row.emplace_back(std::string("1"));
            else
                row.emplace_back(std::monostate{});
            if (r % 10 == 0)
                row.emplace_back("資料不全\n請補件: 第 " + std::to_string(r) + " 頁");
            else
                row.emplace_back(std::monostate{});
            row.emplace_back(ss::Number{static_cast<double>(r + 1), {}});
            s.rows.push_back(std::move(row));
        }
        return s;
    }();
    return sheet;
}

std::filesystem::path benchFile(const char *name)
{
    return std::filesystem::temp_directory_path() / ("fire_bench_" + std::to_string(::getpid()) + "_" + name);
}

void report(benchmark::State &state, const std::filesystem::path &path)
{
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(kRows) * kColumns * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_XlsExport(benchmark::State &state)
{
    const ss::Sheet &sheet = caseList();
    const auto path = benchFile("export.xls");
    for (auto _ : state)
        ss::writeXls(sheet, path);
    report(state, path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_XlsExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_XlsReadBackWithFreexl(benchmark::State &state)
{
    const auto path = benchFile("read.xls");
    ss::writeXls(caseList(), path);
    for (auto _ : state) {
        ss::Sheet back = ss::readXls(path);
        if (back.rows.size() != static_cast<std::size_t>(kRows))
            state.SkipWithError("rows lost on reading back");
        benchmark::DoNotOptimize(back);
    }
    report(state, path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_XlsReadBackWithFreexl)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_XlsxExportWithLibxlsxwriter(benchmark::State &state)
{
    const ss::Sheet &sheet = caseList();
    const auto path = benchFile("export.xlsx");
    for (auto _ : state)
        ss::writeXlsx(sheet, path);
    report(state, path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_XlsxExportWithLibxlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithRatios(argc, argv,
                                {
                                    bench::Ratio::time("xls-export/xlsx-export", "BM_XlsExport",
                                                       "BM_XlsxExportWithLibxlsxwriter", bench::AtMost, 1.0),
                                });
}
