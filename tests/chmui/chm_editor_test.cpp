// The public hazardous-materials case editor: the groups each requested item shows, rows typed
// into empty staff groups, the squad, the dates and "儲  存"; the certificate hint; attachments
// with their kinds (the upload dialog's kinds, the right-click menu, a deletion that asks and
// waits for "儲  存"); the read-only and archived variants.
#include <QFile>
#include <QMenu>

#include "chmwindowfixture.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/editors/evdbeditors.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"
#include "library/upload/fileupload.h"
#include "library/upload/kinditems.h"

using namespace chmui;
using filingui::hasButton;
using filingui::hasGroup;
using filingui::Scratch;

namespace {

// Resolves a slash-separated item path, such as "保安監督人/姓名", to the control widget that edits it.
QWidget *editorAt(QWidget *root, const char *path)
{
    return probe::controlOf(probe::item(root, u(path)));
}

// Every body group whose presence depends on the requested items. The case group and the
// attachment group always show.
const QStringList kBodyGroups = {u("保安監督人"), u("保安檢查員"), u("防災計畫"),     u("編組訓練"),      u("自主檢查"),
                                 u("平面圖申請"), u("既設合法"),   u("儲槽定期檢查"), u("危害風險標示板")};

} // namespace

TEST_F(ChmWindowTest, EachRequestedItemShowsItsGroups)
{
    struct Case {
        int kind;
        QStringList groups;
    };
    // Each kind mask is paired with the body groups it must show. For example, 1 | 512 shows 保安監督人
    // and 平面圖申請, and 64 shows only 編組訓練.
    const Case cases[] = {
        {1 | 512, {u("保安監督人"), u("平面圖申請")}},
        {16, {u("保安監督人")}},
        {256, {u("保安檢查員")}},
        {2 | 4 | 8, {u("防災計畫"), u("編組訓練"), u("自主檢查")}},
        {64, {u("編組訓練")}},
        {32, {}}, // the construction plan has no group of its own
        {1024 | 2048 | 4096, {u("既設合法"), u("儲槽定期檢查"), u("危害風險標示板")}},
    };
    // Counting up from 40 gives each case a fresh key, 41 to 47.
    int n = 40;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        TCHMFrame &frame = openCase(addCase(++n, c.kind));
        EXPECT_TRUE(frame.CanModify);
        EXPECT_TRUE(hasGroup(&frame, u("公共危險物品申請案件")));
        EXPECT_TRUE(hasGroup(&frame, u("附件")));
        for (const QString &group : kBodyGroups)
            EXPECT_EQ(hasGroup(&frame, group), c.groups.contains(group)) << group.toStdString();
        // The hint label is built only when the kind has bit 1 or bit 16. So 1 | 512 and 16 get
        // it, while 256 does not.
        EXPECT_EQ(frame.lbHint != nullptr, bool(c.kind & (1 | 16)));
        for (const char *button : {"儲存", "刪除", "新增", "查看檔案"})
            EXPECT_TRUE(hasButton(&frame, u(button))) << button;
    }
}

