// The existing-legal hazardous-materials windows: the menu entry of the diagnostic mode, the
// list window's captions and buttons, the new-case dialog and the case it stores, the editor's
// groups and "儲  存", the kinds the upload dialog and the right-click menu offer, the check of
// the stored case and the filing, and the receipt with and without the improvement plan.
#include <QMdiArea>
#include <QMenu>
#include <QRegularExpression>

#include "cjmwindowfixture.h"
#include "app/openers/moduleopeners.h"
#include "filings/cjm/ui/cjmnewdialog.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/editors/evdbeditors.h"
#include "library/ui/evaction.h"
#include "library/ui/evdialog.h"
#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"
#include "library/upload/fileupload.h"
#include "library/upload/kinditems.h"

using namespace cjmui;
using filingui::enabled;
using filingui::hasGroup;

namespace {

// The buttons of a window's layout as its dump shows them: caption and alignment, in packing
// order.
QStringList buttonLines(QWidget *root)
{
    static const QRegularExpression button(QStringLiteral("TevButton \"([^\"]*)\".* \\[(\\w+),"));
    QStringList out;
    for (const QString &line : probe::dump(root).split(u'\n')) {
        const QRegularExpressionMatch m = button.match(line);
        if (m.hasMatch())
            out << m.captured(1) + u' ' + m.captured(2);
    }
    return out;
}

} // namespace

TEST_F(CjmWindowTest, TheMenuEntryExistsOnlyInTheDiagnosticMode)
{
    setDiagnostic(false);
    QAction *entry = main().MenuButton(menuentry::ExistingLegal);
    EXPECT_EQ(entry->text(), u("危險物品既設合法申請"));
    EXPECT_FALSE(entry->isVisible());
    // Not even a stray trigger reaches the window.
    entry->trigger();
    probe::settle();
    EXPECT_TRUE(CJMQuery.isNull());
    form.reset();
    probe::settle();

    setDiagnostic(true);
    entry = main().MenuButton(menuentry::ExistingLegal);
    EXPECT_TRUE(entry->isVisible());
    TCJMQuery *first = &window();
    // Show-or-create: the same window again.
    EXPECT_EQ(&window(), first);
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), 1);
}

TEST_F(CjmWindowTest, ListCaptionsAndButtons)
{
    TCJMQuery &w = window();
    EXPECT_EQ(w.windowTitle(), u("危險物品既設合法申請"));
    EXPECT_EQ(w.pcPage->tabText(0), u("危險物品既設合法申請"));
    // No "TEST" in this module, diagnostic mode or not.
    EXPECT_TRUE(w.edCAMName->text().isEmpty());
    EXPECT_EQ(filingui::columnCaptions(w.gvCJM),
              (QStringList{u("單況"), u("申請類別"), u("申請日期"), u("場所名稱"), u("場所地址"), u("管理權人"),
                           u("收件日期"), u("案件說明")}));
    EXPECT_EQ(buttonLines(&w),
              (QStringList{u("讀取資料 left"), u("刪除案件 left"), u("新案件 right"), u("編輯案件 right"),
                           u("案件申請 right"), u("受理單 right"), u("存檔(xls) right")}));

    // Everything but received cases, none of another user's.
    QStringList keys = listedKeys();
    keys.sort();
    QStringList expected{demoId(1), demoId(2), demoId(4), demoId(5), demoId(6)};
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(w.gvCJM->DisplayText(int(listedKeys().indexOf(demoId(1))), QStringLiteral("CJMKINDNAME")), u("既設合法"));
}

