/*
 * Shared look helpers for window code: two constant dates, a read-only background colour taken
 * from the application palette, fonts built from a face and a signed height, the two caption
 * fonts, one-time font substitution and maximizing a window on its screen. The only state is the
 * flag in builderStartup, which turns every later call into a no-op.
 */
#include "library/ui/evlook.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <QApplication>
#include <QPalette>

namespace evlook {

QDate FarDate()
{
    return QDate(2099, 12, 31);
}

QDate FirstDate()
{
    return QDate(1899, 12, 31);
}

QColor readOnlyColor()
{
    return QApplication::palette().color(QPalette::ToolTipBase);
}

QFont fontByHeight(const QString &face, int height)
{
    // A negative height means pixels and a positive one points, so -12 gives a 12-pixel font and
    // 12 a 12-point one; zero keeps the face's default size.
    QFont f(face);
    if (height < 0)
        f.setPixelSize(-height);
    else if (height > 0)
        f.setPointSize(height);
    return f;
}

QFont groupCaptionFont()
{
    QFont f(kKaiFont, kGroupCaptionPoints);
    f.setBold(true);
    return f;
}

QFont itemCaptionFont()
{
    return QFont(kKaiFont, kItemCaptionPoints);
}

void builderStartup()
{
    // The function-local flag makes every later call return at once, so the substitutions are
    // registered once per run.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The fonts named by window code are Windows fonts; these are the installed look-alikes
    // (Kai for 標楷體, Ming for the others), so code keeps the names users know.
    QFont::insertSubstitution(kKaiFont, QStringLiteral("AR PL UKai TW"));
    QFont::insertSubstitution(kMingFont, QStringLiteral("AR PL UMing TW"));
    QFont::insertSubstitution(QStringLiteral("新細明體"), QStringLiteral("AR PL UMing TW"));
    QFont::insertSubstitution(kJhengHeiFont, QStringLiteral("AR PL UMing TW"));
    QFont::insertSubstitution(QStringLiteral("Microsoft JhengHei"), QStringLiteral("AR PL UMing TW"));
}

void maximizeOnScreen(QWidget *window)
{
    // Only a top-level window gets its geometry set to the available area of its screen (the
    // primary screen when it has none), and only while not yet maximized; the maximized flag is
    // then added in every case, keeping the other state bits.
    if (window->isWindow()) {
        QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (screen && !(window->windowState() & Qt::WindowMaximized))
            window->setGeometry(screen->availableGeometry());
    }
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

} // namespace evlook
