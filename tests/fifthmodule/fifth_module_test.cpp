// The proof that the family holds: a fifth filing module, written as a new module is (its own
// folder, its server module, and the one entry below that registers it), joins the program's
// menu, opens its window, stores a new case typed in its editor and files it from its list once
// the family's and its own rules hold, against the in-process reference server. The family's
// typed suites run on it too (tests/filings/modulelist.h).
#include "app/openers/moduleopeners.h"
#include "cxmtraits.h"
#include "library/ui/evpagecontrol.h"
#include "library/window/frames.h"
#include "tests/filingsui/demoprogramfixture.h"
#include "tests/filingsui/modulewindowfixture.h"

namespace {

using filingui::FifthModule;

class FifthModuleTest : public filingui::ModuleWindowTest<FifthModule>
{
protected:
    // The program's menu entries with the fifth module's after them.
    TMainForm &registered()
    {
        TMainForm &m = main();
        std::vector<TModuleEntry> entries = ModuleEntries();
        entries.push_back(CXMMenuEntry());
        m.SetModuleEntries(std::move(entries));
        return m;
    }
};

TEST_F(FifthModuleTest, RegistersOpensStoresAndFilesACase)
{
    QAction *entry = registered().MenuButton(filings::cxm::text::MenuEntry);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), u("測試模組申請"));
    EXPECT_TRUE(entry->isVisible());

    EXPECT_EQ(tickNewCase({QStringLiteral("cbOne")}), QStringList{QStringLiteral("cbOne")});
    const QString key = expectNewCaseTab(1);
    ASSERT_FALSE(key.isEmpty());
    TCXMQuery &w = window();
    auto *frame = qobject_cast<TCXMFrame *>(w.FrameOf(key));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->CanModify);
    EXPECT_TRUE(filingui::hasGroup(frame, u("測試模組申請")));
    EXPECT_TRUE(filingui::hasGroup(frame, u("附件")));

    EXPECT_TRUE(filingui::hasGroup(frame, u("負責人員")));

    // Filed from the list before the squad, the premises' address, a responsible person and the
    // required attachment are there: the family's rules and the module's own refuse it.
    w.pcPage->setCurrentIndex(0);
    select(key);
    EXPECT_EQ(filingui::submitCurrentCase(&w, false),
              QStringList{u("未輸入申請分隊\n未輸入場所地址\n未輸入負責人員\n未有任何上傳附件\n"
                            "必要附件:測試證明未上傳\n請修正資料後再申請")});
    EXPECT_EQ(caseValue(key, "CXMSTATUS"), "編輯中");

    w.pcPage->setCurrentIndex(1);
    probe::type(probe::fieldEditor(frame, QStringLiteral("CXMADDR")), u("霽嶺市測試路1號"));
    probe::trigger(frame, u("儲  存"));
    EXPECT_EQ(caseValue(key, "CXMADDR"), "霽嶺市測試路1號");
    const std::string k = key.toStdString();
    sql("UPDATE CXM SET S203 = '101' WHERE CXMID = '" + k + "'");
    sql("INSERT INTO CXMMAN (CXMID, UNAME) VALUES ('" + k + "', '陳志明')");
    sql("INSERT INTO CXMATTS (CXMATTSGUID, CXMID, CXMATTSKIND, CXMATTSNAME) VALUES ('" + id(190) + "', '" + k
        + "', '1', '測試證明.pdf')");
    sql("INSERT INTO CXMFILES (CXMATTSGUID, CXMFILE, CDCUSERID) VALUES ('" + id(190) + "', x'255044462d312e34', '"
        + filingui::kDemoUser + "')");

    w.pcPage->setCurrentIndex(0);
    select(key);
    const QStringList asked = filingui::submitCurrentCase(&w);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(caseValue(key, "CXMSTATUS"), "申請中");
    EXPECT_NE(caseValue(key, "CXADATE"), "<null>");
    EXPECT_TRUE(refusals.isEmpty());
}

} // namespace

namespace {

// The fifth module's window against fire-server's program that serves it (fire-server-cxm),
// started with its demo data as scripts/run starts fire-server.
class FifthModuleProgram : public filingui::DemoProgramTest
{
protected:
    FifthModuleProgram() : DemoProgramTest(QStringLiteral(FIRE_SERVER_CXM_PROGRAM), QStringLiteral("ICXMRM")) {}
};

// The demo user's cases are listed from the program; demo case 1, complete, is filed, received
// by the department through the program's command line and its receipt printed.
TEST_F(FifthModuleProgram, ServesTheDemoCasesAndFilesOne)
{
    ASSERT_FALSE(serverUrl.isEmpty()) << "fire-server-cxm did not start";
    TMainForm &m = main();
    std::vector<TModuleEntry> entries = ModuleEntries();
    entries.push_back(CXMMenuEntry());
    m.SetModuleEntries(std::move(entries));
    m.MenuButton(filings::cxm::text::MenuEntry)->trigger();
    probe::settle();
    ASSERT_FALSE(CXMQuery.isNull());
    TCXMQuery &w = *CXMQuery;
    // The demo cases: all but the received one, none of the other user's.
    EXPECT_EQ(w.CaseList()->RecordCount(), 5);

    const QString key = QString::fromStdString(filingui::demoKey(4, 1));
    ASSERT_TRUE(w.CaseList()->Locate(QStringLiteral("CXMID"), key));
    probe::settle();
    QString filed;
    ASSERT_NO_FATAL_FAILURE(fileFromList(w, key, "CXM", filed));
    expectHolds(filed, {"CXMSTATUS=申請中", "CXMNAME=測試倉庫", "S203=103", "CDCUSERID=1234王小明"});

    QStringList texts;
    ASSERT_NO_FATAL_FAILURE(receiveAndPrint(w, w.CaseList(), key, texts));
    EXPECT_EQ(texts.value(0), u("測試模組申請受理單"));
    EXPECT_TRUE(texts.contains(u("測試倉庫"))) << texts.join(u'|').toStdString();
}

} // namespace
