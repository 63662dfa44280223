#include <QCommandLineParser>
#include <QDir>

#include "frame/main/application.h"
#include "frame/main/config.h"
#include "frame/main/mainform.h"
#include "frame/main/singleinstance.h"
#include "frame/main/startup.h"
#include "ui/evlook.h"
#include "window/statusbar.h"

namespace {

// Until the card login and the update check are built: no update check, and a login under
// the local account's name, so that the client runs against the reference server.
class InterimStartupSteps : public StartupSteps
{
public:
    bool CheckAutoUpdate(const QString &) override { return true; }
    bool ExecuteLogin(TMainForm &form) override
    {
        form.UserInfo = {};
        const QString user = qEnvironmentVariable("USER", QStringLiteral("user"));
        form.QorService->Login(user, user);
        form.UserInfo = {user, user};
        form.StatusBar->SetInfo(QStringLiteral("使用者:") + user);
        return true;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    // The application object comes first: the single-instance check, the update's progress
    // and every message box need it.
    TFireApplication app(argc, argv);
    evlook::builderStartup();

    QCommandLineParser parser;
    parser.setApplicationDescription(kApplicationTitle);
    parser.addHelpOption();
    const QCommandLineOption serverOption(
        QStringLiteral("server"), QStringLiteral("Base address of the application server (scheme, host and port)."),
        QStringLiteral("url"), qEnvironmentVariable("FIRE_SERVER_URL", FrameConfig::defaultBaseUrl()));
    parser.addOption(serverOption);
    parser.addPositionalArgument(QStringLiteral("code"), QStringLiteral("Test access code (optional)."));
    parser.process(app);

    FrameConfig config;
    config.baseUrl = parser.value(serverOption);
    config.arguments = QStringList{QCoreApplication::applicationFilePath()} + parser.positionalArguments();
    config.programDir = QCoreApplication::applicationDirPath();

    SingleInstance instance;
    InterimStartupSteps steps;
    ClientStart start = StartClient(config, steps, instance);
    if (!start.form)
        return start.exitCode;
    return app.exec();
}
