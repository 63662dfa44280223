/*
 * Checks the DataSet change log against an in-process FakeProvider. Edits are collapsed per row,
 * and applyUpdates turns them into delta rows whose key, old and values lists follow each field's
 * provider flags. The fixture opens the case set with its nested staff set, and each test reads
 * the request the provider recorded last. Other tests cover merging after a commit, nested rows
 * that follow their master, cancelUpdates and revertChange, a master link, and what the resolver
 * decides for refused rows. They also cover answers that neither commit nor name a refused row,
 * and a provider that throws.
 */
#include <gtest/gtest.h>

#include "case_set.h"
#include "platform/data/packedrow.h"
#include "tests/support/utf8.h"

using namespace testdata;

namespace {

// Renders one wire value as text for comparison. A null pointer (the field was not sent) is kept
// apart from a sent null, decimals keep their text, and time stamps keep milliseconds, so
// 14:07:09.123 reads as "2024-03-05 14:07:09.123".
QString wireText(const WireValue *v)
{
    if (!v)
        return QStringLiteral("<absent>");
    if (std::holds_alternative<std::monostate>(*v))
        return QStringLiteral("<null>");
    if (auto s = std::get_if<QString>(v))
        return *s;
    if (auto d = std::get_if<Decimal>(v))
        return d->text;
    if (auto t = std::get_if<QDateTime>(v))
        return t->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (auto b = std::get_if<QByteArray>(v))
        return QString::fromLatin1(*b);
    return QStringLiteral("<other>");
}

class ChangeLog : public CaseTableTest
{
public:
    void SetUp() override
    {
        // The staff set is bound to qMan before open, so every test here has nested rows to work
        // with.
        defineCases(true);
        cases.open();
    }
    void setName(const char *id, const char *name)
    {
        // A failed ASSERT_TRUE only returns from this helper, and the calling test goes on.
        ASSERT_TRUE(cases.locate(QStringLiteral("CASEID"), QString::fromLatin1(id)));
        cases.edit();
        f("NAME").setValue(u(name));
        cases.post();
    }
    // This reads the last recorded request, so at least one apply must have reached the provider.
    const ApplyRequest &lastApply() const { return provider.applies.back(); }
};

} // namespace

TEST_F(ChangeLog, CollapsesChangesOfOneRow)
{
    struct Case {
        const char *name;
        std::function<void(ChangeLog &)> steps;
        int changeCount;
        std::vector<DeltaOp> sent;
        const char *sentName; // NAME in the values sent, or the key for deletes
    } table[] = {
        {"insert",
         [](ChangeLog &t) {
             t.cases.append();
             t.f("CASEID").setValue(QStringLiteral("C9"));
             t.f("NAME").setValue(QStringLiteral("first"));
             t.cases.post();
         },
         1,
         {DeltaOp::Insert},
         "first"},
        {"insert then modify",
         [](ChangeLog &t) {
             t.cases.append();
             t.f("CASEID").setValue(QStringLiteral("C9"));
             t.f("NAME").setValue(QStringLiteral("first"));
             t.cases.post();
             t.cases.edit();
             t.f("NAME").setValue(QStringLiteral("final"));
             t.cases.post();
         },
         1,
         {DeltaOp::Insert},
         "final"},
        {"insert then delete",
         [](ChangeLog &t) {
             // An insert deleted before any apply cancels out: no change is counted and no request
             // is made.
             t.cases.append();
             t.f("CASEID").setValue(QStringLiteral("C9"));
             t.cases.post();
             t.cases.remove();
         },
         0,
         {},
         nullptr},
        {"modify", [](ChangeLog &t) { t.setName("C3", "new"); }, 1, {DeltaOp::Update}, "new"},
        {"modify twice",
         [](ChangeLog &t) {
             t.setName("C3", "new");
             t.setName("C3", "newer");
         },
         1,
         {DeltaOp::Update},
         "newer"},
        {"modify then delete",
         [](ChangeLog &t) {
             // A delete after a modify leaves a single Delete, sent by the key C3 rather than by
             // the new name.
             t.setName("C3", "new");
             t.cases.remove();
         },
         1,
         {DeltaOp::Delete},
         "C3"},
        {"edit without change",
         [](ChangeLog &t) {
             // Posting without changing a value logs nothing.
             t.cases.last();
             t.cases.edit();
             t.cases.post();
         },
         0,
         {},
         nullptr},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(c.name);
        // Reopening for each row starts it with no pending changes, so the counts below cover only
        // that row's steps.
        cases.close();
        cases.open();
        c.steps(*this);
        // The count is checked before the apply, and after a successful apply it must drop to 0.
        EXPECT_EQ(cases.changeCount(), c.changeCount);
        const std::size_t before = provider.applies.size();
        // The return value is the number of refused rows, so 0 means every change was accepted.
        EXPECT_EQ(cases.applyUpdates(0), 0);
        if (c.sent.empty()) {
            EXPECT_EQ(provider.applies.size(), before); // nothing to send, nothing sent
            continue;
        }
        ASSERT_EQ(provider.applies.size(), before + 1);
        const auto &delta = lastApply().delta;
        ASSERT_EQ(delta.size(), c.sent.size());
        EXPECT_EQ(delta[0].op, c.sent[0]);
        // Deletes are matched by their key, and inserts and updates by the NAME among their
        // values.
        if (delta[0].op == DeltaOp::Delete)
            EXPECT_EQ(wireText(find(delta[0].key, "CASEID")), QString::fromLatin1(c.sentName));
        else
            EXPECT_EQ(wireText(find(delta[0].values, "NAME")), QString::fromLatin1(c.sentName));
        EXPECT_EQ(cases.changeCount(), 0);
    }
}

