#include "cxmserver.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "server/filings/family/demoseeder.h"
#include "server/filings/family/squads.h"

namespace fireserver::filings {
namespace {

// The cases with their report date, the responsible persons, and two attachment kinds: the
// one item's proof (required) and one for every case.
constexpr const char *kSchema = R"(
CREATE TABLE IF NOT EXISTS CXM (
  CXMID TEXT PRIMARY KEY, CXMSTATUS TEXT NOT NULL, CXMKIND TEXT, CXADATE TEXT, CXMNAME TEXT, CXMADDR TEXT,
  CXMMAN TEXT, S203 TEXT, CXRDATE TEXT, CXMMEMO TEXT, CDCUSERID TEXT NOT NULL, PDATE TEXT,
  ISHISTORY TEXT NOT NULL DEFAULT '0', CXMRESULT TEXT);
CREATE INDEX IF NOT EXISTS CXM_OWNER ON CXM (CDCUSERID, CXMSTATUS);

CREATE TABLE IF NOT EXISTS CXMMAN (
  ROWNO INTEGER PRIMARY KEY, CXMID TEXT NOT NULL, PASSID TEXT, UDATE TEXT, CXMMANID TEXT, UNAME TEXT, UJOBS TEXT,
  TEL TEXT);
CREATE INDEX IF NOT EXISTS CXMMAN_CASE ON CXMMAN (CXMID);

INSERT OR IGNORE INTO CXMATTSKIND (CXMATTSKIND, CXMATTSKINDNAME, CXMKIND, CXMMUST, SEQ) VALUES
  ('1', '測試證明', '1', '1', 1), ('2', '其他附件', NULL, '0', 2);
)";

// The demo cases the family's suites expect: 1 to 6 of the demo user in "編輯中", "申請中",
// "已收件", "已受理", "已退件" and archived "已受理", 11 and 12 of the other user, attachment 101
// current and 107 archived, the department's records of the received ones; a responsible person
// on each of the demo user's cases.
void seedDemoCases(Server &server)
{
    seedOnce(server, "CXMDEMO", [](const Database::Locked &db, std::chrono::system_clock::time_point now) {
        const DemoSeeder s(db, CxmModule::tables(), now, 4);
        // A case of the one requested item: the demo user's up to 6, the other user's after, with
        // the premises of its number; reported three days before it was applied for.
        const auto demo = [&s](int no, const char *status, std::optional<int> applied, std::optional<int> received,
                               const char *squad, const char *result = nullptr, bool archived = false) {
            static const std::map<int, std::pair<const char *, const char *>> premises{
                {1, {"測試倉庫", "霽嶺市加禾區測試街1號"}},     {2, {"測試工廠", "霽嶺市包山區測試路2號"}},
                {3, {"測試油槽", "霽嶺市北湖區測試路3號"}},     {4, {"測試化工廠", "霽嶺市東興區測試路4號"}},
                {5, {"測試化工行", "霽嶺市雲岫區測試路5號"}},   {6, {"測試儲槽", "霽嶺市翠峰區測試路6號"}},
                {11, {"測試化學行", "霽嶺市加禾區測試路11號"}}, {12, {"測試倉儲", "霽嶺市包山區測試路12號"}}};
            const bool mine = no <= 6;
            const auto &[name, address] = premises.at(no);
            return DemoCase{no,
                            mine ? kDemoUser : kOtherDemoUser,
                            status,
                            1,
                            applied,
                            received,
                            name,
                            address,
                            mine ? "王小明" : "李大華",
                            squad,
                            result,
                            archived,
                            {{"PDATE", s.daysAgo(applied.value_or(0) + 3)}}};
        };
        const DemoCase cases[] = {
            demo(1, "編輯中", {}, {}, "103"),
            demo(2, "申請中", 6, {}, "104"),
            demo(3, "已收件", 16, 13, "102"),
            demo(4, "已受理", 60, 52, "105"),
            demo(5, "已退件", 22, 19, "101", "測試證明須為PDF檔，請重新上傳。"),
            demo(6, "已受理", 450, 430, "101", nullptr, true),
            demo(11, "編輯中", {}, {}, nullptr),
            demo(12, "已受理", 35, 30, "104"),
        };
        for (const DemoCase &c : cases) {
            s.addCase(c);
            if (c.owner == std::string(kDemoUser))
                s.insert("CXMMAN",
                         {{"CXMID", s.id(c.no)},
                          {"PASSID", std::string("霽消測字第1130001號")},
                          {"UDATE", s.daysAgo(90)},
                          {"CXMMANID", std::string("A123456789")},
                          {"UNAME", std::string("陳志明")},
                          {"UJOBS", std::string("主任")},
                          {"TEL", std::string("0227150101")}});
        }
        // The proof on every case of the demo user but the returned one, which holds a text
        // file in its place; 107 on the archived case is archived with it.
        for (const auto &[caseNo, no] :
             std::initializer_list<std::pair<int, int>>{{1, 101}, {2, 103}, {3, 104}, {4, 105}, {6, 107}})
            s.addAttachment(caseNo, no, "測試證明.pdf", demoPdf("Test proof"), caseNo == 6, "1");
        s.addAttachment(5, 106, "測試證明.txt", "測試證明（文字檔，待改為PDF檔）\n", false, "1");
        struct Record {
            int caseNo, number, applied, recorded;
            const char *squad;
        };
        for (const Record &r : {Record{3, 4102, 16, 13, "102"}, Record{4, 4077, 60, 50, "105"},
                                Record{6, 3901, 450, 425, "101"}, Record{12, 4080, 35, 29, "104"}})
            s.addRecord(r.caseNo, r.number, r.applied, r.recorded, r.squad);
    });
}

FilingDefinition definition()
{
    const CaseTables &t = CxmModule::tables();
    CaseProviders p = hazardousProviders(t, 3);
    for (const providers::Column &c : reportDateAndArchive(t))
        p.caseColumns.push_back(c);
    p.nested = {caseRows(t, "qCXMMan", "CXMMAN",
                         {text("CXMID", 38), text("PASSID", 25), stamp("UDATE"), text("CXMMANID", 10), text("UNAME", 8),
                          text("UJOBS", 10), text("TEL", 14)}),
                attachmentRows(t)};
    return {t, kSchema, p, {squadsProvider()}, seedDemoCases};
}

} // namespace

const CaseTables &CxmModule::tables()
{
    static const CaseTables t = caseTablesFor("ICXMRM", "CXM", {"CXMMAN"});
    return t;
}

CxmModule::CxmModule(Server &server) : FilingModule(server, definition()) {}

} // namespace fireserver::filings
