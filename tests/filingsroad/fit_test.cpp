// Every filing window on a common laptop screen: the main window at 1280×800, each module's
// list, the editor of a case showing all its groups, the new-case dialog and the upload dialog
// shown as a user meets them; nothing scrolls sideways, no button, caption or column header is
// cut, every editor shows its whole value, a hazardous case's attachment list shows at least
// three rows, its memo three lines, and its "儲  存" stays in view wherever the user scrolls; a
// case shown read-only gives its attachment list the height its memo does not need.
#include <QDialog>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTreeView>

#include "filings/family/ui/hazardframe.h"
#include "library/ui/evbutton.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/grids/evgridview.h"
#include "roadfixture.h"
#include "server/filings/family/demoseeder.h"
#include "tests/support/fitting.h"

namespace filingsroad {
namespace {

using fitting::expectFits;

constexpr QSize kScreen(1280, 800);

class FitTest : public FilingsRoadTest
{
protected:
    void SetUp() override
    {
        main().setGeometry(QRect(QPoint(0, 0), kScreen));
        probe::settle();
    }
    // A row of the list as drawn: the first record's, or one line of text while the list is empty.
    static int attachmentRowHeight(QTreeView *list)
    {
        const int column = list->header()->logicalIndex(0);
        if (list->model()->rowCount() > 0 && column >= 0)
            if (const int h = list->visualRect(list->model()->index(0, column)).height(); h > 0)
                return h;
        return list->fontMetrics().height() + 4;
    }
    // The memo shows three lines; scrolled down to it, or anywhere else, the editor keeps
    // "儲  存" in view.
    static void expectMemoAndStoreInView(TFilingFrame &frame, const QString &name)
    {
        const QList<QPlainTextEdit *> memos = frame.findChildren<QPlainTextEdit *>();
        ASSERT_EQ(memos.size(), 1) << name.toStdString();
        QPlainTextEdit *memo = memos.first();
        const int lines = memo->viewport()->height() / memo->fontMetrics().lineSpacing();
        EXPECT_GE(lines, 3) << name.toStdString() << " memo shows " << lines << " lines in "
                            << memo->viewport()->height() << " px";
        TevButton *store = nullptr;
        for (TevButton *b : frame.findChildren<TevButton *>())
            if (b->text() == u("儲  存"))
                store = b;
        ASSERT_NE(store, nullptr) << name.toStdString();
        for (TevLayOutControl *area : frame.findChildren<TevLayOutControl *>())
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        probe::settle();
        EXPECT_EQ(store->visibleRegion().boundingRect(), store->rect())
            << name.toStdString() << ": scrolled down to the memo, \"儲  存\" is out of view";
        EXPECT_FALSE(memo->visibleRegion().isEmpty()) << name.toStdString();
    }
};

TEST_F(FitTest, EveryFilingWindowFitsTheScreen)
{
    for (const FilingRoad &m : modules()) {
        const QString name = QString::fromLatin1(m.code);
        TFilingQuery &w = open(m);
        w.pcPage->setCurrentIndex(0);
        expectFits(&main(), name + QStringLiteral(" list"));

        {
            auto guard = probe::whenModal([&](QDialog *shown) {
                shown->show();
                expectFits(shown, name + QStringLiteral(" new case"));
                shown->reject();
            });
            probe::trigger(&w, u(m.newCase));
        }

        // The demo's first case of every module shows all of its editor's groups.
        const QString key = QString::fromStdString(fireserver::filings::DemoSeeder::id(m.group, 1));
        TFilingFrame &frame = openCase(m, key);
        expectFits(&main(), name + QStringLiteral(" editor"));
        if (auto *hazard = dynamic_cast<THazardFrame *>(&frame)) {
            QTreeView *list = hazard->AttachmentView->TreeView();
            const int rows = list->viewport()->height() / attachmentRowHeight(list);
            EXPECT_GE(rows, 3) << name.toStdString() << " attachments show " << rows << " rows in "
                               << list->viewport()->height() << " px";
            expectMemoAndStoreInView(frame, name);
        }
        {
            probe::DialogScript script;
            script.allowMessages();
            auto guard = probe::whenModal([&](QDialog *shown) {
                expectFits(shown, name + QStringLiteral(" upload"));
                shown->reject();
            });
            probe::trigger(&frame, u("附件/新增"));
        }
        w.close();
        probe::settle();
    }
}

// A received hazardous case, shown read-only: its memo takes no more than three lines and the
// attachment list the height left, more rows than an editor's three.
TEST_F(FitTest, AReadOnlyCaseGivesItsAttachmentsTheHeightLeft)
{
    for (const FilingRoad &m : modules()) {
        const QString name = QString::fromLatin1(m.code) + QStringLiteral(" read-only");
        const QString key = QString::fromStdString(fireserver::filings::DemoSeeder::id(m.group, 3));
        select(m, key, true);
        TFilingQuery &w = *m.window();
        probe::trigger(&w, u("編輯案件"));
        auto *hazard = dynamic_cast<THazardFrame *>(w.FrameOf(key));
        if (!hazard) { // fire prevention's read-only memo is a line of its own
            w.close();
            probe::settle();
            continue;
        }
        ASSERT_FALSE(hazard->CanModify) << name.toStdString();
        expectFits(&main(), name);
        const QList<QPlainTextEdit *> memos = hazard->findChildren<QPlainTextEdit *>();
        ASSERT_EQ(memos.size(), 1) << name.toStdString();
        const int lines = memos.first()->viewport()->height() / memos.first()->fontMetrics().lineSpacing();
        EXPECT_LE(lines, 3) << name.toStdString() << " memo takes " << lines << " lines";
        QTreeView *list = hazard->AttachmentView->TreeView();
        const int rows = list->viewport()->height() / attachmentRowHeight(list);
        EXPECT_GE(rows, 5) << name.toStdString() << " attachments show " << rows << " rows in "
                           << list->viewport()->height() << " px";
        w.close();
        probe::settle();
    }
}

} // namespace
} // namespace filingsroad
