/*
 * Thin wrappers that run the shared platform/files helpers and turn any std::system_error they
 * throw into a SpreadsheetError of kind WriteFailed, so spreadsheet callers catch one exception
 * type.
 */
#include "atomic_file.h"

#include "platform/files/replace.h"
#include "platform/spreadsheet/sheet.h"

namespace platform::spreadsheet::detail {
namespace {

// The shared helper reports std::system_error; spreadsheet callers expect SpreadsheetError.
template <class F>
void asSpreadsheetError(const std::filesystem::path &path, F &&step)
{
    try {
        step();
    } catch (const std::system_error &e) {
        // The message carries the path given to the wrapper (for replaceFile, the target), then
        // the system's text for the error code.
        throw SpreadsheetError(SpreadsheetError::Kind::WriteFailed,
                               "無法寫入檔案「" + path.string() + "」: " + e.code().message());
    }
}

} // namespace

void writeBytes(const std::filesystem::path &path, std::string_view bytes)
{
    asSpreadsheetError(path, [&] { files::writeBytes(path, bytes); });
}

void replaceFile(const std::filesystem::path &target, const std::function<void(const std::filesystem::path &)> &produce)
{
    asSpreadsheetError(target, [&] { files::replaceFile(target, produce, files::kUserFile); });
}

} // namespace platform::spreadsheet::detail
