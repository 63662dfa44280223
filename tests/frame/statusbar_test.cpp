/*
 * Tests the main window's TStatusBar built by NewMainStatusBar. It checks the progress panel's
 * size and tooltip, and runs a table of progress and hint operations, checking the bar's maximum,
 * value, hint and text visibility after each one. It also checks that the info panel is sized to
 * its text and the bar's height follows its font. Finally it checks that status tips land in the
 * hint panel, except while a progress holds the hint under AutoHint.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusTipEvent>

#include "library/window/statusbar.h"
#include "tests/support/probe.h"

namespace {

class StatusBarTest : public ::testing::Test
{
protected:
    // Showing the window gives the panels real geometry, so their widths and heights can be
    // measured.
    StatusBarTest() : bar(NewMainStatusBar(&window)) { window.show(); }
    // window is declared before bar, so it is built first and &window is valid when
    // NewMainStatusBar runs.
    QMainWindow window;
    TStatusBar *bar;
};

TEST_F(StatusBarTest, ProgressOperationsShowCountsAndHints)
{
    EXPECT_EQ(bar->ProgressPanel()->width(), 150);
    EXPECT_EQ(bar->ProgressBar()->toolTip(), QStringLiteral("資料處理進度"));
    EXPECT_FALSE(bar->ProgressBar()->isTextVisible());

    struct Step {
        std::function<void()> op;
        int maximum, value;
        const char *hint;
        bool textVisible;
    };
    // Values hold right after each op. BeginProgress(0) falls back to a maximum of 100. The first
    // StepProgress moves the value from 0 to 1 while its hint shows 上傳(0/5), the count before the
    // step; empty text shows only 1/5. Positions are clamped into 0..5, and EndProgress resets the
    // value and hint but keeps the maximum of 5.
    const Step steps[] = {
        {[&] { bar->BeginProgress(0, QStringLiteral("處理")); }, 100, 0, "處理", true},
        {[&] { bar->BeginProgress(5, QStringLiteral("上傳")); }, 5, 0, "上傳", true},
        {[&] { bar->StepProgress(QStringLiteral("上傳")); }, 5, 1, "上傳(0/5)", true},
        {[&] { bar->StepProgress(QString()); }, 5, 2, "1/5", true},
        {[&] { bar->PosProgress(4); }, 5, 4, "1/5", true},
        {[&] { bar->PosProgress(7); }, 5, 5, "1/5", true}, // beyond the range: clamped
        {[&] { bar->StepProgress(QStringLiteral("上傳")); }, 5, 5, "上傳(5/5)", true},
        {[&] { bar->PosProgress(-3); }, 5, 0, "上傳(5/5)", true},
        {[&] { bar->EndProgress(); }, 5, 0, "", false},
        {[&] { bar->SetHint(QStringLiteral("提示")); }, 5, 0, "提示", false},
        {[&] { bar->ClearHint(); }, 5, 0, "", false},
    };
    // i names the failing step in each message.
    int i = 0;
    for (const Step &s : steps) {
        s.op();
        EXPECT_EQ(bar->ProgressBar()->maximum(), s.maximum) << "step " << i;
        EXPECT_EQ(bar->ProgressBar()->value(), s.value) << "step " << i;
        EXPECT_EQ(bar->HintPanel()->text(), QString::fromUtf8(s.hint)) << "step " << i;
        EXPECT_EQ(bar->ProgressBar()->isTextVisible(), s.textVisible) << "step " << i;
        ++i;
    }
}

TEST_F(StatusBarTest, InfoPanelFollowsItsTextAndHeightTheFont)
{
    bar->SetInfo(QStringLiteral("使用者:王小明"));
    const int wide = bar->InfoPanel()->width();
    EXPECT_EQ(bar->InfoPanel()->text(), QStringLiteral("使用者:王小明"));
    // The panel is as wide as its text's advance plus 4 pixels, so it grows and shrinks with the
    // text.
    EXPECT_EQ(wide, QFontMetrics(bar->InfoPanel()->font()).horizontalAdvance(QStringLiteral("使用者:王小明")) + 4);
    bar->SetInfo(QStringLiteral("使用者:王小明先生與夫人"));
    EXPECT_GT(bar->InfoPanel()->width(), wide);
    bar->SetInfo(QStringLiteral("甲"));
    EXPECT_LT(bar->InfoPanel()->width(), wide);

    for (const int pixels : {12, 16, 20}) {
        QFont font = bar->font();
        font.setPixelSize(pixels);
        bar->setFont(font);
        // The bar is 8 pixels taller than the font's pixel size: 12 gives 20, and 20 gives 28.
        EXPECT_EQ(bar->height(), pixels + 8) << pixels;
    }
    EXPECT_EQ(bar->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(StatusBarTest, StatusTipsGoToTheHintPanelAndNeverCoverThePanels)
{
    auto *button = new QPushButton(QStringLiteral("新案件"), &window);
    button->setStatusTip(QStringLiteral("建立新案件"));
    QStatusTipEvent tip(button->statusTip());
    QCoreApplication::sendEvent(button, &tip);
    EXPECT_EQ(bar->HintPanel()->text(), QStringLiteral("建立新案件"));
    // The tip is not shown as QStatusBar's temporary message, which would cover the panels.
    EXPECT_TRUE(bar->currentMessage().isEmpty());

    // With AutoHint on, a running progress keeps its hint against control hints.
    bar->SetAutoHint(true);
    // While this progress runs, its label 上傳 keeps the hint against the button's tip.
    bar->BeginProgress(3, QStringLiteral("上傳"));
    QCoreApplication::sendEvent(button, &tip);
    EXPECT_EQ(bar->HintPanel()->text(), QStringLiteral("上傳"));
    bar->EndProgress();
    // Once the progress ends, tips reach the hint panel again.
    QCoreApplication::sendEvent(button, &tip);
    EXPECT_EQ(bar->HintPanel()->text(), QStringLiteral("建立新案件"));
    EXPECT_TRUE(bar->currentMessage().isEmpty());
}

} // namespace
