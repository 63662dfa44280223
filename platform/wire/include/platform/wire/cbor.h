#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wire/message.h"

// The one CBOR writer and pull reader of the remote calls: the messages and the data packets
// (open parameters, rows, change logs, apply answers) in them. Shared by the client and the
// reference server, so no Qt. The subset is definite lengths, no tags, and 64-bit floats as
// the only floats (the messages refuse floats altogether).
namespace platform::wire::cbor {

// Writes into a byte vector or straight into an HTTP body (std::string).
template <class Buffer>
class BasicWriter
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
    void real(double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        out_.push_back(char8(0xfb));
        for (int s = 56; s >= 0; s -= 8)
            out_.push_back(char8(bits >> s));
    }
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
    // The head of a byte string of n bytes that the caller sends after it.
    void bytesHead(std::size_t n) { head(2, n); }
    void array(std::size_t n) { head(4, n); }
    // An array head whose count is filled in later by setCount (for rows counted while
    // they are written); returns its position.
    std::size_t arrayOfUnknownCount()
    {
        const std::size_t at = out_.size();
        out_.push_back(char8((4 << 5) | 27)); // a full eight-byte count, so that any count fits later
        out_.resize(at + 9);
        return at;
    }
    void setCount(std::size_t position, std::uint64_t n)
    {
        for (int i = 0; i < 8; ++i)
            out_[position + 1 + std::size_t(i)] = char8(n >> (56 - 8 * i));
    }
    // Like setCount, but in the shortest form, as array(n) would have written it: the items
    // written since move up into the bytes the head does not need.
    void setShortestCount(std::size_t position, std::uint64_t n)
    {
        std::uint8_t shortest[9];
        const std::size_t size = encodeHead(4, n, shortest);
        const std::size_t items = position + 9;
        auto *base = reinterpret_cast<std::uint8_t *>(out_.data());
        std::memmove(base + position + size, base + items, out_.size() - items);
        std::memcpy(base + position, shortest, size);
        out_.resize(out_.size() - (9 - size));
    }
    void map(std::size_t n) { head(5, n); }
    // Appends items written by another writer (rows counted before their array head).
    void append(const BasicWriter &other) { out_.insert(out_.end(), other.out_.begin(), other.out_.end()); }

    Buffer &bytes() { return out_; }
    Buffer take() { return std::move(out_); }
    void reserve(std::size_t n) { out_.reserve(n); }

private:
    using Unit = typename Buffer::value_type;
    static Unit char8(std::uint64_t v) { return Unit(std::uint8_t(v)); }

    void head(std::uint8_t major, std::uint64_t v)
    {
        if (v < 24) {
            out_.push_back(char8((major << 5) | v));
            return;
        }
        std::uint8_t bytes[9];
        raw(bytes, encodeHead(major, v, bytes));
    }
    // An item's head in its shortest form; returns its size (1 to 9 bytes).
    static std::size_t encodeHead(std::uint8_t major, std::uint64_t v, std::uint8_t (&out)[9])
    {
        const auto m = std::uint8_t(major << 5);
        if (v < 24) {
            out[0] = std::uint8_t(m | v);
            return 1;
        }
        const int size = v <= 0xff ? 1 : v <= 0xffff ? 2 : v <= 0xffffffffu ? 4 : 8;
        out[0] = std::uint8_t(m | (size == 1 ? 24 : size == 2 ? 25 : size == 4 ? 26 : 27));
        for (int i = 0; i < size; ++i)
            out[1 + i] = std::uint8_t(v >> (8 * (size - 1 - i)));
        return std::size_t(size) + 1;
    }
    // Copies straight in, without first filling the new room with zeros as a resize would.
    void raw(const void *p, std::size_t n)
    {
        const auto *bytes = static_cast<const Unit *>(p);
        out_.insert(out_.end(), bytes, bytes + n);
    }

    Buffer out_;
};

using Writer = BasicWriter<Bytes>;

// Reads one item at a time; every read checks the kind and the bounds and throws
// DecodeError, so hostile input can neither crash nor over-read.
class Reader
{
public:
    enum class Kind { Unsigned, Negative, Bytes, Text, Array, Map, False, True, Null, Float, End };

