// Every filing window on a common laptop screen: the main window at 1280×800, each module's
// list, the editor of a case showing all its groups, the new-case dialog and the upload dialog
// shown as a user meets them; nothing scrolls sideways, no button, caption or column header is
// cut, every editor shows its whole value, and a hazardous case's attachment list shows at least
// three rows.
#include <QDialog>
#include <QHeaderView>
#include <QTreeView>

#include "roadfixture.h"
#include "filings/ui/hazardframe.h"
#include "grids/evgridview.h"
#include "fireserver/filings/demoseeder.h"
#include "support/fitting.h"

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

} // namespace
} // namespace filingsroad
