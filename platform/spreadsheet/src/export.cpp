/*
 * Turns the three switches into a format and writes a Sheet in that format. XLSX and CSV go
 * through detail::replaceFile, which writes a fresh file and puts it in place of the target only
 * once it is complete. XLSX cells go out one by one through libxlsxwriter, while CSV text is built
 * whole in memory first. XLS is handed to writeXls.
 */
#include "platform/spreadsheet/export.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include <xlsxwriter.h>

#include "atomic_file.h"
#include "platform/lazylibrary.h"
#include "platform/spreadsheet/xls.h"

namespace platform::spreadsheet {
namespace {

using platform::LazyLibraryError;

// libxlsxwriter (and the zip library under it) is loaded only when an .xlsx file is written,
// which no window asks for unless a switch is set.
platform::LazyLibrary &xlsxLibrary()
{
    // A function-local static, so the library object is created on the first XLSX export and
    // shared by every later one.
    static platform::LazyLibrary library(FIRE_XLSXWRITER_SONAME);
    return library;
}
#define XLSX(name) FIRE_LAZY(xlsxLibrary(), name)

[[noreturn]] void xlsxFailed(const std::filesystem::path &path, lxw_error error)
{
    throw SpreadsheetError(SpreadsheetError::Kind::WriteFailed,
                           "無法寫入檔案「" + path.string() + "」: " + XLSX(lxw_strerror)(error));
}

// Seconds appear in the format only when they are nonzero, as in cellText; a time with zero
// seconds shows hours and minutes only.
std::string xlsxDateFormat(const DateTime &d)
{
    if (!d.hasTime)
        return "yyyy/mm/dd";
    return d.second ? "yyyy/mm/dd hh:mm:ss" : "yyyy/mm/dd hh:mm";
}

void produceXlsx(const Sheet &sheet, const std::filesystem::path &path)
{
    // The limits are checked before the workbook is created, so an oversized sheet fails before
    // libxlsxwriter writes anything.
    checkXlsLimits(sheet); // the same limits keep every format's export alike
    lxw_workbook *workbook = nullptr;
    // The first call into the library is wrapped, so a LazyLibraryError from it becomes
    // WriteFailed with the usual message shape.
    try {
        workbook = XLSX(workbook_new)(path.c_str());
    } catch (const LazyLibraryError &e) {
        throw SpreadsheetError(SpreadsheetError::Kind::WriteFailed,
                               "無法寫入檔案「" + path.string() + "」: " + e.what());
    }
    if (!workbook)
        xlsxFailed(path, LXW_ERROR_CREATING_XLSX_FILE);
    // workbook_close frees the workbook whatever happens; call it exactly once.
    bool closed = false;
    auto close = [&] {
        closed = true;
        return XLSX(workbook_close)(workbook);
    };
    try {
        lxw_worksheet *worksheet =
            XLSX(workbook_add_worksheet)(workbook, sheet.name.empty() ? nullptr : sheet.name.c_str());
        if (!worksheet)
            worksheet = XLSX(workbook_add_worksheet)(workbook, nullptr); // a name Excel refuses: keep the default
        // One lxw_format per distinct pattern: a thousand cells in "#,##0" share one format. An
        // empty pattern gives nullptr, the general format.
        std::map<std::string, lxw_format *> formats;
        auto formatFor = [&](const std::string &pattern) -> lxw_format * {
            if (pattern.empty())
                return nullptr;
            auto [it, inserted] = formats.try_emplace(pattern, nullptr);
            if (inserted) {
                it->second = XLSX(workbook_add_format)(workbook);
                XLSX(format_set_num_format)(it->second, pattern.c_str());
            }
            return it->second;
        };
        // Only text containing a line break gets this wrapping format, so its lines show as
        // separate lines in the cell.
        lxw_format *wrap = XLSX(workbook_add_format)(workbook);
        XLSX(format_set_text_wrap)(wrap);

        for (std::size_t c = 0; c < sheet.columnWidths.size(); ++c)
            if (sheet.columnWidths[c] > 0)
                XLSX(worksheet_set_column_pixels)
                (worksheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                 static_cast<std::uint32_t>(sheet.columnWidths[c]), nullptr);

        auto writeText = [&](lxw_row_t r, lxw_col_t c, const std::string &text) {
            if (!text.empty())
                XLSX(worksheet_write_string)
                (worksheet, r, c, text.c_str(), text.find('\n') != std::string::npos ? wrap : nullptr);
        };
        for (std::size_t c = 0; c < sheet.header.size(); ++c)
            writeText(0, static_cast<lxw_col_t>(c), sheet.header[c]);
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            const auto row = static_cast<lxw_row_t>(r + 1);
            for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
                const auto col = static_cast<lxw_col_t>(c);
                const Cell &cell = sheet.rows[r][c];
                if (const auto *text = std::get_if<std::string>(&cell))
                    writeText(row, col, *text);
                else if (const auto *number = std::get_if<Number>(&cell))
                    XLSX(worksheet_write_number)(worksheet, row, col, number->value, formatFor(number->format));
                else if (const auto *date = std::get_if<DateTime>(&cell))
                    XLSX(worksheet_write_number)
                    (worksheet, row, col, toSerial(*date), formatFor(xlsxDateFormat(*date)));
            }
        }
    } catch (...) {
        // Any exception inside, such as InvalidDate from toSerial, still frees the workbook before
        // it propagates to replaceFile.
        if (!closed)
            close();
        throw;
    }
    // workbook_close is where libxlsxwriter produces the file, so its error is reported like any
    // other write failure.
    if (const lxw_error error = close(); error != LXW_NO_ERROR)
        xlsxFailed(path, error);
}

