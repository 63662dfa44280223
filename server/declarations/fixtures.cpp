/*
 * Holds the declarations' fixed lookup tables as constexpr arrays at namespace scope and hands
 * each out as a read-only span: the inspection form catalogue, the attachment kinds, the officers,
 * the companies, and a postal tree of counties, districts, streets and villages. Every array has
 * static storage, so a returned span stays valid for the life of the program. The stations are the
 * only table not written out here: they are built once, on the first call, from the city's squads.
 * The postal tree nests by reference, with each District spanning its own street and village
 * arrays and each County spanning its array of districts.
 */
#include "server/declarations/fixtures.h"

#include <array>
#include <vector>

#include "server/city/squads.h"

namespace fireserver::declarations {
namespace {

using namespace std::string_view_literals;

// The inspection forms 1 to 61. A form's number is what stored pages refer to: never
// renumber. Titles shared by several versions carry "(第k版)" in ascending number order.
constexpr CatalogueForm kCatalogue[] = {
    {1, "滅火器檢查表(第1版)", 10, 0, "1.00", "舊版"},
    {2, "室內消防栓檢查表(第1版)", 20, 0, "1.00", "舊版"},
    {3, "室外消防栓檢查表(第1版)", 30, 0, "1.00", "舊版"},
    {4, "自動撒水設備檢查表", 40, 0, "1.00", ""},
    {5, "水霧滅火設備檢查表", 50, 0, "1.00", ""},
    {6, "泡沫滅火設備檢查表(第1版)", 60, 0, "1.00", "舊版"},
    {7, "二氧化碳滅火設備", 70, 0, "1.00", ""},
    {8, "乾粉滅火設備", 80, 0, "1.00", ""},
    {9, "海龍滅火設備(第1版)", 90, 0, "1.00", "舊版"},
    {10, "火警自動警報設備檢查表", 100, 0, "1.00", ""},
    {11, "瓦斯漏氣火警自動警報設備檢查表", 110, 0, "1.00", ""},
    {12, "緊急廣播設備檢查表", 120, 0, "1.00", ""},
    {13, "標示設備檢查表(第1版)", 130, 0, "1.00", "舊版"},
    {14, "避難器具檢查表(第1版)", 140, 0, "1.00", "舊版"},
    {15, "緊急照明設備檢查表(第1版)", 150, 0, "1.00", "舊版"},
    {16, "連結送水管檢查表(第1版)", 160, 0, "1.00", "舊版"},
    {17, "消防專用蓄水池檢查表", 170, 0, "1.00", ""},
    {18, "排煙設備檢查表", 180, 0, "1.00", ""},
    {19, "無線電通信輔助設備檢查表", 190, 0, "1.00", ""},
    {20, "緊急電源插座檢查表", 200, 0, "1.00", ""},
    {21, "滅火器檢查表(第2版)", 10, 1, "2.00", "舊版"},
    {22, "泡沫滅火設備檢查表(第2版)", 60, 1, "2.00", "舊版"},
    {23, "乾粉滅火設備檢查表", 210, 0, "1.00", ""},
    {24, "海龍滅火設備(第2版)", 90, 1, "2.00", ""},
    {25, "海龍滅火設備檢查表", 220, 0, "1.00", ""},
    {26, "火警自動警報設備(附表一)", 230, 0, "1.00", ""},
    {27, "火警自動警報設備(附表二)(第1版)", 240, 0, "1.00", "舊版"},
    {28, "瓦斯漏氣火警自動警報設備檢查表(附表一)", 250, 0, "1.00", ""},
    {29, "照明燈(附表一)(第1版)", 260, 0, "1.00", "舊版"},
    {30, "二氧化碳滅火設備檢查表", 270, 0, "1.00", ""},
    {31, "火警自動警報設備(附表二)(第2版)", 240, 1, "2.00", ""},
    {32, "照明燈(附表一)(第2版)", 260, 1, "2.00", ""},
    {33, "消防安全設備種類及數量表", 280, 0, "1.00", ""},
    {34, "鹵化烴滅火設備檢查表", 290, 0, "1.00", ""},
    {35, "惰性氣體滅火設備檢查表", 300, 0, "1.00", ""},
    {36, "冷卻撒水設備檢查表", 310, 0, "1.00", ""},
    {37, "射水設備檢查表(第1版)", 320, 0, "1.00", "舊版"},
    {38, "鹵化烴滅火設備檢查表(附表一)", 330, 0, "1.00", ""},
    {39, "惰性氣體滅火設備檢查表(附表一)", 340, 0, "1.00", ""},
    {40, "滅火器設備有效期限", 350, 0, "1.00", ""},
    {41, "標示設備檢查表(第2版)", 130, 1, "2.00", "舊版"},
    {42, "簡易自動滅火設備", 360, 0, "1.00", ""},
    {43, "簡易自動滅火設備(附表一)", 370, 0, "1.00", ""},
    {44, "各樓層面積及有無開口情形表", 380, 0, "1.00", ""},
    {45, "配線檢查表(第1版)", 390, 0, "1.00", "舊版"},
    {46, "避難器具檢查表(第2版)", 140, 1, "2.00", ""},
    {47, "避難器具檢查表(附表)", 400, 0, "1.00", ""},
    {48, "室內消防栓檢查表(第2版)", 20, 1, "2.00", ""},
    {49, "室外消防栓檢查表(第2版)", 30, 1, "2.00", ""},
    {50, "連結送水管檢查表(第2版)", 160, 1, "2.00", ""},
    {51, "射水設備檢查表(第2版)", 320, 1, "2.00", ""},
    {52, "泡沫滅火設備檢查表(第3版)", 60, 2, "3.00", ""},
    {53, "滅火器檢查表(第3版)", 10, 2, "3.00", "舊版"},
    {54, "惰性氣體(　)滅火設備檢查表", 410, 0, "1.00", ""},
    {55, "惰性氣體(　)滅火設備檢查表(附表一)", 420, 0, "1.00", ""},
    {56, "水道連結型自動撒水設備檢查表", 430, 0, "1.00", ""},
    {57, "一一九火災通報裝置檢查表", 440, 0, "1.00", ""},
    {58, "配線檢查表(第2版)", 390, 1, "2.00", ""},
    {59, "滅火器檢查表(第4版)", 10, 3, "4.00", ""},
    {60, "標示設備檢查表(第3版)", 130, 2, "3.00", ""},
    {61, "緊急照明設備檢查表(第2版)", 150, 1, "2.00", ""},
};

// Each kind pairs a two-character code with the name shown for it; attachmentKinds() returns them
// in this order, so "00" comes first.
constexpr AttachmentKind kKinds[] = {
    {"00", "檢修申報書"}, {"11", "使用執照"}, {"12", "營業登記"}, {"21", "檢查照片"}, {"31", "平面圖"}, {"99", "其他"},
};

// The department steps accept and return cases under these ids, and their default officer, "F001",
// is the first entry here.
constexpr Officer kOfficers[] = {
    {"F001", "陳承辦"},
    {"F002", "林科員"},
    {"F003", "張技士"},
};

constexpr Company kCompanies[] = {
    {"C001", "霽嶺消防設備檢修社"},
    {"C002", "雲岫安全顧問有限公司"},
};

// 霽嶺市 first: the premises of a declaration always lie there, and its districts are those the
// filing modules offer. Deliberately: a district name in two counties (東興區), a
// four-character district (雲霧山鄉 in 嵐谷縣, 8 bytes), names with
// 北, 加 and 包 (whose second code-page-950 byte is '_', '[' or ']'), and a street of 16 bytes.
constexpr std::array kYunxiuStreets = {"雲岫路"sv,           "中華路一段"sv, "中華路二段"sv,
                                       "松濤湖濱北路二段"sv, "文化街"sv,     "霽光街"sv};
constexpr std::array kYunxiuVillages = {"雲岫里"sv, "松濤里"sv, "文昌里"sv};
constexpr std::array kBeihuStreets = {"北湖路"sv, "北平東路"sv, "湖濱街"sv, "加昌街"sv, "民生路"sv};
constexpr std::array kBeihuVillages = {"北湖里"sv, "湖東里"sv, "加昌里"sv};
constexpr std::array kJiaheStreets = {"加禾路"sv, "禾豐街"sv, "包公路"sv, "豐年路"sv, "新生路"sv, "和平街"sv};
constexpr std::array kJiaheVillages = {"加禾里"sv, "禾豐里"sv};
constexpr std::array kBaoshanStreets = {"包山路"sv, "山腳街"sv, "清泉路"sv, "松林街"sv, "北坑路"sv};
constexpr std::array kBaoshanVillages = {"包山里"sv, "清泉里"sv};
constexpr std::array kDongxingStreets = {"東興路"sv, "興隆街"sv, "復興路"sv, "忠孝東路"sv,
                                         "仁愛路"sv, "光明街"sv, "自強街"sv};
constexpr std::array kDongxingVillages = {"東興里"sv, "興隆里"sv};
constexpr std::array kCuifengStreets = {"翠峰路"sv, "山嵐路"sv, "觀雲路"sv, "茶園路"sv, "瀑布街"sv};
constexpr std::array kCuifengVillages = {"翠峰村"sv, "山嵐村"sv};
// Each District holds spans over the street and village arrays above, not copies, so those arrays
// must stay at namespace scope; a span over a local array would dangle once its scope ended.
constexpr District kJiling[] = {
    {"雲岫區", kYunxiuStreets, kYunxiuVillages},     {"北湖區", kBeihuStreets, kBeihuVillages},
    {"加禾區", kJiaheStreets, kJiaheVillages},       {"包山區", kBaoshanStreets, kBaoshanVillages},
    {"東興區", kDongxingStreets, kDongxingVillages}, {"翠峰區", kCuifengStreets, kCuifengVillages},
};

constexpr std::array kChengjiangStreets = {"江濱路"sv, "中正路"sv, "澄清街"sv};
constexpr std::array kChengjiangVillages = {"澄江里"sv, "江濱里"sv};
constexpr std::array kJiangkouStreets = {"港口路"sv, "漁人街"sv};
constexpr std::array kJiangkouVillages = {"江口里"sv};
constexpr std::array kBeianStreets = {"北岸路"sv, "稻香路"sv};
constexpr std::array kBeianVillages = {"北岸村"sv, "稻香村"sv};
constexpr District kChengjiang[] = {
    {"澄江市", kChengjiangStreets, kChengjiangVillages},
    {"江口鎮", kJiangkouStreets, kJiangkouVillages},
    {"北岸鄉", kBeianStreets, kBeianVillages},
};

constexpr std::array kLanguStreets = {"嵐谷路"sv, "楓林街"sv};
constexpr std::array kLanguVillages = {"嵐谷里"sv};
constexpr std::array kJiasaiStreets = {"加賽路"sv, "溪畔路"sv};
constexpr std::array kJiasaiVillages = {"加賽村"sv};
constexpr std::array kYunwuStreets = {"雲霧路"sv, "高山路"sv, "林道街"sv, "溪谷路"sv, "霧社街"sv};
constexpr std::array kYunwuVillages = {"雲霧村"sv, "高山村"sv};
constexpr District kLangu[] = {
    {"嵐谷鎮", kLanguStreets, kLanguVillages},
    {"加賽鄉", kJiasaiStreets, kJiasaiVillages},
    {"雲霧山鄉", kYunwuStreets, kYunwuVillages},
};

constexpr std::array kBaishaDongxingStreets = {"白沙大道"sv, "海口路"sv};
constexpr std::array kBaishaDongxingVillages = {"白沙里"sv, "海口里"sv};
constexpr std::array kHaibinStreets = {"海濱路"sv, "燈塔街"sv};
constexpr std::array kHaibinVillages = {"海濱里"sv};
// This 東興區 has the same name as the one in kJiling, so a district can only be told apart from its
// namesake by the county it sits under.
constexpr District kBaisha[] = {
    {"東興區", kBaishaDongxingStreets, kBaishaDongxingVillages},
    {"海濱區", kHaibinStreets, kHaibinVillages},
};

// postalData() returns the counties in exactly this order, and the header states that the
// providers answer in that order; moving an entry changes what the providers answer.
constexpr County kCounties[] = {
    {"霽嶺市", kJiling},
    {"澄江縣", kChengjiang},
    {"嵐谷縣", kLangu},
    {"白沙市", kBaisha},
};

} // namespace

std::span<const CatalogueForm> catalogue()
{
    // Forms of one family share disp and differ only in subDisp, and the pages of a case are
    // sorted by CCMDISP and then CCMSUBDISP. For example, forms 1, 21, 53 and 59 all have disp 10,
    // with subDisp 0, 1, 2 and 3, so their pages sort together in version order.
    return kCatalogue;
}
std::span<const AttachmentKind> attachmentKinds()
{
    return kKinds;
}
std::span<const Station> stations()
{
    // The city's squads under the codes the declarations store.
    static const std::vector<Station> list = [] {
        // The lambda runs only on the first call. The language runs a function-local static's
        // initializer once, and any concurrent first calls wait until it finishes. Each squad is
        // listed under its declarationCode, the code under which the declarations store its
        // station.
        std::vector<Station> out;
        for (const city::Squad &s : city::squads())
            out.push_back({s.declarationCode, s.name, s.tel, s.address});
        return out;
    }();
    // The span views the static vector, which nothing changes after it is built, so the span stays
    // valid after this function returns.
    return list;
}
std::span<const Officer> officers()
{
    return kOfficers;
}
std::span<const Company> companies()
{
    return kCompanies;
}
std::span<const County> postalData()
{
    return kCounties;
}

} // namespace fireserver::declarations
