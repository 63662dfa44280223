// Filing a declaration from the window ("申報掛件") and cancelling a filing ("取消掛件"),
// against what the server stores.
#include "ccmwindowfixture.h"

#include "declarations/data/ccmrm.h"
#include "declarations/window/ccmsignature.h"
#include "tests/pdf/pdftext.h"

namespace ccmwindow {
namespace {

// Copies the bytes into the vector form that pdftext::File is given.
std::vector<std::uint8_t> bytesOf(const QByteArray &a)
{
    return std::vector<std::uint8_t>(a.begin(), a.end());
}

// The confirmation text, CRLF included, which the filing question is compared with in full.
const QString kConfirmFiling = QStringLiteral("是否已使用申報書預覽功能開啟檔案\r\n查看申報書內容並確認內容無錯誤 ?");

class FilingTest : public CcmWindowTest
{
protected:
    // The stored file of the case's attachment 0 and how many such rows the case has.
    QByteArray declarationFile(const QString &key)
    {
        // Returns the file of the case's attachment 0, found through the join of CCMGUID with
        // CCMATTSID.
        return blob("SELECT F.CCMFILE FROM ccm_atts A JOIN ccm_files F ON F.CCMGUID = A.CCMATTSID WHERE A.CCMID = '"
                    + key.toStdString() + "' AND A.CCMSEQ = 0");
    }
    std::string declarationRows(const QString &key)
    {
        // Returns the count of the case's attachment-0 rows joined with their kind, name and
        // extension. After a filing "1|00,檢修申報申請書,pdf" is expected: exactly one row, even when a
        // case is filed again.
        return value("SELECT COUNT(*) || '|' || group_concat(CCMATTSKIND || ',' || FILENAME || ',' || EXT) FROM "
                     "ccm_atts WHERE CCMID = '"
                     + key.toStdString() + "' AND CCMSEQ = 0");
    }
    // Files the list's current case, answering the confirmation with `confirm`.
    probe::DialogScript &file(probe::DialogScript &script, bool confirm)
    {
        // The answer is queued before the trigger, because the confirmation is asked while the
        // trigger runs.
        script.answer(confirm);
        probe::trigger(CCMForm, u("申報掛件"));
        return script;
    }
    // The text of the declaration the server makes of the case now.
    std::string serverDeclarationText(const QString &key)
    {
        // Fetches a fresh declaration from the service for the key, so a stored one can be
        // compared with it by text.
        return pdftext::File(bytesOf(main().QorService->PrintCCM(key))).text();
    }
};

// ---------------------------------------------------------------- the checks

TEST_F(FilingTest, ChecksOfStoredCasesInTheirOrder)
{
    // Clears every field the checks read, so the empty case fails each of them.
    const char *all = "MID = NULL, MNAME = NULL, MCADDR = NULL, MHADDR = NULL, USELIC = NULL, AREA = NULL, "
                      "USENAME = NULL, USEREAL = NULL, SBMNAME = NULL, SBMADDR = NULL, IYEAR = NULL, ISEQ = NULL, "
                      "BDATE = NULL, EDATE = NULL, STATUS = NULL, S103 = NULL";
    const struct {
        const char *what;
        std::string assignments;
        // A complete case has a page and a floor plan, so only the fault set by its own
        // assignments is reported.
        bool complete; // with a filled page and a floor plan
        // All failures come in one message dialog, joined with CRLF in this order. An empty list
        // means the confirmation is asked instead.
        QStringList messages;
    } cases[] = {
        {"an empty case",
         all,
         false,
         {u("未輸入管理權人"), u("未輸入管理權人通訊地址"), u("未輸入管理權人戶籍地址"), u("未輸入使用執照字號"),
          u("未輸入樓地板面積"), u("未輸入使用執照用途"), u("未輸入實際用途"), u("未輸入場所名稱"), u("未輸入場所地址"),
          u("未輸入正確申報年度(請使用西元年)"), u("未輸入申報期別"), u("未輸入檢修日期-起"), u("未輸入檢修日期-迄"),
          u("未輸入檢修結果"), u("未輸入申報分隊"), u("使用者必需是管理權人才可申報"), u("未有任何消防設備概要表"),
          u("未有任何附件上傳"), u("未有平面圖附件，請注意是否未請設定附件類別")}},
        {"a year of the Republic", "IYEAR = 115", true, {u("未輸入正確申報年度(請使用西元年)")}},
        {"an area of 0.5", "AREA = '0.500'", true, {u("未輸入樓地板面積")}},
        {"an area of 0.99", "AREA = '0.990'", true, {u("未輸入樓地板面積")}},
        {"an area of 1", "AREA = '1.000'", true, {}},
        {"another manager by one character", "MNAME = '王小名'", true, {u("使用者必需是管理權人才可申報")}},
        {"the manager's name with a blank", "MNAME = '王小明 '", true, {u("使用者必需是管理權人才可申報")}},
    };
    TCCMForm &w = window();
    for (const auto &c : cases) {
        const QString key = storeCase(c.assignments);
        if (c.complete) {
            storePage(key, 61, "1=○\r\n");
            storeAttachment(key, 1, "31", "平面圖");
        }
        // The list is read again so the case just stored can be located.
        probe::trigger(&w, u("重新讀取"));
        locate(key);
        const std::string before = dumpAll();
        probe::DialogScript script;
        // A case that passes is answered no, so it is checked but not filed.
        if (c.messages.isEmpty())
            script.answer(false);
        else
            script.acknowledge();
        probe::trigger(&w, u("申報掛件"));
        // Exactly one dialog: either the question or the message, never both.
        ASSERT_EQ(script.calls().size(), 1) << c.what;
        const probe::Call call = script.calls().at(0);
        if (c.messages.isEmpty()) {
            EXPECT_EQ(call.kind, QStringLiteral("AskYesNo")) << c.what;
            EXPECT_EQ(call.message, kConfirmFiling);
            EXPECT_EQ(call.caption, u("申報前確認事項"));
            EXPECT_FALSE(call.focusOnConfirm);
        } else {
            EXPECT_EQ(call.kind, QStringLiteral("ShowMessageDialog")) << c.what;
            EXPECT_EQ(call.message, c.messages.join(QStringLiteral("\r\n"))) << c.what;
        }
        // The check neither files anything nor changes a stored row.
        EXPECT_EQ(dumpAll(), before) << c.what;
    }
}

TEST_F(FilingTest, PagesAndAttachmentsChecksNameEachOneAndLeaveThePagesOnTheFirst)
{
    const QString key = storeCase();
    storePage(key, 61, "1=○\r\n");
    // The second page has only blank data and a note with spaces around it. The message names its
    // form and the trimmed note "1F-賣場".
    storePage(key, 40, " \r\n ", " 1F-賣場 ");
    storeAttachment(key, 1, "31", "平面圖");
    storeAttachment(key, 2, "", "現場照片");
    window();
    locate(key);
    // The filing object is made on its own, so DoCheckValid can be called without the
    // confirmation.
    auto filing = TCCMSignature::Create(main());
    probe::DialogScript script;
    script.acknowledge();
    EXPECT_FALSE(filing->DoCheckValid());
    EXPECT_EQ(script.messages(),
              QStringList{u("消防設備概要表:滅火器設備有效期限1F-賣場有內容未輸入\r\n附件現場照片未設定附件類別")});
    // After checking, the page data set is back on its first row, index 0.
    EXPECT_EQ(filing->cdCCMPage->ClientDataSet()->currentIndex(), 0);
}

TEST_F(FilingTest, AManagerWhoseNameTheCodePageLacksFiles)
{
    user = "1234王堃"; // the server keeps the session's user as the code page has it: "1234王?"
    // The manager check matches the stored "王?" against the server's form of the user, so filing
    // reaches the confirmation and the case is stored as 申報中.
    const QString key = storeCase("MNAME = '王?'", "1234王?");
    storePage(key, 61, "1=○\r\n");
    storeAttachment(key, 1, "31", "平面圖");
    window();
    locate(key);
    probe::DialogScript script;
    file(script, true);
    EXPECT_EQ(script.calls().at(0).message, kConfirmFiling);
    EXPECT_EQ(caseValue(key, "IBSTATUS"), u("申報中").toStdString());
}

// ---------------------------------------------------------------- filing

TEST_F(FilingTest, FilingStoresTheServersDeclarationAsAttachmentZero)
{
    TCCMForm &w = window();
    locate(kEditingCase);
    {
        probe::DialogScript script;
        file(script, true);
        // The confirmation is the only call, because the editing case passes every check.
        EXPECT_EQ(script.calls().size(), 1);
    }
    EXPECT_EQ(caseValue(kEditingCase, "IBSTATUS"), u("申報中").toStdString());
    // Filing stamps CDATE, which is no longer null.
    EXPECT_NE(caseValue(kEditingCase, "CDATE"), "<null>");
    EXPECT_EQ(declarationRows(kEditingCase), u("1|00,檢修申報申請書,pdf").toStdString());
    const QByteArray stored = declarationFile(kEditingCase);
    ASSERT_TRUE(stored.startsWith("%PDF-"));
    const std::string text = pdftext::File(bytesOf(stored)).text();
    EXPECT_NE(pdftext::squeezed(text).find(u("場所名稱霽光商行").toStdString()), std::string::npos);
    // The stored declaration has the same text as a declaration the server makes of the case now.
    EXPECT_EQ(text, serverDeclarationText(kEditingCase));
    // The list was read again: the filed case shows its new status.
    locate(kEditingCase);
    EXPECT_EQ(w.cdCCMList->IBSTATUS->asString(), u("申報中"));
    // Filing is disabled for the case now that it is filed.
    EXPECT_FALSE(enabled(u("申報掛件")));
}

TEST_F(FilingTest, FilingAReturnedCaseAgainReplacesItsDeclaration)
{
    // The returned case's stored declaration is overwritten with three bytes, confirmed next to
    // read "old", so the replacement can be seen.
    sql("UPDATE ccm_files SET CCMFILE = X'6F6C64' WHERE CCMGUID IN (SELECT CCMATTSID FROM ccm_atts WHERE CCMID = '"
        + kReturnedCase.toStdString() + "' AND CCMSEQ = 0)");
    ASSERT_EQ(declarationFile(kReturnedCase), QByteArray("old"));
    window();
    locate(kReturnedCase);
    probe::DialogScript script;
    file(script, true);
    EXPECT_EQ(caseValue(kReturnedCase, "IBSTATUS"), u("申報中").toStdString());
    // Filing again clears IBRESULT, stores a new declaration in place of "old" and still leaves a
    // single attachment-0 row.
    EXPECT_EQ(caseValue(kReturnedCase, "IBRESULT"), "<null>");
    EXPECT_EQ(declarationRows(kReturnedCase), u("1|00,檢修申報申請書,pdf").toStdString());
    const QByteArray stored = declarationFile(kReturnedCase);
    ASSERT_TRUE(stored.startsWith("%PDF-"));
    EXPECT_EQ(pdftext::File(bytesOf(stored)).text(), serverDeclarationText(kReturnedCase));
}

TEST_F(FilingTest, ADeclinedConfirmationChangesNothing)
{
    window();
    locate(kEditingCase);
    const std::string before = dumpAll();
    probe::DialogScript script;
    file(script, false);
    // Answering no leaves every stored row as it was.
    EXPECT_EQ(dumpAll(), before);
}

// No declaration produces a message and no refusal. A refused file produces one refusal from the
// server's pCCMFiles.
TEST_F(FilingTest, NoDeclarationOrARefusedFileChangesNothingAndReadsTheListAgain)
{
    TCCMForm &w = window();
    const struct {
        const char *what;
        std::function<void()> fault;
        QString message;
        int refused;
    } cases[] = {
        {"no declaration", [this] { department().failNextPrint(); }, u("檢修申報申請書未產生,請重新簽章"), 0},
        {"the file refused", [this] { department().refuseNextApply("pCCMFiles"); },
         u("檢修申報書上傳失敗,請重新申報簽章"), 1},
    };
    for (const auto &c : cases) {
        refusals.clear();
        locate(kEditingCase);
        const std::string before = dumpAll();
        // The snapshot is taken first, then USERCCMID is changed on the server behind the list.
        // The change is undone before comparing, so the comparison sees only what the failed
        // filing did.
        sql("UPDATE ccm_case SET USERCCMID = 'X' WHERE CCMID = '" + kEditingCase.toStdString() + "'");
        c.fault();
        {
            probe::DialogScript script;
            script.answer(true).acknowledge();
            probe::trigger(&w, u("申報掛件"));
            EXPECT_EQ(script.messages().last(), c.message) << c.what;
        }
        EXPECT_EQ(refusals.size(), c.refused) << c.what;
        sql("UPDATE ccm_case SET USERCCMID = 'A-001' WHERE CCMID = '" + kEditingCase.toStdString() + "'");
        EXPECT_EQ(dumpAll(), before) << c.what;
        locate(kEditingCase);
        // The list shows "X", so it was read again after the failure.
        EXPECT_EQ(w.cdCCMList->USERCCMID->asString(), QStringLiteral("X")) << c.what << ": the list was read again";
    }
}

TEST_F(FilingTest, ACaseTheDepartmentTookOnSinceTheListWasReadIsNotFiled)
{
    const QString key = storeCase();
    storePage(key, 61, "1=○\r\n");
    storeAttachment(key, 1, "31", "平面圖");
    TCCMForm &w = window();
    // The list is read before the case changes on the server, so it still shows the case as
    // editable and filing stays enabled.
    probe::trigger(&w, u("重新讀取"));
    locate(key);
    // Filed from another desk and accepted meanwhile.
    sql("UPDATE ccm_case SET IBSTATUS = '申報中' WHERE CCMID = '" + key.toStdString() + "'");
    department().accept(key.toStdString());
    const std::string before = dumpAll();
    ASSERT_TRUE(enabled(u("申報掛件")));
    probe::DialogScript script;
    script.acknowledge();
    probe::trigger(&w, u("申報掛件"));
    // Filing is refused with this message and nothing is stored. The list is read again, and the
    // accepted case drops out of it.
    EXPECT_EQ(script.messages(), QStringList{u("單況已改變,無法申報掛件")});
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(caseValue(key, "IBSTATUS"), u("已受理").toStdString());
    EXPECT_FALSE(listedKeys().contains(key)); // read again: accepted cases are not in the default list
}

// ---------------------------------------------------------------- cancel filing

class CancelTest : public FilingTest
{
protected:
    QString filedCase()
    {
        // The case is stored as filed, and CDATE is filled in when it is stored.
        return storeCase("IBSTATUS = '申報中'"); // the server stamps the filing time
    }
};

TEST_F(CancelTest, BothQuestionsThenTheHistoryRowAndTheCaseBackToEditing)
{
    const QString key = filedCase();
    const std::string filedAt = caseValue(key, "CDATE");
    TCCMForm &w = window();
    probe::trigger(&w, u("重新讀取"));
    locate(key);
    {
        probe::DialogScript script;
        // Yes then no: both questions are asked, and declining the second leaves the case filed.
        script.answer(true).answer(false);
        probe::trigger(&w, u("取消掛件"));
        ASSERT_EQ(script.calls().size(), 2);
        EXPECT_EQ(script.calls().at(0).message, u("取消掛件"));
        EXPECT_EQ(script.calls().at(0).caption, u("請確認"));
        EXPECT_EQ(script.calls().at(1).message, u("再次確認取消掛件"));
    }
    EXPECT_EQ(caseValue(key, "IBSTATUS"), u("申報中").toStdString());
    // The record is dated by the server: when the cancel reached it, not the client's clock.
    const auto serverNow = [] {
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
    };
    const std::string before = serverNow();
    {
        probe::DialogScript script;
        script.answer(true).answer(true);
        probe::trigger(&w, u("取消掛件"));
    }
    const std::string after = serverNow();
    EXPECT_EQ(caseValue(key, "IBSTATUS"), u("編輯中").toStdString());
    EXPECT_EQ(caseValue(key, "CDATE"), "<null>");
    const std::vector<std::string> history = rows(
        "SELECT BACKDATE, SENDDATE, BACKUSER, BACKMEMO FROM ccm_history WHERE CCMID = '" + key.toStdString() + "'");
    ASSERT_EQ(history.size(), 1u);
    // The first 23 characters are the stamp. The rest is "|SENDDATE|user|memo", where SENDDATE is
    // the filing time and the memo is 取消掛件.
    const std::string backDate = history[0].substr(0, before.size());
    EXPECT_GE(backDate, before);
    EXPECT_LE(backDate, after);
    EXPECT_EQ(history[0].substr(before.size()), "|" + filedAt + "|王小明|取消掛件");
    locate(key);
    EXPECT_EQ(w.cdCCMList->IBSTATUS->asString(), u("編輯中"));
}

// The case's tab is open, showing the filed case read-only: after the cancel it shows the case
// as it is now, to be edited, without closing and opening it again. An own number typed in the
// tab is offered for storing first ("資料未上傳, 是否上傳"): stored when the user says yes, gone
// with the old editor when no.
TEST_F(CancelTest, AnOpenTabShowsTheCaseToBeEditedAfterTheCancel)
{
    TCCMForm &w = window();
    const struct {
        const char *what;
        QString ownNumber; // typed in the tab before the cancel; none when empty
        bool store;        // the answer to "資料未上傳, 是否上傳"
    } cases[] = {
        {"nothing typed", {}, false},
        {"a number typed, stored", QStringLiteral("A-7"), true},
        {"a number typed, dropped", QStringLiteral("B-8"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = filedCase();
        // A typed number is stored when the user says yes; otherwise the case keeps its number.
        const std::string number = c.store ? c.ownNumber.toStdString() : caseValue(key, "USERCCMID");
        w.pcCCM->setCurrentIndex(0);
        probe::trigger(&w, u("重新讀取"));
        TCCMFrame *filed = &openCase(key);
        ASSERT_FALSE(filed->CanModify);
        // The read-only tab has no manager edit button, so probe::button throws.
        EXPECT_THROW(probe::button(filed, u("管理權人/編輯")), probe::Error);
        if (!c.ownNumber.isEmpty())
            probe::type(probe::fieldEditor(filed, u("USERCCMID")), c.ownNumber);
        // The list is brought to the front before the cancel is triggered from it.
        w.pcCCM->setCurrentIndex(0);
        probe::settle();
        locate(key);
        {
            probe::DialogScript script;
            // The third answer, for the upload question, is queued only when a number was typed,
            // because only then is that question asked.
            script.answer(true).answer(true);
            if (!c.ownNumber.isEmpty())
                script.answer(c.store);
            probe::trigger(&w, u("取消掛件"));
            QStringList asked;
            for (const probe::Call &call : script.calls())
                asked << call.message;
            EXPECT_EQ(asked,
                      c.ownNumber.isEmpty()
                          ? (QStringList{u("取消掛件"), u("再次確認取消掛件")})
                          : (QStringList{u("取消掛件"), u("再次確認取消掛件"), u("資料未上傳, 是否上傳")}));
        }
        EXPECT_EQ(caseValue(key, "IBSTATUS"), u("編輯中").toStdString());
        EXPECT_EQ(caseValue(key, "USERCCMID"), number);
        // Index 0 is the list, so a tab index above 0 means the case's tab is still open.
        ASSERT_GT(w.TabOf(key), 0) << "the tab stays open";
        TCCMFrame &shown = frameOf(key);
        EXPECT_TRUE(shown.CanModify) << "the tab was read again";
        EXPECT_EQ(shown.cdCCM->IBSTATUS->asString(), u("編輯中"));
        EXPECT_NO_THROW(probe::button(&shown, u("管理權人/編輯")));
        // After the reread the tab holds no unsaved edits, whether the typed number was stored or
        // dropped.
        EXPECT_FALSE(shown.HasPendingChanges());
        EXPECT_EQ(w.pcCCM->currentIndex(), 0) << "the list stays in front";
        // The case is edited and stored from the same tab.
        w.pcCCM->setCurrentIndex(w.TabOf(key));
        probe::type(probe::fieldEditor(&shown, u("USERMAN")), u("林先生"));
        probe::trigger(&shown, u("上  傳"));
        EXPECT_EQ(caseValue(key, "USERMAN"), u("林先生").toStdString());
        EXPECT_TRUE(refusals.isEmpty()) << refusals.join('\n').toStdString();
    }
}

TEST_F(CancelTest, AStatusMovedMeanwhileOrARefusedCaseChangesNothing)
{
    TCCMForm &w = window();
    const struct {
        const char *what;
        std::function<void(const QString &)> meanwhile;
        QStringList messages;
        int refused;
    } cases[] = {
        {"accepted",
         [this](const QString &k) { department().accept(k.toStdString()); },
         {u("單況已改變,無法取消掛件")},
         0},
        {"returned",
         [this](const QString &k) { department().returnCase(k.toStdString(), "資料不全"); },
         {u("單況已改變,無法取消掛件")},
         0},
        {"the case refused", [this](const QString &) { department().refuseNextApply("pCCM"); }, {}, 1},
    };
    for (const auto &c : cases) {
        refusals.clear();
        const QString key = filedCase();
        probe::trigger(&w, u("重新讀取"));
        locate(key);
        c.meanwhile(key);
        const std::string before = dumpAll();
        probe::DialogScript script;
        script.answer(true).answer(true);
        // Only the cases that change the status show a message, so only they get an
        // acknowledgement.
        if (!c.messages.isEmpty())
            script.acknowledge();
        probe::trigger(&w, u("取消掛件"));
        QStringList messages;
        // Only message dialogs are kept, which leaves out the two questions.
        for (const probe::Call &call : script.calls())
            if (call.kind == QStringLiteral("ShowMessageDialog"))
                messages << call.message;
        EXPECT_EQ(messages, c.messages) << c.what;
        // A refused case gives one refusal and no message; the stored rows stay as they were in
        // every case.
        EXPECT_EQ(refusals.size(), c.refused) << c.what;
        EXPECT_EQ(dumpAll(), before) << c.what;
    }
}

TEST_F(CancelTest, OnlyTheManagerNamedInTheCaseMayCancel)
{
    const QString mine = filedCase();
    // A case filed, but naming another manager; the user's own name is 王小明.
    const QString others = storeCase("IBSTATUS = '待簽章', MNAME = '王大明', CDATE = '2026-03-05 10:15:00.000'");
    TCCMForm &w = window();
    probe::trigger(&w, u("重新讀取"));
    locate(others);
    // Cancel stays disabled for a case that names another manager and is enabled for the user's
    // own filed case.
    EXPECT_FALSE(enabled(u("取消掛件")));
    locate(mine);
    EXPECT_TRUE(enabled(u("取消掛件")));
}

} // namespace
} // namespace ccmwindow
