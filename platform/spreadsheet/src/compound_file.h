#pragma once

#include <string>

namespace platform::spreadsheet::detail {

// Wraps one stream named "Workbook" in a compound file (version 3, 512-byte sectors), the
// container of every .xls file. Streams shorter than 4096 bytes are padded with zeros so they
// live in ordinary sectors and no mini stream is needed; readers stop at the last EOF record.
// Large streams get DIFAT sectors once the header's 109 FAT slots run out.
std::string compoundFile(std::string workbook);

} // namespace platform::spreadsheet::detail
