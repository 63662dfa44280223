// The fire-prevention window's list: what it shows, what its buttons allow for each status,
// the diagnostic name filter, reading again when the list comes back, and the new-case dialog
// with the case it stores (what the lists do alike is in filingsui/module_windows_test.cpp).
#include <QFile>

#include "cgmwindowfixture.h"
#include "filings/cgm/ui/cgmnewdialog.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evaction.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"
#include "tests/support/recorders.h"

using namespace cgmui;
using filingui::enabled;

TEST_F(CgmWindowTest, ListShowsTheCaseColumnsWithTheReturnReasonAsPreview)
{
    TCGMQuery &w = window();
    EXPECT_EQ(w.windowTitle(), u("防火管理申請案件"));
    EXPECT_EQ(w.pcPage->tabText(0), u("防火管理申請案件"));
    EXPECT_EQ(filingui::columnCaptions(w.gvCGM),
              (QStringList{u("單況"), u("申請類別"), u("申請日期"), u("場所名稱"), u("行政區"), u("地址"),
                           u("管理權人"), u("收件日期"), u("案件說明")}));

    // The demo user's cases only; the accepted one of three years ago is outside the period.
    const QStringList keys = listedKeys();
    for (int n : {1, 2, 3, 4, 6, 7})
        EXPECT_TRUE(keys.contains(demoId(n))) << n;
    for (int n : {5, 11, 12})
        EXPECT_FALSE(keys.contains(demoId(n))) << n;
    const int returned = int(keys.indexOf(demoId(6)));
    EXPECT_EQ(w.gvCGM->PreviewText(returned), u("消防防護計畫書未附平面圖，請補正後重新申請。"));
    EXPECT_EQ(w.gvCGM->DisplayText(int(keys.indexOf(demoId(3))), QStringLiteral("CGMKINDNAME")),
              u("防火管理人解任\n事前自衛消防編組訓練"));

    // The period's defaults: 24 months back to today.
    EXPECT_EQ(w.edBDate->Date(), clock.moment().date().addMonths(-24));
    EXPECT_EQ(w.edEDate->Date(), clock.moment().date());
    EXPECT_EQ(w.edCGMName, nullptr);
}

TEST_F(CgmWindowTest, ButtonsFollowTheCurrentCasesStatus)
{
    TCGMQuery &w = window();
    const struct {
        int n;
        bool remove, receipt;
    } cases[] = {{1, true, false}, {2, false, false}, {3, false, false}, {4, false, true}, {6, true, false}};
    for (const auto &c : cases) {
        ASSERT_TRUE(w.cdCGMList->Locate(QStringLiteral("CGMID"), demoId(c.n)));
        EXPECT_TRUE(enabled(&w, "編輯案件")) << c.n;
        EXPECT_EQ(enabled(&w, "刪除案件"), c.remove) << c.n;
        EXPECT_EQ(enabled(&w, "受理單"), c.receipt) << c.n;
        EXPECT_TRUE(enabled(&w, "新增案件"));
        EXPECT_TRUE(enabled(&w, "表件下載"));
    }

    // An empty list: nothing to edit, delete or print.
    w.edBDate->SetDate(QDate(2001, 1, 1));
    w.edEDate->SetDate(QDate(2001, 1, 2));
    sql("UPDATE CGM SET CGMSTATUS = '已受理'");
    probe::trigger(&w, u("讀取資料"));
    EXPECT_EQ(w.cdCGMList->RecordCount(), 0);
    EXPECT_FALSE(enabled(&w, "編輯案件"));
    EXPECT_FALSE(enabled(&w, "刪除案件"));
    EXPECT_FALSE(enabled(&w, "受理單"));

    // The forms page opens in the browser.
    probe::trigger(&w, u("表件下載"));
    ASSERT_EQ(openedUrls.size(), 1);
    EXPECT_TRUE(openedUrls.first().contains(u(".example/")));

    // Without a browser the user is given the address.
    {
        recorders::NoDesktopPrograms bare;
        probe::DialogScript script;
        script.acknowledge();
        probe::trigger(&w, u("表件下載"));
        EXPECT_EQ(script.messages(), QStringList{kNoBrowserMessage.arg(openedUrls.first())});
    }
    EXPECT_EQ(openedUrls.size(), 1);
}

TEST_F(CgmWindowTest, ComingBackToTheListReadsItAgainOnTheSameCase)
{
    TCGMQuery &w = window();
    TCGMFrame &frame = openCase(demoId(6));
    EXPECT_EQ(w.pcPage->count(), 2);
    EXPECT_EQ(w.pcPage->tabText(1), u("南屏補習班"));
    EXPECT_EQ(TabSheetID(w.pcPage->widget(1)), demoId(6));
    Q_UNUSED(frame);

    // Meanwhile the department returned another case; the list shows it on coming back.
    sql("UPDATE CGM SET CGMMAN = '陳大同' WHERE CGMID = '" + id(6) + "'");
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    EXPECT_EQ(w.CurrentKey(), demoId(6));
    EXPECT_EQ(w.cdCGMList->CGMMAN->asString(), u("陳大同"));

    // Opening it again brings the same tab forward.
    probe::trigger(&w, u("編輯案件"));
    EXPECT_EQ(w.pcPage->count(), 2);
    EXPECT_EQ(w.pcPage->currentIndex(), 1);
}

TEST_F(CgmWindowTest, NewCaseDialogExclusionsAndTheStoredItems)
{
    struct Case {
        const char *name;
        QStringList clicks;
        QStringList ticked;
        int kind;
    };
    const Case cases[] = {
        {"retraining after the manager leaves retraining", {"cbMan", "cbEdu"}, {"cbEdu"}, 8},
        {"dismissal after retraining", {"cbEdu", "cbRet"}, {"cbRet"}, 128},
        {"plan and construction plan exclude each other", {"cbPln", "cbWrk"}, {"cbWrk"}, 16},
        {"results after pre-announcement", {"cbMan", "cbPre", "cbRes"}, {"cbMan", "cbRes"}, 1 + 4},
        {"one of each group", {"cbMan", "cbPln", "cbPre"}, {"cbMan", "cbPln", "cbPre"}, 1 + 2 + 32},
        {"unticking results", {"cbPre", "cbRes", "cbRes", "cbPln"}, {"cbPln"}, 2},
    };
    TCGMQuery &w = window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = w.cdCGMList->RecordCount();
        bool verificationShown = true;
        const QStringList ticked = tickNewCase(c.clicks, [&](QDialog *shown) {
            auto *dialog = qobject_cast<TCGMNewDialog *>(shown);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->size(), QSize(780, 580));
            verificationShown = probe::shown(dialog->cbVer);
        });
        EXPECT_FALSE(verificationShown);
        QStringList expected = c.ticked;
        expected.sort();
        EXPECT_EQ(ticked, expected);
        // Stored as a case being edited, with its items and the session's owner, and open in
        // its tab keyed by its key.
        EXPECT_EQ(w.cdCGMList->RecordCount(), before + 1);
        ASSERT_FALSE(expectNewCaseTab(c.kind).isEmpty());
        w.pcPage->setCurrentIndex(0);
    }
}
