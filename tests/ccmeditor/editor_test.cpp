/*
 * Drives the declaration editor against the reference server to show when changes reach the
 * database. A new case takes its defaults locally and is stored only by "上  傳". Uploaded files are
 * numbered and stored one at a time, a refused row stays pending while the other edits wait, and
 * another user's edits are refused. It also covers which statuses may be edited, the years
 * offered, the tab caption, attachment kinds set from the grid's menu, copying and deleting pages,
 * and opening stored or archived files. Each test checks both the editor's data sets and the
 * server's tables, read back with SQL.
 */
#include "ccmeditorfixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include "declarations/data/ccmrm.h"
#include "library/files.h"
#include "library/ui/editors/evdbeditors.h"
#include "library/ui/evaction.h"
#include "library/ui/grids/evgridview.h"
#include "library/window/statusbar.h"
#include "tests/support/probe.h"

using namespace ccmeditor;

namespace {

// The texts of the plain labels under a widget.
QStringList labelTexts(QWidget *root)
{
    // Collects only TevLabel texts, not those of data-bound labels, so the label joining a caption
    // with a looked-up name can be found.
    QStringList texts;
    for (const TevLabel *label : root->findChildren<TevLabel *>())
        texts << label->text();
    return texts;
}

} // namespace

TEST_F(CcmEditorTest, ANewCaseTakesItsDefaultsAndReachesTheServerOnlyByUpload)
{
    TCCMFrame &f = newFrame();
    const QString id = f.CaseID();
    EXPECT_TRUE(f.CanModify);
    EXPECT_EQ(f.cdCCM->CCMID->asString(), id);
    EXPECT_EQ(f.cdCCM->IBSTATUS->asString(), u("編輯中"));
    EXPECT_EQ(f.cdCCM->MCIDKIND->asString(), u("身分證號"));
    EXPECT_EQ(f.cdCCM->IBUSERID->asString(), u("1234王小明"));
    EXPECT_EQ(f.cdCCM->MNAME->asString(), u("王小明"));
    // A new case starts with ISSIM3 set to 1, and the upload stores it unchanged.
    EXPECT_EQ(f.cdCCM->ISSIM3->asInteger(), 1);
    EXPECT_TRUE(f.cdCCMPage->IsEmpty());
    EXPECT_TRUE(f.cdCCMAtts->IsEmpty());
    EXPECT_TRUE(f.CheckCanApply()) << "the new row is pending";

    probe::type(probe::fieldEditor(&f, QStringLiteral("USERMAN")), u("林先生"));
    EXPECT_EQ(caseValue(id, "CCMID"), "<none>") << "nothing is sent before the upload";
    probe::trigger(&f, u("上  傳"));
    EXPECT_EQ(
        caseValue(id,
                  "IBSTATUS || '|' || MCIDKIND || '|' || IBUSERID || '|' || MNAME || '|' || ISSIM3 || '|' || USERMAN"),
        "編輯中|身分證號|1234王小明|王小明|1|林先生");
    EXPECT_FALSE(f.CheckCanApply());
    TevAction::updateAll();
    // With nothing pending, the upload action turns disabled once the actions are refreshed.
    EXPECT_FALSE(f.AcUpload->isEnabled());
}

