// The reference server against a hostile client: one user writing change logs by hand, over
// HTTP, against another user's rows in every module, and against the rules a department
// owns. Each attack is refused, the store is left as it was, and no byte of the other user's
// rows comes back.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/packet/packet.h"
#include "platform/remote/providerclient.h"
#include "server/core/server.h"
#include "server/declarations/declarations.h"
#include "server/declarations/department.h"
#include "server/filings/cgm.h"
#include "server/filings/chm.h"
#include "server/filings/cim.h"
#include "server/filings/cjm.h"
#include "server/filings/family/demoseeder.h"
#include "server/providers/module.h"
#include "tests/support/deltarows.h"
#include "tests/support/serverfixture.h"
#include "wireclient.h"

namespace {

using deltarows::change;
using deltarows::named;
using platform::data::DeltaOp;
using platform::data::DeltaRow;
using platform::data::NamedValues;
using platform::data::WireValue;
namespace wire = platform::wire;

const std::string kVictim = fireserver::filings::kDemoUser;        // owns the demo cases
const std::string kAttacker = fireserver::filings::kOtherDemoUser; // owns case 11 of each filing module
// Fixed client ids, so each user's session is found under the same id across the many WireClient
// objects made per call.
const std::string kVictimCid = "{11111111-1111-4111-8111-111111111111}";
const std::string kAttackerCid = "{22222222-2222-4222-8222-222222222222}";

// Texts of the victim's rows: none of them may reach the attacker.
const char *const kSecrets[] = {"王小明",  "VICTIM-SECRET", "秘密附件",     "林志強",    "A123456789",
                                "ABC乾粉", "1F-賣場",       "平面圖不清楚", "一樓平面圖"};

// The victim's rows this test adds in each filing module beside the demo cases: an
// attachment with contents and one without (case 1, "編輯中"), one without contents of a case
// the department holds (case 2, "申請中"), and an upload no row names yet.
QString fixtureKey(int group, int n)
{
    // Pads n to four digits after the group. For example, group 2 and n 4 give
    // "{5EC2E700-0000-4000-8000-000000020004}", so keys never collide across modules.
    return QStringLiteral("{5EC2E700-0000-4000-8000-0000000%1%2}").arg(group).arg(n, 4, 10, QLatin1Char('0'));
}

// Values of n for fixtureKey. kNewKey names a case no row has and is used for inserted cases.
enum Fixture { kWithContents = 1, kWithoutContents = 2, kHeldWithoutContents = 3, kUpload = 4, kNewKey = 9 };

WireValue text(const char *t)
{
    return WireValue(QString::fromUtf8(t));
}

// An update of the case `key` (a row of its own) carrying only nested changes.
DeltaRow underCase(const std::string &keyColumn, const QString &key, const std::string &nestedName,
                   std::vector<DeltaRow> nested)
{
    // DeltaOp::None leaves the case row itself unchanged; only the nested set under it carries
    // changes.
    DeltaRow d = change(DeltaOp::None, {named(keyColumn, key)}, {}, 100);
    d.nested.push_back({QString::fromStdString(nestedName), std::move(nested)});
    return d;
}

// An apply's answer as it came over the wire.
struct Answer {
    // Set only when the call itself failed, in which case packet and result stay empty.
    std::string fault;  // "class: message" of a failed call
    std::string packet; // the apply answer's bytes
    platform::data::ApplyResult result;

    // Refused when the call failed, the apply was not committed, or any row reported an error.
    bool refused() const { return !fault.empty() || !result.committed || result.errorCount > 0; }
    // The call's failure text followed by each row error's message and "; ", so a refusal text can
    // be found as a substring and printed on failure.
    std::string messages() const
    {
        std::string out = fault;
        for (const auto &e : result.errors)
            out += e.message.toStdString() + "; ";
        return out;
    }
    // True when any error row carries the row as currently stored; for another user's row, that
    // would hand its contents to the caller.
    bool carriesCurrent() const
    {
        for (const auto &e : result.errors) {
            if (e.hasCurrent)
                return true;
        }
        return false;
    }
};

class Hostile : public servertest::ServerTest
{
protected:
    // Everything is seeded and the victim's extra rows are written with SQL before the server
    // starts. Both users are then logged in, so each test runs with two live sessions.
    Hostile()
    {
        for (fireserver::filings::FilingModule *m : filings())
            m->seedDemo();
        declarations.seedDemo();
        for (fireserver::filings::FilingModule *m : filings())
            addVictimRows(*m);
        addAttackerDeclaration();
        server.start();
        login(kVictimCid, kVictim);
        login(kAttackerCid, kAttacker);
    }

    std::vector<fireserver::filings::FilingModule *> filings() { return {&cgm, &chm, &cim, &cjm}; }

    // Maps a module to group 0 to 3, the index DemoSeeder::id and fixtureKey take. Any module name
    // other than the first three becomes group 3.
    static int group(const fireserver::filings::FilingModule &m)
    {
        const std::string &name = m.caseTables().module;
        return name == "ICGMRM" ? 0 : name == "ICHMRM" ? 1 : name == "ICIMRM" ? 2 : 3;
    }