TEST_F(ChangeLog, ApplySendsFlaggedFieldsOnly)
{
    cases.first(); // C1
    cases.edit();
    f("NAME").setValue(QStringLiteral("renamed"));
    f("KIND").setValue(5);                          // updatable, not compared
    f("MEMO").setValue(QStringLiteral("new memo")); // compared never
    f("NOTE").setValue(QStringLiteral("never"));    // no flags
    f("FILEDATA").setValue(QByteArray("new bytes"));
    cases.post();
    cases.append();
    f("CASEID").setValue(QStringLiteral("C9"));
    f("NOTE").setValue(QStringLiteral("never"));
    cases.post();
    cases.applyUpdates(0);

    const auto &delta = lastApply().delta;
    ASSERT_EQ(delta.size(), 2u);
    const DeltaRow &update = delta[0];
    EXPECT_EQ(update.op, DeltaOp::Update);
    // The update carries the token C1 was read with, which lets the server find that exact row.
    EXPECT_EQ(update.token, QByteArray("tok-C1"));
    EXPECT_EQ(names(update.key), QStringList{QStringLiteral("CASEID")});
    EXPECT_EQ(wireText(find(update.key, "CASEID")), QStringLiteral("C1"));
    // Only NAME is compared. KIND is written but not compared, memos and blobs never reach the old
    // list, and NOTE, which has no flags, is sent nowhere.
    EXPECT_EQ(names(update.old), QStringList{QStringLiteral("NAME")});
    EXPECT_EQ(wireText(find(update.old, "NAME")), u("甲案"));
    EXPECT_EQ(names(update.values),
              (QStringList{QStringLiteral("NAME"), QStringLiteral("KIND"), QStringLiteral("MEMO"),
                           QStringLiteral("FILEDATA")}));
    EXPECT_EQ(wireText(find(update.values, "KIND")), QStringLiteral("5"));

    const DeltaRow &insert = delta[1];
    EXPECT_EQ(insert.op, DeltaOp::Insert);
    // An insert has no row of its own on the server yet, so it carries no token.
    EXPECT_TRUE(insert.token.isEmpty());
    // Every updatable field that is not null; never the flagless, calculated or nested ones.
    EXPECT_EQ(names(insert.values), QStringList{QStringLiteral("CASEID")});
}

