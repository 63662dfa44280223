// The attachments of a fire-prevention case: added through the dialog (contents first, then the
// row), refused on either step without losing anything else, the size limit, deleting without a
// question, opening current and archived contents, and the dialog's hint and buttons.
#include <QFile>
#include <QImage>

#include "cgmwindowfixture.h"
#include "filings/cgm/ui/cgmattsdialog.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/editors/evdbeditors.h"
#include "library/ui/evaction.h"
#include "library/ui/evpagecontrol.h"
#include "library/upload/kinditems.h"

using namespace cgmui;

namespace {

using filingui::Scratch;

// Adds `files` through the editor's "新增" and the dialog's own "新增" and "確認上傳".
void addThroughDialog(TCGMFrame &frame, const QStringList &files)
{
    // The script hands `files` to the file chooser and lets messages pass. The modal hook then
    // presses the dialog's own add and confirm buttons on whatever dialog the editor's "附件/新增"
    // opens. The hook is held in `guard` while the trigger runs.
    probe::DialogScript script;
    script.files(files).allowMessages();
    auto guard = probe::whenModal([](QDialog *shown) {
        probe::trigger(shown, QStringLiteral("新增"));
        probe::trigger(shown, QStringLiteral("確認上傳"));
    });
    probe::trigger(&frame, QStringLiteral("附件/新增"));
}

} // namespace

// Fixture for attachment tests. It reads attachment rows and leftover contents straight from the
// server's tables, and can reopen a case's tab to see what was stored.
class CgmAttachments : public CgmWindowTest
{
protected:
    std::string rows(const QString &key)
    {
        // Gives "name:kind:size" for each attachment of the case, sorted by name and separated by
        // spaces. For example, "說明.txt::47" is a file with no kind and 47 bytes of contents. In
        // SQLite, `||` with NULL yields NULL and group_concat skips NULLs, so an attachment
        // without contents drops out of the string. A case with no attachments reads as "<null>".
        return value("SELECT group_concat(CGMATTSNAME || ':' || ifnull(CGMATTSKIND, '') || ':' || "
                     "(SELECT length(F.CGMFILE) FROM CGMFILES F WHERE F.CGMATTSGUID = A.CGMATTSGUID), ' ') "
                     "FROM (SELECT * FROM CGMATTS WHERE CGMID = '"
                     + key.toStdString() + "' ORDER BY CGMATTSNAME) A");
    }
    std::string orphans()
    {
        // Counts contents rows whose attachment row does not exist, such as contents stored before
        // their row was refused.
        return value("SELECT count(*) FROM CGMFILES WHERE CGMATTSGUID NOT IN (SELECT CGMATTSGUID FROM CGMATTS)");
    }
    // Closes the case's tab and opens it again: what the server stored.
    TCGMFrame &reopen(const QString &key)
    {
        // Closing the tab first makes openCase build a new frame from the server, not bring the
        // old tab forward.
        CGMQuery->pcPage->CloseTab(CGMQuery->TabOf(key));
        return openCase(key);
    }
    // Writes the test files that the dialog picks up.
    Scratch scratch;
};

TEST_F(CgmAttachments, AddedFilesAreStoredAndSizedByTheServer)
{
    const QString key = addCase(71, 2);
    TCGMFrame &frame = openCase(key);
    // A 9-byte header plus 3000 bytes, so 3009 bytes are expected on the server.
    const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(3000, 'p');
    addThroughDialog(frame, {scratch.picture(u("平面圖.png")), scratch.write(u("計畫書.pdf"), pdf)});
    EXPECT_TRUE(refusals.isEmpty());
    // The picture's size depends on how `scratch` draws it, so the expected size is read from the
    // table.
    const std::string stored = value("SELECT length(CGMFILE) FROM CGMFILES F JOIN CGMATTS A USING (CGMATTSGUID) "
                                     "WHERE A.CGMATTSNAME = '平面圖.png'");
    EXPECT_EQ(rows(key), "平面圖.png::" + stored + " 計畫書.pdf::3009");
    EXPECT_EQ(orphans(), "0");

    TCGMFrame &again = reopen(key);
    QStringList sizes;
    for (int i = 0; i < again.cdCGMAtts->RecordCount(); ++i) {
        platform::data::DataSet::RowReader row(*again.cdCGMAtts->ClientDataSet(), i);
        sizes << again.cdCGMAtts->CGMATTSNAME->asString() + u(":") + again.cdCGMAtts->CGMFILESIZE->asString();
    }
    sizes.sort();
    EXPECT_EQ(sizes, (QStringList{u("平面圖.png:") + QString::fromStdString(stored), u("計畫書.pdf:3009")}));
    auto *view = probe::inGroup<TevRecordGridView>(&again, u("附件"));
    // The footer sums the size column and may contain thousands separators. They are removed
    // before the footer is compared with 3009 plus the picture's size.
    QString footer = view->FooterText(QStringLiteral("CGMFILESIZE"));
    footer.remove(QLatin1Char(','));
    EXPECT_EQ(footer.toLongLong(), 3009 + std::stoll(stored));
    EXPECT_EQ(filingui::columnCaptions(view), (QStringList{u("附件名稱"), u("檔案大小")}));
}

