// The declarations window's list: how it opens from the menu, the condition it is read with,
// the actions each case allows, the notices, and deleting.
#include "ccmwindowfixture.h"

#include <QDialog>

#include <QMdiArea>
#include <algorithm>

#include "declarations/data/ccmrm.h"
#include "declarations/editor/ccmframe.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evbutton.h"
#include "library/ui/evdialog.h"
#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"

namespace ccmwindow {
namespace {

using ListTest = CcmWindowTest;

QString sentCondition(TCCMForm &w)
{
    platform::data::Params &params = w.cdCCMList->Params();
    return params.count() == 1 ? params.at(0).value.toString() : QStringLiteral("<%1 parameters>").arg(params.count());
}

TEST_F(ListTest, MenuOpensOneWindowWithTheListOfTheUsersCasesNotYetAccepted)
{
    TCCMForm &w = window();
    EXPECT_EQ(w.windowTitle(), u("簡易三件式檢修申報"));
    EXPECT_EQ(w.pcCCM->tabText(0), u("申報案件"));
    EXPECT_EQ(w.pcCCM->MaxActiveCloseIndex(), 1);
    EXPECT_FALSE(w.pcCCM->HasCloseButton(0));
    probe::group(&w, u("查詢條件"));
    EXPECT_EQ(w.ed6->text(), u("已受理"));
    EXPECT_FALSE(w.ed6->isChecked());
    EXPECT_EQ(sentCondition(w), u("M.IBSTATUS <> '已受理'"));
    EXPECT_EQ(listedKeys(), (QStringList{kEditingCase, kReturnedCase}));
    EXPECT_EQ(w.GridView->FooterText(QStringLiteral("USERCCMID")), QStringLiteral("2"));

    // The buttons in their order, the list's save button last.
    QStringList shown;
    TevLayoutGroup *row = probe::button(&w, u("刪除案件"))->LayoutItem->ParentGroup();
    for (TevButton *b : row->findChildren<TevButton *>())
        shown << probe::normalized(b->text());
    EXPECT_EQ(shown,
              (QStringList{u("刪除案件"), u("另存新案件"), u("新案件"), u("編輯案件"), u("申報掛件"), u("受理單"),
                           u("申報書預覽"), u("退件記錄"), u("取消掛件"), u("存檔(xls)")}));

    // The menu entry shows the open window again instead of making another.
    TCCMForm *first = &w;
    EXPECT_EQ(&window(), first);
    EXPECT_EQ(main().MdiArea()->subWindowList().size(), 1);
    // Closed, it is gone; the next click makes a new one.
    w.close();
    probe::settle();
    EXPECT_TRUE(CCMForm.isNull());
    EXPECT_NE(&window(), nullptr);
}

TEST_F(ListTest, ConditionsAsTheQueryGroupHoldsThem)
{
    clock.set(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    TCCMForm &w = window();
    EXPECT_EQ(w.ed61->Date(), QDate(2026, 11, 10));
    EXPECT_EQ(w.ed62->Date(), QDate(2026, 12, 10));

    probe::tick(w.ed6, true);
    probe::type(w.edSBMName, QStringLiteral("A"));
    probe::trigger(&w, u("重新讀取"));
    EXPECT_EQ(sentCondition(w),
              u("M.IBSTATUS = '已受理' AND M.ADATE >= '2026/11/10' AND M.ADATE < '2026/12/11' AND  "
                "M.SBMNAME LIKE '%A%'"));

    // The name alone lists every status: the accepted 松濤補習班 too.
    probe::tick(w.ed6, false);
    probe::type(w.edSBMName, u("補習"));
    probe::trigger(&w, u("重新讀取"));
    EXPECT_EQ(sentCondition(w), u(" M.SBMNAME LIKE '%補習%'"));
    EXPECT_EQ(listedKeys(), QStringList{kAcceptedCase});

    // A name with a character whose second byte is a bracket finds its case.
    probe::type(w.edSBMName, u("北湖"));
    probe::type(w.edSBMAddr, u("北湖路"));
    probe::trigger(&w, u("重新讀取"));
    EXPECT_EQ(sentCondition(w), u(" M.SBMNAME LIKE '%北湖%' AND  M.SBMADDR LIKE '%北湖路%'"));
    EXPECT_EQ(listedKeys(), QStringList{kReturnedCase});

    // A quote is a character of the name, not the end of the text.
    probe::type(w.edSBMName, QStringLiteral("O'Neil"));
    probe::type(w.edSBMAddr, QString());
    probe::trigger(&w, u("重新讀取"));
    EXPECT_EQ(sentCondition(w), u(" M.SBMNAME LIKE '%O''Neil%'"));
    EXPECT_TRUE(listedKeys().isEmpty());
}

// A period date that does not read is refused aloud, with its caption, and stays where it was
// typed; "重新讀取" says so again and reads nothing. Corrected, the list is read with it.
TEST_F(ListTest, APeriodDateThatDoesNotReadStopsTheReading)
{
    clock.set(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    TCCMForm &w = window();
    probe::tick(w.ed6, true);
    probe::trigger(&w, u("重新讀取"));
    const QString before = sentCondition(w);
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::type(w.edSBMName, u("北湖"));
        probe::typeStaying(w.ed61, QStringLiteral("2026/02/30"));
        probe::trigger(&w, u("重新讀取"));
        EXPECT_EQ(script.messages(), QStringList{u("欄位格式不符：「受理期間」")});
    }
    EXPECT_EQ(w.ed61->text(), QStringLiteral("2026/02/30"));
    EXPECT_EQ(w.ed61->Date(), QDate(2026, 11, 10));
    EXPECT_EQ(sentCondition(w), before) << "nothing read";

    probe::type(w.ed61, QStringLiteral("2026/02/28"));
    probe::trigger(&w, u("重新讀取"));
    EXPECT_EQ(sentCondition(w),
              u("M.IBSTATUS = '已受理' AND M.ADATE >= '2026/02/28' AND M.ADATE < '2026/12/11' AND  "
                "M.SBMNAME LIKE '%北湖%'"));
}

TEST_F(ListTest, PeriodStartsOneMonthBackAtMonthEndsAndNewYear)
{
    const struct {
        QDate today, from;
    } cases[] = {{{2026, 3, 31}, {2026, 2, 28}}, {{2026, 1, 1}, {2025, 12, 1}}};
    for (const auto &c : cases) {
        clock.set(c.today.startOfDay().addSecs(3600));
        TCCMForm &w = window();
        EXPECT_EQ(w.ed61->Date(), c.from);
        EXPECT_EQ(w.ed62->Date(), c.today);
        w.close();
        probe::settle();
    }
}

TEST_F(ListTest, ActionsFollowTheCurrentCaseAndTheUsersName)
{
    const QString otherManager = storeCase("IBSTATUS = '申報中', MNAME = '王小華', CDATE = '2026-03-05 10:00:00.000'");
    const QString filed = storeCase("IBSTATUS = '申報中', CDATE = '2026-03-05 10:00:00.000'");
    const QString signing = storeCase("IBSTATUS = '待簽章', CDATE = '2026-03-05 10:00:00.000'");
    TCCMForm &w = window();
    probe::tick(w.ed6, false);
    probe::type(w.edSBMName, QStringLiteral("%"));
    probe::trigger(&w, u("重新讀取"));

    const QStringList actions = {u("刪除案件"), u("另存新案件"), u("編輯案件"), u("申報掛件"),
                                 u("受理單"),   u("申報書預覽"), u("退件記錄"), u("取消掛件")};
    const struct {
        QString key;
        const char *enabled; // one character per action above
    } cases[] = {{kEditingCase, "11110110"}, {kReturnedCase, "11110110"}, {kAcceptedCase, "01101010"},
                 {filed, "01100011"},        {signing, "01100011"},       {otherManager, "01100010"}};
    for (const auto &c : cases) {
        locate(c.key);
        QString got;
        for (const QString &a : actions)
            got += enabled(a) ? u'1' : u'0';
        EXPECT_EQ(got, QString::fromLatin1(c.enabled)) << c.key.toStdString();
    }
    EXPECT_TRUE(enabled(u("新案件")));
    EXPECT_TRUE(enabled(u("重新讀取")));

    // An empty list: only what needs no case.
    probe::type(w.edSBMName, u("沒有這個場所"));
    probe::trigger(&w, u("重新讀取"));
    ASSERT_TRUE(listedKeys().isEmpty());
    for (const QString &a : actions)
        EXPECT_FALSE(enabled(a)) << a.toStdString();
    EXPECT_TRUE(enabled(u("新案件")));
}

TEST_F(ListTest, NoticesShownOnceAndMarkedRead)
{
    sql("UPDATE ccm_notice SET RNDATE = NULL");
    const QString returned = storeCase("IBSTATUS = '已退件', SBMNAME = '退件商店', SBMADDR = '霽嶺市北湖區一路1號'");
    sql("INSERT INTO ccm_notice (CCMID, ADATE, IBSTATUS) VALUES ('" + returned.toStdString()
        + "', '2026-03-06 09:00:00.123', '已退件')");

    QStringList shown;
    QString caption;
    QSize size;
    auto guard = probe::whenModal([&](QDialog *dialog) {
        size = dialog->size();
        caption = probe::group(dialog, u("案件通知"))->Caption();
        auto *view = probe::inGroup<TevRecordGridView>(dialog, u("案件通知"));
        for (const TevVisibleColumn &c : view->VisibleColumns())
            shown << c.caption;
        for (int r = 0; r < view->RecordCount(); ++r)
            shown << view->DisplayText(r, QStringLiteral("SBMNAME"));
        probe::trigger(dialog, u("確認"));
    });
    window();
    guard.reset();
    EXPECT_EQ(caption, u("案件通知"));
    const QSize screen = evdialog::screenSize(); // a dialog never exceeds the screen
    EXPECT_EQ(size, QSize(qMin(900, screen.width() - 20), qMin(400, screen.height() - 20)));
    std::sort(shown.begin() + 4, shown.end());
    EXPECT_EQ(shown, (QStringList{u("處理日期"), u("單況"), u("場所名稱"), u("地址"), u("松濤補習班"), u("退件商店")}));
    const std::string now = clock.moment().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
    EXPECT_EQ(rows("SELECT RNDATE FROM ccm_notice ORDER BY CCMID"), (std::vector<std::string>{now, now}));

    // The next opening has nothing to tell: no dialog (an unexpected one would fail the test).
    CCMForm->close();
    probe::settle();
    const std::string before = dumpAll();
    window();
    EXPECT_EQ(dumpAll(), before);
}

TEST_F(ListTest, DeletingAsksAndStoresAtOnceAndAnOpenTabCannotRecreateTheCase)
{
    const QString key = storeCase();
    const QString open = storeCase();
    TCCMForm &w = window();
    locate(key);
    {
        probe::DialogScript script;
        script.answer(false);
        probe::trigger(&w, u("刪除案件"));
        EXPECT_EQ(caseValue(key, "IBSTATUS"), u("編輯中").toStdString());
    }
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&w, u("刪除案件"));
        EXPECT_EQ(script.calls().at(0).kind, QStringLiteral("AskDelete"));
    }
    EXPECT_EQ(caseValue(key, "IBSTATUS"), "<none>");
    EXPECT_FALSE(listedKeys().contains(key));

