/*
 * Helpers shared by the writers: rendering a cell as text, measuring a sheet's width, turning a
 * validated date into a spreadsheet serial, and checking the XLS limits. The limit check runs over
 * the header and the rows before anything is written. It throws at the first offending cell, with
 * 1-based row and column numbers that count the heading as row 1.
 */
#include "platform/spreadsheet/sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "utf16.h"

namespace platform::spreadsheet {
namespace {

// Days since 1970-01-01 in the Gregorian calendar: the year is shifted to start in March so the
// leap day falls last, then split into 400-year eras of 146097 days. For 1970-01-01: y becomes
// 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days before the month in a March-based year: January maps to 10, giving (153 * 10 + 2) / 5 =
    // 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // By this rule 1900 is not a leap year, and 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string twoDigits(int v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

} // namespace

std::string cellText(const Cell &cell)
{
    if (const auto *text = std::get_if<std::string>(&cell))
        return *text;
    if (const auto *number = std::get_if<Number>(&cell)) {
        char buf[64];
        const double v = number->value;
        // Whole numbers below 1e15 print without a fraction, so 12.0 gives "12". Other values use
        // 15 significant digits: 3.25 gives "3.25", 1e20 gives "1e+20".
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
            std::snprintf(buf, sizeof buf, "%.0f", v);
        else
            std::snprintf(buf, sizeof buf, "%.15g", v);
        std::string s = buf;
        // %.0f prints negative zero as "-0".
        return s == "-0" ? "0" : s;
    }
    if (const auto *date = std::get_if<DateTime>(&cell)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", date->year, date->month, date->day);
        std::string s = buf;
        if (date->hasTime) {
            s += ' ' + twoDigits(date->hour) + ':' + twoDigits(date->minute);
            // Zero seconds are dropped: a time of 8:05:00 gives "08:05".
            if (date->second != 0)
                s += ':' + twoDigits(date->second);
        }
        return s;
    }
    return {};
}

std::size_t columnCount(const Sheet &sheet)
{
    std::size_t columns = sheet.header.size();
    for (const auto &row : sheet.rows)
        columns = std::max(columns, row.size());
    return columns;
}

double toSerial(const DateTime &d)
{
    const bool valid = d.year >= 1900 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1
        && d.day <= daysInMonth(d.year, d.month) && d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60
        && d.second >= 0
        && d.second < 60
        // Spreadsheets count a 29 February 1900 that never was; dates before March 1900 would
        // come back one day off, so they are refused rather than shifted.
        && (d.year > 1900 || d.month >= 3);
    if (!valid) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                      d.second);
        throw SpreadsheetError(SpreadsheetError::Kind::InvalidDate,
                               std::string("日期「") + buf + "」不在試算表可存放的範圍內 (1900/03/01 至 9999/12/31)");
    }
    // Example: 1900-03-01 is 61 days after 1899-12-30, the serial spreadsheets show for that date.
    // A time of 12:00:00 adds 43200 / 86400 = 0.5.
    const double days =
        static_cast<double>(daysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day))
                            - daysFromCivil(1899, 12, 30));
    if (!d.hasTime)
        return days;
    return days + (d.hour * 3600 + d.minute * 60 + d.second) / 86400.0;
}

void checkXlsLimits(const Sheet &sheet)
{
    using Kind = SpreadsheetError::Kind;
    // The heading row counts even when header is empty, so at most 65535 data rows pass.
    const std::size_t rows = sheet.rows.size() + 1; // the heading row always takes row 1
    if (rows > kMaxXlsRows)
        throw SpreadsheetError(Kind::TooManyRows,
                               "共 " + std::to_string(sheet.rows.size()) + " 筆資料, 加上標題列超過 XLS 檔的上限 "
                                   + std::to_string(kMaxXlsRows) + " 列, 未存檔; 請縮小查詢範圍後再存檔");
    const std::size_t columns = columnCount(sheet);
    if (columns > kMaxXlsColumns)
        throw SpreadsheetError(Kind::TooManyColumns,
                               "共 " + std::to_string(columns) + " 欄, 超過 XLS 檔的上限 "
                                   + std::to_string(kMaxXlsColumns) + " 欄, 未存檔");
    auto checkText = [](const std::string &text, std::size_t row, std::size_t column) {
        // Cheap test first: UTF-16 never has more code units than UTF-8 has bytes.
        if (text.size() <= kMaxCellChars || detail::toUtf16(text).size() <= kMaxCellChars)
            return;
        throw SpreadsheetError(Kind::CellTooLong,
                               "第 " + std::to_string(row) + " 列第 " + std::to_string(column)
                                   + " 欄的文字超過 XLS 檔的上限 " + std::to_string(kMaxCellChars) + " 字, 未存檔");
    };
    // Header cells are row 1 and data rows are r + 2. Dates are not checked here; toSerial
    // validates them.
    for (std::size_t c = 0; c < sheet.header.size(); ++c)
        checkText(sheet.header[c], 1, c + 1);
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
            const Cell &cell = sheet.rows[r][c];
            if (const auto *text = std::get_if<std::string>(&cell)) {
                checkText(*text, r + 2, c + 1);
            } else if (const auto *number = std::get_if<Number>(&cell); number && !std::isfinite(number->value)) {
                throw SpreadsheetError(Kind::InvalidNumber,
                                       "第 " + std::to_string(r + 2) + " 列第 " + std::to_string(c + 1)
                                           + " 欄不是有效的數值, 未存檔");
            }
        }
    }
}

} // namespace platform::spreadsheet