// A row of a long list is sent with the fields that changed, however each value is stored:
// a memo as the UTF-8 it arrived in or as the text it was set to, a row small or past 32 KiB.
TEST_F(ChangeLog, AnUpdateCarriesTheChangedFieldsOnly)
{
    struct Case {
        const char *name;
        bool packedAnswer; // C1 comes as a provider that packs as it reads sends it, token and all
        std::function<void(ChangeLog &)> edit;
        QStringList values, old;
    } table[] = {
        {"a name changed on a row with a memo in its UTF-8 form", true,
         [](ChangeLog &t) { t.f("NAME").setValue(QStringLiteral("renamed")); },
         {QStringLiteral("NAME")}, {QStringLiteral("NAME")}},
        {"the memo set to the text it had", true,
         [](ChangeLog &t) { t.f("MEMO").setValue(QStringLiteral("memo")); }, {}, {}},
        {"a memo grown past 32 KiB", false,
         [](ChangeLog &t) { t.f("MEMO").setValue(QString(20000, QChar(0x6848))); },
         {QStringLiteral("MEMO")}, {}},
        {"a time stamp one millisecond later", true,
         [](ChangeLog &t) {
             t.f("ADATE").setValue(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 124)));
         },
         {QStringLiteral("ADATE")}, {QStringLiteral("ADATE")}},
        {"a name changed and changed back", false,
         [](ChangeLog &t) {
             t.f("NAME").setValue(QStringLiteral("other"));
             t.cases.post();
             t.cases.edit();
             t.f("NAME").setValue(u("甲案"));
         },
         {}, {}},
    };
    for (const auto &c : table) {
        SCOPED_TRACE(c.name);
        cases.close();
        // A fresh table for each row, since the packed case below rewrites C1 in place.
        provider.tables[QStringLiteral("pCase")] = caseTable();
        if (c.packedAnswer) {
            RowData &row = provider.tables[QStringLiteral("pCase")].rows[0];
            PackedRowBuilder b;
            // The field count is taken from row.values before it is cleared, and the adds must
            // follow the table's column order.
            b.begin(int(row.values.size()));
            b.addText("C1");
            b.addText("甲案");
            b.addDecimal("1");
            b.addDecimal("12.5");
            b.addStamp(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123)));
            b.addMemo("memo");
            b.addBytes("bytes");
            b.addText("note");
            b.addNull();
            // The token goes inside the packed bytes, and values and token are cleared so that C1
            // can only be read from the packed form.
            row.packed = b.finish("tok-C1");
            row.values.clear();
            row.token.clear();
        }
        cases.open();
        // Both storage forms must read the memo as the same text before any edit, or the
        // comparisons below mean nothing.
        ASSERT_EQ(f("MEMO").asString(), QStringLiteral("memo"));
        cases.edit();
        c.edit(*this);
        cases.post();
        cases.applyUpdates(0);
        // This row is present in every case, even when its values and old lists end up empty, so
        // an edited row whose values end equal still reaches the request as an Update.
        const DeltaRow &update = lastApply().delta.at(0);
        EXPECT_EQ(update.op, DeltaOp::Update);
        EXPECT_EQ(update.token, QByteArray("tok-C1"));
        EXPECT_EQ(names(update.key), QStringList{QStringLiteral("CASEID")});
        EXPECT_EQ(wireText(find(update.key, "CASEID")), QStringLiteral("C1"));
        EXPECT_EQ(names(update.values), c.values);
        EXPECT_EQ(names(update.old), c.old);
        // The old stamp is sent as read, 14:07:09.123, even though the new one differs by only one
        // millisecond.
        if (c.old.contains(QStringLiteral("ADATE"))) {
            EXPECT_EQ(wireText(find(update.old, "ADATE")), QStringLiteral("2024-03-05 14:07:09.123"));
        }
    }
}

TEST_F(ChangeLog, TimeStampKeysRoundTripExactly)
{
    // Making ADATE a key puts the stamp in the key list, where it must match the stored value to
    // the millisecond.
    cases.fieldByName(QStringLiteral("ADATE")).setProviderFlags(KeyProviderFlags);
    setName("C2", "x");
    cases.applyUpdates(0);
    EXPECT_EQ(wireText(find(lastApply().delta[0].key, "ADATE")), QStringLiteral("2024-03-05 14:07:09.123"));
}

TEST_F(ChangeLog, CommittedApplyMergesAndKeepsNewTokens)
{
    cases.append();
    f("CASEID").setValue(QStringLiteral("C9"));
    cases.post();
    setName("C1", "a");
    // This commit merges both rows; the insert then takes the token the server answered with.
    cases.applyUpdates(0);
    EXPECT_EQ(cases.changeCount(), 0);
    // The merged row is located by the token the server gave it.
    setName("C9", "b");
    cases.applyUpdates(0);
    ASSERT_EQ(lastApply().delta.size(), 1u);
    EXPECT_EQ(lastApply().delta[0].op, DeltaOp::Update);
    EXPECT_EQ(lastApply().delta[0].token, QByteArray("new-1"));
    // C9 was inserted without a name, so the old NAME the next update compares is null.
    EXPECT_EQ(wireText(find(lastApply().delta[0].old, "NAME")), QStringLiteral("<null>"));
}

