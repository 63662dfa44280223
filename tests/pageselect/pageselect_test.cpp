// The form selection dialog over the server's catalogue: what it shows, when its buttons and
// its confirmation are open, and the entries the declaration editor reads back.
#include <QDialog>
#include <QTreeView>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "declarations/data/ccmrm.h"
#include "declarations/pageselect/pageselectdialog.h"
#include "tests/frame/framefixture.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evaction.h"
#include "library/ui/grids/evgrid.h"
#include "library/ui/grids/evgridview.h"

namespace {

// Each test gets a frame opened by the constructor, before it creates its dialog, and reaches the
// dialog only through the helpers below.
class PageSelectTest : public FrameTest
{
protected:
    PageSelectTest() { open(); }

    // Finds the grid that probe::inGroup locates under an empty group name and returns its active
    // view; every test treats that view as the catalogue list.
    TevBaseGridView *catalogue(TCCMPageSelectDialog &d) { return probe::inGroup<TevGrid>(&d, QString())->ActiveView(); }

    // Moves the catalogue to its row `row` as a click on it does.
    void pick(TCCMPageSelectDialog &d, int row)
    {
        // Setting the tree's current index on column 0 moves the grid's current record the way a
        // click would.
        QTreeView *tree = catalogue(d)->TreeView();
        tree->setCurrentIndex(tree->model()->index(row, 0));
        // Settling lets the dialog process the change before the caller triggers 加入>>, which adds
        // the current record.
        probe::settle();
    }

    // The catalogue's form numbers in the order the server sends them.
    std::vector<int> serverOrder()
    {
        std::vector<int> ids;
        // The lock is held until the function returns, so the statement and its finalize run under
        // it.
        const auto db = server.database().lock();
        sqlite3_stmt *s = nullptr;
        // The rows are sorted by CCMDISP and then CCMSUBDISP, and the dialog's dataset must hold
        // them in exactly this sequence.
        sqlite3_prepare_v2(db.handle(), "SELECT CCMCODEID FROM ccm_code ORDER BY CCMDISP, CCMSUBDISP", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int(s, 0));
        sqlite3_finalize(s);
        return ids;
    }

    static bool enabled(QWidget *d, const char *caption)
    {
        // Action states can change through queued events, so these events run before the state is
        // read.
        probe::settle();
        return probe::action(d, QString::fromUtf8(caption))->isEnabled();
    }
};

TEST_F(PageSelectTest, TheCatalogueShowsFormNamesOnly)
{
    auto d = EvNew<TCCMPageSelectDialog>(*form);
    EXPECT_EQ(d->size(), QSize(780, 500));
    EXPECT_TRUE(d->EnterAsTab);
    const QList<TevVisibleColumn> columns = catalogue(*d)->VisibleColumns();
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns[0].caption, QStringLiteral("表名"));

    // Every row, in the server's order.
    const std::vector<int> order = serverOrder();
    // The fixture's catalogue has 61 forms, so row 60 in the tests below is the last one.
    ASSERT_EQ(order.size(), 61u);
    ASSERT_EQ(d->cdCCMCode->RecordCount(), 61);
    // Walks the dataset from its first record in step with the server's ids, so both the order and
    // the contents must match.
    d->cdCCMCode->First();
    for (int id : order) {
        EXPECT_EQ(d->cdCCMCode->CCMCODEID->asInteger(), id);
        d->cdCCMCode->Next();
    }
    EXPECT_FALSE(d->cdCCMCodePage->Active()) << "the page templates are never opened";
    EXPECT_EQ(d->oCon->ServerName(), QStringLiteral("ICCMRM"));
}

