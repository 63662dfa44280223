// The road of a new user: a new case from the list, filled in its editor with attachments of
// their kinds, filed from the list, received, its receipt printed.
#include "chmwindowfixture.h"
#include "filings/chm/ui/chmnewdialog.h"
#include "library/data/basegencds.h"
#include "editors/evedits.h"
#include "ui/evaction.h"
#include "ui/eveditors.h"
#include "ui/evpagecontrol.h"
#include "upload/fileupload.h"

using namespace chmui;

TEST_F(ChmWindowTest, ANewCaseIsFilledFiledReceivedAndItsReceiptPrinted)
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
    auto *frame = qobject_cast<TCHMFrame *>(w.FrameOf(key));
    ASSERT_NE(frame, nullptr);
    const auto edit = [&](const char *path, const QString &text) {
        probe::type(probe::controlOf(probe::item(frame, u(path))), text);
    };
    const QDate today = clock.moment().date();
    const auto day = [](const QDate &d) { return d.toString(QStringLiteral("yyyy/MM/dd")); };

    probe::choose(qobject_cast<QComboBox *>(probe::controlOf(probe::item(frame, u("公共危險物品申請案件/分隊")))),
                  u("北嶺分隊"));
    edit("公共危險物品申請案件/場所名稱", u("北嶺化學倉庫"));
    edit("公共危險物品申請案件/場所地址", u("霽嶺市北嶺區嶺頂街10號"));
    edit("公共危險物品申請案件/管理權人", u("王小明"));
    edit("保安監督人/任用日期", day(today.addDays(-3)));
    edit("保安監督人/身分證號", u("A123456789"));
    edit("保安監督人/姓名", u("林志強"));
    edit("保安監督人/證書日期", day(today.addYears(-1)));
    edit("保安監督人/證書文號", u("霽消危字第1140007號"));
    probe::choose(qobject_cast<QComboBox *>(probe::controlOf(probe::item(frame, u("平面圖申請/年度")))),
                  QString::number(today.year()));
    probe::choose(qobject_cast<QComboBox *>(probe::controlOf(probe::item(frame, u("平面圖申請/期別")))), u("第二季"));
    edit("平面圖申請/最後更新日期", day(today.addDays(-2)));
    EXPECT_EQ(frame->lbHint->text(), QString());
    probe::trigger(frame, u("儲  存"));
    EXPECT_FALSE(frame->CanSave());

    {
        probe::DialogScript script;
        script.files({scratch.write(u("廠區平面圖.pdf"), "%PDF-1.4 map")})
            .files({scratch.write(u("證書.pdf"), "%PDF-1.4 certificate")})
            .allowMessages();
        auto guard = probe::whenModal([](QDialog *shown) {
            auto *dialog = qobject_cast<TFileUploadWithCodeDialog *>(shown);
            probe::choose(dialog->edKind, u("平面圖"));
            probe::trigger(shown, u("新增"));
            probe::choose(dialog->edKind, u("保安監督人證書"));
            probe::trigger(shown, u("新增"));
            probe::trigger(shown, u("確認上傳"));
        });
        probe::trigger(frame, u("附件/新增"));
    }
    EXPECT_EQ(value("SELECT group_concat(CHMATTSKIND || ':' || CHMATTSNAME, ' ') FROM (SELECT * FROM CHMATTS WHERE "
                    "CHMID = '" + key.toStdString() + "' ORDER BY CHMATTSKIND)"),
              "1:廠區平面圖.pdf 5:證書.pdf");

    // Filed from the list.
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    ASSERT_EQ(w.CurrentKey(), key);
    {
        probe::DialogScript script;
        script.allowMessages().answer(true);
        probe::trigger(&w, u("案件申請"));
    }
    EXPECT_TRUE(refusals.isEmpty());
    ASSERT_EQ(caseValue(key, "CHMSTATUS"), "申請中");

    // The department receives it under its squad; the receipt names it.
    chm.department().receive(key.toStdString());
    probe::tick(w.edIsClosed, true);
    probe::trigger(&w, u("讀取資料"));
    select(key);
    probe::trigger(&w, u("受理單"));
    ASSERT_EQ(reports.size(), 1);
    QStringList texts;
    for (const ShownText &t : reports.first())
        texts << t.text;
    for (const char *text : {"北嶺化學倉庫", "保安監督人", "林志強", "霽消危字第1140007號", "北嶺分隊", "陳志明"})
        EXPECT_TRUE(texts.contains(u(text))) << text;
}
