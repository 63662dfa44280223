/*
 * Shared steps for screenshot programs: start readies the look and the data-set dialogs and
 * creates the output folder named by the first argument, and openMain builds and shows the main
 * form against a running server. settle, save and action then serve each shot; start runs first
 * and gives no folder when the argument is missing.
 */
#include "tests/support/shotprogram.h"

#include <QApplication>

#include <cstdio>

#include "app/openers/moduleopeners.h"
#include "library/dataui/reconciledialog.h"
#include "library/ui/evaction.h"
#include "library/ui/evlook.h"
#include "server/core/server.h"

namespace shots {

std::optional<QDir> start(int argc, char *argv[], const char *usage)
{
    // The program keeps running when its last window closes, so closing one shot's window does not
    // end it.
    QApplication::setQuitOnLastWindowClosed(false);
    evlook::builderStartup();
    InstallDataSetDialogs();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s %s\n", argv[0], usage);
        return std::nullopt;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    return out;
}

bool DemoLogin::ExecuteLogin(TMainForm &form)
{
    const QString id = QStringLiteral("1234王小明");
    // The name passed is the identifier without its first four characters.
    form.QorService->Login(id, id.mid(4));
    form.UserInfo = {id, id.mid(4)};
    return true;
}

std::unique_ptr<TMainForm> openMain(const fireserver::Server &server, StartupSteps &login, const QString &programDir,
                                    const QString &markerPath)
{
    FrameConfig config;
    config.baseUrl = QString::fromStdString(server.baseUrl()) + QStringLiteral("/");
    config.arguments = QStringList{QStringLiteral("fire-client")};
    config.programDir = programDir;
    config.markerPath = markerPath;
    auto form = std::make_unique<TMainForm>(config, login);
    // nullptr tells the caller that the form could not finish construction.
    if (!form->AfterConstruction())
        return nullptr;
    InstallModuleOpeners(*form);
    form->show();
    settle();
    return form;
}

void settle()
{
    // Unlike probe::settle there is no action update pass, only five rounds of up to 50 ms each.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void save(const QImage &image, const QString &path)
{
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

TevAction *action(QWidget *root, const QString &caption)
{
    for (TevAction *a : root->findChildren<TevAction *>())
        if (a->text() == caption)
            return a;
    return nullptr;
}

} // namespace shots
