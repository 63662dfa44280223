/*
 * Tests TBaseSQLGen and the free helpers beside it. Builder calls collect conditions, GenWhere
 * joins them with AND, and GenSQL puts select, joins, where, grouping and order together on
 * separate lines. Further tests cover LIKE escaping one character at a time, conditions held in
 * parameters, string and date formatting, and e-mail validation.
 */
#include <gtest/gtest.h>

#include <functional>

#include "library/data/sqlgen.h"
#include "platform/text/qt/cp950qt.h"
#include "tests/support/utf8.h"

namespace {

// One table row: a label for failure messages, the builder calls to apply, and the expected where
// text as UTF-8.
struct BuilderCase {
    const char *name;
    std::function<void(TBaseSQLGen &)> build;
    const char *where;
};

} // namespace

TEST(SqlGen, ConditionTexts)
{
    const BuilderCase cases[] = {
        {"list filter example",
         [](TBaseSQLGen &g) {
             g.WhereIn(QStringLiteral("M.CHMSTATUS"), u("已收件,已受理"));
             g.WhereBetweenDate(QStringLiteral("M.CHRDATE"), QDate(2024, 3, 1), QDate(2024, 3, 31));
             g.WhereLike(QStringLiteral("M.CHMNAME"), QStringLiteral("%T%"));
         },
         " M.CHMSTATUS IN ('已收件','已受理') AND M.CHRDATE >= '2024/03/01' AND M.CHRDATE < '2024/04/01' AND  "
         "M.CHMNAME LIKE '%T%'"},
        {"or block",
         [](TBaseSQLGen &g) {
             // Conditions between SQLBeginOR and SQLEndOR are joined by OR inside parentheses, and
             // the group joins the others by AND.
             g.Where(QStringLiteral("c1"));
             g.SQLBeginOR();
             g.Where(QStringLiteral("c2"));
             g.Where(QStringLiteral("c3"));
             g.SQLEndOR();
         },
         "c1 AND (c2 OR c3)"},
        {"or block first",
         [](TBaseSQLGen &g) {
             g.SQLBeginOR();
             g.WhereBetweenDate(QStringLiteral("F"), QDate(2024, 1, 1), QDate(2024, 1, 31));
             g.SQLEndOR();
         },
         "(F >= '2024/01/01' OR F < '2024/02/01')"},
        {"empty or block adds nothing",
         [](TBaseSQLGen &g) {
             g.Where(QStringLiteral("c1"));
             // A group with no conditions adds no empty parentheses.
             g.SQLBeginOR();
             g.SQLEndOR();
         },
         "c1"},
        {"open or block is not part of the text",
         [](TBaseSQLGen &g) {
             g.Where(QStringLiteral("c1"));
             // A group never closed is left out, so only c1 remains.
             g.SQLBeginOR();
             g.Where(QStringLiteral("c2"));
         },
         "c1"},
        {"nothing", [](TBaseSQLGen &) {}, ""},
        {"empty values add nothing",
         [](TBaseSQLGen &g) {
             // Empty texts and invalid dates are skipped rather than producing empty clauses.
             g.Where(QString());
             g.WhereIn(QStringLiteral("F"), QString());
             g.WhereLike(QStringLiteral("F"), QString());
             g.WhereBetweenDate(QStringLiteral("F"), QDate(), QDate());
         },
         ""},
        {"blank splits like a comma", [](TBaseSQLGen &g) { g.WhereIn(QStringLiteral("F"), QStringLiteral("a,b c")); },
         " F IN ('a','b','c')"},
        {"empty and trailing items", [](TBaseSQLGen &g) { g.WhereIn(QStringLiteral("F"), QStringLiteral(" a,,b,")); },
         " F IN ('a','','b','')"},
        {"quoted items",
         [](TBaseSQLGen &g) {
             // Double quotes keep commas inside an item, a doubled double quote stands for one,
             // and a single quote is doubled for SQL.
             g.WhereNotIn(QStringLiteral("F"), QStringLiteral("\"x, y\",\"say \"\"hi\"\"\",O'Neil"));
         },
         " F NOT IN ('x, y','say \"hi\"','O''Neil')"},
        {"bool",
         [](TBaseSQLGen &g) {
             g.WhereBool(QStringLiteral("A"), QStringLiteral("true"));
             g.WhereBool(QStringLiteral("B"), QStringLiteral("True"));
         },
         "B = 'Y'"},
        {"end date only, time of day dropped",
         [](TBaseSQLGen &g) {
             // 2024 is a leap year, so the day after 02/29 is 03/01.
             g.WhereBetweenDate(QStringLiteral("F"), QDateTime(), QDateTime(QDate(2024, 2, 29), QTime(18, 30)));
         },
         "F < '2024/03/01'"},
        {"like escapes brackets and underscore only",
         [](TBaseSQLGen &g) {
             // % stays a wildcard; _, [ and ] are each wrapped in brackets and the single quote is
             // doubled.
             g.WhereLike(QStringLiteral("F"), QStringLiteral("50%_off"));
             g.WhereNotLike(QStringLiteral("G"), QStringLiteral("[x]'s"));
         },
         " F LIKE '50%[_]off' AND  G NOT LIKE '[[]x[]]''s'"},
        {"like keeps Chinese characters whole",
         [](TBaseSQLGen &g) { g.WhereLike(QStringLiteral("M.CHMADDR"), u("%臺北市_區%")); },
         " M.CHMADDR LIKE '%臺北市[_]區%'"},
    };
    for (const auto &c : cases) {
        // A fresh generator per row, so conditions never carry over between cases.
        TBaseSQLGen gen;
        c.build(gen);
        EXPECT_EQ(gen.GenWhere(), u(c.where)) << c.name;
    }
}

