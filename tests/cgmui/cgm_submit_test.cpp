// Submitting a fire-prevention case, closing case tabs and the window with changes pending, and
// a case's whole road: new, filled, submitted, received, accepted; returned and filed again.
#include "cgmwindowfixture.h"
#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/ui/cgmnewdialog.h"
#include "library/ui/editors/evdbeditors.h"
#include "library/ui/evaction.h"
#include "library/ui/evpagecontrol.h"
#include "tests/support/sqltext.h"

using namespace cgmui;

namespace {

// Resolves a slash-separated item path, such as "申請案件/場所名稱", to the control widget that edits it.
QWidget *editorOf(QWidget *root, const char *path)
{
    return probe::controlOf(probe::item(root, QString::fromUtf8(path)));
}

// The memo stands in a group of its caption.
QWidget *memoOf(QWidget *root)
{
    // Returned as a plain QWidget so that probe::type can take it like any other editor.
    return probe::inGroup<TevDBMemoEdit>(root, QStringLiteral("案件說明"));
}

} // namespace

// Adds stored(), a snapshot of the case tables, so that a test can compare the whole server state
// before and after an action.
class CgmSubmission : public CgmWindowTest
{
protected:
    std::string stored()
    {
        // The lock is a temporary, so it is held only while this dump statement runs. Together the
        // five tables cover the case, its staff, its training, its attachments and their contents.
        return sqltext::dump(server.database().lock().handle(), {"CGM", "CGMMAN", "CGMFIRE2", "CGMATTS", "CGMFILES"});
    }
};

TEST_F(CgmSubmission, DeclinedLeavesTheServerAsItWas)
{
    TCGMFrame &frame = openCase(demoId(1));
    const std::string before = stored();
    probe::DialogScript script;
    script.answer(false);
    probe::trigger(&frame, u("送出申請"));
    // Asserted rather than expected, so that the first() calls below never run on an empty list.
    ASSERT_EQ(script.calls().size(), 1);
    EXPECT_EQ(script.calls().first().message, u("確認正式申請本案件"));
    EXPECT_EQ(script.calls().first().caption, u("請確認"));
    // The confirmation is shown with focus on the confirm button.
    EXPECT_TRUE(script.calls().first().focusOnConfirm);
    EXPECT_EQ(stored(), before);
    // Two tabs remain: the case list at index 0 and the case that is still open.
    EXPECT_EQ(CGMQuery->pcPage->count(), 2);
}

TEST_F(CgmSubmission, ConfirmedFilesTheCaseClosesItsTabAndReadsTheList)
{
    TCGMFrame &frame = openCase(demoId(1));
    // A QPointer becomes null when its widget is destroyed, which is how the check below tells
    // that the case's editor went away.
    QPointer<TCGMFrame> editor(&frame);
    probe::type(editorOf(&frame, "申請案件/場所名稱"), u("霽嶺商業大樓二館"));
    probe::DialogScript script;
    script.answer(true);
    probe::trigger(&frame, u("送出申請"));
    // Settled before the checks, so the work the submission queued, including the closing of the
    // tab, has run.
    probe::settle();
    EXPECT_EQ(caseValue(demoId(1), "CGMSTATUS"), "申請中");
    EXPECT_EQ(caseValue(demoId(1), "CGMNAME"), "霽嶺商業大樓二館"); // saved first
    // The submission time is the fixture's fixed clock, stored as text down to the millisecond.
    EXPECT_EQ(caseValue(demoId(1), "CGADATE"),
              clock.moment().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString());
    EXPECT_TRUE(editor.isNull());
    // Only the list tab is left, and it is current. Its cursor is on the filed case, which it
    // reads as 申請中.
    EXPECT_EQ(CGMQuery->pcPage->count(), 1);
    EXPECT_EQ(CGMQuery->pcPage->currentIndex(), 0);
    EXPECT_EQ(CGMQuery->CurrentKey(), demoId(1));
    EXPECT_EQ(CGMQuery->CurrentStatus(), u("申請中"));
}

TEST_F(CgmSubmission, ProblemsAreListedAndNothingIsFiled)
{
    // The kind mask 2 | 4 (stored as CGMKIND 6) decides which fields the submission check
    // requires.
    const QString key = addCase(61, 2 | 4);
    TCGMFrame &frame = openCase(key);
    probe::type(editorOf(&frame, "申請案件/地址"), u("霽嶺市雲岫區中華路一段1號"));
    probe::DialogScript script;
    script.acknowledge();
    probe::trigger(&frame, u("送出申請"));
    ASSERT_EQ(script.messages().size(), 1);
    // Each missing field gets a line of its own, followed by one closing request to correct the
    // data.
    EXPECT_EQ(script.messages().first(),
              u("未輸入行政區\n未輸入通知用電子郵件\n未輸入管理權人\n未輸入製定日期\n未輸入防火管理人\n未輸入年度\n"
                "未輸入期別\n未輸入組訓日期\n請修正資料後再申請"));
    EXPECT_EQ(caseValue(key, "CGMSTATUS"), "編輯中");
    EXPECT_EQ(caseValue(key, "CGMADDR"), "霽嶺市雲岫區中華路一段1號"); // saved before the check
}

