/*
 * Checks the application-wide style that InstallProgramStyle sets up. It verifies the tooltip
 * delays, and that a repeat call keeps the same style object. It also verifies that the tool bar's
 * overflow button draws the same icon as the wrapped platform style, for both orientations and
 * several sizes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProxyStyle>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "library/window/programstyle.h"

namespace {

TEST(ProgramStyleTest, SetsTheToolTipTimingOnceForTheApplication)
{
    InstallProgramStyle();
    QStyle *installed = QApplication::style();
    EXPECT_EQ(installed->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 250);
    EXPECT_EQ(installed->styleHint(QStyle::SH_ToolTip_FallAsleepDelay), 10000);
    // The pointer is compared, not the hints: a second call must return without swapping out the
    // style object that widgets already use.
    InstallProgramStyle();
    EXPECT_EQ(QApplication::style(), installed) << "a second install keeps the style the windows have";
}

// The overflow button's icon is made when first drawn; it must then be the platform style's.
TEST(ProgramStyleTest, TheToolBarOverflowIconIsThePlatformStylesIcon)
{
    InstallProgramStyle();
    // The installed style has to be a proxy, so that its base style gives the platform icons the
    // overflow button must match.
    auto *program = qobject_cast<QProxyStyle *>(QApplication::style());
    ASSERT_NE(program, nullptr);
    const QStyle *platform = program->baseStyle();
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        QToolBar bar;
        bar.setOrientation(orientation);
        auto *overflow = bar.findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        ASSERT_NE(overflow, nullptr);
        const QIcon icon = overflow->icon();
        ASSERT_FALSE(icon.isNull());
        const QStyle::StandardPixmap which = orientation == Qt::Horizontal ? QStyle::SP_ToolBarHorizontalExtensionButton
                                                                           : QStyle::SP_ToolBarVerticalExtensionButton;
        const QIcon expected = platform->standardIcon(which);
        for (const int side : {8, 16, 32}) {
            EXPECT_EQ(icon.actualSize(QSize(side, side)), expected.actualSize(QSize(side, side))) << side;
            EXPECT_EQ(icon.pixmap(side).toImage(), expected.pixmap(side).toImage()) << side;
        }
    }
}

} // namespace
