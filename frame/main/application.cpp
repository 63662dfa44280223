#include "frame/main/application.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTranslator>

#include "ui/everror.h"

TFireApplication::TFireApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    InstallQtTranslations();
    setWindowIcon(ApplicationIcon());
}

bool TFireApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        everror::show(std::current_exception());
        return false;
    }
}

bool InstallQtTranslations()
{
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *candidate = new QTranslator(QCoreApplication::instance());
    // qt_zh_TW loads the catalogues of every Qt module that has one (qtbase and the rest).
    if (!candidate->load(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan), QStringLiteral("qt"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete candidate;
        return false;
    }
    QCoreApplication::installTranslator(candidate);
    translator = candidate;
    return true;
}

QIcon ApplicationIcon()
{
    // Drawn here rather than shipped as a picture: a white flame on a fire-engine red badge.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 64.0, size / 64.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(178, 34, 34));
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        QPainterPath flame;
        flame.moveTo(32, 8);
        flame.cubicTo(44, 22, 50, 32, 46, 44);
        flame.cubicTo(43, 53, 36, 57, 32, 57);
        flame.cubicTo(24, 57, 17, 51, 17, 42);
        flame.cubicTo(17, 34, 22, 29, 26, 24);
        flame.cubicTo(26, 31, 29, 35, 32, 36);
        flame.cubicTo(30, 27, 28, 18, 32, 8);
        p.setBrush(Qt::white);
        p.drawPath(flame);
        QPainterPath core;
        core.moveTo(32, 38);
        core.cubicTo(38, 43, 39, 48, 37, 51);
        core.cubicTo(35, 54, 29, 54, 27, 51);
        core.cubicTo(25, 47, 28, 42, 32, 38);
        p.setBrush(QColor(255, 196, 0));
        p.drawPath(core);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