TEST_F(CgmSubmission, ACaseTheDepartmentTookMeanwhileIsRefusedAndTheTabStays)
{
    TCGMFrame &frame = openCase(demoId(1));
    // The server's status is moved past the editor behind its back: first set to 申請中, then
    // received by the department. The open editor still holds 編輯中.
    sql("UPDATE CGM SET CGMSTATUS = '申請中' WHERE CGMID = '" + id(1) + "'");
    cgm.department().receive(id(1));
    probe::DialogScript script;
    script.answer(true);
    probe::trigger(&frame, u("送出申請"));
    probe::settle();
    // The server refuses the submission once and records it.
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(caseValue(demoId(1), "CGMSTATUS"), "已收件");
    ASSERT_EQ(CGMQuery->pcPage->count(), 2);
    // The same frame object still sits in the case's tab.
    EXPECT_EQ(CGMQuery->FrameOf(demoId(1)), &frame);
    // The editor's own status and date changes were rolled back, so nothing is left pending after
    // the refusal.
    EXPECT_EQ(frame.cdCGM->CGMSTATUS->asString(), u("編輯中"));
    EXPECT_TRUE(frame.cdCGM->CGADATE->isNull());
    EXPECT_FALSE(frame.HasPendingChanges());
}

TEST_F(CgmSubmission, ClosingAChangedTabAsks)
{
    struct Case {
        const char *name;
        bool answer, refuse;
        const char *stored;
        bool tabStays;
    };
    // Each row gives the answer to the close question, whether the server refuses the store, the
    // name left in the database, and whether the tab stays open.
    const Case cases[] = {
        {"declined: the changes go", false, false, "霽嶺商業大樓", false},
        {"confirmed: stored", true, false, "新名稱一", false},
        {"confirmed but refused: the tab and its changes stay", true, true, "霽嶺商業大樓", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The name is reset on each pass, because the confirmed row stores a new one.
        sql("UPDATE CGM SET CGMNAME = '霽嶺商業大樓' WHERE CGMID = '" + id(1) + "'");
        TCGMFrame &frame = openCase(demoId(1));
        probe::type(editorOf(&frame, "申請案件/場所名稱"), u("新名稱一"));
        // The server refuses the next change sent under "pCGM", so the store that follows a
        // confirmation fails.
        if (c.refuse)
            cgm.data().refuseNextChange("pCGM");
        {
            // The script lives only for the close, so that exactly one question is counted.
            probe::DialogScript script;
            script.answer(c.answer);
            CGMQuery->pcPage->CloseTab(CGMQuery->TabOf(demoId(1)));
            ASSERT_EQ(script.calls().size(), 1);
            EXPECT_EQ(script.calls().first().message, u("資料未上傳, 是否上傳"));
        }
        probe::settle();
        EXPECT_EQ(caseValue(demoId(1), "CGMNAME"), c.stored);
        // Index 0 is the list, so any index above 0 means the case's tab is still open.
        EXPECT_EQ(CGMQuery->TabOf(demoId(1)) > 0, c.tabStays);
        if (c.tabStays) {
            EXPECT_TRUE(frame.HasPendingChanges());
            EXPECT_EQ(frame.cdCGM->CGMNAME->asString(), u("新名稱一"));
            // Cancelling leaves nothing pending, so the close that follows needs no store, and the
            // next pass can reopen the same case cleanly.
            frame.cdCGM->CancelUpdates();
            CGMQuery->pcPage->CloseTab(CGMQuery->TabOf(demoId(1)));
        } else {
            EXPECT_EQ(CGMQuery->CurrentKey(), demoId(1)); // the list reread on the closed case
        }
    }
}

TEST_F(CgmSubmission, ClosingTheWindowStoresEveryOpenCaseWithoutAsking)
{
    // A second case owned by the demo user, so that two case tabs are open at once.
    const QString other = addCase(62, 2);
    for (const bool refuseFirst : {false, true}) {
        SCOPED_TRACE(refuseFirst ? "the first refused" : "both stored");
        // Every memo is cleared on each pass, so that what each pass stores is its own.
        sql("UPDATE CGM SET CGMMEMO = NULL");
        TCGMFrame &first = openCase(demoId(1));
        probe::type(memoOf(&first), u("第一案"));
        TCGMFrame &second = openCase(other);
        probe::type(memoOf(&second), u("第二案"));
        // Watches the window itself, which is destroyed only once the close goes through.
        QPointer<TCGMQuery> w = CGMQuery;
        probe::DialogScript script;
        if (refuseFirst) {
            cgm.data().refuseNextChange("pCGM");
            // The only message expected is the list of cases that could not be stored, and it is
            // acknowledged.
            script.acknowledge();
        }
        w->close();
        probe::settle();
        // value() reads a NULL column as the text "<null>".
        EXPECT_EQ(caseValue(demoId(1), "CGMMEMO"), refuseFirst ? "<null>" : "第一案");
        EXPECT_EQ(caseValue(other, "CGMMEMO"), "第二案");
        if (refuseFirst) {
            ASSERT_EQ(script.messages().size(), 1);
            // The message names the refused case by its stored name.
            EXPECT_TRUE(script.messages().first().startsWith(u("下列案件的資料未能上傳：\n霽嶺商業大樓")))
                << script.messages().first().toStdString();
            EXPECT_EQ(refusals.size(), 1);
            // The refused case stays in its tab, the window open, until the user drops it.
            ASSERT_FALSE(w.isNull());
            EXPECT_FALSE(w->FrameOf(other)->HasPendingChanges());
            EXPECT_EQ(w->FrameOf(demoId(1)), &first);
            EXPECT_TRUE(first.HasPendingChanges());
            // Declining the close question drops the refused case's changes. The second close then
            // finds nothing pending and destroys the window.
            script.answer(false);
            w->pcPage->CloseTab(w->TabOf(demoId(1)));
            w->close();
            probe::settle();
        } else {
            // With both cases stored, the window closes without any dialog.
            EXPECT_TRUE(script.calls().isEmpty());
        }
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(caseValue(demoId(1), "CGMMEMO"), refuseFirst ? "<null>" : "第一案");
    }
}

TEST_F(CgmSubmission, TheWholeRoadOfACase)
{
    TCGMQuery &w = window();
    // The guard answers the new-case dialog for as long as it lives: it ticks cbPln and confirms.
    auto guard = probe::whenModal([&](QDialog *shown) {
        qobject_cast<TCGMNewDialog *>(shown)->cbPln->click();
        probe::trigger(shown, u("確認"));
    });
    probe::trigger(&w, u("新增案件"));
    // The new case opens as the current tab, and that tab sheet carries the case's key.
    const QString key = TabSheetID(w.pcPage->currentWidget());
    auto *frame = qobject_cast<TCGMFrame *>(w.FrameOf(key));
    ASSERT_NE(frame, nullptr);
    probe::type(editorOf(frame, "申請案件/場所名稱"), u("湖畔咖啡館"));
    probe::choose(qobject_cast<QComboBox *>(editorOf(frame, "申請案件/行政區")), u("東興區"));
    probe::type(editorOf(frame, "申請案件/地址"), u("霽嶺市東興區東興路12號"));
    probe::type(editorOf(frame, "申請案件/管理權人"), u("王小明"));
    probe::type(editorOf(frame, "申請案件/通知用電子郵件"), u("owner@jiling-fire.example"));
    probe::type(editorOf(frame, "消防防護計畫/製定日期"), u("2024/03/01"));
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(frame, u("送出申請"));
        probe::settle();
    }
    EXPECT_EQ(caseValue(key, "CGMSTATUS"), "申請中");
    // The chosen district is stored in column A02.
    EXPECT_EQ(caseValue(key, "A02"), "東興區");

    // The department receives the case, then accepts it, on the server. The window sees the new
    // status only after "讀取資料".
    cgm.department().receive(key.toStdString());
    cgm.department().accept(key.toStdString());
    probe::trigger(&w, u("讀取資料"));
    // Locate moves the list's cursor to the case, so that CurrentStatus reads that row.
    ASSERT_TRUE(w.cdCGMList->Locate(QStringLiteral("CGMID"), key));
    EXPECT_EQ(w.CurrentStatus(), u("已受理"));
    // Settled so that the action states follow the new current row before 受理單 is checked.
    probe::settle();
    EXPECT_TRUE(probe::action(&w, u("受理單"))->isEnabled());

    // A returned case shows its reason, is corrected and filed again; the reason stays.
    cgm.department().returnCase(id(2), "平面圖不清楚");
    probe::trigger(&w, u("讀取資料"));
    // The grid row of case 2, whose preview line shows the reason the case was returned.
    const int row = int(listedKeys().indexOf(demoId(2)));
    EXPECT_EQ(w.gvCGM->PreviewText(row), u("平面圖不清楚"));
    TCGMFrame &returned = openCase(demoId(2));
    // A returned case can be edited again.
    EXPECT_TRUE(returned.CanModify);
    probe::type(memoOf(&returned), u("已補正平面圖"));
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&returned, u("送出申請"));
        probe::settle();
    }
    EXPECT_EQ(caseValue(demoId(2), "CGMSTATUS"), "申請中");
    // Filing again leaves the return reason in CGMRESULT.
    EXPECT_EQ(caseValue(demoId(2), "CGMRESULT"), "平面圖不清楚");
}
