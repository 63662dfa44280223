#include <cstdio>
#include <fstream>
#include <memory>

#include <freexl.h>

#include "platform/lazylibrary.h"
#include "platform/spreadsheet/xls.h"

namespace platform::spreadsheet {
namespace {

using Kind = SpreadsheetError::Kind;

// libfreexl is loaded only when a workbook is read (the staff import).
platform::LazyLibrary &freexlLibrary()
{
    static platform::LazyLibrary library(FIRE_FREEXL_SONAME);
    return library;
}
#define FREEXL(name) FIRE_LAZY(freexlLibrary(), name)

[[noreturn]] void notXls(const std::filesystem::path &path)
{
    throw SpreadsheetError(Kind::NotXls, "檔案「" + path.string() + "」不是 Excel 97-2003 活頁簿 (.xls), 無法匯入");
}

[[noreturn]] void unreadable(const std::filesystem::path &path, const std::string &why)
{
    throw SpreadsheetError(Kind::Unreadable, "無法讀取檔案「" + path.string() + "」: " + why);
}

// freexl names its failures by code only; the ones a user can meet get a reason of their own.
std::string reason(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return "檔案不存在或無法開啟";
    case FREEXL_INSUFFICIENT_MEMORY:
        return "記憶體不足";
    case FREEXL_BIFF_UNSELECTED_SHEET:
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
        return "活頁簿中沒有工作表";
    default:
        return "檔案已損壞 (錯誤碼 " + std::to_string(code) + ")";
    }
}

bool startsWithCompoundSignature(const std::filesystem::path &path)
{
    static constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::ifstream in(path, std::ios::binary);
    unsigned char head[8] = {};
    return in.read(reinterpret_cast<char *>(head), 8) && std::equal(head, head + 8, kSignature);
}

struct HandleCloser {
    void operator()(const void *handle) const { FREEXL(freexl_close)(handle); }
};
using Handle = std::unique_ptr<const void, HandleCloser>;

DateTime parseDate(const char *text, bool withTime)
{
    DateTime d;
    d.hasTime = withTime;
    if (withTime)
        std::sscanf(text, "%d-%d-%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second);
    else
        std::sscanf(text, "%d-%d-%d", &d.year, &d.month, &d.day);
    return d;
}

Cell toCell(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return Number{static_cast<double>(value.value.int_value), {}};
    case FREEXL_CELL_DOUBLE:
        return Number{value.value.double_value, {}};
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        if (value.value.text_value && *value.value.text_value)
            return std::string(value.value.text_value);
        return std::monostate{};
    case FREEXL_CELL_DATE:
        return parseDate(value.value.text_value, false);
    case FREEXL_CELL_DATETIME:
        return parseDate(value.value.text_value, true);
    default:
        return std::monostate{};
    }
}

} // namespace

Sheet readXls(const std::filesystem::path &path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        unreadable(path, reason(FREEXL_FILE_NOT_FOUND));
    // An XLSX (a zip) or an HTML page saved as .xls is told apart from a damaged workbook by
    // the container's signature, so the user learns which of the two they picked.
    if (!startsWithCompoundSignature(path))
        notXls(path);

    const void *raw = nullptr;
    int opened = 0;
    try {
        opened = FREEXL(freexl_open)(path.c_str(), &raw);
    } catch (const platform::LazyLibraryError &e) {
        unreadable(path, e.what());
    }
    Handle handle(raw);
    if (opened == FREEXL_OK && !raw)
        unreadable(path, reason(FREEXL_CRAFTED_FILE)); // freexl reports some damage this way
    if (opened != FREEXL_OK) {
        if (opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND || opened == FREEXL_BIFF_INVALID_BOF)
            notXls(path); // a compound file, but a Word document or the like
        unreadable(path, reason(opened));
    }
    unsigned int password = 0;
    if (FREEXL(freexl_get_info)(handle.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK
        && password != FREEXL_BIFF_PLAIN)
        unreadable(path, "活頁簿有密碼保護");

    Sheet sheet;
    if (int rc = FREEXL(freexl_select_active_worksheet)(handle.get(), 0); rc != FREEXL_OK)
        unreadable(path, reason(rc));
    const char *name = nullptr;
    if (FREEXL(freexl_get_worksheet_name)(handle.get(), 0, &name) == FREEXL_OK && name)
        sheet.name = name;

    // freexl gives the number of rows and columns (one past the last index), not the last
    // index its header comment speaks of; the tests pin this down.
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (int rc = FREEXL(freexl_worksheet_dimensions)(handle.get(), &rows, &columns); rc != FREEXL_OK)
        unreadable(path, reason(rc));

    for (unsigned int r = 0; r < rows; ++r) {
        std::vector<Cell> cells(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (int rc = FREEXL(freexl_get_cell_value)(handle.get(), r, c, &value); rc != FREEXL_OK)
                unreadable(path, reason(rc));
            cells[c] = toCell(value);
        }
        if (r == 0) {
            sheet.header.reserve(columns);
            for (const Cell &cell : cells)
                sheet.header.push_back(cellText(cell));
        } else {
            sheet.rows.push_back(std::move(cells));
        }
    }
    return sheet;
}

} // namespace platform::spreadsheet
