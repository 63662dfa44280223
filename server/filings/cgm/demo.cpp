#include <cstdio>

#include "fireserver/filings/stamps.h"
#include "internal.h"

namespace fireserver::filings::cgm {
namespace {

using Clock = std::chrono::system_clock;

constexpr const char *kDemoUser = "1234王小明";
constexpr const char *kOtherUser = "5678李大華";

std::string demoId(int n)
{
    char id[40];
    std::snprintf(id, sizeof id, "{0C6D0000-5EED-4C9A-8F00-%012d}", n);
    return id;
}

std::vector<std::uint8_t> bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

DbValue opt(const char *text)
{
    return text ? DbValue{std::string(text)} : DbValue{};
}

struct DemoCase
{
    int id;
    const char *owner, *status;
    int kind;
    std::optional<int> appliedDaysAgo, receivedDaysAgo;
    const char *name, *district, *address, *manager;
    const char *squad = nullptr, *result = nullptr;
    bool archived = false;
};

class Seeder
{
public:
    Seeder(const Database::Locked &db, Clock::time_point now) : db_(db), now_(now) {}

    std::string daysAgo(int days, int hour = 10) const
    {
        // The same wall-clock hour on that day, so demo dates read naturally.
        std::string s = stamp(daysBefore(now_, days));
        char hh[8];
        std::snprintf(hh, sizeof hh, "%02d", hour);
        return s.substr(0, 11) + hh + ":00:00.000";
    }
    DbValue daysAgo(const std::optional<int> &days) const { return days ? DbValue{daysAgo(*days)} : DbValue{}; }

    void addCase(const DemoCase &c)
    {
        Statement(db_, "INSERT INTO CGM (CGMID, CGMSTATUS, CGMKIND, CGADATE, CGMNAME, A02, CGMADDR, CGMMAN, S203, "
                       "CGRDATE, CGMMEMO, CDCUSERID, FDATE, ISHISTORY, NOTEEMAIL, CGMRESULT) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .bindAll({demoId(c.id), std::string(c.status), std::to_string(c.kind), daysAgo(c.appliedDaysAgo),
                      std::string(c.name), std::string(c.district), std::string(c.address), std::string(c.manager),
                      opt(c.squad), daysAgo(c.receivedDaysAgo), DbValue{}, std::string(c.owner),
                      (c.kind & (2 | 16)) ? DbValue{daysAgo(60)} : DbValue{}, std::string(c.archived ? "1" : "0"),
                      std::string("demo@jiling-fire.example"), opt(c.result)})
            .run();
    }

    void addManager(int caseId, bool full, const char *name, const char *idNo)
    {
        Statement(db_, "INSERT INTO CGMMAN VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .bindAll({demoId(caseId), full ? DbValue{daysAgo(30)} : DbValue{}, std::string(idNo), std::string(name),
                      full ? DbValue{std::string("總務主任")} : DbValue{}, full ? DbValue{std::string("0227150001")} : DbValue{},
                      full ? DbValue{std::string("霽消防字第1130001號")} : DbValue{}, full ? DbValue{daysAgo(400)} : DbValue{},
                      full ? DbValue{daysAgo(410)} : DbValue{},
                      full ? DbValue{std::string("霽嶺市消防安全協會")} : DbValue{}})
            .run();
    }

    void addTraining(int caseId, bool support)
    {
        const std::string date = daysAgo(20);
        const int month = std::stoi(date.substr(5, 2));
        Statement(db_, "INSERT INTO CGMFIRE2 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .bindAll({demoId(caseId), std::string("林志強"), date.substr(0, 4),
                      std::string(month <= 6 ? "上半年" : "下半年"), date, std::string("綜合演練"),
                      std::string("全體人員之訓練"), std::string("35"), std::string(support ? "1" : "0"),
                      std::string(support ? "1" : "0")})
            .run();
    }

    void addAttachment(int caseId, int attachmentId, const char *name, std::string_view contents, bool archived)
    {
        Statement(db_, "INSERT INTO CGMATTS (CGMATTSGUID, CGMID, CGMATTSNAME) VALUES (?, ?, ?)")
            .bindAll({demoId(attachmentId), demoId(caseId), std::string(name)})
            .run();
        if (archived)
            Statement(db_, "INSERT INTO H_CGMFILES VALUES (?, ?)").bindAll({demoId(attachmentId), bytes(contents)}).run();
        else
            Statement(db_, "INSERT INTO CGMFILES (CGMATTSGUID, CGMFILE, CDCUSERID) VALUES (?, ?, ?)")
                .bindAll({demoId(attachmentId), bytes(contents), std::string(kDemoUser)})
                .run();
    }

    void addRecord(int caseId, int number, int appliedDaysAgo, int recordDaysAgo, const char *squad)
    {
        Statement(db_, "INSERT INTO CGR VALUES (?, ?, ?, ?, ?, ?)")
            .bindAll({demoId(caseId), std::to_string(number), std::string("陳志明"), daysAgo(appliedDaysAgo),
                      daysAgo(recordDaysAgo, 15), std::string(squad)})
            .run();
    }

    void addNotice(int id, int daysAgo, bool pinned, const char *subject, const char *fileName, const char *contents)
    {
        Statement(db_, "INSERT INTO PCBORAD VALUES (?, ?, ?, ?, ?, ?)")
            .bindAll({demoId(id), this->daysAgo(daysAgo, 9), std::string(subject), std::string(pinned ? "1" : "0"),
                      opt(fileName), contents ? DbValue{bytes(contents)} : DbValue{}})
            .run();
    }

