/*
 * Drives the server's guard on the declaration providers through a logged-in session's client
 * datasets. Each test opens a case's sets, makes edits and applies them, then compares two things:
 * the refusal messages gathered in prompts->refusals, and a dump of the whole database. The
 * helpers below build a new case the way the editor does, force a stored status through plain SQL,
 * and file a case the way the filing step does. Tests that expect refusals set
 * prompts->expectRefusals, then clear prompts->refusals just before the apply they inspect, so
 * only that apply's messages are compared.
 */
#include "ccmfixture.h"

#include <chrono>
#include <functional>

#include "platform/data/dataset.h"
#include "server/providers/module.h"

using namespace ccmtest;

namespace {

// The last group holds hex letters, while every newGuid key ends in twelve decimal digits, so this
// key never collides with one made by newGuid.
const QString kGuardedNewCase = QStringLiteral("{9C4E2A17-3B6D-4F85-A0C2-7D1E5B3F9A64}");

// Gives distinct keys for pages, attachments and files within one test; each caller passes its own
// n.
QString newGuid(int n)
{
    // n is zero-padded to twelve decimal digits, so newGuid(3) ends in -000000000003}.
    return QStringLiteral("{9C4E2A17-3B6D-4F85-A0C2-%1}").arg(n, 12, 10, QLatin1Char('0'));
}

// A new declaration as the editor makes it: status, kind of ID, owner, manager, the marker
// of this client; a page; posted, then applied.
void fillNewCase(TCCMCDS &ccm, const QString &id, const QString &user)
{
    ccm.Append();
    ccm.CCMID->setValue(id);
    ccm.IBSTATUS->setValue(QStringLiteral("編輯中"));
    ccm.MCIDKIND->setValue(QStringLiteral("身分證號"));
    ccm.IBUSERID->setValue(user);
    // mid(4) drops the user's first four characters, so a user "1234歐陽小明" gets the name "歐陽小明".
    ccm.MNAME->setValue(user.mid(4));
    // With ISSIM3 at 0 instead, the server refuses the new case, as the second forbidden case
    // checks.
    ccm.ISSIM3->setValue(1);
    ccm.SBMNAME->setValue(QStringLiteral("新場所"));
    // Post only records the row in the set; nothing reaches the server until the caller's
    // ApplyUpdates.
    ccm.Post();
}

} // namespace

class GuardTest : public CcmTest
{
protected:
    // Writes the status straight into the table so the guard sees the case in a state the client
    // cannot reach through the providers. Callers set it back to 編輯中 afterwards, because later
    // cases and tests expect an editing case.
    void setStatus(const QString &ccmid, const char *status)
    {
        sql("UPDATE ccm_case SET IBSTATUS = '" + std::string(status) + "' WHERE CCMID = '" + ccmid.toStdString() + "'");
    }
    // Files the case as the filing step does: the server's declaration as attachment 0 (the
    // row there, or a new one keyed `newKey`) with its file, the status "申報中"; the file
    // applied first, then the case. Returns the declaration.
    QByteArray file(UserSession &s, const QString &ccmid, const QString &newKey)
    {
        // The stored declaration is whatever the server prints for the case's current data.
        const QByteArray pdf = s.qor->PrintCCM(ccmid);
        EXPECT_FALSE(pdf.isEmpty());
        CaseSets c(s, ccmid);
        // On re-filing, the existing attachment 0 is reused, so only a first filing adds a row
        // keyed newKey; the returned case's check expects a single row.
        if (!c.atts->Locate(QStringLiteral("CCMSEQ"), 0)) {
            c.atts->Append();
            c.atts->CCMSEQ->setValue(0);
            c.atts->CCMATTSID->setValue(newKey);
            c.atts->CCMATTSKIND->setValue(QStringLiteral("00"));
            c.atts->FILENAME->setValue(QStringLiteral("檢修申報申請書"));
            c.atts->EXT->setValue(QStringLiteral("pdf"));
            c.atts->Post();
        }
        // Reopened after the attachment is positioned, so the files set is fetched for that
        // attachment before its file is written.
        c.files->Close();
        c.files->Open();
        c.files->Edit();
        c.files->CCMFILE->setValue(pdf);
        c.files->Post();
        c.ccm->Edit();
        // A returned case carries the department's remark, which the client may not write;
        // clearing it passes, and the check after re-filing expects null.
        c.ccm->IBRESULT->clear();
        c.ccm->IBSTATUS->setValue(QStringLiteral("申報中"));
        c.ccm->Post();
        // ApplyUpdates returns how many rows were refused, so 0 means the whole apply was written.
        EXPECT_EQ(c.files->ApplyUpdates(0), 0);
        EXPECT_EQ(c.ccm->ApplyUpdates(0), 0);
        return pdf;
    }
    // Callers join several columns with || '|' || so that a single comparison checks them
    // together, for example "申報中|1".
    std::string stored(const QString &ccmid, const std::string &columns)
    {
        return value("SELECT " + columns + " FROM ccm_case WHERE CCMID = '" + ccmid.toStdString() + "'");
    }
};

