// Pictures of the declarations window for a person to look at: the notices shown when the window
// opens, the list of cases, and the editor of a case being edited, each in the main window on the
// screen the program runs on. It checks nothing.
//   fire_declarations_shot OUTDIR
// The in-process reference server serves the demo data; the main window is logged in as the
// demo user.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <cstdio>

#include "declarations/data/ccmrm.h"
#include "declarations/window/ccmform.h"
#include "server/declarations/declarations.h"
#include "server/core/server.h"
#include "frame/main/application.h"
#include "frame/main/mainform.h"
#include "frame/main/startup.h"
#include "library/dataui/reconciledialog.h"
#include "app/openers/moduleopeners.h"
#include "library/ui/evaction.h"
#include "library/ui/evlook.h"
#include "library/ui/evpagecontrol.h"
#include "library/window/frames.h"

namespace {

// The demo's case being edited: 霽光商行.
const QString kEditingCase = QStringLiteral("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}");

class DemoLogin : public StartupSteps
{
public:
    bool CheckAutoUpdate(const QString &) override { return true; }
    bool ExecuteLogin(TMainForm &form) override
    {
        const QString id = QStringLiteral("1234王小明");
        form.QorService->Login(id, id.mid(4));
        form.UserInfo = {id, id.mid(4)};
        return true;
    }
};

void settle()
{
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

} // namespace

int main(int argc, char *argv[])
{
    TFireApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    evlook::builderStartup();
    InstallDataSetDialogs();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    fireserver::Server server;
    fireserver::declarations::Declarations declarations(server);
    declarations.seedDemo();
    server.start();

    FrameConfig config;
    config.baseUrl = QString::fromStdString(server.baseUrl()) + QStringLiteral("/");
    config.arguments = QStringList{QStringLiteral("fire-client")};
    config.programDir = QDir::tempPath();
    config.markerPath = out.filePath(QStringLiteral("no-diagnostic-marker"));

    DemoLogin login;
    {
        TMainForm form(config, login);
        if (!form.AfterConstruction())
            return 1;
        InstallModuleOpeners(form);
        form.show();
        settle();

        // The demo's unread notice comes up as the window opens: its picture, then it is read.
        QTimer::singleShot(500, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                settle();
                save(dialog->grab().toImage(), out.filePath(QStringLiteral("ccm-notices.png")));
                dialog->accept();
            }
        });
        form.MenuButton(TMainForm::Declarations)->trigger();
        settle();
        TCCMForm *w = CCMForm.data();
        if (!w) {
            std::fprintf(stderr, "no declarations window\n");
            return 1;
        }
        w->pcCCM->setCurrentIndex(0);
        settle();
        save(form.grab().toImage(), out.filePath(QStringLiteral("ccm-list.png")));
        if (w->cdCCMList->Locate(QStringLiteral("CCMID"), kEditingCase)) {
            settle();
            if (TevAction *edit = action(w, QStringLiteral("編輯案件")))
                edit->trigger();
            settle();
            save(form.grab().toImage(), out.filePath(QStringLiteral("ccm-editor.png")));
        } else {
            std::fprintf(stderr, "the demo case being edited is not listed\n");
        }
        w->close();
        settle();
        form.close();
        settle();
    }
    return 0;
}