private:
    const Database::Locked &db_;
    Clock::time_point now_;
};

} // namespace

void seedDemoCases(Server &server)
{
    const auto db = server.database().lock();
    db.exec("CREATE TABLE IF NOT EXISTS CGMDEMO (SEEDED TEXT NOT NULL)");
    {
        Statement seeded(db, "SELECT 1 FROM CGMDEMO");
        if (seeded.step())
            return;
    }
    db.exec("BEGIN IMMEDIATE");
    try {
        const Clock::time_point now = Clock::now();
        Seeder s(db, now);
        Statement(db, "INSERT INTO CGMDEMO VALUES (?)").bind(1, stamp(now)).run();

        const int threeYears = 3 * 365 + 1;
        const DemoCase cases[] = {
            {1, kDemoUser, "編輯中", 1 | 2 | 4, {}, {}, "霽嶺商業大樓", "中正區", "霽嶺市中正區府前路100號", "王小明"},
            {2, kDemoUser, "申請中", 8 | 16, 3, {}, "港灣購物中心", "港灣區", "霽嶺市港灣區海濱路20號", "王小明"},
            {3, kDemoUser, "已收件", 128 | 32, 10, 8, "北嶺醫院", "北嶺區", "霽嶺市北嶺區嶺頂街15號", "王小明", "104"},
            {4, kDemoUser, "已受理", 1 | 4, 40, 35, "松濤飯店", "松濤區", "霽嶺市松濤區松濤路8號", "王小明", "102"},
            {5, kDemoUser, "已受理", 2, threeYears + 10, threeYears, "東湖戲院", "東湖區", "霽嶺市東湖區湖濱路2號",
             "王小明", "105"},
            {6, kDemoUser, "已退件", 2, 15, 12, "南屏補習班", "南屏區", "霽嶺市南屏區學府路66號", "王小明", "101",
             "消防防護計畫書未附平面圖，請補正後重新申請。"},
            {7, kDemoUser, "已受理", 2 | 16, 200, 190, "港灣倉儲中心", "港灣區", "霽嶺市港灣區碼頭路3號", "王小明", "103",
             nullptr, true},
            {11, kOtherUser, "編輯中", 1, {}, {}, "東湖旅館", "東湖區", "霽嶺市東湖區湖濱路90號", "李大華"},
            {12, kOtherUser, "已受理", 2, 25, 22, "中正百貨", "中正區", "霽嶺市中正區府前路50號", "李大華", "101"},
        };
        for (const DemoCase &c : cases)
            s.addCase(c);

        s.addManager(1, true, "林志強", "A123456789");
        s.addTraining(1, false);
        s.addAttachment(1, 101, "說明.txt", "霽嶺商業大樓 防火管理人遴用說明\n", false);
        s.addManager(2, true, "張美玲", "B223456789");
        s.addManager(3, false, "黃建國", "C123456789");
        s.addTraining(3, true);
        s.addRecord(3, 112, 10, 8, "104");
        s.addManager(4, true, "陳雅婷", "D223456789");
        s.addTraining(4, false);
        s.addRecord(4, 105, 40, 30, "102");
        s.addRecord(5, 12, threeYears + 10, threeYears - 5, "105");
        s.addRecord(7, 88, 200, 185, "103");
        s.addAttachment(7, 107, "平面圖.txt", "港灣倉儲中心 平面圖（掃描檔）\n", true);
        s.addManager(11, true, "李大華", "E123456789");
        s.addRecord(12, 120, 25, 20, "101");

        s.addNotice(21, 2, true, "防火管理人講習課程公告：本年度講習班即日起受理報名。", "講習課程表.txt",
                    "講習課程表\n第一梯次 每週六 09:00-17:00\n");
        s.addNotice(22, 10, false, "自衛消防編組訓練注意事項，請於訓練十日前提報。", nullptr, "訓練注意事項\n");
        s.addNotice(23, 20, false, "系統維護通知：本週日 02:00-04:00 暫停服務。", nullptr, nullptr);
        s.addNotice(24, 45, false, "年度防火管理申報說明", "申報說明.txt", "申報說明\n");
        db.exec("COMMIT");
    } catch (...) {
        db.exec("ROLLBACK");
        throw;
    }
}

} // namespace fireserver::filings::cgm
