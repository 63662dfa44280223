#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace platform::spreadsheet::detail {

// Produces `target` through the shared file-replacing helper (platform/files): `produce` fills
// a fresh file in the same folder; only when it returns is that file renamed over `target`. On
// any failure the fresh file is removed, `target` is left as it was and SpreadsheetError is
// thrown.
void replaceFile(const std::filesystem::path &target,
                 const std::function<void(const std::filesystem::path &temporary)> &produce);

// Writes `bytes` to `path` (used inside `produce`); throws SpreadsheetError on failure.
void writeBytes(const std::filesystem::path &path, std::string_view bytes);

} // namespace platform::spreadsheet::detail