TEST_F(ChangeLog, NestedRowsFollowTheMasterAndTakeItsKey)
{
    cases.first();
    // The staff set follows the master cursor: C1 has two rows, C2 one, and C3 none.
    EXPECT_EQ(staff.recordCount(), 2);
    cases.next();
    EXPECT_EQ(staff.recordCount(), 1);
    EXPECT_EQ(m("MANNAME").asString(), u("李三"));
    cases.next();
    EXPECT_TRUE(staff.isEmpty());
    EXPECT_TRUE(m("MANID").isNull()); // an empty nested set reads as null fields

    // A new nested row takes the master's key before the required check.
    staff.append();
    // The master's key is copied into the new row on append, so the failing required check below
    // is about MANID, named by its display label.
    EXPECT_EQ(m("CASEID").asString(), QStringLiteral("C3"));
    try {
        staff.post();
        FAIL() << "MANID is required";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), u("Field '身分證號' must have a value"));
    }
    m("MANID").setValue(QStringLiteral("M9"));
    staff.post();
    // The root counts nested changes and its tree is what any member applies.
    EXPECT_EQ(cases.changeCount(), 1);
    EXPECT_EQ(staff.changeCount(), 1);
    EXPECT_EQ(cases.state(), DataSetState::Browse); // the master is not forced into edit
    setName("C1", "x");
    // Applying through the nested set sends the whole tree of the root, including C1's rename, and
    // clears the root's count.
    staff.applyUpdates(0);
    const auto &delta = lastApply().delta;
    ASSERT_EQ(delta.size(), 2u);
    EXPECT_EQ(delta[0].op, DeltaOp::None); // C3 carries only its nested insert
    ASSERT_EQ(delta[0].nested.size(), 1u);
    EXPECT_EQ(delta[0].nested[0].first, QStringLiteral("qMan"));
    EXPECT_EQ(delta[0].nested[0].second[0].op, DeltaOp::Insert);
    EXPECT_EQ(wireText(find(delta[0].nested[0].second[0].values, "CASEID")), QStringLiteral("C3"));
    // C3's entry, holding only its nested insert, comes before C1's update in this request.
    EXPECT_EQ(delta[1].op, DeltaOp::Update);
    EXPECT_EQ(cases.changeCount(), 0);
}

TEST_F(ChangeLog, ApplyPostsPendingEditsChildrenFirst)
{
    cases.first();
    cases.edit();
    f("NAME").setValue(QStringLiteral("case"));
    staff.edit();
    m("MANNAME").setValue(QStringLiteral("man"));
    // Neither edit has been posted yet, so nothing is counted, yet the tree reports that it is
    // editing.
    EXPECT_EQ(cases.changeCount(), 0);
    EXPECT_TRUE(cases.treeEditing());
    // The apply posts both pending edits first, and the nested Update lands inside the master's
    // Update.
    cases.applyUpdates(0);
    ASSERT_EQ(lastApply().delta.size(), 1u);
    const DeltaRow &d = lastApply().delta[0];
    EXPECT_EQ(d.op, DeltaOp::Update);
    ASSERT_EQ(d.nested.size(), 1u);
    EXPECT_EQ(d.nested[0].second[0].op, DeltaOp::Update);
    EXPECT_EQ(wireText(find(d.nested[0].second[0].values, "MANNAME")), QStringLiteral("man"));
}

TEST_F(ChangeLog, DeletingAMasterDeletesItsNestedRowsFirst)
{
    cases.first();
    staff.append();
    m("MANID").setValue(QStringLiteral("M9"));
    staff.post(); // inserted and never applied: it just goes
    cases.remove();
    // The count here is 3: the master's delete and its two stored staff rows. The staff row
    // inserted above is dropped rather than sent as a delete.
    EXPECT_EQ(cases.changeCount(), 3);
    cases.applyUpdates(0);
    const DeltaRow &d = lastApply().delta[0];
    EXPECT_EQ(d.op, DeltaOp::Delete);
    ASSERT_EQ(d.nested.size(), 1u);
    ASSERT_EQ(d.nested[0].second.size(), 2u);
    for (const DeltaRow &n : d.nested[0].second) {
        EXPECT_EQ(n.op, DeltaOp::Delete);
        // Both nested deletes are rows read from the provider, so each carries its own token.
        EXPECT_TRUE(n.token.startsWith("man-"));
    }
    EXPECT_EQ(cases.recordCount(), 2);
}

