// The declared rules of the provider framework, checked on the server's own open and apply
// (the packets as the client encodes them): bound parameters, guards inside the apply's
// transaction, columns only the server writes, cascades, owner scope through another table,
// the refusal knob and the orphan sweep.
#include <gtest/gtest.h>

#include "fireserver/providers/module.h"
#include "fireserver/server.h"
#include "platform/remote/providerclient.h"
#include "support/serverfixture.h"
#include "support/utf8.h"

using namespace fireserver::providers;
using platform::data::DeltaOp;
using platform::data::DeltaRow;
using platform::data::ParamData;
using platform::data::ParamType;
using platform::data::WireValue;

namespace {

// Cases E and R are editable (編輯中, 已退件), S is submitted and X belongs to user B. Items E1, S1 and
// X1 each have a contents row, and E1 also has an archived one. N2 is the only notice with TOP
// '1', and the four NDATEs sit on the edges of March.
constexpr const char *kSchema = R"(
CREATE TABLE cases (CASEID TEXT PRIMARY KEY, STATUS TEXT, NAME TEXT, RDATE TEXT, OWNER TEXT NOT NULL);
CREATE TABLE items (ITEMID TEXT PRIMARY KEY, CASEID TEXT NOT NULL, NAME TEXT);
CREATE TABLE contents (ITEMID TEXT PRIMARY KEY, DATA BLOB, OWNER TEXT NOT NULL,
                       STOREDAT TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE archived (ITEMID TEXT PRIMARY KEY, DATA BLOB);
CREATE TABLE records (CASEID TEXT PRIMARY KEY, NO INTEGER);
CREATE TABLE notices (NID TEXT PRIMARY KEY, NDATE TEXT, TOP TEXT);
INSERT INTO cases VALUES ('E', '編輯中', 'a', NULL, 'A'), ('R', '已退件', 'b', NULL, 'A'),
                         ('S', '申請中', 'c', '2024-03-01 10:00:00.000', 'A'), ('X', '編輯中', 'x', NULL, 'B');
INSERT INTO items VALUES ('E1', 'E', 'e1'), ('S1', 'S', 's1'), ('X1', 'X', 'x1');
INSERT INTO contents (ITEMID, DATA, OWNER) VALUES ('E1', X'0102', 'A'), ('S1', X'03', 'A'), ('X1', X'04', 'B');
INSERT INTO archived VALUES ('E1', X'0506');
INSERT INTO records VALUES ('S', 7), ('X', 8);
INSERT INTO notices VALUES ('N1', '2024-02-29 23:59:59.999', '0'), ('N2', '2024-03-01 00:00:00.000', '1'),
                           ('N3', '2024-03-31 23:59:00.000', '0'), ('N4', '2024-04-01 00:00:00.000', '0');
)";

// Builds a column from a name, a type (String unless given) and a size (0 unless given); the other
// fields keep Column's defaults.
Column col(const char *name, ColumnType type = ColumnType::String, int size = 0)
{
    Column c;
    c.name = name;
    c.type = type;
    c.size = size;
    return c;
}

TableSet caseTable()
{
    TableSet t;
    t.table = "cases";
    Column rdate = col("RDATE", ColumnType::TimeStamp);
    // RDATE is not writable: an apply that carries any value other than the stored one is refused.
    rdate.writable = false;
    t.columns = {col("CASEID", ColumnType::String, 38), col("STATUS", ColumnType::String, 6),
                 col("NAME", ColumnType::String, 20), rdate, col("OWNER", ColumnType::String, 12)};
    t.key = {"CASEID"};
    // OWNER is the owner column: the tests expect open to show only the session user's rows, and
    // writes to store the session user whatever the delta says.
    t.ownerColumn = "OWNER";
    return t;
}

// Each item cascades into its contents and archived rows, matched ITEMID to ITEMID, with nothing
// further beneath.
const Cascade kItemContents{"contents", {{"ITEMID", "ITEMID"}}, {}};
const Cascade kItemArchive{"archived", {{"ITEMID", "ITEMID"}}, {}};

// Changes only while the case is stored "編輯中" or "已退件"; new cases start "編輯中"; the
// status may move to "申請中" only.
std::optional<std::string> statusGuard(const GuardCheck &c)
{
    const auto editable = [](const std::string &s) { return s == "編輯中" || s == "已退件"; };
    // An empty set name means the root case row itself; otherwise the row is a nested one and only
    // the case's stored status counts.
    if (c.set.empty()) {
        if (c.change == Change::Insert)
            return c.after.text("STATUS") == "編輯中" ? std::nullopt : std::optional<std::string>("新案件須為編輯中");
        // Updates and deletes are judged by the row as stored before the change, so S, stored as
        // 申請中, is refused any change.
        if (!editable(c.before->text("STATUS")))
            return "案件已送出";
        // An unchanged status passes, and a change passes only to 申請中: R moving from 已退件 to 申請中 is
        // written, while E moving to 已受理 is refused.
        if (c.after.text("STATUS") != c.before->text("STATUS") && c.after.text("STATUS") != "申請中")
            return "單況只能改為申請中";
        return std::nullopt;
    }
    // Without a stored root row there is nothing to judge, so the nested row passes this check.
    if (c.rootBefore && !editable(c.rootBefore->text("STATUS")))
        return "案件已送出";
    return std::nullopt;
}

class FrameworkTest : public servertest::ServerTest
{
protected:
    FrameworkTest() : module(server, "IRuleRM")
    {
        // The tables and rows are created first, so every test starts from kSchema's state.
        sql(kSchema);

        fireserver::providers::Provider list{"pList", caseTable(), {}, true};
        list.root.columns[1].condition = true;
        // Deleting a case through pList also removes its items, their contents and archived rows
        // through kItemContents and kItemArchive, and its records row.
        list.root.cascades = {{"items", {{"CASEID", "CASEID"}}, {kItemContents, kItemArchive}},
                              {"records", {{"CASEID", "CASEID"}}, {}}};
        list.guard = statusGuard;
        module.add(list);

        fireserver::providers::Provider one{"pCase", caseTable(), {{"CASEID", "CASEID"}}, false};
        NestedSet items;
        items.name = "qItems";
        items.link = {{"CASEID", "CASEID"}};
        items.set.table = "items";
        items.set.columns = {col("ITEMID", ColumnType::String, 38), col("CASEID", ColumnType::String, 38),
                             col("NAME", ColumnType::String, 20)};
        items.set.key = {"ITEMID"};
        items.set.cascades = {kItemContents, kItemArchive};
        one.root.nested = {items};
        // Logs each guard call as set:change:written count:stored root status>root status after,
        // then leaves the decision to statusGuard. NestedRowsAreGuardedByTheirCasesStoredStatus
        // compares this log.
        one.guard = [this](const GuardCheck &c) {
            seen.push_back(c.set + ":" + std::to_string(int(c.change)) + ":" + std::to_string(c.written.size()) + ":"
                           + (c.rootBefore ? c.rootBefore->text("STATUS") : "-") + ">" + c.rootAfter.text("STATUS"));
            return statusGuard(c);
        };
        module.add(one);

        TableSet contents;
        contents.table = "contents";
        contents.columns = {col("ITEMID", ColumnType::String, 38), col("DATA", ColumnType::Blob)};
        contents.key = {"ITEMID"};
        contents.ownerColumn = "OWNER";
        // Contents can only be inserted through pContents, because update and delete are switched
        // off.
        contents.update = contents.remove = false;
        module.add(fireserver::providers::Provider{"pContents", contents, {{"ITEMID", "ITEMID"}}, false});
        // A contents row whose ITEMID matches no items row is an orphan, aged by its STOREDAT,
        // which the table fills with the current time on insert.
        module.addOrphanRule({"contents", "ITEMID", "items", "ITEMID", "STOREDAT"});

        TableSet records;
        records.table = "records";
        records.columns = {col("CASEID", ColumnType::String, 38), col("NO", ColumnType::Integer)};
        records.key = {"CASEID"};
        // Records have no owner column, so ownership goes through the case: the ? takes the
        // session user and M is the records row.
        records.ownerScope = "M.CASEID IN (SELECT C.CASEID FROM cases C WHERE C.OWNER = ?)";
        // Insert, update and delete are all off, so pRecord can only be opened.
        records.insert = records.update = records.remove = false;
        module.add(fireserver::providers::Provider{"pRecord", records, {{"CASEID", "CASEID"}}, false});

        TableSet notices;
        notices.table = "notices";
        notices.columns = {col("NID", ColumnType::String, 38), col("NDATE", ColumnType::TimeStamp),
                           col("TOP", ColumnType::Bcd)};
        notices.key = {"NID"};
        // TOP is compared as a number, which puts pinned notices first and then the newest first.
        notices.orderBy = "CAST(M.TOP AS INTEGER) DESC, M.NDATE DESC";
        // BDATE bounds NDATE from below, inclusive, and EDATE bounds it from above, exclusive; a
        // null bound leaves its side open.
        module.add(fireserver::providers::Provider{
            "pNotices", notices, {{"BDATE", "NDATE", Match::AtLeast}, {"EDATE", "NDATE", Match::Below}}, false});
    }