TEST_F(ChmWindowTest, TypedStaffDatesAndSquadAreStoredWithSave)
{
    const QString key = addCase(51, 1 | 128 | 4 | 512 | 2048);
    TCHMFrame &frame = openCase(key);
    // Both staff groups start without a row. The typing below has to create them.
    ASSERT_TRUE(frame.cdCHMMan->IsEmpty());
    ASSERT_TRUE(frame.cdCHMMa2->IsEmpty());
    probe::settle();
    // Save is disabled until something changes.
    EXPECT_FALSE(probe::action(&frame, u("儲  存"))->isEnabled());

    auto *squad = qobject_cast<QComboBox *>(editorAt(&frame, "公共危險物品申請案件/分隊"));
    ASSERT_NE(squad, nullptr);
    // The squad is stored as its code in S203; 加禾分隊 is read back as 103.
    probe::choose(squad, u("加禾分隊"));
    probe::type(editorAt(&frame, "公共危險物品申請案件/場所名稱"), u("港灣化學倉儲"));
    probe::type(editorAt(&frame, "公共危險物品申請案件/場所地址"), u("霽嶺市加禾區加禾路2號"));
    // Typing into the empty staff groups makes their rows.
    probe::type(editorAt(&frame, "保安監督人/身分證號"), u("A123456789"));
    probe::type(editorAt(&frame, "保安監督人/姓名"), u("林志強"));
    auto *jobs = qobject_cast<QComboBox *>(editorAt(&frame, "保安監督人/職稱"));
    ASSERT_NE(jobs, nullptr);
    QStringList offered;
    for (int i = 0; i < jobs->count(); ++i)
        offered << jobs->itemText(i);
    EXPECT_EQ(offered, (QStringList{u("經理"), u("主任"), u("課長"), u("組長")}));
    // The title box is editable, so a title outside its list is taken once the user presses
    // Return.
    probe::type(jobs->lineEdit(), u("廠長")); // another title may be typed
    probe::key(jobs, Qt::Key_Return);
    probe::type(editorAt(&frame, "保安監督人/任用日期"), u("2024/03/01"));
    probe::type(editorAt(&frame, "保安檢查員/身分證號"), u("B223456789"));
    // The year lists: last year, this year, next year.
    const int year = clock.moment().date().year();
    auto *years = qobject_cast<QComboBox *>(editorAt(&frame, "編組訓練/年度"));
    ASSERT_NE(years, nullptr);
    EXPECT_EQ(years->count(), 3);
    EXPECT_EQ(years->itemText(0), QString::number(year - 1));
    probe::choose(years, QString::number(year + 1));
    probe::choose(qobject_cast<QComboBox *>(editorAt(&frame, "編組訓練/期別")), u("下半年"));
    probe::choose(qobject_cast<QComboBox *>(editorAt(&frame, "平面圖申請/期別")), u("第三季"));
    probe::type(editorAt(&frame, "儲槽定期檢查/專業機構名稱"), u("霽嶺檢驗公司"));
    probe::settle();
    EXPECT_TRUE(probe::action(&frame, u("儲  存"))->isEnabled());
    probe::trigger(&frame, u("儲  存"));

    EXPECT_TRUE(refusals.isEmpty());
    // After a successful save nothing is left to save.
    EXPECT_FALSE(frame.CanSave());
    const std::string k = key.toStdString();
    // Several columns are joined with spaces, so one comparison checks them all.
    EXPECT_EQ(value("SELECT S203 || ' ' || CHMNAME || ' ' || CHMADDR || ' ' || LYEAR || ' ' || LSEQ || ' ' || XPSEQ "
                    "|| ' ' || RDCOMP FROM CHM WHERE CHMID = '"
                    + k + "'"),
              "103 港灣化學倉儲 霽嶺市加禾區加禾路2號 " + std::to_string(year + 1) + " 下半年 第三季 霽嶺檢驗公司");
    // substr keeps the date part of the stored timestamp.
    EXPECT_EQ(value("SELECT CHMMANID || ' ' || UNAME || ' ' || UJOBS || ' ' || substr(UDATE, 1, 10) FROM CHMMAN "
                    "WHERE CHMID = '"
                    + k + "'"),
              "A123456789 林志強 廠長 2024-03-01");
    // The second staff group is stored in CHMMA2 under CID.
    EXPECT_EQ(value("SELECT CID FROM CHMMA2 WHERE CHMID = '" + k + "'"), "B223456789");
}