TEST_F(ChangeLog, CancelUpdatesRestoresTheTree)
{
    cases.first();
    staff.first();
    staff.remove(); // M1
    cases.next();
    staff.append();
    m("MANID").setValue(QStringLiteral("M9"));
    staff.post();
    cases.edit();
    f("NAME").setValue(QStringLiteral("changed"));
    cases.post();
    cases.first();
    cases.remove(); // C1 with its staff
    EXPECT_GT(cases.changeCount(), 0);

    // This undoes the nested delete, the nested insert, the rename and the master delete together.
    cases.cancelUpdates();
    EXPECT_EQ(cases.changeCount(), 0);
    QStringList order;
    for (cases.first(); !cases.eof(); cases.next())
        order << f("CASEID").asString() + u':' + f("NAME").asString() + u':' + QString::number(staff.recordCount());
    // Rows come back in their first order with their original names and staff counts, the deleted
    // C1 included.
    EXPECT_EQ(order, (QStringList{u("C1:甲案:2"), u("C2:乙案:1"), u("C3:丙案:0")}));
    cases.first();
    EXPECT_EQ(m("MANID").asString(), QStringLiteral("M1")); // deleted rows return in place
}

// Taking back one row's change leaves every other change pending: a deleted master returns with
// its nested rows and the cursor on it, an appended row goes, a changed row gets its originals.
TEST_F(ChangeLog, RevertChangeTakesBackOneRowOnly)
{
    setName("C2", "changed");
    cases.first();
    const Bookmark first = cases.bookmark();
    cases.remove(); // C1 with its two staff rows
    cases.append();
    f("CASEID").setValue(QStringLiteral("C9"));
    cases.post();
    const Bookmark appended = cases.bookmark();
    // Pending is 5 here: C2's rename, C1's delete with its two staff deletes, and C9's insert.
    const int pending = cases.changeCount();

    EXPECT_TRUE(cases.revertChange(first));
    EXPECT_EQ(f("CASEID").asString(), QStringLiteral("C1"));
    EXPECT_EQ(staff.recordCount(), 2);
    // Reverting C1 takes back its delete and both nested deletes, 5 - 3 = 2, and leaves the cursor
    // on C1.
    EXPECT_EQ(cases.changeCount(), pending - 3);
    EXPECT_FALSE(cases.revertChange(first)) << "nothing of it is pending any more";

    // Reverting an appended row removes it, and C2's rename stays pending.
    EXPECT_TRUE(cases.revertChange(appended));
    EXPECT_FALSE(cases.locate(QStringLiteral("CASEID"), QStringLiteral("C9")));
    ASSERT_TRUE(cases.locate(QStringLiteral("CASEID"), QStringLiteral("C2")));
    EXPECT_EQ(f("NAME").asString(), QStringLiteral("changed"));
    EXPECT_EQ(cases.changeCount(), 1);

    // The cursor was placed on C2 by locate, so its own bookmark reverts the rename.
    EXPECT_TRUE(cases.revertChange(cases.bookmark()));
    EXPECT_EQ(f("NAME").asString(), u("乙案"));
    EXPECT_EQ(cases.changeCount(), 0);
}

TEST_F(ChangeLog, MasterLinkOpensByTheMastersKey)
{
    FakeProvider files;
    OpenResult table;
    table.columns = {{QStringLiteral("FILEGUID"), FieldType::String, 38, 0, 0, {}, {}},
                     {QStringLiteral("BLOBFILE"), FieldType::Blob, 0, 0, 0, {}, {}}};
    RowData row;
    row.values = {S("C2"), B("content")};
    table.rows.push_back(row);
    files.tables[QStringLiteral("pFiles")] = table;

    DataSet detail;
    detail.setProvider(&files);
    detail.setProviderName(QStringLiteral("pFiles"));
    detail.addField(QStringLiteral("FILEGUID"), FieldType::String, 38)->setProviderFlags(KeyProviderFlags);
    detail.addField(QStringLiteral("BLOBFILE"), FieldType::Blob);
    detail.params().add(QStringLiteral("FILEGUID"), ParamType::String);
    // The detail's FILEGUID parameter is filled from the master's CASEID each time the detail
    // opens.
    detail.setMasterLink(&cases, {QStringLiteral("CASEID")}, {QStringLiteral("FILEGUID")});

    cases.locate(QStringLiteral("CASEID"), QStringLiteral("C2"));
    detail.open();
    ASSERT_EQ(files.opens.size(), 1u);
    ASSERT_EQ(files.opens[0].params.size(), 1u);
    EXPECT_EQ(files.opens[0].params[0].name, QStringLiteral("FILEGUID"));
    // With the master on C2, the open request carries C2 as the parameter value.
    EXPECT_EQ(wireText(&files.opens[0].params[0].value), QStringLiteral("C2"));
    EXPECT_EQ(detail.fieldByName(QStringLiteral("BLOBFILE")).asBytes(), QByteArray("content"));
    detail.close();

    // Edit on the empty detail of another master inserts a row keyed by that master.
    cases.locate(QStringLiteral("CASEID"), QStringLiteral("C3"));
    files.tables[QStringLiteral("pFiles")].rows.clear();
    detail.open();
    detail.edit();
    // Edit on an empty detail starts an insert and fills the link field from the current master,
    // here C3.
    EXPECT_EQ(detail.state(), DataSetState::Insert);
    EXPECT_EQ(detail.fieldByName(QStringLiteral("FILEGUID")).asString(), QStringLiteral("C3"));
    detail.fieldByName(QStringLiteral("BLOBFILE")).setValue(QByteArray("x"));
    detail.applyUpdates(0);
    ASSERT_EQ(files.applies.size(), 1u);
    EXPECT_TRUE(provider.applies.empty()); // its own log, its own provider
}

