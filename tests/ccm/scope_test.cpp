/*
 * Checks that the declaration providers confine a user to their own rows. A second user's opens
 * return nothing of the owner's, and change logs written by hand with the owner's keys are
 * refused. Field sizes are checked in bytes. applyAs encodes rows from the deltarows helpers and
 * sends them straight to the server's apply, bypassing the client datasets, then decodes the
 * result so tests can read its error count and messages. Each refused apply is compared with a
 * database dump taken before it.
 */
#include "ccmfixture.h"
#include "support/deltarows.h"

#include "fireserver/providers/module.h"
#include "platform/data/dataset.h"
#include "platform/remote/packet.h"
#include "platform/remote/providerclient.h"

using namespace ccmtest;
using platform::data::DeltaOp;
using platform::data::DeltaRow;

namespace {

// A file the owner can open, as the first test checks; the other user must not reach it.
const QString kOwnersFile = QStringLiteral("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7A001}");

// Makes a set of type T on the session's connection, lets the caller set its parameters before
// Open, and returns how many rows the server let through. The unique_ptr deletes the set on
// return.
template <class T>
int rowsFor(UserSession &s, const std::function<void(T &)> &setUp)
{
    std::unique_ptr<T> set(TBaseGenCDS::CreateByConnection<T>(s.ccm.get()));
    setUp(*set);
    set->Open();
    return set->RecordCount();
}

} // namespace

class ScopeTest : public CcmTest
{
protected:
    // The server's answer to a change log the other user writes by hand with the owner's keys.
    platform::data::ApplyResult applyAs(const std::string &user, const char *provider, std::vector<DeltaRow> delta)
    {
        // Applies the encoded rows as the named user on the named provider, so a test can send
        // rows that a client set would never build.
        return platform::remote::decodeApplyResult(
            declarations.ccm().apply(user, provider, -1, platform::remote::encodeDelta(delta)));
    }
};

TEST_F(ScopeTest, ASecondUserReachesNoneOfTheFirstsCasesFilesOrHistory)
{
    auto other = login(kOther);
    // Matches any case that has a status or an owner, so the filter adds no limit of its own and
    // only the server's scope decides.
    const auto all = [](TCCMListCDS &l) { l.AddSqlParam(QStringLiteral("M.IBSTATUS <> '' OR M.IBUSERID <> ''")); };
    EXPECT_EQ(rowsFor<TCCMListCDS>(*other, all), 0);
    for (const QString &id : {kEditingCase, kReturnedCase, kAcceptedCase})
        EXPECT_EQ(rowsFor<TCCMCDS>(*other, [&](TCCMCDS &c) { c.ParamCCMID->value = id; }), 0) << id.toStdString();
    EXPECT_EQ(rowsFor<TCCMFilesCDS>(*other, [](TCCMFilesCDS &f) { f.ParamCCMGUID->value = kOwnersFile; }), 0);
    EXPECT_EQ(rowsFor<TCCMHistoryCDS>(*other, [](TCCMHistoryCDS &h) { h.ParamCCMID->value = kReturnedCase; }), 0);
    EXPECT_EQ(rowsFor<TCCMRNCDS>(*other, [](TCCMRNCDS &) {}), 0);
    // The accepted case is archived first, so its file is then looked for through T_CCMFilesCDS as
    // well.
    department().archive(kAcceptedCase.toStdString());
    EXPECT_EQ(rowsFor<T_CCMFilesCDS>(*other,
                                     [](T_CCMFilesCDS &f) {
                                         f.ParamCCMGUID->value =
                                             QStringLiteral("{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8A001}");
                                     }),
              0);

    // The owner reaches them all.
    auto owner = login(kOwner);
    EXPECT_EQ(rowsFor<TCCMListCDS>(*owner, all), 3);
    EXPECT_EQ(rowsFor<TCCMFilesCDS>(*owner, [](TCCMFilesCDS &f) { f.ParamCCMGUID->value = kOwnersFile; }), 1);
    EXPECT_EQ(rowsFor<TCCMHistoryCDS>(*owner, [](TCCMHistoryCDS &h) { h.ParamCCMID->value = kReturnedCase; }), 1);
    // One notice: the seeded one of the accepted case.
    EXPECT_EQ(rowsFor<TCCMRNCDS>(*owner, [](TCCMRNCDS &) {}), 1);
}