TEST_F(CjmWindowTest, NewCaseDialogAndTheCaseItStores)
{
    TCJMQuery &w = window();
    const std::string before = value("SELECT count(*) FROM CJM");
    QString hint, box, group;
    QStringList blue;
    bool confirmable = true;
    QSize size;
    {
        auto guard = probe::whenModal([&](QDialog *shown) {
            auto *dialog = qobject_cast<TCJMNewDialog *>(shown);
            ASSERT_NE(dialog, nullptr);
            size = dialog->size();
            box = dialog->cbPln->text();
            group = probe::group(dialog, u("既設合法"))->Caption();
            for (TevLabel *label : probe::group(dialog, u("既設合法"))->findChildren<TevLabel *>())
                blue << label->text();
            probe::settle();
            hint = dialog->HintMessage();
            confirmable = dialog->AcFinish->isEnabled();
            probe::trigger(shown, u("取消"));
        });
        probe::trigger(&w, u("新案件"));
    }
    const QSize screen = evdialog::screenSize();
    EXPECT_EQ(size, QSize(qMin(600, screen.width() - 20), qMin(210, screen.height() - 20)));
    EXPECT_EQ(box, u("改善計畫書"));
    EXPECT_EQ(group, u("既設合法"));
    EXPECT_EQ(blue, QStringList{u("既設合法改善計畫書")});
    EXPECT_EQ(hint, u("請最少選擇一項申請項目"));
    EXPECT_FALSE(confirmable);
    EXPECT_EQ(value("SELECT count(*) FROM CJM"), before);

    {
        auto guard = probe::whenModal([&](QDialog *shown) {
            qobject_cast<TCJMNewDialog *>(shown)->cbPln->click();
            probe::trigger(shown, u("確認"));
        });
        probe::trigger(&w, u("新案件"));
    }
    const QString key = expectNewCaseTab(1);
    ASSERT_FALSE(key.isEmpty());
    auto *frame = qobject_cast<TCJMFrame *>(w.FrameOf(key));
    EXPECT_TRUE(frame->CanModify);
    EXPECT_TRUE(hasGroup(frame, u("既設合法")));
    EXPECT_NE(qobject_cast<TevDBDateEdit *>(probe::fieldEditor(frame, QStringLiteral("PDATE"))), nullptr);
}

TEST_F(CjmWindowTest, EditorGroupsSaveAndTheKindsOfDialogAndMenu)
{
    // Without the improvement plan: no group for its date.
    TCJMFrame &plain = openCase(addCase(31, 0));
    EXPECT_TRUE(hasGroup(&plain, u("危險物品既設合法申請")));
    EXPECT_FALSE(hasGroup(&plain, u("既設合法")));
    EXPECT_TRUE(hasGroup(&plain, u("附件")));

    TCJMFrame &frame = openCase(demoId(1));
    EXPECT_TRUE(hasGroup(&frame, u("既設合法")));
    EXPECT_EQ(frame.cdCJMAtts->RecordCount(), 2);
    EXPECT_EQ(filingui::columnCaptions(frame.AttachmentView),
              (QStringList{u("附件類別"), u("附件名稱"), u("檔案大小")}));
    EXPECT_FALSE(enabled(&frame, "儲  存"));

    // The case's own fields enable "儲  存".
    probe::type(probe::fieldEditor(&frame, QStringLiteral("CJMMAN")), u("林志強"));
    EXPECT_TRUE(enabled(&frame, "儲  存"));
    probe::trigger(&frame, u("儲  存"));
    EXPECT_EQ(caseValue(demoId(1), "CJMMAN"), "林志強");
    EXPECT_FALSE(enabled(&frame, "儲  存"));

    // The upload dialog offers kinds for every case (null) and the plan's (1), not 0; the menu
    // offers 0 as well.
    QStringList offered;
    int rows = 0;
    {
        probe::DialogScript script;
        auto guard = probe::whenModal([&](QDialog *shown) {
            auto *dialog = qobject_cast<TFileUploadWithCodeDialog *>(shown);
            ASSERT_NE(dialog, nullptr);
            for (const auto &item : dialog->erKind->Items)
                offered << item.Description;
            rows = dialog->erKind->DropDownRows;
            probe::trigger(shown, u("取消"));
        });
        probe::trigger(&frame, u("附件/新增"));
    }
    EXPECT_EQ(offered, (QStringList{u("既設合法"), u("位置圖"), u("其他附件")}));
    EXPECT_EQ(rows, 4);
    QStringList menu;
    for (QMenu *popup : frame.AttachmentView->findChildren<QMenu *>())
        for (QAction *a : popup->actions())
            menu << a->text();
    EXPECT_EQ(menu, (QStringList{u("既設合法"), u("位置圖"), u("其他附件"), u("補充說明")}));

    // A kind changed by the menu enables "儲  存" through the attachment rows alone.
    ASSERT_TRUE(frame.cdCJMAtts->Locate(QStringLiteral("CJMATTSNAME"), u("位置圖.pdf")));
    probe::action(&frame, u("補充說明"))->trigger();
    EXPECT_TRUE(enabled(&frame, "儲  存"));
    probe::trigger(&frame, u("儲  存"));
    EXPECT_EQ(value("SELECT CJMATTSKIND FROM CJMATTS WHERE CJMATTSNAME = '位置圖.pdf' AND CJMID = '" + id(1) + "'"),
              "4");
    EXPECT_TRUE(refusals.isEmpty());
}

