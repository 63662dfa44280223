// The data-set events the modules hang their logic on, and the rule that values filled in by
// the new-record event are defaults, not changes.
#include <gtest/gtest.h>

#include "case_set.h"

using namespace testdata;

namespace {

// Fixture whose new-record handlers give each new case the key N1, N2 and so on from keys, with
// KIND 1, and give each new staff row MANID NEW. posts counts beforePost calls. The handlers are
// set before open, so they are in place for every later append.
class Events : public CaseTableTest
{
public:
    void SetUp() override
    {
        defineCases(true);
        // As the declaration sets do: the new row gets its key and a sequence number.
        cases.onNewRecord = [this](DataSet &s) {
            // keys is raised before the key is formatted, so the first row gets N1 and keys always
            // holds the last number handed out.
            s.fieldByName(QStringLiteral("CASEID")).setValue(QStringLiteral("N%1").arg(++keys));
            s.fieldByName(QStringLiteral("KIND")).setValue(1);
        };
        staff.onNewRecord = [](DataSet &s) { s.fieldByName(QStringLiteral("MANID")).setValue(QStringLiteral("NEW")); };
        cases.beforePost = [this](DataSet &) { ++posts; };
        cases.open();
    }

    // The tests rebuild the expected key from keys.
    int keys = 0;
    int posts = 0;
};

} // namespace

// For each way of leaving a freshly appended row, a row holding only the new-record defaults is
// not modified, gets no beforePost, is not counted as a change, and cannot be located afterwards.
// After that, a single typed NAME is enough for the next cursor move to post the row, and
// applyUpdates sends it as one Insert.
TEST_F(Events, ARowHoldingOnlyNewRecordDefaultsIsDroppedWhereverItIsLeft)
{
    struct Leave {
        const char *name;
        std::function<void(Events &)> step;
    } leaves[] = {
        {"cursor moves back", [](Events &t) { t.cases.first(); }},
        {"cursor moves on", [](Events &t) { t.cases.next(); }},
        {"cancel", [](Events &t) { t.cases.cancel(); }},
        {"another append",
         [](Events &t) {
             t.cases.append();
             t.cases.cancel();
         }},
        {"apply", [](Events &t) { EXPECT_EQ(t.cases.applyUpdates(0), 0); }},
    };
    for (const Leave &leave : leaves) {
        SCOPED_TRACE(leave.name);
        // Each pass appends again, so keys rises by one on every pass.
        cases.append();
        EXPECT_EQ(cases.state(), DataSetState::Insert);
        EXPECT_EQ(f("CASEID").asString(), QStringLiteral("N%1").arg(keys)); // the defaults are there
        // modified() stays false even though onNewRecord wrote two fields: those writes count as
        // defaults.
        EXPECT_FALSE(cases.modified());
        leave.step(*this);
        EXPECT_EQ(cases.state(), DataSetState::Browse);
        EXPECT_EQ(cases.recordCount(), 3);
        EXPECT_EQ(cases.changeCount(), 0);
        EXPECT_FALSE(cases.locate(QStringLiteral("CASEID"), QStringLiteral("N%1").arg(keys)));
    }
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(provider.applies.empty());

    // One value of the user's own makes it a change like any other.
    cases.append();
    f("NAME").setValue(QStringLiteral("typed"));
    // Moving the cursor posts the insert without an explicit post, as the posts count shows.
    cases.first();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(cases.recordCount(), 4);
    EXPECT_EQ(cases.changeCount(), 1);
    cases.applyUpdates(0);
    ASSERT_EQ(provider.applies.size(), 1u);
    ASSERT_EQ(provider.applies[0].delta.size(), 1u);
    EXPECT_EQ(provider.applies[0].delta[0].op, DeltaOp::Insert);
}