    // Encodes the parameters as the client does and decodes the answer, so each call goes through
    // the same packets a real one would. The user defaults to A.
    platform::data::OpenResult open(const std::string &provider, const std::vector<ParamData> &params,
                                    const std::string &user = "A")
    {
        return platform::remote::decodeOpenResult(
            module.open(user, provider, platform::remote::encodeOpenParams(params)));
    }

    // The delta is likewise encoded as the client would send it.
    platform::data::ApplyResult apply(const std::string &provider, const std::vector<DeltaRow> &delta,
                                      const std::string &user = "A")
    {
        return platform::remote::decodeApplyResult(
            module.apply(user, provider, 0, platform::remote::encodeDelta(delta)));
    }

    // Every table as text: to show that a refused apply wrote nothing.
    std::string dump() { return ServerTest::dump({"cases", "items", "contents", "archived", "records"}); }

    DataModule module;
    // The guard calls pCase made, in the order the apply made them.
    std::vector<std::string> seen;
};

// Builds a delta row on cases keyed by CASEID. An insert drops the key, so the row is known only
// by its values and the key argument is ignored.
DeltaRow change(int id, DeltaOp op, const char *key, std::vector<std::pair<QString, WireValue>> values = {})
{
    DeltaRow d;
    d.id = id;
    d.op = op;
    d.key = {{QStringLiteral("CASEID"), QString::fromUtf8(key)}};
    if (op == DeltaOp::Insert)
        d.key.clear();
    d.values = std::move(values);
    return d;
}

// Builds a delta row on items. An insert moves ITEMID from the key into the values, and a given
// name is added as NAME.
DeltaRow item(int id, DeltaOp op, const char *itemId, const char *name = nullptr)
{
    DeltaRow d;
    d.id = id;
    d.op = op;
    d.key = {{QStringLiteral("ITEMID"), QString::fromUtf8(itemId)}};
    if (op == DeltaOp::Insert) {
        d.key.clear();
        d.values = {{QStringLiteral("ITEMID"), QString::fromUtf8(itemId)}};
    }
    if (name)
        d.values.emplace_back(QStringLiteral("NAME"), QString::fromUtf8(name));
    return d;
}

} // namespace

