// The road of a new user: a new case from both tabs of the new-case dialog, filed at once and
// told every problem, then filled in its editor (squad, staff, dates) and stored; attachments of
// their kinds, one kind changed by right click, one deleted after a question and gone only with
// "儲  存"; filed from the list, received, its receipt printed, returned with a reason and filed
// again without it.
#include <QMenu>

#include "chmwindowfixture.h"
#include "filings/chm/ui/chmnewdialog.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evaction.h"
#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"
#include "library/upload/fileupload.h"

using namespace chmui;
using filingui::hasGroup;

TEST_F(ChmWindowTest, ANewCaseIsFilledFiledReceivedReturnedAndFiledAgain)
{
    filingui::Scratch scratch;
    TCHMQuery &w = window();
    {
        auto guard = probe::whenModal([](QDialog *shown) {
            auto *dialog = qobject_cast<TCHMNewDialog *>(shown);
            dialog->cbMan->click(); // "保安業務"
            dialog->cbFlt->click(); // "其他業務"
            probe::trigger(shown, u("確認"));
        });
        probe::trigger(&w, u("新案件"));
    }
    const QString key = TabSheetID(w.pcPage->currentWidget());
    const std::string k = key.toStdString();
    auto *frame = qobject_cast<TCHMFrame *>(w.FrameOf(key));
    ASSERT_NE(frame, nullptr);
    // The groups of the two requested items only.
    for (const char *group : {"保安監督人", "平面圖申請"})
        EXPECT_TRUE(hasGroup(frame, u(group))) << group;
    for (const char *group : {"保安檢查員", "編組訓練", "危害風險標示板"})
        EXPECT_FALSE(hasGroup(frame, u(group))) << group;

    // Filed at once: every problem of the stored case (no squad, no address, no supervisor row,
    // no floor-plan values, no attachment, two required kinds), and nothing changes.
    const auto fileFromList = [&](probe::DialogScript &script) {
        w.pcPage->setCurrentIndex(0);
        probe::settle();
        select(key);
        probe::trigger(&w, u("案件申請"));
        return script.calls();
    };
    {
        probe::DialogScript script;
        script.acknowledge();
        fileFromList(script);
        const QStringList lines{u("未輸入申請分隊"),
                                u("未輸入場所地址"),
                                u("未輸入任用日期"),
                                u("未輸入身分證號"),
                                u("未輸入姓名"),
                                u("未輸入證書文號"),
                                u("未輸入證書日期"),
                                u("未輸入年度"),
                                u("未輸入期別"),
                                u("未輸入最後更新日期"),
                                u("未有任何上傳附件"),
                                u("必要附件:平面圖未上傳"),
                                u("必要附件:保安監督人證書未上傳"),
                                u("請修正資料後再申請")};
        EXPECT_EQ(script.messages(), QStringList{lines.join(u'\n')});
    }
    EXPECT_EQ(caseValue(key, "CHMSTATUS"), "編輯中");
    EXPECT_TRUE(refusals.isEmpty());

    // The editor: squad, premises, supervisor, floor plan; "儲  存".
    w.pcPage->setCurrentIndex(w.TabOf(key));
    const auto edit = [&](const char *path, const QString &text) {
        probe::type(probe::controlOf(probe::item(frame, u(path))), text);
    };
    const auto choose = [&](const char *path, const QString &text) {
        probe::choose(qobject_cast<QComboBox *>(probe::controlOf(probe::item(frame, u(path)))), text);
    };
    const QDate today = clock.moment().date();
    const auto day = [](const QDate &d) { return d.toString(QStringLiteral("yyyy/MM/dd")); };
    choose("公共危險物品申請案件/分隊", u("包山分隊"));
    edit("公共危險物品申請案件/場所名稱", u("北嶺化學倉庫"));
    edit("公共危險物品申請案件/場所地址", u("霽嶺市包山區包山路10號"));
    edit("公共危險物品申請案件/管理權人", u("王小明"));
    edit("保安監督人/任用日期", day(today.addDays(-3)));
    edit("保安監督人/身分證號", u("A123456789"));
    edit("保安監督人/姓名", u("林志強"));
    edit("保安監督人/證書日期", day(today.addYears(-1)));
    edit("保安監督人/證書文號", u("霽消危字第1140007號"));
    choose("平面圖申請/年度", QString::number(today.year()));
    choose("平面圖申請/期別", u("第二季"));
    edit("平面圖申請/最後更新日期", day(today.addDays(-2)));
    EXPECT_EQ(frame->lbHint->text(), QString());
    probe::trigger(frame, u("儲  存"));
    EXPECT_FALSE(frame->CanSave());
    EXPECT_EQ(
        value("SELECT S203 || ' ' || CHMADDR || ' ' || XPYEAR || ' ' || XPSEQ FROM CHM WHERE CHMID = '" + k + "'"),
        "104 霽嶺市包山區包山路10號 " + std::to_string(today.year()) + " 第二季");
    EXPECT_EQ(value("SELECT UNAME || ' ' || PASSID FROM CHMMAN WHERE CHMID = '" + k + "'"),
              "林志強 霽消危字第1140007號");

    // Three files with their kinds; the note's kind is changed by right click, then the note is
    // deleted after a question, stored as deleted only with "儲  存".
    {
        probe::DialogScript script;
        script.files({scratch.write(u("廠區平面圖.pdf"), "%PDF-1.4 map")})
            .files({scratch.write(u("證書.pdf"), "%PDF-1.4 certificate")})
            .files({scratch.write(u("說明.txt"), "note")})
            .allowMessages();
        auto guard = probe::whenModal([](QDialog *shown) {
            auto *dialog = qobject_cast<TFileUploadWithCodeDialog *>(shown);
            probe::choose(dialog->edKind, u("平面圖"));
            probe::trigger(shown, u("新增"));
            probe::choose(dialog->edKind, u("保安監督人證書"));
            probe::trigger(shown, u("新增"));
            probe::choose(dialog->edKind, u("其他附件"));
            probe::trigger(shown, u("新增"));
            probe::trigger(shown, u("確認上傳"));
        });
        probe::trigger(frame, u("附件/新增"));
    }
    const auto stored = [&] {
        return value("SELECT group_concat(CHMATTSKIND || ':' || CHMATTSNAME, ' ') FROM (SELECT * FROM CHMATTS WHERE "
                     "CHMID = '"
                     + k + "' ORDER BY CAST(CHMATTSKIND AS INTEGER))");
    };
    EXPECT_EQ(stored(), "1:廠區平面圖.pdf 5:證書.pdf 11:說明.txt");
    ASSERT_TRUE(frame->cdCHMAtts->Locate(QStringLiteral("CHMATTSNAME"), u("說明.txt")));
    probe::action(frame, u("補充說明"))->trigger();
    probe::trigger(frame, u("儲  存"));
    EXPECT_EQ(stored(), "1:廠區平面圖.pdf 5:證書.pdf 12:說明.txt");
    ASSERT_TRUE(frame->cdCHMAtts->Locate(QStringLiteral("CHMATTSNAME"), u("說明.txt")));
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(frame, u("附件/刪除"));
        ASSERT_EQ(script.calls().size(), 1);
        EXPECT_EQ(script.calls().first().kind, u("AskDelete"));
    }
    EXPECT_EQ(stored(), "1:廠區平面圖.pdf 5:證書.pdf 12:說明.txt");
    EXPECT_TRUE(frame->CanSave());
    probe::trigger(frame, u("儲  存"));
    EXPECT_EQ(stored(), "1:廠區平面圖.pdf 5:證書.pdf");

    // Filed from the list now that nothing is missing.
    {
        probe::DialogScript script;
        script.answer(true);
        const QList<probe::Call> calls = fileFromList(script);
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls.first().message, u("確認正式申請本案件"));
    }
    EXPECT_TRUE(refusals.isEmpty());
    ASSERT_EQ(caseValue(key, "CHMSTATUS"), "申請中");
    EXPECT_EQ(w.CurrentStatus(), u("申請中"));

    // The department receives it; the receipt names the case, its supervisor, squad and officer.
    chm.department().receive(k);
    probe::tick(w.edIsClosed, true);
    probe::trigger(&w, u("讀取資料"));
    select(key);
    probe::trigger(&w, u("受理單"));
    ASSERT_EQ(reports.size(), 1);
    QStringList texts;
    for (const ShownText &t : reports.first())
        texts << t.text;
    for (const char *text : {"北嶺化學倉庫", "保安監督人", "林志強", "霽消危字第1140007號", "包山分隊", "陳志明"})
        EXPECT_TRUE(texts.contains(u(text))) << text;

    // Returned with a reason, which the list shows; filed again, the reason is gone.
    chm.department().returnCase(k, "請補附保安監督人證書正本。");
    probe::tick(w.edIsClosed, false);
    probe::trigger(&w, u("讀取資料"));
    select(key);
    const int row = int(listedKeys().indexOf(key));
    EXPECT_EQ(w.gvCHM->PreviewText(row), u("請補附保安監督人證書正本。"));
    {
        probe::DialogScript script;
        script.answer(true);
        fileFromList(script);
    }
    EXPECT_EQ(caseValue(key, "CHMSTATUS"), "申請中");
    EXPECT_EQ(caseValue(key, "CHMRESULT"), "<null>");
    EXPECT_EQ(w.gvCHM->PreviewText(row), QString());
    EXPECT_TRUE(refusals.isEmpty());
}