TEST(SqlGen, LikeEscapingWorksPerCharacter)
{
    // 北 is A5 5F in code page 950: escaping its bytes would bracket the trail byte.
    const QByteArray bei = platform::cp950::encode(u("北"));
    ASSERT_EQ(bei.size(), 2);
    ASSERT_EQ(bei[1], '_');
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"臺北", "臺北"}, {"a_b[c]", "a[_]b[[]c[]]"}, {"100%", "100%"}, {"한", "?"}, // not in the code page
    };
    for (const auto &c : cases)
        EXPECT_EQ(EscapeLikeText(u(c.in)), u(c.out)) << c.in;
    // A global switch that turns escaping off; it is reset so later tests see the default.
    NoEscapeLike = true;
    EXPECT_EQ(EscapeLikeText(QStringLiteral("a_b")), QStringLiteral("a_b"));
    NoEscapeLike = false;
}

TEST(SqlGen, StatementsAndParameterConditions)
{
    TBaseSQLGen gen;
    gen.SetSelect(QStringLiteral("SELECT * FROM T M"));
    // With only a select set, GenSQL returns it unchanged.
    EXPECT_EQ(gen.GenSQL(), QStringLiteral("SELECT * FROM T M"));
    gen.Join(QStringLiteral("JOIN A ON A.K = M.K"));
    // OuterJoin adds the LEFT OUTER prefix; every part goes on its own line.
    gen.OuterJoin(QStringLiteral("JOIN B ON B.K = M.K"));
    gen.Where(QStringLiteral("M.X = 1"));
    gen.SetGroupBy(QStringLiteral("M.X"));
    gen.SetHaving(QStringLiteral("COUNT(*) > 1"));
    gen.SetOrderBy(QStringLiteral("M.X"));
    EXPECT_EQ(gen.GenSQL(),
              QStringLiteral("SELECT * FROM T M\nJOIN A ON A.K = M.K\nLEFT OUTER JOIN B ON B.K = M.K\n"
                             "WHERE\nM.X = 1\nGROUP BY M.X\nHAVING COUNT(*) > 1\nORDER BY M.X"));
    EXPECT_EQ(TBaseSQLGen::FieldWithAlias(QStringLiteral("M"), QStringLiteral("X")), QStringLiteral("M.X"));
    EXPECT_EQ(TBaseSQLGen::TableWithAlias(QStringLiteral("T"), QStringLiteral("M")), QStringLiteral("T M"));

    platform::data::Params params;
    TBaseSQLGen none;
    // With no parameters, false gives a condition that matches no rows and true gives none at all.
    none.AddParamWhere(params, false);
    EXPECT_EQ(none.GenWhere(), QStringLiteral("1 = 0"));
    TBaseSQLGen allowed;
    allowed.AddParamWhere(params, true);
    EXPECT_EQ(allowed.GenWhere(), QString());

    // The condition is stored as an unnamed parameter; the unnamed JOIN text added next goes to
    // Joins, not the where text.
    TBaseSQLGen::SetParamCondition(params, QStringLiteral("A = 1"));
    params.add(QString(), platform::data::ParamType::String, QStringLiteral("JOIN X ON X.K = M.K"));
    TBaseSQLGen fromParams;
    fromParams.AddParamWhere(params, false);
    EXPECT_EQ(fromParams.GenWhere(), QStringLiteral("A = 1"));
    EXPECT_EQ(fromParams.Joins, QStringList{QStringLiteral("JOIN X ON X.K = M.K")});
    TBaseSQLGen::SetParamCondition(params, QString());
    EXPECT_TRUE(params.isEmpty());
}