TEST_F(CgmAttachments, RefusedContentsLeaveNoRowAndTheUsersOtherEditsPending)
{
    TCGMFrame &frame = openCase(demoId(1));
    const std::string before = rows(demoId(1));
    probe::type(probe::controlOf(probe::item(&frame, u("申請案件/場所名稱"))), u("霽嶺商業大樓新館"));
    // Only the first contents upload is refused. a.pdf is lost; b.pdf (6 bytes) and the typed name
    // still reach the server.
    cgm.data().refuseNextChange("pCGMFiles");
    addThroughDialog(frame, {scratch.write(u("a.pdf"), "aaaa"), scratch.write(u("b.pdf"), "bbbbbb")});
    // The first file's contents were refused; the second went through, with the case's edit.
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(rows(demoId(1)), "b.pdf::6 說明.txt::47");
    EXPECT_EQ(before, "說明.txt::47");
    EXPECT_EQ(orphans(), "0");
    EXPECT_EQ(caseValue(demoId(1), "CGMNAME"), "霽嶺商業大樓新館");
    EXPECT_EQ(frame.cdCGMAtts->RecordCount(), 2);
    // Everything that was accepted went out together, so nothing is left pending.
    EXPECT_FALSE(frame.HasPendingChanges());
}

TEST_F(CgmAttachments, ARefusedContentsFileKeepsAnUnsavedEditForSaving)
{
    TCGMFrame &frame = openCase(demoId(1));
    probe::type(probe::controlOf(probe::item(&frame, u("申請案件/場所名稱"))), u("霽嶺商業大樓新館"));
    // The only file is refused, so nothing is stored. The typed name stays pending and is saved by
    // "暫存".
    cgm.data().refuseNextChange("pCGMFiles");
    addThroughDialog(frame, {scratch.write(u("a.pdf"), "aaaa")});
    EXPECT_EQ(rows(demoId(1)), "說明.txt::47");
    EXPECT_EQ(frame.cdCGMAtts->RecordCount(), 1);
    EXPECT_EQ(caseValue(demoId(1), "CGMNAME"), "霽嶺商業大樓");
    ASSERT_TRUE(frame.HasPendingChanges());
    EXPECT_EQ(frame.cdCGM->CGMNAME->asString(), u("霽嶺商業大樓新館"));
    probe::trigger(&frame, u("暫存"));
    EXPECT_EQ(caseValue(demoId(1), "CGMNAME"), "霽嶺商業大樓新館");
    EXPECT_EQ(rows(demoId(1)), "說明.txt::47");
}

TEST_F(CgmAttachments, ARowRefusedAfterItsContentsLeavesAnOrphanTheServerSweeps)
{
    TCGMFrame &frame = openCase(demoId(1));
    // The contents go through and the row that follows is refused. This leaves one contents row
    // with no attachment.
    cgm.data().refuseNextChange("pCGM");
    addThroughDialog(frame, {scratch.write(u("a.pdf"), "aaaa")});
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(rows(demoId(1)), "說明.txt::47");
    EXPECT_EQ(frame.cdCGMAtts->RecordCount(), 1);
    EXPECT_FALSE(frame.HasPendingChanges());
    EXPECT_EQ(orphans(), "1");
    // A sweep dated 25 hours ahead removes the orphan.
    cgm.data().sweepOrphans(std::chrono::system_clock::now() + std::chrono::hours(25));
    EXPECT_EQ(orphans(), "0");
}

TEST_F(CgmAttachments, FilesUpTo15MebibytesEachPass)
{
    TCGMFrame &frame = openCase(demoId(1));
    std::unique_ptr<TCGMAttsDialog> dialog = TCGMAttsDialog::CreateByCGM(&frame);
    dialog->PrepareExecute();
    dialog->show();
    // 15'728'640 bytes is exactly 15 × 1024 × 1024 and is accepted. One byte more is refused with
    // a message.
    dialog->AddFile(scratch.write(u("limit.pdf"), QByteArray(15'728'640, 'x')));
    EXPECT_EQ(dialog->cdFiles->recordCount(), 1);
    const QString over = scratch.write(u("over.pdf"), QByteArray(15'728'641, 'x'));
    probe::DialogScript script;
    script.acknowledge();
    dialog->AddFile(over);
    EXPECT_EQ(dialog->cdFiles->recordCount(), 1);
    EXPECT_EQ(script.messages(), QStringList{u("檔案:") + over + u("大於上傳限制15M,取消上傳")});
}

