// A return history of many rows with reasons of a few lines each, laid out into pages and
// written as a PDF file, at 100 and at 1000 rows. Target: ten times the rows take at most
// twelve times as long (no cost that grows faster than the rows).
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "library/reports/core/coderep.h"
#include "library/reports/core/prepared.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "ratio.h"

using platform::data::DataSet;
using platform::data::FieldType;

namespace {

// Three fields and `rows` identical rows, so the 1000-row set differs from the 100-row set only in
// its count.
void fill(DataSet &set, int rows)
{
    set.addField(QStringLiteral("BACKDATE"), FieldType::String, 20);
    set.addField(QStringLiteral("BACKUSER"), FieldType::String, 20);
    set.addField(QStringLiteral("BACKMEMO"), FieldType::Memo);
    set.createDataSet();
    // The sentence is 21 characters, so each memo holds 105, laid into the 150-wide memo view
    // beside the two 20-wide ones.
    const QString memo = QString(QStringLiteral("消防安全設備檢修申報書內容不完整，請補正。")).repeated(5);
    for (int i = 0; i < rows; ++i) {
        set.append();
        set.fieldByName(QStringLiteral("BACKDATE")).setValue(QStringLiteral("2026/01/01"));
        set.fieldByName(QStringLiteral("BACKUSER")).setValue(QStringLiteral("承辦人"));
        set.fieldByName(QStringLiteral("BACKMEMO")).setValue(memo);
        set.post();
    }
}

void build(TCodeRep &rep, DataSet &set)
{
    rep.AddStyle(QStringLiteral("1"), 10, 0, true);
    TCodeReportPage *page = rep.NewA4PortraitPage();
    ReportBand *band = page->NewMasterDataBand(rep.NewDataSet(set));
    // The three memo views sit at x 0, 20 and 40 with widths 20, 20 and 150, so they abut and span
    // 190 units side by side.
    NewDBMemoView(band, "1", QStringLiteral("BACKDATE"), 0, 0, 20, 5, ReportHAlign::Center, ReportVAlign::Center,
                  ReportStretchMode::MaxHeight);
    NewDBMemoView(band, "1", QStringLiteral("BACKUSER"), 20, 0, 20, 5, ReportHAlign::Center, ReportVAlign::Center,
                  ReportStretchMode::MaxHeight);
    NewDBMemoView(band, "1", QStringLiteral("BACKMEMO"), 40, 0, 150, 5, ReportHAlign::Left, ReportVAlign::Top,
                  ReportStretchMode::MaxHeight);
    page->NewPageNumFooter();
}

// The set and the report are built before the loop; only prepareReport is timed. The pages counter
// keeps the last run's page count.
void BM_PrepareHistory(benchmark::State &state)
{
    DataSet set;
    fill(set, int(state.range(0)));
    TCodeRep rep;
    build(rep, set);
    std::size_t pages = 0;
    for (auto _ : state) {
        const reports::PreparedReport r = reports::prepareReport(rep);
        pages = r.pages.size();
        if (pages == 0) {
            state.SkipWithError("no page was laid out");
            break;
        }
    }
    state.counters["pages"] = double(pages);
    // Rows laid out in total, e.g. five iterations of 1000 rows give 5000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Each Arg makes a run named BM_PrepareHistory/100 or /1000, the names main's ratios refer to.
BENCHMARK(BM_PrepareHistory)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The report is prepared once outside the loop, so only writePdf is timed, overwriting the same
// file each time.
void BM_WriteHistoryPdf(benchmark::State &state)
{
    DataSet set;
    fill(set, int(state.range(0)));
    TCodeRep rep;
    build(rep, set);
    const reports::PreparedReport r = reports::prepareReport(rep);
    // The folder and the PDF in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        state.SkipWithError(("no temporary folder for the PDF: " + dir.errorString().toStdString()).c_str());
        return;
    }
    const QString file = dir.filePath(QStringLiteral("history.pdf"));
    for (auto _ : state) {
        if (!reports::writePdf(r, file)) {
            state.SkipWithError(("the PDF cannot be written: " + file.toStdString()).c_str());
            break;
        }
    }
    state.counters["pages"] = double(r.pages.size());
}
BENCHMARK(BM_WriteHistoryPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Lets the run work without a display unless a platform is already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Any font asked for by the family 標楷體 is drawn with AR PL UKai TW instead.
    QFont::insertSubstitution(QStringLiteral("標楷體"), QStringLiteral("AR PL UKai TW"));
    // Layout and writing grow with the rows, no faster: ten times the rows within twelve
    // times the time.
    return bench::runWithRatios(argc, argv,
                                {
                                    bench::Ratio::time("prepare-1000/100-rows", "BM_PrepareHistory/1000",
                                                       "BM_PrepareHistory/100", bench::AtMost, 12.0),
                                    bench::Ratio::time("pdf-1000/100-rows", "BM_WriteHistoryPdf/1000",
                                                       "BM_WriteHistoryPdf/100", bench::AtMost, 12.0),
                                });
}
