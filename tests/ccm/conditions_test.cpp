/*
 * Tests that conditions on the case list, built with TBaseSQLGen as the case window builds them or
 * passed as raw text, pick the expected cases, that the list and the village set refuse text
 * outside their own condition columns, and that the postal lists answer their parameters. Each
 * test logs in as the owner, opens data sets on that session's connections and compares one column
 * read with `column`. The refusal test takes `dumpAll` and the village count before and after, so
 * a refused condition that still touched a row would show.
 */
#include "ccmfixture.h"

#include "declarations/data/postrm.h"
#include "library/data/sqlgen.h"
#include "platform/wire/errors.h"

using namespace ccmtest;

namespace {

// Walks the set from First to Eof, collecting the field as text in server order. It leaves the
// cursor past the last row, so a caller that needs a current row must move back, as the district
// check does with Last. An empty set gives an empty list.
QStringList column(TServerGenCDS &set, const char *field)
{
    QStringList out;
    for (set.First(); !set.Eof(); set.Next())
        out << set.FieldByName(QString::fromLatin1(field)).asString();
    return out;
}

} // namespace

class ConditionsTest : public CcmTest
{
protected:
    // The list as the case window reloads it: its condition built as the window builds it.
    QStringList listed(UserSession &s, const std::function<void(TBaseSQLGen &)> &build)
    {
        // A fresh generator for each call, so conditions from one reload never carry into the
        // next.
        TBaseSQLGen gen;
        build(gen);
        std::unique_ptr<TCCMListCDS> list(TBaseGenCDS::CreateByConnection<TCCMListCDS>(s.ccm.get()));
        // The generated WHERE text goes to the server as the list's SQL parameter; the server
        // checks it, as the refusal test shows.
        list->AddSqlParam(gen.GenWhere());
        list->Open();
        return column(*list, "SBMNAME");
    }
    // Sets the status to '申報中' in the table first, so that accept starts from that status, and
    // sets the department's clock to `when`, so the acceptance carries that moment in ADATE, which
    // the date range below filters on.
    void acceptAt(const QString &ccmid, const std::string &when)
    {
        sql("UPDATE ccm_case SET IBSTATUS = '申報中' WHERE CCMID = '" + ccmid.toStdString() + "'");
        department().setNow(when);
        department().accept(ccmid.toStdString());
    }
};

TEST_F(ConditionsTest, TheWindowsTextsSelectTheRightCases)
{
    // Accepted at the last minute of the period's last day, and at the first of the next.
    acceptAt(kEditingCase, "2026-12-10 23:59:59.999");
    // One millisecond past the period's last day, so this case must fall outside the range while
    // the one accepted just before stays in.
    acceptAt(kReturnedCase, "2026-12-11 00:00:00.000");
    // Puts the accepted case at midnight on the range's first day, to show the lower bound is
    // inclusive, and renames it so one name holds both '臺北' and an ASCII 'A' for the LIKE checks.
    sql("UPDATE ccm_case SET ADATE = '2026-11-10 00:00:00.000' WHERE CCMID = '" + kAcceptedCase.toStdString() + "'");
    sql("UPDATE ccm_case SET SBMNAME = '臺北A店' WHERE CCMID = '" + kAcceptedCase.toStdString() + "'");
    auto owner = login(kOwner);

    const auto accepted = [](TBaseSQLGen &g) {
        g.Where(QStringLiteral("M.IBSTATUS = '已受理'"));
        g.WhereBetweenDate(QStringLiteral("M.ADATE"), QDate(2026, 11, 10), QDate(2026, 12, 10));
    };
    // Both cases inside the bounds are listed and the returned case, past the upper bound, is not.
    EXPECT_EQ(listed(*owner, accepted), (QStringList{QStringLiteral("霽光商行"), QStringLiteral("臺北A店")}));
    EXPECT_EQ(listed(*owner,
                     [&](TBaseSQLGen &g) {
                         accepted(g);
                         // A second condition on the same generator is joined to the first, so
                         // only the renamed case matches both.
                         g.WhereLike(QStringLiteral("M.SBMNAME"), QStringLiteral("%臺北%"));
                     }),
              QStringList{QStringLiteral("臺北A店")});
    EXPECT_EQ(listed(*owner,
                     [&](TBaseSQLGen &g) {
                         accepted(g);
                         // An ASCII letter inside a mixed name matches as well.
                         g.WhereLike(QStringLiteral("M.SBMNAME"), QStringLiteral("%A%"));
                     }),
              QStringList{QStringLiteral("臺北A店")});
    // The test expects that these acceptances leave the owner no case in any other status.
    EXPECT_EQ(listed(*owner, [](TBaseSQLGen &g) { g.Where(QStringLiteral("M.IBSTATUS <> '已受理'")); }), QStringList{});
    // Addresses with 北 (its second byte in code page 950 is '_'), a quote in a name.
    sql("UPDATE ccm_case SET IBSTATUS = '編輯中', SBMNAME = 'O''Brien 店' WHERE CCMID = '" + kEditingCase.toStdString()
        + "'");
    // The returned case goes back to '已退件' so that two cases pass the status filter and the
    // address pattern alone must choose between them.
    sql("UPDATE ccm_case SET IBSTATUS = '已退件' WHERE CCMID = '" + kReturnedCase.toStdString() + "'");
    EXPECT_EQ(listed(*owner,
                     [](TBaseSQLGen &g) {
                         g.Where(QStringLiteral("M.IBSTATUS <> '已受理'"));
                         // Only one of the two non-accepted cases may match, so '北' must be
                         // compared as a whole character.
                         g.WhereLike(QStringLiteral("M.SBMADDR"), QStringLiteral("%北湖%"));
                     }),
              QStringList{QStringLiteral("北湖小吃店")});
    EXPECT_EQ(listed(*owner,
                     [](TBaseSQLGen &g) {
                         g.Where(QStringLiteral("M.IBSTATUS <> '已受理'"));
                         // The pattern carries a raw single quote; the expected match shows the
                         // generated condition keeps it as a literal quote inside the string.
                         g.WhereLike(QStringLiteral("M.SBMNAME"), QStringLiteral("%O'Brien%"));
                     }),
              QStringList{QStringLiteral("O'Brien 店")});
}