TEST_F(CgmAttachments, DeletingAsksNothingAndTakesTheContentsAlong)
{
    TCGMFrame &frame = openCase(demoId(1));
    probe::DialogScript nothing;
    probe::trigger(&frame, u("附件/刪除"));
    // No dialog is shown at all, not even a confirmation.
    EXPECT_TRUE(nothing.calls().isEmpty());
    EXPECT_EQ(rows(demoId(1)), "<null>");
    // Attachment 101's contents go with its row.
    EXPECT_EQ(value("SELECT count(*) FROM CGMFILES WHERE CGMATTSGUID = '" + id(101) + "'"), "0");
    probe::settle();
    // With no attachment left, view and delete are disabled.
    EXPECT_FALSE(probe::action(&frame, u("查看檔案"))->isEnabled());
    EXPECT_FALSE(probe::action(&frame, u("刪除"))->isEnabled());
}

// A delete the server refuses is taken back: the attachment shows again as stored, nothing of
// the delete waits for the next store, and deleting again works.
TEST_F(CgmAttachments, ARefusedDeleteShowsTheAttachmentAgainAndLeavesNothingPending)
{
    TCGMFrame &frame = openCase(demoId(1));
    // The delete is refused. The row stays on the server and is shown again.
    cgm.data().refuseNextChange("pCGM");
    probe::trigger(&frame, u("附件/刪除"));
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(rows(demoId(1)), "說明.txt::47");
    EXPECT_EQ(frame.cdCGMAtts->RecordCount(), 1);
    EXPECT_EQ(frame.cdCGMAtts->CGMATTSNAME->asString(), u("說明.txt"));
    EXPECT_FALSE(frame.HasPendingChanges());

    probe::trigger(&frame, u("附件/刪除"));
    // The second delete succeeds, with no new refusal.
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(rows(demoId(1)), "<null>");
}

TEST_F(CgmAttachments, CurrentAndArchivedContentsOpenUnderTheirNames)
{
    TCGMFrame &frame = openCase(demoId(1));
    probe::trigger(&frame, u("附件/查看檔案"));
    ASSERT_EQ(openedFiles.size(), 1);
    EXPECT_EQ(openedFiles[0].name, u("說明.txt"));
    EXPECT_EQ(openedFiles[0].contents, u("霽嶺商業大樓 防火管理人遴用說明\n").toUtf8());
    EXPECT_TRUE(probe::inGroup<TevRecordGridView>(&frame, u("附件"))->ColumnByName(QStringLiteral("CGMFILESIZE")));

    // The department accepts and archives the case: its contents are read from the archive and
    // the size column goes.
    CGMQuery->pcPage->CloseTab(CGMQuery->TabOf(demoId(1)));
    sql("UPDATE CGM SET CGMSTATUS = '已受理', CGRDATE = '"
        + clock.moment().toString(u("yyyy-MM-dd HH:mm:ss.zzz")).toStdString() + "' WHERE CGMID = '" + id(1) + "'");
    cgm.department().archive(id(1));
    TCGMFrame &archived = openCase(demoId(1));
    // An archived case opens read-only, and the size column disappears from the attachment grid.
    EXPECT_FALSE(archived.CanModify);
    auto *view = probe::inGroup<TevRecordGridView>(&archived, u("附件"));
    EXPECT_EQ(filingui::columnCaptions(view), QStringList{u("附件名稱")});
    probe::trigger(&archived, u("附件/查看檔案"));
    ASSERT_EQ(openedFiles.size(), 2);
    EXPECT_EQ(openedFiles[1].name, u("說明.txt"));
    EXPECT_EQ(openedFiles[1].contents, openedFiles[0].contents);
}

TEST_F(CgmAttachments, AttachmentsWithoutContentsSayNoFileAndBlockTheSubmission)
{
    // An attachment row with no CGMFILES contents, so its size reads as 0.
    sql("INSERT INTO CGMATTS (CGMATTSGUID, CGMID, CGMATTSNAME) VALUES ('" + id(191) + "', '" + id(1)
        + "', '遺失.pdf')");
    TCGMFrame &frame = openCase(demoId(1));
    ASSERT_TRUE(frame.cdCGMAtts->Locate(QStringLiteral("CGMATTSGUID"), demoId(191)));
    EXPECT_EQ(frame.cdCGMAtts->CGMFILESIZE->asInteger(), 0);
    probe::DialogScript script;
    // Two acknowledgements: one for the "no file" message from viewing and one for the refused
    // submission.
    script.acknowledge().acknowledge();
    probe::trigger(&frame, u("附件/查看檔案"));
    probe::trigger(&frame, u("送出申請"));
    EXPECT_TRUE(openedFiles.isEmpty());
    ASSERT_EQ(script.messages().size(), 2);
    EXPECT_EQ(script.messages()[0], u("未有檔案上傳"));
    EXPECT_EQ(script.messages()[1], u("附件:遺失.pdf上傳失敗,請刪除後重新上傳\n請修正資料後再申請"));
    // The refused submission leaves the case in its editing status.
    EXPECT_EQ(caseValue(demoId(1), "CGMSTATUS"), "編輯中");
}

