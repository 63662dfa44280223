// Every file our writer produces is read back by two readers that are not ours: libfreexl
// (through readXls, and directly for its string table) and xlrd, which also reports any
// inconsistency in the container or the records it meets.
#include <functional>

#include <freexl.h>

#include "platform/spreadsheet/xls.h"
#include "support.h"

namespace spreadsheet_test {
namespace {

using ss::Cell;
using ss::DateTime;
using ss::Number;
using ss::Sheet;

Sheet staffList()
{
    Sheet s;
    s.name = "儲存場所";
    s.header = {"場所編號", "場所名稱", "地址", "辦公室", "日期", "數量", "檔案大小", "更新時間"};
    s.columnWidths = {80, 160, 240, 40, 88, 0, 60};
    s.rows = {
        {std::string("GS-001"), std::string("霽嶺市第一儲存場所"), std::string("中正路 1 號\n二樓"), std::string("1"),
         DateTime{2024, 2, 29}, Number{12, {}}, Number{1234567, "#,##0"}, DateTime{2025, 12, 31, 23, 59, 0, true}},
        {std::string("GS-002"), std::string("倉庫 A&B <x>"), Cell{}, std::string(""), DateTime{2000, 1, 1},
         Number{-0.125, "0.000"}, Number{0, "#,##0"}, DateTime{2026, 1, 2, 3, 4, 5, true}},
        {std::string("GS-003")}, // a short row: the rest stays empty
        {std::string("Ünïcödé ½ 𪚥 €"), std::string("王𪚥明"), Cell{}, Cell{}, Cell{}, Number{1e300, {}}},
    };
    return s;
}

Sheet headerOnly()
{
    Sheet s;
    s.header = {"檢修人員", "證號", "到職日期"};
    return s;
}

Sheet nothing()
{
    return Sheet{};
}

std::string repeat(const char *piece, std::size_t times)
{
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}

// Strings longer than one record, up to the longest libfreexl reads back: it follows a string
// across one record boundary only, so each must fit two records (16 444 single-byte or 8 220
// UTF-16 characters), wherever the previous string ended.
Sheet longStrings()
{
    Sheet s;
    s.header = {"a", "b", "c", "d"};
    s.rows = {{std::string(255, 'a'), std::string(256, 'b'), repeat("消防", 4109) + "局局", std::string(16444, 'x')},
              {std::string(8300, 'y'), repeat("後", 8220), std::string("after the long ones"), repeat("z", 9000)},
              {repeat("中", 3000), repeat("文", 5000), std::string(12000, 'w'), std::string("end")},
              {repeat("𪚥", 4000), repeat("x𪚥", 2700), std::string("𪚥"), repeat("王𪚥明", 2000)}};
    return s;
}

// The longest cells the format holds. Spreadsheet programs read them; libfreexl cannot, as
// each runs through more than two records.
Sheet longestCells()
{
    Sheet s;
    s.header = {"a", "b"};
    s.rows = {{std::string(ss::kMaxCellChars, 'x'), repeat("字", ss::kMaxCellChars)},
              {std::string("short"), repeat("𪚥", ss::kMaxCellChars / 2)}};
    return s;
}

// Many distinct strings of varied lengths, single-byte and UTF-16 mixed, so that the string
// table crosses several CONTINUE records and strings break at odd offsets.
Sheet manyStrings()
{
    Sheet s;
    s.header = {"文字", "text", "數字"};
    for (int i = 0; i < 4000; ++i) {
        std::string wide = "名稱" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), 'w') + "號";
        std::string narrow = "item-" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 53), 'n');
        s.rows.push_back({wide, narrow, Number{static_cast<double>(i), {}}});
    }
    return s;
}

// Few distinct strings repeated: the table holds each once.
Sheet duplicates()
{
    Sheet s;
    s.header = {"狀態", "種類"};
    const char *statuses[] = {"編輯中", "申請中", "已受理", "已退件"};
    for (int i = 0; i < 1000; ++i)
        s.rows.push_back({std::string(statuses[i % 4]), std::string(i % 2 ? "甲" : "乙")});
    return s;
}

// Workbook streams just below and just above the 4096 bytes from which no mini stream is used.
Sheet numbersOnly(int rows)
{
    Sheet s;
    s.header = {"n"};
    for (int i = 0; i < rows; ++i)
        s.rows.push_back({Number{i + 0.5, {}}});
    return s;
}

