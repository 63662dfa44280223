/*
 * Seeds the CHM demo: six cases for the demo user in five statuses and two for another user, then
 * staff rows, attachments and acceptance records hung on them by case number. Everything runs
 * inside one seedOnce callback keyed "CHMDEMO" against the locked database, with dates counted
 * back from its now.
 */
#include "internal.h"
#include "server/filings/chm.h"
#include "server/filings/family/demoseeder.h"

namespace fireserver::filings::chm {
namespace {

// A staff row: the security supervisor (CHMMAN) or inspector (CHMMA2).
void addStaff(const DemoSeeder &s, const char *table, const char *idColumn, int caseNo, const char *name,
              const char *idNo, int appointedDaysAgo, int certifiedDaysAgo)
{
    // CHMID is each staff table's primary key, so call this at most once per case and table; the
    // job, phone, e-mail and certificate number are the same for every row.
    s.insert(table,
             {{"CHMID", s.id(caseNo)},
              {"UDATE", s.daysAgo(appointedDaysAgo)},
              {idColumn, std::string(idNo)},
              {"UNAME", std::string(name)},
              {"UJOBS", std::string("課長")},
              {"TEL", std::string("0227150101")},
              {"EMAIL", std::string("safety@jiling-chem.example")},
              {"PASSDATE", s.daysAgo(certifiedDaysAgo)},
              {"PASSID", std::string("霽消危字第1130042號")}});
}

} // namespace

void seedDemoCases(Server &server)
{
    seedOnce(server, "CHMDEMO", [](const Database::Locked &db, std::chrono::system_clock::time_point now) {
        const DemoSeeder s(db, ChmModule::tables(), now, 1);
        // The first four characters of today's stamp, used as the year in XPYEAR and LYEAR.
        const std::string year = s.daysAgo(0).substr(0, 4);
        // Kinds are OR-ed requested items that the attachment kinds' CHMKIND values refer to: case
        // 1 holds 1, 2 and 512, and its floor plan uses kind '1', whose CHMKIND is 512. Editing
        // cases leave both day counts empty, the applying case fills only the first, and received
        // or later cases fill both, the second smaller (12 and 9 for case 3). Case 6 is the
        // archived one, over a year back.
        const DemoCase cases[] = {
            {1,
             kDemoUser,
             "編輯中",
             1 | 2 | 512,
             {},
             {},
             "霽嶺石化儲運站",
             "霽嶺市加禾區加禾路120號",
             "王小明",
             "103",
             nullptr,
             false,
             {{"FDATE", s.daysAgo(30)}, {"XPYEAR", year}, {"XPSEQ", std::string("第一季")}, {"XPDATE", s.daysAgo(20)}}},
            {2,
             kDemoUser,
             "申請中",
             8 | 128,
             4,
             {},
             "北嶺加油站",
             "霽嶺市包山區包山路88號",
             "王小明",
             "104",
             nullptr,
             false,
             {{"LYEAR", year}, {"LMONTH", std::string("03")}, {"SDATE", s.daysAgo(12)}}},
            {3,
             kDemoUser,
             "已收件",
             4,
             12,
             9,
             "松濤化工廠",
             "霽嶺市北湖區北湖路210號",
             "王小明",
             "102",
             nullptr,
             false,
             {{"LYEAR", year}, {"LSEQ", std::string("上半年")}, {"TDATE", s.daysAgo(40)}}},
            {4,
             kDemoUser,
             "已受理",
             2048 | 4096,
             45,
             40,
             "東湖油槽區",
             "霽嶺市東興區東興路300號",
             "王小明",
             "105",
             nullptr,
             false,
             {{"BDATE", s.daysAgo(50)}, {"LDATE", s.daysAgo(48)}}},
            {5, kDemoUser, "已退件", 1 | 16, 20, 16, "中正塗料行", "霽嶺市雲岫區中華路一段77號", "王小明", "101",
             "保安監督人證書影本不清楚，請重新上傳後再申請。"},
            {6,
             kDemoUser,
             "已受理",
             1024,
             400,
             390,
             "港灣液化氣分裝場",
             "霽嶺市加禾區禾豐街9號",
             "王小明",
             "103",
             nullptr,
             true,
             {{"PDATE", s.daysAgo(410)}}},
            {11, kOtherDemoUser, "編輯中", 1, {}, {}, "南屏溶劑行", "霽嶺市翠峰區翠峰路12號", "李大華"},
            {12, kOtherDemoUser, "已受理", 8, 30, 25, "松濤儲油所", "霽嶺市北湖區北湖路5號", "李大華", "102"},
        };
        for (const DemoCase &c : cases)
            s.addCase(c);

        // Case 1's supervisor and case 2's inspector fill the two staff tables; case 5's
        // supervisor is the one its return reason names.
        addStaff(s, "CHMMAN", "CHMMANID", 1, "林志強", "A123456789", 30, 400);
        s.addAttachment(1, 101, "平面圖.pdf", demoPdf("Jiling petrochemical depot: floor plan"), false, "1");
        s.addAttachment(1, 102, "保安監督人證書.pdf", demoPdf("Security supervisor certificate"), false, "5");
        addStaff(s, "CHMMA2", "CID", 2, "張美玲", "B223456789", 60, 500);
        s.addAttachment(2, 103, "檢查紀錄.pdf", demoPdf("Self-inspection record"), false, "2");
        s.addAttachment(3, 104, "訓練成果報告.pdf", demoPdf("Training results"), false, "8");
        // Each record's squad matches its case's squad, as '102' does for case 3.
        s.addRecord(3, 2301, 12, 9, "102");
        s.addAttachment(4, 105, "標示板照片.pdf", demoPdf("Hazard risk signboard"), false, "3");
        s.addRecord(4, 2288, 45, 38, "105");
        addStaff(s, "CHMMAN", "CHMMANID", 5, "黃建國", "C123456789", 25, 800);
        // A text file under kind '5', which is not among the PDF-only kinds, matching case 5's
        // return reason.
        s.addAttachment(5, 106, "證書說明.txt", "保安監督人證書影本（待補正）\n", false, "5");
        // Archived like case 6 itself.
        s.addAttachment(6, 107, "既設合法證明.pdf", demoPdf("Existing installation certificate"), true, "9");
        s.addRecord(6, 1907, 400, 385, "103");
        addStaff(s, "CHMMAN", "CHMMANID", 11, "李大華", "E123456789", 10, 100);
        s.addRecord(12, 2290, 30, 24, "102");
    });
}

} // namespace fireserver::filings::chm