// Change logs written by hand with the owner's keys: each row refused, nothing written.
TEST_F(ScopeTest, AnotherUsersKeysChangeNothing)
{
    using deltarows::change;
    const auto key = [](const char *column, const QString &v) { return deltarows::named(column, v); };
    // The owner's case and its rows, as tokens of the owner's open would name them.
    const std::string token = value("SELECT rowid FROM ccm_case WHERE CCMID = '" + kEditingCase.toStdString() + "'");
    DeltaRow byToken = change(DeltaOp::Update, {key("CCMID", kEditingCase)}, {key("SBMNAME", QStringLiteral("奪取"))});
    // With a valid token set as well, the update still must not pass for another user.
    byToken.token = QByteArray::fromStdString(token);
    // An unchanged case row (id 2) carrying a nested page insert (id 3), the way a detail change
    // travels under its master.
    DeltaRow page = change(DeltaOp::None, {key("CCMID", kEditingCase)}, {}, 2);
    const platform::data::NamedValues pageValues{
        key("CCMPAGEGUID", QStringLiteral("{00000000-0000-0000-0000-0000000000E1}")),
        key("CCMID", kEditingCase),
        {QStringLiteral("CCMCODEID"), platform::data::WireValue(qint64(61))}};
    page.nested = {{QStringLiteral("qCCMPage"), {change(DeltaOp::Insert, {}, pageValues, 3)}}};

    const std::string before = dumpAll();
    struct Case {
        const char *name;
        const char *provider;
        std::vector<DeltaRow> delta;
    };
    const Case cases[] = {
        {"the case by its key",
         "pCCM",
         {change(DeltaOp::Update, {key("CCMID", kEditingCase)}, {key("SBMNAME", QStringLiteral("奪取"))})}},
        {"the case by its token and key", "pCCM", {byToken}},
        {"a page under the case", "pCCM", {page}},
        {"the case deleted from the list", "pCCMList", {change(DeltaOp::Delete, {key("CCMID", kEditingCase)})}},
        {"a history row of the case",
         "pCCMHistory",
         {change(DeltaOp::Insert, {},
                 {key("CCMID", kReturnedCase), key("BACKDATE", QStringLiteral("2026-12-01 08:00:00.000")),
                  key("SENDDATE", QStringLiteral("2026-12-01 08:00:00.000")),
                  key("BACKMEMO", QStringLiteral("偽造"))})}},
        {"the owner's file",
         "pCCMFiles",
         {change(DeltaOp::Update, {key("CCMGUID", kOwnersFile)}, {{QStringLiteral("CCMFILE"), QByteArray("x")}})}},
        {"the owner's notice",
         "pCCMRN",
         {change(
             DeltaOp::Update,
             {key("CCMID", kAcceptedCase), key("ADATE", QString::fromStdString(value("SELECT ADATE FROM ccm_notice")))},
             {key("RNDATE", QStringLiteral("2026-12-01 08:00:00.000"))})}},
    };
    for (const Case &c : cases) {
        const auto result = applyAs(kOther, c.provider, c.delta);
        // Each log must be refused at least once and leave the dump identical.
        EXPECT_GT(result.errorCount, 0) << c.name;
        EXPECT_EQ(dumpAll(), before) << c.name;
    }
}

TEST_F(ScopeTest, AUserWithAFourCharacterNameCreatesListsAndOpensACase)
{
    const std::string user = "1234歐陽小明"; // 12 bytes against the owner field's 10
    const QString id = QStringLiteral("{4F3E2D1C-0B9A-4876-9543-210FEDCBA987}");
    auto s = login(user);
    {
        CaseSets c(*s, id);
        c.ccm->Append();
        c.ccm->CCMID->setValue(id);
        c.ccm->IBSTATUS->setValue(QStringLiteral("編輯中"));
        c.ccm->IBUSERID->setValue(QString::fromStdString(user)); // the field keeps what fits
        c.ccm->MNAME->setValue(QStringLiteral("歐陽小明"));
        c.ccm->ISSIM3->setValue(1);
        c.ccm->Post();
        EXPECT_EQ(c.ccm->ApplyUpdates(0), 0);
    }
    EXPECT_EQ(value("SELECT IBUSERID FROM ccm_case WHERE CCMID = '" + id.toStdString() + "'"), user);

    auto *list = TBaseGenCDS::CreateByConnection<TCCMListCDS>(s->ccm.get());
    list->AddSqlParam(QStringLiteral("M.IBSTATUS <> '已受理'"));
    list->Open();
    ASSERT_EQ(list->RecordCount(), 1);
    // The list hands the owner back as stored, and its IBUSERNAME matches the MNAME written above.
    EXPECT_EQ(list->IBUSERID->asString().toStdString(), user) << "reaches the client whole";
    EXPECT_EQ(list->IBUSERNAME->asString(), QStringLiteral("歐陽小明"));
    delete list;
    CaseSets again(*s, id);
    EXPECT_EQ(again.ccm->RecordCount(), 1);
    EXPECT_EQ(again.ccm->MNAME->asString(), QStringLiteral("歐陽小明"));
}

// The client's fields cut nothing inside a character, but a value over its size that still
// arrives is refused whole, never cut by the server.
TEST_F(ScopeTest, AValueOverItsSizeRefusesItsRow)
{
    DeltaRow d;
    d.id = 1;
    d.op = DeltaOp::Update;
    d.key = {{QStringLiteral("CCMID"), kEditingCase}};
    d.values = {{QStringLiteral("SBMNAME"), QString(33, QChar(0x5834))}}; // 33 x 場: 66 bytes against 64
    const std::string before = dumpAll();
    const auto result = applyAs(kOwner, "pCCM", {d});
    // Refused as a single error whose message names the field and its size.
    ASSERT_EQ(result.errorCount, 1);
    EXPECT_EQ(result.errors.front().message.toStdString(), "欄位 SBMNAME 超過長度 64");
    EXPECT_EQ(dumpAll(), before);
    // 32 × 2 = 64 bytes, exactly the size, passes, so only a value longer than the size is
    // refused.
    d.values = {{QStringLiteral("SBMNAME"), QString(32, QChar(0x5834))}};
    EXPECT_EQ(applyAs(kOwner, "pCCM", {d}).errorCount, 0);
}
