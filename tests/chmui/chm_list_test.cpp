// The public hazardous-materials window's list: what it shows, its filter as the server reads
// it, the new-case dialog with the case it stores, and closing tabs and the window with changes
// (what the lists do alike is in filingsui/module_windows_test.cpp).
#include <QFile>

#include "chmwindowfixture.h"
#include "editors/evdbeditors.h"
#include "editors/evedits.h"
#include "filings/chm/ui/chmnewdialog.h"
#include "grids/evgrid.h"
#include "library/data/basegencds.h"
#include "ui/evaction.h"
#include "ui/evdialog.h"
#include "ui/eveditors.h"
#include "ui/evpagecontrol.h"

using namespace chmui;

TEST_F(ChmWindowTest, ListShowsTheCaseColumnsAndEverythingButReceivedCases)
{
    TCHMQuery &w = window();
    EXPECT_EQ(w.windowTitle(), u("公共危險物品申請"));
    EXPECT_EQ(w.pcPage->tabText(0), u("公共危險物品申請案件"));
    EXPECT_EQ(filingui::columnCaptions(w.gvCHM),
              (QStringList{u("單況"), u("申請類別"), u("申請日期"), u("場所名稱"), u("場所地址"), u("管理權人"),
                           u("收件日期"), u("案件說明")}));
    EXPECT_FALSE(w.edIsClosed->isChecked());
    EXPECT_TRUE(w.edBDate->IsEmpty());
    EXPECT_TRUE(w.edEDate->IsEmpty());
    EXPECT_TRUE(w.edCAMName->text().isEmpty());

    // Accepted and returned cases are listed, the received one is not, nor another user's.
    QStringList keys = listedKeys();
    keys.sort();
    EXPECT_EQ(keys, ids({1, 2, 4, 5, 6}));
    const QStringList listed = listedKeys();
    EXPECT_EQ(w.gvCHM->PreviewText(int(listed.indexOf(demoId(5)))),
              u("保安監督人證書影本不清楚，請重新上傳後再申請。"));
    EXPECT_EQ(w.gvCHM->DisplayText(int(listed.indexOf(demoId(1))), QStringLiteral("CHMKINDNAME")),
              u("保安監督人\n防災計畫\n平面圖申請"));
}

TEST_F(ChmWindowTest, FilterByReceiptPeriodNameAndAddress)
{
    TCHMQuery &w = window();
    const auto read = [&] {
        probe::trigger(&w, u("讀取資料"));
        QStringList keys = listedKeys();
        keys.sort();
        return keys;
    };
    // The box alone: received and accepted cases, whenever received.
    probe::tick(w.edIsClosed, true);
    EXPECT_EQ(read(), ids({3, 4, 6}));
    // A period: received from its first to its last day, both included (case 3 was received 9
    // days ago, case 4 40 days ago, case 6 390 days ago).
    const QDate today = clock.moment().date();
    w.edBDate->SetDate(today.addDays(-40));
    w.edEDate->SetDate(today.addDays(-9));
    EXPECT_EQ(read(), ids({3, 4}));
    w.edEDate->SetDate(today.addDays(-10));
    EXPECT_EQ(read(), ids({4}));
    // Name and address parts, with the box or without it.
    probe::tick(w.edIsClosed, false);
    probe::type(w.edCAMName, u("油槽"));
    EXPECT_EQ(read(), ids({4}));
    probe::type(w.edCAMName, QString());
    probe::type(w.edCAMAddr, u("加禾區"));
    EXPECT_EQ(read(), ids({1, 6}));
    probe::type(w.edCAMAddr, u("'_["));
    EXPECT_EQ(read(), QStringList());
    EXPECT_TRUE(refusals.isEmpty());
}

TEST_F(ChmWindowTest, NewCaseFromBothTabsWithPairsClearedOnTicking)
{
    struct Case {
        const char *name;
        QStringList clicks;
        QStringList ticked;
        int kind;
    };
    const Case cases[] = {
        {"supervisor and its retraining exclude each other", {"cbMan", "cbEdu"}, {"cbEdu"}, 16},
        {"inspector pair, training pair, self-inspection",
         {"cbEd2", "cbMa2", "cbRes", "cbPre", "cbChk"},
         {"cbMa2", "cbPre", "cbChk"},
         128 | 64 | 8},
        {"the other tab",
         {"cbFlt", "cbVld", "cbRul", "cbSDB"},
         {"cbFlt", "cbVld", "cbRul", "cbSDB"},
         512 | 1024 | 2048 | 4096},
        {"both tabs; unticking clears nothing else",
         {"cbMan", "cbPln", "cbSDB", "cbMan"},
         {"cbPln", "cbSDB"},
         2 | 4096},
    };
    TCHMQuery &w = window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = w.cdCHMList->RecordCount();
        QStringList tabs;
        bool constructionShown = true;
        const QStringList ticked = tickNewCase(c.clicks, [&](QDialog *shown) {
            auto *dialog = qobject_cast<TCHMNewDialog *>(shown);
            ASSERT_NE(dialog, nullptr);
            // 1070 x 650, within a screen smaller than that.
            const QSize screen = evdialog::screenSize();
            EXPECT_EQ(dialog->size(), QSize(qMin(1070, screen.width() - 20), qMin(650, screen.height() - 20)));
            TevPageControl *pages = probe::pages(dialog);
            for (int i = 0; i < pages->count(); ++i)
                tabs << pages->tabText(i);
            constructionShown = probe::shown(dialog->cbWrk);
        });
        EXPECT_EQ(tabs, (QStringList{u("保安業務"), u("其他業務")}));
        EXPECT_FALSE(constructionShown);
        QStringList expected = c.ticked;
        expected.sort();
        EXPECT_EQ(ticked, expected);
        // Stored as a case being edited, with its items, the session's owner and the name's
        // placeholder, and open in its tab.
        EXPECT_EQ(w.cdCHMList->RecordCount(), before + 1);
        const QString key = expectNewCaseTab(c.kind);
        ASSERT_FALSE(key.isEmpty());
        EXPECT_EQ(caseValue(key, "ISHISTORY"), "0");
        w.pcPage->setCurrentIndex(0);
    }
}

