// A case list of 60 000 rows and 10 columns saved from its grid view: reading the display
// texts without moving the current row, writing .xls (ours) and reading it back with libfreexl,
// beside the same sheet written as .xlsx by libxlsxwriter (formats: BIFF8 .xls against OOXML .xlsx
// zipped at zlib's default level; no well-kept writer of .xls exists to compare with). Target: the
// .xls save is no slower than the .xlsx one. Also the footer sum, computed again after every
// change of the rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <stdexcept>

#include "library/ui/grids/evgrid.h"
#include "platform/dataqt/datasource.h"
#include "platform/spreadsheet/export.h"
#include "platform/spreadsheet/xls.h"
#include "ratio.h"

namespace {

using platform::data::DataSet;
using platform::data::FieldType;
namespace ss = platform::spreadsheet;

// The exported sheet, and the sheet read back from .xls, must each hold exactly this many rows.
constexpr int kRows = 60000;

// Shared by all benchmarks; set is declared first, so it outlives the data source, grid and view
// made over it.
struct CaseList {
    CaseList()
    {
        set.addField("CASEID", FieldType::String, 38)->setDisplayLabel("案件編號");
        set.addField("NAME", FieldType::String, 60)->setDisplayLabel("場所名稱");
        set.addField("ADDR", FieldType::String, 80)->setDisplayLabel("場所地址");
        set.addField("STATUS", FieldType::String, 10)->setDisplayLabel("狀態");
        set.addField("ADATE", FieldType::DateTime)->setDisplayLabel("申請日期").setDisplayFormat("yyyy/mm/dd");
        set.addField("RDATE", FieldType::DateTime)->setDisplayLabel("收件日期").setDisplayFormat("yyyy/mm/dd hh:nn");
        set.addField("MANS", FieldType::Integer)->setDisplayLabel("人數");
        set.addField("FILESIZE", FieldType::Integer)->setDisplayLabel("檔案大小").setDisplayFormat("##,###,##0");
        set.addField("ISOFFICE", FieldType::Bcd)->setPrecision(1).setScale(0).setDisplayLabel("辦公處所");
        set.addField("MEMO", FieldType::Memo)->setDisplayLabel("說明");
        set.createDataSet();
        // Rows are appended and posted with controls disabled; controls come back, and the cursor
        // goes to the first row, before the view exists.
        set.disableControls();
        // Example for i = 1234: ADATE is base plus 534 days (1234 % 700), RDATE base plus 119 698
        // seconds, one day and 9:14:58 later.
        const QDateTime base(QDate(2024, 1, 1), QTime(8, 30));
        for (int i = 0; i < kRows; ++i) {
            set.append();
            // Zero-padded to eight digits, so keys are distinct: i = 42 gives
            // {00000042-0000-0000-0000-000000000000}.
            set.field(0)->setValue(QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(i, 8, 10, QLatin1Char('0')));
            set.field(1)->setValue(QStringLiteral("場所名稱第%1號").arg(i));
            set.field(2)->setValue(QStringLiteral("霽嶺市中正路%1號%2樓").arg(i % 500).arg(i % 12));
            // Multiples of three (0, 3, 6 and so on) get 已受理, the others 申請中.
            set.field(3)->setValue(i % 3 ? QStringLiteral("申請中") : QStringLiteral("已受理"));
            set.field(4)->setValue(base.addDays(i % 700));
            set.field(5)->setValue(base.addSecs(qint64(i) * 97));
            set.field(6)->setValue(i % 40);
            // At most 59 999 × 1013 = 60 778 987 per row, but the column total is 1 823 369 610
            // 000, beyond 32 bits.
            set.field(7)->setValue(qint64(i) * 1013);
            set.field(8)->setValue(i % 2);
            // Only rows with i % 5 == 0 get a memo, 12 000 in all; the rest a null QString.
            set.field(9)->setValue(i % 5 ? QString() : QStringLiteral("退件理由: 缺少平面圖"));
            set.post();
        }
        set.enableControls();
        set.first();
        source = std::make_unique<platform::dataqt::DataSource>(set);
        view = grid.NewRecordView(source.get(), true);
        view->SetColumnFooter(&set.fieldByName("FILESIZE"), evgrid::SummaryKind::Sum);
    }
    DataSet set;
    std::unique_ptr<platform::dataqt::DataSource> source;
    TevGrid grid;
    TevRecordGridView *view = nullptr;
};

// Built on the first call and reused by every benchmark after; main's QApplication must exist by
// then.
CaseList &cases()
{
    static CaseList list;
    return list;
}

// One folder for the whole run, removed at exit; each benchmark overwrites its own file there
// every iteration. Throws if the folder cannot be made.
std::filesystem::path tempFile(const char *name)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder: " + dir.errorString().toStdString());
    return std::filesystem::path(dir.filePath(QString::fromLatin1(name)).toStdString());
}

