// The client's own start as a program, up to its first window: the libraries fire-client
// links, its main()'s set-up, the single-instance check, the update check, the card libraries
// brought up to date, and the login choice ("登錄方式選擇") shown and painted. The program ends
// there, as the baseline ends at its empty window.
// Arguments: the server's base address and the program folder holding the card libraries.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>

#include "frame/main/application.h"
#include "frame/main/config.h"
#include "frame/main/mainform.h"
#include "frame/main/singleinstance.h"
#include "frame/main/startup.h"
#include "library/dataui/reconciledialog.h"
#include "login/login.h"
#include "moduleopeners.h"
#include "ui/evlook.h"

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    TFireApplication app(argc, argv);
    evlook::builderStartup();
    InstallDataSetDialogs();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == QStringLiteral("LoginChoDlg") && dialog->isVisible()) {
            QApplication::processEvents(); // painted
            std::_Exit(0);
        }
    });
    watch.start(0);
    // A user's lock and socket live in the runtime folder, on tmpfs.
    QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fire-startup-XXXXXX")
                                                                   : QString());
    FrameConfig config;
    config.baseUrl = QString::fromLocal8Bit(argv[1]);
    config.programDir = QString::fromLocal8Bit(argv[2]);
    config.arguments = {config.programDir + QStringLiteral("/fire-client"), kTestAccessCode};
    config.markerPath = folder.filePath(QStringLiteral("no-marker"));
    SingleInstance instance(folder.path());
    ClientStartupSteps steps(config);
    // As main() goes on after the login: the module windows are linked in as they are there.
    if (ClientStart start = StartClient(config, steps, instance); start.form)
        InstallModuleOpeners(*start.form);
    return 1; // the login choice never came
}
