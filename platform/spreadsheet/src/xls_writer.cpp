/*
 * Turns one Sheet into an Excel 97-2003 workbook stream and wraps it in a compound file.
 * WorkbookWriter::build writes the worksheet body first, because that pass registers every text in
 * SharedStrings and every number or date format in formats_. Only then are the globals written
 * (fonts, FORMAT and XF records, BOUNDSHEET, SST), since they depend on what the body used. The
 * sheet's BOF offset inside BOUNDSHEET is patched once the globals' length is known. buildXls
 * checks the sheet's limits before building, and writeXls hands the finished bytes to
 * detail::replaceFile.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "atomic_file.h"
#include "compound_file.h"
#include "platform/spreadsheet/xls.h"
#include "utf16.h"

// Bytes copies integers and doubles straight from memory, so the host's byte order becomes the
// file's byte order.
static_assert(std::endian::native == std::endian::little, "the record writer assumes a little-endian host");

namespace platform::spreadsheet {
namespace {

// Record types of the workbook stream.
enum Record : std::uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodePage = 0x0042,
    kWindow1 = 0x003D,
    kDateMode = 0x0022,
    kFont = 0x0031,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kDimensions = 0x0200,
    kColInfo = 0x007D,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kBlank = 0x0201,
    kWindow2 = 0x023E,
};

// Largest payload of one record; the shared string table is split into CONTINUE records at this
// size.
constexpr std::size_t kMaxPayload = 8224;
// XF indices 0 to 14 are style XFs, 15 and 16 are the fixed cell XFs, and 17 onwards give one XF
// per custom format, in formats_ order. FORMAT number kFirstCustomFormat + i pairs with XF
// kFirstFormatXf + i.
constexpr std::uint16_t kStyleXfCount = 15;
constexpr std::uint16_t kDefaultXf = 15;
constexpr std::uint16_t kWrapXf = 16;
constexpr std::uint16_t kFirstFormatXf = 17;
constexpr std::uint16_t kFirstCustomFormat = 164;
// A longer format is not registered, and its cell falls back to kDefaultXf.
constexpr std::size_t kMaxFormatChars = 255;
constexpr int kMaxColumnWidth = 0xFF00; // 255 characters, in 1/256 of a character

// Append-only byte buffer with little-endian writers for the record fields.
class Bytes
{
public:
    std::string data;
    void u8(std::uint8_t v) { data.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v) { append(&v, 2); }
    void u32(std::uint32_t v) { append(&v, 4); }
    void f64(double v) { append(&v, 8); }
    void append(const void *p, std::size_t n) { data.append(static_cast<const char *>(p), n); }
    std::size_t size() const { return data.size(); }

    // Writes the 4-byte record header (type, length), then the payload. The length is stored in 16
    // bits, so a payload must stay within kMaxPayload.
    void record(std::uint16_t type, std::string_view payload)
    {
        u16(type);
        u16(static_cast<std::uint16_t>(payload.size()));
        data.append(payload);
    }
    // Small fixed records are built in place, without a payload buffer.
    void header(std::uint16_t type, std::uint16_t length)
    {
        u16(type);
        u16(length);
    }
};

// True when any UTF-16 unit is above U+00FF. Such a string is stored two bytes per unit; otherwise
// each unit is stored as one byte. For example "abc" takes 3 bytes, and "新" forces the wide form.
bool needsWide(const std::u16string &s)
{
    for (char16_t c : s)
        if (c >= 0x100)
            return true;
    return false;
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// The narrow form keeps only the low byte of each unit, which loses nothing because needsWide
// found no unit above U+00FF.
void putChars(Bytes &out, const std::u16string &s, std::size_t from, std::size_t count, bool wide)
{
    if (wide)
        out.append(s.data() + from, 2 * count);
    else
        for (std::size_t i = from; i < from + count; ++i)
            out.u8(static_cast<std::uint8_t>(s[i]));
}

// A string with a 16-bit length (FORMAT) or an 8-bit length (FONT, BOUNDSHEET).
void putString(Bytes &out, const std::u16string &s, bool shortLength)
{
    // The flags byte after the length is 1 for UTF-16 and 0 for single-byte characters.
    const bool wide = needsWide(s);
    if (shortLength)
        out.u8(static_cast<std::uint8_t>(s.size()));
    else
        out.u16(static_cast<std::uint16_t>(s.size()));
    out.u8(wide ? 1 : 0);
    putChars(out, s, 0, s.size(), wide);
}

// The shared string table, split over CONTINUE records as it grows. A string's length and
// flags never straddle two records; when its characters do, the next record starts with a
// fresh flags byte.
class SharedStrings
{
public:
    // The first record starts with two 32-bit placeholders, for the total and the unique string
    // counts; writeTo fills them in.
    SharedStrings()
    {
        open();
        current().u32(0);
        current().u32(0);
    }

    // Every use is counted in total_, and a repeated text returns its first index, so indices
    // follow first insertion. For example "a", "b", "a" give 0, 1, 0, with a total of 3 and 2
    // unique strings.
    std::uint32_t indexOf(std::u16string &&text)
    {
        ++total_;
        auto [it, inserted] = index_.try_emplace(std::move(text), static_cast<std::uint32_t>(index_.size()));
        if (inserted)
            add(it->first);
        return it->second;
    }

    // Appends SST, its CONTINUE records and EXTSST to the stream.
    void writeTo(Bytes &stream)
    {
        std::memcpy(records_[0].data.data(), &total_, 4);
        const auto unique = static_cast<std::uint32_t>(index_.size());
        std::memcpy(records_[0].data.data() + 4, &unique, 4);
        // The stream offset of each record header is kept, because EXTSST needs absolute
        // positions.
        std::vector<std::size_t> recordStart;
        for (std::size_t i = 0; i < records_.size(); ++i) {
            recordStart.push_back(stream.size());
            stream.record(i == 0 ? kSst : kContinue, records_[i].data);
        }
        Bytes ext;
        // For each bucket, EXTSST stores the absolute stream offset of the bucket's first string,
        // its offset inside its record counting the 4-byte header, and a reserved zero. For
        // example, a string at payload offset 8 of a record whose header sits at stream offset P
        // gives P+12 and 12.
        ext.u16(static_cast<std::uint16_t>(bucketSize()));
        for (std::size_t i = 0; i < stringStarts_.size(); i += bucketSize()) {
            const auto &[record, offset] = stringStarts_[i];
            ext.u32(static_cast<std::uint32_t>(recordStart[record] + 4 + offset));
            ext.u16(static_cast<std::uint16_t>(4 + offset));
            ext.u16(0);
        }
        stream.record(kExtSst, ext.data);
    }

private:
    Bytes &current() { return records_.back(); }
    void open() { records_.emplace_back(); }

    // libfreexl follows a string across one record boundary only, so a string that would run
    // through a whole CONTINUE record into a third starts on a fresh record when that keeps it
    // to two (up to 16 444 single-byte or 8 220 UTF-16 characters). Longer strings are still
    // valid for spreadsheet programs, but libfreexl cannot read them back.
    static bool fitsInTwoRecords(std::size_t chars, std::size_t unit, std::size_t used)
    {
        // The current record has room for the string's 3-byte length and flags, then characters. A
        // second record holds kMaxPayload-1 bytes after its flags byte. With nothing used yet,
        // single-byte strings get 8221 + 8223 = 16444 characters. UTF-16 strings get 4110 + 4111
        // characters, less 1 for the surrogate margin, which gives 8220.
        const std::size_t first = used + 3 < kMaxPayload ? (kMaxPayload - used - 3) / unit : 0;
        const std::size_t pairMargin = unit == 2 ? 1 : 0; // a surrogate pair kept whole
        return chars + pairMargin <= first + (kMaxPayload - 1) / unit;
    }

    // EXTSST indexes every n-th string, in at most 128 buckets.
    std::size_t bucketSize() const { return std::max<std::size_t>(8, (index_.size() + 127) / 128); }

    void add(const std::u16string &s)
    {
        const bool wide = needsWide(s);
        const std::size_t unit = wide ? 2 : 1;
        // A new record is opened when the header and one character no longer fit. It is also
        // opened when moving to a fresh record would keep the string within two records and
        // staying here would not.
        if (current().size() + 3 + unit > kMaxPayload
            || (!fitsInTwoRecords(s.size(), unit, current().size()) && fitsInTwoRecords(s.size(), unit, 0)))
            open();
        // The start is recorded before the length is written, so EXTSST points at the string's
        // length field.
        stringStarts_.emplace_back(records_.size() - 1, current().size());
        current().u16(static_cast<std::uint16_t>(s.size()));
        current().u8(wide ? 1 : 0);
        std::size_t done = 0;
        while (done < s.size()) {
            // Free space counted in whole characters of this string's width.
            const std::size_t room = (kMaxPayload - current().size()) / unit;
            // A full record: the CONTINUE record that follows repeats the string's flags byte
            // before the remaining characters.
            if (room == 0) {
                open();
                current().u8(wide ? 1 : 0);
                continue;
            }
            std::size_t n = std::min(room, s.size() - done);
            // A surrogate pair stays in one record: readers decode each record's part alone.
            if (wide && done + n < s.size() && isHighSurrogate(s[done + n - 1]))
                --n;
            // n is zero only when the single character that fits is a high surrogate, so the pair
            // moves whole to a new wide record.
            if (n == 0) {
                open();
                current().u8(1);
                continue;
            }
            putChars(current(), s, done, n, wide);
            done += n;
        }
    }

    // Payloads of the SST record and its CONTINUE records, without headers.
    std::vector<Bytes> records_;
    std::unordered_map<std::u16string, std::uint32_t> index_;
    std::uint32_t total_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> stringStarts_; // record, offset in payload
};

std::u16string sheetName(const std::string &name)
{
    std::u16string s = detail::toUtf16(name);
    for (char16_t &c : s)
        if (c == u'[' || c == u']' || c == u':' || c == u'*' || c == u'?' || c == u'/' || c == u'\\' || c < 0x20)
            c = u'_';
    if (s.size() > kMaxSheetNameChars)
        s.resize(kMaxSheetNameChars);
    if (!s.empty() && s.front() == u'\'')
        s.front() = u'_';
    if (!s.empty() && s.back() == u'\'')
        s.back() = u'_';
    return s.empty() ? u"Sheet1" : s;
}

// Seconds are shown only when they are non-zero: 12:30:00 gets "yyyy/mm/dd hh:mm".
std::string dateFormat(const DateTime &d)
{
    if (!d.hasTime)
        return "yyyy/mm/dd";
    return d.second ? "yyyy/mm/dd hh:mm:ss" : "yyyy/mm/dd hh:mm";
}

class WorkbookWriter
{
public:
    explicit WorkbookWriter(const Sheet &sheet) : sheet_(sheet) {}

    // The body has to be built before the globals, because the FORMAT, XF and SST records describe
    // what the body registered.
    std::string build()
    {
        Bytes body = sheetBody();
        Bytes stream;
        stream.data.reserve(body.size() + 4096);
        writeGlobals(stream);
        // The sheet's BOF follows the globals, so its offset is the globals' size. The low 4 bytes
        // of the size_t are copied into BOUNDSHEET's placeholder.
        const std::size_t sheetOffset = stream.size();
        std::memcpy(stream.data.data() + boundSheetOffsetAt_, &sheetOffset, 4);
        stream.data += body.data;
        return stream.data;
    }

private:
    // The same format text always maps to the same XF, through formatXfs_.
    std::uint16_t formatXf(const std::string &format)
    {
        // UTF-8 takes at most 4 bytes per code point, so more than 4*255 bytes means more than 255
        // UTF-16 units; such a format is rejected before conversion. An empty format also uses
        // kDefaultXf.
        if (format.empty() || format.size() > 4 * kMaxFormatChars)
            return kDefaultXf;
        auto it = formatXfs_.find(format);
        if (it != formatXfs_.end())
            return it->second;
        std::u16string chars = detail::toUtf16(format);
        if (chars.size() > kMaxFormatChars)
            return kDefaultXf;
        // The XF index and the FORMAT number (kFirstCustomFormat plus the same position) both come
        // from the format's position in formats_.
        const auto xf = static_cast<std::uint16_t>(kFirstFormatXf + formats_.size());
        formats_.push_back(std::move(chars));
        formatXfs_.emplace(format, xf);
        return xf;
    }

    void textCell(Bytes &out, std::uint16_t row, std::uint16_t col, const std::string &text)
    {
        // An empty text becomes a BLANK record and adds no shared string.
        if (text.empty()) {
            blankCell(out, row, col);
            return;
        }
        // Text holding a line feed gets the wrapping XF so its lines show.
        const std::uint16_t xf = text.find('\n') != std::string::npos ? kWrapXf : kDefaultXf;
        const std::uint32_t index = strings_.indexOf(detail::toUtf16(text));
        // The payload is row, column, XF and the 32-bit shared string index: 10 bytes.
        out.header(kLabelSst, 10);
        out.u16(row);
        out.u16(col);
        out.u16(xf);
        out.u32(index);
    }

    void numberCell(Bytes &out, std::uint16_t row, std::uint16_t col, double value, std::uint16_t xf)
    {
        out.header(kNumber, 14);
        out.u16(row);
        out.u16(col);
        out.u16(xf);
        out.f64(value);
    }

    void blankCell(Bytes &out, std::uint16_t row, std::uint16_t col)
    {
        out.header(kBlank, 6);
        out.u16(row);
        out.u16(col);
        out.u16(kDefaultXf);
    }

    Bytes sheetBody()
    {
        const std::size_t columns = columnCount(sheet_);
        // The header row plus the data rows; zero rows when there are no columns.
        const std::size_t rows = columns ? sheet_.rows.size() + 1 : 0;
        Bytes out;
        out.data.reserve(64 + rows * columns * 16);

        out.header(kBof, 16);
        out.u16(0x0600);
        out.u16(0x0010);
        out.u16(0x0DBB);
        out.u16(0x07CC);
        out.u32(0);
        out.u32(6);

        // COLINFO records are written only for columns with a positive pixel width that lie within
        // the column count.
        for (std::size_t c = 0; c < sheet_.columnWidths.size() && c < columns; ++c) {
            const int px = sheet_.columnWidths[c];
            if (px <= 0)
                continue;
            // Excel's default font is about 7 pixels per character.
            const auto width = static_cast<int>(std::min<long long>(kMaxColumnWidth, (px * 256LL + 3) / 7));
            out.header(kColInfo, 12);
            out.u16(static_cast<std::uint16_t>(c));
            out.u16(static_cast<std::uint16_t>(c));
            out.u16(static_cast<std::uint16_t>(width));
            out.u16(kDefaultXf);
            out.u16(0);
            out.u16(0);
        }

        // Column widths come before the dimensions, in the order spreadsheet programs write them.
        out.header(kDimensions, 14);
        out.u32(0);
        // Rows and columns are stored as one past the last index, starting at 0. For example a
        // header, 3 rows and 4 columns give rows 0..4 and columns 0..4.
        out.u32(static_cast<std::uint32_t>(rows));
        out.u16(0);
        out.u16(static_cast<std::uint16_t>(columns));
        out.u16(0);

        // The header goes in row 0 and data rows start at row 1.
        for (std::size_t c = 0; c < sheet_.header.size(); ++c)
            textCell(out, 0, static_cast<std::uint16_t>(c), sheet_.header[c]);
        for (std::size_t r = 0; r < sheet_.rows.size(); ++r) {
            const auto row = static_cast<std::uint16_t>(r + 1);
            const auto &cells = sheet_.rows[r];
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const auto col = static_cast<std::uint16_t>(c);
                const Cell &cell = cells[c];
                // Texts, numbers and dates are handled in turn. A date is written as a number from
                // toSerial with a date-format XF. Any other cell becomes a blank.
                if (const auto *text = std::get_if<std::string>(&cell))
                    textCell(out, row, col, *text);
                else if (const auto *number = std::get_if<Number>(&cell))
                    numberCell(out, row, col, number->value, formatXf(number->format));
                else if (const auto *date = std::get_if<DateTime>(&cell))
                    numberCell(out, row, col, toSerial(*date), formatXf(dateFormat(*date)));
                else
                    blankCell(out, row, col);
            }
        }

        out.header(kWindow2, 18);
        out.u16(0x06B6);
        out.u16(0);
        out.u16(0);
        out.u16(64);
        out.u16(0);
        out.u16(0);
        out.u16(0);
        out.u16(0);
        out.u16(0);
        // EOF closes the worksheet substream.
        out.header(kEof, 0);
        return out;
    }

    // Writes one 20-byte XF record; every XF uses font 0 and no borders.
    static void xf(Bytes &out, std::uint16_t format, std::uint16_t flags, std::uint8_t align, std::uint8_t used)
    {
        out.header(kXf, 20);
        out.u16(0); // font
        out.u16(format);
        out.u16(flags); // locked; style XFs: style bit and no parent
        out.u8(align);  // bottom-aligned, bit 3 wraps
        out.u8(0);      // rotation
        out.u8(0);      // indent, shrink, reading order
        out.u8(used);   // which attributes differ from the parent style
        out.u32(0);     // no borders
        out.u32(0);
        out.u16(0x20C0); // pattern colours: automatic foreground and background
    }

    // Runs after sheetBody, because formats_ and strings_ must be complete at this point.
    void writeGlobals(Bytes &out)
    {
        out.header(kBof, 16);
        out.u16(0x0600);
        out.u16(0x0005);
        out.u16(0x0DBB);
        out.u16(0x07CC);
        out.u32(0);
        out.u32(6);

        out.header(kCodePage, 2);
        out.u16(1200); // strings are UTF-16

        out.header(kWindow1, 18);
        out.u16(0);
        out.u16(0);
        out.u16(0x3000);
        out.u16(0x1E00);
        out.u16(0x0038);
        out.u16(0);
        out.u16(0);
        out.u16(1);
        out.u16(0x0258);

        out.header(kDateMode, 2);
        out.u16(0); // dates count from 1900

        // Four fonts, as readers expect; XFs use the first. 新細明體 12 pt, Big5 character set.
        Bytes font;
        font.u16(240);
        font.u16(0);
        font.u16(0x7FFF);
        font.u16(400);
        font.u16(0);
        font.u8(0);
        font.u8(0);
        font.u8(136);
        font.u8(0);
        putString(font, u"新細明體", true);
        for (int i = 0; i < 4; ++i)
            out.record(kFont, font.data);

        // FORMAT records are numbered from kFirstCustomFormat in formats_ order, matching the XFs
        // written below.
        for (std::size_t i = 0; i < formats_.size(); ++i) {
            Bytes format;
            format.u16(static_cast<std::uint16_t>(kFirstCustomFormat + i));
            putString(format, formats_[i], false);
            out.record(kFormat, format.data);
        }

        // XF 0 plus 14 more style XFs take indices 0 to 14, so the cell XFs land on kDefaultXf,
        // kWrapXf and kFirstFormatXf. Changing the number of style XFs shifts all three.
        xf(out, 0, 0xFFF5, 0x20, 0x00);
        for (int i = 1; i < kStyleXfCount; ++i)
            xf(out, 0, 0xFFF5, 0x20, 0xF4);
        xf(out, 0, 0x0001, 0x20, 0x00); // 15: ordinary cells
        xf(out, 0, 0x0001, 0x28, 0x10); // 16: text with line breaks
        for (std::size_t i = 0; i < formats_.size(); ++i)
            xf(out, static_cast<std::uint16_t>(kFirstCustomFormat + i), 0x0001, 0x20, 0x04);

        out.header(kStyle, 4);
        out.u16(0x8000);
        out.u8(0);
        out.u8(0xFF); // built-in "Normal" on XF 0

        Bytes bound;
        bound.u32(0); // the sheet's BOF offset, filled in once known
        bound.u8(0);
        bound.u8(0);
        putString(bound, sheetName(sheet_.name), true);
        // Position of the placeholder: past the 4-byte record header, at the start of the payload;
        // build patches it.
        boundSheetOffsetAt_ = out.size() + 4;
        out.record(kBoundSheet, bound.data);

        // SharedStrings writes into the final stream because EXTSST stores absolute offsets taken
        // from stream.size().
        strings_.writeTo(out);
        out.header(kEof, 0);
    }

    const Sheet &sheet_;
    SharedStrings strings_;
    std::vector<std::u16string> formats_;
    std::map<std::string, std::uint16_t> formatXfs_;
    std::size_t boundSheetOffsetAt_ = 0;
};

} // namespace

std::string buildXls(const Sheet &sheet)
{
    // Limits are checked before any record is built.
    checkXlsLimits(sheet);
    return detail::compoundFile(WorkbookWriter(sheet).build());
}

void writeXls(const Sheet &sheet, const std::filesystem::path &path)
{
    // The whole file is built before replaceFile is called, so a failure while building happens
    // before anything is written.
    const std::string bytes = buildXls(sheet);
    detail::replaceFile(path, [&](const std::filesystem::path &temporary) { detail::writeBytes(temporary, bytes); });
}

} // namespace platform::spreadsheet