// The staff append takes CASEID from the master link and MANID from its own handler. Moving the
// master away and back drops that row of defaults, leaving C1 with its two staff rows and nothing
// to apply.
TEST_F(Events, ANestedRowHoldingOnlyDefaultsGoesWhenItsMasterMoves)
{
    cases.first();
    staff.append();
    EXPECT_EQ(staff.fieldByName(QStringLiteral("MANID")).asString(), QStringLiteral("NEW"));
    EXPECT_EQ(staff.fieldByName(QStringLiteral("CASEID")).asString(), QStringLiteral("C1")); // the link
    cases.next();
    cases.first();
    EXPECT_EQ(staff.recordCount(), 2);
    EXPECT_EQ(cases.changeCount(), 0);
    EXPECT_EQ(cases.applyUpdates(0), 0);
    EXPECT_TRUE(provider.applies.empty());
}

// Each step lists every event it must raise, in order: an event that is missing, early, late or
// raised twice fails its step.
TEST(EventOrder, EachEventFiresOnceAtItsMoment)
{
    // The set is built by hand rather than with the fixture, so every handler is in place before
    // the first open and its events are logged.
    FakeProvider provider;
    provider.tables[QStringLiteral("pCase")] = caseTable();
    DataSet cases;
    defineCaseSet(cases, provider);
    QStringList log;
    auto id = [&cases] { return cases.fieldByName(QStringLiteral("CASEID")).asString(); };
    cases.afterOpen = [&](DataSet &s) { log << QStringLiteral("afterOpen %1 rows").arg(s.recordCount()); };
    cases.afterScroll = [&](DataSet &) { log << QStringLiteral("afterScroll ") + id(); };
    cases.onNewRecord = [&](DataSet &s) {
        // "insert" is logged only if the state is already Insert when the handler runs. CASEID
        // reads empty on the blank row, so the entry ends right after "insert".
        log << QStringLiteral("newRecord ") + (s.state() == DataSetState::Insert ? "insert" : "?") + id();
        s.fieldByName(QStringLiteral("CASEID")).setValue(QStringLiteral("N1"));
    };
    cases.beforePost = [&](DataSet &s) {
        log << QStringLiteral("beforePost ") + s.fieldByName(QStringLiteral("NAME")).asString();
    };
    for (const char *name : {"CASEID", "NAME"}) {
        cases.fieldByName(QString::fromLatin1(name)).onChange = [&](Field &field) {
            log << QStringLiteral("change %1=%2").arg(field.fieldName(), field.asString());
        };
    }
    // The steps run in sequence on one set, so each starts where the last one left off. Leaving
    // the untouched appended row drops it and scrolls to C3 first, then first scrolls on to C1.
    struct Step {
        const char *name;
        std::function<void()> run;
        QStringList expected;
    } steps[] = {
        {"open", [&] { cases.open(); }, {"afterOpen 3 rows", "afterScroll C1"}},
        {"open again", [&] { cases.open(); }, {}},
        {"next", [&] { cases.next(); }, {"afterScroll C2"}},
        {"edit", [&] { cases.edit(); }, {}},
        {"type", [&] { cases.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("x")); }, {"change NAME=x"}},
        {"post", [&] { cases.post(); }, {"beforePost x"}},
        {"post outside edit", [&] { cases.post(); }, {}},
        // The new-record event sees the blank row in insert state; scroll handlers see its defaults.
        {"append", [&] { cases.append(); }, {"newRecord insert", "change CASEID=N1", "afterScroll N1"}},
        {"leave untouched", [&] { cases.first(); }, {"afterScroll C3", "afterScroll C1"}},
        {"last", [&] { cases.last(); }, {"afterScroll C3"}},
        {"next at the end", [&] { cases.next(); }, {}},
        {"edit on the last row", [&] { cases.edit(); }, {}},
        {"cancel an edit", [&] { cases.cancel(); }, {}},
    };
    for (const Step &step : steps) {
        // log is cleared before each step, so the expected list covers only the events of that
        // step.
        log.clear();
        step.run();
        EXPECT_EQ(log, step.expected) << step.name;
    }
}
