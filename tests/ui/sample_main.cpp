// Shows the sample dialog with some input and saves a picture of it: sample <file.png>
#include <QApplication>
#include <QTimer>

#include "library/ui/evaction.h"
#include "library/ui/eveditors.h"
#include "library/ui/evlook.h"
#include "sample_dialog.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    evlook::builderStartup();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sample-dialog.png");
    auto dialog = EvNew<TSampleCaseDialog>();
    dialog->cbMan->setChecked(true);
    dialog->edTel->setText(QStringLiteral("02-2345-6789"));
    dialog->edMemo->setPlainText(QStringLiteral("一樓為店面,二樓以上為住宅。"));
    dialog->show();
    // status stays 1 unless the timer saves the picture, so an exit before that reports failure.
    int status = 1;
    QTimer::singleShot(500, [&] {
        // Actions are updated and events processed before grabbing, so the picture shows the state
        // left by the input above.
        TevAction::updateAll();
        QApplication::processEvents();
        status = dialog->grab().save(out) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