// The login is lost as "上  傳" is pressed. The new login cancelled, nothing is stored and the
// change waits in the editor; the user reads only that the server logged out. Logged in again,
// the same press stores the case.
TEST_F(CcmEditorTest, AnUploadThatMeetsALostLoginGoesAfterTheNewLogin)
{
    TCCMFrame &f = openFrame(kEditingCase);
    QWidget *man = probe::fieldEditor(&f, QStringLiteral("USERMAN"));
    probe::type(man, u("登出時"));
    // Read before the drop, to show that the failed upload stores nothing.
    const std::string stored = caseValue(kEditingCase, "USERMAN");
    // Dropping every session on the server makes the next request find the login lost.
    server.dropSessions();
    // The replacement login step refuses, so the new login the editor asks for is cancelled.
    steps.login = [](TMainForm &, int) { return false; };
    {
        probe::DialogScript script;
        script.allowMessages();
        probe::trigger(&f, u("上  傳"));
        EXPECT_EQ(script.messages(), QStringList{u("伺服器已登出,請重新登入")});
    }
    // The stored value, the pending state and the typed text are all unchanged after the cancelled
    // login.
    EXPECT_EQ(caseValue(kEditingCase, "USERMAN"), stored);
    EXPECT_TRUE(f.CheckCanApply());
    EXPECT_EQ(qobject_cast<QLineEdit *>(man)->text(), u("登出時"));

    // Clearing the step brings back the normal login, so the same press logs in again and stores
    // the case after the same one message.
    steps.login = nullptr;
    {
        probe::DialogScript script;
        script.allowMessages();
        probe::trigger(&f, u("上  傳"));
        EXPECT_EQ(script.messages(), QStringList{u("伺服器已登出,請重新登入")});
    }
    EXPECT_EQ(caseValue(kEditingCase, "USERMAN"), "登出時");
    EXPECT_FALSE(f.CheckCanApply());
    // Neither upload brought up a reconcile message.
    EXPECT_TRUE(refusals.isEmpty());
}

TEST_F(CcmEditorTest, ANewCaseBelongsToTheWholeUserEvenBeyondTheOwnerFieldsSize)
{
    user = "1234歐陽小明"; // 12 bytes against IBUSERID's 10
    TCCMFrame &f = newFrame();
    EXPECT_EQ(f.cdCCM->MNAME->asString(), u("歐陽小明"));
    probe::trigger(&f, u("上  傳"));
    // The full user id is stored although it is longer than IBUSERID's 10 bytes, and MNAME is the
    // id without its leading 1234.
    EXPECT_EQ(caseValue(f.CaseID(), "IBUSERID || '|' || MNAME"), "1234歐陽小明|歐陽小明");
}

TEST_F(CcmEditorTest, FiledAndAcceptedCasesAreShownReadOnlyButTheOwnNumberStillUploads)
{
    // The editing and returned cases are moved to two other statuses, so the loop covers three
    // statuses that forbid editing.
    sql("UPDATE ccm_case SET IBSTATUS = '申報中' WHERE CCMID = '" + kEditingCase.toStdString() + "'");
    sql("UPDATE ccm_case SET IBSTATUS = '待簽章' WHERE CCMID = '" + kReturnedCase.toStdString() + "'");
    for (const QString &id : {kEditingCase, kReturnedCase, kAcceptedCase}) {
        SCOPED_TRACE(caseValue(id, "IBSTATUS"));
        TCCMFrame &f = openFrame(id);
        EXPECT_FALSE(f.CanModify);
        for (const char *shown : {"管理權人/查詢", "場所概要/查詢", "消防設備檢查表/查詢", "附件/查看檔案", "上  傳"})
            EXPECT_NO_THROW(probe::button(&f, u(shown))) << shown;
        for (const char *absent : {"新增", "刪除", "編輯", "複製"})
            EXPECT_THROW(probe::button(&f, u(absent)), probe::Error) << absent;
        for (const char *label : {"USERMAN", "USERTEL", "IYEAR", "ISEQ", "BDATE", "EDATE", "STATUS"})
            EXPECT_TRUE(qobject_cast<TevDBLabel *>(probe::fieldEditor(&f, u(label)))) << label;
        // The station's name is looked up by the case's S103 in the station list, and the label
        // must show it after its caption.
        const QString station =
            f.cdS103->ClientDataSet()->lookup(u("S103"), f.cdCCM->S103->value(), u("S103NAME")).toString();
        EXPECT_EQ(labelTexts(probe::group(&f, u("檢修內容"))).filter(u("申報分隊:")),
                  QStringList{u("申報分隊:") + station});
        EXPECT_TRUE(f.gvAtts->CellMenu() == nullptr) << "no kinds to set";

        // USERCCMID stays editable in every status: a value built from the first four characters
        // of the id is uploaded and stored.
        probe::type(probe::fieldEditor(&f, u("USERCCMID")), u("自-") + id.mid(1, 4));
        probe::trigger(&f, u("上  傳"));
        EXPECT_EQ(caseValue(id, "USERCCMID"), ("自-" + id.mid(1, 4)).toStdString());
        EXPECT_TRUE(refusals.isEmpty()) << refusals.join('\n').toStdString();
    }
    // Closing every tab lets the next loop open fresh editors.
    tabs.reset();
    // A new key and a case set back to 已退件 are both editable again.
    for (const QString &id : {NewGuidString(), kReturnedCase}) {
        if (id == kReturnedCase)
            sql("UPDATE ccm_case SET IBSTATUS = '已退件' WHERE CCMID = '" + id.toStdString() + "'");
        TCCMFrame &f = openFrame(id);
        EXPECT_TRUE(f.CanModify);
        EXPECT_NO_THROW(probe::button(&f, u("管理權人/編輯")));
        EXPECT_NO_THROW(probe::button(&f, u("附件/新增")));
    }
}

