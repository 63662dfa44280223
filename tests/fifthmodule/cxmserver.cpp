#include "cxmserver.h"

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
        const auto reported = [&s](int days) { return DemoRow{{"PDATE", s.daysAgo(days)}}; };
        const DemoCase cases[] = {
            {1, kDemoUser, "編輯中", 1, {}, {}, "測試倉庫", "霽嶺市加禾區測試街1號", "王小明", "103", nullptr, false,
             reported(3)},
            {2, kDemoUser, "申請中", 1, 6, {}, "測試工廠", "霽嶺市包山區測試路2號", "王小明", "104", nullptr, false,
             reported(8)},
            {3, kDemoUser, "已收件", 1, 16, 13, "測試油槽", "霽嶺市北湖區測試路3號", "王小明", "102", nullptr, false,
             reported(20)},
            {4, kDemoUser, "已受理", 1, 60, 52, "測試化工廠", "霽嶺市東興區測試路4號", "王小明", "105", nullptr,
             false, reported(65)},
            {5, kDemoUser, "已退件", 1, 22, 19, "測試化工行", "霽嶺市雲岫區測試路5號", "王小明", "101",
             "測試證明須為PDF檔，請重新上傳。", false, reported(25)},
            {6, kDemoUser, "已受理", 1, 450, 430, "測試儲槽", "霽嶺市翠峰區測試路6號", "王小明", "101", nullptr, true,
             reported(460)},
            {11, kOtherDemoUser, "編輯中", 1, {}, {}, "測試化學行", "霽嶺市加禾區測試路11號", "李大華"},
            {12, kOtherDemoUser, "已受理", 1, 35, 30, "測試倉儲", "霽嶺市包山區測試路12號", "李大華", "104"},
        };
        for (const DemoCase &c : cases) {
            s.addCase(c);
            if (c.owner == std::string(kDemoUser))
                s.insert("CXMMAN", {{"CXMID", s.id(c.no)},
                                    {"PASSID", std::string("霽消測字第1130001號")},
                                    {"UDATE", s.daysAgo(90)},
                                    {"CXMMANID", std::string("A123456789")},
                                    {"UNAME", std::string("陳志明")},
                                    {"UJOBS", std::string("主任")},
                                    {"TEL", std::string("0227150101")}});
        }
        s.addAttachment(1, 101, "測試證明.pdf", demoPdf("Test proof"), false, "1");
        s.addAttachment(2, 103, "測試證明.pdf", demoPdf("Test proof"), false, "1");
        s.addAttachment(3, 104, "測試證明.pdf", demoPdf("Test proof"), false, "1");
        s.addRecord(3, 4102, 16, 13, "102");
        s.addAttachment(4, 105, "測試證明.pdf", demoPdf("Test proof"), false, "1");
        s.addRecord(4, 4077, 60, 50, "105");
        s.addAttachment(5, 106, "測試證明.txt", "測試證明（文字檔，待改為PDF檔）\n", false, "1");
        s.addAttachment(6, 107, "測試證明.pdf", demoPdf("Test proof, accepted"), true, "1");
        s.addRecord(6, 3901, 450, 425, "101");
        s.addRecord(12, 4080, 35, 29, "104");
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
