/*
 * Tests TevPageControl's rule that puts a close button on the active tab once that tab's index
 * reaches the limit given to SetMaxActiveCloseIndex, and how the rule is ordered against the
 * OnChange, OnCanClose and everror hooks. The Pages fixture builds three tabs in a shown window.
 * buttons() reads their close buttons back as a string with one character per tab. The tests show
 * OnChange running first and the rule after it, and a throw from OnChange going to the everror
 * handler instead of out of setCurrentIndex.
 */
#include <QAbstractButton>
#include <QTabBar>
#include <gtest/gtest.h>

#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evpagecontrol.h"
#include "tests/support/probe.h"

namespace {

struct Pages {
    QWidget window;
    TevPageControl *pages = TevPageControl::CreateByOwner(&window);
    explicit Pages(int maxActiveCloseIndex)
    {
        pages->NewLayOutControl(QStringLiteral("防火管理申請案件"));
        // The limit is set after the first tab and before the other two. No tab has a button until
        // the current index changes, as the first check of every case shows.
        pages->SetMaxActiveCloseIndex(maxActiveCloseIndex);
        pages->NewLayOutControl(QStringLiteral("案件一"));
        pages->NewLayOutControl(QStringLiteral("案件二"));
        window.resize(500, 300);
        window.show();
        probe::settle();
    }
    QString buttons() const
    {
        QString s;
        for (int i = 0; i < pages->count(); ++i)
            s += pages->HasCloseButton(i) ? QLatin1Char('x') : QLatin1Char('-');
        return s;
    }
};

TEST(PageControl, CloseButtonOnTheActiveTabFromMaxActiveCloseIndexOn)
{
    const struct {
        int maxIndex;
        std::vector<int> visits;
        std::vector<QString> after; // close buttons of the three tabs after each visit
    } cases[] = {
        {1, {0, 2, 0, 1}, {"---", "--x", "---", "-x-"}},
        {2, {1, 2, 0}, {"---", "--x", "---"}},
        {0, {1, 0}, {"-x-", "x--"}},
        {-1, {2, 1, 0}, {"---", "---", "---"}}, // rule off: never touched
    };
    // With limit 1, visits 0, 2, 0, 1 give "---", "--x", "---", "-x-". Tab 0 is below the limit,
    // and leaving a tab takes its button away. With limit -1 the buttons are never touched.
    for (const auto &c : cases) {
        Pages p(c.maxIndex);
        EXPECT_EQ(p.buttons(), QStringLiteral("---")) << "set but no tab change yet, index " << c.maxIndex;
        for (size_t i = 0; i < c.visits.size(); ++i) {
            p.pages->setCurrentIndex(c.visits[i]);
            probe::settle();
            EXPECT_EQ(p.buttons(), c.after[i]) << "index " << c.maxIndex << " visit " << i;
        }
    }
}

TEST(PageControl, OffRuleLeavesTheModeAlone)
{
    Pages p(-1);
    // With the rule off, the close-button mode set here stands, so the active tab 0 gets its
    // button.
    p.pages->SetCloseButtons(TevPageControl::cbmActiveTab);
    p.pages->setCurrentIndex(0);
    probe::settle();
    EXPECT_EQ(p.pages->CloseButtons(), TevPageControl::cbmActiveTab);
    EXPECT_EQ(p.buttons(), QStringLiteral("x--"));
}

TEST(PageControl, ChangeHandlerRunsBeforeTheRuleAndCanCloseDecides)
{
    Pages p(1);
    QStringList seen;
    // The handler records the index and the buttons as they are while it runs. "change 2 ---"
    // shows the new index is already current but the rule has not yet added the button.
    p.pages->OnChange = [&] { seen << QStringLiteral("change %1 %2").arg(p.pages->currentIndex()).arg(p.buttons()); };
    p.pages->setCurrentIndex(2);
    EXPECT_EQ(seen, QStringList{QStringLiteral("change 2 ---")});
    EXPECT_EQ(p.buttons(), QStringLiteral("--x"));

    bool allow = false;
    int asked = -1;
    p.pages->OnCanClose = [&](int index, bool &canClose) {
        asked = index;
        canClose = allow;
    };
    QTabBar *bar = p.pages->tabBar();
    // The button is looked for on either side of the tab, since the style decides which side holds
    // it.
    auto *close =
        qobject_cast<QAbstractButton *>(bar->tabButton(2, QTabBar::RightSide) ? bar->tabButton(2, QTabBar::RightSide)
                                                                              : bar->tabButton(2, QTabBar::LeftSide));
    ASSERT_NE(close, nullptr);
    // OnCanClose is asked about index 2 and refuses, so all three tabs stay.
    close->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(p.pages->count(), 3);

    allow = true;
    close->click();
    probe::settle();
    EXPECT_EQ(p.pages->count(), 2);
    // Tab 2 is gone and tab 1 keeps its text.
    EXPECT_EQ(p.pages->tabText(1), QStringLiteral("案件一"));
}

TEST(PageControl, AFailingChangeHandlerIsShownAndTheRuleStillApplies)
{
    Pages p(1);
    QStringList shown;
    // setHandler returns the handler it replaces, which is put back below so later tests keep it.
    auto previous = everror::setHandler([&](std::exception_ptr e) { shown << everror::messageOf(e); });
    p.pages->OnChange = [] { throw EvException(QStringLiteral("無法讀取案件列表")); };
    EXPECT_NO_THROW(p.pages->setCurrentIndex(1));
    everror::setHandler(std::move(previous));
    EXPECT_EQ(shown, QStringList{QStringLiteral("無法讀取案件列表")});
    // The throw was shown, and the rule still put the button on tab 1.
    EXPECT_EQ(p.buttons(), QStringLiteral("-x-"));
}

} // namespace