TEST_F(CcmEditorTest, TheYearsOfferedAreLastYearAndThisYear)
{
    // Each call opens a new editor, so the offered years are computed from the clock as it is at
    // that moment.
    const auto years = [this] {
        auto *combo = qobject_cast<QComboBox *>(probe::fieldEditor(&newFrame(), u("IYEAR")));
        QStringList items;
        for (int i = 0; combo && i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    };
    EXPECT_EQ(years(), (QStringList{u("2025"), u("2026")}));
    // Moving the clock into the next year shifts both years by one.
    clock.set(QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    EXPECT_EQ(years(), (QStringList{u("2026"), u("2027")}));
}

TEST_F(CcmEditorTest, ThePremisesNameCaptionsTheTab)
{
    TCCMFrame &f = newFrame();
    f.cdCCM->Edit();
    f.cdCCM->SBMNAME->setValue(u("雲岫書店"));
    EXPECT_EQ(tabCaption(f), u("案件:雲岫書店"));
}

TEST_F(CcmEditorTest, UploadedFilesAreNumberedOnFromTheHighestAndStoredFileFirst)
{
    const std::string id = kEditingCase.toStdString();
    // An attachment row stored at sequence 3, with no file contents.
    sql("INSERT INTO ccm_atts (CCMATTSID, CCMID, CCMSEQ, CCMATTSKIND, FILENAME, EXT) VALUES "
        "('{00000000-0000-0000-0000-0000000000A3}', '"
        + id + "', 3, '99', '說明', 'txt')");
    TCCMFrame &f = openFrame(kEditingCase);
    // nCCMSeq starts at the highest stored sequence, so the two uploads take 4 and 5.
    EXPECT_EQ(f.nCCMSeq, 3);
    const QString longName = QString(25, QChar(0x6A94)); // 檔: 50 bytes
    const QByteArray docx("PK\x03\x04 a document", 19);
    probe::DialogScript script;
    upload(f, script, {scratchFile(u("a.pdf"), "%PDF-1.4 a"), scratchFile(longName + u(".docx"), docx)});
    // The long .docx name is cut to 20 characters (40 bytes) and its extension stored as "doc",
    // while the pdf keeps its name; each length is that of the stored file.
    EXPECT_EQ(value("SELECT group_concat(CCMSEQ || ':' || FILENAME || '.' || EXT || ':' || length(F.CCMFILE), '|') "
                    "FROM ccm_atts A JOIN ccm_files F ON F.CCMGUID = A.CCMATTSID WHERE CCMID = '"
                    + id + "' AND CCMSEQ > 3 ORDER BY CCMSEQ"),
              "4:a.pdf:10|5:" + QString(20, QChar(0x6A94)).toStdString() + ".doc:19");
    // The stored bytes of the second file equal the bytes written, compared in upper-case hex.
    EXPECT_EQ(value("SELECT hex(CCMFILE) FROM ccm_files F JOIN ccm_atts A ON F.CCMGUID = A.CCMATTSID "
                    "WHERE CCMID = '"
                    + id + "' AND CCMSEQ = 5"),
              docx.toHex().toUpper().toStdString());
    EXPECT_FALSE(f.CheckCanApply());
    // Both uploads leave the status bar cleared once they end.
    EXPECT_TRUE(progressEnded());
}

TEST_F(CcmEditorTest, ARefusedFileTakesBackOnlyItsRowAndSendsNoLaterFile)
{
    const std::string id = kEditingCase.toStdString();
    TCCMFrame &f = openFrame(kEditingCase);
    // A case edit and a page edit are pending before the upload starts.
    probe::type(probe::fieldEditor(&f, u("USERMAN")), u("林小姐"));
    f.cdCCMPage->First();
    f.cdCCMPage->Edit();
    f.cdCCMPage->CCMPAGENOTE->setValue(u("1F-倉庫"));
    f.cdCCMPage->Post();
    const std::string filesBefore = value("SELECT COUNT(*) FROM ccm_files");
    // The server refuses the next apply to pCCMFiles, which is the first file's contents.
    department().refuseNextApply("pCCMFiles");
    probe::DialogScript script;
    script.allowMessages();
    const QString first = scratchFile(u("a.pdf"), "first");
    upload(f, script, {first, scratchFile(u("b.pdf"), "second")});

    EXPECT_TRUE(script.messages().contains(u("檔案:") + first + u("上傳失敗")))
        << script.messages().join('\n').toStdString();
    EXPECT_EQ(refusals.size(), 1);
    // The refused first file ends the upload, so the second file's contents never reach ccm_files.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_files"), filesBefore) << "the second file is not sent";
    // Only the two stored attachments remain, and the editor drops the refused file's row as well.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_atts WHERE CCMID = '" + id + "'"), "2");
    EXPECT_EQ(f.cdCCMAtts->RecordCount(), 2);
    EXPECT_TRUE(progressEnded());

    // The other edits wait for the upload.
    EXPECT_TRUE(f.CheckCanApply());
    // The pending case edit was not sent along with the files.
    EXPECT_NE(caseValue(kEditingCase, "USERMAN"), "林小姐");
    probe::trigger(&f, u("上  傳"));
    EXPECT_EQ(caseValue(kEditingCase, "USERMAN"), "林小姐");
    // The page note edited before the files is stored by the later upload.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_page WHERE CCMPAGENOTE = '1F-倉庫' AND CCMID = '" + id + "'"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_atts WHERE CCMID = '" + id + "'"), "2");
}

TEST_F(CcmEditorTest, KindsAreSetByTheRightClickMenuButNotOnTheFiledDeclaration)
{
    TCCMFrame &f = openFrame(kReturnedCase);
    QStringList captions;
    // The grid's right-click menu offers each kind by name, in the order expected here.
    for (QAction *a : f.gvAtts->CellMenu()->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{u("使用執照"), u("營業登記"), u("檢查照片"), u("平面圖"), u("其他")}));
    // Finds a kind action by its caption and throws probe::Error if none matches.
    const auto kindAction = [&f](const char *name) {
        for (TevAction *a : f.KindActions)
            if (a->text() == u(name))
                return a;
        throw probe::Error(u("no kind ") + u(name));
    };

    ASSERT_TRUE(f.cdCCMAtts->Locate(u("CCMSEQ"), 2));
    kindAction("平面圖")->trigger();
    // Choosing 平面圖 sets code 31 on the focused attachment, and the grid shows the name from the
    // kinds list.
    EXPECT_EQ(f.cdCCMAtts->CCMATTSKIND->asString(), u("31"));
    EXPECT_EQ(f.gvAtts->DisplayText(f.gvAtts->FocusedRecord(), u("CCMATTSKINDNAME")), u("平面圖"));
    EXPECT_TRUE(f.CheckCanApply()) << "pending";

    // Sequence 0 holds the filed declaration: its kind stays "00" whatever is chosen, and the row
    // is not changed.
    ASSERT_TRUE(f.cdCCMAtts->Locate(u("CCMSEQ"), 0));
    kindAction("其他")->trigger();
    EXPECT_EQ(f.cdCCMAtts->CCMATTSKIND->asString(), u("00"));
    EXPECT_FALSE(f.cdCCMAtts->ClientDataSet()->rowChanged());

    probe::trigger(&f, u("上  傳"));
    // Each element is the sequence followed by its kind: "000" is sequence 0 with kind 00, and
    // "231" is sequence 2 with kind 31.
    EXPECT_EQ(value("SELECT group_concat(CCMSEQ || CCMATTSKIND, ',') FROM (SELECT * FROM ccm_atts WHERE CCMID = '"
                    + kReturnedCase.toStdString() + "' ORDER BY CCMSEQ)"),
              "000,131,231");
}

TEST_F(CcmEditorTest, ViewingAFileOpensTheStoredBytesUnderTheAttachmentsName)
{
    const auto stored = [this](const QString &ccmid, int seq, const char *table) {
        return value(std::string("SELECT hex(CCMFILE) FROM ") + table + " F JOIN ccm_atts A ON F.CCMGUID = A.CCMATTSID "
                     + "WHERE A.CCMID = '" + ccmid.toStdString() + "' AND A.CCMSEQ = " + std::to_string(seq));
    };
    TCCMFrame &returned = openFrame(kReturnedCase);
    ASSERT_TRUE(returned.cdCCMAtts->Locate(u("CCMSEQ"), 0));
    TevAction::updateAll();
    // On the returned case, the file at sequence 0 cannot be viewed.
    EXPECT_FALSE(probe::action(&returned, u("查看檔案"))->isEnabled()) << "the filed declaration waits for acceptance";
    ASSERT_TRUE(returned.cdCCMAtts->Locate(u("CCMSEQ"), 1));
    probe::trigger(&returned, u("附件/查看檔案"));
    ASSERT_EQ(openedFiles.size(), 1);
    // The temporary copy is named after the attachment id, a hyphen, then the file name and
    // extension.
    EXPECT_EQ(openedFiles[0].name, returned.cdCCMAtts->CCMATTSID->asString() + u("-一樓平面圖.png"));
    EXPECT_EQ(openedFiles[0].contents.toHex().toUpper().toStdString(), stored(kReturnedCase, 1, "ccm_files"));

    TCCMFrame &accepted = openFrame(kAcceptedCase);
    ASSERT_TRUE(accepted.cdCCMAtts->Locate(u("CCMSEQ"), 0));
    probe::trigger(&accepted, u("附件/查看檔案"));
    ASSERT_EQ(openedFiles.size(), 2);
    EXPECT_EQ(openedFiles[1].name, accepted.cdCCMAtts->CCMATTSID->asString() + u("-檢修申報申請書.pdf"));
    EXPECT_TRUE(openedFiles[1].contents.startsWith("%PDF-"));

    // An archived case's files are read from the archive.
    department().archive(kAcceptedCase.toStdString());
    // After archiving, the file is in ccm_files_archive and no longer in ccm_files.
    const std::string archived = stored(kAcceptedCase, 1, "ccm_files_archive");
    ASSERT_NE(archived, "<none>");
    EXPECT_EQ(stored(kAcceptedCase, 1, "ccm_files"), "<none>");
    TCCMFrame &archive = openFrame(kAcceptedCase);
    // The tab is still open, so the same editor comes back holding what it loaded before the
    // archiving.
    EXPECT_EQ(&archive, &accepted) << "one tab per case";
    tabs->removeTab(tabs->indexOf(accepted.parentWidget()));
    // Removing and deleting the tab closes that editor, so the next open loads afresh and reads
    // from the archive.
    delete accepted.parentWidget();
    TCCMFrame &reopened = openFrame(kAcceptedCase);
    ASSERT_TRUE(reopened.cdCCMAtts->Locate(u("CCMSEQ"), 1));
    probe::trigger(&reopened, u("附件/查看檔案"));
    ASSERT_EQ(openedFiles.size(), 3);
    EXPECT_EQ(openedFiles[2].contents.toHex().toUpper().toStdString(), archived);
}

TEST_F(CcmEditorTest, ACopiedPageAndADeletedPageWaitForTheUpload)
{
    const std::string id = kEditingCase.toStdString();
    const std::string pagesBefore = value("SELECT COUNT(*) FROM ccm_page WHERE CCMID = '" + id + "'");
    TCCMFrame &f = openFrame(kEditingCase);
    const int pages = f.cdCCMPage->RecordCount();
    f.cdCCMPage->First();
    const QString name = f.cdCCMPage->CCMPAGENAME->asString();
    const QString data = f.cdCCMPage->CCMDATA->asString();
    const QString key = f.cdCCMPage->CCMPAGEGUID->asString();
    const int code = f.cdCCMPage->CCMCODEID->asInteger();
    probe::DialogScript script;
    // The script confirms the copy question.
    script.answer(true);
    probe::trigger(&f, u("消防設備檢查表/複製"));
    ASSERT_EQ(script.calls().size(), 1);
    // The question names the page being copied, and the focus starts on the confirm button.
    EXPECT_EQ(script.calls()[0].message, u("複製本") + name + u("資料 ?"));
    EXPECT_TRUE(script.calls()[0].focusOnConfirm);
    EXPECT_EQ(f.cdCCMPage->RecordCount(), pages + 1);
    EXPECT_EQ(f.cdCCMPage->CCMCODEID->asInteger(), code);
    EXPECT_EQ(f.cdCCMPage->CCMDATA->asString(), data);
    // The copy has the same form and data as the original but a new key.
    EXPECT_NE(f.cdCCMPage->CCMPAGEGUID->asString(), key);
    const QString copy = f.cdCCMPage->CCMPAGEGUID->asString();
    // The copy waits in the editor; the server's page count is unchanged.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_page WHERE CCMID = '" + id + "'"), pagesBefore);

    script.answer(false);
    probe::trigger(&f, u("消防設備檢查表/複製"));
    // Declining the question adds no page.
    EXPECT_EQ(f.cdCCMPage->RecordCount(), pages + 1) << "declined";

    // Deletion is applied to the original page, found again by its key.
    ASSERT_TRUE(f.cdCCMPage->Locate(u("CCMPAGEGUID"), key));
    script.answer(true);
    probe::trigger(&f, u("消防設備檢查表/刪除"));
    EXPECT_EQ(f.cdCCMPage->RecordCount(), pages);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_page WHERE CCMID = '" + id + "'"), pagesBefore);
    // The deletion is pending too, the server still holding every page.
    EXPECT_TRUE(f.CheckCanApply());

    probe::trigger(&f, u("上  傳"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_page WHERE CCMPAGEGUID = '" + key.toStdString() + "'"), "0");
    // The upload removes the original and stores the copy with the original's form and data.
    EXPECT_EQ(
        value("SELECT CCMCODEID || '|' || CCMDATA FROM ccm_page WHERE CCMPAGEGUID = '" + copy.toStdString() + "'"),
        std::to_string(code) + "|" + data.toStdString());
}

TEST_F(CcmEditorTest, ARefusedCaseAfterAStoredFileKeepsItsAttachmentForTheUpload)
{
    const std::string id = kEditingCase.toStdString();
    TCCMFrame &f = openFrame(kEditingCase);
    // The server refuses the next apply to pCCM, the case itself, which comes after the first file
    // is stored.
    department().refuseNextApply("pCCM");
    probe::DialogScript script;
    upload(f, script, {scratchFile(u("a.pdf"), "first"), scratchFile(u("b.pdf"), "second")});
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_atts WHERE CCMID = '" + id + "'"), "2");
    // The first file's row waits in the editor while the second file was never sent.
    EXPECT_EQ(f.cdCCMAtts->RecordCount(), 3) << "the first file's row waits; the second file was not sent";
    EXPECT_TRUE(progressEnded());
    probe::trigger(&f, u("上  傳"));
    // Only the first file, stored by this upload, lies beyond sequence 2.
    EXPECT_EQ(
        value("SELECT group_concat(FILENAME || ':' || CAST(CCMFILE AS TEXT), '|') FROM ccm_atts A JOIN ccm_files F "
              "ON F.CCMGUID = A.CCMATTSID WHERE CCMID = '"
              + id + "' AND CCMSEQ > 2"),
        "a:first");
}

TEST_F(CcmEditorTest, AnotherUsersCaseKeyNeitherShowsNorChangesTheirCase)
{
    // Switches the user before main() first logs in, so the editor runs as the other user.
    user = "5678李大同";
    const std::string before =
        value("SELECT IBUSERID || '|' || SBMNAME || '|' || IFNULL(USERMAN, '') FROM ccm_case WHERE CCMID = '"
              + kEditingCase.toStdString() + "'");
    TCCMFrame &f = openFrame(kEditingCase);
    // Nothing of the owner's case is loaded, and the manager name defaults from the new user.
    EXPECT_TRUE(f.cdCCM->SBMNAME->isNull()) << "the owner's case is not shown";
    EXPECT_EQ(f.cdCCM->MNAME->asString(), u("李大同"));
    EXPECT_TRUE(f.cdCCMAtts->IsEmpty());
    probe::type(probe::fieldEditor(&f, u("USERMAN")), u("李大同"));
    // ApplyCase returns false when the server refuses the change, which records one reconcile
    // message.
    EXPECT_FALSE(f.ApplyCase());
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_TRUE(f.CheckCanApply()) << "the user's own entries stay";
    // The owner's row on the server is left exactly as it was.
    EXPECT_EQ(value("SELECT IBUSERID || '|' || SBMNAME || '|' || IFNULL(USERMAN, '') FROM ccm_case WHERE CCMID = '"
                    + kEditingCase.toStdString() + "'"),
              before);
}

// An empty file is refused when it is chosen, with a message, and makes no attachment; an
// attachment whose contents are missing says so when it is opened.
TEST_F(CcmEditorTest, EmptyFilesAreRefusedAndMissingContentsSaySo)
{
    const std::string id = kEditingCase.toStdString();
    TCCMFrame &f = openFrame(kEditingCase);
    const std::string before = value("SELECT count(*) FROM ccm_atts WHERE CCMID = '" + id + "'");
    {
        probe::DialogScript script;
        script.allowMessages();
        // A zero-byte file is refused as soon as it is chosen.
        const QString empty = scratchFile(u("空白.pdf"), QByteArray());
        upload(f, script, {empty});
        ASSERT_EQ(script.messages().size(), 2); // the file choice, then the refusal
        EXPECT_EQ(script.messages()[1], u("檔案:") + empty + u("是空檔案(0 位元組),取消上傳"));
    }
    // The refused file leaves no attachment row on the server.
    EXPECT_EQ(value("SELECT count(*) FROM ccm_atts WHERE CCMID = '" + id + "'"), before);

    // An attachment row at sequence 7 with no stored contents.
    sql("INSERT INTO ccm_atts (CCMATTSID, CCMID, CCMSEQ, CCMATTSKIND, FILENAME, EXT) VALUES "
        "('{00000000-0000-0000-0000-0000000000B7}', '"
        + id + "', 7, '99', '遺失', 'pdf')");
    tabs->removeTab(tabs->indexOf(f.parentWidget()));
    // The editor is closed and reopened so that it loads the row just inserted.
    delete f.parentWidget();
    TCCMFrame &g = openFrame(kEditingCase);
    ASSERT_TRUE(g.cdCCMAtts->Locate(u("CCMSEQ"), 7));
    probe::DialogScript script;
    script.acknowledge();
    probe::trigger(&g, u("附件/查看檔案"));
    // Instead of opening anything, the editor shows this message.
    EXPECT_EQ(script.messages(), QStringList{u("未有檔案上傳")});
    // No temporary copy was handed on.
    EXPECT_TRUE(openedFiles.isEmpty());
}
