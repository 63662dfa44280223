// Opening a case with its nested rows, applying master and nested changes in one call,
// concurrent changes with every reconcile action, rollback, and one user against another.
#include "fixture.h"
#include "platform/remote/providerclient.h"
#include "platform/wire/errors.h"

using namespace testmodule;
using platform::data::ReconcileAction;
using platform::data::ReconcileError;

namespace {

// Returns the first value whose name matches; if the name is absent it returns an invalid
// QVariant, whose text is empty, so the comparison fails instead of crashing.
QVariant valueIn(const std::vector<std::pair<QString, QVariant>> &values, const char *name)
{
    for (const auto &[n, v] : values) {
        if (n == QLatin1String(name))
            return v;
    }
    return {};
}

// Holds one case as a master dataset with its two nested datasets.
struct CaseTree {
    TCaseCDS *cases;
    TStaffCDS *staff;
    TAttsCDS *atts;
};

CaseTree openCase(ClientSession &s, const char *id)
{
    CaseTree t;
    t.cases = TBaseGenCDS::CreateByConnection<TCaseCDS>(s.connection.get());
    // The nested datasets are built on the master's dataset fields before Open, so one Open fills
    // all three.
    t.staff = TBaseGenCDS::CreateByDataSetField<TStaffCDS>(t.cases, t.cases->qStaff);
    t.atts = TBaseGenCDS::CreateByDataSetField<TAttsCDS>(t.cases, t.cases->qAtts);
    // The CASEID parameter selects the case and must be set before Open.
    t.cases->ParamCASEID->value = QString::fromLatin1(id);
    t.cases->Open();
    return t;
}

} // namespace