namespace {

struct ReconcileCase {
    const char *name;
    ReconcileAction action;
    bool hasCurrent;
    int changeCountAfter;
    const char *valueAfter; // NAME of C2 after the apply
    const char *oldAfter;   // NAME the next apply would compare
};

class Reconcile : public ChangeLog, public ::testing::WithParamInterface<ReconcileCase>
{};

} // namespace

TEST_P(Reconcile, RefusedRowFollowsTheResolver)
{
    const ReconcileCase &c = GetParam();
    setName("C1", "a2");
    setName("C2", "b2");
    // C1 and C2 were edited in that order, so delta[1] is taken as C2's row. The server commits C1
    // and refuses C2, sending the current server row only when the case asks for it.
    provider.onApply = [&](const ApplyRequest &request) {
        ApplyResult r;
        r.committed = true; // the other row went through
        r.errorCount = 1;
        RowError e;
        e.id = request.delta[1].id;
        e.message = QStringLiteral("Record changed by another user");
        e.hasCurrent = c.hasCurrent;
        if (c.hasCurrent)
            e.current = {{QStringLiteral("CASEID"), S("C2")}, {QStringLiteral("NAME"), S("server")}};
        r.errors.push_back(e);
        return r;
    };
    ReconcileError seen;
    cases.setResolver([&](ReconcileError &e) {
        seen = e;
        if (c.action == ReconcileAction::Correct)
            e.corrected = {{QStringLiteral("NAME"), QStringLiteral("fixed")}};
        return c.action;
    });
    // One refused row gives the result 1, even though the other row was committed.
    EXPECT_EQ(cases.applyUpdates(0), 1);
    EXPECT_EQ(seen.message, QStringLiteral("Record changed by another user"));
    EXPECT_EQ(seen.kind, UpdateKind::Modify);
    EXPECT_EQ(seen.dataSet, &cases);
    // Skip, Abort, Merge and Correct keep C2 pending. Cancel and Refresh drop it, and Refresh
    // without a server row falls back to the original values.
    EXPECT_EQ(cases.changeCount(), c.changeCountAfter);
    ASSERT_TRUE(cases.locate(QStringLiteral("CASEID"), QStringLiteral("C2")));
    EXPECT_EQ(f("NAME").asString(), u(c.valueAfter));
    // Merge keeps b2 but compares against the server's value next time, and Refresh takes the
    // server's value for both.
    EXPECT_EQ(f("NAME").oldValue().toString(), u(c.oldAfter));
    ASSERT_TRUE(cases.locate(QStringLiteral("CASEID"), QStringLiteral("C1")));
    EXPECT_FALSE(cases.rowChanged()); // the accepted row merged
}