TEST_F(FrameworkTest, BoundParametersAreAHalfOpenRangeAndANullBoundIsOpen)
{
    // A null text gives a null wire value, which leaves that side of the range unbounded.
    const auto dt = [](const char *text) -> WireValue {
        return text ? WireValue(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate)) : WireValue();
    };
    // Worked bounds: March 1 to April 1 takes N2 at exactly 00:00 but not N4 at exactly April 1. A
    // second before March 1 takes N1 at 23:59:59.999 but not N2. A lower bound after the upper one
    // matches nothing.
    const struct {
        const char *from, *to;
        std::vector<const char *> ids;
    } cases[] = {
        {"2024-03-01T00:00:00", "2024-04-01T00:00:00", {"N2", "N3"}}, // pinned first, then newest first
        {"2024-02-29T23:59:59", "2024-03-01T00:00:00", {"N1"}},
        {nullptr, "2024-03-01T00:00:00", {"N1"}},
        {"2024-03-31T23:59:00", nullptr, {"N4", "N3"}},
        {nullptr, nullptr, {"N2", "N4", "N3", "N1"}},
        {"2024-04-02T00:00:00", "2024-04-01T00:00:00", {}},
    };
    for (const auto &c : cases) {
        const auto result = open(
            "pNotices", {{u("BDATE"), ParamType::DateTime, dt(c.from)}, {u("EDATE"), ParamType::DateTime, dt(c.to)}});
        std::vector<std::string> ids;
        for (const auto &r : result.rows)
            ids.push_back(std::get<QString>(r.values[0]).toStdString());
        EXPECT_EQ(ids, std::vector<std::string>(c.ids.begin(), c.ids.end()))
            << (c.from ? c.from : "-") << " .. " << (c.to ? c.to : "-");
    }
    // A string where a date bound is expected has to fail with EInvalidParameter, and the message
    // has to name the parameter.
    try {
        open("pNotices", {{u("BDATE"), ParamType::String, u("yesterday")}});
        FAIL() << "a bound that is no date was taken";
    } catch (const fireserver::ServiceFault &e) {
        EXPECT_EQ(e.fault().className, "EInvalidParameter");
        EXPECT_NE(e.fault().message.find("BDATE"), std::string::npos);
    }
}

