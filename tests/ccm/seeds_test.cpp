/*
 * Checks the demo data the server seeds into its database. Each sized text column must fit its
 * client field in code-page-950 bytes and survive conversion through that code page. Lookup
 * columns must hold no duplicates, and the two form catalogues must agree row for row. The postal
 * tables must carry the edge rows that the editor's address tests depend on. The last test builds
 * a server twice on one temporary database file to show that seeding a second time adds nothing.
 */
#include "ccmfixture.h"

#include <QTemporaryDir>
#include <set>

#include "platform/text/cp950.h"
#include "server/declarations/fixtures.h"

using namespace ccmtest;
namespace fixtures = fireserver::declarations;

namespace {

// Stored texts against the sizes of the client's fields (code-page-950 bytes), and the
// columns the client finds rows by, which must be unique.
struct SizedColumn {
    // A single-column SELECT; every row it returns is measured, and repeats are counted if
    // `unique` is set.
    const char *query;
    // Upper bound in cp950 bytes, where a Chinese character takes two, so a 40-byte name holds at
    // most 20 such characters.
    std::size_t bytes;
    // When true, a value met twice in the column fails the test.
    bool unique;
};

// A table may appear more than once with different limits. The district query leaves out the one
// district name that is longer than its field; ThePostalFixtureHoldsItsEdgeRows checks that row on
// its own.
const SizedColumn kColumns[] = {
    {"SELECT CCMNAME FROM ccm_code", 40, true},
    {"SELECT CCMNAME FROM ccm_code_ex", 40, true},
    {"SELECT CCMVER FROM ccm_code", 4, false},
    {"SELECT CCMATTSKIND FROM ccm_atts_kind", 2, true},
    {"SELECT CCMATTSKINDNAME FROM ccm_atts_kind", 10, true},
    {"SELECT S103 FROM ccm_station", 3, true},
    {"SELECT S103NAME FROM ccm_station", 10, true},
    {"SELECT TEL FROM ccm_station", 8, false},
    {"SELECT ADDR FROM ccm_station", 40, false},
    {"SELECT USERID FROM ccm_officer", 10, true},
    {"SELECT USERNAME FROM ccm_officer", 8, true},
    {"SELECT IBCOMPID FROM ccm_company", 8, true},
    {"SELECT IBCOMPNAME FROM ccm_company", 40, false},
    {"SELECT A1 FROM post_county", 6, true},
    {"SELECT A3 FROM post_street", 16, false},
    {"SELECT B3 FROM post_village", 8, false},
    // Districts: all within their field but one on purpose (below).
    {"SELECT A2 FROM post_district WHERE A2 <> '雲霧山鄉'", 6, false},
};

} // namespace

class SeedsTest : public CcmTest
{};

TEST_F(SeedsTest, NamesFitTheirFieldsAndAreUniqueWhereLookedUp)
{
    for (const SizedColumn &c : kColumns) {
        const auto values = rows(c.query);
        // An empty result would pass every check below without testing anything, so each query
        // must return at least one row.
        EXPECT_FALSE(values.empty()) << c.query;
        std::set<std::string> seen;
        for (const std::string &v : values) {
            EXPECT_LE(platform::cp950::byteLength(v), c.bytes) << c.query << ": " << v;
            // A character that cp950 cannot encode does not come back unchanged from fromUtf8
            // followed by toUtf8, so the round trip proves each value is representable.
            EXPECT_EQ(platform::cp950::toUtf8(platform::cp950::fromUtf8(v)), v) << v << " is not all in code page 950";
            if (c.unique) {
                // std::set::insert reports false in .second for a value already present, which
                // marks the duplicate.
                EXPECT_TRUE(seen.insert(v).second) << c.query << ": " << v << " twice";
            }
        }
    }
}

