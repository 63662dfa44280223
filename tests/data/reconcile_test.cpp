// The steps after a provider answered an apply, driven by hand-made answers: no data set
// sends anything here, the rows are built as the change log holds them.
#include <gtest/gtest.h>

#include "platform/data/src/reconcile.h"
#include "tests/support/utf8.h"

using namespace platform::data;
using namespace platform::data::detail;

namespace {

// Only name, type and size are set; every other member keeps ColumnDef's default.
ColumnDef column(const char *name, FieldType type, int size = 0)
{
    ColumnDef c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.size = size;
    return c;
}

// Fixture in which the DataSet's fields ID, NAME and N match the three layout columns, so rows
// packed with layout can be read and corrected through those fields. entries starts with one
// placeholder, so the first row sent gets delta id 1, and id 0 never refers to a sent row.
class ApplyAnswer : public ::testing::Test
{
public:
    ApplyAnswer()
    {
        fields.addField(QStringLiteral("ID"), FieldType::String, 8);
        fields.addField(QStringLiteral("NAME"), FieldType::String, 6);
        fields.addField(QStringLiteral("N"), FieldType::Integer);
    }

    // A row of `list` in the given state; `original` only for changed and deleted rows.
    RowPtr row(RowList &list, RowStatus status, const char *id, const char *name, const char *original = nullptr)
    {
        // Every row gets N = 1 and the token "t-" followed by its id, and its originals differ
        // from its values only in NAME.
        auto r = std::make_shared<Row>();
        r->values = pack(*layout, {u(id), u(name), qint64(1)});
        if (original)
            r->original = pack(*layout, {u(id), u(original), qint64(1)});
        r->status = status;
        r->token = std::string("t-") + id;
        list.push_back(r);
        return r;
    }
    // Sends `r` as the next delta id.
    int send(const RowPtr &r, RowList &list, DeltaOp op)
    {
        // The entry keeps the row, the list that holds it, the layout, the fields, the data set
        // and the op; its index is the delta id that answers refer to.
        entries.push_back({r, &list, layout.get(), fields.fields(), &fields, op});
        return int(entries.size()) - 1;
    }
    // Reads column 1, NAME, from the row's current values.
    QString name(const RowPtr &r) const { return unpackOne(*layout, r->values, 1).toString(); }

    DataSet fields;
    std::shared_ptr<Layout> layout = Layout::make(
        {column("ID", FieldType::String, 8), column("NAME", FieldType::String, 6), column("N", FieldType::Integer)});
    RowList rows;
    ApplyEntries entries = ApplyEntries(1);
};

// hasCurrent is set only when a server row is given, so an empty current means the server sent
// none.
RowError refusal(int id, const char *message, NamedValues current = {})
{
    RowError e;
    e.id = id;
    e.message = QString::fromLatin1(message);
    e.hasCurrent = !current.empty();
    e.current = std::move(current);
    return e;
}

} // namespace

