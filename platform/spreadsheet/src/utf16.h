#pragma once

#include <string>
#include <string_view>

namespace platform::spreadsheet::detail {

// UTF-8 to UTF-16; malformed sequences become U+FFFD rather than failing the export.
std::u16string toUtf16(std::string_view utf8);

} // namespace platform::spreadsheet::detail