    // Writes, with SQL: an attachment with contents and one without under case 1, one without
    // contents under case 2, and contents for kUpload that no attachment row names. All contents
    // rows are owned by the victim and hold the text "VICTIM-SECRET", which is listed in kSecrets.
    void addVictimRows(fireserver::filings::FilingModule &m)
    {
        const auto &t = m.caseTables();
        const int g = group(m);
        const auto key = [&](int n) { return fixtureKey(g, n).toStdString(); };
        const std::string victimCase = fireserver::filings::DemoSeeder::id(g, 1);
        const std::string heldCase = fireserver::filings::DemoSeeder::id(g, 2);
        const auto attachment = [&](const std::string &k, const std::string &c) {
            sql("INSERT INTO " + t.attachments + " (" + t.attachmentKey + ", " + t.key + ", " + t.attachmentName
                + ") VALUES ('" + k + "', '" + c + "', '秘密附件.pdf')");
        };
        const auto contents = [&](const std::string &k) {
            sql("INSERT INTO " + t.files + " (" + t.attachmentKey + ", " + t.fileColumn + ", " + t.owner + ") VALUES ('"
                + k + "', CAST('VICTIM-SECRET' AS BLOB), '" + kVictim + "')");
        };
        attachment(key(kWithContents), victimCase);
        contents(key(kWithContents));
        attachment(key(kWithoutContents), victimCase);
        attachment(key(kHeldWithoutContents), heldCase);
        contents(key(kUpload));
    }

    // The attacker's own declaration, being edited.
    void addAttackerDeclaration()
    {
        // The attacker's own declaration, in editing status, is the case the declaration attacks
        // nest their rows under.
        sql("INSERT INTO ccm_case (CCMID, IBSTATUS, IBUSERID, ISSIM3, SBMNAME) VALUES ('" + kAttackerCase
            + "', '編輯中', '" + kAttacker + "', 1, '攻擊者的場所')");
    }

    wire::Response post(const wire::Request &request)
    {
        // Each call opens a new WireClient under the request's own client id, so the request runs
        // in that user's session.
        return wiretest::WireClient(server.port(), request.clientId).call(request);
    }

    void login(const std::string &cid, const std::string &user)
    {
        // The name passed is the user id without its first four bytes.
        ASSERT_EQ(wiretest::WireClient(server.port(), cid).login(user, user.substr(4)), "ok");
    }

    // Encodes the delta and applies it as the given client. On success, the first out parameter's
    // raw bytes are kept for the secret scan and also decoded. maxErrors is passed through
    // unchanged; one case uses -1.
    Answer apply(const std::string &cid, const std::string &module, const std::string &provider,
                 const std::vector<DeltaRow> &delta, int maxErrors = 0)
    {
        const wire::Response response = wiretest::WireClient(server.port(), cid)
                                            .apply(module, provider, platform::remote::encodeDelta(delta), maxErrors);
        Answer a;
        if (response.fault) {
            a.fault = response.fault->className + ": " + response.fault->message;
            return a;
        }
        const wire::Bytes &packet = response.out.at(0).value.binaryBytes();
        a.packet.assign(packet.begin(), packet.end());
        a.result = platform::remote::decodeApplyResult(packet);
        return a;
    }