// The parser's refusals are the provider framework's; here, that the list takes exactly its
// declared condition columns and refuses a hostile fragment, and the villages theirs.
TEST_F(ConditionsTest, TheListsNameTheirConditionColumnsOnlyAndRefuseHostileFragments)
{
    auto owner = login(kOwner);
    // Snapshot of every declarations table before any condition is tried, compared at the end.
    const std::string before = dumpAll();
    const std::string villagesBefore = value("SELECT COUNT(*) FROM post_village");
    // Each of these names one of the list's condition columns; each must open without an error
    // whether or not a row matches, and rows are not checked.
    const char *named[] = {"M.USERCCMID = 'x'",
                           "M.CCMID = 'x'",
                           "M.IBSTATUS = 'x'",
                           "M.IYEAR = 1",
                           "M.ISEQ = 'x'",
                           "M.MNAME = 'x'",
                           "M.SBMNAME = 'x'",
                           "M.SBMADDR = 'x'",
                           "M.STATUS = 'x'",
                           "M.BUFLOOR = 1",
                           "M.BDFLOOR = 1",
                           "M.CCMFLOOR = 'x'",
                           "M.CDATE >= '2024/01/01'",
                           "M.ADATE >= '2024/01/01'",
                           "M.IBSUBUSERID = 'x'",
                           "M.IBUSERID = 'x'",
                           "M.IBCOMPID = 'x'",
                           "M.USERID = 'x'"};
    for (const char *f : named) {
        std::unique_ptr<TCCMListCDS> list(TBaseGenCDS::CreateByConnection<TCCMListCDS>(owner->ccm.get()));
        list->AddSqlParam(QString::fromUtf8(f));
        EXPECT_NO_THROW(list->Open()) << f;
    }
    // A statement separator after a valid condition, and comparisons on columns outside the list's
    // condition set.
    const char *fragments[] = {
        "M.IBSTATUS = '編輯中'; DROP TABLE ccm_case",
        "M.NOSUCH = 'x'",
        "M.OWNER = 'x'",
        "M.FMETHOD = 'x'",
        "M.IBRESULT = 'x'",
        "M.S103NAME = 'x'",
    };
    for (const char *f : fragments) {
        std::unique_ptr<TCCMListCDS> list(TBaseGenCDS::CreateByConnection<TCCMListCDS>(owner->ccm.get()));
        list->AddSqlParam(QString::fromUtf8(f));
        // Opening must throw: a successful open is recorded as a failure with its row count, and
        // the exception must be a ServerException of class EConditionRejected; any other exception
        // type escapes and fails the test.
        try {
            list->Open();
            ADD_FAILURE() << f << ": opened with " << list->RecordCount() << " rows";
        } catch (const platform::ServerException &e) {
            EXPECT_EQ(e.className(), "EConditionRejected") << f;
        }
    }
    // The village set must refuse each of these: an A1 comparison although A2 is taken later, an
    // OR that would match every row, a separator before a delete, and a bare column name with no
    // comparison. Only the exception type is checked.
    const char *postal[] = {"A1 = '霽嶺市'", "A2 = '雲岫區' OR 1 = 1", "B3 = '雲岫里'; DELETE FROM post_village", "A2"};
    for (const char *f : postal) {
        std::unique_ptr<TPostLiCDS> villages(TBaseGenCDS::CreateByConnection<TPostLiCDS>(owner->post.get()));
        villages->AddSqlParam(QString::fromUtf8(f));
        EXPECT_THROW(villages->Open(), platform::ServerException) << f;
    }
    // Nothing stored changed and no village row went, whatever was refused.
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(value("SELECT COUNT(*) FROM post_village"), villagesBefore);
}