TEST_F(ProviderTest, OpensACaseWithBothNestedSetsAndTheirLinks)
{
    auto a = login("A1");
    const CaseTree t = openCase(*a, "C1");
    ASSERT_EQ(t.cases->RecordCount(), 1);
    EXPECT_EQ(t.cases->FieldByName("CASENAME").asString(), QStringLiteral("台北消防"));
    EXPECT_EQ(t.cases->FieldByName("S203NAME").asString(), QStringLiteral("第一分隊"));
    // AREA is read as text, so the test fixes its exact form "12.5".
    EXPECT_EQ(t.cases->FieldByName("AREA").asString(), QStringLiteral("12.5"));
    EXPECT_EQ(t.cases->FieldByName("ADATE").asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(column(*t.staff, "NAME"), QStringList({"王一", "李二"}));
    EXPECT_EQ(column(*t.atts, "FILENAME"), QStringList({"a.pdf", "b.jpg"}));

    // The link pairs travel with the columns: a new nested row takes its master's key.
    t.staff->Append();
    // The new staff row received CASEID from its master without setting it, which shows the link
    // pairs came with the columns.
    EXPECT_EQ(t.staff->FieldByName("CASEID").asString(), QStringLiteral("C1"));
    // Cancel drops the appended row, so no change is left pending.
    t.staff->Cancel();

    // An unknown key is no error, only no row.
    t.cases->Close();
    t.cases->ParamCASEID->value = QStringLiteral("{NO-SUCH-CASE}");
    t.cases->Open();
    EXPECT_TRUE(t.cases->IsEmpty());
}

TEST_F(ProviderTest, MasterAndNestedChangesApplyInOneCall)
{
    auto a = login("A1");
    const CaseTree t = openCase(*a, "C1");
    t.cases->Edit();
    t.cases->FieldByName("CASENAME").setValue(QStringLiteral("新名稱"));
    t.cases->FieldByName("AREA").setValue(QStringLiteral("13.25"));      // stored as "12.50", read as 12.5
    // The stored owner stays A1, as the SELECT below shows.
    t.cases->FieldByName("OWNER").setValue(QStringLiteral("B1"));        // not writable: ignored
    t.cases->FieldByName("S203NAME").setValue(QStringLiteral("假分隊")); // not sent
    t.cases->Post();
    // Edits the first staff row, deletes the second and appends a third, so the stored names
    // become "王一改,張三".
    t.staff->First();
    t.staff->Edit();
    t.staff->FieldByName("NAME").setValue(QStringLiteral("王一改"));
    t.staff->Post();
    t.staff->Next();
    t.staff->Delete();
    t.staff->Append();
    t.staff->FieldByName("NAME").setValue(QStringLiteral("張三"));
    t.staff->Post();
    t.atts->Append();
    t.atts->FieldByName("ATTSID").setValue(QStringLiteral("A-3"));
    t.atts->FieldByName("FILENAME").setValue(QStringLiteral("c.png"));
    t.atts->Post();

    // The posts counter shows that the master row and both nested sets went to the server in one
    // request.
    const int before = a->posts;
    // The argument is the number of errors allowed, and the result is the number that occurred; on
    // success no change stays pending.
    EXPECT_EQ(t.cases->ApplyUpdates(0), 0);
    EXPECT_EQ(a->posts - before, 1);
    EXPECT_EQ(t.cases->ChangeCount(), 0);

    EXPECT_EQ(value("SELECT CASENAME || '/' || OWNER || '/' || AREA FROM cases WHERE CASEID = 'C1'"),
              "新名稱/A1/13.25");
    EXPECT_EQ(value("SELECT group_concat(NAME, ',') FROM (SELECT NAME FROM staff WHERE CASEID = 'C1' ORDER BY rowid)"),
              "王一改,張三");
    EXPECT_EQ(value("SELECT CASEID FROM atts WHERE ATTSID = 'A-3'"), "C1");
    // The squads row still holds its old name, so the S203NAME edit never reached the server.
    EXPECT_EQ(value("SELECT S203NAME FROM squads WHERE S203 = '101'"), "第一分隊");

    // The inserted row got its server token: a later change finds exactly that row.
    t.staff->Last();
    t.staff->Edit();
    t.staff->FieldByName("PASSID").setValue(QStringLiteral("P3"));
    t.staff->Post();
    EXPECT_EQ(t.cases->ApplyUpdates(0), 0);
    EXPECT_EQ(value("SELECT group_concat(ifnull(PASSID, '-'), ',') FROM (SELECT PASSID FROM staff WHERE CASEID = 'C1' "
                    "ORDER BY rowid)"),
              "P1,P3");
}

TEST_F(ProviderTest, ConcurrentChangeIsRefusedAndEachReconcileActionHasItsOutcome)
{
    struct Case {
        ReconcileAction action;
        const char *shown;      // CASENAME on the client afterwards
        int pending;            // changes still pending
        const char *afterRetry; // stored after applying again ("" = not retried)
    };
    // For example, Cancel reverts to the original name with nothing pending, Refresh takes the
    // server's name, and Merge keeps the client's value pending so a retry writes it.
    const std::vector<Case> cases = {
        {ReconcileAction::Skip, "客戶端", 1, ""},        {ReconcileAction::Abort, "客戶端", 1, ""},
        {ReconcileAction::Cancel, "台北消防", 0, ""},    {ReconcileAction::Refresh, "伺服器", 0, ""},
        {ReconcileAction::Merge, "客戶端", 1, "客戶端"}, {ReconcileAction::Correct, "修正後", 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.action));
        // Each case resets the stored name, because the Merge retry of an earlier case writes 客戶端.
        sql("UPDATE cases SET CASENAME = '台北消防' WHERE CASEID = 'C1'");
        auto a = login("A1");
        const CaseTree t = openCase(*a, "C1");
        t.cases->Edit();
        t.cases->FieldByName("CASENAME").setValue(QStringLiteral("客戶端"));
        t.cases->Post();
        // The row is changed on the server after the client read it, so the client's original no
        // longer matches and the apply is refused.
        sql("UPDATE cases SET CASENAME = '伺服器' WHERE CASEID = 'C1'");

        prompts->seen.clear();
        prompts->action = c.action;
        // The correct callback is consulted only for the Correct action; it replaces CASENAME with
        // 修正後.
        prompts->correct = [](ReconcileError &error) {
            error.corrected = {{QStringLiteral("CASENAME"), QStringLiteral("修正後")}};
        };
        // With no errors allowed, the single refused row gives a count of 1.
        EXPECT_EQ(t.cases->ApplyUpdates(0), 1);
        // The preset answer is cleared, so the Merge retry below runs without one.
        prompts->action.reset();
        const std::vector<ReconcileError> &seen = prompts->seen;
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].message, QString::fromUtf8(fireserver::providers::kChangedByOtherUser));
        // The error carries the server's current row as well as the client's new values.
        EXPECT_TRUE(seen[0].hasCurrent);
        EXPECT_EQ(valueIn(seen[0].current, "CASENAME").toString(), QStringLiteral("伺服器"));
        EXPECT_EQ(valueIn(seen[0].newValues, "CASENAME").toString(), QStringLiteral("客戶端"));

        EXPECT_EQ(t.cases->FieldByName("CASENAME").asString(), QString::fromUtf8(c.shown));
        EXPECT_EQ(t.cases->ChangeCount(), c.pending);
        // In every case the stored name is still the server's, so no reconcile action writes to
        // the server during that call.
        EXPECT_EQ(value("SELECT CASENAME FROM cases WHERE CASEID = 'C1'"), "伺服器");
        // Only the Merge case has a retry; it succeeds without error and stores the client's
        // value.
        if (*c.afterRetry) {
            EXPECT_EQ(t.cases->ApplyUpdates(0), 0);
            EXPECT_EQ(value("SELECT CASENAME FROM cases WHERE CASEID = 'C1'"), c.afterRetry);
        }
    }
}

