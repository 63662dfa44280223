#include <QCommandLineParser>
#include <QDir>

#include "declarations/window/ccmform.h"
#include "filings/board/pcboardform.h"
#include "filings/cgm/ui/cgmquery.h"
#include "filings/chm/ui/chmquery.h"
#include "filings/cim/ui/cimquery.h"
#include "frame/main/application.h"
#include "frame/main/config.h"
#include "frame/main/mainform.h"
#include "frame/main/singleinstance.h"
#include "frame/main/startup.h"
#include "login/login.h"
#include "library/dataui/reconciledialog.h"
#include "ui/evlook.h"

int main(int argc, char *argv[])
{
    // The application object comes first: the single-instance check, the update's progress
    // and every message box need it.
    TFireApplication app(argc, argv);
    evlook::builderStartup();
    InstallDataSetDialogs();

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
    ClientStartupSteps steps(config);
    ClientStart start = StartClient(config, steps, instance);
    if (!start.form)
        return start.exitCode;
    start.form->SetModuleOpener(TMainForm::FirePrevention, [] { TMainForm::ShowMDIForm<TCGMQuery>(CGMQuery); });
    start.form->SetModuleOpener(TMainForm::PublicHazard, [] { TMainForm::ShowMDIForm<TCHMQuery>(CHMQuery); });
    start.form->SetModuleOpener(TMainForm::HighPressureGas, [] { TMainForm::ShowMDIForm<TCIMQuery>(CIMQuery); });
    start.form->SetModuleOpener(TMainForm::Declarations, [] { TMainForm::ShowMDIForm<TCCMForm>(CCMForm); });
    start.form->SetModuleOpener(TMainForm::Bulletin, [] { TMainForm::ShowMDIForm<TPCBoardForm>(PCBoardForm); });
    return app.exec();
}