TEST_F(FrameworkTest, TheGuardJudgesTheStoredRowInsideTheTransaction)
{
    const struct {
        const char *name;
        std::vector<DeltaRow> delta;
        const char *refusal; // nullptr: written
    } cases[] = {
        {"new case editing",
         {change(1, DeltaOp::Insert, "", {{u("CASEID"), u("N")}, {u("STATUS"), u("編輯中")}})},
         nullptr},
        {"new case submitted",
         {change(1, DeltaOp::Insert, "", {{u("CASEID"), u("N")}, {u("STATUS"), u("申請中")}})},
         "新案件須為編輯中"},
        {"editing renamed", {change(1, DeltaOp::Update, "E", {{u("NAME"), u("新")}})}, nullptr},
        {"returned submitted", {change(1, DeltaOp::Update, "R", {{u("STATUS"), u("申請中")}})}, nullptr},
        {"editing marked accepted",
         {change(1, DeltaOp::Update, "E", {{u("STATUS"), u("已受理")}})},
         "單況只能改為申請中"},
        {"submitted renamed", {change(1, DeltaOp::Update, "S", {{u("NAME"), u("新")}})}, "案件已送出"},
        {"submitted deleted", {change(1, DeltaOp::Delete, "S")}, "案件已送出"},
        {"returned deleted", {change(1, DeltaOp::Delete, "R")}, nullptr},
        // One good row and one refused: the whole apply is rolled back.
        {"good then refused",
         {change(1, DeltaOp::Update, "E", {{u("NAME"), u("新")}}),
          change(2, DeltaOp::Update, "S", {{u("NAME"), u("新")}})},
         "案件已送出"},
    };
    for (const auto &c : cases) {
        // Taken before each apply, so a refused case can show that no table changed.
        const std::string before = dump();
        const auto result = apply("pList", c.delta);
        // A written case is undone by hand so the next case starts from the seeded rows; only
        // "returned deleted" removed R, so R is inserted again.
        if (!c.refusal) {
            EXPECT_TRUE(result.committed && result.errors.empty()) << c.name;
            // Undo for the next case.
            sql("DELETE FROM cases WHERE CASEID = 'N'; UPDATE cases SET NAME = 'a' WHERE CASEID = 'E';"
                "UPDATE cases SET STATUS = '已退件' WHERE CASEID = 'R';");
            if (std::string(c.name) == "returned deleted")
                sql("INSERT INTO cases VALUES ('R', '已退件', 'b', NULL, 'A')");
        } else {
            EXPECT_FALSE(result.committed) << c.name;
            ASSERT_FALSE(result.errors.empty()) << c.name;
            // The refusal is the last error reported. In "good then refused", E's rename, already
            // accepted, is rolled back along with the rest.
            EXPECT_EQ(result.errors.back().message.toStdString(), c.refusal) << c.name;
            EXPECT_EQ(dump(), before) << c.name;
        }
    }
}

