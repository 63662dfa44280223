/*
 * Checks and repairs UTF-8, and holds the out-of-line parts of the CBOR pull reader: long heads,
 * simple values, skipping, and check(), which walks a whole document once before any field of it
 * is read. Every reader method moves one cursor, p_, forward over an item, and every refusal goes
 * through fail(), so each error is a DecodeError that starts with the reader's context. check()
 * and validUtf8 work together: a document that passes has valid UTF-8 in every text and distinct
 * text keys in every map.
 */
#include "platform/wire/cbor.h"

#include <algorithm>
#include <limits>

namespace platform::wire {

namespace {

// The length of the UTF-8 sequence at p (1 to 4), or 0 when it is not valid there.
std::size_t sequenceLength(const unsigned char *p, const unsigned char *end)
{
    // Decodes one sequence to its code point and returns its length. For example, E2 82 AC builds
    // cp 0x2, then 0x82, then 0x20AC and returns 3, while ED A0 80 builds 0xD800, a surrogate, and
    // returns 0.
    const unsigned c = p[0];
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned cp = 0;
    // C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at C2 and need
    // no further range test; F5 and above would pass U+10FFFF.
    if (c >= 0xc2 && c <= 0xdf) {
        n = 1;
        cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 2;
        cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // The lead plus n continuation bytes need n + 1 bytes before end; fewer means the sequence is
    // cut off.
    if (std::size_t(end - p) <= n)
        return 0;
    for (std::size_t i = 1; i <= n; ++i) {
        if ((p[i] & 0xc0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3f);
    }
    // n counts continuation bytes, so n == 2 is a three-byte form: below 0x800 it is overlong, and
    // D800 to DFFF are UTF-16 surrogates.
    if (n == 2 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff)))
        return 0;
    if (n == 3 && (cp < 0x10000 || cp > 0x10ffff))
        return 0;
    return n + 1;
}

} // namespace

bool validUtf8(std::string_view s)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const auto *end = p + s.size();
    while (p != end) {
        // Runs of ASCII eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            // memcpy reads the eight bytes without needing an aligned load. If any byte has its
            // high bit set, the loop breaks and sequenceLength takes the bytes one sequence at a
            // time, ASCII ones included.
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const std::size_t n = sequenceLength(p, end);
        if (n == 0)
            return false;
        p += n;
    }
    return true;
}

std::string repairedUtf8(std::string_view s)
{
    if (validUtf8(s))
        return std::string(s);
    std::string out;
    // Each replaced byte grows from one byte to three, so a little room beyond the input is kept
    // for a few replacements.
    out.reserve(s.size() + 16);
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const auto *end = p + s.size();
    while (p != end) {
        const std::size_t n = sequenceLength(p, end);
        // Only the one bad byte is replaced and the scan resumes at the next byte, so what follows
        // it is kept: the bytes 61 C3 28 become 61 EF BF BD 28.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++p;
        } else {
            out.append(reinterpret_cast<const char *>(p), n);
            p += n;
        }
    }
    return out;
}

} // namespace platform::wire

