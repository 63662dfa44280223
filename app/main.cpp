/*
 * Starts the client: reads the time zone, creates the application object, installs the look and
 * the dataset dialogs, and parses the command line into a FrameConfig. That config goes to
 * StartClient, together with the single-instance guard and the startup steps. Only when a main
 * form comes back are the module menu entries installed and the event loop run; otherwise the
 * process ends with the start's exit code.
 */
#include <QCommandLineParser>
#include <QDir>

#include "app/openers/moduleopeners.h"
#include "frame/login/login.h"
#include "frame/main/application.h"
#include "frame/main/core/config.h"
#include "frame/main/core/singleinstance.h"
#include "frame/main/mainform.h"
#include "frame/main/startup.h"
#include "library/dataui/reconciledialog.h"
#include "library/ui/evlook.h"
#include "platform/clock.h"

int main(int argc, char *argv[])
{
    platform::clock::readZoneOnce();
    // The application object comes first: the single-instance check, the update's progress
    // and every message box need it.
    TFireApplication app(argc, argv);
    evlook::builderStartup();
    InstallDataSetDialogs();

    QCommandLineParser parser;
    parser.setApplicationDescription(kApplicationTitle);
    parser.addHelpOption();
    // The server address comes from --server; without it, from FIRE_SERVER_URL; without that, from
    // FrameConfig::defaultBaseUrl().
    const QCommandLineOption serverOption(
        QStringLiteral("server"), QStringLiteral("Base address of the application server (scheme, host and port)."),
        QStringLiteral("url"), qEnvironmentVariable("FIRE_SERVER_URL", FrameConfig::defaultBaseUrl()));
    parser.addOption(serverOption);
    parser.addPositionalArgument(QStringLiteral("code"), QStringLiteral("Test access code (optional)."));
    parser.process(app);

    FrameConfig config;
    config.baseUrl = parser.value(serverOption);
    // The program's own path leads the list and the optional code follows, in the shape of an
    // argv.
    config.arguments = QStringList{QCoreApplication::applicationFilePath()} + parser.positionalArguments();
    config.programDir = QCoreApplication::applicationDirPath();

    SingleInstance instance;
    ClientStartupSteps steps(config);
    ClientStart start = StartClient(config, steps, instance);
    if (!start.form)
        return start.exitCode;
    InstallModuleOpeners(*start.form);
    return app.exec();
}