TEST_F(CgmAttachments, TheDialogNamesTheCasesKindsAndPutsDeleteAfterAdd)
{
    // Replaces the attachment kinds. Odd i gets CGMKIND 2 and even i gets 18; 其他 gets 0 and 施工
    // gets 16.
    sql("DELETE FROM CGMATTSKIND");
    for (int i = 1; i <= 8; ++i)
        sql("INSERT INTO CGMATTSKIND (CGMATTSKIND, CGMATTSKINDNAME, CGMKIND, SEQ) VALUES ('" + std::to_string(i)
            + "', '類" + std::to_string(i) + "', '" + (i % 2 ? "2" : "18") + "', " + std::to_string(i) + ")");
    sql("INSERT INTO CGMATTSKIND (CGMATTSKIND, CGMATTSKINDNAME, CGMKIND, SEQ) VALUES ('9', '其他', '0', 0), "
        "('10', '施工', '16', 10)");
    // For a case of kind 2, all eight 類 rows (2 or 18) share bit 2 and are named in the hint. 施工
    // (16) does not share it. 其他 (0) is offered in the list but not named in the hint.
    const QString key = addCase(72, 2);
    TCGMFrame &frame = openCase(key);
    std::unique_ptr<TCGMAttsDialog> dialog = TCGMAttsDialog::CreateByCGM(&frame);
    EXPECT_EQ(dialog->FCode, u("類1、類2、類3、類4、類5、類6\n、類7、類8"));
    EXPECT_EQ(dialog->HintLabel->text(),
              u("(1)多頁附件請掃描成pdf檔案，單檔大小限制15M，掃描解析度請調整成100dpi。\n(2)檔名可自由編輯修改。\n"
                "(3)應上傳附件【類1、類2、類3、類4、類5、類6\n、類7、類8】。"));
    QStringList offered;
    for (const auto &item : dialog->erKind->Items)
        offered << item.Description;
    EXPECT_EQ(offered,
              (QStringList{u("其他"), u("類1"), u("類2"), u("類3"), u("類4"), u("類5"), u("類6"), u("類7"), u("類8")}));
    EXPECT_EQ(dialog->erKind->DropDownRows, 10);
    EXPECT_EQ(dialog->FMaxFileSize, 15);
    EXPECT_TRUE(dialog->FHideKind);

    dialog->PrepareExecute();
    dialog->resize(720, 500);
    dialog->show();
    probe::settle();
    // x positions in the dialog's own coordinates. Add lies left of delete, and both lie in the
    // right half.
    const int add = dialog->bnAdd->mapTo(dialog.get(), QPoint()).x();
    const int remove = dialog->bnDelete->mapTo(dialog.get(), QPoint()).x();
    EXPECT_LT(add, remove);
    EXPECT_GT(add, dialog->width() / 2); // both at the right
}

TEST_F(CgmAttachments, AnEmptyFileIsRefusedWhenItIsChosen)
{
    const QString key = addCase(72, 2);
    TCGMFrame &frame = openCase(key);
    const QString empty = scratch.write(u("空白.pdf"), QByteArray());
    probe::DialogScript script;
    // One file and one acknowledgement. The refusal is the second message the script records.
    script.files({empty}).acknowledge();
    auto guard = probe::whenModal([](QDialog *shown) {
        probe::trigger(shown, QStringLiteral("新增"));
        // The dialog stays open after the refusal, so it is closed with "取消" and nothing is
        // stored.
        EXPECT_TRUE(probe::shown(shown));
        probe::trigger(shown, QStringLiteral("取消"));
    });
    probe::trigger(&frame, QStringLiteral("附件/新增"));
    ASSERT_EQ(script.messages().size(), 2);
    EXPECT_EQ(script.messages()[1], u("檔案:") + empty + u("是空檔案(0 位元組),取消上傳"));
    EXPECT_EQ(value("SELECT count(*) FROM CGMATTS WHERE CGMID = '" + key.toStdString() + "'"), "0");
}