TEST_F(PageSelectTest, ButtonsAndConfirmationFollowTheList)
{
    auto d = EvNew<TCCMPageSelectDialog>(*form);
    // The dialog is shown so that its actions hold their computed states.
    d->show();
    EXPECT_FALSE(enabled(d.get(), "確認")) << "an empty list cannot be confirmed";
    EXPECT_TRUE(d->HintMessage().isEmpty());
    EXPECT_TRUE(enabled(d.get(), "加入>>"));
    EXPECT_FALSE(enabled(d.get(), "<<移除")) << "no entry is selected";

    // After one add, 確認 opens, but <<移除 stays shut until an entry in SelectListBox is current.
    pick(*d, 0);
    probe::trigger(d.get(), QStringLiteral("加入>>"));
    ASSERT_EQ(d->SelectCount(), 1);
    EXPECT_TRUE(enabled(d.get(), "確認"));
    EXPECT_FALSE(enabled(d.get(), "<<移除"));

    d->SelectListBox->setCurrentRow(0);
    EXPECT_TRUE(enabled(d.get(), "<<移除"));
    probe::trigger(d.get(), QStringLiteral("<<移除"));
    EXPECT_EQ(d->SelectCount(), 0);
    EXPECT_FALSE(enabled(d.get(), "確認"));
    EXPECT_FALSE(enabled(d.get(), "<<移除"));
    EXPECT_TRUE(d->HintMessage().isEmpty()) << "no hint";
}

TEST_F(PageSelectTest, EntriesKeepTheirOrderAndAFormMayComeTwice)
{
    auto d = EvNew<TCCMPageSelectDialog>(*form);
    const std::vector<int> order = serverOrder();
    auto modal = probe::whenModal([&](QDialog *shown) {
        // Adds rows 5, 0, 5 and 60, giving [5, 0, 5, 60]; removing entry 1 (row 0) leaves [5, 5,
        // 60], which is the expected array below.
        for (int row : {5, 0, 5, 60}) {
            pick(*d, row);
            probe::trigger(shown, QStringLiteral("加入>>"));
        }
        // Taking one out leaves the others in their order.
        d->SelectListBox->setCurrentRow(1);
        probe::trigger(shown, QStringLiteral("<<移除"));
        probe::trigger(shown, QStringLiteral("確認"));
    });
    // Execute returns true only after the lambda's 確認.
    ASSERT_TRUE(d->Execute());
    ASSERT_EQ(d->SelectCount(), 3);
    const int expected[] = {order[5], order[5], order[60]};
    for (int i = 0; i < 3; ++i) {
        const TPageSelectData *data = d->SelectData(i);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->ID, expected[i]);
        // An added entry starts with both sequence numbers at 0 and empty page data.
        EXPECT_EQ(data->MainSeq, 0);
        EXPECT_EQ(data->SubSeq, 0);
        EXPECT_TRUE(data->PageData.isEmpty());
    }
    // Moves the catalogue to the last form added, so its CCMNAME can be compared with the third
    // list item.
    d->cdCCMCode->Locate(QStringLiteral("CCMCODEID"), order[60]);
    EXPECT_EQ(d->SelectListBox->item(2)->text(), d->cdCCMCode->CCMNAME->asString()) << "shown by its name";
    EXPECT_EQ(d->SelectData(3), nullptr);
}

TEST_F(PageSelectTest, CancellingGivesNothing)
{
    auto d = EvNew<TCCMPageSelectDialog>(*form);
    auto modal = probe::whenModal([&](QDialog *shown) {
        // Even after an add, 取消 makes Execute return false.
        probe::trigger(shown, QStringLiteral("加入>>"));
        probe::trigger(shown, QStringLiteral("取消"));
    });
    EXPECT_FALSE(d->Execute());
}

TEST_F(PageSelectTest, AnEmptyCatalogueOffersNothingToAdd)
{
    // The table is emptied before the dialog is created, so the dialog opens on an empty
    // catalogue.
    server.database().lock().exec("DELETE FROM ccm_code");
    auto d = EvNew<TCCMPageSelectDialog>(*form);
    d->show();
    EXPECT_TRUE(d->cdCCMCode->IsEmpty());
    EXPECT_FALSE(enabled(d.get(), "加入>>"));
    EXPECT_FALSE(enabled(d.get(), "確認"));
}

} // namespace
