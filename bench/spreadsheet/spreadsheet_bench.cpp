// A list of 60 000 rows and 10 columns saved as .xls by our writer, beside libxlsxwriter writing
// the same cells, number formats and column widths to a file; and a part of the list read back
// with libfreexl, to see that what we write reads back (libfreexl turns each date cell into a
// date by walking the calendar a day at a time, tens of microseconds a cell: the whole list
// of 120 000 date cells would take seconds on every repetition).
// Formats: ours writes BIFF8 .xls (what users' tools open), the baseline OOXML .xlsx, zipped with
// zlib's default level; libxlsxwriter is the fastest well-kept C writer of a spreadsheet in Debian
// (none writes .xls). Target: our .xls export is no slower than the .xlsx one.
// Run: build-release/bench/spreadsheet/bench_spreadsheet (counters: bytes of the file, cells per second).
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

void report(benchmark::State &state, const std::filesystem::path &path, int rows = kRows)
{
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(rows) * kColumns * state.iterations(), benchmark::Counter::kIsRate);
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

// The first rows of the list, every kind of cell among them; a few rows more than one
// repetition's worth of the calendar walk needs to show its cost per date cell.
constexpr int kReadBackRows = 3000;

void BM_XlsReadBackWithFreexl(benchmark::State &state)
{
    const ss::Sheet &list = caseList();
    ss::Sheet part = list;
    part.rows.resize(kReadBackRows);
    const auto path = benchFile("read.xls");
    ss::writeXls(part, path);
    for (auto _ : state) {
        ss::Sheet back = ss::readXls(path);
        if (back.rows.size() != part.rows.size()) {
            state.SkipWithError("rows lost on reading back");
            break;
        }
        // Every 97th row, each of its cells, as it was written: a number's value (its format
        // is not read), an empty text as an empty cell.
        for (std::size_t r = 0; r < part.rows.size(); r += 97) {
            for (std::size_t c = 0; c < part.rows[r].size(); ++c) {
                const ss::Cell &was = part.rows[r][c];
                const ss::Cell is = c < back.rows[r].size() ? back.rows[r][c] : ss::Cell{};
                const auto *text = std::get_if<std::string>(&was);
                const auto *number = std::get_if<ss::Number>(&was);
                const bool same = number
                    ? std::holds_alternative<ss::Number>(is) && std::get<ss::Number>(is).value == number->value
                    : is == was || (text && text->empty() && std::holds_alternative<std::monostate>(is));
                if (!same) {
                    const std::string error =
                        "row " + std::to_string(r) + ", column " + std::to_string(c) + " reads back otherwise";
                    state.SkipWithError(error.c_str());
                    return;
                }
            }
        }
        benchmark::DoNotOptimize(back);
    }
    state.counters["s/row"] = benchmark::Counter(double(kReadBackRows) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    report(state, path, kReadBackRows);
    std::filesystem::remove(path);
}
BENCHMARK(BM_XlsReadBackWithFreexl)->Unit(benchmark::kMillisecond)->Iterations(1);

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
