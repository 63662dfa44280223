#include "platform/wire/cbor.h"

namespace platform::wire::cbor {

void Reader::fail(std::string_view why) const
{
    throw DecodeError(std::string(context_) + std::string(why));
}

Reader Reader::at(std::size_t position) const
{
    Reader r(std::span(begin_, end_), context_);
    if (position > std::size_t(end_ - begin_))
        fail("a position past the end");
    r.p_ = begin_ + position;
    return r;
}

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
    case 6: fail("tags are not used");
    default: break;
    }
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

std::uint64_t Reader::head(std::uint8_t major, const char *what)
{
    if (p_ == end_)
        fail(std::string("truncated before ") + what);
    const std::uint8_t h = *p_;
    if ((h >> 5) != major)
        fail(std::string("expected ") + what);
    const std::uint8_t info = h & 0x1f;
    if (info < 24) {
        ++p_;
        return info;
    }
    if (info > 27)
        fail(info == 31 ? "indefinite lengths are not used" : "reserved additional information");
    const std::size_t n = std::size_t(1) << (info - 24);
    if (std::size_t(end_ - p_) - 1 < n)
        fail("truncated");
    ++p_;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = (v << 8) | *p_++;
    return v;
}

std::size_t Reader::length(std::uint64_t n) const
{
    if (n > std::uint64_t(end_ - p_))
        fail("truncated"); // a length runs past the end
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

Reader::WideInteger Reader::wideInteger()
{
    if (p_ != end_ && (*p_ >> 5) == 1)
        return {true, head(1, "an integer")};
    return {false, head(0, "an integer")};
}

std::int64_t Reader::integer()
{
    const WideInteger v = wideInteger();
    if (v.n > std::uint64_t(INT64_MAX))
        fail("integer out of range");
    return v.negative ? -1 - std::int64_t(v.n) : std::int64_t(v.n);
}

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
    return length(head(5, "a map"));
}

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
    case Kind::Null: ++p_; break;
    case Kind::Float: real(); break;
    case Kind::End: fail("truncated");
    }
}

} // namespace platform::wire::cbor
