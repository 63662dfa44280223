// Reducing a 4000 x 3000 photo to 2048 on its longer side and saving it again as JPEG: our layer,
// as a whole process and in process, beside two well-kept tools doing the same work on the same
// file in the same run, each as a whole process:
//   convert (ImageMagick) and gm convert (GraphicsMagick), both with a box filter (the area
//   averaging of our smooth resize), quality 90 and 4:2:0 chroma (libjpeg's default, as ours).
// Our process should be no slower than either. A tool that is missing or fails leaves its ratio
// unmeasured, which counts as missed.
#include "platform/image/rules.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

#include "ratio.h"

namespace {

constexpr int kRuns = 3; // reductions per repetition

// The photo, drawn by ImageMagick once.
struct Photo {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    std::string error; // why there is no photo

    Photo()
    {
        if (!dir.isValid()) {
            error = "no temporary folder for the photo: " + dir.errorString().toStdString();
            return;
        }
        path = dir.filePath(QStringLiteral("photo.jpg"));
        QProcess convert;
        convert.start(QStringLiteral("convert"),
                      {QStringLiteral("-size"), QStringLiteral("4000x3000"), QStringLiteral("-seed"), QStringLiteral("3"),
                       QStringLiteral("plasma:fractal"), QStringLiteral("-blur"), QStringLiteral("0x1"),
                       QStringLiteral("-quality"), QStringLiteral("92"), path});
        if (!convert.waitForStarted()) {
            error = "convert (ImageMagick) cannot be started: " + convert.errorString().toStdString();
            return;
        }
        if (!convert.waitForFinished(120'000) || convert.exitCode() != 0) {
            error = "convert (ImageMagick) could not draw the photo: "
                + QString::fromLocal8Bit(convert.readAllStandardError()).trimmed().toStdString();
            return;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (bytes.isEmpty())
            error = "convert (ImageMagick) left no photo";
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
        state.SkipWithError(photo().error.c_str());
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.start(program, args);
        if (!process.waitForStarted()) {
            state.SkipWithError((program.toStdString() + " cannot be started: " + process.errorString().toStdString())
                                    .c_str());
            return;
        }
        if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
            state.SkipWithError((program.toStdString() + " failed: "
                                 + QString::fromLocal8Bit(process.readAllStandardError()).trimmed().toStdString())
                                    .c_str());
            return;
        }
    }
}

// The same reduction in a tool's words: "convert" or "gm convert".
QStringList toolArguments(const QString &out)
{
    return {photo().path,
            QStringLiteral("-filter"),
            QStringLiteral("Box"),
            QStringLiteral("-resize"),
            QStringLiteral("2048x2048>"),
            QStringLiteral("-sampling-factor"),
            QStringLiteral("2x2"),
            QStringLiteral("-quality"),
            QString::number(platform::image::kJpegQuality),
            out};
}

void OurReductionProcess(benchmark::State &state)
{
    const QString out = photo().dir.filePath(QStringLiteral("ours.jpg"));
    runProcess(state, QStringLiteral(FIRE_IMAGE_REDUCE), {photo().path, out});
}

void ImageMagickReductionProcess(benchmark::State &state)
{
    runProcess(state, QStringLiteral("convert"), toolArguments(photo().dir.filePath(QStringLiteral("im.jpg"))));
}

void GraphicsMagickReductionProcess(benchmark::State &state)
{
    runProcess(state, QStringLiteral("gm"),
               QStringList{QStringLiteral("convert")} + toolArguments(photo().dir.filePath(QStringLiteral("gm.jpg"))));
}

void OurReductionInProcess(benchmark::State &state)
{
    const QByteArray &bytes = photo().bytes;
    if (bytes.isEmpty()) {
        state.SkipWithError(photo().error.c_str());
        return;
    }
    for (auto _ : state) {
        const auto picture = platform::image::reencodeForFiling(bytes, QStringLiteral("jpg"), true);
        if (!picture.error.isEmpty() || picture.bytes.isEmpty()) {
            state.SkipWithError(("the reduction failed: " + picture.error.toStdString()).c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(OurReductionProcess)->Iterations(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImageMagickReductionProcess)->Iterations(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GraphicsMagickReductionProcess)->Iterations(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OurReductionInProcess)->Iterations(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return bench::runWithRatios(
        argc, argv,
        {
            bench::Ratio::time("reduce-process/imagemagick", "OurReductionProcess", "ImageMagickReductionProcess",
                               bench::AtMost, 1.0),
            bench::Ratio::time("reduce-process/graphicsmagick", "OurReductionProcess",
                               "GraphicsMagickReductionProcess", bench::AtMost, 1.0),
        });
}