TEST_F(ChmWindowTest, CertificateHintWhenBuiltAndWhenADateChanges)
{
    const QDate today = clock.moment().date();
    const QString key = addCase(52, 1);
    // The appointment date (UDATE) lies 16 days back and the certificate date (PASSDATE) one year
    // back, so only the 15-day rule is broken when the frame is built.
    sql("INSERT INTO CHMMAN (CHMID, UDATE, PASSDATE) VALUES ('" + key.toStdString() + "', '"
        + today.addDays(-16).toString(u("yyyy-MM-dd")).toStdString() + " 00:00:00.000', '"
        + today.addYears(-1).toString(u("yyyy-MM-dd")).toStdString() + " 00:00:00.000')");
    TCHMFrame &frame = openCase(key);
    ASSERT_NE(frame.lbHint, nullptr);
    EXPECT_EQ(frame.lbHint->text(), u("逾期送件(提報日期超過任用日期15日)"));

    // Fifteen days back is still within the limit, so the hint clears.
    probe::type(frame.edUDate, today.addDays(-15).toString(u("yyyy/MM/dd")));
    EXPECT_EQ(frame.lbHint->text(), QString());
    // A certificate dated three years and one day back counts as expired; dated exactly three
    // years back, as on the next step, it does not.
    probe::type(frame.edPassDate, today.addYears(-3).addDays(-1).toString(u("yyyy/MM/dd")));
    EXPECT_EQ(frame.lbHint->text(), u("證書逾期(超過3年)"));
    probe::type(frame.edPassDate, today.addYears(-3).toString(u("yyyy/MM/dd")));
    EXPECT_EQ(frame.lbHint->text(), QString());
    // Moving UDATE to tomorrow, with the certificate exactly three years back, puts the two dates
    // more than three years apart.
    probe::type(frame.edUDate, today.addDays(1).toString(u("yyyy/MM/dd")));
    EXPECT_EQ(frame.lbHint->text(), u("不得送件(提報日期超過證書日期3年)"));
    // The hint blocks nothing.
    probe::trigger(&frame, u("儲  存"));
    EXPECT_TRUE(refusals.isEmpty());
    // The save goes through despite the hint and leaves nothing pending.
    EXPECT_FALSE(frame.CanSave());
}

TEST_F(ChmWindowTest, AttachmentsCarryTheirKindsAndADeletionWaitsForSave)
{
    Scratch scratch;
    const QString key = addCase(53, 512 | 4096);
    TCHMFrame &frame = openCase(key);
    // The upload dialog offers the kinds for every case (null) and those sharing a bit.
    QStringList offered;
    int rows = 0;
    {
        probe::DialogScript script;
        // The two queued file choices are used one by one, one for each 新增 in the upload dialog.
        script.files({scratch.write(u("map.pdf"), QByteArray(3000, 'm'))})
            .files({scratch.write(u("board.jpg.pdf"), QByteArray(200, 'b'))})
            .allowMessages();
        auto guard = probe::whenModal([&](QDialog *shown) {
            auto *dialog = qobject_cast<TFileUploadWithCodeDialog *>(shown);
            // An ASSERT inside the lambda returns only from the lambda, so a wrong dialog type
            // stops the handler and not the enclosing test.
            ASSERT_NE(dialog, nullptr);
            for (const auto &item : dialog->erKind->Items)
                offered << item.Description;
            rows = dialog->erKind->DropDownRows;
            probe::choose(dialog->edKind, u("平面圖"));
            probe::trigger(shown, u("新增"));
            probe::choose(dialog->edKind, u("危害風險標示板"));
            probe::trigger(shown, u("新增"));
            probe::trigger(shown, u("確認上傳"));
        });
        probe::trigger(&frame, u("附件/新增"));
    }
    EXPECT_EQ(offered, (QStringList{u("平面圖"), u("危害風險標示板"), u("其他附件")}));
    // The kind drop-down is set to show 12 rows.
    EXPECT_EQ(rows, 12);
    const std::string k = key.toStdString();
    // Lists each attachment as name:kind, sorted by name. ifnull shows a missing kind as an empty
    // text.
    const auto stored = [&] {
        return value("SELECT group_concat(CHMATTSNAME || ':' || ifnull(CHMATTSKIND, ''), ' ') FROM (SELECT * FROM "
                     "CHMATTS WHERE CHMID = '"
                     + k + "' ORDER BY CHMATTSNAME)");
    };
    // Uploading stores the rows and their kinds at once, so nothing is left to save afterwards.
    EXPECT_EQ(stored(), "board.jpg.pdf:3 map.pdf:1");
    EXPECT_FALSE(frame.CanSave());
    EXPECT_TRUE(refusals.isEmpty());

    // The right-click menu also offers the kind for no requested items (0); choosing one changes
    // the row here only, until "儲  存".
    QStringList menu;
    // Collects the texts of the context menus attached to the attachment view.
    for (QMenu *popup : frame.AttachmentView->findChildren<QMenu *>())
        for (QAction *a : popup->actions())
            menu << a->text();
    EXPECT_EQ(menu, (QStringList{u("平面圖"), u("危害風險標示板"), u("其他附件"), u("補充說明")}));
    ASSERT_TRUE(frame.cdCHMAtts->Locate(QStringLiteral("CHMATTSNAME"), u("board.jpg.pdf")));
    probe::action(&frame, u("補充說明"))->trigger();
    probe::settle();
    EXPECT_EQ(frame.cdCHMAtts->CHMATTSKINDNAME->asString(), u("補充說明"));
    // A kind chosen from the menu changes only the local row. The stored kind is still 3 until "儲
    // 存", which stores 補充說明 as 12.
    EXPECT_EQ(stored(), "board.jpg.pdf:3 map.pdf:1");
    EXPECT_TRUE(probe::action(&frame, u("儲  存"))->isEnabled());
    probe::trigger(&frame, u("儲  存"));
    EXPECT_EQ(stored(), "board.jpg.pdf:12 map.pdf:1");

    // Deleting asks, and the row stays stored until "儲  存".
    ASSERT_TRUE(frame.cdCHMAtts->Locate(QStringLiteral("CHMATTSNAME"), u("map.pdf")));
    {
        probe::DialogScript script;
        script.answer(false);
        probe::trigger(&frame, u("附件/刪除"));
        ASSERT_EQ(script.calls().size(), 1);
        // The deletion goes through the AskDelete question.
        EXPECT_EQ(script.calls().first().kind, u("AskDelete"));
    }
    // Declining keeps both rows.
    EXPECT_EQ(frame.cdCHMAtts->RecordCount(), 2);
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&frame, u("附件/刪除"));
    }
    EXPECT_EQ(frame.cdCHMAtts->RecordCount(), 1);
    // The deleted row is gone locally but remains stored until "儲  存".
    EXPECT_EQ(stored(), "board.jpg.pdf:12 map.pdf:1");
    probe::trigger(&frame, u("儲  存"));
    EXPECT_EQ(stored(), "board.jpg.pdf:12");
    // Saving the deletion leaves no content row in CHMFILES whose attachment row is gone.
    EXPECT_EQ(value("SELECT count(*) FROM CHMFILES WHERE CHMATTSGUID NOT IN (SELECT CHMATTSGUID FROM CHMATTS)"), "0");

    // After reopening, the size is the server's.
    CHMQuery->pcPage->CloseTab(CHMQuery->TabOf(key));
    TCHMFrame &again = openCase(key);
    ASSERT_EQ(again.cdCHMAtts->RecordCount(), 1);
    // 200 is the byte size of the board.jpg.pdf file written above.
    EXPECT_EQ(again.cdCHMAtts->CHMFILESIZE->asInteger(), 200);
    EXPECT_EQ(again.cdCHMAtts->CHMATTSKINDNAME->asString(), u("補充說明"));
    EXPECT_EQ(filingui::columnCaptions(again.AttachmentView),
              (QStringList{u("附件類別"), u("附件名稱"), u("檔案大小")}));
    EXPECT_EQ(again.AttachmentView->FooterText(QStringLiteral("CHMFILESIZE")), u("200"));
}

