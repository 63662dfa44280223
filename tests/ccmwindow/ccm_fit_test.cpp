// The declarations window on a common laptop screen: the main window at 1280×800, the list and
// the editor of a case as a user meets them; nothing scrolls sideways, no button or caption is
// cut, every editor shows its whole value, and every column of the editor's grids is in view.
#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <QScrollBar>

#include "ccmwindowfixture.h"
#include "declarations/editor/ccmframe.h"
#include "support/fitting.h"

namespace ccmwindow {
namespace {

using fitting::expectFits;

class FitTest : public CcmWindowTest
{
protected:
    void SetUp() override
    {
        main().setGeometry(QRect(0, 0, 1280, 800));
        probe::settle();
    }
};

TEST_F(FitTest, TheListAndTheEditorFitTheScreen)
{
    window();
    expectFits(&main(), QStringLiteral("list"));
    TCCMFrame &frame = openCase(kEditingCase);
    expectFits(&main(), QStringLiteral("editor"));
    for (QAbstractItemView *grid : frame.findChildren<QAbstractItemView *>()) {
        if (!grid->isVisible() || !grid->horizontalScrollBar())
            continue;
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "a grid of the editor hides columns";
    }
}

TEST_F(FitTest, TheNoticesShowEveryColumn)
{
    const QString returned = storeCase("IBSTATUS = '已退件', SBMNAME = '退件商店', SBMADDR = '霽嶺市北湖區一路1號'");
    sql("INSERT INTO ccm_notice (CCMID, ADATE, IBSTATUS) VALUES ('" + returned.toStdString()
        + "', '2026-03-06 09:00:00.123', '已退件')");
    bool shown = false;
    auto guard = probe::whenModal([&](QDialog *dialog) {
        shown = true;
        expectFits(dialog, QStringLiteral("notices"));
        auto *grid = probe::inGroup<QAbstractItemView>(dialog, u("案件通知"));
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "the address column is out of view";
        probe::trigger(dialog, u("確認"));
    });
    window();
    guard.reset();
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace ccmwindow
