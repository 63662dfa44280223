// The declarations window on a common laptop screen: the main window at 1280×800, the list and
// the editor of a case as a user meets them; nothing scrolls sideways, no button or caption is
// cut, every editor shows its whole value, and every column of the editor's grids is in view.
#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

#include "ccmwindowfixture.h"
#include "declarations/editor/ccmframe.h"
#include "library/ui/grids/evgridview.h"
#include "tests/support/fitting.h"

namespace ccmwindow {
namespace {

using fitting::expectFits;

// Whether a cell's rectangle holds its whole text wrapped in the grid's font (3 px each side).
bool showsWhole(QAbstractItemView *grid, const QModelIndex &cell)
{
    const QRect room = grid->visualRect(cell).adjusted(3, 3, -3, -3);
    const QRect need = grid->fontMetrics().boundingRect(
        QRect(0, 0, room.width(), 10000), int(Qt::TextWordWrap | Qt::TextWrapAnywhere), cell.data().toString());
    return need.width() <= room.width() && need.height() <= room.height() + 1;
}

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

TEST_F(FitTest, TheNoticesShowEveryColumnAndEveryAddressWhole)
{
    // An address as long as the field holds (100 bytes) and a short one: each shows whole in its
    // cell, or whole on hover.
    const QString longAddress = u("霽嶺市北湖區北湖路一段一百二十三巷四十五弄六十七號八樓之九暨北湖路一段一百二十五號");
    const QString shortAddress = u("霽嶺市北湖區一路1號");
    for (const QString &address : {shortAddress, longAddress}) {
        const QString returned =
            storeCase("IBSTATUS = '已退件', SBMNAME = '退件商店', SBMADDR = '" + address.toStdString() + "'");
        sql("INSERT INTO ccm_notice (CCMID, ADATE, IBSTATUS) VALUES ('" + returned.toStdString()
            + "', '2026-03-06 09:00:00.123', '已退件')");
    }
    bool shown = false;
    auto guard = probe::whenModal([&](QDialog *dialog) {
        shown = true;
        expectFits(dialog, QStringLiteral("notices"));
        auto *grid = probe::inGroup<QAbstractItemView>(dialog, u("案件通知"));
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "the address column is out of view";
        auto *view = probe::inGroup<TevRecordGridView>(dialog, u("案件通知"));
        EXPECT_EQ(view->RecordCount(), 2);
        for (int r = 0; r < view->RecordCount(); ++r) {
            const QModelIndex cell = probe::cellOf(view, r, QStringLiteral("SBMADDR"));
            const QString address = cell.data().toString();
            EXPECT_TRUE(showsWhole(grid, cell) || probe::toolTipOf(grid, cell) == address) << address.toStdString();
        }
        probe::trigger(dialog, u("確認"));
    });
    window();
    guard.reset();
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace ccmwindow
