/*
 * Builds a version 3 compound file around one workbook stream, laid out in a fixed order: a
 * 512-byte header, the stream's sectors from sector 0, one directory sector, the FAT sectors, then
 * any DIFAT sectors. All sector counts are settled first, because the header, FAT and DIFAT refer
 * to each other's positions; each part is then appended to one string in that order.
 */
#include "compound_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/spreadsheet/sheet.h"

namespace platform::spreadsheet::detail {
namespace {

constexpr std::size_t kSector = 512;
constexpr std::size_t kIdsPerSector = kSector / 4;
constexpr std::size_t kHeaderDifatSlots = 109;
constexpr std::size_t kMiniStreamCutoff = 4096;
constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kMaxStreamSize = 0x80000000;

void put16(std::string &out, std::size_t at, std::uint16_t v)
{
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string &out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Rounds up: 4096 bytes take 8 sectors, 4097 take 9.
std::size_t sectorsFor(std::size_t bytes)
{
    return (bytes + kSector - 1) / kSector;
}

// One 128-byte directory entry.
void putEntry(std::string &out, std::size_t at, const char16_t *name, std::uint8_t type, std::uint32_t child,
              std::uint32_t start, std::uint32_t size)
{
    std::size_t len = 0;
    for (; name[len]; ++len)
        put16(out, at + 2 * len, static_cast<std::uint16_t>(name[len]));
    // The name's length in bytes, counting the UTF-16 terminator: "Workbook" has 8 units, so 18.
    // An unused entry with an empty name records 0.
    put16(out, at + 64, static_cast<std::uint16_t>(len ? 2 * (len + 1) : 0));
    out[at + 66] = static_cast<char>(type);
    out[at + 67] = 1; // black: a one-entry tree is trivially balanced
    put32(out, at + 68, kNoStream);
    put32(out, at + 72, kNoStream);
    put32(out, at + 76, child);
    put32(out, at + 116, start);
    put32(out, at + 120, size);
}

} // namespace

std::string compoundFile(std::string workbook)
{
    // Version 3 files address streams below 2 GB only.
    if (workbook.size() >= kMaxStreamSize)
        throw SpreadsheetError(SpreadsheetError::Kind::TooLarge, "資料量超過 XLS 檔可容納的 2 GB, 未存檔");
    if (workbook.size() < kMiniStreamCutoff)
        workbook.resize(kMiniStreamCutoff, '\0');
    const std::size_t streamSectors = sectorsFor(workbook.size());
    const std::size_t dirSectors = 1;

    // The FAT must also list its own sectors and the DIFAT sectors: grow until it fits.
    std::size_t fatSectors = 0, difatSectors = 0;
    for (;;) {
        // Example: a 3000-byte workbook is padded to 4096 bytes, which is 8 sectors. The first
        // pass needs 1 FAT sector for 9 sectors. The second pass counts 10 sectors, still needs 1
        // FAT sector, and the loop stops.
        const std::size_t total = streamSectors + dirSectors + fatSectors + difatSectors;
        const std::size_t needFat = (total + kIdsPerSector - 1) / kIdsPerSector;
        // Each DIFAT sector holds 127 FAT sector numbers, and its last slot points to the next
        // DIFAT sector. The division rounds up, so 110 FAT sectors need one DIFAT sector.
        const std::size_t needDifat =
            needFat > kHeaderDifatSlots ? (needFat - kHeaderDifatSlots + kIdsPerSector - 2) / (kIdsPerSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }

    // Sector numbers count from the first sector after the header, so sector n begins at file
    // offset 512 * (n + 1).
    const std::size_t dirStart = streamSectors;
    const std::size_t fatStart = dirStart + dirSectors;
    const std::size_t difatStart = fatStart + fatSectors;
    const std::size_t totalSectors = difatStart + difatSectors;

    std::string out;
    out.reserve(kSector * (1 + totalSectors));
    out.assign(kSector, '\0');

    // Header.
    static constexpr std::array<unsigned char, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(out.data(), kSignature.data(), kSignature.size());
    put16(out, 24, 0x003E); // minor version
    put16(out, 26, 0x0003); // major version 3: 512-byte sectors
    put16(out, 28, 0xFFFE); // little-endian
    put16(out, 30, 9);      // sector size 2^9
    put16(out, 32, 6);      // mini sector size 2^6
    // Offsets follow the compound file header layout: FAT sector count, first directory sector,
    // mini stream cutoff, mini FAT start and count, DIFAT start and count, then the header's 109
    // DIFAT slots.
    put32(out, 44, static_cast<std::uint32_t>(fatSectors));
    put32(out, 48, static_cast<std::uint32_t>(dirStart));
    put32(out, 56, kMiniStreamCutoff);
    put32(out, 60, kEndOfChain); // no mini FAT
    put32(out, 64, 0);
    put32(out, 68, difatSectors ? static_cast<std::uint32_t>(difatStart) : kEndOfChain);
    put32(out, 72, static_cast<std::uint32_t>(difatSectors));
    for (std::size_t i = 0; i < kHeaderDifatSlots; ++i)
        put32(out, 76 + 4 * i, i < fatSectors ? static_cast<std::uint32_t>(fatStart + i) : kFreeSect);

    // The stream, padded to whole sectors.
    out += workbook;
    out.resize(kSector * (1 + streamSectors), '\0');

    // Directory: root, the workbook stream, and two unused entries filling the sector.
    std::string dir(kSector, '\0');
    // Type 5 is the root, and its child 1 is the Workbook entry. A start of end-of-chain with size
    // 0 means there is no mini stream.
    putEntry(dir, 0, u"Root Entry", 5, 1, kEndOfChain, 0);
    // workbook.size() is the padded size here and is never below the cutoff, so readers find the
    // stream in ordinary sectors from sector 0.
    putEntry(dir, 128, u"Workbook", 2, kNoStream, 0, static_cast<std::uint32_t>(workbook.size()));
    putEntry(dir, 256, u"", 0, kNoStream, 0, 0);
    putEntry(dir, 384, u"", 0, kNoStream, 0, 0);
    out += dir;

    // FAT.
    std::string fat(kSector * fatSectors, '\0');
    for (std::size_t i = 0; i < fatSectors * kIdsPerSector; ++i) {
        std::uint32_t v = kFreeSect;
        // Continuing the example: entries 0 to 6 point to the next sector, 7 ends the stream, 8 is
        // the directory, 9 is marked as a FAT sector, and the rest stay free.
        if (i < streamSectors)
            v = i + 1 < streamSectors ? static_cast<std::uint32_t>(i + 1) : kEndOfChain;
        else if (i < fatStart)
            v = kEndOfChain; // the directory's single sector
        else if (i < difatStart)
            v = kFatSect;
        else if (i < totalSectors)
            v = kDifSect;
        put32(fat, 4 * i, v);
    }
    out += fat;

    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    for (std::size_t d = 0; d < difatSectors; ++d) {
        std::string sector(kSector, '\0');
        for (std::size_t k = 0; k < kIdsPerSector - 1; ++k) {
            // FAT sector numbers beyond the header's 109 continue here, 127 per DIFAT sector.
            // Slots past the last FAT sector are marked free.
            const std::size_t fatIndex = kHeaderDifatSlots + d * (kIdsPerSector - 1) + k;
            put32(sector, 4 * k, fatIndex < fatSectors ? static_cast<std::uint32_t>(fatStart + fatIndex) : kFreeSect);
        }
        put32(sector, kSector - 4, d + 1 < difatSectors ? static_cast<std::uint32_t>(difatStart + d + 1) : kEndOfChain);
        out += sector;
    }
    return out;
}

} // namespace platform::spreadsheet::detail