TEST_F(ProviderTest, ARefusedRowRollsBackTheWholeDeltaAndKeepsEveryChangePending)
{
    auto a = login("A1");
    auto *list = TBaseGenCDS::CreateByConnection<TCaseListCDS>(a->connection.get());
    list->AddSqlParam(QStringLiteral("M.CASEID IN ('C1', 'C2')"));
    list->Open();
    for (const char *id : {"C1", "C2"}) {
        ASSERT_TRUE(list->Locate(QStringLiteral("CASEID"), QString::fromLatin1(id)));
        list->Edit();
        list->FieldByName("MEMO").setValue(QStringLiteral("改過"));
        list->FieldByName("FLOORS").setValue(99);
        list->Post();
    }
    // C2 is changed on the server after both rows were edited, so only C2's update is refused.
    sql("UPDATE cases SET FLOORS = 4 WHERE CASEID = 'C2'"); // someone else was faster
    const std::string before = dumpAll();

    prompts->action = ReconcileAction::Skip;
    // With no errors allowed, the refusal of C2 rolls back C1 too: the database is byte for byte
    // unchanged and both changes stay pending.
    EXPECT_EQ(list->ApplyUpdates(0), 1);
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(list->ChangeCount(), 2);

    // Allowing one error, the other row is written.
    EXPECT_EQ(list->ApplyUpdates(1), 1);
    // C1's edit is committed, while C2 keeps the server's FLOORS of 4 and its NULL memo, and only
    // C2's change remains pending.
    EXPECT_EQ(value("SELECT MEMO || FLOORS FROM cases WHERE CASEID = 'C1'"), "改過99");
    EXPECT_EQ(value("SELECT ifnull(MEMO, '-') || FLOORS FROM cases WHERE CASEID = 'C2'"), "-4");
    EXPECT_EQ(list->ChangeCount(), 1);
}