TEST_F(FrameworkTest, NestedRowsAreGuardedByTheirCasesStoredStatus)
{
    // Case S is stored as 申請中, so the nested insert under it is refused and items keeps its three
    // rows.
    DeltaRow held = change(1, DeltaOp::None, "S");
    held.nested = {{u("qItems"), {item(2, DeltaOp::Insert, "S2", "new")}}};
    auto result = apply("pCase", {held});
    EXPECT_FALSE(result.committed);
    EXPECT_EQ(countRows("items"), 3);

    // The status moves to "申請中" in the same apply as a nested change: the case was still
    // editable when the apply reached it.
    DeltaRow submit = change(1, DeltaOp::Update, "E", {{u("STATUS"), u("申請中")}});
    // The nested row is judged by the case's status as stored before this apply, 編輯中, and not by
    // the 申請中 that the same apply writes.
    submit.nested = {{u("qItems"), {item(2, DeltaOp::Update, "E1", "renamed")}}};
    result = apply("pCase", {submit});
    EXPECT_TRUE(result.committed && result.errors.empty());
    EXPECT_EQ(value("SELECT C.STATUS || I.NAME FROM cases C JOIN items I ON I.CASEID = C.CASEID WHERE ITEMID = 'E1'"),
              "申請中renamed");
    // First comes the refused insert under S, with three columns written. Then comes the case
    // update writing STATUS, then the item update writing NAME; both see 編輯中 as the stored status.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"qItems:0:3:申請中>申請中", ":1:1:編輯中>申請中", "qItems:1:1:編輯中>申請中"}));
}