TEST_F(SeedsTest, BothCataloguesHoldTheSixtyOneFormsAndTheKindsBeginWithTheFiledDeclaration)
{
    // One string compares count, lowest id and highest id at once: 61 rows from 1 to 61.
    for (const char *table : {"ccm_code", "ccm_code_ex"}) {
        EXPECT_EQ(value(std::string("SELECT COUNT(*) || '|' || MIN(CCMCODEID) || '|' || MAX(CCMCODEID) FROM ") + table),
                  "61|1|61")
            << table;
    }
    // The join keeps only ids whose names are equal in both catalogues, so a count of 61 means
    // every form matches.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_code C JOIN ccm_code_ex E USING (CCMCODEID) WHERE C.CCMNAME = E.CCMNAME"),
              "61");
    EXPECT_EQ(value("SELECT CCMNAME FROM ccm_code WHERE CCMCODEID = 54"), "惰性氣體(　)滅火設備檢查表");
    // Each family's versions are told apart by their sub-order, in ascending number order.
    EXPECT_EQ(rows("SELECT CCMCODEID FROM ccm_code WHERE CCMDISP = 10 ORDER BY CCMSUBDISP"),
              (std::vector<std::string>{"1", "21", "53", "59"}));
    // The inner query lists each (CCMDISP, CCMSUBDISP) pair used by more than one form; zero such
    // pairs means the two columns order the catalogue without ties.
    EXPECT_EQ(value("SELECT COUNT(*) FROM (SELECT 1 FROM ccm_code GROUP BY CCMDISP, CCMSUBDISP HAVING COUNT(*) > 1)"),
              "0");

    // The kinds come from the server's declarations module rather than SQL; the editor tests
    // expect kind "00" on the attachment at sequence 0.
    const auto kinds = fixtures::attachmentKinds();
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front().code, "00");
    EXPECT_EQ(value("SELECT CCMATTSKINDNAME FROM ccm_atts_kind WHERE CCMATTSKIND = '31'"), "平面圖");
}

TEST_F(SeedsTest, ThePostalFixtureHoldsItsEdgeRows)
{
    // Ordering by rowid makes the first stored county the one compared, the same county the
    // address dialog lists first.
    EXPECT_EQ(value("SELECT A1 FROM post_county ORDER BY rowid"), "霽嶺市");
    EXPECT_EQ(value("SELECT COUNT(*) FROM post_district WHERE A1 = '霽嶺市'"), "6");
    EXPECT_EQ(value("SELECT COUNT(*) FROM post_county"), "4");
    EXPECT_EQ(value("SELECT COUNT(*) FROM post_district WHERE A2 = '東興區'"), "2") << "a district in two counties";
    // Four characters take 8 bytes here, more than the 6 allowed for districts, which is why
    // kColumns leaves this name out; its 5 streets must still be filed under the full name.
    EXPECT_EQ(platform::cp950::byteLength("雲霧山鄉"), 8u);
    EXPECT_EQ(value("SELECT COUNT(*) FROM post_street WHERE A1 = '嵐谷縣' AND A2 = '雲霧山鄉'"), "5");
    // length() of a BLOB counts the stored UTF-8 bytes: 24 bytes are 8 three-byte characters,
    // which take 16 bytes in cp950, exactly the street limit in kColumns.
    EXPECT_EQ(value("SELECT MAX(length(CAST(A3 AS BLOB))) FROM post_street"), "24")
        << "8 characters, 16 bytes in cp950";
    // Each character must occur somewhere in a district name; LIKE with % on both sides matches it
    // at any position.
    for (const char *c : {"北", "加", "包"})
        EXPECT_NE(value(std::string("SELECT COUNT(*) FROM post_district WHERE A2 LIKE '%") + c + "%'"), "0") << c;
    // HAVING keeps only the districts of 霽嶺市 with fewer than 5 or more than 10 streets, so a count
    // of zero puts every district within that range.
    EXPECT_EQ(value("SELECT COUNT(*) FROM (SELECT A2 FROM post_street WHERE A1 = '霽嶺市' GROUP BY A2 "
                    "HAVING COUNT(*) < 5 OR COUNT(*) > 10)"),
              "0");
}

TEST(SeedsRestart, AServerRestartedOnItsDatabaseAddsNothing)
{
    // A new temporary folder gives a database file that no earlier run has seeded.
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("fire.db")).toStdString();
    // Each call builds a server on the same path, seeds it and returns the table counts as one
    // string such as "ccm_code=61 ...". The server is destroyed when the lambda returns, so the
    // second call reopens the file the first one wrote.
    const auto counts = [&] {
        fireserver::Options options;
        options.database = path;
        fireserver::Server server(options);
        fireserver::declarations::Declarations declarations(server);
        declarations.seedDemo();
        const auto db = server.database().lock();
        std::string out;
        for (const char *table :
             {"ccm_code", "ccm_code_ex", "ccm_atts_kind", "ccm_station", "post_street", "post_village", "ccm_case",
              "ccm_page", "ccm_atts", "ccm_files", "ccm_notice", "ccm_history"}) {
            fireserver::Statement s(db, std::string("SELECT COUNT(*) FROM ") + table);
            s.step();
            out += std::string(table) + "=" + std::to_string(s.integer(0)) + " ";
        }
        return out;
    };
    const std::string first = counts();
    // The second seeding finds everything already stored and must leave every count as it was.
    EXPECT_EQ(counts(), first);
    // The trailing space in the search keeps a count such as "ccm_case=31" from matching.
    EXPECT_NE(first.find("ccm_case=3 "), std::string::npos) << first;
}
