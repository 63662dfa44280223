// The declarations window's decisions without a window: the list's condition texts, the
// acceptance period's first day, the actions a case allows, and the checks before filing.
#include <gtest/gtest.h>

#include <QDate>

#include "declarations/window/core/ccmfilingchecks.h"
#include "declarations/window/core/ccmlistrules.h"
#include "tests/support/utf8.h"

namespace {

// One row of the condition table: a label streamed on failure, the query handed to
// ccm::ListCondition, and the exact text it must return.
struct ConditionCase {
    const char *what;
    ccm::ListQuery query;
    const char *expected;
};

// The expected texts keep their exact spacing, including the double blank after AND before a name
// clause and the single leading blank when no status clause comes first. Changing a separator in
// ListCondition breaks these comparisons.
TEST(CcmListCondition, ExactTextsAsTheServerReceivesThem)
{
    // The period only shows in the text when the query's second member is true. The end date
    // 2026/12/10 becomes < '2026/12/11', so cases on the whole last day are included.
    const QDate from(2026, 11, 10), to(2026, 12, 10);
    const ConditionCase cases[] = {
        {"nothing given", {}, "M.IBSTATUS <> '已受理'"},
        {"ticked with a period and a name",
         {ccm::kAccepted, true, from, to, QStringLiteral("A"), {}},
         "M.IBSTATUS = '已受理' AND M.ADATE >= '2026/11/10' AND M.ADATE < '2026/12/11' AND  M.SBMNAME LIKE '%A%'"},
        {"ticked, the period alone",
         {ccm::kAccepted, true, from, to, {}, {}},
         "M.IBSTATUS = '已受理' AND M.ADATE >= '2026/11/10' AND M.ADATE < '2026/12/11'"},
        {"the name only lists every status",
         {ccm::kAccepted, false, from, to, QStringLiteral("A"), {}},
         " M.SBMNAME LIKE '%A%'"},
        {"name and address",
         {ccm::kAccepted, false, from, to, u("商行"), u("光復路")},
         " M.SBMNAME LIKE '%商行%' AND  M.SBMADDR LIKE '%光復路%'"},
        {"a quote is doubled",
         {ccm::kAccepted, false, from, to, QStringLiteral("O'Neil"), {}},
         " M.SBMNAME LIKE '%O''Neil%'"},
        {"a character whose second byte is a bracket stays whole",
         {ccm::kAccepted, false, from, to, u("臺北"), {}},
         " M.SBMNAME LIKE '%臺北%'"},
        {"a wildcard typed by the user is taken literally",
         {ccm::kAccepted, false, from, to, u("A_B"), {}},
         " M.SBMNAME LIKE '%A[_]B%'"},
    };
    // Every case runs even when an earlier one fails, and c.what names the failing row.
    for (const ConditionCase &c : cases)
        EXPECT_EQ(ccm::ListCondition(c.query).toStdString(), std::string(c.expected)) << c.what;
}

// The start of the acceptance period is the same day one month back, clamped to the end of the
// shorter month.
TEST(CcmListCondition, PeriodStartsOnTheSameDayOfThePreviousMonth)
{
    // For example, 2026/3/31 gives 2026/2/28 and the leap year 2028 gives 2/29. 2026/1/1 crosses
    // into December of the year before.
    const struct {
        QDate today, start;
    } cases[] = {
        {{2026, 12, 10}, {2026, 11, 10}}, {{2026, 3, 31}, {2026, 2, 28}}, {{2028, 3, 31}, {2028, 2, 29}},
        {{2026, 1, 1}, {2025, 12, 1}},    {{2026, 5, 31}, {2026, 4, 30}},
    };
    // The date is printed in ISO form so that a failure shows which day was wrong.
    for (const auto &c : cases)
        EXPECT_EQ(ccm::PeriodStart(c.today), c.start) << c.today.toString(Qt::ISODate).toStdString();
}

// The columns of ActionStates follow the comment below. A row whose first member is true stands
// for the empty list and must allow nothing, which is S{}.
TEST(CcmListActions, EnabledByStatusEmptyListAndManagerName)
{
    using S = ccm::ActionStates;
    // The same user is passed to ActionsFor on every row, so only the row's manager name decides
    // the cancel column.
    const QString user = u("王小明");
    // delete, copy, open, file, receipt, preview, history, cancel
    const struct {
        // Initialised as {empty list, status, manager name}.
        ccm::ListRow row;
        S states;
    } cases[] = {
        {{true, {}, {}}, S{}},
        {{false, ccm::kEditing, user}, S{true, true, true, true, false, true, true, false}},
        {{false, ccm::kReturned, user}, S{true, true, true, true, false, true, true, false}},
        {{false, ccm::kFiled, user}, S{false, true, true, false, false, false, true, true}},
        {{false, ccm::kSigning, user}, S{false, true, true, false, false, false, true, true}},
        {{false, ccm::kAccepted, user}, S{false, true, true, false, true, false, true, false}},
        // another manager's name: no cancel; a name the code page lacks compares as stored
        {{false, ccm::kFiled, u("王小華")}, S{false, true, true, false, false, false, true, false}},
        {{false, ccm::kFiled, u("王?")}, S{false, true, true, false, false, false, true, false}},
        // an unknown status allows deleting, nothing bound to a status
        {{false, u("已收件"), user}, S{true, true, true, false, false, false, true, false}},
    };
    // A failure prints the row's status and manager name, since several rows share a status.
    for (const auto &c : cases) {
        // Only the cancel column depends on whether the manager name matches the user. Compare the
        // kFiled rows for user and 王小華.
        const S got = ccm::ActionsFor(c.row, user);
        EXPECT_EQ(got, c.states) << c.row.status.toStdString() << " " << c.row.managerName.toStdString();
    }
    // The stored name of a manager whose name the code page lacks still cancels.
    EXPECT_TRUE(ccm::ActionsFor({false, ccm::kFiled, u("王?")}, u("王堃")).cancelFiling);
}

// Only leading and trailing blanks and control characters go. The inner space, the ideographic
// blank U+3000 and a null string pass through unchanged.
TEST(CcmFilingChecks, TrimmingTakesOnlyBlanksAndControlCharacters)
{
    EXPECT_EQ(ccm::TrimAnsiBlanks(u(" \t\r\n甲 乙\x01 ")), u("甲 乙"));
    EXPECT_EQ(ccm::TrimAnsiBlanks(u("　甲　")), u("　甲　")); // the ideographic blank is content
    EXPECT_EQ(ccm::TrimAnsiBlanks(QString()), QString());
}

// A case that passes every check, filed by "1234王小明".
ccm::FilingCase completeCase()
{
    // The user passed with this case is "1234王小明". Its digits match the end of MID and the rest
    // matches MNAME; the manager cases below change one or the other.
    ccm::FilingCase c;
    c.fields = {{"MNAME", u("王小明")},
                {"MCADDR", u("霽嶺市光復路1號")},
                {"MHADDR", u("霽嶺市光復路1號")},
                {"USELIC", u("使字第1號")},
                {"AREA", QStringLiteral("120.500")},
                {"USENAME", u("商店")},
                {"USEREAL", u("商店")},
                {"SBMNAME", u("霽光商行")},
                {"SBMADDR", u("霽嶺市光復路1號")},
                {"IYEAR", 2026},
                {"ISEQ", u("上半年")},
                {"BDATE", QDate(2026, 3, 1)},
                {"EDATE", QDate(2026, 3, 2)},
                {"STATUS", u("符合")},
                {"S103", QStringLiteral("A01")},
                {"MID", QStringLiteral("A123451234")}};
    // One page whose third member holds content, so no page message arises.
    c.pages = {{u("滅火器檢查表"), {}, QStringLiteral("1=Y")}};
    // Kind "31" satisfies the floor-plan check. The row that keeps only kind "21" gets the
    // floor-plan message.
    c.attachments = {{QStringLiteral("31"), u("平面圖")}};
    return c;
}

// The complete case must yield no messages at all. That lets each row below show exactly what its
// single change adds.
TEST(CcmFilingChecks, EachRuleItsMessageInOrder)
{
    const QString user = u("1234王小明");
    EXPECT_EQ(ccm::FilingProblems(completeCase(), user), QStringList());

    const struct {
        const char *what;
        // Edits a fresh copy of the complete case in place.
        std::function<void(ccm::FilingCase &)> change;
        QStringList messages;
    } cases[] = {
        {"area below one", [](auto &c) { c.fields["AREA"] = QStringLiteral("0.990"); }, {u("未輸入樓地板面積")}},
        {"area one", [](auto &c) { c.fields["AREA"] = QStringLiteral("1.000"); }, {}},
        {"year of the Republic", [](auto &c) { c.fields["IYEAR"] = 115; }, {u("未輸入正確申報年度(請使用西元年)")}},
        {"no start date", [](auto &c) { c.fields.remove("BDATE"); }, {u("未輸入檢修日期-起")}},
        {"a blank is a name", [](auto &c) { c.fields["SBMNAME"] = u(" "); }, {}},
        {"another manager", [](auto &c) { c.fields["MNAME"] = u("王小名"); }, {u("使用者必需是管理權人才可申報")}},
        {"the manager's name with a trailing blank",
         [](auto &c) { c.fields["MNAME"] = u("王小明 "); },
         {u("使用者必需是管理權人才可申報")}},
        {"a short ID number counts whole",
         [](auto &c) { c.fields["MID"] = QStringLiteral("234"); },
         {u("使用者必需是管理權人才可申報")}},
        {"pages of blanks and of nothing",
         [](auto &c) {
             // 甲表's blank-only third member gives a message named with its trimmed second member
             // "一樓". 乙表 has both members empty and is named alone. 丙表 has content and passes.
             c.pages = {{u("甲表"), u(" 一樓 "), u(" \r\n ")}, {u("乙表"), {}, {}}, {u("丙表"), {}, u("2=1")}};
         },
         {u("消防設備概要表:甲表一樓有內容未輸入"), u("消防設備概要表:乙表有內容未輸入")}},
        {"an attachment without kind",
         [](auto &c) {
             // A kind of one blank trims to nothing, so the attachment counts as having no kind.
             c.attachments << ccm::FilingAttachment{u(" "), u("照片")};
         },
         {u("附件照片未設定附件類別")}},
        {"no floor plan",
         [](auto &c) {
             // Replacing the list drops the kind "31" attachment while still leaving an
             // attachment, so only the floor-plan message appears.
             c.attachments = {{QStringLiteral("21"), u("照片")}};
         },
         {u("未有平面圖附件，請注意是否未請設定附件類別")}},
    };
    for (const auto &c : cases) {
        // Built anew for each row so that one change never leaks into the next.
        ccm::FilingCase filing = completeCase();
        c.change(filing);
        EXPECT_EQ(ccm::FilingProblems(filing, user), c.messages) << c.what;
    }
}

// An empty case draws every message once, in the fixed order the filing checks emit them.
TEST(CcmFilingChecks, AnEmptyCaseListsEveryMessageOnce)
{
    const QStringList expected = {u("未輸入管理權人"),
                                  u("未輸入管理權人通訊地址"),
                                  u("未輸入管理權人戶籍地址"),
                                  u("未輸入使用執照字號"),
                                  u("未輸入樓地板面積"),
                                  u("未輸入使用執照用途"),
                                  u("未輸入實際用途"),
                                  u("未輸入場所名稱"),
                                  u("未輸入場所地址"),
                                  u("未輸入正確申報年度(請使用西元年)"),
                                  u("未輸入申報期別"),
                                  u("未輸入檢修日期-起"),
                                  u("未輸入檢修日期-迄"),
                                  u("未輸入檢修結果"),
                                  u("未輸入申報分隊"),
                                  u("使用者必需是管理權人才可申報"),
                                  u("未有任何消防設備概要表"),
                                  u("未有任何附件上傳"),
                                  u("未有平面圖附件，請注意是否未請設定附件類別")};
    // {} is a FilingCase with no fields, pages or attachments.
    EXPECT_EQ(ccm::FilingProblems({}, u("1234王小明")), expected);
}

TEST(CcmFilingChecks, AManagerNameOutsideTheCodePageFiles)
{
    // The server stores "王?" for 王堃; the card login's ID keeps the character.
    ccm::FilingCase c = completeCase();
    // The stored name has a question mark in place of the character the code page lacks. The user
    // text that keeps the real character still matches it, while a different name after the same
    // digits does not.
    c.fields["MNAME"] = u("王?");
    EXPECT_EQ(ccm::FilingProblems(c, u("1234王堃")), QStringList());
    EXPECT_EQ(ccm::FilingProblems(c, u("1234王明")), QStringList{u("使用者必需是管理權人才可申報")});
}

} // namespace