    // A case open in its tab and deleted elsewhere (another of the user's clients): the
    // editor's later upload is refused by the server, not made a new case.
    TCCMFrame &frame = openCase(open);
    sql("DELETE FROM ccm_case WHERE CCMID = '" + open.toStdString() + "'");
    frame.cdCCM->Edit();
    frame.cdCCM->USERMAN->setValue(u("張三"));
    frame.cdCCM->Post();
    EXPECT_FALSE(frame.ApplyCase());
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(caseValue(open, "IBSTATUS"), "<none>");
}

// The department took the case meanwhile: the refused delete is taken back, the case is listed
// as stored, and the next delete acts on its own case only.
TEST_F(ListTest, ARefusedDeleteIsTakenBackAndHauntsNoLaterAction)
{
    const QString taken = storeCase();
    const QString other = storeCase();
    TCCMForm &w = window();
    locate(taken);
    sql("UPDATE ccm_case SET IBSTATUS = '申報中' WHERE CCMID = '" + taken.toStdString() + "'");
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&w, u("刪除案件"));
    }
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(caseValue(taken, "IBSTATUS"), u("申報中").toStdString());
    EXPECT_EQ(w.cdCCMList->ChangeCount(), 0);
    EXPECT_TRUE(listedKeys().contains(taken));
    EXPECT_EQ(w.CurrentID(), taken);

    locate(other);
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&w, u("刪除案件"));
    }
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(caseValue(other, "IBSTATUS"), "<none>");
    EXPECT_EQ(caseValue(taken, "IBSTATUS"), u("申報中").toStdString());
}

} // namespace
} // namespace ccmwindow