// refusedRows keeps only error ids that index a sent entry, so 0, -1 and 99 are dropped. A
// committed answer may refuse nothing, but a rolled-back answer must name at least one sent row,
// or the test expects DataError.
TEST_F(ApplyAnswer, OnlyRowsTheClientSentCountAsRefused)
{
    const int a = send(row(rows, RowStatus::Modified, "A", "a2", "a1"), rows, DeltaOp::Update);
    const int b = send(row(rows, RowStatus::Modified, "B", "b2", "b1"), rows, DeltaOp::Update);
    struct Case {
        const char *name;
        bool committed;
        std::vector<int> ids;
        std::vector<int> refused; // empty with `throws`: the answer cannot be reconciled
        bool throws;
    } cases[] = {
        {"committed, nothing refused", true, {}, {}, false},
        {"committed, one refused", true, {b}, {b}, false},
        {"ids never sent are dropped", true, {0, -1, 99, a}, {a}, false},
        {"rolled back, rows named", false, {a, b}, {a, b}, false},
        {"rolled back, no row named", false, {}, {}, true},
        {"rolled back, only unknown ids", false, {0, 99}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ApplyResult result;
        result.committed = c.committed;
        for (int id : c.ids)
            result.errors.push_back(refusal(id, "no"));
        if (c.throws) {
            EXPECT_THROW(refusedRows(result, entries), DataError);
            continue;
        }
        const Refusals refused = refusedRows(result, entries);
        std::vector<int> ids;
        for (const auto &[id, error] : refused)
            ids.push_back(id);
        EXPECT_EQ(ids, c.refused);
    }
}

// The resolver is called once for each refused row, in the order the answer lists them: delete,
// then update, then insert. For the update it gets the originals as old values and the edits as
// new ones. The server's row comes without the unknown column GONE, and N arrives as a LongLong.
TEST_F(ApplyAnswer, TheResolverSeesEachRefusedRowAsItWasSent)
{
    const int inserted = send(row(rows, RowStatus::Inserted, "A", "new"), rows, DeltaOp::Insert);
    const int changed = send(row(rows, RowStatus::Modified, "B", "b2", "b1"), rows, DeltaOp::Update);
    const int deleted = send(row(rows, RowStatus::Deleted, "C", "c1", "c1"), rows, DeltaOp::Delete);
    ApplyResult result;
    result.committed = false;
    // The answer's order is the order of asking, not the order of the delta.
    result.errors = {refusal(deleted, "in use"),
                     refusal(changed, "changed by another user",
                             {{QStringLiteral("NAME"), QString(u("伺服"))},
                              {QStringLiteral("N"), qint64(7)},
                              {QStringLiteral("GONE"), QString(QStringLiteral("x"))}}),
                     refusal(inserted, "duplicate key")};
    std::vector<ReconcileError> seen;
    // Skip leaves every row pending, and one action is still recorded for each refused row.
    const Resolutions actions = reconcile(entries, result, refusedRows(result, entries), [&](ReconcileError &e) {
        seen.push_back(e);
        return ReconcileAction::Skip;
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, UpdateKind::Delete);
    EXPECT_EQ(seen[0].message, QStringLiteral("in use"));
    EXPECT_FALSE(seen[0].hasCurrent);
    EXPECT_EQ(seen[1].kind, UpdateKind::Modify);
    EXPECT_EQ(seen[1].dataSet, &fields);
    ASSERT_EQ(seen[1].oldValues.size(), 3u);
    EXPECT_EQ(seen[1].oldValues[1].second.toString(), QStringLiteral("b1"));
    EXPECT_EQ(seen[1].newValues[1].second.toString(), QStringLiteral("b2"));
    // The server's row in stored form, columns this client does not know left out.
    ASSERT_TRUE(seen[1].hasCurrent);
    ASSERT_EQ(seen[1].current.size(), 2u);
    EXPECT_EQ(seen[1].current[0].second.toString(), u("伺服"));
    EXPECT_EQ(seen[1].current[1].second.typeId(), QMetaType::LongLong);
    EXPECT_EQ(seen[2].kind, UpdateKind::Insert);
    // A row without originals shows its values as the old ones.
    EXPECT_EQ(seen[2].oldValues[1].second.toString(), QStringLiteral("new"));
    EXPECT_EQ(actions.size(), 3u);
}

// The first call corrects NAME: the unknown name NOSUCH is ignored, and the name is cut to fit 6
// bytes. Abort on the second call ends the asking, so the third row is marked Abort without being
// asked. The corrected row stays Modified with its originals.
TEST_F(ApplyAnswer, ResolverChoicesAreRecordedAndAbortAsksNoMore)
{
    const RowPtr a = row(rows, RowStatus::Modified, "A", "a2", "a1");
    const RowPtr b = row(rows, RowStatus::Modified, "B", "b2", "b1");
    const RowPtr c = row(rows, RowStatus::Modified, "C", "c2", "c1");
    const int ia = send(a, rows, DeltaOp::Update), ib = send(b, rows, DeltaOp::Update),
              ic = send(c, rows, DeltaOp::Update);
    ApplyResult result;
    result.committed = false;
    result.errors = {refusal(ia, "1"), refusal(ib, "2"), refusal(ic, "3")};
    const Refusals refused = refusedRows(result, entries);

    // Correct writes the resolver's values through the field: cut to its code-page-950 size.
    int asked = 0;
    Resolutions actions = reconcile(entries, result, refused, [&](ReconcileError &e) {
        ++asked;
        if (asked == 1) {
            e.corrected = {{QStringLiteral("NAME"), u("甲乙丙丁")}, {QStringLiteral("NOSUCH"), QStringLiteral("x")}};
            return ReconcileAction::Correct;
        }
        return ReconcileAction::Abort;
    });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(actions[ia], ReconcileAction::Correct);
    EXPECT_EQ(actions[ib], ReconcileAction::Abort);
    EXPECT_EQ(actions[ic], ReconcileAction::Abort);
    // Four two-byte characters are 8 bytes; NAME holds 6, so three characters remain.
    EXPECT_EQ(name(a), u("甲乙丙"));
    EXPECT_EQ(a->status, RowStatus::Modified);
    EXPECT_EQ(unpackOne(*layout, a->original, 1).toString(), QStringLiteral("a1"));
    EXPECT_EQ(name(b), QStringLiteral("b2"));

    // Without a resolver every refused row stays pending.
    actions = reconcile(entries, result, refused, nullptr);
    for (int id : {ia, ib, ic})
        EXPECT_EQ(actions[id], ReconcileAction::Skip);
}

// mergeAccepted on a committed answer with one refused row. The inserted child takes the server
// token. The accepted update becomes Unchanged, drops its originals and keeps its old token. The
// refused update keeps its status and originals. Deleted rows leave their lists, the child before
// the master, so only the master remains at the top.
TEST_F(ApplyAnswer, MergeTakesTheAcceptedRowsAndLeavesTheRefused)
{
    const RowPtr master = row(rows, RowStatus::Unchanged, "M", "m");
    master->nested.resize(1);
    RowList &children = master->nested[0];
    const RowPtr inserted = row(children, RowStatus::Inserted, "I", "i");
    // An inserted row has no token until the answer gives it one.
    inserted->token.clear();
    const RowPtr changed = row(children, RowStatus::Modified, "U", "u2", "u1");
    const RowPtr refusedRow = row(children, RowStatus::Modified, "R", "r2", "r1");
    const RowPtr gone = row(rows, RowStatus::Deleted, "D", "d", "d");
    gone->nested.resize(1);
    const RowPtr goneChild = row(gone->nested[0], RowStatus::Deleted, "DC", "dc", "dc");

    // The master goes with op None, so it takes up an id but carries no change of its own.
    send(master, rows, DeltaOp::None);
    const int iInserted = send(inserted, children, DeltaOp::Insert);
    send(changed, children, DeltaOp::Update);
    const int iRefused = send(refusedRow, children, DeltaOp::Update);
    send(gone, rows, DeltaOp::Delete);
    send(goneChild, gone->nested[0], DeltaOp::Delete);

    ApplyResult result;
    result.committed = true;
    result.errorCount = 1;
    result.errors = {refusal(iRefused, "no")};
    result.tokens = {{iInserted, QByteArray("server-1")}};
    mergeAccepted(entries, result, refusedRows(result, entries));

    EXPECT_EQ(inserted->status, RowStatus::Unchanged);
    EXPECT_EQ(inserted->token, "server-1");
    EXPECT_EQ(changed->status, RowStatus::Unchanged);
    EXPECT_TRUE(changed->original.isEmpty());
    EXPECT_EQ(changed->token, "t-U"); // no new token: the one it had
    EXPECT_EQ(name(changed), QStringLiteral("u2"));
    EXPECT_EQ(refusedRow->status, RowStatus::Modified);
    EXPECT_EQ(unpackOne(*layout, refusedRow->original, 1).toString(), QStringLiteral("r1"));
    ASSERT_EQ(rows.size(), 1u); // the deleted master left, its deleted child before it
    EXPECT_EQ(rows[0], master);
    EXPECT_TRUE(gone->nested[0].empty());
    // All three children remain: the two accepted rows and the refused one.
    EXPECT_EQ(children.size(), 3u);
}

// serverValues starts from the originals when the row has them and from the current values
// otherwise. It then overwrites only the columns the server's row names, so N becomes 9 in both
// cases.
TEST_F(ApplyAnswer, TheServersRowOverwritesTheOriginalsItNames)
{
    const RowPtr changed = row(rows, RowStatus::Modified, "B", "b2", "b1");
    const RowPtr inserted = row(rows, RowStatus::Inserted, "A", "a");
    const RowError current = refusal(1, "changed", {{QStringLiteral("N"), qint64(9)}});
    const Values fromOriginal =
        serverValues({changed, &rows, layout.get(), fields.fields(), &fields, DeltaOp::Update}, current);
    EXPECT_EQ(fromOriginal[1].toString(), QStringLiteral("b1"));
    EXPECT_EQ(fromOriginal[2].toLongLong(), 9);
    const Values fromValues =
        serverValues({inserted, &rows, layout.get(), fields.fields(), &fields, DeltaOp::Insert}, current);
    EXPECT_EQ(fromValues[1].toString(), QStringLiteral("a"));
    EXPECT_EQ(fromValues[2].toLongLong(), 9);
}
