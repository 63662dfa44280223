#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A sheet of cells as the client exports and imports lists: a heading row of texts, then one
// row per record. Texts are UTF-8; no Qt is needed to build or read a sheet.
namespace platform::spreadsheet {

// A number with the display format a spreadsheet program should show it in ("#,##0", "0.00";
// empty means the program's general format). The value is stored as is; the format only shows.
struct Number {
    double value = 0;
    std::string format;
    friend bool operator==(const Number &, const Number &) = default;
};

// A calendar date, with a time of day when `hasTime` is set. Written as a real date cell.
struct DateTime {
    int year = 1900, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    bool hasTime = false;
    friend bool operator==(const DateTime &, const DateTime &) = default;
};

// An empty cell, a text, a number or a date. An empty text is written as an empty cell, so a
// reader gives both back as std::monostate.
using Cell = std::variant<std::monostate, std::string, Number, DateTime>;

struct Sheet {
    std::string name = "Sheet1";
    std::vector<std::string> header;     // the first row; may be empty
    std::vector<std::vector<Cell>> rows; // the rows under it; rows may be shorter than others
    std::vector<int> columnWidths;       // pixels per column; missing or <= 0: default width
};

// What the XLS format (Excel 97-2003) can hold. Larger sheets are refused, never cut.
constexpr std::size_t kMaxXlsRows = 65536; // heading row included
constexpr std::size_t kMaxXlsColumns = 256;
constexpr std::size_t kMaxCellChars = 32767; // UTF-16 code units of one cell
constexpr std::size_t kMaxSheetNameChars = 31;

class SpreadsheetError : public std::runtime_error
{
public:
    enum class Kind {
        TooManyRows,
        TooManyColumns,
        CellTooLong,
        InvalidNumber, // NaN or infinity: no spreadsheet cell holds them
        InvalidDate,
        TooLarge,   // within the row and column limits, yet over the 2 GB a file can hold
        NotXls,     // the file is not an Excel 97-2003 workbook (an XLSX, an HTML page, ...)
        Unreadable, // missing file, broken or encrypted workbook
        WriteFailed,
    };
    SpreadsheetError(Kind kind, const std::string &message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// A cell as text, as an import puts it into a text field: whole numbers without ".0" ("12",
// "3.25"; a number's display format is not applied), dates as "yyyy/mm/dd" or
// "yyyy/mm/dd hh:nn[:ss]", empty cells as "".
std::string cellText(const Cell &cell);

// The number of columns the sheet spans (the heading row or the widest row).
std::size_t columnCount(const Sheet &sheet);

// Throws SpreadsheetError when the sheet does not fit the XLS limits above, naming the
// offending row and column (1-based, as a spreadsheet program shows them).
void checkXlsLimits(const Sheet &sheet);

// Days since 1899-12-30 plus the fraction of the day: how spreadsheets store dates.
double toSerial(const DateTime &date);

} // namespace platform::spreadsheet
