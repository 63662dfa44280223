#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace platform::spreadsheet::detail {

// Produces `target` through a temporary file in the same folder: `produce` fills the
// temporary path; only when it returns is the file renamed over `target`. On any failure the
// temporary file is removed and `target` is left as it was.
void replaceFile(const std::filesystem::path& target,
                 const std::function<void(const std::filesystem::path& temporary)>& produce);

// Writes `bytes` to `path` (used inside `produce`); throws SpreadsheetError on failure.
void writeBytes(const std::filesystem::path& path, std::string_view bytes);

} // namespace platform::spreadsheet::detail
