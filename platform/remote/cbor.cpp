/*
 * Encodes and decodes the CBOR items of data packets. Writer appends each item to one growing byte
 * buffer and picks the shortest head for a count or integer, except two cases written at full
 * width: an array whose count is patched in later, and 64-bit floats. Reader walks a borrowed span
 * with a cursor. peek classifies the next byte without moving; each typed read checks the major
 * type and the bytes remaining before it advances. Any mismatch throws DecodeError through fail.
 * Texts and byte strings come back as views into the span, so the span must outlive them.
 */
#include "platform/remote/cbor.h"

#include <bit>
#include <cstring>

namespace platform::packet {

// Writes the initial byte, with the major type in the top three bits and the additional info in
// the low five, then the value big-endian in the fewest of 0, 1, 2, 4 or 8 bytes. For example,
// major 0 with v = 500 gives 0x19, then 0x01 0xF4.
void Writer::head(std::uint8_t major, std::uint64_t v)
{
    const std::uint8_t m = std::uint8_t(major << 5);
    if (v < 24) {
        out_.push_back(std::uint8_t(m | v));
    } else if (v <= 0xff) {
        out_.push_back(m | 24);
        out_.push_back(std::uint8_t(v));
    } else if (v <= 0xffff) {
        out_.push_back(m | 25);
        out_.push_back(std::uint8_t(v >> 8));
        out_.push_back(std::uint8_t(v));
    } else if (v <= 0xffffffffu) {
        out_.push_back(m | 26);
        for (int s = 24; s >= 0; s -= 8)
            out_.push_back(std::uint8_t(v >> s));
    } else {
        out_.push_back(m | 27);
        for (int s = 56; s >= 0; s -= 8)
            out_.push_back(std::uint8_t(v >> s));
    }
}

std::size_t Writer::arrayOfUnknownCount()
{
    // Returns the offset of the head byte; setCount later writes the eight count bytes that follow
    // it.
    const std::size_t at = out_.size();
    out_.push_back((4 << 5) | 27); // a full eight-byte count, so that any count fits later
    out_.resize(at + 9);
    return at;
}

// Writes n big-endian into the eight bytes after the head at position, the slot that
// arrayOfUnknownCount left. With n = 3, the last of them becomes 3 and the other seven become 0.
// position must come from arrayOfUnknownCount on this same buffer.
void Writer::setCount(std::size_t position, std::uint64_t n)
{
    for (int i = 0; i < 8; ++i)
        out_[position + 1 + std::size_t(i)] = std::uint8_t(n >> (56 - 8 * i));
}

void Writer::real(double v)
{
    // The double's bits are written unchanged after the 0xfb head (major 7, info 27), so every
    // value, NaN and infinities included, comes back bit for bit through Reader::real.
    const auto bits = std::bit_cast<std::uint64_t>(v);
    out_.push_back(0xfb);
    for (int s = 56; s >= 0; s -= 8)
        out_.push_back(std::uint8_t(bits >> s));
}

void Reader::fail(const std::string &why) const
{
    // Every decoding failure of Reader ends here, as a DecodeError whose message carries the
    // reason.
    throw DecodeError("malformed data packet: " + why);
}

// Classifies the next item by its major type without consuming it. Of major 7, only false, true,
// null and the eight-byte float are accepted, so tags (major 6) and other simple values fail here
// instead of reaching a typed read.
Reader::Kind Reader::peek() const
{
    if (p_ == end_)
        return Kind::End;
    const std::uint8_t major = *p_ >> 5, info = *p_ & 0x1f;
    switch (major) {
    case 0: return Kind::Unsigned;
    case 1: return Kind::Negative;
    case 2: return Kind::Bytes;
    case 3: return Kind::Text;
    case 4: return Kind::Array;
    case 5: return Kind::Map;
    case 7:
        if (info == 20)
            return Kind::False;
        if (info == 21)
            return Kind::True;
        if (info == 22)
            return Kind::Null;
        if (info == 27)
            return Kind::Float;
        break;
    default: break;
    }
    fail("an item of a kind packets do not use");
}

// Consumes an item head of the expected major type and returns its argument. Info below 24 is the
// value itself; 24 to 27 mean 1, 2, 4 or 8 following bytes read big-endian; 28 to 31 fail.
std::uint64_t Reader::head(std::uint8_t major, const char *what)
{
    if (p_ == end_)
        fail(std::string("truncated before ") + what);
    const std::uint8_t h = *p_;
    if ((h >> 5) != major)
        fail(std::string("expected ") + what);
    ++p_;
    const std::uint8_t info = h & 0x1f;
    if (info < 24)
        return info;
    if (info > 27)
        fail("indefinite or reserved length");
    const std::size_t n = std::size_t(1) << (info - 24);
    // The following bytes are checked against what remains before any of them is read.
    if (std::size_t(end_ - p_) < n)
        fail("truncated");
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = (v << 8) | *p_++;
    return v;
}

// Bounds a declared count or length by the bytes left after the head. A huge length therefore
// cannot make text or bytes step past end_, nor make a caller size a vector from it.
std::size_t Reader::length(std::uint64_t n) const
{
    if (n > std::uint64_t(end_ - p_))
        fail("a length runs past the end");
    return std::size_t(n);
}

bool Reader::null()
{
    if (p_ != end_ && *p_ == 0xf6) {
        ++p_;
        return true;
    }
    return false;
}

bool Reader::boolean()
{
    if (p_ != end_ && (*p_ == 0xf4 || *p_ == 0xf5))
        return *p_++ == 0xf5;
    fail("expected a boolean");
}

// A negative item with argument v stands for -1 - v, so v = 0 reads as -1, and the largest
// accepted v, INT64_MAX, gives INT64_MIN. Larger arguments of either sign fail instead of
// wrapping.
std::int64_t Reader::integer()
{
    if (p_ != end_ && (*p_ >> 5) == 1) {
        const std::uint64_t v = head(1, "an integer");
        if (v > std::uint64_t(INT64_MAX))
            fail("integer out of range");
        return -1 - std::int64_t(v);
    }
    const std::uint64_t v = head(0, "an integer");
    if (v > std::uint64_t(INT64_MAX))
        fail("integer out of range");
    return std::int64_t(v);
}

// Anything other than an eight-byte float is read as an integer, and that read fails on any other
// kind.
double Reader::real()
{
    if (p_ != end_ && *p_ == 0xfb) {
        if (end_ - p_ < 9)
            fail("truncated float");
        ++p_;
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | *p_++;
        return std::bit_cast<double>(bits);
    }
    return double(integer());
}

std::string_view Reader::text()
{
    const std::size_t n = length(head(3, "a text"));
    const auto *s = reinterpret_cast<const char *>(p_);
    p_ += n;
    return {s, n};
}

std::span<const std::uint8_t> Reader::bytes()
{
    const std::size_t n = length(head(2, "a byte string"));
    const std::uint8_t *s = p_;
    p_ += n;
    return {s, n};
}

std::size_t Reader::array()
{
    return length(head(4, "an array")); // every item takes at least one byte
}

std::size_t Reader::map()
{
    // A map of n pairs takes at least 2n bytes, so this bound is loose but still caps n by the
    // packet size.
    return length(head(5, "a map"));
}

// Recurses once per nesting level, so depth bounds the stack. With the default 16, an item
// seventeen levels below the skipped one fails. A map's count is of pairs, hence the 2 * n items.
void Reader::skip(int depth)
{
    if (depth < 0)
        fail("nested too deeply");
    switch (peek()) {
    case Kind::Unsigned:
    case Kind::Negative: integer(); break;
    case Kind::Bytes: bytes(); break;
    case Kind::Text: text(); break;
    case Kind::Array: {
        const std::size_t n = array();
        for (std::size_t i = 0; i < n; ++i)
            skip(depth - 1);
        break;
    }
    case Kind::Map: {
        const std::size_t n = map();
        for (std::size_t i = 0; i < 2 * n; ++i)
            skip(depth - 1);
        break;
    }
    case Kind::False:
    case Kind::True:
    // Each of these is a single byte, so stepping one byte consumes it.
    case Kind::Null: ++p_; break;
    case Kind::Float: real(); break;
    case Kind::End: fail("truncated");
    }
}

} // namespace platform::packet