TEST_F(ProviderTest, OneUserCanNeitherReadNorWriteAnotherUsersRows)
{
    auto b = login("B1");
    auto *list = TBaseGenCDS::CreateByConnection<TCaseListCDS>(b->connection.get());
    // The added condition contains an OR that would match C1, yet only B1's case D1 comes back, so
    // the owner restriction still applies with this filter.
    list->AddSqlParam(QStringLiteral("M.CASENAME LIKE '%' OR M.CASEID = 'C1'"));
    list->Open();
    EXPECT_EQ(column(*list, "CASEID"), QStringList({"D1"}));

    const CaseTree t = openCase(*b, "C1");
    EXPECT_TRUE(t.cases->IsEmpty());

    // Hand-made change logs aimed at A1's rows, straight through the provider client.
    using namespace platform::data;
    // The client sends change logs to ITestRM directly, without going through any dataset.
    platform::remote::ProviderClient client(b->message, b->channel, QStringLiteral("ITestRM"));
    const std::string before = dumpAll();
    const auto apply = [&](const char *provider, DeltaRow row) {
        ApplyRequest request{QString::fromLatin1(provider), -1, {}};
        request.delta.push_back(std::move(row));
        return client.apply(request);
    };
    const NamedValues c1key{{QStringLiteral("CASEID"), QStringLiteral("C1")}};
    std::vector<DeltaRow> attacks;
    // There are four rows: an update with a token, an update without one, a delete, and an
    // unchanged C1 master that carries a nested staff insert.
    attacks.push_back(
        {1, DeltaOp::Update, QByteArray("1"), c1key, {}, {{QStringLiteral("CASENAME"), QStringLiteral("駭")}}, {}});
    attacks.push_back(
        {1, DeltaOp::Update, QByteArray(), c1key, {}, {{QStringLiteral("CASENAME"), QStringLiteral("駭")}}, {}});
    attacks.push_back({1, DeltaOp::Delete, QByteArray(), c1key, {}, {}, {}});
    DeltaRow nested{1, DeltaOp::None, QByteArray(), c1key, {}, {}, {}};
    nested.nested.push_back(
        {QStringLiteral("qStaff"),
         {DeltaRow{2, DeltaOp::Insert, {}, {}, {}, {{QStringLiteral("NAME"), QStringLiteral("駭")}}, {}}}});
    attacks.push_back(nested);
    for (const DeltaRow &attack : attacks) {
        // Only the row with nested changes goes to pCase; the others go to pCaseList.
        const ApplyResult r = apply(attack.nested.empty() ? "pCaseList" : "pCase", attack);
        EXPECT_GE(r.errorCount, 1);
    }
    // Each row was refused, and nothing in the database changed.
    EXPECT_EQ(dumpAll(), before);

    // An insert takes its owner from the session, whatever it says.
    DeltaRow insert{1,
                    DeltaOp::Insert,
                    {},
                    {},
                    {},
                    {{QStringLiteral("CASEID"), QStringLiteral("N1")},
                     {QStringLiteral("STATUS"), QStringLiteral("編輯中")},
                     {QStringLiteral("OWNER"), QStringLiteral("A1")}},
                    {}};
    const ApplyResult r = apply("pCaseList", insert);
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(r.errorCount, 0);
    // The row claims A1 as its owner but is stored under B1, the session's user.
    EXPECT_EQ(value("SELECT OWNER FROM cases WHERE CASEID = 'N1'"), "B1");

    // A nested row goes under its master, whatever link value it carries.
    DeltaRow own{1, DeltaOp::None, QByteArray(), {{QStringLiteral("CASEID"), QStringLiteral("D1")}}, {}, {}, {}};
    own.nested.push_back(
        {QStringLiteral("qStaff"),
         {DeltaRow{2,
                   DeltaOp::Insert,
                   {},
                   {},
                   {},
                   {{QStringLiteral("CASEID"), QStringLiteral("C1")}, {QStringLiteral("NAME"), QStringLiteral("錢八")}},
                   {}}}});
    EXPECT_EQ(apply("pCase", own).errorCount, 0);
    // The nested row says C1 but is stored under D1, the master that carries it.
    EXPECT_EQ(value("SELECT CASEID FROM staff WHERE NAME = '錢八'"), "D1");
}

