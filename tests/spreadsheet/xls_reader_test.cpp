// Reading workbooks written by another program (xlwt), and refusing files that are not
// Excel 97-2003 workbooks.
#include <fstream>

#include <freexl.h>

#include "platform/spreadsheet/export.h"
#include "platform/spreadsheet/xls.h"
#include "support.h"

namespace spreadsheet_test {
namespace {

using ss::Cell;
using ss::DateTime;
using ss::Number;
using ss::Sheet;

// freexl's header comment calls the dimensions zero-based (a last index); they are counts.
// Reading one row too few would drop the last imported row.
TEST_F(TempDirTest, FreexlDimensionsAreCountsNotLastIndexes)
{
    const auto path = dir / "3x4.xls";
    makeXlwtFixture("rows3x4", path);
    const void *handle = nullptr;
    ASSERT_EQ(freexl_open(path.c_str(), &handle), FREEXL_OK);
    ASSERT_EQ(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
    unsigned int rows = 0;
    unsigned short columns = 0;
    ASSERT_EQ(freexl_worksheet_dimensions(handle, &rows, &columns), FREEXL_OK);
    EXPECT_EQ(rows, 3u);
    EXPECT_EQ(columns, 4u);
    FreeXL_CellValue last;
    ASSERT_EQ(freexl_get_cell_value(handle, 2, 3, &last), FREEXL_OK);
    EXPECT_STREQ(last.value.text_value, "r2c3");
    EXPECT_EQ(freexl_get_cell_value(handle, 3, 0, &last), FREEXL_ILLEGAL_CELL_ROW_COL);
    freexl_close(handle);

    const Sheet sheet = ss::readXls(path);
    EXPECT_EQ(sheet.header, (std::vector<std::string>{"r0c0", "r0c1", "r0c2", "r0c3"}));
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[1][3], Cell{std::string("r2c3")});
}

TEST_F(TempDirTest, ReadsAnotherWritersWorkbookCellByCell)
{
    const auto path = dir / "匯入 清冊.xls";
    makeXlwtFixture("staff", path);
    const Sheet sheet = ss::readXls(path);
    EXPECT_EQ(sheet.name, "儲存場所"); // the first sheet, though the file's active one is the second
    EXPECT_EQ(sheet.header,
              (std::vector<std::string>{"場所編號", "場所名稱", "地址", "辦公室", "日期", "數量", "比例"}));
    const std::vector<std::vector<Cell>> rows = {
        {std::string("GS-001"), std::string("霽嶺市第一儲存場所"), std::string("中正路 1 號\n二樓"), std::string("1"),
         DateTime{2024, 2, 29}, Number{12, {}}, Number{0.25, {}}},
        {std::string("GS-002"), std::string("倉庫"), Cell{}, Cell{}, DateTime{2025, 12, 31, 23, 59, 0, true},
         Number{-7, {}}, Cell{}},
    };
    Sheet expected;
    expected.header = sheet.header;
    expected.rows = rows;
    expectSameSheet(expected, sheet);
    // What an import puts into text fields.
    EXPECT_EQ(ss::cellText(sheet.rows[0][5]), "12");
    EXPECT_EQ(ss::cellText(sheet.rows[0][6]), "0.25");
    EXPECT_EQ(ss::cellText(sheet.rows[1][4]), "2025/12/31 23:59");
}

// Export then import gives back what was exported, as the staff lists rely on: display texts,
// Chinese, numbers, dates, empty cells, and a ticked box as "1" with an unticked one empty.
TEST_F(TempDirTest, ExportThenImportGivesBackTheSameList)
{
    Sheet list;
    list.name = "技術人員";
    list.header = {"證號", "發證日期", "身分證字號", "姓名", "職稱", "電話", "電子郵件", "有效日期", "辦公室", "年資"};
    for (int i = 0; i < 300; ++i) {
        const bool ticked = i % 3 == 0;
        list.rows.push_back(
            {std::string("P") + std::to_string(1000 + i), std::string("2024/03/0") + std::to_string(1 + i % 9),
             DateTime{2020 + i % 5, 1 + i % 12, 1 + i % 28}, std::string(i % 7 ? "陳大文" : "王𪚥明"),
             i % 4 ? Cell{std::string("消防設備士")} : Cell{}, std::string("02-2345-67") + std::to_string(i % 90 + 10),
             std::string(i % 5 ? "" : "a@b.tw"), DateTime{2030, 12, 31, 8, 30, 0, true}, std::string(ticked ? "1" : ""),
             Number{i * 0.5, "0.0"}});
    }
    const auto path = dir / "消防 清冊" / "技術人員.xls";
    std::filesystem::create_directories(path.parent_path());
    ss::writeXls(list, path);
    const Sheet back = ss::readXls(path);
    EXPECT_EQ(back.name, list.name);
    expectSameSheet(expectedReadBack(list), back);
    for (std::size_t r = 0; r < back.rows.size(); ++r)
        EXPECT_EQ(ss::cellText(back.rows[r][8]), r % 3 == 0 ? "1" : "") << "check box of row " << r;
}

// A file that is not an Excel 97-2003 workbook is refused with a message naming the file;
// the caller's list stays as it was because nothing is returned.
TEST_F(TempDirTest, NonXlsInputIsRefusedWithAClearMessage)
{
    using Kind = ss::SpreadsheetError::Kind;
    Sheet small;
    small.header = {"a"};
    small.rows = {{std::string("b")}};
    ss::writeXlsx(small, dir / "book.xlsx");
    std::filesystem::copy_file(dir / "book.xlsx", dir / "xlsx renamed.xls");
    ss::writeXls(small, dir / "good.xls");
    std::string good;
    {
        std::ifstream in(dir / "good.xls", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto write = [&](const char *name, const std::string &bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    write("page.xls", "<html><body><table><tr><td>GS-001</td></tr></table></body></html>\n");
    write("empty.xls", "");
    write("list.csv.xls",
          "\xEF\xBB\xBF"
          "a,b\r\n1,2\r\n");
    write("truncated.xls", good.substr(0, 1536)); // header and part of the stream only
    std::string brokenFat = good;
    std::fill(brokenFat.begin() + 512 * 10, brokenFat.begin() + 512 * 11, '\xEE'); // the FAT sector
    write("broken fat.xls", brokenFat);

    const struct {
        const char *file;
        Kind kind;
        const char *messagePart;
    } cases[] = {
        {"xlsx renamed.xls", Kind::NotXls, "不是 Excel 97-2003 活頁簿"},
        {"page.xls", Kind::NotXls, "不是 Excel 97-2003 活頁簿"},
        {"empty.xls", Kind::NotXls, "不是 Excel 97-2003 活頁簿"},
        {"list.csv.xls", Kind::NotXls, "不是 Excel 97-2003 活頁簿"},
        {"truncated.xls", Kind::Unreadable, "無法讀取"},
        {"broken fat.xls", Kind::Unreadable, "無法讀取"},
        {"missing.xls", Kind::Unreadable, "不存在"},
    };
    for (const auto &c : cases) {
        try {
            ss::readXls(dir / c.file);
            ADD_FAILURE() << c.file << " was read";
        } catch (const ss::SpreadsheetError &e) {
            EXPECT_EQ(e.kind(), c.kind) << c.file << ": " << e.what();
            const std::string message = e.what();
            EXPECT_NE(message.find(c.messagePart), std::string::npos) << c.file << ": " << message;
            EXPECT_NE(message.find(c.file), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace spreadsheet_test
