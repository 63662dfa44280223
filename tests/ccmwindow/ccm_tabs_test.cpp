// The declarations window's case tabs: opening, new cases, copies, and the question before a
// tab or the whole window closes with changes not yet stored.
#include "ccmwindowfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>

#include "declarations/data/ccmrm.h"
#include "declarations/editor/ccmframe.h"
#include "library/ui/evpagecontrol.h"
#include "library/window/frames.h"

namespace ccmwindow {
namespace {

class TabsTest : public CcmWindowTest
{
protected:
    // Closes the case's tab with its close button, as the user does.
    void closeTab(const QString &key)
    {
        TCCMForm &w = *CCMForm;
        const int index = w.TabOf(key);
        ASSERT_GE(index, 1);
        w.pcCCM->setCurrentIndex(index);
        probe::settle();
        QToolButton *close = w.pcCCM->tabBar()->findChild<QToolButton *>(QStringLiteral("evTabClose"));
        ASSERT_NE(close, nullptr);
        close->click();
        probe::settle();
    }
    int tabCount() { return CCMForm->pcCCM->count(); }

    // The three ways a case goes: its tab closed, the window closed, the whole program closed.
    enum class Closing { Tab, Window, Program };
    struct Way {
        const char *name;
        Closing closing;
    };
    static constexpr Way kWays[] = {{"tab", Closing::Tab}, {"window", Closing::Window}, {"program", Closing::Program}};
    void close(const QString &key, Closing closing)
    {
        switch (closing) {
        case Closing::Tab:
            closeTab(key);
            break;
        case Closing::Window:
            CCMForm->close();
            break;
        case Closing::Program:
            main().close();
            break;
        }
        probe::settle();
    }
    // Changes the case's own number in the editor and leaves it posted, not stored.
    void changeNumber(TCCMFrame &frame, const QString &number)
    {
        frame.cdCCM->Edit();
        frame.cdCCM->USERCCMID->setValue(number);
        frame.cdCCM->Post();
    }
};

TEST_F(TabsTest, EditingACaseTwiceGivesOneTab)
{
    TCCMFrame &frame = openCase(kEditingCase);
    EXPECT_EQ(tabCount(), 2);
    EXPECT_EQ(CCMForm->pcCCM->tabText(1), u("霽光商行"));
    EXPECT_TRUE(CCMForm->pcCCM->HasCloseButton(1));
    EXPECT_EQ(&openCase(kEditingCase), &frame);
    EXPECT_EQ(tabCount(), 2);
    EXPECT_EQ(CCMForm->pcCCM->currentIndex(), 1);
}

TEST_F(TabsTest, AnUploadedNewCaseCountsAsOpen)
{
    TCCMForm &w = window();
    probe::trigger(&w, u("新案件"));
    w.pcCCM->setCurrentIndex(0);
    probe::trigger(&w, u("新案件")); // each click a further case
    ASSERT_EQ(tabCount(), 3);
    EXPECT_EQ(w.pcCCM->tabText(1), u("新案件"));
    const QString key = TabSheetID(w.pcCCM->widget(1));
    TCCMFrame &frame = frameOf(key);
    frame.cdCCM->Edit();
    frame.cdCCM->SBMNAME->setValue(u("新開商店"));
    frame.cdCCM->Post();
    ASSERT_TRUE(frame.ApplyCase());
    EXPECT_EQ(caseValue(key, "IBSTATUS"), u("編輯中").toStdString());

    w.pcCCM->setCurrentIndex(0);
    probe::trigger(&w, u("重新讀取"));
    locate(key);
    probe::trigger(&w, u("編輯案件"));
    EXPECT_EQ(tabCount(), 3);
    EXPECT_EQ(w.pcCCM->currentIndex(), 1);

    w.pcCCM->setCurrentIndex(0);
    locate(key);
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::trigger(&w, u("另存新案件"));
        script.acknowledge();
        probe::trigger(&w, u("申報掛件"));
        EXPECT_EQ(
            script.messages(),
            (QStringList{u("案件開啟中...請先上傳及關閉視窗後再複製"), u("案件開啟中...請先上傳及關閉視窗後再申報")}));
    }
    EXPECT_EQ(tabCount(), 3);
}

// A case open in its tab is not deleted: the tab keeps what the user changed there, and the
// server keeps the case. Closed, the case can go.
TEST_F(TabsTest, ACaseOpenInItsTabIsNotDeleted)
{
    const QString key = storeCase();
    changeNumber(openCase(key), QStringLiteral("D-1"));
    TCCMForm &w = *CCMForm;
    w.pcCCM->setCurrentIndex(0);
    locate(key);
    ASSERT_TRUE(enabled(u("刪除案件")));
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::trigger(&w, u("刪除案件"));
        EXPECT_EQ(script.messages(), QStringList{u("案件開啟中...請先上傳及關閉視窗後再刪除")});
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_case WHERE CCMID = '" + key.toStdString() + "'"), "1");
    ASSERT_EQ(w.TabOf(key), 1);
    EXPECT_EQ(frameOf(key).cdCCM->USERCCMID->asString(), QStringLiteral("D-1"));
    EXPECT_TRUE(listedKeys().contains(key));

    {
        probe::DialogScript script;
        script.answer(false);
        closeTab(key);
    }
    locate(key);
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&w, u("刪除案件"));
        EXPECT_EQ(script.messages(), QStringList{u("刪除本筆資料 ?")});
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_case WHERE CCMID = '" + key.toStdString() + "'"), "0");
}

