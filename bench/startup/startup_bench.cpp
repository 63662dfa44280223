// Start-up to a shown main window with the test access code (update check, card libraries,
// login choice, certificate card on a SoftHSM2 token, login on the reference server), beside
// a program's bare minimum: QApplication made and an empty QMainWindow shown. Both are
// measured as whole program runs of this executable in a child mode, and in process as well.
// Target: the client's start takes at most three times the bare program.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <string_view>

#include "../../tests/cards/softhsm_rig.h"
#include "fireserver/server.h"
#include "frame/main/application.h"
#include "frame/main/config.h"
#include "frame/main/mainform.h"
#include "frame/main/singleinstance.h"
#include "frame/main/startup.h"
#include "login/login.h"
#include "ui/evbutton.h"
#include "ui/everror.h"
#include "ui/evlook.h"

namespace {

// Clicks "憑證登入" whenever the login choice comes up.
class ChoiceClicker : public QObject
{
public:
    ChoiceClicker()
    {
        connect(&m_timer, &QTimer::timeout, this, [] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QStringLiteral("LoginChoDlg"))
                return;
            for (TevButton *button : dialog->findChildren<TevButton *>()) {
                if (button->text().remove(QLatin1Char(' ')) == QStringLiteral("憑證登入")) {
                    button->Click();
                    return;
                }
            }
        });
        m_timer.start(1);
    }

private:
    QTimer m_timer;
};

void BM_EmptyMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow window;
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EmptyMainWindow)->Unit(benchmark::kMillisecond);

void BM_StartupToMainWindow(benchmark::State &state)
{
    fireserver::Server server;
    server.start();
    SoftHsmCard card({TestCertificate{}});
    QTemporaryDir folder;
    FrameConfig config;
    config.baseUrl = QString::fromStdString(server.baseUrl());
    config.programDir = card.programFolder();
    config.arguments = {card.programFolder() + QStringLiteral("/fire-client"), kTestAccessCode};
    config.markerPath = folder.filePath(QStringLiteral("no-marker"));
    ChoiceClicker clicker;
    for (auto _ : state) {
        SingleInstance instance(folder.path());
        ClientStartupSteps steps(config);
        ClientStart start = StartClient(config, steps, instance);
        if (!start.form) {
            state.SkipWithError("the start did not reach the main window");
            break;
        }
        QApplication::processEvents();
        state.PauseTiming();
        start.form.reset();
        everror::setHandler({});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToMainWindow)->Unit(benchmark::kMillisecond);

QString self;

// Runs this executable in a child mode until it ends.
void runChild(benchmark::State &state, const QStringList &arguments)
{
    for (auto _ : state) {
        QProcess child;
        child.start(self, arguments);
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the child run failed");
            break;
        }
    }
}

void BM_EmptyMainWindowProgram(benchmark::State &state)
{
    runChild(state, {QStringLiteral("--empty-window")});
}
BENCHMARK(BM_EmptyMainWindowProgram)->Unit(benchmark::kMillisecond);

void BM_ClientProgramToMainWindow(benchmark::State &state)
{
    fireserver::Server server;
    server.start();
    SoftHsmCard card({TestCertificate{}}); // its SOFTHSM2_CONF passes to the child
    runChild(state, {QStringLiteral("--client"), QString::fromStdString(server.baseUrl()), card.programFolder()});
}
BENCHMARK(BM_ClientProgramToMainWindow)->Unit(benchmark::kMillisecond);

int emptyWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    QApplication::processEvents();
    return 0;
}

int clientToMainWindow(int argc, char **argv, const QString &baseUrl, const QString &programDir)
{
    TFireApplication app(argc, argv);
    evlook::builderStartup();
    QTemporaryDir folder;
    FrameConfig config;
    config.baseUrl = baseUrl;
    config.programDir = programDir;
    config.arguments = {programDir + QStringLiteral("/fire-client"), kTestAccessCode};
    config.markerPath = folder.filePath(QStringLiteral("no-marker"));
    ChoiceClicker clicker;
    SingleInstance instance(folder.path());
    ClientStartupSteps steps(config);
    ClientStart start = StartClient(config, steps, instance);
    if (!start.form)
        return 1;
    QApplication::processEvents();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::string_view(argv[1]) == "--empty-window")
        return emptyWindow(argc, argv);
    if (argc > 3 && std::string_view(argv[1]) == "--client")
        return clientToMainWindow(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    self = QString::fromLocal8Bit(argv[0]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TFireApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    evlook::builderStartup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