// Each change the department's rules forbid is refused as a row of the apply, and nothing
// of the apply is written.
TEST_F(GuardTest, ForbiddenChangesAreRefusedAndChangeNothing)
{
    struct Case {
        const char *name;
        QString ccmid;
        const char *status; // the stored status first given to the case, or nullptr
        std::function<void(CaseSets &)> change;
        // The one message the prompts must collect for this change, compared as a one-element
        // vector.
        const char *refusal;
    };
    // Wraps a change to the case row's fields in Edit and Post, so most entries only name the
    // fields they set.
    const auto editCase = [](std::function<void(TCCMCDS &)> f) {
        return [f](CaseSets &c) {
            c.ccm->Edit();
            f(*c.ccm);
            c.ccm->Post();
        };
    };
    // Both new-case entries expect the same message: a new row must arrive as editing and from
    // this client, so a filed status and an ISSIM3 of 0 fail the same check.
    const Case cases[] = {
        {"a new case filed at once", kGuardedNewCase, nullptr,
         [](CaseSets &c) {
             fillNewCase(*c.ccm, kGuardedNewCase, QString::fromStdString(kOwner));
             c.ccm->Edit();
             c.ccm->IBSTATUS->setValue(QStringLiteral("申報中"));
             c.ccm->Post();
         },
         "新案件的狀態須為編輯中"},
        {"a new case not made by this client", kGuardedNewCase, nullptr,
         [](CaseSets &c) {
             fillNewCase(*c.ccm, kGuardedNewCase, QString::fromStdString(kOwner));
             c.ccm->Edit();
             c.ccm->ISSIM3->setValue(0);
             c.ccm->Post();
         },
         "新案件的狀態須為編輯中"},
        {"the premises of a filed case", kEditingCase, "申報中",
         editCase([](TCCMCDS &c) { c.SBMNAME->setValue(QStringLiteral("改名")); }), "案件狀態為申報中，不能修改"},
        {"the premises of a case being signed", kEditingCase, "待簽章",
         editCase([](TCCMCDS &c) { c.SBMNAME->setValue(QStringLiteral("改名")); }), "案件狀態為待簽章，不能修改"},
        {"the premises of an accepted case", kAcceptedCase, nullptr,
         editCase([](TCCMCDS &c) { c.SBMNAME->setValue(QStringLiteral("改名")); }), "案件狀態為已受理，不能修改"},
        {"accepting one's own case", kEditingCase, nullptr,
         editCase([](TCCMCDS &c) { c.IBSTATUS->setValue(QStringLiteral("已受理")); }),
         "案件狀態不能由編輯中改為已受理"},
        {"a returned case back to editing", kReturnedCase, nullptr,
         editCase([](TCCMCDS &c) { c.IBSTATUS->setValue(QStringLiteral("編輯中")); }),
         "案件狀態不能由已退件改為編輯中"},
        {"a filed case back to returned", kEditingCase, "申報中",
         editCase([](TCCMCDS &c) { c.IBSTATUS->setValue(QStringLiteral("已退件")); }), "案件狀態為申報中，不能修改"},
        {"cancelling a filing and changing the premises", kEditingCase, "申報中", editCase([](TCCMCDS &c) {
             // Moving a filed case back to editing on its own passes (the cancel flow in
             // EveryFlowOfTheWindowsPasses does it). This entry shows that pairing it with another
             // field is still refused as a change to a filed case.
             c.IBSTATUS->setValue(QStringLiteral("編輯中"));
             c.SBMNAME->setValue(QStringLiteral("改名"));
         }),
         "案件狀態為申報中，不能修改"},
        {"writing the department's remark", kEditingCase, nullptr,
         editCase([](TCCMCDS &c) { c.IBRESULT->setValue(QStringLiteral("自行受理")); }), "受理結果由消防局填寫"},
        {"writing the filing time", kEditingCase, nullptr,
         editCase([](TCCMCDS &c) { c.CDATE->setValue(QDateTime(QDate(2026, 1, 1), QTime(8, 0))); }),
         "申報日期由伺服器填寫"},
        {"the acceptance time", kEditingCase, nullptr,
         editCase([](TCCMCDS &c) { c.ADATE->setValue(QDateTime(QDate(2026, 1, 1), QTime(8, 0))); }),
         "欄位 ADATE 不可修改"},
        {"the archive mark", kEditingCase, nullptr, editCase([](TCCMCDS &c) { c.ISHISTORY->setValue(1); }),
         "欄位 ISHISTORY 不可修改"},
        {"a page added to a filed case", kEditingCase, "申報中",
         [](CaseSets &c) {
             // Only the pages change, but the refusal is counted by the case set's apply below,
             // which carries its pages with it.
             c.pages->Append();
             c.pages->CCMPAGEGUID->setValue(newGuid(1));
             c.pages->CCMCODEID->setValue(61);
             c.pages->Post();
         },
         "案件狀態為申報中，不能修改"},
        {"a page's data of an accepted case", kAcceptedCase, nullptr,
         [](CaseSets &c) {
             c.pages->First();
             c.pages->Edit();
             c.pages->CCMDATA->setValue(QStringLiteral("1=X\r\n"));
             c.pages->Post();
         },
         "案件狀態為已受理，不能修改"},
        {"an attachment of an accepted case deleted", kAcceptedCase, nullptr,
         [](CaseSets &c) {
             // Deleting the accepted case's last attachment is refused like any other edit to an
             // accepted case.
             c.atts->Last();
             c.atts->Delete();
         },
         "案件狀態為已受理，不能修改"},
    };
    auto owner = login(kOwner);
    // Lets the session gather refusal messages into prompts->refusals for the checks that follow.
    prompts->expectRefusals = true;
    for (const Case &k : cases) {
        // The status is forced before the dump is taken, so the dump already holds it and the
        // comparison sees only what the apply writes.
        if (k.status)
            setStatus(k.ccmid, k.status);
        const std::string before = dumpAll();
        {
            CaseSets c(*owner, k.ccmid);
            k.change(c);
            // Cleared after the change is made, so only the messages of the apply below are
            // compared.
            prompts->refusals.clear();
            // Greater than zero rather than one, because a change that touches child rows may be
            // refused on more than one row.
            EXPECT_GT(c.ccm->ApplyUpdates(0), 0) << k.name;
            EXPECT_GT(c.ccm->ChangeCount(), 0) << k.name << ": the refused change stays pending";
        }
        EXPECT_EQ(prompts->refusals, std::vector<std::string>{k.refusal}) << k.name;
        // An identical dump shows that refusing one row left everything else in the apply
        // unwritten, such as the new case's fields.
        EXPECT_EQ(dumpAll(), before) << k.name;
        if (k.status)
            setStatus(k.ccmid, "編輯中");
    }
}

