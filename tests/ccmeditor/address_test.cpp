// The address entry over the server's postal data.
#include "ccmeditorfixture.h"

#include <QDialog>

#include "declarations/address/addrdialog.h"
#include "declarations/data/postrm.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evaction.h"
#include "platform/data/dataset.h"

using namespace ccmeditor;

namespace {

// Copies a combo box's entries in display order so that whole lists can be compared.
QStringList items(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

class AddressTest : public CcmEditorTest
{
protected:
    // An address dialog counting the opens of each postal list; shown unless it is to be run.
    std::unique_ptr<TAddrDialog> dialog(bool shown = true)
    {
        // main() logs in on its first use, so the dialog always has a logged-in main window as its
        // parent.
        auto d = EvNew<TAddrDialog>(main());
        // Each postal data set gets an afterOpen hook that bumps its own counter, so a test can
        // tell a server fetch from a cached list. The pointer is copied into the lambda because
        // C++17 cannot capture a structured binding by name.
        for (auto [set, count] : {std::pair{static_cast<TServerGenCDS *>(d->cdPost1), &counties},
                                  std::pair{static_cast<TServerGenCDS *>(d->cdPost2), &districts},
                                  std::pair{static_cast<TServerGenCDS *>(d->cdPost3), &streets}})
            set->ClientDataSet()->afterOpen = [count = count](platform::data::DataSet &) { ++*count; };
        // Tests that run the dialog with Execute pass false, so the dialog is first shown by
        // Execute itself.
        if (shown) {
            d->show();
            probe::settle();
        }
        return d;
    }
    // Drops a list down (the list fills itself) and closes it again.
    static QStringList dropDown(TevComboBox *combo)
    {
        // Opening the popup is what makes the list fetch its items; settle lets the queued events
        // run before the items are read.
        combo->showPopup();
        combo->hidePopup();
        probe::settle();
        return items(combo);
    }
    QString hint(TAddrDialog &d)
    {
        // The actions are refreshed first so that the hint reflects the current field texts.
        TevAction::updateAll();
        return d.HintMessage();
    }

    // Fetch counts for counties, districts and streets, bumped by the hooks set in dialog().
    int counties = 0, districts = 0, streets = 0;
};

TEST_F(AddressTest, ListsAreFetchedOncePerDialogAndWhatSelectsThem)
{
    auto d = dialog();
    EXPECT_EQ(dropDown(d->eA01), (QStringList{u("霽嶺市"), u("澄江縣"), u("嵐谷縣"), u("白沙市")}));
    dropDown(d->eA01);
    // The second drop-down opened nothing new.
    EXPECT_EQ(counties, 1) << "the counties once per dialog";
    EXPECT_EQ(d->eA01->DropDownRows(), 4);

    // The county's text is the key for the districts the next drop-down fetches.
    d->eA01->setEditText(u("霽嶺市"));
    const QStringList jiling{u("雲岫區"), u("北湖區"), u("加禾區"), u("包山區"), u("東興區"), u("翠峰區")};
    EXPECT_EQ(dropDown(d->eA02), jiling);
    EXPECT_EQ(dropDown(d->eA02), jiling);
    EXPECT_EQ(districts, 1);
    EXPECT_EQ(d->eA02->DropDownRows(), 15);
    EXPECT_EQ(d->eA02->ListStyle(), ComboListStyle::FixedList) << "only its items";

    d->eA01->setEditText(u("白沙市"));
    EXPECT_EQ(dropDown(d->eA02), (QStringList{u("東興區"), u("海濱區")}));
    // Another county is another key, so the district list is fetched again.
    EXPECT_EQ(districts, 2) << "another county asks again";
    d->eA01->setEditText(u("霽嶺市"));
    EXPECT_EQ(dropDown(d->eA02), jiling);
    EXPECT_EQ(districts, 2) << "from the cache";
    // stPost1 holds the keys already fetched, the most recent first: 霽嶺市 was used again and so now
    // comes before 白沙市.
    EXPECT_EQ(d->stPost1, (QStringList{u("霽嶺市"), u("白沙市")})) << "the one found moves to the front";

    d->eA01->setEditText(QString());
    EXPECT_TRUE(dropDown(d->eA02).isEmpty());
    // An empty county yields an empty district list, and the empty key is recorded as "*" at the
    // front.
    EXPECT_EQ(d->stPost1.front(), u("*"));

    // The four-character district (8 bytes against its field's 6) finds its streets.
    d->eA01->setEditText(u("嵐谷縣"));
    dropDown(d->eA02);
    probe::choose(d->eA02, u("雲霧山鄉"));
    EXPECT_EQ(dropDown(d->eA05), (QStringList{u("雲霧路"), u("高山路"), u("林道街"), u("溪谷路"), u("霧社街")}));
    EXPECT_EQ(streets, 1);
    // Street lists are keyed by county and district joined, so the eight-byte district name is
    // part of the key.
    EXPECT_EQ(d->stPost1.front(), u("嵐谷縣雲霧山鄉"));
    EXPECT_EQ(d->eA03->LayoutItem->isVisible(), false) << "the village is not shown";
}

TEST_F(AddressTest, TheLastAddressComesBackEvenAfterACancel)
{
    {
        // Left hidden so that Execute shows it modally, at which point the script registered with
        // whenModal runs.
        auto d = dialog(false);
        auto guard = probe::whenModal([&](QDialog *) {
            dropDown(d->eA01);
            probe::choose(d->eA01, u("嵐谷縣"));
            dropDown(d->eA02);
            probe::choose(d->eA02, u("加賽鄉"));
            probe::type(d->eA07, u("2"));
            probe::type(d->eA11, u("3"));
            probe::trigger(d.get(), u("取消"));
        });
        // Execute returns false once "取消" is pressed, yet the parts entered are still remembered.
        EXPECT_FALSE(d->Execute());
    }
    // The second dialog starts from the address remembered by the first one, which the fixture
    // clears only between tests.
    auto d = dialog(false);
    auto guard = probe::whenModal([&](QDialog *) {
        EXPECT_EQ(d->eA01->currentText(), u("嵐谷縣"));
        EXPECT_EQ(d->eA02->currentText(), u("加賽鄉"));
        EXPECT_EQ(d->eA07->text(), u("2"));
        EXPECT_EQ(d->eA11->text(), u("3"));
        // GenAddr joins county, district, the part typed in eA07 and the part typed in eA11,
        // giving "嵐谷縣加賽鄉2巷之3".
        EXPECT_EQ(d->GenAddr(), u("嵐谷縣加賽鄉2巷之3"));
        probe::trigger(d.get(), u("確認"));
    });
    EXPECT_TRUE(d->Execute());
}

TEST_F(AddressTest, TheHintsComeInOrderAndASpecialAddressNeedsNone)
{
    auto d = dialog();
    EXPECT_EQ(hint(*d), u("請輸入縣市"));
    // With SetIsA01(false) the county is not required, so the first hint asks for the district.
    d->SetIsA01(false);
    EXPECT_EQ(hint(*d), u("請輸入行政區")) << "a fixed county is not asked for";
    d->SetIsA01(true);
    // Surrounding blanks are trimmed, so " 霽嶺市 " counts as a county and the hint moves on to the
    // district.
    d->eA01->setEditText(u(" 霽嶺市 "));
    EXPECT_EQ(hint(*d), u("請輸入行政區"));
    d->eA02->setEditText(u("  "));
    EXPECT_EQ(hint(*d), u("請輸入行政區")) << "blanks are no district";
    d->eA02->setEditText(u("雲岫區"));
    EXPECT_EQ(hint(*d), QString());
    // SetIsA03(true) shows the village field and requires it, so its hint appears once county and
    // district are filled.
    d->SetIsA03(true);
    EXPECT_TRUE(d->eA03->LayoutItem->isVisible());
    EXPECT_EQ(hint(*d), u("請輸入里別"));
    d->SetIsA03(false);

    d->eA01->setEditText(QString());
    d->eA02->setEditText(QString());
    // With county and district cleared, the free-form address stays disabled until edExtra is
    // ticked.
    EXPECT_FALSE(d->edAddr->isEnabled());
    probe::tick(d->edExtra, true);
    EXPECT_TRUE(d->edAddr->isEnabled());
    EXPECT_EQ(hint(*d), QString()) << "every field may stay empty";
    EXPECT_EQ(d->GenAddr(), QString());
    // While edExtra is ticked, GenAddr returns the typed free text unchanged.
    probe::type(d->edAddr, u("霽嶺市雲岫區霽光街18號之1附近"));
    EXPECT_EQ(d->GenAddr(), u("霽嶺市雲岫區霽光街18號之1附近"));
    probe::tick(d->edExtra, false);
    EXPECT_FALSE(d->edAddr->isEnabled());
}

TEST_F(AddressTest, AFailedListStaysAsFarAsItGotAndIsNotCached)
{
    auto d = dialog();
    d->eA01->setEditText(u("霽嶺市"));
    dropDown(d->eA02);
    probe::choose(d->eA02, u("雲岫區"));
    // Stopping the in-process server makes the street fetch fail.
    server.stop();
    probe::DialogScript script;
    script.allowMessages();
    EXPECT_TRUE(dropDown(d->eA05).isEmpty());
    EXPECT_EQ(script.messages().size(), 1) << "the error is shown";
    // Only the district list's key is kept; the failed street key is not recorded, so a later
    // drop-down has nothing cached to reuse.
    EXPECT_EQ(d->stPost1, QStringList{u("霽嶺市")}) << "nothing cached";
    // The street data set is left closed after the failed open.
    EXPECT_FALSE(d->cdPost3->Active());
}