    // An integer's sign and CBOR argument: the value is n, or -1 - n when negative; for
    // callers that need the whole 64-bit range of either sign.
    struct WideInteger {
        bool negative;
        std::uint64_t n;
    };

    // `context` opens every error text (e.g. "malformed data packet: ") and must outlive
    // the reader.
    Reader(std::span<const std::uint8_t> data, std::string_view context)
        : begin_(data.data()), p_(data.data()), end_(data.data() + data.size()), context_(context)
    {}

    // The kind of the next item; tags, and simple values other than false, true, null and
    // 64-bit floats, are refused here.
    Kind peek() const
    {
        if (p_ == end_)
            return Kind::End;
        const std::uint8_t major = *p_ >> 5;
        return major < 6 ? Kind(major) : peekSimple(); // the kinds of majors 0 to 5 in order
    }
    bool atEnd() const { return p_ == end_; }
    // The initial byte of the next item (its major type and additional information), for
    // callers that refuse more than peek() does; fails at the end.
    std::uint8_t initialByte() const
    {
        if (p_ == end_)
            fail("truncated");
        return *p_;
    }
    // Offset of the next item from the start, and a reader over the same data from an
    // offset taken earlier.
    std::size_t position() const { return std::size_t(p_ - begin_); }
    Reader at(std::size_t position) const;
    // Consumes a null and returns true, or leaves anything else in place.
    bool null()
    {
        if (p_ != end_ && *p_ == 0xf6) {
            ++p_;
            return true;
        }
        return false;
    }
    bool boolean();
    std::int64_t integer();
    WideInteger wideInteger();
    double real(); // a float or an integer
    std::string_view text()
    {
        const std::size_t n = length(head(3, "a text"));
        const auto *s = reinterpret_cast<const char *>(p_);
        p_ += n;
        return {s, n};
    }
    std::span<const std::uint8_t> bytes()
    {
        const std::size_t n = length(head(2, "a byte string"));
        const std::uint8_t *s = p_;
        p_ += n;
        return {s, n};
    }
    std::size_t array() { return length(head(4, "an array")); } // every item takes at least one byte
    std::size_t map() { return length(head(5, "a map")); }
    // Skips one item with everything inside it, at most `depth` levels deep.
    void skip(int depth = 16);
    void expectEnd(const char *what = "trailing bytes after the packet") const
    {
        if (p_ != end_)
            fail(what);
    }
    [[noreturn]] void fail(std::string_view why) const;

private:
    std::uint64_t head(std::uint8_t major, const char *what)
    {
        if (p_ == end_ || (*p_ >> 5) != major)
            expected(what);
        const std::uint8_t info = *p_ & 0x1f;
        if (info < 24) {
            ++p_;
            return info;
        }
        return longHead(info);
    }
    std::uint64_t longHead(std::uint8_t info);
    [[noreturn]] void expected(const char *what) const;
    Kind peekSimple() const;
    std::size_t length(std::uint64_t n) const
    {
        if (n > std::uint64_t(end_ - p_))
            fail("truncated"); // a length runs past the end
        return std::size_t(n);
    }

    const std::uint8_t *begin_;
    const std::uint8_t *p_;
    const std::uint8_t *end_;
    std::string_view context_;
};

// What check() accepts of a document beyond what every read accepts.
struct Subset {
    bool floats = false; // 64-bit floats (data packets); the messages have none
    int maxDepth = 32;   // levels of arrays and maps
};

// Walks one item and everything inside it without keeping anything, and refuses what no
// document of this protocol holds: other simple values, floats unless the subset has them,
// negative integers beyond 64 bits, texts that are not valid UTF-8, map keys that are not
// texts or that occur twice in one map, nesting deeper than the subset's. Check a document
// from outside before reading it, so that a reader may then trust its texts and keys.
void check(Reader &r, const Subset &subset);

} // namespace platform::wire::cbor

namespace platform::wire {

// Whether the bytes are UTF-8 as RFC 3629 defines it (no overlong forms, no surrogates,
// nothing past U+10FFFF).
bool validUtf8(std::string_view s);
// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD, for texts
// that must be echoed whatever they hold.
std::string repairedUtf8(std::string_view s);

} // namespace platform::wire
