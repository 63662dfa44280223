/*
 * Holds one row for each of the 61 inspection forms, in code order 1 to 61. Each row gives the
 * frame class name, the title row, and a flag that is true only for codes 54 and 55, whose title
 * text is their title script. It also gives the number of inputs, and the op kind and caption of
 * the first and last numbered inputs. CCMCatalogue hands out the whole table as a span.
 * CCMCatalogueRow finds a row by code through its position, so every row's code must equal its
 * index plus one. Nothing here checks that rule; it holds only by the order in which the rows are
 * written.
 */
#include "catalogue.h"

#include <array>

namespace formtest {

namespace {

using Op = ebook::TEBookOp;

// Code, class, title row as laid out (54 and 55: their title script), input count, and the
// kind and anchor of number 1 and of the last number. Captions are byte-exact: runs of
// spaces, full-width punctuation and trailing spaces are part of them.
// clang-format off
constexpr std::array<TCCMCatalogueRow, 61> kRows{{
    {1, "TCCM01Frame", u"滅      火      器      檢      查      表", false, 281, {Op::ComboBox, u"設置數量"}, {Op::FullEditText, u"製造廠商"}},
    {2, "TCCM02Frame", u"室   內   消   防   栓   檢   查   表", false, 313, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {3, "TCCM03Frame", u"室   外   消   防   栓   檢   查   表", false, 293, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {4, "TCCM04Frame", u"自  動  撒  水  設  備  檢  查  表", false, 441, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {5, "TCCM05Frame", u"水 霧 滅 火 設 備 檢 查 表", false, 353, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {6, "TCCM06Frame", u"泡 沫 滅 火 設 備 檢 查 表", false, 441, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {7, "TCCM07Frame", u"二 氧 化 碳 滅 火 設 備", false, 389, {Op::EditText, u"區劃名稱:"}, {Op::FullEditText, u"製造廠商"}},
    {8, "TCCM08Frame", u"乾 粉 滅 火 設 備", false, 449, {Op::EditText, u"區劃名稱:"}, {Op::FullEditText, u"製造廠商"}},
    {9, "TCCM09Frame", u"海 龍 滅 火 設 備", false, 441, {Op::FullEditText, u"外    形"}, {Op::FullEditText, u"製造廠商"}},
    {10, "TCCM10Frame", u"火 警 自 動 警 報 設 備 檢 查 表", false, 244, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {11, "TCCM11Frame", u"瓦 斯 漏 氣 火 警 自 動 警 報 設 備 檢 查 表", false, 185, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {12, "TCCM12Frame", u"緊 急 廣 播 設 備 檢 查 表", false, 185, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {13, "TCCM13Frame", u"標 示 設 備 檢 查 表", false, 103, {Op::ComboBox, u"外   形"}, {Op::FullEditText, u"製造廠商"}},
    {14, "TCCM14Frame", u"避 難 器 具 檢 查 表", false, 68, {Op::FullEditText, u"避 難 器 具 類 別"}, {Op::FullEditText, u"製造廠商"}},
    {15, "TCCM15Frame", u"緊 急 照 明 設 備 檢 查 表", false, 61, {Op::FullEditText, u"緊急電源"}, {Op::FullEditText, u"製造廠商"}},
    {16, "TCCM16Frame", u"連 結 送 水 管 檢 查 表", false, 237, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {17, "TCCM17Frame", u"消 防 專 用 蓄 水 池 檢 查 表", false, 249, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {18, "TCCM18Frame", u"排 煙 設 備 檢 查 表", false, 181, {Op::FullEditText, u"固定式"}, {Op::FullEditText, u"製造廠商"}},
    {19, "TCCM19Frame", u"無 線 電 通 信 輔 助 設 備 檢 查 表", false, 79, {Op::FullEditText, u"製造廠"}, {Op::FullEditText, u"製造廠商"}},
    {20, "TCCM20Frame", u"緊 急 電 源 插 座 檢 查 表", false, 65, {Op::FullEditText, u"周圍狀況"}, {Op::FullEditText, u"製造廠商"}},
    {21, "TCCM21Frame", u"滅      火      器      檢      查      表", false, 369, {Op::ComboBox, u"設置數量"}, {Op::FullEditText, u"性能檢查"}},
    {22, "TCCM22Frame", u"泡 沫 滅 火 設 備 檢 查 表", false, 439, {Op::CheckBox, u"固定式"}, {Op::FullEditText, u"製造廠商"}},
    {23, "TCCM23Frame", u"乾 粉 滅 火 設 備 檢 查 表", false, 336, {Op::FullEditText, u"檢查年月日"}, {Op::FullEditText, u"檢查時加壓用‧啟動用氣體重量(kg)"}},
    {24, "TCCM24Frame", u"海 龍 滅 火 設 備", false, 446, {Op::EditText, u""}, {Op::FullEditText, u"製造廠商"}},
    {25, "TCCM25Frame", u"海 龍 滅 火 設 備 檢 查 表", false, 336, {Op::FullEditText, u"檢查年月日"}, {Op::FullEditText, u"檢查時氣體重量"}},
    {26, "TCCM26Frame", u"火 警 自 動 警 報 設 備 (附表一)", false, 551, {Op::FullEditText, u"檢查結果"}, {Op::Memo, u"備註"}},
    {27, "TCCM27Frame", u"火 警 自 動 警 報 設 備 (附表二)", false, 229, {Op::FullEditText, u"處\n置\n措\n施\n"}, {Op::Memo, u"備註"}},
    {28, "TCCM28Frame", u"瓦斯漏氣火警自動警報設備檢查表(附表一)", false, 121, {Op::FullEditText, u"採\n取\n措\n施\n"}, {Op::Memo, u"備註"}},
    {29, "TCCM29Frame", u"照明燈(附表一)", false, 91, {Op::FullEditText, u"照       度"}, {Op::Memo, u"備註"}},
    {30, "TCCM30Frame", u"二 氧 化 碳 滅 火 設 備 檢 查 表", false, 336, {Op::FullEditText, u"檢查年月日"}, {Op::FullEditText, u"檢查時氣體之重量(kg)"}},
    {31, "TCCM31Frame", u"火 警 自 動 警 報 設 備 (附表二)", false, 476, {Op::FullEditText, u"處\n置\n措\n施\n"}, {Op::Memo, u"備註"}},
    {32, "TCCM32Frame", u"照明燈(附表一)", false, 151, {Op::FullEditText, u"照       度"}, {Op::Memo, u"備註"}},
    {33, "TCCM33Frame", u"消防安全設備種類及數量表", false, 512, {Op::FullEditText, u"設備種類(數量)樓層"}, {Op::FullEditText, u"發電機"}},
    {34, "TCCM34Frame", u"鹵 化 烴 滅 火 設 備 檢 查 表", false, 414, {Op::CheckBox, u"全區"}, {Op::FullEditText, u"製造廠商"}},
    {35, "TCCM35Frame", u"惰 性 氣 體 滅 火 設 備 檢 查 表", false, 338, {Op::CheckBox, u"全區"}, {Op::FullEditText, u"製造廠商"}},
    {36, "TCCM36Frame", u"冷 卻 撒 水 設 備 檢 查 表", false, 325, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {37, "TCCM37Frame", u"射 水 設 備 檢 查 表", false, 305, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {38, "TCCM38Frame", u"鹵 化 烴 滅 火 設 備 檢 查 表(附表一)", false, 336, {Op::FullEditText, u"檢查年月日"}, {Op::FullEditText, u"檢查時氣體之重量"}},
    {39, "TCCM39Frame", u"惰 性 氣 體 滅 火 設 備 檢 查 表(附表一)", false, 370, {Op::FullEditText, u"充填壓力\n（20℃）\n(MPa)"}, {Op::FullEditText, u"檢查時氣體之重量（kg）或容器內壓力(MPa)"}},
    {40, "TCCM40Frame", u"滅火器設備有效期限", false, 101, {Op::FullEditText, u"備註"}, {Op::Memo, u"備註"}},
    {41, "TCCM41Frame", u"標 示 設 備 檢 查 表", false, 121, {Op::ComboBox, u"外    形"}, {Op::FullEditText, u"製造廠商"}},
    {42, "TCCM42Frame", u"簡 易 自 動 滅 火 設 備", false, 309, {Op::FullEditText, u"外    形"}, {Op::FullEditText, u"製造廠商"}},
    {43, "TCCM43Frame", u"簡 易 自 動 滅 火 設 備(附表一)", false, 336, {Op::FullEditText, u"檢 查 年 月 日"}, {Op::FullEditText, u"檢查時氣體之重量"}},
    {44, "TCCM44Frame", u"各樓層面積及有無開口情形表", false, 190, {Op::FullEditText, u"收容人數"}, {Op::FullEditText, u"收容人數"}},
    {45, "TCCM45Frame", u"配 線 檢 查 表", false, 76, {Op::CheckBox, u"室內消防栓設備"}, {Op::FullEditText, u"製造廠商"}},
    {46, "TCCM46Frame", u"避 難 器 具 檢 查 表", false, 91, {Op::CheckBox, u"滑臺"}, {Op::FullEditText, u"製造廠商"}},
    {47, "TCCM47Frame", u"避難器具檢查表(附表）", false, 115, {Op::FullEditText, u"下降速度"}, {Op::FullEditText, u"下降速度"}},
    {48, "TCCM48Frame", u"室   內   消   防   栓   檢   查   表", false, 317, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {49, "TCCM49Frame", u"室   外   消   防   栓   檢   查   表", false, 297, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {50, "TCCM50Frame", u"連 結 送 水 管 檢 查 表", false, 241, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {51, "TCCM51Frame", u"射 水 設 備 檢 查 表", false, 309, {Op::FullEditText, u"製造廠："}, {Op::FullEditText, u"製造廠商"}},
    {52, "TCCM52Frame", u"泡 沫 滅 火 設 備 檢 查 表", false, 443, {Op::CheckBox, u"固定式"}, {Op::FullEditText, u"製造廠商"}},
    {53, "TCCM53Frame", u"滅      火      器      檢      查      表", false, 355, {Op::ComboBox, u"設置數量"}, {Op::FullEditText, u"製造廠商"}},
    {54, "TCCM54Frame", u"惰 性 氣 體 (______) 滅 火 設 備 檢 查 表   (設備方式:□全區□局部□移動式)", true, 413, {Op::EditText, u"惰 性 氣 體 ("}, {Op::FullEditText, u"製造廠商"}},
    {55, "TCCM55Frame", u"惰 性 氣 體 (________) 滅 火 設 備 檢 查 表(附表一)", true, 371, {Op::EditText, u"惰 性 氣 體 ("}, {Op::FullEditText, u"檢查時氣體之重量（kg）或容器內壓力(MPa)"}},
    {56, "TCCM56Frame", u"水道連結型自動撒水設備檢查表", false, 106, {Op::CheckBox, u"民生水箱共用式(A)           "}, {Op::FullEditText, u"製造廠商"}},
    {57, "TCCM57Frame", u"一 一 九 火 災 通 報 裝 置 檢 查 表", false, 127, {Op::EditText, u"製造廠:"}, {Op::FullEditText, u"製造廠商"}},
    {58, "TCCM58Frame", u"配 線 檢 查 表", false, 79, {Op::CheckBox, u"室內消防栓設備    "}, {Op::FullEditText, u"製造廠商"}},
    {59, "TCCM59Frame", u"滅      火      器      檢      查      表", false, 331, {Op::ComboBox, u"設置數量"}, {Op::Memo, u"備註"}},
    {60, "TCCM60Frame", u"標 示 設 備 檢 查 表", false, 97, {Op::ComboBox, u"外    形"}, {Op::Memo, u"備註"}},
    {61, "TCCM61Frame", u"緊 急 照 明 設 備 檢 查 表", false, 37, {Op::FullEditText, u"緊急電源"}, {Op::Memo, u"備註"}},
    // clang-format on
}};

} // namespace

// Exposes all 61 rows in code order. The span views the static array, so it stays valid for the
// life of the program and no row is copied.
std::span<const TCCMCatalogueRow> CCMCatalogue()
{
    // The std::array converts implicitly to a span of const rows with the same 61 elements.
    return kRows;
}

// Looks a form up by its code: code n maps to kRows[n - 1], so 1 gives the TCCM01Frame row and 61
// gives the TCCM61Frame row. This mapping is right only while the rows stay in code order without
// gaps. A code outside 1..61 yields nullptr, so the result must be checked before use.
const TCCMCatalogueRow *CCMCatalogueRow(int nCode)
{
    // kRows.size() is cast to int so the comparison stays signed. Zero, negative codes and 62 or
    // above all return nullptr.
    if (nCode < 1 || nCode > int(kRows.size()))
        return nullptr;
    // After the range check, nCode - 1 lies in 0..60, so the cast to std::size_t cannot wrap. For
    // example, code 7 reads kRows[6], the TCCM07Frame row.
    return &kRows[std::size_t(nCode - 1)];
}

} // namespace formtest