TEST_F(ChmWindowTest, ClosingAChangedTabAsksClosingTheWindowStoresEveryTab)
{
    TCHMQuery &w = window();
    const auto rename = [&](int n, const char *name) {
        TCHMFrame &frame = openCase(demoId(n));
        probe::type(probe::fieldEditor(&frame, QStringLiteral("CHMNAME")), u(name));
        probe::settle();
        return &frame;
    };
    // One tab: "no" drops its change, the list is read again on the closed case.
    rename(1, "改名一");
    {
        probe::DialogScript script;
        script.answer(false);
        w.pcPage->CloseTab(w.TabOf(demoId(1)));
        probe::settle();
        ASSERT_EQ(script.calls().size(), 1);
        EXPECT_EQ(script.calls().first().message, u("資料未上傳, 是否上傳"));
    }
    EXPECT_EQ(caseValue(demoId(1), "CHMNAME"), "霽嶺石化儲運站");
    EXPECT_EQ(w.CurrentKey(), demoId(1));
    // "yes" stores it.
    rename(1, "改名二");
    {
        probe::DialogScript script;
        script.answer(true);
        w.pcPage->CloseTab(w.TabOf(demoId(1)));
        probe::settle();
    }
    EXPECT_EQ(caseValue(demoId(1), "CHMNAME"), "改名二");

    // A change of a nested row alone asks too; "no" drops it.
    {
        TCHMFrame &frame = openCase(demoId(5));
        probe::type(probe::controlOf(probe::item(&frame, u("保安監督人/姓名"))), u("黃建民"));
        probe::settle();
        probe::DialogScript script;
        script.answer(false);
        w.pcPage->CloseTab(w.TabOf(demoId(5)));
        probe::settle();
        EXPECT_EQ(script.calls().size(), 1);
    }
    EXPECT_EQ(value("SELECT UNAME FROM CHMMAN WHERE CHMID = '" + id(5) + "'"), "黃建國");

    // Two changed tabs are stored without a question when the window closes, the second with a
    // change of its supervisor's row only.
    rename(1, "改名三");
    {
        TCHMFrame &frame = openCase(demoId(5));
        probe::type(probe::controlOf(probe::item(&frame, u("保安監督人/姓名"))), u("黃建民"));
        probe::settle();
    }
    {
        probe::DialogScript script;
        w.close();
        probe::settle();
        EXPECT_TRUE(script.calls().isEmpty());
    }
    EXPECT_EQ(caseValue(demoId(1), "CHMNAME"), "改名三");
    EXPECT_EQ(value("SELECT UNAME FROM CHMMAN WHERE CHMID = '" + id(5) + "'"), "黃建民");
    EXPECT_TRUE(CHMQuery.isNull());
}

TEST_F(ChmWindowTest, AUserWhoseIdIsLongerThanTheOwnerFieldFindsTheNewCase)
{
    // "1234" and a five-character name: 14 code-page-950 bytes against the owner's 12.
    steps.loginAs(u("1234歐陽小明明"));
    TCHMQuery &w = window();
    EXPECT_EQ(w.cdCHMList->RecordCount(), 0);
    {
        auto guard = probe::whenModal([](QDialog *shown) {
            qobject_cast<TCHMNewDialog *>(shown)->cbVld->click();
            probe::trigger(shown, u("確認"));
        });
        probe::trigger(&w, u("新案件"));
    }
    EXPECT_TRUE(refusals.isEmpty());
    const QString key = TabSheetID(w.pcPage->currentWidget());
    ASSERT_NE(qobject_cast<TCHMFrame *>(w.FrameOf(key)), nullptr);
    EXPECT_EQ(caseValue(key, "CDCUSERID"), "1234歐陽小明明");
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    EXPECT_EQ(listedKeys(), QStringList{key});
}
