// "ICGMRM" over HTTP beyond what every filing module's providers share: the window's period
// list, the lookups everyone reads, the rows and uploads no one else may change, the calls
// without a login, read-only providers, and a refused row taking its whole apply back. The
// status guard is every module's (filing_providers_test.cpp), fire prevention's filing from its
// editor and its training rows among its steps.
#include "filingmodules.h"
#include "filings/cgm/cgmmodule.h"
#include "filings/family/listfilter.h"
#include "platform/clock.h"
#include "platform/guid.h"
#include "platform/remote/providerclient.h"
#include "platform/wire/errors.h"
#include "tests/support/utf8.h"

using filingtest::openWith;
using namespace filingmodules;
using platform::data::DeltaOp;
using platform::data::DeltaRow;

namespace {

// This builds the window's default period ending today, which is kListPeriodMonths long, as the
// list's SQL fragments.
QStringList periodFragments(const QDate &today)
{
    return filings::periodConditions(filings::cgm::module(),
                                     filings::defaultPeriod(today, filings::cgm::kListPeriodMonths));
}

} // namespace

class CgmProviders : public FilingTest<Cgm>
{};

TEST_F(CgmProviders, TheWindowsPeriodListsAcceptedCasesByTheirWholeDays)
{
    // The clock is fixed at noon on 2024-06-30. The expected ids show accepted cases bounded by
    // whole days from 2022-06-30 00:00 through 2024-06-30 23:59. Cases that are received, returned
    // or still being edited are listed whatever their date.
    platform::clock::FixedClock clock(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    sql(R"(
INSERT INTO CGM (CGMID, CGMSTATUS, CGRDATE, CDCUSERID) VALUES
  ('last-day-23:59', '已受理', '2024-06-30 23:59:00.000', 'period'),
  ('next-day-00:00', '已受理', '2024-07-01 00:00:00.000', 'period'),
  ('first-day-00:00', '已受理', '2022-06-30 00:00:00.000', 'period'),
  ('before-first-day', '已受理', '2022-06-29 23:59:59.999', 'period'),
  ('received-long-ago', '申請中', '2010-01-04 09:00:00.000', 'period'),
  ('returned-long-ago', '已退件', '2011-01-04 09:00:00.000', 'period'),
  ('editing', '編輯中', NULL, 'period');
)");
    auto s = login("period");
    auto *list = s->make<TCGMListCDSEx>();

    openWith(*list, periodFragments(platform::clock::today()));
    QStringList ids = column(*list, "CGMID");
    ids.sort();
    EXPECT_EQ(ids,
              (QStringList{u("editing"), u("first-day-00:00"), u("last-day-23:59"), u("received-long-ago"),
                           u("returned-long-ago")}));

    // A cleared last day lists no accepted case.
    openWith(*list, filings::periodConditions(filings::cgm::module(), {QDate(2022, 6, 30), QDate()}));
    // With no last day, every accepted case drops out, while the cases that are not accepted
    // remain.
    ids = column(*list, "CGMID");
    ids.sort();
    EXPECT_EQ(ids, (QStringList{u("editing"), u("received-long-ago"), u("returned-long-ago")}));

    // The diagnostic name filter; a typed "JOIN X" is a name like any other.
    sql("UPDATE CGM SET CGMNAME = 'JOIN X 大樓' WHERE CGMID = 'editing'");
    // The third argument filters by name. "JOIN X" is matched as text, so only the renamed case
    // comes back.
    openWith(*list,
             filings::periodConditions(filings::cgm::module(), filings::defaultPeriod(platform::clock::today(), 24),
                                       u("JOIN X")));
    EXPECT_EQ(column(*list, "CGMID"), QStringList{u("editing")});
}

TEST_F(CgmProviders, LookupsAndNoticesAreEveryones)
{
    // Each user opens the same four lookup sets. Equal counts for both users show that these rows
    // are not limited to their owner.
    const auto rowsFor = [&](const std::string &user) {
        auto s = login(user);
        std::vector<int> counts;
        for (TBaseGenCDS *shared :
             std::initializer_list<TBaseGenCDS *>{s->make<TCGMAttsKindCDS>(), s->make<TA02CDS>(),
                                                  s->make<TFireTrainOfficeCDS>(), s->make<TPCBoradCDS>()}) {
            shared->Open();
            counts.push_back(shared->RecordCount());
        }
        return counts;
    };
    EXPECT_EQ(rowsFor(kOtherUser), (std::vector<int>{13, 6, 4, 4}));
    EXPECT_EQ(rowsFor(kDemoUser), (std::vector<int>{13, 6, 4, 4}));
}

TEST_F(CgmProviders, AUserNeverAddsTrainingOrContentsToAnotherUsersCase)
{
    const QString bEmpty = u("{B0000000-0000-4000-8000-00000000E117}");
    // This is an attachment row with no contents yet, on the other user's case demoId(11).
    sql("INSERT INTO CGMATTS VALUES ('" + bEmpty.toStdString() + "', '" + demoId(11).toStdString()
        + "', NULL, 'b.txt')");
    // The dump taken here is compared after each refused apply to show that no row changed.
    const std::string before = dump();
    auto s = login(kDemoUser);
    platform::data::Provider &remote = *s->connection->AppServer();
    const auto apply = [&](const char *provider, const DeltaRow &d) {
        return remote.apply({QString::fromLatin1(provider), 0, {d}});
    };
    // The parent row is unchanged (op None) and keyed to the other user's case. Its nested
    // training insert names demoId(1) in its own values, and the whole apply is refused with the
    // "modified or deleted" message.
    DeltaRow nestedInsert;
    nestedInsert.id = 1;
    nestedInsert.op = DeltaOp::None;
    nestedInsert.key = {{u("CGMID"), demoId(11)}};
    DeltaRow training;
    training.id = 2;
    training.op = DeltaOp::Insert;
    training.values = {{u("CGMID"), demoId(1)},
                       {u("TYEAR"), qint64(2024)},
                       {u("TSEQ"), u("上半年")},
                       {u("TDATE"), QDateTime(QDate(2024, 3, 1), QTime(0, 0))}};
    nestedInsert.nested = {{u("qCGMFire2"), {training}}};
    const auto result = apply("pCGM", nestedInsert);
    EXPECT_FALSE(result.committed);
    ASSERT_FALSE(result.errors.empty());
    EXPECT_EQ(result.errors[0].message, u("資料已被其他使用者修改或刪除"));
    EXPECT_EQ(dump(), before);

    // Contents the user uploads under the other user's attachment key are refused: that
    // attachment's size stays 0 for its owner, and its owner's upload is still free to come.
    DeltaRow upload;
    upload.id = 1;
    upload.op = DeltaOp::Insert;
    upload.values = {{u("CGMATTSGUID"), bEmpty}, {u("CGMFILE"), QByteArray(100, 'x')}};
    const auto planted = apply("pCGMFiles", upload);
    EXPECT_FALSE(planted.committed);
    ASSERT_FALSE(planted.errors.empty());
    EXPECT_EQ(planted.errors[0].message, u("資料已被其他使用者修改或刪除"));
    EXPECT_EQ(dump(), before);
    // The owner still sees size 0 on that attachment. Applying the same upload delta as the owner
    // commits.
    auto b = login(kOtherUser);
    auto *one = b->make<TCGMCDSEx>();
    one->ParamCGMID->value = demoId(11);
    auto *atts = TBaseGenCDS::CreateByDataSetField<TCGMAttsCDSEx>(one, one->qCGMAtts);
    one->Open();
    ASSERT_TRUE(atts->Locate(u("CGMATTSGUID"), bEmpty));
    EXPECT_EQ(atts->CGMFILESIZE->asInteger(), 0);
    platform::data::Provider &own = *b->connection->AppServer();
    EXPECT_TRUE(own.apply({u("pCGMFiles"), 0, {upload}}).committed);
}

TEST_F(CgmProviders, NoCallWithoutALogin)
{
    // This session is never logged in. The condition is added so that every set opens with a
    // filter, and each open must throw ENotLogin.
    Session s(server.baseUrl());
    for (TBaseGenCDS *set : std::initializer_list<TBaseGenCDS *>{
             s.make<TCGMListCDSEx>(), s.make<TCGMCDSEx>(), s.make<TCGMFilesCDS>(), s.make<TH_CGMFilesCDS>(),
             s.make<TCGMAttsKindCDS>(), s.make<TCGRCDS>(), s.make<TFireTrainOfficeCDS>(), s.make<TA02CDS>(),
             s.make<TPCBoradCDS>()}) {
        set->AddSqlParam(u("M.CGMKIND >= 0"));
        try {
            set->Open();
            ADD_FAILURE() << set->ClientDataSet()->providerName().toStdString() << " opened";
        } catch (const platform::ServerException &e) {
            EXPECT_EQ(e.className(), "ENotLogin");
        }
    }
    DeltaRow d;
    d.id = 1;
    d.op = DeltaOp::Insert;
    d.values = {{u("CGMID"), u("x")}, {u("CGMSTATUS"), u("編輯中")}};
    // A write without a login throws as well, and the count confirms that no row reached CGM.
    EXPECT_THROW(s.connection->AppServer()->apply({u("pCGMList"), 0, {d}}), platform::ServerException);
    EXPECT_EQ(value("SELECT count(*) FROM CGM WHERE CGMID = 'x'"), "0");
}

TEST_F(CgmProviders, ReadOnlyProvidersRefuseEveryChange)
{
    auto s = login(kDemoUser);
    // These three sets take parameters so that each opens with at least one row to edit and
    // delete.
    auto *record = s->make<TCGRCDS>();
    record->ParamCGMID->value = demoId(4);
    auto *archived = s->make<TH_CGMFilesCDS>();
    archived->ParamCGMATTSGUID->value = demoId(107);
    auto *files = s->make<TCGMFilesCDS>();
    files->ParamCGMATTSGUID->value = demoId(101);
    const std::string before = dump();
    const struct {
        TBaseGenCDS *set;
        const char *field;
    } sets[] = {
        {s->make<TCGMAttsKindCDS>(), "CGMATTSKINDNAME"},
        {s->make<TA02CDS>(), "REGIONNAME"},
        {s->make<TFireTrainOfficeCDS>(), "FIRETRAINOFFICE"},
        {s->make<TPCBoradCDS>(), "PCBNAME"},
        {record, "USERNAME"},
        {archived, "CGMFILE"},
        {files, "CGMFILE"},
    };
    for (const auto &c : sets) {
        const std::string name = c.set->ClientDataSet()->providerName().toStdString();
        c.set->Open();
        ASSERT_FALSE(c.set->IsEmpty()) << name;
        c.set->Edit();
        // The value "zz" is set as bytes whatever the field's type, since only the refusal is
        // under test.
        c.set->FieldByName(QString::fromLatin1(c.field)).setValue(QByteArray("zz"));
        c.set->Post();
        // The refusals are cleared before each apply, so each check sees only that apply's
        // message.
        refusals.clear();
        EXPECT_EQ(c.set->ApplyUpdates(0), 1) << name;
        EXPECT_EQ(refusals, QStringList{u("不允許修改此資料")}) << name;
        c.set->Delete();
        refusals.clear();
        EXPECT_EQ(c.set->ApplyUpdates(0), 1) << name;
        EXPECT_EQ(refusals, QStringList{u("不允許刪除此資料")}) << name;
    }
    EXPECT_EQ(dump(), before);
}

TEST_F(CgmProviders, ARefusedRowRollsBackTheWholeApply)
{
    auto s = login(kDemoUser);
    auto *one = s->make<TCGMCDSEx>();
    one->ParamCGMID->value = demoId(1);
    // The manager rows are opened as a nested set of the case, so both changes go out in one
    // apply.
    auto *man = TBaseGenCDS::CreateByDataSetField<TCGMManCDS>(one, one->qCGMMan);
    one->Open();
    one->Edit();
    one->CGMNAME->setValue(u("改了名"));
    one->Post();
    // A second manager row: the table keeps one per case.
    man->Append();
    man->UNAME->setValue(u("第二人"));
    man->Post();
    // One error comes back, for the second manager row. The rename in the same apply is undone, so
    // CGMNAME keeps the demo's name.
    EXPECT_EQ(one->ApplyUpdates(0), 1);
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(value("SELECT CGMNAME FROM CGM WHERE CGMID = '" + demoId(1).toStdString() + "'"), "霽嶺商業大樓");
}