TEST_F(CjmWindowTest, TheCheckReadsTheStoredCaseThenTheCaseIsFiled)
{
    TCJMQuery &w = window();
    // The returned demo case carries its plan as a text file.
    select(demoId(5));
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::trigger(&w, u("案件申請"));
        EXPECT_EQ(script.messages(), QStringList{u("附件:改善計畫書.txt既設合法需為PDF檔\n請修正資料後再申請")});
    }
    EXPECT_EQ(caseValue(demoId(5), "CJMSTATUS"), "已退件");

    // Case 1 is complete as stored; while its open editor holds a change, it is not filed.
    TCJMFrame &frame = openCase(demoId(1));
    probe::type(probe::fieldEditor(&frame, QStringLiteral("CJMADDR")), u(" "));
    ASSERT_TRUE(frame.CanSave());
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    select(demoId(1));
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::trigger(&w, u("案件申請"));
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages().first().startsWith(u("案件「"))) << script.messages().first().toStdString();
    }
    EXPECT_EQ(caseValue(demoId(1), "CJMSTATUS"), "編輯中");
    // The change dropped, the case is filed.
    frame.CaseSet()->CancelUpdates();
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    select(demoId(1));
    clock.set(QDateTime(QDate(2026, 6, 10), QTime(9, 30, 15, 480)));
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&w, u("案件申請"));
        ASSERT_EQ(script.calls().size(), 1);
        EXPECT_EQ(script.calls().first().message, u("確認正式申請本案件"));
    }
    EXPECT_TRUE(refusals.isEmpty());
    EXPECT_EQ(caseValue(demoId(1), "CJMSTATUS"), "申請中");
    EXPECT_EQ(caseValue(demoId(1), "CJADATE"), "2026-06-10 09:30:15.000");
    EXPECT_EQ(w.CurrentStatus(), u("申請中"));
    // The open editor is read again: the filed case offers nothing to change or store.
    TFilingFrame *filed = w.FrameOf(demoId(1));
    ASSERT_TRUE(filed);
    EXPECT_FALSE(filed->CanModify);
    EXPECT_FALSE(filingui::hasButton(filed, u("儲  存")));
    EXPECT_EQ(caseValue(demoId(1), "CJMADDR"), "霽嶺市加禾區禾豐街40號");
}

TEST_F(CjmWindowTest, ReceiptWithAndWithoutTheImprovementPlan)
{
    // A received case without the plan, beside the demo's received case with it.
    const QString plain = addCase(32, 0, "申請中", "無計畫場所");
    fireserver::filings::Department::Receipt receipt;
    receipt.number = 1234;
    cjm.department().receive(plain.toStdString(), receipt);

    TCJMQuery &w = window();
    probe::tick(w.edIsClosed, true);
    probe::trigger(&w, u("讀取資料"));
    const auto emptyCellTop = [&](const QList<ShownText> &shown) {
        for (const ShownText &s : shown)
            if (s.text.isEmpty() && s.width == 190)
                return s.top;
        return -1.0;
    };
    select(demoId(3));
    probe::trigger(&w, u("受理單"));
    select(plain);
    probe::trigger(&w, u("受理單"));
    ASSERT_EQ(reports.size(), 2);
    const QList<ShownText> &with = reports[0];
    EXPECT_EQ(with.first().text, u("霽嶺市政府消防局辦理危險物品既設合法申請受理單"));
    EXPECT_EQ(with[1].text, u("編號：004102"));
    EXPECT_EQ(with[3].text, u("松濤塗料倉庫"));
    EXPECT_EQ(with[8].text, u("既設合法"));
    EXPECT_NEAR(with[8].top, 28, 1e-6);
    EXPECT_EQ(with[9].text, u("提報日期"));
    EXPECT_NEAR(with[9].top, 35, 1e-6);
    EXPECT_FALSE(with[10].text.isEmpty());
    EXPECT_NEAR(emptyCellTop(with), 42, 1e-6);
    const QList<ShownText> &without = reports[1];
    EXPECT_EQ(without[1].text, u("編號：001234"));
    EXPECT_EQ(without[3].text, u("無計畫場所"));
    EXPECT_NEAR(emptyCellTop(without), 28, 1e-6);
    EXPECT_EQ(without.last().text, u("陳志明"));
}
