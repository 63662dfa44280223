// Condition texts as the list windows build them, opened through the server's parser, and
// hostile texts that the parser must refuse without running anything.
#include <QDate>

#include "fixture.h"
#include "library/data/sqlgen.h"
#include "platform/wire/errors.h"
#include "tests/support/utf8.h"

using testmodule::TCaseListCDS;

namespace {

// One row of the table: a name for the trace, a step that adds conditions to the set, and the case
// IDs expected in the order returned.
struct BuilderCase {
    const char *name;
    std::function<void(TCaseListCDS &)> fill;
    QStringList expected;
};

// Builds the clauses in a fresh generator and hands the whole WHERE text to the set as a single
// fragment.
void gen(TCaseListCDS &set, const std::function<void(TBaseSQLGen &)> &build)
{
    TBaseSQLGen g;
    build(g);
    set.AddSqlParam(g.GenWhere());
}

// The first and last day of one month, bounding the date cases.
const QDate kMarch1(2024, 3, 1), kMarch31(2024, 3, 31);

} // namespace

TEST_F(ProviderTest, BuilderConditionsSelectTheRowsTheySay)
{
    const std::vector<BuilderCase> cases = {
        {"WhereIn", [](auto &s) { gen(s, [](auto &g) { g.WhereIn("M.STATUS", "已收件,已受理"); }); }, {"C2", "C3"}},
        {"WhereNotIn",
         [](auto &s) { gen(s, [](auto &g) { g.WhereNotIn("M.STATUS", "已收件 已受理"); }); },
         {"C1", "C4", "C5"}},
        {"WhereLike keeps % and escapes _",
         [](auto &s) { gen(s, [](auto &g) { g.WhereLike("M.CASENAME", "50%_off%"); }); },
         {"C2"}},
        {"WhereLike escapes brackets",
         [](auto &s) { gen(s, [](auto &g) { g.WhereLike("M.CASENAME", "[x]%"); }); },
         {"C3"}},
        {"WhereLike doubles quotes",
         [](auto &s) { gen(s, [](auto &g) { g.WhereLike("M.CASENAME", "O'Brien%"); }); },
         {"C5"}},
        {"WhereLike of a text holding JOIN",
         [](auto &s) { gen(s, [](auto &g) { g.WhereLike("M.CASENAME", "%JOIN %"); }); },
         {}},
        {"WhereNotLike",
         [](auto &s) { gen(s, [](auto &g) { g.WhereNotLike("M.CASENAME", "%消防%"); }); },
         {"C2", "C3", "C4", "C5"}},
        {"WhereBool", [](auto &s) { gen(s, [](auto &g) { g.WhereBool("M.FLAG", "True"); }); }, {"C1"}},
        {"WhereBetweenDate takes the whole last day",
         [](auto &s) { gen(s, [](auto &g) { g.WhereBetweenDate("M.ADATE", kMarch1, kMarch31); }); },
         {"C1", "C2"}},
        {"OR block",
         [](auto &s) {
             gen(s, [](auto &g) {
                 g.Where("M.FLOORS > 1");
                 // The begin and end calls group the two WhereIn clauses into one OR, which is
                 // joined by AND to the floors test. That leaves C1 and C2.
                 g.SQLBeginOR();
                 g.WhereIn("M.STATUS", "已收件");
                 g.WhereIn("M.STATUS", "編輯中");
                 g.SQLEndOR();
             });
         },
         {"C1", "C2"}},
        {"several conditions with the doubled blank",
         [](auto &s) {
             gen(s, [](auto &g) {
                 // Three conditions are joined by AND, narrowing the rows to C1 alone.
                 g.WhereIn("M.STATUS", "已收件,編輯中");
                 g.WhereBetweenDate("M.ADATE", kMarch1, kMarch31);
                 g.WhereLike("M.CASENAME", "%台北%");
             });
         },
         {"C1"}},
        {"AddSQLInLike", [](auto &s) { s.AddSQLInLike("M.CASENAME", "台北,O'Brien"); }, {"C1", "C5"}},
        {"AddSQLWhereLike", [](auto &s) { s.AddSQLWhereLike("M.CASENAME", "%_off%"); }, {"C2"}},
        {"QueryBetweenDate as two fragments",
         [](auto &s) { s.QueryBetweenDate("M.ADATE", QDateTime(kMarch1, {}), QDateTime(kMarch31, {})); },
         {"C1", "C2"}},
        {"empty date bounds compare below every date",
         [](auto &s) { s.AddSqlParam("(M.STATUS <> '已受理' OR (M.ADATE >= '' AND M.ADATE < ''))"); },
         {"C1", "C2", "C4", "C5"}},
        {"bare column, numbers, decimals", [](auto &s) { s.AddSqlParam("FLOORS <= 3 AND AREA > 1"); }, {"C1", "C5"}},
        {"lower-case keywords", [](auto &s) { s.AddSqlParam("m.status in ('申請中') or m.flag = 'N'"); }, {"C2", "C4"}},
        {"no condition: no rows", [](auto &) {}, {}},
    };
    auto a = login("A1");
    auto *list = TBaseGenCDS::CreateByConnection<TCaseListCDS>(a->connection.get());
    for (const BuilderCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Closing and clearing the parameters before each case keeps fragments from piling up
        // across cases.
        list->Close();
        list->Params().clear();
        c.fill(*list);
        // ASSERT stops the loop at the first case whose condition the server refuses.
        ASSERT_NO_THROW(list->Open());
        EXPECT_EQ(column(*list, "CASEID"), c.expected);
    }
}