TEST_F(ChmWindowTest, RefusedContentsDropOnlyTheirRowAndKeepOtherEdits)
{
    Scratch scratch;
    TCHMFrame &frame = openCase(demoId(1));
    probe::type(editorAt(&frame, "公共危險物品申請案件/場所名稱"), u("霽嶺石化儲運站二廠"));
    // The server refuses the next change sent under "pCHMFiles", which is the uploaded file's
    // content.
    chm.data().refuseNextChange("pCHMFiles");
    {
        probe::DialogScript script;
        script.files({scratch.write(u("a.pdf"), "aaaa")}).allowMessages();
        auto guard = probe::whenModal([&](QDialog *shown) {
            probe::choose(qobject_cast<TFileUploadWithCodeDialog *>(shown)->edKind, u("平面配置圖"));
            probe::trigger(shown, u("新增"));
            probe::trigger(shown, u("確認上傳"));
        });
        probe::trigger(&frame, u("附件/新增"));
    }
    EXPECT_EQ(refusals.size(), 1);
    // The refused upload leaves only the demo case's two existing attachments, both locally and on
    // the server.
    EXPECT_EQ(frame.cdCHMAtts->RecordCount(), 2);
    EXPECT_EQ(value("SELECT count(*) FROM CHMATTS WHERE CHMID = '" + id(1) + "'"), "2");
    // The name typed before the upload has not been stored, yet it is still pending and can be
    // saved.
    EXPECT_EQ(caseValue(demoId(1), "CHMNAME"), "霽嶺石化儲運站");
    ASSERT_TRUE(frame.CanSave());
    probe::trigger(&frame, u("儲  存"));
    EXPECT_EQ(caseValue(demoId(1), "CHMNAME"), "霽嶺石化儲運站二廠");
}