namespace platform::wire::cbor {

void Reader::fail(std::string_view why) const
{
    throw DecodeError(std::string(context_) + std::string(why));
}

std::uint64_t Reader::longHead(std::uint8_t info)
{
    // Reached only from head() with info 24 or more, after head() saw an item at p_. Infos 24 to
    // 27 take 1, 2, 4 or 8 following bytes; 28 to 30 are reserved, and 31 marks an indefinite
    // length.
    if (info > 27)
        fail(info == 31 ? "indefinite lengths are not used" : "reserved additional information");
    const std::size_t n = std::size_t(1) << (info - 24);
    // end_ - p_ still counts the initial byte, hence the minus one: info 25 needs two more bytes,
    // so 19 01 as the last two bytes fails as truncated.
    if (std::size_t(end_ - p_) - 1 < n)
        fail("truncated");
    ++p_;
    std::uint64_t v = 0;
    // The argument is big-endian: 19 01 00 yields 256.
    for (std::size_t i = 0; i < n; ++i)
        v = (v << 8) | *p_++;
    return v;
}

Reader::Kind Reader::peekSimple() const
{
    // Reached from peek() only for majors 6 and 7. Of major 7, only info 20 to 22 (F4, F5, F6) and
    // 27 (FB, a 64-bit float) are kept; fail() never returns.
    const std::uint8_t info = *p_ & 0x1f;
    if (*p_ >> 5 == 6)
        fail("tags are not used");
    if (info == 20)
        return Kind::False;
    if (info == 21)
        return Kind::True;
    if (info == 22)
        return Kind::Null;
    if (info == 27)
        return Kind::Float;
    fail("simple values and floating-point other than 64-bit are not used");
}

void Reader::expected(const char *what) const
{
    // At the end the text says truncated, so a short body is not reported as holding the wrong
    // kind of item.
    fail(p_ == end_ ? std::string("truncated before ") + what : std::string("expected ") + what);
}

Reader Reader::at(std::size_t position) const
{
    Reader r(std::span(begin_, end_), context_);
    // position may equal the size, which gives a reader at its end.
    if (position > std::size_t(end_ - begin_))
        fail("a position past the end");
    r.p_ = begin_ + position;
    return r;
}

bool Reader::boolean()
{
    if (p_ != end_ && (*p_ == 0xf4 || *p_ == 0xf5))
        return *p_++ == 0xf5;
    fail("expected a boolean");
}

Reader::WideInteger Reader::wideInteger()
{
    if (p_ != end_ && (*p_ >> 5) == 1)
        return {true, head(1, "an integer")};
    return {false, head(0, "an integer")};
}

std::int64_t Reader::integer()
{
    const WideInteger v = wideInteger();
    // Bounding n by INT64_MAX keeps both signs in range: a negative n of INT64_MAX gives -1 -
    // INT64_MAX, the least int64_t. CBOR 20 has n = 0 and reads as -1.
    if (v.n > std::uint64_t(INT64_MAX))
        fail("integer out of range");
    return v.negative ? -1 - std::int64_t(v.n) : std::int64_t(v.n);
}

double Reader::real()
{
    // FB followed by eight big-endian bytes is read as the double whose bits they are; anything
    // else must be an integer, which is converted.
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

void Reader::skip(int depth)
{
    // Each nested level passes depth - 1, so any item more than `depth` levels inside the first
    // one fails.
    if (depth < 0)
        fail("nested too deeply");
    switch (peek()) {
    case Kind::Unsigned:
    case Kind::Negative:
        integer();
        break;
    case Kind::Bytes:
        bytes();
        break;
    case Kind::Text:
        text();
        break;
    case Kind::Array: {
        const std::size_t n = array();
        for (std::size_t i = 0; i < n; ++i)
            skip(depth - 1);
        break;
    }
    case Kind::Map: {
        const std::size_t n = map();
        // A map of n pairs holds 2n items, keys and values alike.
        for (std::size_t i = 0; i < 2 * n; ++i)
            skip(depth - 1);
        break;
    }
    case Kind::False:
    case Kind::True:
    case Kind::Null:
        ++p_;
        break;
    case Kind::Float:
        real();
        break;
    case Kind::End:
        fail("truncated");
    }
}

void check(Reader &r, const Subset &subset)
{
    struct Walker {
        Reader &r;
        const Subset &subset;

        void item(int depth)
        {
            // depth counts the enclosing arrays and maps, 0 for the top item: with maxDepth 32, an
            // item inside 32 levels passes and one inside 33 fails.
            if (depth > subset.maxDepth)
                r.fail("nested too deeply");
            const std::uint8_t initial = r.initialByte();
            // Refuses every major-7 byte except false, true, null and, when the subset allows
            // floats, FB. Major-6 tags are left to peek(), which refuses them.
            if (initial >> 5 == 7 && initial != 0xf4 && initial != 0xf5 && initial != 0xf6
                && !(subset.floats && initial == 0xfb))
                r.fail(subset.floats ? "simple values and floating-point other than 64-bit are not used"
                                     : "floating-point and simple values are not used");
            switch (r.peek()) {
            case Reader::Kind::Unsigned:
                r.wideInteger();
                break;
            case Reader::Kind::Negative:
                // A negative item with n above INT64_MAX stands for less than the least int64_t;
                // unsigned values may use all 64 bits.
                if (r.wideInteger().n > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                    r.fail("negative integer out of range");
                break;
            case Reader::Kind::Bytes:
                r.bytes();
                break;
            case Reader::Kind::Text:
                text();
                break;
            case Reader::Kind::Array: {
                const std::size_t n = r.array();
                for (std::size_t i = 0; i < n; ++i)
                    item(depth + 1);
                break;
            }
            case Reader::Kind::Map:
                map(depth);
                break;
            case Reader::Kind::Float:
                r.real();
                break;
            default: // false, true or null: the rest was refused above
                if (!r.null())
                    r.boolean();
                break;
            }
        }

        std::string_view text()
        {
            const std::string_view t = r.text();
            if (!validUtf8(t))
                r.fail("a text is not valid UTF-8");
            return t;
        }

        void map(int depth)
        {
            const std::size_t n = r.map();
            std::vector<std::string_view> keys;
            keys.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                // A missing key or a key of another kind is walked first. A truncated or malformed
                // key is then reported as such, and only a well-formed non-text key reaches the
                // failure below.
                if (r.atEnd() || r.initialByte() >> 5 != 3) {
                    item(depth + 1);
                    r.fail("a map key is not text");
                }
                // The views point into the reader's data, so no key is copied.
                keys.push_back(text());
                item(depth + 1);
            }
            // Sorting puts equal keys side by side, so one pass over neighbours finds any
            // duplicate; keys compare byte by byte.
            std::sort(keys.begin(), keys.end());
            if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
                r.fail("a map holds a key twice");
        }
    };
    Walker{r, subset}.item(0);
}

} // namespace platform::wire::cbor