    // Every stored row of every module, to show that nothing changed.
    std::string dump()
    {
        // The sessions table is left out because logins and calls may write to it; any other
        // difference between two dumps is a write by the attack.
        return ServerTest::dump(
            rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sessions' ORDER BY name"));
    }

    // Whose rows an attack reaches for: another user's (then nothing of them may come back),
    // or the caller's own (which a refusal may answer as they stand).
    enum Reach { Others, Own };

    // The attack is refused, writes nothing, and answers nothing of the victim's rows.
    void expectHeld(const std::string &what, const std::function<Answer()> &attack, const std::string &refusal,
                    Reach reach = Others)
    {
        // Dumps the store, runs the attack, then checks that it was refused, that its messages
        // contain the refusal text, and that the store dumps the same.
        const std::string before = dump();
        const Answer a = attack();
        EXPECT_TRUE(a.refused()) << what << " was taken";
        EXPECT_NE(a.messages().find(refusal), std::string::npos) << what << ": " << a.messages();
        // A refusal on the caller's own rows may echo those rows, so stored rows and secret texts
        // are checked only when the attack reached for another user's rows.
        if (reach == Others) {
            EXPECT_FALSE(a.carriesCurrent()) << what << " answered a stored row";
            for (const char *secret : kSecrets)
                EXPECT_EQ(a.packet.find(secret), std::string::npos) << what << " answered \"" << secret << "\"";
        }
        EXPECT_EQ(dump(), before) << what << " changed the store";
    }

    // Each module is built on the fixture's server, and the constructor seeds them.
    fireserver::filings::CgmModule cgm{server};
    fireserver::filings::ChmModule chm{server};
    fireserver::filings::CimModule cim{server};
    fireserver::filings::CjmModule cjm{server};
    fireserver::declarations::Declarations declarations{server};

    const std::string kAttackerCase = "{A77AC4E5-0000-4000-8000-000000000001}";
};

// One table of attacks, run in each filing module as the attacker, on the attacker's own case
// (demo case 11, "編輯中") and the victim's rows.
TEST_F(Hostile, FilingModulesRefuseEveryHandWrittenAttack)
{
    for (fireserver::filings::FilingModule *m : filings()) {
        const auto &t = m->caseTables();
        const int g = group(*m);
        // For a case table named T, the providers are pTList, pT and pTFiles, and the attachment
        // set is qTAtts.
        const std::string list = "p" + t.cases + "List", one = "p" + t.cases, files = "p" + t.cases + "Files";
        const std::string atts = "q" + t.cases + "Atts";
        const QString own = QString::fromStdString(fireserver::filings::DemoSeeder::id(g, 11));
        const QString victimCase = QString::fromStdString(fireserver::filings::DemoSeeder::id(g, 1));
        const QString newCase = fixtureKey(g, kNewKey);
        // The delta is copied into the closure, so the attack runs later inside expectHeld, after
        // the store has been dumped.
        const auto attack = [&](const std::string &provider, std::vector<DeltaRow> delta, int maxErrors = 0) {
            return [=, this] { return apply(kAttackerCid, t.module, provider, delta, maxErrors); };
        };
        // An insert of the new case key, followed by the given values.
        const auto newCaseWith = [&](NamedValues values) {
            NamedValues all{named(t.key, newCase)};
            all.insert(all.end(), values.begin(), values.end());
            return std::vector<DeltaRow>{change(DeltaOp::Insert, {}, all)};
        };
        const auto ownCaseUpdate = [&](NamedValues values) {
            return std::vector<DeltaRow>{change(DeltaOp::Update, {named(t.key, own)}, std::move(values))};
        };
        // The status column's name in lower case. Naming the same column twice with different case
        // must be refused as a duplicate, not applied twice.
        std::string lower = t.status;
        for (char &c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        struct Case {
            std::string name;
            std::function<Answer()> run;
            std::string refusal;
            Reach reach = Others;
        } cases[] = {
            {"a new case named accepted, then editing",
             attack(one, newCaseWith({named(t.status, text("已受理")), named(lower, text("編輯中"))})), "重複"},
            {"a new case named applying, then editing, through the list",
             attack(list, newCaseWith({named(t.status, text("申請中")), named(lower, text("編輯中"))}), -1), "重複"},
            {"a status named twice in an update",
             attack(one, ownCaseUpdate({named(t.status, text("申請中")), named(lower, text("編輯中"))})), "重複", Own},
            {"a key named twice",
             attack(one,
                    {change(DeltaOp::Update, {named(t.key, own), named(lower.substr(0, 3) + "ID", victimCase)},
                            {named(t.name, text("x"))})}),
             "重複", Own},
            {"an unknown column only", attack(one, ownCaseUpdate({named("NOSUCHCOLUMN", text("x"))})), "未知的欄位",
             Own},
            {"an unknown column in a new case",
             attack(one, newCaseWith({named(t.status, text("編輯中")), named("NOSUCHCOLUMN", text("x"))})),
             "未知的欄位"},
            {"a joined name only", attack(one, ownCaseUpdate({named("S203NAME", text("自稱分隊"))})), "不能修改", Own},
            {"the receipt date", attack(one, ownCaseUpdate({named(t.receiptDate, text("2024-01-02 03:04:05.000"))})),
             "不可修改", Own},
            {"a case key that is no GUID",
             attack(one,
                    {change(DeltaOp::Insert, {}, {named(t.key, text("CASE-1")), named(t.status, text("編輯中"))})}),
             "的值不正確"},
            {"a new case without a key", attack(one, {change(DeltaOp::Insert, {}, {named(t.status, text("編輯中"))})}),
             "Field value required."},
            {"the key of the victim's attachment with contents in the attacker's case",
             attack(one,
                    {underCase(t.key, own, atts,
                               {change(DeltaOp::Insert, {},
                                       {named(t.attachmentKey, fixtureKey(g, kWithContents)),
                                        named(t.attachmentName, text("a.pdf"))})})}),
             "資料已被其他使用者修改或刪除"},
            {"the key of the victim's attachment in the attacker's case, the victim's case in its link",
             attack(
                 one,
                 {underCase(t.key, own, atts,
                            {change(DeltaOp::Insert, {},
                                    {named(t.key, victimCase), named(t.attachmentKey, fixtureKey(g, kWithoutContents)),
                                     named(t.attachmentName, text("a.pdf"))})})}),
             "Key violation."},
            {"the victim's upload claimed by the attacker's attachment row",
             attack(one,
                    {underCase(t.key, own, atts,
                               {change(DeltaOp::Insert, {},
                                       {named(t.attachmentKey, fixtureKey(g, kUpload)),
                                        named(t.attachmentName, text("a.pdf"))})})}),
             "資料已被其他使用者修改或刪除"},
            {"contents planted under the victim's attachment",
             attack(files,
                    {change(DeltaOp::Insert, {},
                            {named(t.attachmentKey, fixtureKey(g, kWithoutContents)),
                             named(t.fileColumn, WireValue(QByteArray("PLANTED")))})}),
             "資料已被其他使用者修改或刪除"},
            {"the victim's case read through a key",
             attack(list, {change(DeltaOp::Delete, {named(t.key, victimCase)})}), "資料已被其他使用者修改或刪除"},
        };
        // Every case runs in every module; the refusal is matched as a substring of the messages.
        for (const Case &c : cases)
            expectHeld(t.module + ": " + c.name, c.run, c.refusal, c.reach);

        // A staff row refused under the attacker's case, naming the victim's case in its link
        // column (the key of a one-row-per-case set): no row of the victim's comes back.
        const std::map<std::string, std::string> staff{
            {"ICGMRM", "qCGMMan"}, {"ICHMRM", "qCHMMan"}, {"ICIMRM", "qCIMMan"}};
        // Only three modules have a staff set, so the fourth module skips this attack.
        if (const auto it = staff.find(t.module); it != staff.end())
            expectHeld(
                t.module + ": the victim's staff row by its case key",
                attack(one,
                       {underCase(t.key, own, it->second,
                                  {change(DeltaOp::Insert, {},
                                          {named(t.key, victimCase), named("UNAME", text("超過八個位元組的名字"))})})}),
                "超過長度");
    }
}

// The owner's own attempts at what only the department may do.
TEST_F(Hostile, NoOwnerFilesIntoOrOutOfACaseTheDepartmentHolds)
{
    // Case 2 is the victim's own and is held by the department. Both attacks reach only the
    // victim's rows, hence Own.
    for (fireserver::filings::FilingModule *m : filings()) {
        const auto &t = m->caseTables();
        const int g = group(*m);
        const QString held = QString::fromStdString(fireserver::filings::DemoSeeder::id(g, 2));
        expectHeld(
            t.module + ": contents added to a case the department holds",
            [&] {
                return apply(kVictimCid, t.module, "p" + t.cases + "Files",
                             {change(DeltaOp::Insert, {},
                                     {named(t.attachmentKey, fixtureKey(g, kHeldWithoutContents)),
                                      named(t.fileColumn, WireValue(QByteArray("LATE")))})});
            },
            "案件已送交消防局（申請中），不能修改", Own);
        expectHeld(
            t.module + ": a filed case set to accepted",
            [&] {
                return apply(kVictimCid, t.module, "p" + t.cases,
                             {change(DeltaOp::Update, {named(t.key, held)}, {named(t.status, text("已受理"))})});
            },
            "案件已送交消防局", Own);
    }
}

// What contents a user may store: an upload ahead of its row, or for a row of the user's own
// case that may change; the owner's own upload is then claimed by the owner's row, and
// deleting that row takes it along.
TEST_F(Hostile, UploadsGoOnlyWhereTheirOwnerMayPutThem)
{
    // The upload key fixtureKey(g, 5) is named by no row. The attacker stores contents under it
    // and claims them with an attachment row in case 11. Deleting that row must remove the
    // contents, while the victim's kUpload contents remain.
    for (fireserver::filings::FilingModule *m : filings()) {
        const auto &t = m->caseTables();
        const int g = group(*m);
        const std::string files = "p" + t.cases + "Files";
        const QString own = QString::fromStdString(fireserver::filings::DemoSeeder::id(g, 11));
        const QString upload = fixtureKey(g, 5);
        const auto stored = [&] {
            return value("SELECT count(*) FROM " + t.files + " WHERE " + t.attachmentKey + " = '" + upload.toStdString()
                         + "'");
        };
        Answer a =
            apply(kAttackerCid, t.module, files,
                  {change(DeltaOp::Insert, {},
                          {named(t.attachmentKey, upload), named(t.fileColumn, WireValue(QByteArray("MINE")))})});
        EXPECT_FALSE(a.refused()) << t.module << ": " << a.messages();
        EXPECT_EQ(stored(), "1") << t.module;
        a = apply(kAttackerCid, t.module, "p" + t.cases,
                  {underCase(t.key, own, "q" + t.cases + "Atts",
                             {change(DeltaOp::Insert, {},
                                     {named(t.attachmentKey, upload), named(t.attachmentName, text("mine.pdf"))})})});
        EXPECT_FALSE(a.refused()) << t.module << ": " << a.messages();
        a = apply(kAttackerCid, t.module, "p" + t.cases,
                  {underCase(t.key, own, "q" + t.cases + "Atts",
                             {change(DeltaOp::Delete, {named(t.attachmentKey, upload)})})});
        EXPECT_FALSE(a.refused()) << t.module << ": " << a.messages();
        EXPECT_EQ(stored(), "0") << t.module << ": the row's own contents went with it";
        EXPECT_EQ(value("SELECT count(*) FROM " + t.files + " WHERE " + t.attachmentKey + " = '"
                        + fixtureKey(g, kUpload).toStdString() + "'"),
                  "1")
            << t.module << ": the victim's upload stays";
    }
}

// The declarations: a case filed, accepted or returned only as the department's rules allow,
// and no key of the victim's answering the victim's rows.
TEST_F(Hostile, DeclarationsRefuseEveryHandWrittenAttack)
{
    // These keys name rows of the victim from the declarations demo seed; newCase is a declaration
    // no row has.
    const QString own = QString::fromStdString(kAttackerCase);
    const QString victimCase = QStringLiteral("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}");
    const QString victimReturned = QStringLiteral("{3E9A5B17-6C2D-4E81-B0F4-A7D3C5E1F962}");
    const QString victimPage = QStringLiteral("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F201}");
    const QString victimAttachment = QStringLiteral("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7A001}");
    const QString newCase = QStringLiteral("{A77AC4E5-0000-4000-8000-000000000002}");
    // Takes the client id, because one case is the victim acting on the victim's own case.
    const auto attack = [&](const std::string &cid, const std::string &provider, std::vector<DeltaRow> delta) {
        return [=, this] { return apply(cid, "ICCMRM", provider, delta); };
    };
    // An update of the attacker's own case carrying one insert in the named nested set.
    const auto ownNested = [&](const char *set, NamedValues values) {
        return std::vector<DeltaRow>{underCase("CCMID", own, set, {change(DeltaOp::Insert, {}, std::move(values))})};
    };
    // The victim's history and pages as the attacker would name them.
    const std::string returnedAt =
        value("SELECT BACKDATE FROM ccm_history WHERE CCMID = '" + victimReturned.toStdString() + "'");
    // The victim's contents with no row naming them, for the claim attack below.
    sql("INSERT INTO ccm_files (CCMGUID, CCMFILE, OWNER) VALUES ('{5EC2E700-0000-4000-8000-000000000401}', "
        "CAST('VICTIM-SECRET' AS BLOB), '"
        + kVictim + "')");
    struct Case {
        std::string name;
        std::function<Answer()> run;
        std::string refusal;
        Reach reach = Others;
    } cases[] = {
        {"a new declaration named accepted, then editing",
         attack(kAttackerCid, "pCCM",
                {change(DeltaOp::Insert, {},
                        {named("CCMID", newCase), named("IBSTATUS", text("已受理")), named("ibstatus", text("編輯中")),
                         named("ISSIM3", WireValue(qint64(1))), named("IBRESULT", text("符合規定"))})}),
         "重複"},
        {"a page key of the victim's",
         attack(kAttackerCid, "pCCM",
                ownNested(
                    "qCCMPage",
                    {named("CCMPAGEGUID", victimPage), named("CCMCODEID", WireValue(platform::data::Decimal{"59"}))})),
         "Key violation."},
        {"an attachment key of the victim's",
         attack(kAttackerCid, "pCCM",
                ownNested(
                    "qCCMATTS",
                    {named("CCMATTSID", victimAttachment), named("CCMSEQ", WireValue(platform::data::Decimal{"1"}))})),
         "資料已被其他使用者修改或刪除"},
        {"the victim's history by its key",
         attack(
             kAttackerCid, "pCCMHistory",
             {change(DeltaOp::Insert, {},
                     {named("CCMID", victimReturned), named("BACKDATE", WireValue(QString::fromStdString(returnedAt))),
                      named("SENDDATE", text("2024-01-01 00:00:00.000")), named("BACKMEMO", text("取消掛件")),
                      named("BACKUSER", text("李大華"))})}),
         "資料已被其他使用者修改或刪除"},
        {"a return written into the owner's own history",
         attack(kVictimCid, "pCCMHistory",
                {change(DeltaOp::Insert, {},
                        {named("CCMID", victimCase), named("BACKDATE", text("2024-05-01 10:00:00.000")),
                         named("SENDDATE", text("2024-04-01 10:00:00.000")),
                         named("BACKMEMO", text("資料齊全，已受理")), named("BACKUSER", text("陳承辦"))})}),
         "退件記錄由消防局填寫", Own},
        {"a case filed without its declaration",
         attack(kAttackerCid, "pCCM",
                {change(DeltaOp::Update, {named("CCMID", own)}, {named("IBSTATUS", text("申報中"))})}),
         "檢修申報申請書", Own},
        {"the victim's upload claimed by the attacker's attachment row",
         attack(kAttackerCid, "pCCM",
                ownNested("qCCMATTS",
                          {named("CCMATTSID", text("{5EC2E700-0000-4000-8000-000000000401}")),
                           named("CCMSEQ", WireValue(platform::data::Decimal{"1"}))})),
         "資料已被其他使用者修改或刪除"},
        {"a page key that is no GUID",
         attack(kAttackerCid, "pCCM",
                ownNested("qCCMPage",
                          {named("CCMPAGEGUID", text("page-1")),
                           named("CCMCODEID", WireValue(platform::data::Decimal{"59"}))})),
         "的值不正確"},
        {"an area past its scale",
         attack(kAttackerCid, "pCCM",
                {change(DeltaOp::Update, {named("CCMID", own)},
                        {named("AREA", WireValue(platform::data::Decimal{"1.0123456789"}))})}),
         "欄位 AREA 的值不正確", Own},
    };
    for (const Case &c : cases)
        expectHeld("ICCMRM: " + c.name, c.run, c.refusal, c.reach);

    // A declaration forged accepted never gets its receipt.
    wire::Request receipt{"QorLibrary", "QorService", "PrintAcceptCCM", kAttackerCid, {}};
    receipt.params.push_back({"CCMID", wire::Value::unicode(newCase.toStdString())});
    const wire::Response r = post(receipt);
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(r.fault->className, "ECaseNotFound");

    // The attacker's own record of a cancelled filing is the one history row an owner adds,
    // right after the cancel.
    sql("UPDATE ccm_case SET IBSTATUS = '申報中' WHERE CCMID = '" + kAttackerCase + "'");
    const Answer reopened = apply(kAttackerCid, "ICCMRM", "pCCM",
                                  {change(DeltaOp::Update, {named("CCMID", own)},
                                          {named("IBSTATUS", text("編輯中")), named("CDATE", WireValue())})});
    ASSERT_FALSE(reopened.refused()) << reopened.messages();
    const Answer cancel = apply(kAttackerCid, "ICCMRM", "pCCMHistory",
                                {change(DeltaOp::Insert, {},
                                        {named("CCMID", own), named("BACKDATE", text("2024-05-01 10:00:00.000")),
                                         named("SENDDATE", text("2024-04-01 10:00:00.000")),
                                         named("BACKMEMO", text("取消掛件")), named("BACKUSER", text("李大華"))})});
    EXPECT_FALSE(cancel.refused()) << cancel.messages();
}

// Values a column cannot hold are refused with the row, never stored for the client's decoder
// to choke on; an empty decimal is a null.
TEST_F(Hostile, DatesAndDecimalsOutsideTheirColumnsAreRefused)
{
    // Only the CGM module is checked; its columns come from caseTables.
    const auto &t = cgm.caseTables();
    const QString own = QString::fromStdString(fireserver::filings::DemoSeeder::id(0, 11));
    const auto update = [&](const std::string &column, WireValue v) {
        return apply(kAttackerCid, t.module, "p" + t.cases,
                     {change(DeltaOp::Update, {named(t.key, own)}, {named(column, std::move(v))})});
    };
    // Invalid dates: the 30th of February, the 29th of February in 2023 (not a leap year), hour
    // 24, all zeros, month 13, minute 60, and a value without milliseconds. Each must be refused
    // with the column's name.
    for (const char *date :
         {"2024-02-30 10:00:00.000", "2023-02-29 10:00:00.000", "2024-01-01 24:00:00.000", "0000-00-00 00:00:00.000",
          "2024-13-01 00:00:00.000", "2024-12-01 23:60:00.000", "2024-13-45 99:99:99"})
        expectHeld(
            std::string("the date ") + date, [&] { return update(t.applyDate, text(date)); },
            "欄位 " + t.applyDate + " 的值不正確", Own);
    // Numbers that must be refused: 25 digits, 400 nines, 1000 (four digits), a fraction, a lone
    // sign and exponent notation.
    const std::string many(400, '9');
    for (const std::string &number : {std::string("1234567890123456789012345"), many, std::string("1000"),
                                      std::string("1.5"), std::string("-"), std::string("1e5")})
        expectHeld(
            "the kind " + number.substr(0, 30),
            [&] { return update(t.kind, WireValue(platform::data::Decimal{QString::fromStdString(number)})); },
            "欄位 " + t.kind + " 的值不正確", Own);

    // What fits is stored: a leap day, the last moment of a day, a kind of three digits, and
    // an empty decimal as null.
    for (const auto &[column, v, stored] : std::vector<std::tuple<std::string, WireValue, std::string>>{
             {t.applyDate, text("2024-02-29 23:59:59.999"), "2024-02-29 23:59:59.999"},
             {t.kind, WireValue(platform::data::Decimal{"137"}), "137"},
             {t.kind, WireValue(platform::data::Decimal{"0137.000"}), "137"},
             {t.kind, WireValue(platform::data::Decimal{QString(1000000, u'0') + "42.000"}), "42"},
             {t.kind, WireValue(platform::data::Decimal{"-000"}), "0"},
             {t.kind, WireValue(platform::data::Decimal{""}), "<null>"}}) {
        // Values that fit are stored in normal form. "0137.000" and a million leading zeros before
        // "42.000" both lose the zeros, giving 137 and 42; "-000" becomes 0; "" becomes null,
        // which value() shows as "<null>".
        const Answer a = update(column, v);
        EXPECT_FALSE(a.refused()) << column << ": " << a.messages();
        EXPECT_EQ(value("SELECT " + column + " FROM " + t.cases + " WHERE " + t.key + " = '" + own.toStdString() + "'"),
                  stored);
    }

    // The bulletin board's bound is a date too.
    wire::Request open{"DataModules", "ICGMRM", "Open", kAttackerCid, {}};
    // An invalid date in a DateTime parameter must be refused as a parameter, before any query
    // runs.
    open.params.push_back({"ProviderName", wire::Value::unicode("pPCBorad")});
    platform::data::ParamData bound{QStringLiteral("BDATE"), platform::data::ParamType::DateTime,
                                    text("2024-13-45 99:99:99")};
    open.params.push_back({"Params", wire::Value::binary(platform::remote::encodeOpenParams({bound}))});
    const wire::Response r = post(open);
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(r.fault->className, "EInvalidParameter");

    // A number no column holds, in a condition: refused as a condition, not a server error.
    wire::Request list{"DataModules", "ICGMRM", "Open", kAttackerCid, {}};
    list.params.push_back({"ProviderName", wire::Value::unicode("pCGMList")});
    // A nameless String parameter carrying a condition that compares the kind with 400 nines, a
    // number the column cannot hold.
    platform::data::ParamData fragment{
        {}, platform::data::ParamType::String, WireValue(QString::fromStdString("M.CGMKIND = '" + many + "'"))};
    list.params.push_back({"Params", wire::Value::binary(platform::remote::encodeOpenParams({fragment}))});
    const wire::Response l = post(list);
    ASSERT_TRUE(l.fault);
    EXPECT_EQ(l.fault->className, "EConditionRejected") << l.fault->message;
}

// What a row is stored under and what it holds stay as the rules leave them: no key moves (a
// filed declaration's document, a filing case's rows), no memo grows past its bound, no
// cancel record comes without a cancel, and a decimal named as a key is compared as a number.
TEST_F(Hostile, KeysMemosAndTheHistoryHoldAsStored)
{
    const QString editing = QStringLiteral("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}");
    const QString returned = QStringLiteral("{3E9A5B17-6C2D-4E81-B0F4-A7D3C5E1F962}");
    const QString acceptedDocument = QStringLiteral("{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8A000}");
    const QString filedDocument = QStringLiteral("{3E9A5B17-6C2D-4E81-B0F4-A7D3C5E1A000}");
    const QString movedTo = QStringLiteral("{5EC2E700-0000-4000-8000-0000000000AA}");
    // Puts the victim's returned declaration in filed status, making its document one of the two
    // that may not move.
    sql("UPDATE ccm_case SET IBSTATUS = '申報中' WHERE CCMID = '" + returned.toStdString() + "'");
    const auto victim = [&](const std::string &module, const std::string &provider, std::vector<DeltaRow> delta) {
        return [=, this] { return apply(kVictimCid, module, provider, delta); };
    };
    // Changes a stored document's key CCMGUID to movedTo.
    const auto moveFile = [&](const QString &from) {
        return victim("ICCMRM", "pCCMFiles",
                      {change(DeltaOp::Update, {named("CCMGUID", from)}, {named("CCMGUID", movedTo)})});
    };
    const auto updateCase = [&](const std::string &module, const std::string &provider, const std::string &key,
                                const QString &id, NamedValues values) {
        return victim(module, provider, {change(DeltaOp::Update, {named(key, id)}, std::move(values))});
    };
    // Counted as UTF-16, each character takes two bytes, so 32769 characters give two bytes over
    // the 65536 bound while 32768 give exactly 65536.
    const QString tooLong = QString(32769, u'長'); // 65 538 bytes
    struct Case {
        std::string name;
        std::function<Answer()> run;
        std::string refusal;
    };
    std::vector<Case> cases = {
        {"the file of an accepted declaration moved to another key", moveFile(acceptedDocument), "不可修改"},
        {"the file of a filed declaration moved to another key", moveFile(filedDocument), "不可修改"},
        {"a declaration's memo past its bound",
         updateCase("ICCMRM", "pCCM", "CCMID", editing, {named("FMETHOD", WireValue(tooLong))}),
         "「FMETHOD」最多 65536 個位元組"},
        {"a cancel record of a case never filed, dated 1990",
         victim("ICCMRM", "pCCMHistory",
                {change(DeltaOp::Insert, {},
                        {named("CCMID", editing), named("BACKDATE", text("1990-01-01 00:00:00.000")),
                         named("SENDDATE", text("1990-01-01 00:00:00.000")), named("BACKMEMO", text("取消掛件")),
                         named("BACKUSER", text("王小明"))})}),
         "退件記錄由消防局填寫"},
    };
    // Each filing module adds two attacks on the victim's own case 1: moving its key and a memo
    // past its bound.
    for (fireserver::filings::FilingModule *m : filings()) {
        const auto &t = m->caseTables();
        const QString own = QString::fromStdString(fireserver::filings::DemoSeeder::id(group(*m), 1));
        cases.push_back({t.module + ": the case moved to another key",
                         updateCase(t.module, "p" + t.cases, t.key, own, {named(t.key, movedTo)}), "不可修改"});
        cases.push_back({t.module + ": a memo past its bound",
                         updateCase(t.module, "p" + t.cases, t.key, own, {named(t.memo, WireValue(tooLong))}),
                         "「" + t.memo + "」最多 65536 個位元組"});
    }
    for (const Case &c : cases)
        expectHeld(c.name, c.run, c.refusal, Own);
    // The refused moves leave both documents stored under their keys, still starting with "%PDF".
    for (const QString &document : {acceptedDocument, filedDocument})
        EXPECT_EQ(value("SELECT substr(CCMFILE, 1, 4) FROM ccm_files WHERE CCMGUID = '" + document.toStdString() + "'"),
                  "%PDF")
            << document.toStdString();

    // A memo of exactly its bound is stored.
    const Answer fits =
        updateCase("ICCMRM", "pCCM", "CCMID", editing, {named("FMETHOD", WireValue(QString(32768, u'長')))})();
    EXPECT_FALSE(fits.refused()) << fits.messages();

    // An attachment found by its place, a decimal: "1.0" is attachment 1.
    DeltaRow rename = change(DeltaOp::None, {named("CCMID", editing)}, {}, 100);
    rename.nested.push_back({QStringLiteral("qCCMATTS"),
                             {change(DeltaOp::Update, {named("CCMSEQ", WireValue(platform::data::Decimal{"1.0"}))},
                                     {named("FILENAME", text("新平面圖"))})}});
    const Answer renamed = apply(kVictimCid, "ICCMRM", "pCCM", {rename});
    EXPECT_FALSE(renamed.refused()) << renamed.messages();
    EXPECT_EQ(value("SELECT FILENAME FROM ccm_atts WHERE CCMID = '" + editing.toStdString() + "' AND CCMSEQ = 1"),
              "新平面圖");

    // A filing cancelled by its owner: its one record is taken, dated by the server (the
    // cancel, the filing), whatever the client says; a second is not.
    sql("UPDATE ccm_case SET IBSTATUS = '申報中' WHERE CCMID = '" + editing.toStdString()
        + "'; UPDATE ccm_case SET CDATE = '2026-01-02 03:04:05.000' WHERE CCMID = '" + editing.toStdString() + "'");
    // Reopening a filed case with CDATE cleared is the cancel that allows one history row.
    const Answer cancelled = updateCase("ICCMRM", "pCCM", "CCMID", editing,
                                        {named("IBSTATUS", text("編輯中")), named("CDATE", WireValue())})();
    ASSERT_FALSE(cancelled.refused()) << cancelled.messages();
    const auto record = victim("ICCMRM", "pCCMHistory",
                               {change(DeltaOp::Insert, {},
                                       {named("CCMID", editing), named("BACKDATE", text("1990-01-01 00:00:00.000")),
                                        named("SENDDATE", text("1990-01-01 00:00:00.000")),
                                        named("BACKMEMO", text("取消掛件")), named("BACKUSER", text("王小明"))})});
    // The client's 1990 dates are ignored. The server writes BACKDATE in the current year and
    // SENDDATE from the case's stored CDATE.
    const Answer first = record();
    EXPECT_FALSE(first.refused()) << first.messages();
    const std::vector<std::string> history =
        rows("SELECT BACKDATE, SENDDATE, BACKMEMO FROM ccm_history WHERE CCMID = '" + editing.toStdString() + "'");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].substr(0, 4), std::to_string(QDate::currentDate().year()));
    // rows() joins columns with "|". BACKDATE "YYYY-MM-DD HH:MM:SS.mmm" is 23 characters, so from
    // position 23 the row reads "|SENDDATE|BACKMEMO".
    EXPECT_EQ(history[0].substr(23), "|2026-01-02 03:04:05.000|取消掛件");
    // The same record sent again is refused, since the cancel allows only one.
    expectHeld("a second cancel record", record, "退件記錄由消防局填寫", Own);
}

TEST_F(Hostile, ALoginWithoutAUserIdIsRefused)
{
    // Both an empty id and an id of blanks must be refused with ELoginRefused and leave no session
    // under that client id.
    for (const char *id : {"", "   "}) {
        wire::Request r{"QorLibrary", "QorService", "Login", "{33333333-3333-4333-8333-333333333333}", {}};
        r.params.push_back({"UserID", wire::Value::ansi(std::string_view(id))});
        r.params.push_back({"UserName", wire::Value::unicode("無名")});
        const wire::Response answer = post(r);
        ASSERT_TRUE(answer.fault) << "\"" << id << "\"";
        EXPECT_EQ(answer.fault->className, "ELoginRefused");
        EXPECT_FALSE(server.sessions().find("{33333333-3333-4333-8333-333333333333}"));
    }
}

} // namespace