TEST_F(FrameworkTest, AColumnOnlyTheServerWritesRefusesAnotherValue)
{
    // The stored value again is no change.
    auto result = apply("pList", {change(1, DeltaOp::Update, "R", {{u("RDATE"), WireValue()}, {u("NAME"), u("x")}})});
    EXPECT_TRUE(result.committed && result.errors.empty());
    EXPECT_EQ(value("SELECT NAME FROM cases WHERE CASEID = 'R'"), "x");

    // A real date for RDATE refuses the whole row: NAME stays x and RDATE stays null.
    result = apply("pList",
                   {change(1, DeltaOp::Update, "R",
                           {{u("RDATE"), QDateTime(QDate(2024, 1, 1), QTime(0, 0))}, {u("NAME"), u("y")}})});
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].message, u("欄位 RDATE 不可修改"));
    EXPECT_EQ(value("SELECT NAME || ifnull(RDATE, '-') FROM cases WHERE CASEID = 'R'"), "x-");

    // Setting RDATE on a new case is refused as well, and no case N is created.
    result = apply("pList",
                   {change(1, DeltaOp::Insert, "",
                           {{u("CASEID"), u("N")},
                            {u("STATUS"), u("編輯中")},
                            {u("RDATE"), QDateTime(QDate(2024, 1, 1), QTime(0, 0))}})});
    EXPECT_FALSE(result.committed);
    EXPECT_EQ(value("SELECT count(*) FROM cases WHERE CASEID = 'N'"), "0");

    // The owner is the session's, whatever the change says.
    result = apply(
        "pList",
        {change(1, DeltaOp::Insert, "", {{u("CASEID"), u("N")}, {u("STATUS"), u("編輯中")}, {u("OWNER"), u("B")}}),
         change(2, DeltaOp::Update, "E", {{u("OWNER"), u("B")}, {u("NAME"), u("e2")}})});
    // N and E both end with owner A while E's NAME change is kept, so only OWNER is dropped, not
    // the row.
    EXPECT_TRUE(result.committed && result.errors.empty());
    EXPECT_EQ(value("SELECT group_concat(OWNER) FROM cases WHERE CASEID IN ('N', 'E')"), "A,A");
    EXPECT_EQ(value("SELECT NAME FROM cases WHERE CASEID = 'E'"), "e2");

    // An update that would write only what the server writes stores nothing it asked for:
    // refused, never reported as stored.
    result = apply("pList", {change(1, DeltaOp::Update, "E", {{u("OWNER"), u("B")}})});
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].message, u("欄位 OWNER 由伺服器填寫，不能修改"));
    EXPECT_EQ(value("SELECT OWNER FROM cases WHERE CASEID = 'E'"), "A");
}

TEST_F(FrameworkTest, DeletingARowTakesItsNestedRowsAndCascadesWithIt)
{
    // Through the list, which has no nested sets: the declared cascades.
    auto result = apply("pList", {change(1, DeltaOp::Delete, "E")});
    EXPECT_TRUE(result.committed && result.errors.empty());
    // E's item E1 is gone, and with it E1's contents row and the only archived row.
    EXPECT_EQ(value("SELECT group_concat(ITEMID) FROM items"), "S1,X1");
    EXPECT_EQ(value("SELECT group_concat(ITEMID) FROM contents"), "S1,X1");
    EXPECT_EQ(countRows("archived"), 0);

    // A nested row's own cascades.
    sql("UPDATE cases SET STATUS = '編輯中' WHERE CASEID = 'S'");
    DeltaRow d = change(1, DeltaOp::None, "S");
    d.nested = {{u("qItems"), {item(2, DeltaOp::Delete, "S1")}}};
    result = apply("pCase", {d});
    EXPECT_TRUE(result.committed && result.errors.empty());
    EXPECT_EQ(value("SELECT group_concat(ITEMID) FROM contents"), "X1");

    // A case deleted through its provider: nested rows, their cascades, then the case.
    sql("INSERT INTO items VALUES ('S2', 'S', 's2'); INSERT INTO archived VALUES ('S2', X'07')");
    result = apply("pCase", {change(1, DeltaOp::Delete, "S")});
    EXPECT_TRUE(result.committed && result.errors.empty());
    EXPECT_EQ(value("SELECT group_concat(ITEMID) FROM items"), "X1");
    EXPECT_EQ(countRows("archived"), 0);
    EXPECT_EQ(value("SELECT group_concat(CASEID) FROM cases"), "R,X"); // the other user's untouched
}

TEST_F(FrameworkTest, ANestedInsertNeedsItsMaster)
{
    // E is removed directly, so the nested insert has no stored master; nothing may be committed
    // or written.
    sql("DELETE FROM cases WHERE CASEID = 'E'");
    DeltaRow d = change(1, DeltaOp::None, "E");
    d.nested = {{u("qItems"), {item(2, DeltaOp::Insert, "E9", "orphan")}}};
    const auto result = apply("pCase", {d});
    EXPECT_FALSE(result.committed);
    EXPECT_EQ(value("SELECT count(*) FROM items WHERE ITEMID = 'E9'"), "0");
}