TEST_F(ChmWindowTest, ReceivedCasesAreReadOnlyArchivedOnesReadTheArchive)
{
    TCHMQuery &w = window();
    // The box is ticked before openCase, so the list it rereads includes the received and archived
    // cases opened here.
    probe::tick(w.edIsClosed, true);
    TCHMFrame &frame = openCase(demoId(3));
    EXPECT_FALSE(frame.CanModify);
    for (const char *gone : {"儲存", "刪除", "新增"})
        EXPECT_FALSE(hasButton(&frame, u(gone))) << gone;
    // A read-only case gets no context menu for changing attachment kinds.
    EXPECT_TRUE(frame.AttachmentView->findChildren<QMenu *>().isEmpty());
    EXPECT_EQ(frame.lbHint, nullptr);
    // The squad as a label: its caption, a colon and its name.
    QStringList labels;
    for (QLabel *label : probe::group(&frame, u("公共危險物品申請案件"))->findChildren<QLabel *>())
        labels << label->text();
    // In place of a combo box, the squad is shown as a label that joins the caption and the name
    // with a colon.
    EXPECT_TRUE(labels.contains(u("分隊:北湖分隊"))) << labels.join(QLatin1Char('|')).toStdString();
    auto *name = qobject_cast<TevDBTextEdit *>(editorAt(&frame, "公共危險物品申請案件/場所名稱"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isReadOnly());
    probe::trigger(&frame, u("附件/查看檔案"));
    // Viewing a file goes to the fixture's recorder, which keeps the name and the contents of each
    // opened file.
    ASSERT_EQ(openedFiles.size(), 1);
    EXPECT_EQ(openedFiles[0].name, u("訓練成果報告.pdf"));
    EXPECT_TRUE(openedFiles[0].contents.startsWith("%PDF"));

    // The archived case's contents come from the archive.
    TCHMFrame &archived = openCase(demoId(6));
    EXPECT_FALSE(archived.CanModify);
    EXPECT_GT(archived.cdCHMAtts->CHMFILESIZE->asInteger(), 0);
    probe::trigger(&archived, u("附件/查看檔案"));
    ASSERT_EQ(openedFiles.size(), 2);
    EXPECT_EQ(openedFiles[1].name, u("既設合法證明.pdf"));
    // The archive returns the whole contents, as many bytes as the stored size.
    EXPECT_EQ(openedFiles[1].contents.size(), archived.cdCHMAtts->CHMFILESIZE->asInteger());
}

TEST_F(ChmWindowTest, TextLongerThanItsFieldIsRefusedWholeWithAMessage)
{
    TCHMFrame &frame = openCase(demoId(1));
    QWidget *name = editorAt(&frame, "公共危險物品申請案件/場所名稱");
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::type(name, QString(31, QChar(0x5834))); // 31 x 場: 62 bytes against 60
        EXPECT_EQ(script.messages(),
                  QStringList{u("「場所名稱」最多 60 個位元組（中文字每字佔 2 個），輸入的內容過長，未存入")});
    }
    // Text that is too long is refused whole, not cut down, so the stored name stays as it was.
    EXPECT_EQ(frame.cdCHM->CHMNAME->asString(), u("霽嶺石化儲運站"));
    // 29 characters of two bytes each plus two ASCII letters make exactly 60 bytes, which the
    // field accepts.
    probe::type(name, QString(29, QChar(0x5834)) + u("AB"));
    EXPECT_EQ(frame.cdCHM->CHMNAME->asString(), QString(29, QChar(0x5834)) + u("AB"));
    probe::trigger(&frame, u("儲  存"));
    EXPECT_EQ(caseValue(demoId(1), "CHMNAME"), QString(29, QChar(0x5834)).toStdString() + "AB");
}
