/*
 * Helpers shared by the spreadsheet tests: a fixture giving each test a fresh temporary directory,
 * a popen runner capturing a command's output and exit code, and wrappers running Python scripts
 * that use xlrd and xlwt to read and write files apart from the code under test. expectedReadBack
 * turns a written sheet into what a reader should see, which expectSameSheet and expectXlrdSees
 * then compare cell by cell.
 */
#include "support.h"

#include <array>
#include <cstdio>
#include <random>

#include <sys/wait.h>

namespace spreadsheet_test {

void TempDirTest::SetUp()
{
    std::random_device rd;
    // Two random_device draws keep test runs at the same time from sharing a directory.
    dir = std::filesystem::temp_directory_path() / ("fire_spreadsheet_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
}

void TempDirTest::TearDown()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(dir, ignored);
}

RunResult run(const std::string &command)
{
    RunResult result;
    FILE *pipe = ::popen(command.c_str(), "r");
    // A failed popen returns the default result with no output.
    if (!pipe)
        return result;
    std::array<char, 65536> buffer;
    std::size_t n;
    // Reads to end of stream so the child never blocks on a full pipe before pclose waits for it.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // A child that did not exit normally, such as one killed by a signal, is reported as -1, apart
    // from every exit status.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

namespace {
std::string quoted(const std::filesystem::path &p)
{
    // Single quotes keep spaces and CJK file names together as one shell word.
    return "'" + p.string() + "'";
}
} // namespace

nlohmann::json readWithXlrd(const std::filesystem::path &path)
{
    // The script prints the sheet as JSON on stdout; a nonzero exit fails the test and yields an
    // empty object, which callers check with empty().
    const RunResult r = run(std::string(FIRE_PYTHON3) + " " + FIRE_XLRD_DUMP + " " + quoted(path));
    EXPECT_EQ(r.exitCode, 0) << "xlrd refused or warned about " << path;
    if (r.exitCode != 0)
        return nlohmann::json::object();
    return nlohmann::json::parse(r.output);
}

void makeXlwtFixture(const std::string &kind, const std::filesystem::path &path)
{
    const RunResult r = run(std::string(FIRE_PYTHON3) + " " + FIRE_XLWT_FIXTURE + " " + kind + " " + quoted(path));
    // ASSERT in this helper only returns from it; the calling test goes on unless it checks for
    // fatal failures.
    ASSERT_EQ(r.exitCode, 0) << "xlwt could not write the fixture " << kind;
}

// A sheet with no columns reads back as only its name. Otherwise the header is padded or cut to
// the column count, rows are widened with empty cells, empty texts become empty cells and numbers
// lose their format, e.g. Number{1234.5, "#,##0.0"} becomes Number{1234.5, {}}.
ss::Sheet expectedReadBack(const ss::Sheet &written)
{
    ss::Sheet e;
    e.name = written.name;
    const std::size_t columns = ss::columnCount(written);
    if (columns == 0)
        return e;
    e.header = written.header;
    e.header.resize(columns);
    for (const auto &row : written.rows) {
        std::vector<ss::Cell> cells(columns);
        for (std::size_t c = 0; c < row.size(); ++c) {
            const ss::Cell &cell = row[c];
            if (const auto *text = std::get_if<std::string>(&cell); text && text->empty())
                continue;
            if (const auto *number = std::get_if<ss::Number>(&cell))
                cells[c] = ss::Number{number->value, {}};
            else
                cells[c] = cell;
        }
        e.rows.push_back(std::move(cells));
    }
    return e;
}

// Cells that are not empty, text or number are described as dates.
std::string describe(const ss::Cell &cell)
{
    if (std::holds_alternative<std::monostate>(cell))
        return "<empty>";
    if (std::holds_alternative<std::string>(cell))
        return "text \"" + std::get<std::string>(cell) + "\"";
    if (std::holds_alternative<ss::Number>(cell))
        return "number " + ss::cellText(cell);
    return "date " + ss::cellText(cell);
}

void expectSameSheet(const ss::Sheet &expected, const ss::Sheet &actual)
{
    EXPECT_EQ(actual.header, expected.header);
    ASSERT_EQ(actual.rows.size(), expected.rows.size());
    // Row counts and row lengths are asserted first so the indexing below stays in range.
    for (std::size_t r = 0; r < expected.rows.size(); ++r) {
        ASSERT_EQ(actual.rows[r].size(), expected.rows[r].size()) << "row " << r;
        for (std::size_t c = 0; c < expected.rows[r].size(); ++c)
            EXPECT_EQ(actual.rows[r][c], expected.rows[r][c])
                << "row " << r << " column " << c << ": expected " << describe(expected.rows[r][c]) << ", got "
                << describe(actual.rows[r][c]);
    }
}

namespace {

void expectXlrdCell(const ss::Cell &cell, const nlohmann::json &got, std::size_t r, std::size_t c)
{
    // got is [kind, value, wrap] with kind t, n, d or e; a text must be flagged wrapped exactly
    // when it holds a line break.
    const std::string kind = got[0];
    if (const auto *text = std::get_if<std::string>(&cell)) {
        ASSERT_EQ(kind, "t") << "row " << r << " column " << c;
        EXPECT_EQ(got[1].get<std::string>(), *text) << "row " << r << " column " << c;
        EXPECT_EQ(got[2].get<bool>(), text->find('\n') != std::string::npos) << "wrap at row " << r << " column " << c;
    } else if (const auto *number = std::get_if<ss::Number>(&cell)) {
        ASSERT_EQ(kind, "n") << "row " << r << " column " << c;
        EXPECT_EQ(got[1].get<double>(), number->value) << "row " << r << " column " << c;
    } else if (const auto *date = std::get_if<ss::DateTime>(&cell)) {
        ASSERT_EQ(kind, "d") << "row " << r << " column " << c;
        // All six fields, time included, are compared.
        const std::vector<int> want{date->year, date->month, date->day, date->hour, date->minute, date->second};
        EXPECT_EQ(got[1].get<std::vector<int>>(), want) << "row " << r << " column " << c;
    } else {
        EXPECT_EQ(kind, "e") << "row " << r << " column " << c;
    }
}

} // namespace

void expectXlrdSees(const ss::Sheet &expected, const nlohmann::json &xlrd)
{
    ASSERT_TRUE(xlrd.contains("rows"));
    const std::size_t columns = ss::columnCount(expected);
    // The header is xlrd's row 0, so a sheet with columns has one more row than its data; with no
    // columns xlrd must report no rows at all.
    const std::size_t rows = columns ? expected.rows.size() + 1 : 0;
    ASSERT_EQ(xlrd["nrows"].get<std::size_t>(), rows);
    ASSERT_EQ(xlrd["ncols"].get<std::size_t>(), columns);
    for (std::size_t c = 0; c < columns; ++c) {
        const std::string &text = expected.header[c];
        // An empty header text is expected to read back as an empty cell.
        expectXlrdCell(text.empty() ? ss::Cell{} : ss::Cell{text}, xlrd["rows"][0][c], 0, c);
    }
    for (std::size_t r = 0; r < expected.rows.size(); ++r)
        for (std::size_t c = 0; c < columns; ++c)
            expectXlrdCell(expected.rows[r][c], xlrd["rows"][r + 1][c], r + 1, c);
}

} // namespace spreadsheet_test