// Times only turning the view into a sheet; a sheet short of kRows rows ends the run with an
// error.
void BM_GridSheetFromView(benchmark::State &state)
{
    for (auto _ : state) {
        if (cases().view->ExportSheet().rows.size() != std::size_t(kRows)) {
            state.SkipWithError("the sheet lost rows");
            break;
        }
    }
}
BENCHMARK(BM_GridSheetFromView)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GridSaveXlsAndReadBack(benchmark::State &state)
{
    const auto path = tempFile("list.xls");
    for (auto _ : state) {
        ss::writeXls(cases().view->ExportSheet(), path);
        const ss::Sheet back = ss::readXls(path);
        if (back.rows.size() != std::size_t(kRows)) {
            state.SkipWithError("read back a different row count");
            break;
        }
    }
    // Set after the loop, outside the time: the size of the last file written.
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_GridSaveXlsAndReadBack)->Unit(benchmark::kMillisecond)->Iterations(3);

// The numerator of the ratio checked in main: the same write without the read-back.
void BM_GridSaveXls(benchmark::State &state)
{
    const auto path = tempFile("list-only.xls");
    for (auto _ : state)
        ss::writeXls(cases().view->ExportSheet(), path);
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_GridSaveXls)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GridSaveXlsxWithLibxlsxwriter(benchmark::State &state)
{
    const auto path = tempFile("list.xlsx");
    for (auto _ : state)
        ss::writeXlsx(cases().view->ExportSheet(), path);
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_GridSaveXlsxWithLibxlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(3);

// footerText sums FILESIZE over all 60 000 rows per call; DoNotOptimize keeps the text from being
// discarded.
void BM_FooterSumOverAllRows(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(evgrid::footerText(cases().set.fieldByName("FILESIZE"), evgrid::SummaryKind::Sum,
                                                    QStringLiteral("##,###,##0")));
}
BENCHMARK(BM_FooterSumOverAllRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// A case list window as the modules show it: the view made over the open set, each record's
// preview row expanded, and the first screen painted.
void BM_ShowListWithPreview(benchmark::State &state)
{
    // A fresh grid each iteration, so making and painting the view are timed.
    for (auto _ : state) {
        TevGrid grid;
        TevRecordGridView *view = grid.NewRecordView(cases().source.get(), true);
        view->MoveToPreview(&cases().set.fieldByName("MEMO"));
        grid.resize(1000, 700);
        if (grid.grab().isNull()) {
            state.SkipWithError("the list was not painted");
            break;
        }
    }
}
BENCHMARK(BM_ShowListWithPreview)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform runs without a display, unless the environment already names a
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Compares the .xls save time with the .xlsx save time, 1.0 as the upper bound.
    return bench::runWithRatios(argc, argv,
                                {
                                    bench::Ratio::time("xls-save/xlsx-save", "BM_GridSaveXls",
                                                       "BM_GridSaveXlsxWithLibxlsxwriter", bench::AtMost, 1.0),
                                });
}
