/*
 * Tests how the department moves a filed case on: receive, accept, return and archive, and
 * refusing steps out of turn. The fixture files the editing demo case by setting its status with
 * SQL, then pins CDATE to a fixed time so that exact strings can be expected. Each test sets the
 * department's clock with setNow before a step and reads the results back with SQL.
 */
#include "ccmfixture.h"

using namespace ccmtest;
using fireserver::declarations::DepartmentError;

class DepartmentTest : public CcmTest
{
protected:
    // The editing demo case as the client files it.
    std::string fileEditingCase(const std::string &when = "2026-11-20 09:30:00.000")
    {
        const std::string id = kEditingCase.toStdString();
        sql("UPDATE ccm_case SET IBSTATUS = '申報中' WHERE CCMID = '" + id + "'");
        // Once the status is set, CDATE must already be filled; it is then overwritten with
        // `when`.
        EXPECT_NE(caseColumns(id, "CDATE"), "<null>") << "the server stamps the filing";
        sql("UPDATE ccm_case SET CDATE = '" + when + "' WHERE CCMID = '" + id + "'");
        return id;
    }
    // `columns` is spliced into the SELECT, so a caller can pass an expression such as `A || '|'
    // || B` and compare several columns as one string.
    std::string caseColumns(const std::string &id, const std::string &columns)
    {
        return value("SELECT " + columns + " FROM ccm_case WHERE CCMID = '" + id + "'");
    }
};

TEST_F(DepartmentTest, ReceiveAndAcceptEachLeaveANoticeToTheMillisecond)
{
    const std::string id = fileEditingCase();
    // The clock ends at .999, so a notice one millisecond later falls in the next second.
    department().setNow("2026-11-21 10:00:00.999");
    department().receive(id);
    EXPECT_EQ(caseColumns(id, "IBSTATUS"), "待簽章");
    department().accept(id, "符合規定", "F002");
    EXPECT_EQ(caseColumns(id, "IBSTATUS || '|' || ADATE || '|' || IBRESULT || '|' || USERID"),
              "已受理|2026-11-21 10:00:00.999|符合規定|F002");
    // Both changes came within one millisecond: the second notice takes the next one.
    EXPECT_EQ(
        rows("SELECT ADATE, IBSTATUS, RNDATE FROM ccm_notice WHERE CCMID = '" + id + "' ORDER BY ADATE"),
        (std::vector<std::string>{"2026-11-21 10:00:00.999|待簽章|<null>", "2026-11-21 10:00:01.000|已受理|<null>"}));
}

TEST_F(DepartmentTest, ReturnKeepsTheFilingInTheHistory)
{
    const std::string id = fileEditingCase("2026-11-20 09:30:00.000");
    department().setNow("2026-11-22 15:45:12.345");
    department().returnCase(id, "平面圖不清楚", "F002");
    EXPECT_EQ(caseColumns(id, "IBSTATUS || '|' || IBRESULT || '|' || CDATE"),
              "已退件|平面圖不清楚|2026-11-20 09:30:00.000");
    // SENDDATE keeps the filing time that fileEditingCase pinned, and BACKDATE is the clock set
    // above.
    EXPECT_EQ(rows("SELECT BACKDATE, SENDDATE, BACKUSER, BACKMEMO FROM ccm_history WHERE CCMID = '" + id + "'"),
              std::vector<std::string>{"2026-11-22 15:45:12.345|2026-11-20 09:30:00.000|林科員|平面圖不清楚"});
    EXPECT_EQ(value("SELECT IBSTATUS FROM ccm_notice WHERE CCMID = '" + id + "'"), "已退件");
}

TEST_F(DepartmentTest, StepsOutOfTurnAreRefusedAndChangeNothing)
{
    const std::string editing = kEditingCase.toStdString();
    const std::string accepted = kAcceptedCase.toStdString();
    // Every refused call below, including one for an unknown key and one for archiving a case that
    // is not accepted, must leave this dump unchanged.
    const std::string before = dumpAll();
    EXPECT_THROW(department().receive(editing), DepartmentError);
    EXPECT_THROW(department().accept(editing), DepartmentError);
    EXPECT_THROW(department().returnCase(accepted, "x"), DepartmentError);
    EXPECT_THROW(department().receive("{00000000-0000-0000-0000-000000000000}"), DepartmentError);
    EXPECT_THROW(department().archive(editing), DepartmentError);
    EXPECT_EQ(dumpAll(), before);
}

TEST_F(DepartmentTest, ArchivingMovesTheAcceptedCasesFiles)
{
    const std::string id = kAcceptedCase.toStdString();
    const std::string files = "SELECT CCMGUID, length(CCMFILE) FROM %s WHERE CCMGUID IN "
                              "(SELECT CCMATTSID FROM ccm_atts WHERE CCMID = '"
        + id + "') ORDER BY CCMGUID";
    // Runs the same query against either table, so rows taken before and after archiving compare
    // directly, keys and file lengths alike.
    const auto table = [&](const char *name) {
        std::string q = files;
        q.replace(q.find("%s"), 2, name);
        return rows(q);
    };
    const auto stored = table("ccm_files");
    // Checked first so that two empty results cannot make the comparisons below pass.
    ASSERT_EQ(stored.size(), 3u);
    department().archive(id);
    EXPECT_EQ(table("ccm_files"), std::vector<std::string>{});
    EXPECT_EQ(table("ccm_files_archive"), stored);
    EXPECT_EQ(caseColumns(id, "ISHISTORY"), "1");
}