TEST_F(ConditionsTest, PostalListsAnswerTheirParametersInFixtureOrder)
{
    auto s = login(kOwner);
    // Counties need no parameter; they are expected in fixture order.
    std::unique_ptr<TPost1CDS> counties(TBaseGenCDS::CreateByConnection<TPost1CDS>(s->post.get()));
    counties->Open();
    EXPECT_EQ(column(*counties, "A1"),
              (QStringList{QStringLiteral("霽嶺市"), QStringLiteral("澄江縣"), QStringLiteral("嵐谷縣"),
                           QStringLiteral("白沙市")}));

    std::unique_ptr<TPost2CDS> districts(TBaseGenCDS::CreateByConnection<TPost2CDS>(s->post.get()));
    districts->ParamA1->value = QStringLiteral("霽嶺市");
    districts->Open();
    EXPECT_EQ(column(*districts, "A2"),
              (QStringList{QStringLiteral("雲岫區"), QStringLiteral("北湖區"), QStringLiteral("加禾區"),
                           QStringLiteral("包山區"), QStringLiteral("東興區"), QStringLiteral("翠峰區")}));
    // Closed so that the reopen sends the new county.
    districts->Close();
    districts->ParamA1->value = QStringLiteral("嵐谷縣");
    districts->Open();
    EXPECT_EQ(column(*districts, "A2"),
              (QStringList{QStringLiteral("嵐谷鎮"), QStringLiteral("加賽鄉"), QStringLiteral("雲霧山鄉")}))
        << "the four-character district whole";
    // Leaves the current row on the last district, the four-character one, so its value as the
    // server sent it feeds the street query.
    districts->Last();

    // The client sends the county as typed and the district trimmed: the long district finds
    // its streets.
    std::unique_ptr<TPost3CDS> streets(TBaseGenCDS::CreateByConnection<TPost3CDS>(s->post.get()));
    streets->ParamA1->value = QStringLiteral("嵐谷縣");
    streets->ParamA2->value = districts->A2->asString();
    streets->Open();
    // The long district finds all five of its streets.
    EXPECT_EQ(column(*streets, "A3").size(), 5);
    streets->Close();
    streets->ParamA1->value = QStringLiteral("霽嶺市");
    streets->ParamA2->value = QStringLiteral("雲岫區");
    streets->Open();
    EXPECT_TRUE(column(*streets, "A3").contains(QStringLiteral("松濤湖濱北路二段")));

    // Villages by district name alone: a name two counties share lists both's.
    std::unique_ptr<TPostLiCDS> villages(TBaseGenCDS::CreateByConnection<TPostLiCDS>(s->post.get()));
    // Opened without any condition, this set answers no rows at all.
    villages->Open();
    EXPECT_TRUE(villages->IsEmpty()) << "no condition, no rows";
    villages->Close();
    // A district name alone, with no county, so every county with that district contributes.
    villages->AddSqlParam(QStringLiteral("A2 = '東興區'"));
    villages->Open();
    EXPECT_EQ(column(*villages, "B3"),
              (QStringList{QStringLiteral("東興里"), QStringLiteral("興隆里"), QStringLiteral("白沙里"),
                           QStringLiteral("海口里")}));
}