TEST_F(TabsTest, ACopyHasTheSourcesPeopleAndPagesAndNothingIsStored)
{
    const QString source = storeCase("USERCCMID = 'S-9', IYEAR = 2025, MBIRTHDAY = '1970-01-02 00:00:00.000', "
                                     "MSEX = '女', MTEL = '02-1234', BUFLOOR = 5, AREA = '88.250', USERMAN = '李四'");
    storePage(source, 61, "1=○\r\n2=○\r\n", "2F-走廊");
    storePage(source, 40, "1=ABC乾粉\r\n");
    storeAttachment(source, 1, "31", "平面圖");
    TCCMForm &w = window();
    locate(source);
    const std::string before = dumpAll();

    {
        probe::DialogScript script;
        script.answer(false);
        probe::trigger(&w, u("另存新案件"));
        const probe::Call ask = script.calls().at(0);
        EXPECT_EQ(ask.message, u("複製本案件到新案件編輯 ?"));
        EXPECT_EQ(ask.caption, u("請確認"));
        EXPECT_FALSE(ask.focusOnConfirm);
    }
    EXPECT_EQ(tabCount(), 1);

    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&w, u("另存新案件"));
    }
    ASSERT_EQ(tabCount(), 2); // the source's tab did not stay
    const QString copy = TabSheetID(w.pcCCM->widget(1));
    EXPECT_NE(copy, source);
    EXPECT_EQ(w.pcCCM->currentIndex(), 1);
    TCCMFrame &frame = frameOf(copy);
    TCCMCDS &c = *frame.cdCCM;
    EXPECT_EQ(c.CCMID->asString(), copy);
    EXPECT_EQ(c.IBSTATUS->asString(), u("編輯中"));
    EXPECT_EQ(c.SBMNAME->asString(), u("測試商店"));
    EXPECT_EQ(c.MSEX->asString(), u("女"));
    EXPECT_EQ(c.MBIRTHDAY->asDateTime().date(), QDate(1970, 1, 2));
    EXPECT_EQ(c.BUFLOOR->asInteger(), 5);
    EXPECT_DOUBLE_EQ(c.AREA->asFloat(), 88.25);
    EXPECT_EQ(c.S103->asString(), QStringLiteral("001"));
    // What belongs to the source's own declaration is not taken.
    EXPECT_TRUE(c.USERCCMID->isNull());
    EXPECT_TRUE(c.IYEAR->isNull());
    EXPECT_TRUE(c.USERMAN->isNull());
    EXPECT_TRUE(c.BDATE->isNull());
    EXPECT_EQ(c.MCIDKIND->asString(), u("身分證號"));

    QStringList pages;
    for (frame.cdCCMPage->First(); !frame.cdCCMPage->Eof(); frame.cdCCMPage->Next())
        pages << frame.cdCCMPage->CCMCODEID->asString() + u'|' + frame.cdCCMPage->CCMDATA->asString() + u'|'
                + frame.cdCCMPage->CCMPAGENOTE->asString();
    pages.sort();
    EXPECT_EQ(pages, (QStringList{u("40|1=ABC乾粉\r\n|"), u("61|1=○\r\n2=○\r\n|2F-走廊")}));
    EXPECT_EQ(frame.cdCCMAtts->RecordCount(), 0);
    EXPECT_EQ(dumpAll(), before);
    EXPECT_TRUE(frame.CheckCanApply());

    // Stored with "上  傳", it is a case of its own.
    ASSERT_TRUE(frame.ApplyCase());
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_page WHERE CCMID = '" + copy.toStdString() + "'"), "2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_page WHERE CCMID = '" + source.toStdString() + "'"), "2");
}

TEST_F(TabsTest, ACaseGoneFromTheServerIsNotCopied)
{
    const QString key = storeCase();
    TCCMForm &w = window();
    locate(key);
    sql("DELETE FROM ccm_case WHERE CCMID = '" + key.toStdString() + "'");
    probe::DialogScript script;
    script.answer(true).acknowledge();
    probe::trigger(&w, u("另存新案件"));
    EXPECT_EQ(script.messages().last(), u("案件已不存在,無法複製"));
    EXPECT_EQ(tabCount(), 1);
    EXPECT_FALSE(listedKeys().contains(key));
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_case"), "3");
}

