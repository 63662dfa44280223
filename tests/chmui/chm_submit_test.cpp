// Filing a public hazardous-materials case from the list ("案件申請"): every problem of the case
// as stored, then the confirmation and the filing through the list row; a filing the server
// refuses is taken back; a second click files nothing. Then the department's road: received,
// the receipt, returned with a reason, filed again without it.
#include "chmwindowfixture.h"
#include "filings/chm/chmsnapshot.h"
#include "library/remotedata/basegencds.h"
#include "library/reports/core/bands.h"
#include "library/ui/editors/evdbeditors.h"
#include "library/ui/evaction.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"

using namespace chmui;

namespace {

const QString kCorrect = u("請修正資料後再申請");

} // namespace

class ChmSubmit : public ChmWindowTest
{
protected:
    // The plan case 1 lacks: an attachment of kind 7 ("防災計畫書") stored with its contents.
    void completeCaseOne()
    {
        sql("INSERT INTO CHMATTS (CHMATTSGUID, CHMID, CHMATTSKIND, CHMATTSNAME) VALUES ('" + id(190) + "', '" + id(1)
            + "', '7', '防災計畫書.pdf')");
        sql("INSERT INTO CHMFILES (CHMATTSGUID, CHMFILE, CDCUSERID) VALUES ('" + id(190) + "', x'255044462d312e34', '"
            + kDemoUser + "')");
    }
    TevAction *submit() { return probe::action(&window(), u("案件申請")); }
};

TEST_F(ChmSubmit, ProblemsOfTheStoredCaseThenTheFiling)
{
    TCHMQuery &w = window();
    // The case is open in its editor, without changes.
    TCHMFrame &frame = openCase(demoId(1));
    ASSERT_TRUE(frame.CanModify);
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    select(demoId(1));
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::trigger(&w, u("案件申請"));
        ASSERT_EQ(script.calls().size(), 1);
        EXPECT_EQ(script.calls().first().kind, u("ShowMessageDialog"));
        EXPECT_EQ(script.messages().first(), u("必要附件:防災計畫書未上傳\n") + kCorrect);
    }
    EXPECT_EQ(caseValue(demoId(1), "CHMSTATUS"), "編輯中");

    completeCaseOne();
    {
        // Declined: nothing changes.
        probe::DialogScript script;
        script.answer(false);
        probe::trigger(&w, u("案件申請"));
        ASSERT_EQ(script.calls().size(), 1);
        EXPECT_EQ(script.calls().first().message, u("確認正式申請本案件"));
        EXPECT_EQ(script.calls().first().caption, u("請確認"));
        EXPECT_TRUE(script.calls().first().focusOnConfirm);
    }
    EXPECT_EQ(caseValue(demoId(1), "CHMSTATUS"), "編輯中");
    clock.set(QDateTime(QDate(2026, 6, 10), QTime(9, 30, 15, 480)));
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&w, u("案件申請"));
    }
    EXPECT_TRUE(refusals.isEmpty());
    EXPECT_EQ(caseValue(demoId(1), "CHMSTATUS"), "申請中");
    EXPECT_EQ(caseValue(demoId(1), "CHADATE"), "2026-06-10 09:30:15.000");
    EXPECT_EQ(caseValue(demoId(1), "CHMRESULT"), "<null>");
    // The row shows the filing without the list being read again.
    EXPECT_EQ(w.CurrentKey(), demoId(1));
    EXPECT_EQ(w.CurrentStatus(), u("申請中"));
    EXPECT_EQ(w.cdCHMList->ChangeCount(), 0);
    probe::settle();
    EXPECT_FALSE(submit()->isEnabled());
    // The open editor is read again: the filed case offers nothing to change.
    ASSERT_TRUE(w.FrameOf(demoId(1)));
    EXPECT_FALSE(w.FrameOf(demoId(1))->CanModify);
}

TEST_F(ChmSubmit, AFilingTheServerRefusesIsTakenBackAndASecondClickFilesNothing)
{
    completeCaseOne();
    TCHMQuery &w = window();
    select(demoId(1));
    chm.data().refuseNextChange("pCHMList");
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&w, u("案件申請"));
    }
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(caseValue(demoId(1), "CHMSTATUS"), "編輯中");
    EXPECT_EQ(w.CurrentStatus(), u("編輯中"));
    EXPECT_EQ(w.cdCHMList->ChangeCount(), 0);

    // Two clicks in a row: one question, one filing.
    {
        probe::DialogScript script;
        script.answer(true);
        TevAction *action = submit();
        action->trigger();
        action->trigger();
        EXPECT_EQ(script.calls().size(), 1);
    }
    EXPECT_EQ(caseValue(demoId(1), "CHMSTATUS"), "申請中");
    EXPECT_EQ(refusals.size(), 1);
}

