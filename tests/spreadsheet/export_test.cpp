// The format switches of a list's save action, and the XLSX and CSV writers behind them.
#include <fstream>

#include "platform/spreadsheet/export.h"
#include "platform/spreadsheet/xls.h"
#include "support.h"

namespace spreadsheet_test {
namespace {

using ss::Cell;
using ss::DateTime;
using ss::Format;
using ss::Number;
using ss::Sheet;

// Format and caption follow separate precedence: either xlsx switch makes the format Xlsx ahead of
// CSV, while the caption checks CSV first and ignores the grid's switch, so Xlsx can come with a
// csv caption.
TEST(ExportSwitches, CaptionAndFormatFollowTheirOwnOrder)
{
    const struct {
        ss::ExportSwitches switches;
        Format format;
        const char *caption;
        const char *extension;
        const char *filter;
    } cases[] = {
        {{false, false, false}, Format::Xls, "存檔(xls)", "xls", "xls files (*.xls)"},
        {{true, false, false},
         Format::Xlsx,
         "存檔(xls)",
         "xlsx",
         "xlsx files (*.xlsx)"}, // caption ignores the grid's switch
        {{false, true, false}, Format::Xlsx, "存檔(xlsx)", "xlsx", "xlsx files (*.xlsx)"},
        {{false, false, true}, Format::Csv, "存檔(csv)", "csv", "csv files (*.csv)"},
        {{false, true, true}, Format::Xlsx, "存檔(csv)", "xlsx", "xlsx files (*.xlsx)"}, // caption tests CSV first
        {{true, false, true}, Format::Xlsx, "存檔(csv)", "xlsx", "xlsx files (*.xlsx)"},
    };
    for (const auto &c : cases) {
        const auto &s = c.switches;
        // Prints the three switches as 0 or 1 in field order, e.g. 011 for exportToXlsx and
        // exportToCsv on, to name the failing case.
        const std::string label =
            std::to_string(s.gridIsXlsx) + std::to_string(s.exportToXlsx) + std::to_string(s.exportToCsv);
        EXPECT_EQ(ss::exportFormat(s), c.format) << label;
        EXPECT_EQ(ss::saveActionCaption(s), c.caption) << label;
        EXPECT_EQ(ss::fileExtension(ss::exportFormat(s)), c.extension) << label;
        EXPECT_EQ(ss::fileFilter(ss::exportFormat(s)), c.filter) << label;
    }
}

// The sheet holds the awkward cells: text with a comma and quotes, a line break, a number with a
// format string, dates with and without a time, an empty text and an empty cell. Two widths are
// given for five columns.
Sheet sample()
{
    Sheet s;
    s.name = "清冊";
    s.header = {"名稱", "說明", "數量", "日期", "勾選"};
    s.columnWidths = {100, 200};
    s.rows = {
        {std::string("甲, \"乙\""), std::string("第一行\n第二行"), Number{1234.5, "#,##0.0"}, DateTime{2024, 5, 6},
         std::string("1")},
        {std::string("丙"), Cell{}, Number{-3, {}}, DateTime{2024, 5, 6, 7, 8, 0, true}, std::string("")},
    };
    return s;
}

TEST_F(TempDirTest, XlsxIsReadBackByAnIndependentReader)
{
    const auto path = dir / "清冊.xlsx";
    ss::writeSheet(Format::Xlsx, sample(), path);
    const nlohmann::json xlrd = readWithXlrd(path);
    ASSERT_FALSE(xlrd.empty());
    EXPECT_EQ(xlrd["name"].get<std::string>(), "清冊");
    // expectedReadBack drops number formats and turns empty texts into empty cells, since a reader
    // sees neither.
    Sheet expected = expectedReadBack(sample());
    // xlrd takes no formatting from .xlsx files, so it cannot see wrapping there.
    std::get<std::string>(expected.rows[0][1]) = "第一行\n第二行";
    nlohmann::json unwrapped = xlrd;
    // Sets the wrap flag of the first data row's second cell, since expectXlrdCell expects it for
    // any text with a line break and xlrd cannot report it from .xlsx.
    unwrapped["rows"][1][1][2] = true;
    expectXlrdSees(expected, unwrapped);
}

TEST_F(TempDirTest, XlsxKeepsTheSameLimitsAsXls)
{
    Sheet s;
    // 257 cells is one more than the 256 columns of xls; the failed write must leave neither the
    // file nor any partial file behind.
    s.rows.push_back(std::vector<Cell>(257));
    EXPECT_THROW(ss::writeSheet(Format::Xlsx, s, dir / "wide.xlsx"), ss::SpreadsheetError);
    EXPECT_FALSE(std::filesystem::exists(dir / "wide.xlsx"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}), 0);
}

TEST_F(TempDirTest, CsvQuotesWhatNeedsQuotingAndWritesDisplayTexts)
{
    const auto path = dir / "清冊.csv";
    ss::writeSheet(Format::Csv, sample(), path);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Fields holding a comma, quote or line break are quoted with inner quotes doubled, rows end
    // in CRLF, numbers are written by value rather than by format, and an empty text and an empty
    // cell both write nothing.
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBF"
              "名稱,說明,數量,日期,勾選\r\n"
              "\"甲, \"\"乙\"\"\",\"第一行\n第二行\",1234.5,2024/05/06,1\r\n"
              "丙,,-3,2024/05/06 07:08,\r\n");
}

// Negative zero loses its sign, a 15-digit integer is written in full while 1e20 takes exponent
// form, and seconds show only when they are not zero.
TEST(CellText, IsWhatTheUserSees)
{
    const struct {
        Cell cell;
        const char *text;
    } cases[] = {
        {Cell{}, ""},
        {std::string("文字"), "文字"},
        {Number{12, {}}, "12"},
        {Number{-0.0, {}}, "0"},
        {Number{0.1, {}}, "0.1"},
        {Number{123456789012345.0, {}}, "123456789012345"},
        {Number{1e20, {}}, "1e+20"},
        {DateTime{2024, 1, 2}, "2024/01/02"},
        {DateTime{2024, 1, 2, 3, 4, 0, true}, "2024/01/02 03:04"},
        {DateTime{2024, 1, 2, 3, 4, 5, true}, "2024/01/02 03:04:05"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ss::cellText(c.cell), c.text);
}

} // namespace
} // namespace spreadsheet_test