TEST_F(TabsTest, ClosingATabAsksOnlyWhenSomethingWouldBeUploaded)
{
    const QString key = storeCase();
    storePage(key, 61, "1=○\r\n");
    storePage(key, 40, "1=A\r\n");

    // Nothing changed: no question (an unscripted one fails the test), the list read again.
    openCase(key);
    {
        probe::DialogScript script;
        closeTab(key);
    }
    EXPECT_EQ(tabCount(), 1);
    EXPECT_EQ(CCMForm->CurrentID(), key);

    // A page deleted and not stored asks; "no" drops it.
    TCCMFrame &frame = openCase(key);
    frame.cdCCMPage->Delete();
    {
        probe::DialogScript script;
        script.answer(false);
        closeTab(key);
        EXPECT_EQ(script.calls().at(0).message, u("資料未上傳, 是否上傳"));
        EXPECT_TRUE(script.calls().at(0).focusOnConfirm);
    }
    EXPECT_EQ(tabCount(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_page WHERE CCMID = '" + key.toStdString() + "'"), "2");

    // An edit still open, with nothing yet in the change log, asks too; "yes" stores it.
    TCCMFrame &again = openCase(key);
    again.cdCCM->Edit();
    again.cdCCM->USERMAN->setValue(u("張三"));
    ASSERT_EQ(again.cdCCM->ChangeCount(), 0);
    {
        probe::DialogScript script;
        script.answer(true);
        closeTab(key);
    }
    EXPECT_EQ(tabCount(), 1);
    EXPECT_EQ(caseValue(key, "USERMAN"), u("張三").toStdString());
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_page WHERE CCMID = '" + key.toStdString() + "'"), "2");
    EXPECT_EQ(CCMForm->CurrentID(), key);

    // And a deleted page, stored with "yes".
    openCase(key).cdCCMPage->Delete();
    {
        probe::DialogScript script;
        script.answer(true);
        closeTab(key);
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_page WHERE CCMID = '" + key.toStdString() + "'"), "1");
}

TEST_F(TabsTest, ARefusedUploadKeepsTheTabAndWhatTheUserEntered)
{
    const QString key = storeCase();
    TCCMFrame &frame = openCase(key);
    changeNumber(frame, QStringLiteral("K-1"));
    department().refuseNextApply("pCCM");
    {
        probe::DialogScript script;
        script.answer(true);
        closeTab(key);
    }
    EXPECT_EQ(refusals.size(), 1);
    ASSERT_EQ(CCMForm->TabOf(key), 1);
    EXPECT_TRUE(frame.CheckCanApply());
    EXPECT_EQ(frame.cdCCM->USERCCMID->asString(), QStringLiteral("K-1"));
    // The next try goes through.
    {
        probe::DialogScript script;
        script.answer(true);
        closeTab(key);
    }
    EXPECT_EQ(tabCount(), 1);
    EXPECT_EQ(caseValue(key, "USERCCMID"), "K-1");
}

TEST_F(TabsTest, ClosingTheWindowAsksForEachChangedTabInOrder)
{
    const QString first = storeCase();
    const QString second = storeCase();
    const QString untouched = storeCase();
    changeNumber(openCase(first), QStringLiteral("N-1"));
    openCase(untouched);
    changeNumber(openCase(second), QStringLiteral("N-2"));

    // A refused store keeps the window open with its tabs.
    department().refuseNextApply("pCCM");
    {
        probe::DialogScript script;
        script.answer(true);
        CCMForm->close();
        probe::settle();
        EXPECT_EQ(script.calls().size(), 1);
    }
    ASSERT_FALSE(CCMForm.isNull());
    EXPECT_EQ(tabCount(), 4);

    {
        probe::DialogScript script;
        script.answer(false).answer(true);
        CCMForm->close();
        probe::settle();
        ASSERT_EQ(script.calls().size(), 2);
        for (const probe::Call &call : script.calls())
            EXPECT_EQ(call.message, u("資料未上傳, 是否上傳"));
    }
    EXPECT_TRUE(CCMForm.isNull());
    EXPECT_EQ(caseValue(first, "USERCCMID"), "T-1");
    EXPECT_EQ(caseValue(second, "USERCCMID"), "N-2");
}

// Text typed into a case field and not yet left is stored when the user answers yes, whichever
// way the case goes: its tab closed, the window closed, or the whole program closed.
TEST_F(TabsTest, TextStillInTheEditorIsStoredWhenTheCaseCloses)
{
    for (const Way &way : kWays) {
        SCOPED_TRACE(way.name);
        const QString key = storeCase();
        TCCMFrame &frame = openCase(key);
        const QString typed = u("未離開") + QString::number(int(way.closing));
        probe::typeStaying(probe::fieldEditor(&frame, u("USERMAN")), typed);
        {
            probe::DialogScript script;
            script.answer(true);
            close(key, way.closing);
            EXPECT_EQ(script.messages(), QStringList{u("資料未上傳, 是否上傳")});
        }
        EXPECT_TRUE(refusals.isEmpty());
        EXPECT_EQ(caseValue(key, "USERMAN"), typed.toStdString());
        if (CCMForm)
            CCMForm->close();
        probe::settle();
        if (way.closing == Closing::Program)
            form.reset(); // the next way logs in anew
    }
}

// A date that does not read, still in its editor, keeps the tab, the window and the program
// open: the text and the focus stay in the editor, the refusal is shown once, nothing is stored.
TEST_F(TabsTest, ARefusedDateStillInTheEditorKeepsTheCaseOpen)
{
    for (const Way &way : kWays) {
        SCOPED_TRACE(way.name);
        const QString key = storeCase();
        TCCMFrame &frame = openCase(key);
        const std::string storedMan = caseValue(key, "USERMAN");
        const QString man = u("改過") + QString::number(int(way.closing));
        probe::type(probe::fieldEditor(&frame, u("USERMAN")), man);
        auto *date = qobject_cast<QLineEdit *>(probe::fieldEditor(&frame, u("BDATE")));
        ASSERT_TRUE(date);
        probe::typeStaying(date, u("2024/13/01"));
        {
            probe::DialogScript script;
            script.acknowledge();
            close(key, way.closing);
            ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'\n').toStdString();
            EXPECT_TRUE(script.messages().first().startsWith(u("欄位格式不符：「")))
                << script.messages().first().toStdString();
        }
        ASSERT_TRUE(CCMForm && CCMForm->isVisible());
        ASSERT_GE(CCMForm->TabOf(key), 1);
        EXPECT_EQ(date->text(), u("2024/13/01"));
        EXPECT_EQ(QApplication::focusWidget(), date);
        EXPECT_EQ(caseValue(key, "USERMAN"), storedMan) << "nothing stored";
        // Corrected, the case is stored as the tab or the window closes.
        probe::typeStaying(date, u("2024/03/05"));
        {
            probe::DialogScript script;
            script.answer(true);
            close(key, way.closing);
            EXPECT_EQ(script.messages(), QStringList{u("資料未上傳, 是否上傳")});
        }
        EXPECT_TRUE(refusals.isEmpty());
        EXPECT_EQ(caseValue(key, "USERMAN"), man.toStdString());
        EXPECT_EQ(caseValue(key, "substr(BDATE, 1, 10)"), "2024-03-05");
        if (CCMForm)
            CCMForm->close();
        probe::settle();
        if (way.closing == Closing::Program)
            form.reset(); // the next way logs in anew
    }
}

// The login is lost as a changed case closes and the user cancels the new login: the store
// fails, and the tab, the window and the program stay open with the change; the user reads only
// Chinese. Logged in again, the next close stores the change.
TEST_F(TabsTest, ALostLoginWithoutANewOneKeepsTheCaseOpen)
{
    for (const Way &way : kWays) {
        SCOPED_TRACE(way.name);
        const QString key = storeCase();
        TCCMFrame &frame = openCase(key);
        const QString typed = u("登出前") + QString::number(int(way.closing));
        probe::typeStaying(probe::fieldEditor(&frame, u("USERMAN")), typed);
        server.dropSessions();
        steps.login = [](TMainForm &, int) { return false; };
        {
            probe::DialogScript script;
            script.answer(true).allowMessages();
            close(key, way.closing);
            EXPECT_EQ(script.messages(), (QStringList{u("資料未上傳, 是否上傳"), u("伺服器已登出,請重新登入")}));
        }
        EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();
        ASSERT_TRUE(CCMForm && CCMForm->isVisible());
        ASSERT_EQ(CCMForm->TabOf(key), 1);
        EXPECT_EQ(&frameOf(key), &frame);
        EXPECT_EQ(frame.cdCCM->USERMAN->asString(), typed);
        EXPECT_TRUE(frame.CheckCanApply());
        EXPECT_NE(caseValue(key, "USERMAN"), typed.toStdString());

        steps.loginAs(QString::fromStdString(user));
        {
            probe::DialogScript script;
            script.answer(true).allowMessages();
            close(key, way.closing);
            EXPECT_EQ(script.messages(), (QStringList{u("資料未上傳, 是否上傳"), u("伺服器已登出,請重新登入")}));
        }
        EXPECT_EQ(caseValue(key, "USERMAN"), typed.toStdString());
        if (CCMForm)
            CCMForm->close();
        probe::settle();
        if (way.closing == Closing::Program)
            form.reset();
    }
}

} // namespace
} // namespace ccmwindow