TEST_F(ProviderTest, ATimeStampKeyFindsItsRowToTheMillisecond)
{
    auto a = login("A1");
    auto *notices = TBaseGenCDS::CreateByConnection<TNoticeCDS>(a->connection.get());
    notices->Open();
    ASSERT_EQ(notices->RecordCount(), 1);
    // The 123 ms of the key column survive the read, so the key sent back with the update can find
    // its row.
    EXPECT_EQ(notices->FieldByName("ADATE").asDateTime().time().msec(), 123);
    notices->Edit();
    notices->FieldByName("RNDATE").setValue(QDateTime(QDate(2024, 3, 6), QTime(8, 0, 0, 5)));
    notices->Post();
    EXPECT_EQ(notices->ApplyUpdates(0), 0);
    // The new value keeps its 5 ms, and the other notice stays NULL, so only C1's row was updated.
    EXPECT_EQ(value("SELECT RNDATE FROM notices WHERE CASEID = 'C1'"), "2024-03-06 08:00:00.005");
    EXPECT_EQ(value("SELECT ifnull(RNDATE, '-') FROM notices WHERE CASEID = 'D1'"), "-");
}

TEST_F(ProviderTest, AttachmentContentsOpenThroughAMasterLink)
{
    auto a = login("A1");
    const CaseTree t = openCase(*a, "C1");
    auto *files = TBaseGenCDS::CreateByConnection<TFilesCDS>(a->connection.get());
    // Links the ATTSID of the current attachment to ATTSGUID, so the files dataset opens only that
    // attachment's contents.
    files->LinkToMaster(t.atts->NewDataSource(), {t.atts->ClientDataSet()->findField("ATTSID")},
                        {files->ClientDataSet()->findField("ATTSGUID")}, 0);
    t.atts->First();
    files->Open();
    ASSERT_EQ(files->RecordCount(), 1);
    // The eight bytes include a trailing NUL, so binary contents come back whole.
    EXPECT_EQ(files->FieldByName("CONTENT").asBytes(), QByteArray("PDFDATA\0", 8));

    t.atts->Next(); // b.jpg has no contents yet
    // Closing and reopening fetches again for the new current attachment, b.jpg.
    files->Close();
    files->Open();
    EXPECT_TRUE(files->IsEmpty());
    const QByteArray picture(200000, '\x7f');
    files->Append();
    files->FieldByName("CONTENT").setValue(picture);
    files->Post();
    EXPECT_EQ(files->ApplyUpdates(0), 0);
    // The 200000 bytes are stored under A-2, the key taken from the link, and the owner A1 is
    // taken from the session.
    EXPECT_EQ(value("SELECT length(CONTENT) || OWNER FROM files WHERE ATTSGUID = 'A-2'"), "200000A1");
}

TEST_F(ProviderTest, NotLoggedInDuringOpenOrApplyNeverPassesForSuccess)
{
    auto a = login("A1");
    int offered = 0;
    // The handler counts each ENotLogin, binds the session again as a re-login would, and asks not
    // to raise.
    a->message.setServerExceptionHandler([&](const platform::ServerException &e, bool &raise) {
        ++offered;
        EXPECT_EQ(e.className(), "ENotLogin");
        server.sessions().bind(a->message.clientIdText().toStdString(), "A1", "A1"); // the re-login
        raise = false;
    });
    const CaseTree t = openCase(*a, "C1");

    // Dropping the sessions makes the next call fail with ENotLogin.
    server.dropSessions();
    t.cases->Close();
    // Even after the re-login the interrupted Open throws CallAborted and leaves the dataset
    // closed; only the next Open succeeds.
    EXPECT_THROW(t.cases->Open(), platform::CallAborted);
    EXPECT_FALSE(t.cases->Active());
    t.cases->Open();
    ASSERT_EQ(t.cases->RecordCount(), 1);

    t.cases->Edit();
    t.cases->FieldByName("CASENAME").setValue(QStringLiteral("登入後"));
    t.cases->Post();
    server.dropSessions();
    EXPECT_THROW(t.cases->ApplyUpdates(0), platform::CallAborted);
    // The interrupted apply leaves the change pending and the stored name unchanged; the next
    // apply writes it.
    EXPECT_EQ(t.cases->ChangeCount(), 1);
    EXPECT_EQ(value("SELECT CASENAME FROM cases WHERE CASEID = 'C1'"), "台北消防");
    EXPECT_EQ(t.cases->ApplyUpdates(0), 0);
    EXPECT_EQ(value("SELECT CASENAME FROM cases WHERE CASEID = 'C1'"), "登入後");
    // The handler was offered one exception for each interrupted call.
    EXPECT_EQ(offered, 2);
}