INSTANTIATE_TEST_SUITE_P(
    Actions, Reconcile,
    ::testing::Values(ReconcileCase{"skip", ReconcileAction::Skip, true, 1, "b2", "乙案"},
                      ReconcileCase{"abort", ReconcileAction::Abort, true, 1, "b2", "乙案"},
                      ReconcileCase{"cancel", ReconcileAction::Cancel, true, 0, "乙案", "乙案"},
                      ReconcileCase{"refresh", ReconcileAction::Refresh, true, 0, "server", "server"},
                      ReconcileCase{"refresh without row", ReconcileAction::Refresh, false, 0, "乙案", "乙案"},
                      ReconcileCase{"merge", ReconcileAction::Merge, true, 1, "b2", "server"},
                      ReconcileCase{"correct", ReconcileAction::Correct, true, 1, "fixed", "乙案"}),
    [](const auto &info) {
        std::string n = info.param.name;
        // Parameter names become test names, which allow no spaces, so "refresh without row"
        // becomes "refresh_without_row".
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(ChangeLog, NothingMergesWhenTheServerDidNotCommit)
{
    setName("C1", "a2");
    setName("C2", "b2");
    cases.first();
    staff.append();
    m("MANID").setValue(QStringLiteral("M9"));
    staff.post();
    provider.onApply = [](const ApplyRequest &request) {
        ApplyResult r;
        r.committed = false;
        r.errorCount = 1;
        // The answer refuses C2 and does not commit, so C1's change cannot be merged either.
        r.errors.push_back({request.delta[1].id, QStringLiteral("Key violation."), false, {}});
        return r;
    };
    int asked = 0;
    cases.setResolver([&](ReconcileError &) {
        ++asked;
        return ReconcileAction::Abort; // also what a dismissed dialog answers
    });
    EXPECT_EQ(cases.applyUpdates(0), 1);
    EXPECT_EQ(asked, 1);
    // All three changes stay, C1's rename with its nested insert and C2's rename, even though only
    // C2 was refused.
    EXPECT_EQ(cases.changeCount(), 3);
    // A second apply sends every change again.
    provider.onApply = nullptr;
    EXPECT_EQ(cases.applyUpdates(0), 0);
    // The second apply sends two rows again, with C1 still carrying its nested insert.
    ASSERT_EQ(lastApply().delta.size(), 2u);
    EXPECT_EQ(lastApply().delta[0].op, DeltaOp::Update);
    EXPECT_EQ(lastApply().delta[0].nested.size(), 1u);
    EXPECT_EQ(cases.changeCount(), 0);
}

TEST_F(ChangeLog, AnAnswerThatNeitherCommitsNorNamesARefusedRowIsAnError)
{
    struct Answer {
        const char *name;
        int errorCount;
        int refusedId; // 0: none listed
    } answers[] = {
        {"no refused row", 0, 0}, {"a count but no row", 2, 0}, {"only a row the client never sent", 1, 999}};
    setName("C1", "a2");
    cases.first();
    staff.append();
    m("MANID").setValue(QStringLiteral("M9"));
    staff.post();
    for (const Answer &a : answers) {
        SCOPED_TRACE(a.name);
        // The answer is captured by copy, so each loop pass installs its own answer.
        provider.onApply = [a](const ApplyRequest &) {
            ApplyResult r;
            r.committed = false;
            r.errorCount = a.errorCount;
            if (a.refusedId)
                r.errors.push_back({a.refusedId, QStringLiteral("?"), false, {}});
            return r;
        };
        int asked = 0;
        cases.setResolver([&](ReconcileError &) {
            ++asked;
            return ReconcileAction::Cancel;
        });
        try {
            cases.applyUpdates(0);
            ADD_FAILURE() << "reported as applied";
        } catch (const DataError &e) {
            // An uncommitted answer that names no row from the request is reported as an error
            // instead of going to the resolver.
            EXPECT_TRUE(e.message().contains(QStringLiteral("did not commit"))) << e.message().toStdString();
        }
        EXPECT_EQ(asked, 0);
        // The rename and the nested insert both stay pending after each failed answer.
        EXPECT_EQ(cases.changeCount(), 2);
        EXPECT_EQ(f("NAME").asString(), QStringLiteral("a2"));
    }
    // The change log is whole: a sound answer takes both changes.
    provider.onApply = nullptr;
    EXPECT_EQ(cases.applyUpdates(0), 0);
    ASSERT_EQ(lastApply().delta.size(), 1u);
    EXPECT_EQ(lastApply().delta[0].nested.size(), 1u);
    EXPECT_EQ(cases.changeCount(), 0);
}

TEST_F(ChangeLog, CancelOfARefusedDeleteBringsBackItsNestedRows)
{
    cases.first();
    cases.remove();
    provider.onApply = [](const ApplyRequest &request) {
        ApplyResult r;
        r.committed = false;
        r.errorCount = 1;
        r.errors.push_back({request.delta[0].id, QStringLiteral("in use"), false, {}});
        return r;
    };
    // The resolver is told that the refused change is a delete.
    cases.setResolver([](ReconcileError &e) {
        EXPECT_EQ(e.kind, UpdateKind::Delete);
        return ReconcileAction::Cancel;
    });
    cases.applyUpdates(0);
    EXPECT_EQ(cases.recordCount(), 3);
    // Cancelling the refused delete brings back C1 and its two nested rows, so nothing is pending.
    EXPECT_EQ(cases.changeCount(), 0); // the nested deletes came back with their master
    cases.first();
    EXPECT_EQ(staff.recordCount(), 2);
}

TEST_F(ChangeLog, NestedEditsArePostedBeforeTheMasterMoves)
{
    cases.first();
    staff.edit();
    m("MANNAME").setValue(QStringLiteral("kept"));
    // Moving the master posts the pending nested edit, which counts as one change.
    cases.next();
    EXPECT_EQ(cases.changeCount(), 1);
    cases.first();
    EXPECT_EQ(m("MANNAME").asString(), QStringLiteral("kept"));

    // A nested row that cannot be posted stops the master where it is.
    staff.append();
    m("MANNAME").setValue(QStringLiteral("no id"));
    // The new staff row has no MANID, so posting it fails; the move is stopped and the cursor
    // stays on C1.
    EXPECT_THROW(cases.next(), DataError);
    EXPECT_EQ(f("CASEID").asString(), QStringLiteral("C1"));
    // The unposted row is cancelled here so the fixture ends without a pending insert.
    staff.cancel();
}

TEST(ChangeLogAnswers, MalformedAnswersFailCleanly)
{
    FakeProvider provider;
    OpenResult answer = caseTable();
    // Column 1 is NAME, one of the case set's persistent fields.
    answer.columns.erase(answer.columns.begin() + 1); // no NAME column
    provider.tables[QStringLiteral("pCase")] = answer;
    DataSet cases;
    defineCaseSet(cases, provider);
    try {
        cases.open();
        FAIL() << "a persistent field the provider lacks";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'NAME' not found"));
    }
    // A failed open leaves the set closed.
    EXPECT_FALSE(cases.active());

    // Short rows and nested rows under a column that is not nested read as nulls.
    OpenResult shortRows = caseTable();
    // Row 0 keeps only its first two values, CASEID and NAME, so AREA reads null.
    shortRows.rows[0].values.resize(2);
    // Nested rows are given under column 1, which is not a nested field, and under 99, which does
    // not exist.
    shortRows.rows[0].nested = {{1, {RowData{}}}, {99, {RowData{}}}};
    provider.tables[QStringLiteral("pCase")] = shortRows;
    cases.open();
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), QString::fromUtf8("甲案"));
    EXPECT_TRUE(cases.fieldByName(QStringLiteral("AREA")).isNull());
    EXPECT_EQ(cases.recordCount(), 3);
}

