// Start-up as a user meets it: the client program from its start to its first window, the
// login choice (single-instance check, update check and card libraries on the reference
// server on the way), beside a minimal Qt Widgets program that shows an empty QMainWindow.
// Both run as whole programs, each its own executable with only its own libraries, and end
// once their window is painted. Libraries the first window does not need (card access,
// spreadsheets, pictures, printing) are loaded when first used, so they stay out of this.
// Target: the client takes at most three times the minimal program.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <filesystem>

#include "../../tests/cards/softhsm_rig.h"
#include "fireserver/server.h"
#include "ratio.h"
#include "update/filenames.h"

namespace {

void runProgram(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    for (auto _ : state) {
        QProcess child;
        child.start(program, arguments);
        if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            state.SkipWithError(("the program failed: " + program.toStdString()).c_str());
            break;
        }
    }
}

void EmptyMainWindowProgram(benchmark::State &state)
{
    runProgram(state, QStringLiteral(FIRE_STARTUP_EMPTY_WINDOW), {});
}
BENCHMARK(EmptyMainWindowProgram)->Unit(benchmark::kMillisecond)->MinTime(2);

// The card vendor's module as an installed client holds it: its file carries the version the
// login needs, so the start finds it current and downloads nothing. The rig links SoftHSM2,
// whose file carries no version; a copy with the version record appended stands in.
bool installVersionedModule(const QString &programFolder)
{
    const QString path = programFolder + QLatin1Char('/') + kPkcs11ModuleFile;
    std::error_code error;
    std::filesystem::remove(path.toStdString(), error);
    if (!std::filesystem::copy_file(softHsmModulePath(), path.toStdString(), error))
        return false;
    QFile module(path);
    if (!module.open(QIODevice::Append))
        return false;
    const QByteArray record = QByteArray("\0FireFile", 9) + "Version=" + kPkcs11ModuleVersion.toLatin1() + '\0';
    return module.write(record) == record.size();
}

void ClientProgramToFirstWindow(benchmark::State &state)
{
    fireserver::Server server;
    server.start();
    SoftHsmCard card({TestCertificate{}}); // the program folder with the card libraries
    if (!installVersionedModule(card.programFolder())) {
        state.SkipWithError("cannot install the card module in the program folder");
        return;
    }
    runProgram(state, QStringLiteral(FIRE_STARTUP_CLIENT),
               {QString::fromStdString(server.baseUrl()), card.programFolder()});
}
BENCHMARK(ClientProgramToFirstWindow)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    // The children draw off screen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    return bench::runWithRatios(argc, argv,
                                {bench::Ratio::time("startup/first-window", "ClientProgramToFirstWindow",
                                                    "EmptyMainWindowProgram", bench::AtMost, 3.0)});
}