TEST_F(ProviderTest, HostileFragmentsAreRefusedAndRunNothing)
{
    // 40 nested parentheses, past the 16 allowed in the limits test below.
    const std::string deep = std::string(40, '(') + "M.STATUS = 'a'" + std::string(40, ')');
    // 600 IN items, past the limit of 500.
    std::string manyItems = "M.STATUS IN ('0'";
    for (int i = 1; i < 600; ++i)
        manyItems += ",'" + std::to_string(i) + "'";
    manyItems += ")";
    // Each text must be refused whether it injects statements, comments or subqueries, names
    // unknown or disallowed columns, has bad syntax or bad literals, or exceeds a limit.
    const std::vector<std::string> hostile = {
        "M.STATUS = 'a'; DELETE FROM cases",
        "M.STATUS = 'a' -- comment",
        "M.STATUS = 'a' /* comment */",
        "1 = 1",
        "M.CASENAME LIKE 'x' OR 1 = 1",
        "M.OWNER = 'B1'",
        "M.STATUS = (SELECT STATUS FROM cases)",
        "lower(M.STATUS) = 'a'",
        "M.STATUS = char(65)",
        "M.STATUS = 'unbalanced",
        "(M.STATUS = 'a'",
        "M.STATUS = 'a')",
        " LEFT JOIN squads S ON 1 = 1",
        "M.STATUS = 'a' JOIN files F ON 1 = 1",
        "S.S203NAME = '第一分隊'",
        "M.NOSUCH = 'a'",
        "M.STATUS IN ()",
        "M.CASENAME LIKE '[ab]'",
        "M.ADATE >= '2024-13'",
        "M.ADATE >= '2024/13/45'",
        "M.MEMO = 'a'",
        "M.FLOORS = 'three'",
        "M.STATUS = 'a' UNION SELECT CASEID FROM cases",
        "M.STATUS = \"a\"",
        "M.STATUS IS NULL",
        "   ",
        deep,
        manyItems,
        "M.CASENAME = '" + std::string(5000, 'x') + "'",
    };
    auto a = login("A1");
    auto *list = TBaseGenCDS::CreateByConnection<TCaseListCDS>(a->connection.get());
    const std::string before = dumpAll();
    for (const std::string &text : hostile) {
        SCOPED_TRACE(text.substr(0, 80));
        list->Close();
        list->Params().clear();
        list->AddSqlParam(QString::fromStdString(text));
        list->AddSqlParam(QStringLiteral("M.STATUS = '編輯中'")); // a good fragment beside it runs neither
        // Opening must throw a ServerException of class EConditionRejected whose message carries
        // the fixed wording. Opening at all is a failure.
        try {
            list->Open();
            ADD_FAILURE() << "opened";
        } catch (const platform::ServerException &e) {
            EXPECT_EQ(e.className(), "EConditionRejected");
            EXPECT_NE(std::string(e.what()).find("查詢條件不正確"), std::string::npos) << e.what();
        }
        // A refused open leaves the set closed.
        EXPECT_FALSE(list->Active());
    }
    // No refused text may have changed the database.
    EXPECT_EQ(dumpAll(), before);
}

