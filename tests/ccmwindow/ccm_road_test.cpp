// A declaration's road through the window as a new user walks it: filed, returned by the
// department, read about in the notices and the return history, filed again and the filing
// cancelled.
#include "ccmwindowfixture.h"

#include <QDialog>

#include "declarations/data/ccmrm.h"
#include "declarations/editor/ccmframe.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"

namespace ccmwindow {
namespace {

using RoadTest = CcmWindowTest;

TEST_F(RoadTest, FiledReturnedFiledAgainAndCancelled)
{
    const std::string key = kEditingCase.toStdString();
    TCCMForm *w = &window();

    // The user's own number, entered in the case's tab and stored when the tab closes.
    TCCMFrame &frame = openCase(kEditingCase);
    frame.cdCCM->Edit();
    frame.cdCCM->USERCCMID->setValue(QStringLiteral("R-7"));
    {
        probe::DialogScript script;
        script.answer(true);
        w->pcCCM->CloseTab(1);
    }
    EXPECT_EQ(caseValue(kEditingCase, "USERCCMID"), "R-7");

    // Filed.
    locate(kEditingCase);
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(w, u("申報掛件"));
    }
    EXPECT_EQ(caseValue(kEditingCase, "IBSTATUS"), u("申報中").toStdString());

    // Returned by the department; the next opening of the window tells the user.
    department().returnCase(key, "照片模糊，請重拍");
    w->close();
    probe::settle();
    QStringList told;
    {
        auto notice = probe::whenModal([&](QDialog *dialog) {
            auto *view = probe::inGroup<TevRecordGridView>(dialog, u("案件通知"));
            for (int r = 0; r < view->RecordCount(); ++r)
                told << view->DisplayText(r, QStringLiteral("SBMNAME")) + u' '
                        + view->DisplayText(r, QStringLiteral("IBSTATUS"));
            probe::trigger(dialog, u("確認"));
        });
        w = &window();
    }
    EXPECT_EQ(told, QStringList{u("霽光商行 已退件")});
    locate(kEditingCase);
    EXPECT_EQ(w->cdCCMList->IBSTATUS->asString(), u("已退件"));
    QStringList reasons;
    {
        auto history = probe::whenModal([&](QDialog *dialog) {
            auto *view = probe::inGroup<TevRecordGridView>(dialog, u("退件記錄"));
            for (int r = 0; r < view->RecordCount(); ++r)
                reasons << view->DisplayText(r, QStringLiteral("BACKMEMO"));
            dialog->reject();
        });
        probe::trigger(w, u("退件記錄"));
    }
    EXPECT_EQ(reasons, QStringList{u("照片模糊，請重拍")});

    // Filed again: the declaration is replaced, not added.
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(w, u("申報掛件"));
    }
    EXPECT_EQ(caseValue(kEditingCase, "IBSTATUS"), u("申報中").toStdString());
    EXPECT_EQ(caseValue(kEditingCase, "IBRESULT"), "<null>");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_atts WHERE CCMSEQ = 0 AND CCMID = '" + key + "'"), "1");

    // And the filing taken back.
    locate(kEditingCase);
    {
        probe::DialogScript script;
        script.answer(true).answer(true);
        probe::trigger(w, u("取消掛件"));
    }
    EXPECT_EQ(caseValue(kEditingCase, "IBSTATUS"), u("編輯中").toStdString());
    EXPECT_EQ(caseValue(kEditingCase, "CDATE"), "<null>");
    EXPECT_EQ(
        rows("SELECT BACKUSER || ':' || BACKMEMO FROM ccm_history WHERE CCMID = '" + key + "' ORDER BY BACKUSER"),
        (std::vector<std::string>{u("王小明:取消掛件").toStdString(), u("陳承辦:照片模糊，請重拍").toStdString()}));
}

} // namespace
} // namespace ccmwindow