TEST_F(ChangeLog, AFailingApplyKeepsEveryChange)
{
    setName("C1", "a2");
    // The provider throws instead of answering; the error reaches the caller and the log is left
    // as it was.
    provider.onApply = [](const ApplyRequest &) -> ApplyResult { throw DataError(QStringLiteral("connection lost")); };
    EXPECT_THROW(cases.applyUpdates(0), DataError);
    EXPECT_EQ(cases.changeCount(), 1);
    provider.onApply = nullptr;
    // With the provider answering again, the same change applies and the log empties.
    cases.applyUpdates(0);
    EXPECT_EQ(cases.changeCount(), 0);
}

TEST_F(ChangeLog, ReplacingNestedRowsKeyedOnlyByTheCaseSendsOneChangePerRow)
{
    // Staff rows whose only key is the case key: each delete must name its own row (token),
    // or the server could not tell the two apart.
    cases.first();
    staff.first();
    // Removing until eof empties C1's staff set, which holds two rows.
    while (!staff.eof())
        staff.remove();
    for (const char *id : {"N1", "N2"}) {
        staff.append();
        m("MANID").setValue(QString::fromLatin1(id));
        staff.post();
    }
    cases.applyUpdates(0);
    const DeltaRow &d = lastApply().delta.at(0);
    EXPECT_EQ(d.op, DeltaOp::None);
    const auto &rows = d.nested.at(0).second;
    // The two deletes and the two inserts are sent one per row, even though every row shares the
    // case key.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].op, DeltaOp::Delete);
    EXPECT_EQ(rows[1].op, DeltaOp::Delete);
    // Distinct tokens are what tell the two deletes apart, since their key is the same C1.
    EXPECT_NE(rows[0].token, rows[1].token);
    EXPECT_EQ(rows[2].op, DeltaOp::Insert);
    EXPECT_EQ(wireText(find(rows[3].values, "MANID")), QStringLiteral("N2"));
    // Each inserted row takes C1 from its master.
    EXPECT_EQ(wireText(find(rows[3].values, "CASEID")), QStringLiteral("C1"));
    EXPECT_EQ(staff.recordCount(), 2);
    EXPECT_EQ(cases.changeCount(), 0);
}
