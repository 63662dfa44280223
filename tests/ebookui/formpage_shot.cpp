// Builds a registered inspection form in the editing and in the viewing controller and saves a
// picture of each whole page, for a person to look at:
//   fire_formpage_shot <code> [page-data-file|-] [out-dir]
// The page data file holds a page's stored text (UTF-8); "-" or none gives an empty page.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "declarations/ebookui/ebookedtcontroler.h"
#include "declarations/ebookui/ebookviecontroler.h"
#include "declarations/forms/ccmregistry.h"
#include "library/ui/evlook.h"

namespace {

// Shows the controller's frame in a page-dialog-sized window, then saves every page whole.
template <class Controler>
bool shoot(int code, const QString &data, const QString &path)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("表單 %1").arg(code));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    Controler controler(data);
    layout->addWidget(controler.EBookFrame());
    controler.LoadEBook(GetCCMBookClass(code).Create(nullptr, nullptr, nullptr));
    window.resize(720, 700);
    window.show();
    QApplication::processEvents();
    bool saved = true;
    TEBookFrame *frame = controler.EBookFrame();
    for (int i = 0; i < frame->count(); ++i) {
        frame->setCurrentIndex(i);
        QApplication::processEvents();
        const QString name = frame->count() == 1
            ? path
            : QString(path).replace(QStringLiteral(".png"), QStringLiteral("-%1.png").arg(i + 1));
        saved = frame->Sheet(i)->Surface()->grab().save(name) && saved;
        std::printf("%s\n", qPrintable(name));
    }
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    evlook::builderStartup();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <code> [page-data-file|-] [out-dir]\n", argv[0]);
        return 2;
    }
    bool ok = false;
    const int code = QString::fromLocal8Bit(argv[1]).toInt(&ok);
    QString data;
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) != QStringLiteral("-")) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 2;
        }
        data = QString::fromUtf8(file.readAll());
    }
    const QDir out(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("."));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[3]);
        return 2;
    }
    try {
        if (!ok)
            throw ECCMNoPageClass(QString::fromLocal8Bit(argv[1]));
        GetCCMBookClass(code);
        const QString base = out.filePath(QStringLiteral("form%1").arg(code, 2, 10, QLatin1Char('0')));
        const bool saved = shoot<TEBookEdtControler>(code, data, base + QStringLiteral("-edit.png"))
            && shoot<TEBookVieControler>(code, data, base + QStringLiteral("-view.png"));
        return saved ? 0 : 1;
    } catch (const ECCMNoPageClass &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    }
}