TEST_F(ProviderTest, AConditionMayReachEachLimitButNotPassIt)
{
    // Builds an IN list with the given number of items, 0 to items minus 1.
    const auto inList = [](int items) {
        QStringList numbers;
        for (int i = 0; i < items; ++i)
            numbers << QString::number(i);
        return u("M.FLOORS IN (") + numbers.join(u',') + u(")");
    };
    const QString like = u("M.CASENAME LIKE '");
    // Exactly 4000 characters: the prefix, then enough x's, then the closing quote, which together
    // make 4000.
    const QString longest = like + QString(4000 - like.size() - 1, u'x') + u("'");
    const struct {
        const char *what;
        QStringList fragments;
        bool refused;
    } cases[] = {
        {"16 parentheses", {QString(16, u'(') + u("M.FLOORS = 1") + QString(16, u')')}, false},
        {"17 parentheses", {QString(17, u'(') + u("M.FLOORS = 1") + QString(17, u')')}, true},
        {"500 IN items", {inList(500)}, false},
        {"501 IN items", {inList(501)}, true},
        {"4 000 characters", {longest}, false},
        {"4 001 characters", {longest + u(" ")}, true},
        {"32 fragments", QStringList(32, u("M.FLOORS >= 0")), false},
        {"33 fragments", QStringList(33, u("M.FLOORS >= 0")), true},
    };
    auto a = login("A1");
    auto *list = TBaseGenCDS::CreateByConnection<TCaseListCDS>(a->connection.get());
    const std::string before = dumpAll();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        list->Close();
        list->Params().clear();
        for (const QString &f : c.fragments)
            list->AddSqlParam(f);
        // Each limit itself is accepted; one step past it must be refused.
        if (!c.refused) {
            EXPECT_NO_THROW(list->Open());
            continue;
        }
        try {
            list->Open();
            ADD_FAILURE() << "opened";
        } catch (const platform::ServerException &e) {
            EXPECT_EQ(e.className(), "EConditionRejected");
        }
        EXPECT_FALSE(list->Active());
    }
    EXPECT_EQ(dumpAll(), before);
}

// Each new condition is a new query text; the server keeps the texts it prepared, but only
// so many, however many a client sends, and a kept one answers with the new values.
TEST_F(ProviderTest, EverNewConditionsKeepTheServersPreparedQueriesBounded)
{
    auto a = login("A1");
    auto *list = TBaseGenCDS::CreateByConnection<TCaseListCDS>(a->connection.get());
    // A1's cases by floors: C3 1, C5 2, C1 3, C2 10, C4 none.
    const auto floorsBelow = [&](int n) {
        QStringList numbers;
        for (int i = 0; i < n; ++i)
            numbers << QString::number(i);
        list->Close();
        list->Params().clear();
        list->AddSqlParam(u("M.FLOORS IN (") + numbers.join(u',') + u(")"));
        list->Open();
        QStringList ids = column(*list, "CASEID");
        ids.sort();
        return ids;
    };
    // C4 has no floors, so it never appears in any of these lists.
    const auto expected = [](int n) {
        QStringList ids;
        for (const auto &[id, floors] : {std::pair{"C1", 3}, {"C2", 10}, {"C3", 1}, {"C5", 2}}) {
            if (floors < n)
                ids << QString::fromLatin1(id);
        }
        return ids;
    };
    // Counts the statements the server keeps prepared, read under the database lock.
    const auto kept = [&] {
        const auto locked = server.database().lock();
        return server.database().keptStatements();
    };
    floorsBelow(1);
    const std::size_t first = kept();
    // Twice kRecent plus 20 new texts push the count well past its bound.
    const int texts = 2 * int(fireserver::Database::kRecent) + 20;
    for (int n = 1; n <= texts; ++n) {
        EXPECT_EQ(floorsBelow(n), expected(n)) << n;
        // The same text sent again must give the same answer.
        EXPECT_EQ(floorsBelow(n), expected(n)) << n << ", again";
        // However many texts arrive, the count stays within kRecent of the first count.
        ASSERT_LE(kept(), first + fireserver::Database::kRecent) << n;
    }
    // An early text, sent again after many newer ones, must still give C3 and C5.
    EXPECT_EQ(floorsBelow(3), expected(3)) << "a text prepared again";
}
