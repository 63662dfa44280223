#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Code page 950 (Traditional Chinese "ANSI"), as Windows defines it.
// The server's string fields, the wire's ANSI strings and the sizes of string fields
// are all counted in this code page. A character the code page lacks becomes "?",
// never an error: glibc's iconv refuses such input, so the codec steps over it itself.
namespace platform::cp950 {

// UTF-8 text to code-page-950 bytes. Unmappable characters and invalid UTF-8 become '?'.
std::string fromUtf8(std::string_view utf8);

// Code-page-950 bytes to UTF-8 text. Byte sequences the code page does not define become '?'.
std::string toUtf8(std::string_view bytes);

// Number of code-page-950 bytes the UTF-8 text takes (two per Chinese character).
std::size_t byteLength(std::string_view utf8);

} // namespace platform::cp950