TEST(SqlGen, StringAndDateFunctions)
{
    EXPECT_EQ(IntToZeroPadStr(123, 6), QStringLiteral("000123"));
    // The sign is padded like a digit; a number longer than the width is kept whole.
    EXPECT_EQ(IntToZeroPadStr(-12, 5), QStringLiteral("00-12"));
    EXPECT_EQ(IntToZeroPadStr(1234567, 3), QStringLiteral("1234567"));
    // Width 8 with 2 decimals, padded with blanks on the left.
    EXPECT_EQ(FloatToFixedStr(8, 2, 3.14159), QStringLiteral("    3.14"));
    EXPECT_EQ(QuotedDateStr(QDate()), QStringLiteral("''"));
    EXPECT_EQ(QuotedDateStr(QDateTime(QDate(2024, 3, 5), QTime(23, 59))), QStringLiteral("'2024/03/05'"));
    EXPECT_EQ(DateToYMDStr(QDate()), QString());
    EXPECT_EQ(DateToYear(QDateTime(QDate(2026, 1, 2), QTime())), 2026);
    EXPECT_EQ(ToVerticalText(u("甲乙")), u("甲\n乙\n"));
    // Each character is followed by a newline, and parentheses become their vertical forms.
    EXPECT_EQ(ToVerticalText(u("(甲)")), u("︵\n甲\n︶\n"));
    EXPECT_EQ(ToVerticalText(QString()), QString());
    // Length is counted in code page bytes, where each Chinese character takes two: 3 bytes plus 2
    // blanks makes 5.
    EXPECT_EQ(PadRightAnsi(u("測a"), 5), u("測a  "));
    EXPECT_EQ(PadRightAnsi(QStringLiteral("abc"), 2), QStringLiteral("ab"));
    // A double-byte character that would be cut in half gives way to a blank: still exactly
    // nLen bytes, and never a "?".
    EXPECT_EQ(PadRightAnsi(u("a測試"), 4), u("a測 "));
    EXPECT_EQ(PadRightAnsi(u("測試"), 1), QStringLiteral(" "));
    EXPECT_EQ(PadRightAnsi(u("測試"), 0), QString());
    // Milliseconds are dropped from the local time.
    EXPECT_EQ(LocalNow().time().msec(), 0);
    TLocalDateTimeRec rec;
    LocalDateTimeRec(false, rec);
    EXPECT_EQ(rec.MilliSecond, 0);
    EXPECT_GE(rec.Year, 2024);
    EXPECT_EQ(SplitCommaText(QStringLiteral("   ")), QStringList());
}

TEST(SqlGen, EmailCheck)
{
    struct Case {
        const char *address;
        bool valid;
    } cases[] = {
        {"user@example.com", true},
        {"first.last@mail.example.com.tw", true},
        {"王小明 <wang@example.com.tw>", false}, // the display name allows ASCII only
        {"John Smith <john.smith@example.com>", true},
        {"\"quoted local\"@example.org", true},
        {"user@[192.168.0.1]", true},
        {"user@[256.1.1.1]", false},
        {"user@localhost", false},
        {"a..b@example.com", false},
        {".ab@example.com", false},
        {"user@-example.com", false},
        {"<user@example.com", false},
        {"", false},
    };
    // Pins the pattern's length and its two backticks so any change to it shows up here.
    EXPECT_EQ(EmailCheckPattern().size(), 365);
    EXPECT_EQ(EmailCheckPattern().count(u'`'), 2);
    for (const auto &c : cases)
        EXPECT_EQ(IsValidEmail(u(c.address)), c.valid) << c.address;
    EXPECT_TRUE(IsRegexMatch(QStringLiteral("abc123"), QStringLiteral("\\d+")));
    // A pattern that fails to compile gives false rather than an error.
    EXPECT_FALSE(IsRegexMatch(QStringLiteral("abc"), QStringLiteral("(unclosed")));
}