TEST_F(FrameworkTest, OwnerScopeThroughAnotherTable)
{
    // S belongs to A and X to B through cases.OWNER, so A sees only S and B sees X.
    EXPECT_EQ(open("pRecord", {{u("CASEID"), ParamType::String, u("S")}}).rows.size(), 1u);
    EXPECT_EQ(open("pRecord", {{u("CASEID"), ParamType::String, u("X")}}).rows.size(), 0u);
    EXPECT_EQ(open("pRecord", {{u("CASEID"), ParamType::String, u("X")}}, "B").rows.size(), 1u);
    DeltaRow d;
    d.id = 1;
    d.op = DeltaOp::Update;
    d.key = {{u("CASEID"), u("X")}};
    d.values = {{u("NO"), qint64(9)}};
    // Even B, who can see X, is refused the update, because pRecord has its writes switched off.
    const auto result =
        platform::remote::decodeApplyResult(module.apply("B", "pRecord", 0, platform::remote::encodeDelta({d})));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].message, u("不允許修改此資料"));
}

TEST_F(FrameworkTest, TheKnobRefusesTheNextChangeOnly)
{
    // The knob is set on pList and fires once: the first apply is refused whole, and the same
    // apply again commits.
    module.refuseNextChange("pList");
    const std::string before = dump();
    auto result = apply("pList", {change(1, DeltaOp::Update, "E", {{u("NAME"), u("新")}})});
    EXPECT_FALSE(result.committed);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].message, u("伺服器拒絕寫入此筆資料"));
    EXPECT_EQ(dump(), before);
    result = apply("pList", {change(1, DeltaOp::Update, "E", {{u("NAME"), u("新")}})});
    EXPECT_TRUE(result.committed && result.errors.empty());
    // Naming a provider the module does not have fails at once.
    EXPECT_THROW(module.refuseNextChange("pNone"), fireserver::ServiceFault);
}

TEST_F(FrameworkTest, OrphanedContentsGoOnceADayOld)
{
    sql("INSERT INTO contents VALUES ('old', X'01', 'A', '2024-03-01 10:00:00'),"
        " ('new', X'01', 'A', '2024-03-02 09:00:00'), ('S1x', X'01', 'A', '2024-01-01 00:00:00');"
        "UPDATE contents SET STOREDAT = '2024-01-01 00:00:00' WHERE ITEMID IN ('E1', 'S1', 'X1')");
    // Turns an ISO text into a system_clock point, to whole seconds.
    const auto at = [](const char *iso) {
        return std::chrono::system_clock::from_time_t(
            QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toSecsSinceEpoch());
    };
    // At 03-02 10:00:01, "old" is a day and a second old and S1x is older still, and neither has
    // an items row. "new" is an hour old and stays; E1, S1 and X1 keep their items.
    EXPECT_EQ(module.sweepOrphans(at("2024-03-02T10:00:01Z")), 2u); // "old" and "S1x"
    EXPECT_EQ(value("SELECT group_concat(ITEMID) FROM contents"), "E1,S1,X1,new");
    // A day and a second after "new" was stored, it goes too.
    EXPECT_EQ(module.sweepOrphans(at("2024-03-03T09:00:01Z")), 1u);

    // Contents stored through the provider carry their time.
    DeltaRow d;
    d.id = 1;
    d.op = DeltaOp::Insert;
    // OWNER is not sent: the server fills it in, and STOREDAT takes the current time.
    d.values = {{u("ITEMID"), u("fresh")}, {u("DATA"), QByteArray("abc")}};
    EXPECT_TRUE(apply("pContents", {d}).committed);
    // "fresh" has no items row but is under a day old, so only the sweep 25 hours later removes
    // it.
    EXPECT_EQ(module.sweepOrphans(), 0u);
    EXPECT_EQ(module.sweepOrphans(std::chrono::system_clock::now() + std::chrono::hours(25)), 1u);
}