// The largest sheet the format holds: 65 536 rows including the heading, over 12 MB, which
// needs DIFAT sectors beyond the header's 109 FAT slots.
Sheet fullHeight()
{
    Sheet s;
    s.header = {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"};
    s.rows.reserve(ss::kMaxXlsRows - 1);
    for (std::size_t r = 0; r + 1 < ss::kMaxXlsRows; ++r) {
        std::vector<Cell> row;
        for (int c = 0; c < 10; ++c)
            row.push_back(Number{static_cast<double>(r * 10 + c), {}});
        s.rows.push_back(std::move(row));
    }
    s.rows.back()[9] = std::string("最後一格");
    return s;
}

Sheet fullWidth()
{
    Sheet s;
    for (std::size_t c = 0; c < ss::kMaxXlsColumns; ++c)
        s.header.push_back("欄" + std::to_string(c));
    s.rows.push_back(std::vector<Cell>(ss::kMaxXlsColumns, Cell{std::string("v")}));
    s.rows.back()[255] = Number{255, {}};
    return s;
}

struct WriterCase {
    const char *name;
    std::function<Sheet()> make;
    std::size_t minBytes = 0; // a lower bound on the file size, to show the case reaches its size
    bool freexlReads = true;
};

void PrintTo(const WriterCase &c, std::ostream *os)
{
    *os << c.name;
}

class XlsWriterCases : public TempDirTest, public ::testing::WithParamInterface<WriterCase>
{};

TEST_P(XlsWriterCases, BothIndependentReadersReadBackEveryCell)
{
    const Sheet sheet = GetParam().make();
    const auto path = dir / "out.xls";
    ss::writeXls(sheet, path);
    EXPECT_GE(std::filesystem::file_size(path), GetParam().minBytes);
    EXPECT_EQ(std::filesystem::file_size(path) % 512, 0u);

    const Sheet expected = expectedReadBack(sheet);
    if (GetParam().freexlReads)
        expectSameSheet(expected, ss::readXls(path));

    const nlohmann::json viaXlrd = readWithXlrd(path);
    ASSERT_FALSE(viaXlrd.empty());
    EXPECT_EQ(viaXlrd["sheets"], 1);
    EXPECT_EQ(viaXlrd["extsst_problems"], nlohmann::json::array());
    EXPECT_EQ(viaXlrd["name"].get<std::string>(), sheet.name.empty() ? "Sheet1" : sheet.name);
    expectXlrdSees(expected, viaXlrd);
    for (std::size_t c = 0; c < sheet.columnWidths.size(); ++c) {
        const std::string key = std::to_string(c);
        if (sheet.columnWidths[c] > 0)
            EXPECT_EQ(viaXlrd["widths"][key].get<int>(), (sheet.columnWidths[c] * 256 + 3) / 7) << "column " << c;
        else
            EXPECT_FALSE(viaXlrd["widths"].contains(key));
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, XlsWriterCases,
                         ::testing::Values(WriterCase{"StaffListWithChineseNumbersDatesAndGaps", staffList},
                                           WriterCase{"HeaderOnly", headerOnly}, WriterCase{"NoCellsAtAll", nothing},
                                           WriterCase{"StringsLongerThanOneRecord", longStrings, 90000},
                                           WriterCase{"LongestCells", longestCells, 160000, false},
                                           WriterCase{"ManyStringsAcrossContinueRecords", manyStrings, 100000},
                                           WriterCase{"RepeatedStrings", duplicates},
                                           WriterCase{"StreamJustUnder4096", [] { return numbersOnly(200); }},
                                           WriterCase{"StreamJustOver4096", [] { return numbersOnly(260); }},
                                           WriterCase{"MaxRowsNeedsDifat", fullHeight, 109u * 128 * 512},
                                           WriterCase{"MaxColumns", fullWidth}),
                         [](const auto &info) { return std::string(info.param.name); });

// The string table holds each distinct text once, and its count of cells is right: freexl
// checks both while it reads the table.
TEST_F(TempDirTest, SharedStringTableHoldsEachTextOnce)
{
    const auto path = dir / "dup.xls";
    ss::writeXls(duplicates(), path);
    const void *handle = nullptr;
    ASSERT_EQ(freexl_open(path.c_str(), &handle), FREEXL_OK);
    unsigned int strings = 0;
    EXPECT_EQ(freexl_get_info(handle, FREEXL_BIFF_STRING_COUNT, &strings), FREEXL_OK);
    EXPECT_EQ(strings, 2u + 4u + 2u); // headings, statuses, kinds
    freexl_close(handle);
}

TEST_F(TempDirTest, InvalidSheetNamesAreMadeValid)
{
    const struct {
        std::string given, written;
    } cases[] = {
        {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
        {"", "Sheet1"},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十超過",
         "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十超"},
        {"'quoted'", "_quoted_"},
    };
    for (const auto &c : cases) {
        Sheet s;
        s.name = c.given;
        s.header = {"x"};
        const auto path = dir / "name.xls";
        ss::writeXls(s, path);
        EXPECT_EQ(ss::readXls(path).name, c.written) << c.given;
        EXPECT_EQ(readWithXlrd(path)["name"].get<std::string>(), c.written) << c.given;
    }
}

// Sheets the format cannot hold are refused with a message that says why; nothing is
// written, an earlier file of the same name stays as it was, and no temporary file is left.
TEST_F(TempDirTest, SheetsBeyondTheFormatAreRefusedAndNothingIsWritten)
{
    using Kind = ss::SpreadsheetError::Kind;
    const struct {
        const char *name;
        std::function<Sheet()> make;
        Kind kind;
        std::string messagePart;
    } cases[] = {
        {"70000 rows",
         [] {
             Sheet s;
             s.header = {"a"};
             s.rows.assign(70000, {std::string("x")});
             return s;
         },
         Kind::TooManyRows, "65536"},
        {"65536 rows under a heading",
         [] {
             Sheet s;
             s.header = {"a"};
             s.rows.assign(ss::kMaxXlsRows, {Cell{}});
             return s;
         },
         Kind::TooManyRows, "65536"},
        {"257 columns",
         [] {
             Sheet s;
             s.rows.push_back(std::vector<Cell>(257));
             return s;
         },
         Kind::TooManyColumns, "256"},
        {"a cell of 32768 characters",
         [] {
             Sheet s;
             s.header = {"a", "b"};
             s.rows = {{Cell{}, std::string(16384, 'x') + std::string(16384, 'y')}};
             return s;
         },
         Kind::CellTooLong, "第 2 列第 2 欄"},
        {"a heading of 32768 Chinese characters",
         [] {
             Sheet s;
             std::string h;
             for (int i = 0; i < 32768; ++i)
                 h += "字";
             s.header = {h};
             return s;
         },
         Kind::CellTooLong, "第 1 列第 1 欄"},
        {"not a number",
         [] {
             Sheet s;
             s.rows = {{Number{std::nan(""), {}}}};
             return s;
         },
         Kind::InvalidNumber, "數值"},
        {"a date before March 1900",
         [] {
             Sheet s;
             s.rows = {{DateTime{1900, 2, 28}}};
             return s;
         },
         Kind::InvalidDate, "1900/02/28"},
        {"30 February",
         [] {
             Sheet s;
             s.rows = {{DateTime{2024, 2, 30}}};
             return s;
         },
         Kind::InvalidDate, "2024/02/30"},
    };
    const auto path = dir / "匯出.xls";
    ss::writeXls(headerOnly(), path);
    const auto before = ss::readXls(path);
    for (const auto &c : cases) {
        try {
            ss::writeXls(c.make(), path);
            ADD_FAILURE() << c.name << " was written";
        } catch (const ss::SpreadsheetError &e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name;
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << c.name << ": " << e.what();
        }
        expectSameSheet(before, ss::readXls(path));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}), 1)
            << c.name << " left a temporary file";
    }
}

TEST_F(TempDirTest, ExistingFileIsReplacedWhole)
{
    const auto path = dir / "list.xls";
    ss::writeXls(manyStrings(), path);
    ss::writeXls(headerOnly(), path);
    expectSameSheet(expectedReadBack(headerOnly()), ss::readXls(path));
    EXPECT_LT(std::filesystem::file_size(path), 10000u);
}

TEST_F(TempDirTest, UnwritableTargetGivesAClearError)
{
    try {
        ss::writeXls(headerOnly(), dir / "沒有這個資料夾" / "list.xls");
        FAIL() << "written into a missing folder";
    } catch (const ss::SpreadsheetError &e) {
        EXPECT_EQ(e.kind(), ss::SpreadsheetError::Kind::WriteFailed);
        EXPECT_NE(std::string(e.what()).find("無法寫入檔案"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace spreadsheet_test