void appendCsvField(std::string &out, const std::string &field)
{
    // Only fields holding a comma, quote, CR or LF are quoted, and inner quotes are doubled: a"b,c
    // becomes "a""b,c".
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char ch : field) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
}

} // namespace

Format exportFormat(const ExportSwitches &s)
{
    if (s.gridIsXlsx || s.exportToXlsx)
        return Format::Xlsx;
    if (s.exportToCsv)
        return Format::Csv;
    return Format::Xls;
}

std::string saveActionCaption(const ExportSwitches &s)
{
    if (s.exportToCsv)
        return "存檔(csv)";
    if (s.exportToXlsx)
        return "存檔(xlsx)";
    return "存檔(xls)";
}

// Xls, and any value outside the enum, both fall through to "xls".
std::string fileExtension(Format format)
{
    switch (format) {
    case Format::Xlsx:
        return "xlsx";
    case Format::Csv:
        return "csv";
    case Format::Xls:
        break;
    }
    return "xls";
}

std::string fileFilter(Format format)
{
    const std::string ext = fileExtension(format);
    return ext + " files (*." + ext + ")";
}

void writeXlsx(const Sheet &sheet, const std::filesystem::path &path)
{
    detail::replaceFile(path, [&](const std::filesystem::path &temporary) { produceXlsx(sheet, temporary); });
}

std::string buildCsv(const Sheet &sheet)
{
    // Numbers are checked before any output is built. Dates go out through cellText and are not
    // range-checked here.
    for (const auto &row : sheet.rows)
        for (const Cell &cell : row)
            if (const auto *number = std::get_if<Number>(&cell); number && !std::isfinite(number->value))
                throw SpreadsheetError(SpreadsheetError::Kind::InvalidNumber, "資料含有無效的數值, 未存檔");
    // The UTF-8 byte-order mark named in the header.
    std::string out = "\xEF\xBB\xBF";
    // Generic over the row type: the heading passes its strings through, and data rows turn each
    // cell into text. A short row gets fewer fields, and an empty row becomes an empty line.
    auto line = [&](const auto &cells, auto text) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c)
                out += ',';
            appendCsvField(out, text(cells[c]));
        }
        out += "\r\n";
    };
    line(sheet.header, [](const std::string &s) { return s; });
    for (const auto &row : sheet.rows)
        line(row, [](const Cell &cell) { return cellText(cell); });
    return out;
}

void writeCsv(const Sheet &sheet, const std::filesystem::path &path)
{
    // The text is built before replaceFile runs, so an InvalidNumber is thrown before any
    // temporary file exists.
    const std::string bytes = buildCsv(sheet);
    detail::replaceFile(path, [&](const std::filesystem::path &temporary) { detail::writeBytes(temporary, bytes); });
}

void writeSheet(Format format, const Sheet &sheet, const std::filesystem::path &path)
{
    switch (format) {
    case Format::Xlsx:
        writeXlsx(sheet, path);
        return;
    case Format::Csv:
        writeCsv(sheet, path);
        return;
    case Format::Xls:
        writeXls(sheet, path);
        return;
    }
}

} // namespace platform::spreadsheet
