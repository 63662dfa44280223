// Reducing a 4000 x 3000 photo to 2048 on its longer side and saving it again: our layer, as a
// whole process and in process, beside ImageMagick's convert doing the same resize and quality on
// the same file in the same run. Our process should be no slower than convert's.
#include "platform/image/rules.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "ratio.h"

namespace {

struct Photo {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;

    Photo()
    {
        path = dir.filePath(QStringLiteral("photo.jpg"));
        QProcess::execute(QStringLiteral("convert"),
                          {QStringLiteral("-size"), QStringLiteral("4000x3000"), QStringLiteral("-seed"),
                           QStringLiteral("3"), QStringLiteral("plasma:fractal"), QStringLiteral("-blur"),
                           QStringLiteral("0x1"), QStringLiteral("-quality"), QStringLiteral("92"), path});
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
};

const Photo &photo()
{
    static const Photo p;
    return p;
}

void runProcess(benchmark::State &state, const QString &program, const QStringList &args)
{
    if (photo().bytes.isEmpty()) {
        state.SkipWithError("convert could not make the photo");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.start(program, args);
        if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
            state.SkipWithError(qPrintable(program + QStringLiteral(" failed: ")
                                           + QString::fromLocal8Bit(process.readAllStandardError())));
            return;
        }
    }
}

void OurReductionProcess(benchmark::State &state)
{
    const QString out = photo().dir.filePath(QStringLiteral("ours.jpg"));
    runProcess(state, QStringLiteral(FIRE_IMAGE_REDUCE), {photo().path, out});
}

void ConvertReductionProcess(benchmark::State &state)
{
    const QString out = photo().dir.filePath(QStringLiteral("convert.jpg"));
    runProcess(state, QStringLiteral("convert"),
               {photo().path, QStringLiteral("-resize"), QStringLiteral("2048x2048>"), QStringLiteral("-quality"),
                QString::number(platform::image::kJpegQuality), out});
}

void OurReductionInProcess(benchmark::State &state)
{
    const QByteArray &bytes = photo().bytes;
    if (bytes.isEmpty()) {
        state.SkipWithError("convert could not make the photo");
        return;
    }
    for (auto _ : state) {
        const auto picture = platform::image::reencodeForFiling(bytes, QStringLiteral("jpg"), true);
        benchmark::DoNotOptimize(picture.bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(OurReductionProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(ConvertReductionProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(OurReductionInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return bench::runWithRatios(argc, argv,
                                {
                                    bench::Ratio::time("reduce-process/convert", "OurReductionProcess",
                                                       "ConvertReductionProcess", bench::AtMost, 1.0),
                                });
}
