// Producing the declaration document of 20 form pages with 551 values each (form 26, the
// largest) end to end: the business service's PreViewCCM through the client's proxy, HTTP on
// loopback, the server reading the case, running every page's program on the viewing rules and
// drawing the PDF. Beside it in the same run, the client's viewing controller laying out the same
// 20 pages over the same data and painting each into a picture offscreen. Target: the document
// at most twice the viewer's work. So that the figure is not only measured against ourselves,
// a second reference in the same run: Poppler's pdftoppm (a renderer independent of ours)
// rasterising every page of the same document (its 20 form pages and the pages around them)
// at 96 dpi, as a whole process; a user opening the document in a PDF reader waits for about
// that. Target: producing the document takes no longer than drawing it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "benchcase.h"
#include "declarations/ebookui/ebookviecontroler.h"
#include "declarations/forms/ccmregistry.h"
#include "frame/services/QorLibrary_Intf.h"
#include "library/ui/evlook.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "ratio.h"
#include "server/core/server.h"
#include "server/declarations/declarations.h"

namespace {

constexpr int kPages = 20;
constexpr int kForm = 26; // 25 rows of 22 cells and the remark memo: 551 inputs
constexpr int kValues = 551;
const char *const kUser = "1234王小明";
const char *const kCase = "{5B6C7D8E-9F0A-4B1C-8D2E-3F4A5B6C7D8E}";

// A page of form 26 as a user fills it: each row a circuit number, its area, the counts of
// its detectors and the judgement; the memo two lines. Sorted as the engine stores it.
std::string pageData(int page)
{
    std::vector<std::string> lines;
    for (int n = 1; n < kValues; ++n) {
        const int row = (n - 1) / 22 + 1, column = (n - 1) % 22;
        std::string value = column == 0 ? std::to_string(row)
            : column == 1               ? std::to_string(page + 1) + "F-區域" + std::to_string(row)
            : column == 21              ? "○"
                                        : std::to_string((n * 7 + page) % 13);
        lines.push_back(std::to_string(n) + "=" + value);
    }
    lines.push_back(std::to_string(kValues) + "=\"探測器均已測試, 功能正常\",第二回路待修");
    return benchcase::sortedPageData(std::move(lines));
}

struct Rig {
    fireserver::Server server;
    fireserver::declarations::Declarations declarations{server};
    platform::BinMessage message;
    platform::HttpChannel channel;
    std::shared_ptr<IQorService> qor;
    std::vector<QString> pages;

    Rig()
    {
        std::vector<std::string> data;
        for (int p = 0; p < kPages; ++p) {
            data.push_back(pageData(p));
            pages.push_back(QString::fromStdString(data.back()));
        }
        benchcase::insertCase(server, kCase, kUser, kForm, data);
        server.start();
        channel.setTargetUrl(QString::fromStdString(server.baseUrl() + std::string(fireserver::kBusinessPath)));
        qor = CoQorService::Create(message, channel);
        qor->Login(QString::fromUtf8(kUser), QStringLiteral("王小明"));
    }
};

Rig &rig()
{
    static Rig r;
    return r;
}

void BM_DocumentEndToEnd(benchmark::State &state)
{
    for (auto _ : state) {
        const QByteArray pdf = rig().qor->PreViewCCM(QString::fromLatin1(kCase));
        if (!pdf.startsWith("%PDF-")) {
            state.SkipWithError("no document");
            break;
        }
        state.counters["bytes"] = double(pdf.size());
    }
}

// What a user waits for in the client to see the same pages: each laid out by the viewing
// controller and painted into a picture.
void BM_ViewerPaintsThePages(benchmark::State &state)
{
    const std::vector<QString> &pages = rig().pages;
    for (auto _ : state) {
        bool painted = true;
        for (const QString &data : pages) {
            TEBookVieControler controler(data);
            controler.LoadEBook(GetCCMBookClass(kForm).Create(nullptr, nullptr, nullptr));
            QWidget *surface = controler.EBookFrame()->Sheet(0)->Surface();
            QImage picture(surface->size(), QImage::Format_RGB32);
            surface->render(&picture);
            painted = painted && !picture.isNull();
            benchmark::DoNotOptimize(picture.constBits());
        }
        if (!painted) {
            state.SkipWithError("a page has nothing to paint");
            break;
        }
    }
}

// The independent reference: Poppler drawing every page of the same document into pictures.
void BM_PdftoppmRendersTheDocument(benchmark::State &state)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        state.SkipWithError(("no temporary folder for the document: " + dir.errorString().toStdString()).c_str());
        return;
    }
    const QString pdfPath = dir.filePath(QStringLiteral("document.pdf"));
    {
        QFile file(pdfPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(rig().qor->PreViewCCM(QString::fromLatin1(kCase))) <= 0) {
            state.SkipWithError("the document cannot be kept for pdftoppm");
            return;
        }
    }
    const QStringList args = {QStringLiteral("-r"), QStringLiteral("96"), pdfPath,
                              dir.filePath(QStringLiteral("page"))};
    for (auto _ : state) {
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"), args);
        if (!pdftoppm.waitForStarted()) {
            const std::string error =
                "pdftoppm (poppler-utils) cannot be started: " + pdftoppm.errorString().toStdString();
            state.SkipWithError(error.c_str());
            return;
        }
        if (!pdftoppm.waitForFinished(120'000) || pdftoppm.exitCode() != 0) {
            const std::string error =
                "pdftoppm failed: " + QString::fromLocal8Bit(pdftoppm.readAllStandardError()).trimmed().toStdString();
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const qsizetype pages = QDir(dir.path()).entryList({QStringLiteral("page*.ppm")}).size();
    if (pages <= kPages)
        state.SkipWithError("pdftoppm drew fewer pages than the document holds");
    state.counters["pages"] = double(pages);
}

BENCHMARK(BM_DocumentEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ViewerPaintsThePages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PdftoppmRendersTheDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    evlook::builderStartup();
    rig();
    return bench::runWithRatios(argc, argv,
                                {
                                    bench::Ratio::time("document-20-pages-551-values/viewer", "BM_DocumentEndToEnd",
                                                       "BM_ViewerPaintsThePages", bench::AtMost, 2.0),
                                    bench::Ratio::time("document-20-pages-551-values/pdftoppm", "BM_DocumentEndToEnd",
                                                       "BM_PdftoppmRendersTheDocument", bench::AtMost, 1.0),
                                });
}
