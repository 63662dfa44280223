/*
 * Seeds the CIM demo under the key "CIMDEMO": six cases for the demo user and two for another,
 * then technicians, storage places, installers, attachments and acceptance records placed by case
 * number. The helpers fix every value but the names and numbers they are given, with dates counted
 * back from the seeding time.
 */
#include "internal.h"
#include "server/filings/cim.h"
#include "server/filings/family/demoseeder.h"

namespace fireserver::filings::cim {
namespace {

// Every technician gets the same job, phone and e-mail, appointed 90 days and certified 700 days
// before seeding.
void addTechnician(const DemoSeeder &s, int caseNo, const char *name, const char *idNo, const char *certificate)
{
    s.insert("CIMMAN",
             {{"CIMID", s.id(caseNo)},
              {"PASSID", std::string(certificate)},
              {"UDATE", s.daysAgo(90)},
              {"CIMMANID", std::string(idNo)},
              {"UNAME", std::string(name)},
              {"UJOBS", std::string("技術員")},
              {"TEL", std::string("0227150202")},
              {"EMAIL", std::string("gas@jiling-gas.example")},
              {"PASSDATE", s.daysAgo(700)}});
}

// GSISOFFICE is '1' for an office and null otherwise, never '0'.
void addStore(const DemoSeeder &s, int caseNo, const char *id, const char *name, const char *address, bool office)
{
    s.insert("CIMSTORE",
             {{"CIMID", s.id(caseNo)},
              {"GSID", std::string(id)},
              {"GSNAME", std::string(name)},
              {"GSADDR", std::string(address)},
              {"GSISOFFICE", office ? DbValue{std::string("1")} : DbValue{}},
              {"GSDATE", s.daysAgo(365)},
              {"GSIDNO", std::string("霽消危字第1120310號")}});
}

// memo may be nullptr, as for case 4's installer; it goes through optionalText instead of
// std::string, which cannot be built from a null pointer.
void addInstaller(const DemoSeeder &s, int caseNo, const char *licence, const char *name, const char *memo)
{
    s.insert("CIMINS",
             {{"CIMID", s.id(caseNo)},
              {"GINO", std::string(licence)},
              {"GINAME", std::string(name)},
              {"GIADATE", s.daysAgo(1000)},
              {"GIUDATE", s.daysAgo(200)},
              {"GITDATE", s.daysAgo(60)},
              {"GIMEMO", optionalText(memo)}});
}

} // namespace

void seedDemoCases(Server &server)
{
    seedOnce(server, "CIMDEMO", [](const Database::Locked &db, std::chrono::system_clock::time_point now) {
        const DemoSeeder s(db, CimModule::tables(), now, 2);
        // Items are OR-ed bits matching the CIMKIND values of the attachment kinds: case 1's 1 | 4
        // | 8 matches kinds '1', '3', '4' and '5'. Case 2 alone among the open cases carries
        // PDATE; case 6 is the archived one, 420 days back.
        const DemoCase cases[] = {
            {1, kDemoUser, "編輯中", 1 | 4 | 8, {}, {}, "霽嶺瓦斯行", "霽嶺市雲岫區中華路一段200號", "王小明", "101"},
            {2,
             kDemoUser,
             "申請中",
             2,
             5,
             {},
             "港灣液化氣分裝場",
             "霽嶺市加禾區禾豐街18號",
             "王小明",
             "103",
             nullptr,
             false,
             {{"PDATE", s.daysAgo(7)}}},
            {3, kDemoUser, "已收件", 1, 14, 11, "北嶺燃氣公司", "霽嶺市包山區包山路30號", "王小明", "104"},
            {4, kDemoUser, "已受理", 4 | 8, 50, 44, "東湖瓦斯行", "霽嶺市東興區東興路61號", "王小明", "105"},
            {5, kDemoUser, "已退件", 1, 18, 15, "松濤能源行", "霽嶺市北湖區北湖路99號", "王小明", "102",
             "安全技術人員證書已逾期，請檢附新證書。"},
            {6,
             kDemoUser,
             "已受理",
             2,
             420,
             400,
             "南屏燃料行",
             "霽嶺市翠峰區翠峰路8號",
             "王小明",
             "101",
             nullptr,
             true,
             {{"PDATE", s.daysAgo(430)}}},
            {11, kOtherDemoUser, "編輯中", 8, {}, {}, "中正熱水器行", "霽嶺市雲岫區中華路一段66號", "李大華"},
            {12, kOtherDemoUser, "已受理", 4, 33, 28, "港灣瓦斯行", "霽嶺市加禾區加禾路5號", "李大華", "103"},
        };
        for (const DemoCase &c : cases)
            s.addCase(c);

        // CIMMAN is keyed by ROWNO, so case 1 takes two technicians, and below two storage places,
        // where CHM allows one staff row per case.
        addTechnician(s, 1, "林志強", "A123456789", "高壓氣體技術士第0012號");
        addTechnician(s, 1, "陳雅婷", "D223456789", "高壓氣體技術士第0034號");
        addStore(s, 1, "GS-001", "霽嶺瓦斯行中正分裝場", "霽嶺市雲岫區中華路一段200號", true);
        addStore(s, 1, "GS-002", "霽嶺瓦斯行倉庫", "霽嶺市雲岫區中華路一段202號", false);
        addInstaller(s, 1, "承裝字第A0123號", "黃建國", "每年複訓一次");
        s.addAttachment(1, 101, "技術人員證書.pdf", demoPdf("Safety technician certificates"), false, "1");
        s.addAttachment(1, 102, "容儲證明申請書.pdf", demoPdf("Storage certificate application"), false, "3");
        s.addAttachment(2, 103, "改善計畫書.pdf", demoPdf("Improvement plan"), false, "2");
        addTechnician(s, 3, "張美玲", "B223456789", "高壓氣體技術士第0056號");
        s.addAttachment(3, 104, "證書.pdf", demoPdf("Certificate"), false, "1");
        s.addRecord(3, 3101, 14, 11, "104");
        addStore(s, 4, "GS-104", "東湖瓦斯行分裝場", "霽嶺市東興區東興路61號", true);
        addInstaller(s, 4, "承裝字第B0456號", "吳俊傑", nullptr);
        s.addAttachment(4, 105, "容儲證明申請書.pdf", demoPdf("Storage certificate application"), false, "3");
        s.addRecord(4, 3088, 50, 42, "105");
        addTechnician(s, 5, "黃建國", "C123456789", "高壓氣體技術士第0078號");
        // A text file under kind '1' for the returned case 5, whose reason is the expired
        // certificate.
        s.addAttachment(5, 106, "證書說明.txt", "安全技術人員證書（待補正）\n", false, "1");
        // Archived, as case 6 is.
        s.addAttachment(6, 107, "改善計畫書.pdf", demoPdf("Improvement plan, accepted"), true, "2");
        s.addRecord(6, 2907, 420, 395, "101");
        addTechnician(s, 11, "李大華", "E123456789", "高壓氣體技術士第0090號");
        // Case 12 belongs to the other user and gets only its record; its squad '103' matches the
        // case.
        s.addRecord(12, 3090, 33, 27, "103");
    });
}

} // namespace fireserver::filings::cim