TEST_F(ProviderTest, ValuesBeyondTheirColumnAreRefusedPerRow)
{
    auto a = login("A1");
    using namespace platform::data;
    platform::remote::ProviderClient client(a->message, a->channel, QStringLiteral("ITestRM"));
    struct Bad {
        const char *name;
        NamedValues values;
    };
    const std::vector<Bad> bad = {
        {"21 Chinese characters in 40 bytes", {{QStringLiteral("CASENAME"), QString(21, QChar(0x6d88))}}},
        {"text in an integer column", {{QStringLiteral("FLOORS"), QStringLiteral("3")}}},
        {"not a decimal", {{QStringLiteral("AREA"), Decimal{QStringLiteral("1e5")}}}},
        {"no required status", {{QStringLiteral("STATUS"), std::monostate{}}}},
    };
    const std::string before = dumpAll();
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.name);
        NamedValues values{{QStringLiteral("CASEID"), QStringLiteral("N9")}};
        // STATUS is added to every row except the one that tests its absence.
        if (QString::fromLatin1(b.name) != QLatin1String("no required status"))
            values.push_back({QStringLiteral("STATUS"), QStringLiteral("編輯中")});
        values.insert(values.end(), b.values.begin(), b.values.end());
        // Row id 7 lets the test check that the error is reported against that row.
        ApplyRequest request{QStringLiteral("pCaseList"), 0, {DeltaRow{7, DeltaOp::Insert, {}, {}, {}, values, {}}}};
        const ApplyResult r = client.apply(request);
        EXPECT_FALSE(r.committed);
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0].id, 7);
        EXPECT_FALSE(r.errors[0].message.isEmpty());
    }
    // None of the invalid rows left a trace in the database.
    EXPECT_EQ(dumpAll(), before);
}

TEST(ProviderLimits, ABodyOverTheServersLimitIsATransportError)
{
    fireserver::Options options;
    // This server accepts bodies of at most 64 KiB, so a row holding 100 KiB of content exceeds
    // the limit.
    options.maxBodyBytes = 64 * 1024;
    fireserver::Server server(options);
    fireserver::providers::DataModule module(server, "ITestRM");
    testmodule::declare(server, module);
    server.start();
    ClientSession a(server.baseUrl());
    server.sessions().bind(a.message.clientIdText().toStdString(), "A1", "A1");
    auto *files = TBaseGenCDS::CreateByConnection<TFilesCDS>(a.connection.get());
    files->Params().add(QStringLiteral("ATTSGUID"), platform::data::ParamType::String, QStringLiteral("Z"));
    files->Open();
    files->Append();
    files->FieldByName("ATTSGUID").setValue(QStringLiteral("Z"));
    files->FieldByName("CONTENT").setValue(QByteArray(100 * 1024, 'x'));
    files->Post();
    // An oversized body fails as a transport error, not as a reconcile error, and the insert stays
    // pending.
    EXPECT_THROW(files->ApplyUpdates(0), platform::TransportError);
    EXPECT_EQ(files->ChangeCount(), 1);
}
