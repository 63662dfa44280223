/*
 * Fills the store with three demonstration cases, one being edited, one returned and one accepted.
 * Each gets its form pages, two picture attachments and the rows its status implies. seedDemoCases
 * does the whole fill in one transaction and skips any case whose CCMID is already present. Times
 * come from the current local clock, so the cases stay recent relative to the day of seeding.
 */
#include "internal.h"

#include <chrono>
#include <span>

namespace fireserver::declarations {
namespace {

// Stored as every case's IBUSERID and as the OWNER of every seeded file, and passed to
// makeDocument.
constexpr const char *kOwner = "1234王小明";

// A picture of one white pixel, standing in for a photo and a floor plan.
constexpr std::uint8_t kPixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
    0x0c, 0x49, 0x44, 0x41, 0x54, 0x08, 0xd7, 0x63, 0xf8, 0xff, 0xff, 0x3f, 0x00, 0x05, 0xfe, 0x02, 0xfe, 0xdc,
    0xcc, 0x59, 0xe7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// Local civil time `days` days before now, as stored; `hour` and `minute` fix the time of day.
std::string daysAgo(int days, int hour, int minute)
{
    // Whole days come off in seconds before the time of day is replaced, so days picks only the
    // date. daysAgo(2, 9, 40) gives two days back at 09:40:00.000.
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - days * 86400;
    std::tm tm{};
    localtime_r(&t, &tm);
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = 0;
    return storedTime(tm, 0);
}

int thisYear()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_year + 1900;
}

struct DemoCase {
    const char *ccmid;
    const char *status;
    const char *userCcmid;
    const char *premises, *address, *use;
    const char *station;
    int filedDaysAgo;    // -1: not filed
    int acceptedDaysAgo; // -1: not accepted
    const char *result;
};

// The returned case was filed 20 days ago and gets a history row two days later. The accepted case
// was filed 9 days ago and accepted 3 days ago.
constexpr DemoCase kCases[] = {
    {"{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}", kEditing, "A-001", "霽光商行", "霽嶺市雲岫區霽光街18號", "商店", "001",
     -1, -1, nullptr},
    {"{3E9A5B17-6C2D-4E81-B0F4-A7D3C5E1F962}", kReturned, "A-002", "北湖小吃店", "霽嶺市北湖區北湖路36號1樓", "餐廳",
     "002", 20, -1, "平面圖不清楚，請重新上傳"},
    {"{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8B013}", kAccepted, "A-003", "松濤補習班", "霽嶺市雲岫區松濤湖濱北路二段8號3樓",
     "補習班", "001", 9, 3, "符合規定"},
};

bool exists(const Database::Locked &db, const char *ccmid)
{
    Statement s(db, "SELECT 1 FROM ccm_case WHERE CCMID = ?");
    s.bind(1, ccmid);
    return s.step();
}

// The last four bound values pass through NULLIF, so an empty string stores NULL. The editing case
// has no IBRESULT, USERID, CDATE or ADATE. The returned one gets USERID F001 and a CDATE 20 days
// back at 10:15, with ADATE left NULL.
void insertCase(const Database::Locked &db, const DemoCase &c)
{
    const std::string year = std::to_string(thisYear());
    // Placeholders follow the columns: 3-4 are SBMNAME and SBMADDR, 5-6 put the use into both
    // USENAME and USEREAL, 7 is IYEAR, 8-9 are BDATE and EDATE, 10 is S103, 11 is IBSTATUS and 12
    // is IBUSERID.
    Statement(db,
              "INSERT INTO ccm_case (USERCCMID, CCMID, MID, MNAME, MBIRTHDAY, MBORN, MCADDR, MHADDR, MTEL, "
              "MEMAIL, MISMAIL, MMOBIL, SBMNAME, SBMADDR, BUFLOOR, BDFLOOR, CCMFLOOR, USELIC, AREA, USENAME, "
              "USEREAL, IDNO, SKIND, IYEAR, ISEQ, BDATE, EDATE, STATUS, FMETHOD, S103, IBSTATUS, IBUSERID, "
              "IBRESULT, USERID, CDATE, ADATE, USERMAN, USERTEL, ISHISTORY, MCIDKIND, MSEX, ISSIM3, IBCOMPID) "
              "VALUES (?, ?, 'A100131234', '王小明', '1978-05-20 00:00:00.000', '霽嶺市', "
              "'霽嶺市雲岫區中華路一段12號5樓', '霽嶺市雲岫區中華路一段12號5樓', '02-27551234', "
              "'wang@example.com', 'Y', '0912345678', ?, ?, 3, 1, '1至3樓', '(95)霽使字第0123號', '245.500', ?, ?, "
              "'霽商字第12345678號', '鋼筋混凝土', ?, '上半年', ?, ?, '符合', '設備均正常', ?, ?, ?, NULLIF(?, ''), "
              "NULLIF(?, ''), NULLIF(?, ''), NULLIF(?, ''), "
              "'王小明', '0912345678', 0, '身分證號', '男', 1, 'C001')")
        .bind(1, c.userCcmid)
        .bind(2, c.ccmid)
        .bind(3, c.premises)
        .bind(4, c.address)
        .bind(5, c.use)
        .bind(6, c.use)
        .bind(7, year)
        .bind(8, daysAgo(35, 0, 0))
        .bind(9, daysAgo(30, 0, 0))
        .bind(10, c.station)
        .bind(11, c.status)
        .bind(12, kOwner)
        .bind(13, c.result ? std::string_view(c.result) : std::string_view())
        .bind(14, c.acceptedDaysAgo >= 0 || c.result ? "F001" : "")
        .bind(15, c.filedDaysAgo >= 0 ? daysAgo(c.filedDaysAgo, 10, 15) : "")
        .bind(16, c.acceptedDaysAgo >= 0 ? daysAgo(c.acceptedDaysAgo, 14, 30) : "")
        .run();
}

// The form pages of a demo case: an extinguisher sheet (59), the extinguishers' expiry table
// (40) and the emergency lighting sheet (61). The returned case holds its two sheets filled in
// as a user fills them, with what stored values can be: "=" inside a value, a line break the
// client turned into a blank, a character outside code page 950 stored as "?", a replacement
// date, memo lines.
void insertPages(const Database::Locked &db, const DemoCase &c)
{
    struct Page {
        int form;
        const char *suffix, *note, *data;
    };
    constexpr Page kPages[] = {
        {59, "01", "1F-賣場", "1=2\r\n2=○\r\n3=○\r\n4=○\r\n"},
        {40, "02", "1F-賣場", "1=ABC乾粉\r\n2=1F 賣場\r\n3=2026/12\r\n"},
        {61, "03", "2F-走廊", "1=內置型蓄電池\r\n2=○\r\n"},
    };
    // Keys in these pages are listed in text order (1, 10, 101, 11, ...), not in numeric order.
    constexpr Page kFilledPages[] = {
        {59, "01", "1F-用餐區", "1=2\r\n2=○\r\n3=○\r\n4=○\r\n"},
        {40, "02", "1F-用餐區",
         "1=ABC乾粉滅火器10型\r\n"
         "10=1F 廚房\r\n"
         "101=\"用餐區與廚房共4具,均已檢查\",下次換藥:明年3月\r\n"
         "11=2028/01\r\n"
         "12=新購 已貼檢查標籤\r\n"
         "13=ABC乾粉滅火器20型\r\n"
         "14=1F 出入口\r\n"
         "15=2027/09\r\n"
         "16=壓力=0.98MPa\r\n"
         "2=1F 用餐區\r\n"
         "3=2027/06\r\n"
         "4=指針在綠色範圍\r\n"
         "5=ABC乾粉滅火器10型\r\n"
         "6=1F 廚房\r\n"
         "7=2026/12\r\n"
         "8=瓶身標示=合格\r\n"
         "9=二氧化碳滅火器5型\r\n"},
        {61, "03", "2F-走廊",
         "1=內置型蓄電池 30分鐘\r\n"
         "10=○\r\n"
         "13=LED光源 ?-20A\r\n"
         "14=Ｘ\r\n"
         "15=一具燈管不亮\r\n"
         "16=2026/03/15更換新品\r\n"
         "17=地面照度=2.5lux\r\n"
         "18=○\r\n"
         "2=○\r\n"
         "22=○\r\n"
         "26=○\r\n"
         "30=○\r\n"
         "34=○\r\n"
         "37=走廊燈具共6具,已全數測試\r\n"
         "5=LED壁掛型 2具\r\n"
         "6=○\r\n"
         "9=無遮蔽物\r\n"},
    };
    // Only the returned case gets kFilledPages; the other two get the plain pages.
    const bool filled = c.status == std::string(kReturned);
    for (const Page &p : filled ? std::span<const Page>(kFilledPages) : std::span<const Page>(kPages)) {
        // The first 35 characters of the braced CCMID drop its last two hex digits and brace. The
        // two-character suffix and a brace restore the length, so {…F258} with 01 becomes {…F201}.
        const std::string key = std::string(c.ccmid).substr(0, 35) + p.suffix + "}";
        Statement(db,
                  "INSERT INTO ccm_page (CCMID, CCMCODEID, CCMDATA, CCMPAGEGUID, CCMPAGENOTE) VALUES (?, ?, ?, ?, ?)")
            .bind(1, c.ccmid)
            .bind(2, std::int64_t(p.form))
            .bind(3, p.data)
            .bind(4, key)
            .bind(5, p.note)
            .run();
    }
}

// Writes one attachment as two rows that share a key: the description goes in ccm_atts and the
// bytes in ccm_files. Department::archive finds the files through that shared key.
void insertAttachment(const Database::Locked &db, const DemoCase &c, const char *suffix, int seq, const char *kind,
                      const char *name, const char *ext, std::span<const std::uint8_t> bytes)
{
    // Keeps 33 characters and adds a four-character suffix, so {…B4C7F258} with A001 becomes
    // {…B4C7A001}.
    const std::string key = std::string(c.ccmid).substr(0, 33) + suffix + "}";
    Statement(db,
              "INSERT INTO ccm_atts (CCMATTSID, CCMID, CCMSEQ, CCMATTSKIND, FILENAME, EXT) VALUES (?, ?, ?, ?, ?, ?)")
        .bind(1, key)
        .bind(2, c.ccmid)
        .bind(3, std::int64_t(seq))
        .bind(4, kind)
        .bind(5, name)
        .bind(6, ext)
        .run();
    Statement(db, "INSERT INTO ccm_files (CCMGUID, CCMFILE, OWNER) VALUES (?, ?, ?)")
        .bind(1, key)
        .bindBlob(2, bytes)
        .bind(3, kOwner)
        .run();
}

} // namespace

