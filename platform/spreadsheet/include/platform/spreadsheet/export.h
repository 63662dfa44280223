#pragma once

#include <filesystem>
#include <string>

#include "platform/spreadsheet/sheet.h"

// Saving a list as a spreadsheet file: the format follows three switches. No window turns
// them on, so every export is an .xls file; the XLSX and CSV writers stay minimal.
namespace platform::spreadsheet {

enum class Format { Xls, Xlsx, Csv };

struct ExportSwitches {
    bool gridIsXlsx = false;   // the grid's own choice
    bool exportToXlsx = false; // application-wide
    bool exportToCsv = false;  // application-wide
};

// The format a save writes: XLSX (grid or application switch) before CSV, else XLS.
Format exportFormat(const ExportSwitches &switches);

// The save action's caption: "存檔(csv)" before "存檔(xlsx)", else "存檔(xls)"; the grid's own
// switch is not consulted. (The caption and the format test the switches in different
// orders; with no switch set both say XLS.)
std::string saveActionCaption(const ExportSwitches &switches);

// "xls", "xlsx" or "csv" (no dot), and the save dialog's filter, e.g. "xls files (*.xls)".
std::string fileExtension(Format format);
std::string fileFilter(Format format);

// XLSX through libxlsxwriter: texts, numbers with their formats, dates, column widths.
void writeXlsx(const Sheet &sheet, const std::filesystem::path &path);

// CSV separated by ",", UTF-8 with a byte-order mark so spreadsheet programs take Chinese
// text as such; fields holding ",", '"' or line breaks are quoted; lines end with CR LF.
std::string buildCsv(const Sheet &sheet);
void writeCsv(const Sheet &sheet, const std::filesystem::path &path);

// Writes the sheet in the given format (each through a temporary file renamed at the end).
void writeSheet(Format format, const Sheet &sheet, const std::filesystem::path &path);

} // namespace platform::spreadsheet
