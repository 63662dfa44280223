#pragma once

#include <string>

namespace fireserver {

// A one-page PDF that shows one line of ASCII text; a stand-in for the documents the
// department's server makes of a declaration.
std::string onePagePdf(const std::string &asciiLine);

} // namespace fireserver
