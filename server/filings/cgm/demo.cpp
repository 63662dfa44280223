/*
 * Seeds demo CGM cases, with their manager and training rows, attachments, records and bulletin
 * notices. seedDemoCases hands a callback to seedOnce under the key "CGMDEMO". The callback builds
 * a DemoSeeder over the module's tables and the given time, adds each case, and then adds the rows
 * that name a case by its number through s.id. Dates are counted in days before that time, so the
 * demo data sits at the same distance from whenever it is seeded.
 */
#include <cstring>

#include "internal.h"
#include "server/filings/cgm.h"
#include "server/filings/family/demoseeder.h"

namespace fireserver::filings::cgm {
namespace {

// The manager row; a short one holds the ID number and the name only.
void addManager(const DemoSeeder &s, int caseNo, bool full, const char *name, const char *idNo)
{
    // A short row gets an empty DbValue in every field except CGMID, CGMMANID and UNAME; case 3 is
    // the only short one.
    const auto ifFull = [full](DbValue v) { return full ? v : DbValue{}; };
    s.insert("CGMMAN",
             {{"CGMID", s.id(caseNo)},
              {"UDATE", ifFull(s.daysAgo(30))},
              {"CGMMANID", std::string(idNo)},
              {"UNAME", std::string(name)},
              {"UJOBS", ifFull(std::string("總務主任"))},
              {"TEL", ifFull(std::string("0227150001"))},
              {"PASSID", ifFull(std::string("霽消防字第1130001號"))},
              {"PASSDATE", ifFull(s.daysAgo(400))},
              {"TDATE", ifFull(s.daysAgo(410))},
              {"TOFFICE", ifFull(std::string("霽嶺市消防安全協會"))}});
}

void addTraining(const DemoSeeder &s, int caseNo, bool support)
{
    const std::string date = s.daysAgo(20);
    // The year and month are sliced from the date text, so this expects the "yyyy-MM-dd" start.
    // Months 1 to 6 get the first TSEQ label and 7 to 12 the second; a date in March, for example,
    // gives the first.
    const int month = std::stoi(date.substr(5, 2));
    s.insert("CGMFIRE2",
             {{"CGMID", s.id(caseNo)},
              {"FIREMAN", std::string("林志強")},
              {"TYEAR", date.substr(0, 4)},
              {"TSEQ", std::string(month <= 6 ? "上半年" : "下半年")},
              {"TDATE", date},
              {"TKIND", std::string("綜合演練")},
              {"MKIND", std::string("全體人員之訓練")},
              {"MANS", std::string("35")},
              {"MANSUP", std::string(support ? "1" : "0")},
              {"CARSUP", std::string(support ? "1" : "0")}});
}

void addNotice(const DemoSeeder &s, int id, int daysAgo, bool pinned, const char *subject, const char *fileName,
               const char *contents)
{
    // PCBBLOB holds the bytes of contents without its terminating NUL, or an empty value when
    // contents is null. A null fileName goes through optionalText.
    s.insert("PCBORAD",
             {{"PCBGUID", s.id(id)},
              {"PCBDATE", s.daysAgo(daysAgo, 9)},
              {"PCBSUBJECT", std::string(subject)},
              {"PCBTOP", std::string(pinned ? "1" : "0")},
              {"PCBNAME", optionalText(fileName)},
              {"PCBBLOB",
               contents ? DbValue{std::vector<std::uint8_t>(contents, contents + std::strlen(contents))} : DbValue{}}});
}

// A case of fire prevention: its district, plan date (with a plan among its items) and e-mail.
DemoCase fireCase(const DemoSeeder &s, DemoCase c, const char *district)
{
    // FDATE is set only when the kind has the bit 2 or the bit 16. For example, case 1 (1|2|4)
    // gets a plan date 60 days back, and case 4 (1|4) gets none.
    c.more = {{"A02", std::string(district)},
              {"FDATE", (c.kind & (2 | 16)) ? DbValue{s.daysAgo(60)} : DbValue{}},
              {"NOTEEMAIL", std::string("demo@jiling-fire.example")}};
    return c;
}

} // namespace

void seedDemoCases(Server &server)
{
    seedOnce(server, "CGMDEMO", [](const Database::Locked &db, std::chrono::system_clock::time_point now) {
        const DemoSeeder s(db, CgmModule::tables(), now, 0);
        // 3 * 365 + 1 gives 1096 days, which counts one leap day. Case 5 and its record use it as
        // a base, at 1106, 1096 and 1091 days back.
        const int threeYears = 3 * 365 + 1;
        // Each entry pairs a case with the district that fireCase writes to A02. Cases 11 and 12
        // belong to a second demo user, and the numbers here are the ones the rows below refer to.
        const std::pair<DemoCase, const char *> cases[] = {
            {{1, kDemoUser, "編輯中", 1 | 2 | 4, {}, {}, "霽嶺商業大樓", "霽嶺市雲岫區中華路一段100號", "王小明"},
             "雲岫區"},
            {{2, kDemoUser, "申請中", 8 | 16, 3, {}, "港灣購物中心", "霽嶺市加禾區加禾路20號", "王小明"}, "加禾區"},
            {{3, kDemoUser, "已收件", 128 | 32, 10, 8, "北嶺醫院", "霽嶺市包山區包山路15號", "王小明", "104"},
             "包山區"},
            {{4, kDemoUser, "已受理", 1 | 4, 40, 35, "松濤飯店", "霽嶺市北湖區北湖路8號", "王小明", "102"}, "北湖區"},
            {{5, kDemoUser, "已受理", 2, threeYears + 10, threeYears, "東湖戲院", "霽嶺市東興區東興路2號", "王小明",
              "105"},
             "東興區"},
            {{6, kDemoUser, "已退件", 2, 15, 12, "南屏補習班", "霽嶺市翠峰區翠峰路66號", "王小明", "101",
              "消防防護計畫書未附平面圖，請補正後重新申請。"},
             "翠峰區"},
            {{7, kDemoUser, "已受理", 2 | 16, 200, 190, "港灣倉儲中心", "霽嶺市加禾區禾豐街3號", "王小明", "103",
              nullptr, true},
             "加禾區"},
            {{11, kOtherDemoUser, "編輯中", 1, {}, {}, "東湖旅館", "霽嶺市東興區東興路90號", "李大華"}, "東興區"},
            {{12, kOtherDemoUser, "已受理", 2, 25, 22, "中正百貨", "霽嶺市雲岫區中華路一段50號", "李大華", "101"},
             "雲岫區"},
        };
        // fireCase fills c.more before addCase runs, so the district, plan date and e-mail go into
        // the case row itself.
        for (const auto &[c, district] : cases)
            s.addCase(fireCase(s, c, district));

        addManager(s, 1, true, "林志強", "A123456789");
        addTraining(s, 1, false);
        s.addAttachment(1, 101, "說明.txt", "霽嶺商業大樓 防火管理人遴用說明\n", false);
        addManager(s, 2, true, "張美玲", "B223456789");
        addManager(s, 3, false, "黃建國", "C123456789");
        addTraining(s, 3, true);
        s.addRecord(3, 112, 10, 8, "104");
        addManager(s, 4, true, "陳雅婷", "D223456789");
        addTraining(s, 4, false);
        s.addRecord(4, 105, 40, 30, "102");
        s.addRecord(5, 12, threeYears + 10, threeYears - 5, "105");
        s.addRecord(7, 88, 200, 185, "103");
        s.addAttachment(7, 107, "平面圖.txt", "港灣倉儲中心 平面圖（掃描檔）\n", true);
        addManager(s, 11, true, "李大華", "E123456789");
        s.addRecord(12, 120, 25, 20, "101");

        // Notice 21 is the only pinned one, notice 22 has contents but no file name, and notice 23
        // has neither.
        addNotice(s, 21, 2, true, "防火管理人講習課程公告：本年度講習班即日起受理報名。", "講習課程表.txt",
                  "講習課程表\n第一梯次 每週六 09:00-17:00\n");
        addNotice(s, 22, 10, false, "自衛消防編組訓練注意事項，請於訓練十日前提報。", nullptr, "訓練注意事項\n");
        addNotice(s, 23, 20, false, "系統維護通知：本週日 02:00-04:00 暫停服務。", nullptr, nullptr);
        addNotice(s, 24, 45, false, "年度防火管理申報說明", "申報說明.txt", "申報說明\n");
    });
}

} // namespace fireserver::filings::cgm
