// Start-up as a user meets it: the client program from its start to the login choice (the
// single-instance check, the update check and the card libraries on the reference server on
// the way), and to its main window after the card's login (PKCS#11 on SoftHSM2, the Login
// call), beside a minimal Qt Widgets program that shows a QMainWindow with one line of Chinese
// text in the client's font. All run as whole programs, each its own executable with only its
// own libraries, and end once their window is painted. Each benchmark runs its programs a fixed
// number of times; the server and the card are made once for the whole run.
// Target: each client start at most three times the minimal program.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <filesystem>

#include <memory>
#include <sys/resource.h>

#include "../../tests/cards/softhsm_rig.h"
#include "frame/update/core/filenames.h"
#include "ratio.h"
#include "server/core/server.h"

namespace {

constexpr int kRuns = 10; // program starts per repetition of each benchmark

// The processor time of the children that have ended, in seconds.
double childrenCpu()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the program once an iteration; besides the real time, the processor time a start took
// ("cpu_ms", user and system), which the load of a shared machine does not stretch.
void runProgram(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    const double cpuBefore = childrenCpu();
    for (auto _ : state) {
        QProcess child;
        child.start(program, arguments);
        if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            state.SkipWithError(("the program failed (exit " + std::to_string(child.exitCode()) + "): "
                                 + program.toStdString() + " " + arguments.join(QLatin1Char(' ')).toStdString())
                                    .c_str());
            break;
        }
    }
    state.counters["cpu_ms"] = (childrenCpu() - cpuBefore) * 1000 / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void ChineseMainWindowProgram(benchmark::State &state)
{
    runProgram(state, QStringLiteral(FIRE_STARTUP_BASELINE), {});
}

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

// The reference server and the card, made once: the server runs on in this process while the
// programs start.
struct Rig {
    fireserver::Server server;
    SoftHsmCard card{{TestCertificate{}}}; // the program folder with the card libraries
    bool ready = false;

    Rig()
    {
        server.start();
        ready = installVersionedModule(card.programFolder());
    }
};

Rig &rig()
{
    static Rig r;
    return r;
}

void runClient(benchmark::State &state, const char *end)
{
    if (!rig().ready) {
        state.SkipWithError("cannot install the card module in the program folder");
        return;
    }
    runProgram(state, QStringLiteral(FIRE_STARTUP_CLIENT),
               {QString::fromStdString(rig().server.baseUrl()), rig().card.programFolder(), QString::fromLatin1(end),
                QString::fromLatin1(SoftHsmCard::kPin)});
}

void ClientToLoginChoice(benchmark::State &state)
{
    runClient(state, "login-choice");
}

void ClientToMainWindow(benchmark::State &state)
{
    runClient(state, "main-window");
}

BENCHMARK(ChineseMainWindowProgram)->Iterations(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClientToLoginChoice)->Iterations(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClientToMainWindow)->Iterations(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The children draw off screen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    return bench::runWithRatios(argc, argv,
                                {bench::Ratio::time("startup/login-choice", "ClientToLoginChoice",
                                                    "ChineseMainWindowProgram", bench::AtMost, 3.0),
                                 bench::Ratio::time("startup/main-window", "ClientToMainWindow",
                                                    "ChineseMainWindowProgram", bench::AtMost, 3.0)});
}
