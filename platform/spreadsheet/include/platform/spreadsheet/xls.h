#pragma once

#include <filesystem>
#include <string>

#include "platform/spreadsheet/sheet.h"

// Excel 97-2003 workbooks (.xls, BIFF8 in a compound file): our own writer, and reading
// through libfreexl.
namespace platform::spreadsheet {

// The complete .xls file for a one-sheet workbook. Throws SpreadsheetError when the sheet
// exceeds the format's limits; no partial file is ever produced.
std::string buildXls(const Sheet &sheet);

// Writes the workbook to `path` through a temporary file in the same folder that is renamed
// over `path` only once it is complete: a failure leaves an existing file as it was.
void writeXls(const Sheet &sheet, const std::filesystem::path &path);

// Reads the first worksheet: its first row as `header` (the cells' texts), the others as
// `rows`, each as wide as the sheet. Texts come back as std::string, whole and fractional
// numbers as Number (without format), date and date-time cells as DateTime, time-only cells
// as "hh:mm:ss" text. Throws SpreadsheetError (NotXls, Unreadable) for anything else.
Sheet readXls(const std::filesystem::path &path);

} // namespace platform::spreadsheet