// The list deletes a case only while it is editing or returned; a filed or accepted case is
// refused with its data untouched, and a removal takes the case's rows in the other tables with
// it.
TEST_F(GuardTest, TheListDeletesOnlyCasesNotYetFiledWithEverythingOfThem)
{
    auto owner = login(kOwner);
    prompts->expectRefusals = true;
    auto *list = TBaseGenCDS::CreateByConnection<TCCMListCDS>(owner->ccm.get());
    // No case has the status 'x', so the filter matches all three of the owner's seeded cases.
    list->AddSqlParam(QStringLiteral("M.IBSTATUS <> 'x'"));
    list->Open();
    ASSERT_EQ(list->RecordCount(), 3);

    // Filed, being signed, accepted: refused, nothing goes.
    setStatus(kEditingCase, "申報中");
    for (const QString &id : {kEditingCase, kAcceptedCase}) {
        const std::string before = dumpAll();
        ASSERT_TRUE(list->Locate(QStringLiteral("CCMID"), id));
        list->Delete();
        prompts->refusals.clear();
        // One refused row: the delete itself.
        EXPECT_EQ(list->ApplyUpdates(0), 1) << id.toStdString();
        // Drops the pending delete so the row is back in the list for the next Locate.
        list->CancelUpdates();
        EXPECT_EQ(dumpAll(), before) << id.toStdString();
    }
    setStatus(kEditingCase, "編輯中");
    // Editing and returned: deleted with pages, attachments, files, history and notices.
    department().setNow("2026-11-01 10:00:00.000");
    for (const QString &id : {kEditingCase, kReturnedCase}) {
        // Each case gets a notice row, so the count below also proves that notices go with their
        // case.
        sql("INSERT INTO ccm_notice (CCMID, ADATE, IBSTATUS) VALUES ('" + id.toStdString()
            + "', '2026-11-01 10:00:00.000', '已退件')");
        // Reopened each round so the list no longer holds the row deleted in the round before.
        list->Close();
        list->Open();
        ASSERT_TRUE(list->Locate(QStringLiteral("CCMID"), id));
        list->Delete();
        EXPECT_EQ(list->ApplyUpdates(0), 0) << id.toStdString();
    }
    // After both deletes, only the accepted case may remain in any of these tables.
    for (const char *table : {"ccm_case", "ccm_page", "ccm_atts", "ccm_history", "ccm_notice"})
        EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM ") + table + " WHERE CCMID <> '" + kAcceptedCase.toStdString()
                        + "'"),
                  "0")
            << table;
    // Files carry no case key, so they are counted by key prefix: none may remain whose key lacks
    // that prefix.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_files WHERE CCMGUID NOT LIKE '{0B6F4C22%'"), "0");
    delete list;
}

