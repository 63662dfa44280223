// The bulletin board: the notices of the half-open date range, pinned first, and their files.
#include <QAction>
#include <QFileInfo>

#include "cgmwindowfixture.h"
#include "app/openers/moduleopeners.h"
#include "filings/board/pcboardform.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evaction.h"

using namespace cgmui;

// Fixture that seeds the board with seven notices placed around the fixture clock's date. It also
// has helpers to open the board, read the subjects in list order, and ask whether a notice's
// attachment can be viewed.
class Board : public CgmWindowTest
{
protected:
    Board()
    {
        const QDate today = clock.moment().date();
        // Clears the table first, so only the notices below are listed.
        sql("DELETE FROM PCBORAD");
        // Exactly one month back at midnight, the first moment of the default range, so it is
        // listed. Notice 206, one day earlier, is not.
        notice(201, today.addMonths(-1).startOfDay(), false, "一個月前零時", "a.txt", "'aa'");
        notice(202, QDateTime(today, QTime(23, 59)), false, "今日深夜", nullptr, "NULL");
        // Tomorrow at midnight is past the default end date of today, so it stays out until the
        // end date moves to tomorrow.
        notice(203, today.addDays(1).startOfDay(), false, "明日零時", nullptr, "NULL");
        notice(204, QDateTime(today.addDays(-10), QTime(9, 0)), true, "置頂公告", "講習課程表.txt", "'課程'");
        notice(205, QDateTime(today.addDays(-3), QTime(9, 0)), false, "無檔名", "", "'x'");
        notice(206, today.addMonths(-1).addDays(-1).startOfDay(), false, "一個月又一日前", nullptr, "NULL");
        notice(207, QDateTime(today.addDays(-4), QTime(9, 0)), false, "檔名帶路徑", "../../逃出.txt", "'z'");
    }

    // Builds the INSERT by joining strings, with values in the table's column order. A null `name`
    // becomes SQL NULL and an empty one becomes ''. `blob` is pasted in as SQL text, so "NULL"
    // gives a notice without contents and "'aa'" gives two bytes.
    void notice(int n, const QDateTime &at, bool pinned, const char *subject, const char *name, const char *blob)
    {
        sql("INSERT INTO PCBORAD VALUES ('" + id(n) + "', '"
            + at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString() + "', '" + subject + "', '"
            + (pinned ? "1" : "0") + "', " + (name ? "'" + std::string(name) + "'" : "NULL") + ", CAST(" + blob
            + " AS BLOB))");
    }

    // Opens the board from the main window's menu, then waits for events to settle before checking
    // the global form pointer. Throws if the form did not appear, so tests never go on with a null
    // board.
    TPCBoardForm &board()
    {
        main().MenuButton(menuentry::Bulletin)->trigger();
        probe::settle();
        if (!PCBoardForm)
            throw probe::Error(QStringLiteral("the bulletin board did not open"));
        return *PCBoardForm;
    }

    // Reads the subjects in the order the data set holds them. Each row's subject is read while
    // that row's RowReader is in scope.
    QStringList subjects()
    {
        QStringList out;
        TPCBoradCDS *set = PCBoardForm->cdPCBoard;
        for (int i = 0; i < set->RecordCount(); ++i) {
            platform::data::DataSet::RowReader row(*set->ClientDataSet(), i);
            out << set->PCBSUBJECT->asString();
        }
        return out;
    }

    bool canView(int n)
    {
        // A failed Locate is only an expectation failure. The action's state is then read from
        // whichever row is current.
        EXPECT_TRUE(PCBoardForm->cdPCBoard->Locate(QStringLiteral("PCBGUID"), demoId(n)));
        // Settles so the action's enabled state follows the newly current row.
        probe::settle();
        return probe::action(PCBoardForm, u("查看附件"))->isEnabled();
    }
};

TEST_F(Board, TheDefaultMonthIsHalfOpenAndPinnedNoticesComeFirst)
{
    TPCBoardForm &b = board();
    EXPECT_EQ(b.windowTitle(), u("公佈欄"));
    EXPECT_EQ(b.edBDate->Date(), clock.moment().date().addMonths(-1));
    EXPECT_EQ(b.edEDate->Date(), clock.moment().date());
    EXPECT_EQ(filingui::columnCaptions(b.gvPCBoard), (QStringList{u("日期"), u("主旨")}));
    // The pinned notice comes first, then the rest newest first. Notices 203 (tomorrow) and 206
    // (before the range) are left out.
    EXPECT_EQ(subjects(), (QStringList{u("置頂公告"), u("今日深夜"), u("無檔名"), u("檔名帶路徑"), u("一個月前零時")}));

    // New dates, read again: the last day takes the notice at midnight after it.
    b.edEDate->SetDate(clock.moment().date().addDays(1));
    // With no begin date, notice 206 from before last month is listed as well.
    b.edBDate->Clear();
    probe::trigger(&b, u("讀取資料"));
    EXPECT_EQ(subjects(),
              (QStringList{u("置頂公告"), u("明日零時"), u("今日深夜"), u("無檔名"), u("檔名帶路徑"), u("一個月前零時"),
                           u("一個月又一日前")}));
}

TEST_F(Board, NoticeFilesOpenUnderTheirNames)
{
    board();
    // Notice 202 has NULL contents, so the action is disabled.
    EXPECT_FALSE(canView(202)); // no contents
    // Notice 205 has contents but an empty name. The action is enabled, yet it only gives a
    // message and opens no file.
    EXPECT_TRUE(canView(205));
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::trigger(PCBoardForm, u("查看附件"));
        EXPECT_EQ(script.messages(), QStringList{u("未有檔案上傳")});
    }
    EXPECT_TRUE(canView(204));
    probe::trigger(PCBoardForm, u("查看附件"));
    // Only notice 204's file has been opened so far. Notice 205 added nothing.
    ASSERT_EQ(openedFiles.size(), 1);
    EXPECT_EQ(openedFiles[0].name, u("講習課程表.txt"));
    EXPECT_EQ(openedFiles[0].contents, u("課程").toUtf8());

    // A name with folders in it stays in the private folder of temporary copies.
    EXPECT_TRUE(canView(207));
    probe::trigger(PCBoardForm, u("查看附件"));
    ASSERT_EQ(openedFiles.size(), 2);
    EXPECT_EQ(QFileInfo(openedFiles[1].path).absolutePath(), QFileInfo(openedFiles[0].path).absolutePath());
    EXPECT_EQ(openedFiles[1].contents, QByteArray("z"));
}