TEST_F(ChmSubmit, ReceivedReceiptReturnedAndFiledAgain)
{
    completeCaseOne();
    TCHMQuery &w = window();
    select(demoId(1));
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&w, u("案件申請"));
    }
    ASSERT_EQ(caseValue(demoId(1), "CHMSTATUS"), "申請中");

    // The department receives it: the list with the box shows it, with its receipt.
    fireserver::filings::Department::Receipt receipt;
    receipt.at = "2026-06-11 10:15:00.000";
    receipt.squad = "103";
    receipt.officer = "陳志明";
    receipt.number = 1234;
    chm.department().receive(id(1), receipt);
    probe::tick(w.edIsClosed, true);
    probe::trigger(&w, u("讀取資料"));
    select(demoId(1));
    probe::trigger(&w, u("受理單"));
    ASSERT_EQ(reports.size(), 1);

    // The shown cells are the receipt's cells of the stored record and case.
    std::unique_ptr<TCHRCDS> record(TBaseCHMRMCDS::CreateByConnection<TCHRCDS>(w.oCon));
    record->ParamCHMID->value = demoId(1);
    record->Open();
    const auto sets = filings::MakeCaseSets<filings::chm::CaseShape, TCHMCDS, void>(w.oCon);
    std::unique_ptr<TCHMCDS> one(sets.caseSet);
    one->ParamCHMID->value = demoId(1);
    one->Open();
    const filings::ReceiptCells cells = filings::chm::receiptCells(filings::chm::receiptSnapshot(*record, sets));
    const QList<ShownText> &shown = reports.first();
    ASSERT_EQ(std::size_t(shown.size()), cells.size());
    QStringList texts;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells[i].text.toStdString());
        EXPECT_EQ(shown[int(i)].text, cells[i].text);
        EXPECT_NEAR(shown[int(i)].top, cells[i].top, 1e-6);
        EXPECT_NEAR(shown[int(i)].height, cells[i].height, 1e-6);
        texts << cells[i].text;
    }
    // Supervisor (1) and plan (2) blocks; the floor plan (512) has none: the empty cell from 63.
    EXPECT_EQ(texts.at(0), u("霽嶺市政府消防局辦理公共危險物品申請受理單"));
    EXPECT_EQ(texts.at(1), u("編號：001234"));
    EXPECT_TRUE(texts.contains(u("林志強")));
    EXPECT_TRUE(texts.contains(record->CHRDATE->displayText()));
    EXPECT_TRUE(record->CHRDATE->displayText().startsWith(u("2026/06/11 10:15")));
    EXPECT_TRUE(texts.contains(u("加禾分隊")));
    EXPECT_TRUE(texts.contains(u("陳志明")));
    const auto empty =
        std::find_if(shown.begin(), shown.end(), [](const ShownText &s) { return s.text.isEmpty() && s.width == 190; });
    ASSERT_NE(empty, shown.end());
    EXPECT_NEAR(empty->top, 63, 1e-6);
    EXPECT_NEAR(empty->height, 240 - 63, 1e-6);

    // Returned with a reason: editable and fileable again; filing clears the reason.
    chm.department().returnCase(id(1), "請補附防災計畫書正本。");
    probe::tick(w.edIsClosed, false);
    probe::trigger(&w, u("讀取資料"));
    select(demoId(1));
    const int row = int(listedKeys().indexOf(demoId(1)));
    EXPECT_EQ(w.gvCHM->PreviewText(row), u("請補附防災計畫書正本。"));
    probe::settle();
    EXPECT_TRUE(submit()->isEnabled());
    EXPECT_FALSE(probe::action(&w, u("受理單"))->isEnabled());
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&w, u("案件申請"));
    }
    EXPECT_EQ(caseValue(demoId(1), "CHMSTATUS"), "申請中");
    EXPECT_EQ(caseValue(demoId(1), "CHMRESULT"), "<null>");
    EXPECT_EQ(w.gvCHM->PreviewText(row), QString());
}

TEST_F(ChmSubmit, AnEditorsLaterSaveOfAFiledCaseIsRefusedWhileTheOtherTabsAreStored)
{
    // Case 1 is filed elsewhere (another client of the user) while its editor here holds a
    // change; case 5's editor holds one too. Closing the window stores case 5; the server refuses
    // case 1's change, which the user is told of; the window stays open on case 1's tab with its
    // change until the user drops it, and the filed case stays as filed.
    completeCaseOne();
    TCHMQuery &w = window();
    TCHMFrame &one = openCase(demoId(1));
    probe::type(probe::fieldEditor(&one, QStringLiteral("CHMNAME")), u("霽嶺石化儲運站改"));
    TCHMFrame &five = openCase(demoId(5));
    probe::type(probe::fieldEditor(&five, QStringLiteral("CHMNAME")), u("中正塗料行改"));
    sql("UPDATE CHM SET CHMSTATUS = '申請中' WHERE CHMID = '" + id(1) + "'");
    QPointer<TCHMQuery> closed = CHMQuery;
    {
        probe::DialogScript script;
        script.acknowledge();
        w.close();
        probe::settle();
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages().first().startsWith(u("下列案件的資料未能上傳：\n霽嶺石化儲運站改")))
            << script.messages().first().toStdString();
    }
    ASSERT_FALSE(closed.isNull());
    EXPECT_EQ(w.FrameOf(demoId(1)), &one);
    EXPECT_EQ(w.pcPage->currentIndex(), w.TabOf(demoId(1)));
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(caseValue(demoId(1), "CHMNAME"), "霽嶺石化儲運站");
    EXPECT_EQ(caseValue(demoId(1), "CHMSTATUS"), "申請中");
    EXPECT_EQ(caseValue(demoId(5), "CHMNAME"), "中正塗料行改");
    {
        probe::DialogScript script;
        script.answer(false);
        w.pcPage->CloseTab(w.TabOf(demoId(1)));
        w.close();
        probe::settle();
    }
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(caseValue(demoId(1), "CHMNAME"), "霽嶺石化儲運站");
}
