#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wire/message.h"

// The small CBOR writer and pull reader of the data packets (open parameters, rows, change
// logs, apply answers). Shared by the client and the reference server, so no Qt. The packet
// subset is the message's (definite lengths, no tags) plus 64-bit floats.
namespace platform::packet {

using wire::Bytes;
using wire::DecodeError;

class Writer
{
public:
    void null() { out_.push_back(0xf6); }
    void boolean(bool b) { out_.push_back(b ? 0xf5 : 0xf4); }
    void integer(std::int64_t v)
    {
        if (v >= 0)
            head(0, std::uint64_t(v));
        else
            head(1, std::uint64_t(-1 - v));
    }
    void real(double v);
    void text(std::string_view s)
    {
        head(3, s.size());
        raw(s.data(), s.size());
    }
    void bytes(std::span<const std::uint8_t> b)
    {
        head(2, b.size());
        raw(b.data(), b.size());
    }
    void bytes(std::string_view b) { bytes(std::span(reinterpret_cast<const std::uint8_t *>(b.data()), b.size())); }
    void array(std::size_t n) { head(4, n); }
    // An array head whose count is filled in later by setCount (for rows counted while
    // they are written); returns its position.
    std::size_t arrayOfUnknownCount();
    void setCount(std::size_t position, std::uint64_t n);
    void map(std::size_t n) { head(5, n); }
    // Appends items written by another writer (rows counted before their array head).
    void append(const Writer &other) { out_.insert(out_.end(), other.out_.begin(), other.out_.end()); }

    Bytes &bytes() { return out_; }
    Bytes take() { return std::move(out_); }
    void reserve(std::size_t n) { out_.reserve(n); }

private:
    void head(std::uint8_t major, std::uint64_t v);
    void raw(const void *p, std::size_t n)
    {
        const std::size_t at = out_.size();
        out_.resize(at + n);
        if (n)
            std::memcpy(out_.data() + at, p, n);
    }
    Bytes out_;
};

// Reads one item at a time; every read checks the kind and the bounds and throws
// DecodeError, so a hostile packet can neither crash nor over-read.
class Reader
{
public:
    enum class Kind { Unsigned, Negative, Bytes, Text, Array, Map, False, True, Null, Float, End };

    explicit Reader(std::span<const std::uint8_t> data) : p_(data.data()), end_(data.data() + data.size()) {}

    Kind peek() const;
    bool atEnd() const { return p_ == end_; }
    // Consumes a null and returns true, or leaves anything else in place.
    bool null();
    bool boolean();
    std::int64_t integer();
    double real(); // a float or an integer
    std::string_view text();
    std::span<const std::uint8_t> bytes();
    std::size_t array();
    std::size_t map();
    // Skips one item with everything inside it, at most `depth` levels deep.
    void skip(int depth = 16);
    void expectEnd() const
    {
        if (p_ != end_)
            fail("trailing bytes after the packet");
    }
    [[noreturn]] void fail(const std::string &why) const;

private:
    std::uint64_t head(std::uint8_t major, const char *what);
    std::size_t length(std::uint64_t n) const;

    const std::uint8_t *p_;
    const std::uint8_t *end_;
};

} // namespace platform::packet
