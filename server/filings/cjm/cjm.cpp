/*
 * Defines the existing-legal hazardous-materials filing in one source: schema, attachment kinds,
 * demo cases and the module. Every case requests item 1, the only item CJMKIND names, and has no
 * row tables besides its attachments, so tables() lists none and definition() nests only
 * attachmentRows. The seeder sits in the unnamed namespace here and goes into the definition as
 * CHM's and CIM's do.
 */
#include "server/filings/cjm.h"

#include "server/filings/family/demoseeder.h"
#include "server/filings/family/squads.h"

namespace fireserver::filings {
namespace {

// The cases: one requested item, the improvement plan of an existing installation, with the
// date it was reported.
constexpr const char *kSchema = R"(
CREATE TABLE IF NOT EXISTS CJM (
  CJMID TEXT PRIMARY KEY, CJMSTATUS TEXT NOT NULL, CJMKIND TEXT, CJADATE TEXT, CJMNAME TEXT, CJMADDR TEXT,
  CJMMAN TEXT, S203 TEXT, CJRDATE TEXT, CJMMEMO TEXT, CDCUSERID TEXT NOT NULL, PDATE TEXT,
  ISHISTORY TEXT NOT NULL DEFAULT '0', CJMRESULT TEXT);
CREATE INDEX IF NOT EXISTS CJM_OWNER ON CJM (CDCUSERID, CJMSTATUS);

-- Attachment kinds: CJMKIND holds the requested items a kind is for (null: every case; 0: none,
-- offered only by the kind menu), CJMMUST whether a case with one of them must attach it. The
-- kind named 既設合法 must be a PDF file.
INSERT OR IGNORE INTO CJMATTSKIND (CJMATTSKIND, CJMATTSKINDNAME, CJMKIND, CJMMUST, SEQ) VALUES
  ('1', '既設合法', '1', '1', 1), ('2', '位置圖', '1', '0', 2), ('3', '其他附件', NULL, '0', 3),
  ('4', '補充說明', '0', '0', 4);
)";

void seedDemoCases(Server &server)
{
    // Keyed "CJMDEMO", a key of its own beside CHMDEMO and CIMDEMO.
    seedOnce(server, "CJMDEMO", [](const Database::Locked &db, std::chrono::system_clock::time_point now) {
        const DemoSeeder s(db, CjmModule::tables(), now, 3);
        // Each case's extra row is just its report date: reported(3) gives PDATE three days before
        // seeding.
        const auto reported = [&s](int days) { return DemoRow{{"PDATE", s.daysAgo(days)}}; };
        // Each report date lies a few days before the first day count (65 against 60 for case 4);
        // case 6 is the archived one, reported 460 days back.
        const DemoCase cases[] = {
            {1,
             kDemoUser,
             "編輯中",
             1,
             {},
             {},
             "霽嶺化學倉庫",
             "霽嶺市加禾區禾豐街40號",
             "王小明",
             "103",
             nullptr,
             false,
             reported(3)},
            {2,
             kDemoUser,
             "申請中",
             1,
             6,
             {},
             "北嶺油品行",
             "霽嶺市包山區包山路52號",
             "王小明",
             "104",
             nullptr,
             false,
             reported(8)},
            {3, kDemoUser, "已收件", 1, 16, 13, "松濤塗料倉庫", "霽嶺市北湖區北湖路150號", "王小明", "102", nullptr,
             false, reported(20)},
            {4, kDemoUser, "已受理", 1, 60, 52, "東湖溶劑廠", "霽嶺市東興區東興路210號", "王小明", "105", nullptr,
             false, reported(65)},
            {5, kDemoUser, "已退件", 1, 22, 19, "中正化工行", "霽嶺市雲岫區中華路一段310號", "王小明", "101",
             "改善計畫書須為PDF檔，請重新上傳。", false, reported(25)},
            {6, kDemoUser, "已受理", 1, 450, 430, "南屏油槽", "霽嶺市翠峰區翠峰路90號", "王小明", "101", nullptr, true,
             reported(460)},
            {11, kOtherDemoUser, "編輯中", 1, {}, {}, "港灣化學行", "霽嶺市加禾區加禾路77號", "李大華"},
            {12, kOtherDemoUser, "已受理", 1, 35, 30, "北嶺倉儲", "霽嶺市包山區包山路3號", "李大華", "104"},
        };
        for (const DemoCase &c : cases)
            s.addCase(c);

        s.addAttachment(1, 101, "改善計畫書.pdf", demoPdf("Improvement plan"), false, "1");
        s.addAttachment(1, 102, "位置圖.pdf", demoPdf("Site map"), false, "2");
        s.addAttachment(2, 103, "改善計畫書.pdf", demoPdf("Improvement plan"), false, "1");
        s.addAttachment(3, 104, "改善計畫書.pdf", demoPdf("Improvement plan"), false, "1");
        s.addRecord(3, 4102, 16, 13, "102");
        s.addAttachment(4, 105, "改善計畫書.pdf", demoPdf("Improvement plan"), false, "1");
        s.addRecord(4, 4077, 60, 50, "105");
        // Case 5 holds a text file under kind '1', which must be a PDF, matching its return
        // reason.
        s.addAttachment(5, 106, "改善計畫書.txt", "改善計畫書（文字檔，待改為PDF檔）\n", false, "1");
        // Archived with its case.
        s.addAttachment(6, 107, "改善計畫書.pdf", demoPdf("Improvement plan, accepted"), true, "1");
        s.addRecord(6, 3901, 450, 425, "101");
        // Case 11 gets no rows; case 12 only its record.
        s.addRecord(12, 4080, 35, 29, "104");
    });
}

FilingDefinition definition()
{
    const CaseTables &t = CjmModule::tables();
    // Same base as CIM's, with the report-date and archive columns appended; the attachments are
    // the only nested set.
    CaseProviders p = hazardousProviders(t, 3);
    for (const providers::Column &c : reportDateAndArchive(t))
        p.caseColumns.push_back(c);
    p.nested = {attachmentRows(t)};
    // Only CJM sets kindNameSize among these modules; CHM and CIM leave it as the family gives it.
    p.kindNameSize = 10;
    return {t, kSchema, p, {squadsProvider()}, seedDemoCases};
}

} // namespace

const CaseTables &CjmModule::tables()
{
    // Built once on first use, with no row tables.
    static const CaseTables t = caseTablesFor("ICJMRM", "CJM", {});
    return t;
}

CjmModule::CjmModule(Server &server) : FilingModule(server, definition()) {}

} // namespace fireserver::filings