// The roads of the case window, the editor and the filing step, as they apply.
TEST_F(GuardTest, EveryFlowOfTheWindowsPasses)
{
    auto owner = login(kOwner);

    // A new case with a page and an attachment, its file stored first.
    {
        CaseSets c(*owner, kGuardedNewCase);
        fillNewCase(*c.ccm, kGuardedNewCase, QString::fromStdString(kOwner));
        c.pages->Append();
        c.pages->CCMPAGEGUID->setValue(newGuid(1));
        c.pages->CCMCODEID->setValue(61);
        c.pages->Post();
        EXPECT_EQ(c.ccm->ApplyUpdates(0), 0);
        // The files set is applied before the case set, so the attachment's key already has its
        // file when the case set sends the attachment.
        c.attach(newGuid(2), QStringLiteral("31"), QStringLiteral("平面圖"), QByteArray(500, 'p'));
        EXPECT_EQ(c.files->ApplyUpdates(0), 0);
        EXPECT_EQ(c.ccm->ApplyUpdates(0), 0);
    }
    // Owner, client marker and editing status are stored as sent.
    EXPECT_EQ(stored(kGuardedNewCase, "IBSTATUS || '|' || IBUSERID || '|' || ISSIM3"), "編輯中|" + kOwner + "|1");
    EXPECT_EQ(
        value("SELECT CCMID || '|' || CCMCODEID FROM ccm_page WHERE CCMPAGEGUID = '" + newGuid(1).toStdString() + "'"),
        kGuardedNewCase.toStdString() + "|61");

    // Filing: the declaration from the server as attachment 0, its file first, then the case.
    const QByteArray pdf = file(*owner, kGuardedNewCase, newGuid(3));
    // The client never sends CDATE (writing it is refused), so a non-null value shows that the
    // server stamped the filing time.
    EXPECT_EQ(stored(kGuardedNewCase, "IBSTATUS || '|' || (CDATE IS NOT NULL)"), "申報中|1");
    // The stored length equals the printed declaration's size, so the file went in whole.
    EXPECT_EQ(value("SELECT length(CCMFILE) FROM ccm_files WHERE CCMGUID = '" + newGuid(3).toStdString() + "'"),
              std::to_string(pdf.size()));

    // The user's own number changes on a filed case.
    {
        // USERCCMID stays writable on a filed case, unlike SBMNAME, which the forbidden cases
        // refuse.
        CaseSets c(*owner, kGuardedNewCase);
        c.ccm->Edit();
        c.ccm->USERCCMID->setValue(QStringLiteral("B-77"));
        c.ccm->Post();
        EXPECT_EQ(c.ccm->ApplyUpdates(0), 0);
    }
    EXPECT_EQ(stored(kGuardedNewCase, "USERCCMID"), "B-77");

    // Received by the department, then the filing cancelled: the case back to editing with
    // its filing time cleared, applied first, then the history row.
    department().receive(kGuardedNewCase.toStdString());
    // The filing time as the server holds it, compared later with the history row's SENDDATE.
    const std::string filedAt = stored(kGuardedNewCase, "CDATE");
    {
        auto *ccm = TBaseGenCDS::CreateByConnection<TCCMCDS>(owner->ccm.get());
        ccm->ParamCCMID->value = kGuardedNewCase;
        ccm->Open();
        // Read before CDATE is cleared, so the history row records when the case was filed.
        const QDateTime sent = ccm->CDATE->asDateTime();
        ccm->Edit();
        ccm->IBSTATUS->setValue(QStringLiteral("編輯中"));
        // Clearing CDATE passes together with the status going back to editing.
        ccm->CDATE->clear();
        ccm->Post();
        EXPECT_EQ(ccm->ApplyUpdates(0), 0);
        // The history row goes in a separate apply, after the case is already back to editing.
        auto *history = TBaseGenCDS::CreateByConnection<TCCMHistoryCDS>(owner->ccm.get());
        history->ParamCCMID->value = kGuardedNewCase;
        history->Open();
        history->Append();
        history->CCMID->setValue(kGuardedNewCase);
        history->BACKDATE->setValue(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
        history->SENDDATE->setValue(sent);
        history->BACKUSER->setValue(QStringLiteral("王小明"));
        history->BACKMEMO->setValue(QStringLiteral("取消掛件"));
        history->Post();
        EXPECT_EQ(history->ApplyUpdates(0), 0);
        delete history;
        delete ccm;
    }
    EXPECT_EQ(stored(kGuardedNewCase, "IBSTATUS || '|' || COALESCE(CDATE, 'null')"), "編輯中|null");
    EXPECT_EQ(
        value("SELECT SENDDATE || '|' || BACKMEMO FROM ccm_history WHERE CCMID = '" + kGuardedNewCase.toStdString() + "'"),
        filedAt + "|取消掛件");

    // Re-filing the returned case: its attachment 0 gets the new file, no second row.
    const QByteArray again = file(*owner, kReturnedCase, newGuid(4));
    EXPECT_EQ(stored(kReturnedCase, "IBSTATUS || '|' || COALESCE(IBRESULT, 'null')"), "申報中|null");
    EXPECT_EQ(value("SELECT COUNT(*) || '|' || length(F.CCMFILE) FROM ccm_atts A JOIN ccm_files F ON F.CCMGUID = "
                    "A.CCMATTSID WHERE A.CCMID = '"
                    + kReturnedCase.toStdString() + "' AND A.CCMSEQ = 0"),
              "1|" + std::to_string(again.size()));

    // The notices are read: each marked once, none left for the next opening.
    {
        auto *notices = TBaseGenCDS::CreateByConnection<TCCMRNCDS>(owner->ccm.get());
        notices->Open();
        EXPECT_EQ(notices->RecordCount(), 2) << "the accepted demo case's and the received one's";
        // Setting RNDATE marks a notice read; the set lists only unread notices, so it opens empty
        // afterwards.
        for (notices->First(); !notices->Eof(); notices->Next()) {
            notices->Edit();
            notices->RNDATE->setValue(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
            notices->Post();
        }
        EXPECT_EQ(notices->ApplyUpdates(0), 0);
        notices->Close();
        notices->Open();
        EXPECT_EQ(notices->RecordCount(), 0);
        delete notices;
    }
}

// Replacing a stored file is refused while its case is accepted or being signed, and is allowed
// while editing. Another user cannot store a file under the key of the owner's attachment.
TEST_F(GuardTest, AFileOfAFiledCaseOrOfAnotherUsersAttachmentIsRefused)
{
    auto owner = login(kOwner);
    prompts->expectRefusals = true;
    // Positions on the first attachment so the reopened files set follows it. Returns the first
    // refusal of the file apply, or an empty string when the apply passes.
    const auto tryReplace = [&](const QString &ccmid) {
        CaseSets c(*owner, ccmid);
        c.atts->First();
        c.files->Close();
        c.files->Open();
        c.files->Edit();
        c.files->CCMFILE->setValue(QByteArray("changed"));
        c.files->Post();
        prompts->refusals.clear();
        const int errors = c.files->ApplyUpdates(0);
        return errors ? prompts->refusals.front() : std::string();
    };
    // Taken before the two refused attempts and compared before the allowed replacement, which
    // does change the stored file.
    const std::string before = dumpAll();
    EXPECT_EQ(tryReplace(kAcceptedCase), "案件狀態為已受理，不能修改");
    setStatus(kEditingCase, "待簽章");
    EXPECT_EQ(tryReplace(kEditingCase), "案件狀態為待簽章，不能修改");
    setStatus(kEditingCase, "編輯中");
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(tryReplace(kEditingCase), "");

    // Another user storing a file under the key of the owner's attachment that has none yet.
    const std::string free = "{0B6F4C22-8E1D-4A7B-9C35-0000000000F2}";
    // An attachment row of the owner's case with no file yet, inserted straight into the table.
    sql("INSERT INTO ccm_atts (CCMATTSID, CCMID, CCMSEQ) VALUES ('" + free + "', '" + kEditingCase.toStdString()
        + "', 5)");
    auto other = login(kOther);
    auto *files = TBaseGenCDS::CreateByConnection<TCCMFilesCDS>(other->ccm.get());
    files->ParamCCMGUID->value = QString::fromStdString(free);
    files->Open();
    // No file exists yet under the key, so the set opens empty whoever asks.
    EXPECT_TRUE(files->IsEmpty());
    files->Append();
    files->CCMGUID->setValue(QString::fromStdString(free));
    files->CCMFILE->setValue(QByteArray("intruder"));
    files->Post();
    prompts->refusals.clear();
    // The other user's insert is refused with the same message as a row changed or deleted
    // meanwhile, and nothing is stored under the key.
    EXPECT_EQ(files->ApplyUpdates(0), 1);
    EXPECT_EQ(prompts->refusals, std::vector<std::string>{"資料已被其他使用者修改或刪除"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_files WHERE CCMGUID = '" + free + "'"), "0");
    delete files;
}

// The owner's sets still hold a case that another session has deleted. Applying an edit to the
// case and to its page is then refused, and the server does not insert either one again.
TEST_F(GuardTest, UpdatingACaseDeletedMeanwhileIsRefusedNeverMadeAgain)
{
    auto owner = login(kOwner);
    auto window = login(kOwner); // the case window, in a session of its own
    prompts->expectRefusals = true;
    // Opened before the delete, so these sets still hold the case and its pages.
    CaseSets c(*owner, kEditingCase);
    {
        auto *list = TBaseGenCDS::CreateByConnection<TCCMListCDS>(window->ccm.get());
        list->AddSqlParam(QStringLiteral("M.IBSTATUS = '編輯中'"));
        list->Open();
        // Of the seeded cases, only the editing one matches this filter.
        ASSERT_EQ(list->RecordCount(), 1);
        list->Delete();
        EXPECT_EQ(list->ApplyUpdates(0), 0);
        delete list;
    }
    c.ccm->Edit();
    c.ccm->SBMNAME->setValue(QStringLiteral("還在嗎"));
    c.ccm->Post();
    c.pages->First();
    c.pages->Edit();
    c.pages->CCMPAGENOTE->setValue(QStringLiteral("2F"));
    c.pages->Post();
    prompts->refusals.clear();
    // Both the case edit and the page edit are pending; the refusal comes with the message for a
    // row changed or deleted by someone else.
    EXPECT_GT(c.ccm->ApplyUpdates(0), 0);
    EXPECT_EQ(prompts->refusals.front(), "資料已被其他使用者修改或刪除");
    // Neither the case nor its page reappears: an update of a missing row is not turned into an
    // insert.
    EXPECT_EQ(stored(kEditingCase, "COUNT(*)"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_page WHERE CCMID = '" + kEditingCase.toStdString() + "'"), "0");
}

TEST_F(GuardTest, TheRefusalSwitchRefusesTheNextApplyOfTheNamedProviderOnly)
{
    auto owner = login(kOwner);
    prompts->expectRefusals = true;
    // Arms a one-time refusal for the files provider only; the case set's provider is untouched.
    department().refuseNextApply("pCCMFiles");
    CaseSets c(*owner, kEditingCase);
    c.attach(newGuid(7), QStringLiteral("21"), QStringLiteral("照片"), QByteArray(10, 'z'));
    prompts->refusals.clear();
    // The attachment's file is refused with the switch's message.
    EXPECT_EQ(c.files->ApplyUpdates(0), 1);
    EXPECT_EQ(prompts->refusals, std::vector<std::string>{"伺服器拒絕寫入此筆資料"});
    // The switch is spent, so the same pending file now passes, and the case set then sends the
    // attachment.
    EXPECT_EQ(c.files->ApplyUpdates(0), 0) << "only the next apply";
    EXPECT_EQ(c.ccm->ApplyUpdates(0), 0);
    // An unknown provider name throws instead of arming nothing.
    EXPECT_THROW(department().refuseNextApply("pNoSuchProvider"), fireserver::declarations::DepartmentError);
}

TEST_F(GuardTest, AFileNoAttachmentEverClaimedIsSweptAfterADay)
{
    auto owner = login(kOwner);
    CaseSets c(*owner, kEditingCase);
    c.attach(newGuid(8), QStringLiteral("21"), QStringLiteral("未上傳"), QByteArray(10, 'o'));
    EXPECT_EQ(c.files->ApplyUpdates(0), 0);
    c.ccm->CancelUpdates(); // the attachment row never reaches the server
    const auto files = [&] { return value("SELECT COUNT(*) FROM ccm_files"); };
    // Counted before the sweep, including the files that attachments do claim.
    const std::string stored = files();
    const auto now = std::chrono::system_clock::now();
    // sweepOrphans judges age against the time it is given and returns how many files it removed.
    // At 23 hours the unclaimed file is still under a day old; at 25 hours it is removed.
    EXPECT_EQ(declarations.ccm().sweepOrphans(now + std::chrono::hours(23)), 0u);
    EXPECT_EQ(declarations.ccm().sweepOrphans(now + std::chrono::hours(25)), 1u);
    EXPECT_EQ(std::stoi(files()), std::stoi(stored) - 1) << "the claimed files stay";
}
