#include "frame/main/application.h"

#include <QIcon>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSettings>
#include <QTranslator>

#include <algorithm>
#include <array>

#include "library/ui/everror.h"
#include "library/window/programstyle.h"

TFireApplication::TFireApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    InstallQtTranslations();
    KeepNoQtSettings();
    InstallProgramStyle();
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
    if (!candidate->load(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan),
                         QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete candidate;
        return false;
    }
    QCoreApplication::installTranslator(candidate);
    translator = candidate;
    return true;
}

void KeepNoQtSettings()
{
    // /dev/null is no folder, for root neither: no settings file can be made under it, and none
    // is read from there.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

namespace {

// The badge drawn on a 64-unit square: a white flame on a fire-engine red badge.
void paintBadge(QPainter &p, const QRect &rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    p.scale(rect.width() / 64.0, rect.height() / 64.0);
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
    p.restore();
}

// Drawn when a size is first asked for (the window system may never ask), not at start-up.
class BadgeIconEngine : public QIconEngine
{
public:
    static constexpr std::array kSizes{16, 24, 32, 48, 64, 128, 256};

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override { paintBadge(*painter, rect); }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : kSizes)
            sizes.append(QSize(side, side));
        return sizes;
    }
    QIconEngine *clone() const override { return new BadgeIconEngine; }
    QString key() const override { return QStringLiteral("FireBadge"); }
};

} // namespace

QIcon ApplicationIcon()
{
    // Drawn here rather than shipped as a picture.
    return QIcon(new BadgeIconEngine);
}