void seedDemoCases(Declarations::State &state)
{
    const auto db = state.server.database().lock();
    db.transaction([&](const Database::Locked &) {
        for (const DemoCase &c : kCases) {
            // A present case is skipped whole, pages and files included, so a second call adds
            // nothing for it.
            if (exists(db, c.ccmid))
                continue;
            insertCase(db, c);
            insertPages(db, c);
            insertAttachment(db, c, "A001", 1, "31", "一樓平面圖", "png", kPixelPng);
            insertAttachment(db, c, "A002", 2, "21", "滅火器現場照片", "png", kPixelPng);
            if (c.filedDaysAgo >= 0) {
                // The declaration as it was filed: the document the server makes of the case.
                const auto pdf = makeDocument(db, c.ccmid, kOwner, DocumentKind::Declaration);
                insertAttachment(db, c, "A000", 0, "00", "檢修申報申請書", "pdf", pdf);
            }
            if (c.status == std::string(kReturned)) {
                // Dated two days after the filing, with the case's result as the memo.
                Statement(db,
                          "INSERT INTO ccm_history (CCMID, BACKDATE, SENDDATE, BACKUSER, BACKMEMO) "
                          "VALUES (?, ?, ?, '陳承辦', ?)")
                    .bind(1, c.ccmid)
                    .bind(2, daysAgo(c.filedDaysAgo - 2, 9, 40))
                    .bind(3, daysAgo(c.filedDaysAgo, 10, 15))
                    .bind(4, c.result)
                    .run();
            }
            // The notice's ADATE equals the ADATE that insertCase stored, 3 days back at 14:30.
            if (c.status == std::string(kAccepted))
                Statement(db, "INSERT INTO ccm_notice (CCMID, ADATE, IBSTATUS) VALUES (?, ?, ?)")
                    .bind(1, c.ccmid)
                    .bind(2, daysAgo(c.acceptedDaysAgo, 14, 30))
                    .bind(3, kAccepted)
                    .run();
        }
    });
}

} // namespace fireserver::declarations
