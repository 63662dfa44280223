// The client's own start as a program: the libraries fire-client links, its main()'s set-up,
// the single-instance check, the update check, the card libraries brought up to date, and then
// either
//   login-choice: the login choice ("登錄方式選擇") shown and painted, the program ends there; or
//   main-window:  "憑證登入" chosen, the card's PIN entered (PKCS#11 on the card module in
//                 the program folder), the Login call, and the main window shown and painted.
// Arguments: the server's base address, the program folder holding the card libraries, the
// end (login-choice or main-window) and, for main-window, the card's PIN.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <cstring>

#include "app/openers/moduleopeners.h"
#include "frame/login/login.h"
#include "frame/main/application.h"
#include "frame/main/core/config.h"
#include "frame/main/core/singleinstance.h"
#include "frame/main/mainform.h"
#include "frame/main/startup.h"
#include "library/dataui/reconciledialog.h"
#include "library/ui/evbutton.h"
#include "library/ui/evlook.h"

namespace {

// A caption as read, without its accelerator mark and blanks (" 確 認 " is "確認").
QString plain(const QString &caption)
{
    QString out;
    for (const QChar c : caption)
        if (c != QLatin1Char('&') && !c.isSpace())
            out += c;
    return out;
}

bool press(QDialog *dialog, const QString &caption)
{
    for (TevButton *button : dialog->findChildren<TevButton *>()) {
        if (plain(button->text()) == caption) {
            button->Click();
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const bool toMainWindow = std::strcmp(argv[3], "main-window") == 0;
    if (!toMainWindow && std::strcmp(argv[3], "login-choice") != 0)
        return 2;
    const QString pin = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    TFireApplication app(argc, argv);
    evlook::builderStartup();
    InstallDataSetDialogs();
    // A user's hands: each dialog of the login answered once, as soon as it is up.
    QTimer watch;
    QPointer<QDialog> answered;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == answered)
            return;
        const QString name = dialog->objectName();
        if (name == QStringLiteral("LoginChoDlg")) {
            if (!toMainWindow) {
                QApplication::processEvents(); // painted
                std::_Exit(0);
            }
            answered = dialog;
            if (!press(dialog, QStringLiteral("憑證登入")))
                std::_Exit(3);
        } else if (name == QStringLiteral("CDCLoginDlg") && toMainWindow) {
            answered = dialog;
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edPassWord"));
            if (!edit)
                std::_Exit(4);
            edit->setText(pin);
            if (!press(dialog, QStringLiteral("確認")))
                std::_Exit(5);
        } else {
            std::_Exit(6); // a message: the start went another way
        }
    });
    watch.start(0);
    // A user's lock and socket live in the runtime folder, on tmpfs.
    QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fire-startup-XXXXXX")
                                                                   : QString());
    FrameConfig config;
    config.baseUrl = QString::fromLocal8Bit(argv[1]);
    config.programDir = QString::fromLocal8Bit(argv[2]);
    config.arguments = {config.programDir + QStringLiteral("/fire-client")};
    config.markerPath = folder.filePath(QStringLiteral("no-marker"));
    SingleInstance instance(folder.path());
    ClientStartupSteps steps(config);
    ClientStart start = StartClient(config, steps, instance);
    if (!start.form)
        return 1; // the window never came
    watch.stop();
    // As main() goes on after the login.
    InstallModuleOpeners(*start.form);
    if (!start.form->isVisible())
        return 7;
    QApplication::processEvents(); // painted
    std::_Exit(0);
}
