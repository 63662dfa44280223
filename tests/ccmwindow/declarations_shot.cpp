// Pictures of the declarations window for a person to look at: the notices shown when the window
// opens, the list of cases, and the editor of a case being edited, each in the main window on the
// screen the program runs on. It checks nothing.
//   fire_declarations_shot OUTDIR
// The in-process reference server serves the demo data; the main window is logged in as the
// demo user.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>

#include "app/openers/moduleopeners.h"
#include "declarations/data/ccmrm.h"
#include "declarations/window/ccmform.h"
#include "frame/main/application.h"
#include "library/ui/evaction.h"
#include "library/ui/evpagecontrol.h"
#include "library/window/frames.h"
#include "server/core/server.h"
#include "server/declarations/declarations.h"
#include "tests/support/shotprogram.h"

using shots::action;
using shots::save;
using shots::settle;

namespace {

// The demo's case being edited: 霽光商行.
const QString kEditingCase = QStringLiteral("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}");

} // namespace

int main(int argc, char *argv[])
{
    TFireApplication app(argc, argv);
    const std::optional<QDir> dir = shots::start(argc, argv);
    if (!dir)
        return 2;
    const QDir &out = *dir;

    fireserver::Server server;
    fireserver::declarations::Declarations declarations(server);
    declarations.seedDemo();
    server.start();

    shots::DemoLogin login;
    {
        const std::unique_ptr<TMainForm> mainForm =
            shots::openMain(server, login, QDir::tempPath(), out.filePath(QStringLiteral("no-diagnostic-marker")));
        if (!mainForm)
            return 1;
        TMainForm &form = *mainForm;

        // The demo's unread notice comes up as the window opens: its picture, then it is read.
        QTimer::singleShot(500, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                settle();
                save(dialog->grab().toImage(), out.filePath(QStringLiteral("ccm-notices.png")));
                dialog->accept();
            }
        });
        form.MenuButton(menuentry::Declarations)->trigger();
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
