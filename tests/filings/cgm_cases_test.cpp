// A fire-prevention case's life on the server beyond every module's: orphans swept, returned
// cases and receipt numbers, the window's default list and the bulletin board of the demo
// data, and the knob that refuses a change. The department's steps are every module's
// (filing_cases_test.cpp).
#include "filingmodules.h"
#include "filings/cgm/cgmmodule.h"
#include "filings/family/listfilter.h"
#include "platform/guid.h"
#include "tests/support/utf8.h"

using namespace filingmodules;

class CgmCases : public FilingTest<Cgm>
{
protected:
    fireserver::filings::CgmModule &cgm = module;
};

TEST_F(CgmCases, ContentsWhoseRowNeverCameAreSweptOnceADayOld)
{
    auto s = login(kDemoUser);
    const QString orphan = platform::newGuidText();
    upload(*s, orphan, "never named");
    EXPECT_EQ(cgm.data().sweepOrphans(), 0u);
    EXPECT_EQ(cgm.data().sweepOrphans(std::chrono::system_clock::now() + std::chrono::hours(25)), 1u);
    EXPECT_EQ(countRows("CGMFILES", "CGMATTSGUID = '" + orphan.toStdString() + "'"), 0);
    EXPECT_EQ(countRows("CGMFILES", "CGMATTSGUID = '" + id(101) + "'"), 1); // named by its row
}

TEST_F(CgmCases, ReturnedCasesShowTheirReasonAndReceiptNumbersFollowTheHighest)
{
    auto &d = cgm.department();
    d.returnCase(id(3), "平面圖不清楚");
    auto s = login(kDemoUser);
    auto *list = s->make<TCGMListCDSEx>();
    list->AddSqlParam(u("M.CGMID = '") + demoId(3) + u("'"));
    list->Open();
    EXPECT_EQ(list->CGMSTATUS->asString(), u("已退件"));
    EXPECT_EQ(list->CGMRESULT->asString(), u("平面圖不清楚"));

    d.receive(id(2));
    EXPECT_EQ(value("SELECT CGRNO FROM CGR WHERE CGMID = '" + id(2) + "'"), "121"); // the demo's highest is 120
}

TEST_F(CgmCases, TheWindowsDefaultListShowsEveryCaseButTheOneAcceptedThreeYearsAgo)
{
    auto s = login(kDemoUser);
    auto *list = s->make<TCGMListCDSEx>();
    for (const QString &f : filings::periodConditions(
             filings::cgm::module(), filings::defaultPeriod(QDate::currentDate(), filings::cgm::kListPeriodMonths)))
        list->AddSqlParam(f);
    list->Open();
    QStringList ids = column(*list, "CGMID");
    ids.sort();
    EXPECT_EQ(ids, (QStringList{demoId(1), demoId(2), demoId(3), demoId(4), demoId(6), demoId(7)}));

    // The bulletin board of the last month: pinned first, then the newest.
    auto *board = s->make<TPCBoradCDS>();
    board->ParamBDATE->value = QDateTime(QDate::currentDate().addMonths(-1), QTime(0, 0));
    board->ParamEDATE->value = QDateTime(QDate::currentDate().addDays(1), QTime(0, 0));
    board->Open();
    EXPECT_EQ(column(*board, "PCBGUID"), (QStringList{demoId(21), demoId(22), demoId(23)}));
}

TEST_F(CgmCases, TheKnobRefusesTheNextChangeOfAProvider)
{
    auto s = login(kDemoUser);
    cgm.data().refuseNextChange("pCGMList");
    auto *list = s->make<TCGMListCDSEx>();
    list->AddSqlParam(u("M.CGMID = ''"));
    list->Open();
    list->Append();
    list->CGMID->setValue(platform::newGuidText());
    list->CGMSTATUS->setValue(u("編輯中"));
    list->Post();
    EXPECT_EQ(list->ApplyUpdates(0), 1);
    EXPECT_EQ(refusals, QStringList{u("伺服器拒絕寫入此筆資料")});
    EXPECT_EQ(value("SELECT count(*) FROM CGM WHERE CDCUSERID = '1234王小明'"), "7");
}
