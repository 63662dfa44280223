#include "frame/main/startup.h"

#include <QApplication>
#include <QWidget>

#include "frame/main/core/singleinstance.h"
#include "frame/main/mainform.h"
#include "library/files.h"
#include "library/window/shell.h"

void BringForward(QWidget *window)
{
    // Before the main window is shown (update or login still running) only their dialog can
    // come forward.
    if (window && window->isVisible()) {
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    }
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
}

ClientStart StartClient(const FrameConfig &config, StartupSteps &steps, SingleInstance &instance)
{
    ClientStart start;
    if (!instance.CheckOneInstance()) {
        start.exitCode = ExitOtherInstance;
        return start;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, &instance, [] { BringForward(MainForm()); });
    if (!steps.CheckAutoUpdate(NormalizedBaseUrl(config.baseUrl))) {
        start.exitCode = ExitNoUpdate;
        return start;
    }
    QApplication::setApplicationDisplayName(kApplicationTitle);
    QCoreApplication::setApplicationName(kApplicationTitle);
    // Temporary copies of attachments open through the shell, with the save offer when no
    // program takes them.
    SetTempFileOpener([](const QString &path) { return ShellOpenFile(path); });

    auto form = std::make_unique<TMainForm>(config, steps);
    if (!form->AfterConstruction()) {
        start.exitCode = ExitLoginFailed;
        return start;
    }
    form->show();
    start.form = std::move(form);
    return start;
}
