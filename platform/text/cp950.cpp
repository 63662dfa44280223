#include "platform/text/cp950.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace platform::cp950 {
namespace {

// One converter per direction and thread; iconv descriptors are not thread-safe.
class Converter
{
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts all of `in`; on a sequence that cannot be converted, appends '?' and skips
    // `skip(pointer, remaining)` input bytes.
    template <typename Skip>
    std::string convert(std::string_view in, Skip skip)
    {
        std::string out;
        out.resize(in.size() * 2 + 16);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char *src = const_cast<char *>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t used = 0;
        while (srcLeft > 0) {
            char *dst = out.data() + used;
            std::size_t dstLeft = out.size() - used;
            const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (rc != static_cast<std::size_t>(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL (truncated sequence at the end): replace and step over it.
            if (used + 1 > out.size())
                out.resize(out.size() * 2);
            out[used++] = '?';
            const std::size_t n = std::min(srcLeft, skip(src, srcLeft));
            src += n;
            srcLeft -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t cd_;
};

std::size_t utf8SequenceLength(const char *p, std::size_t left)
{
    const auto c = static_cast<unsigned char>(*p);
    std::size_t n = 1;
    if (c >= 0xF0 && c < 0xF8)
        n = 4;
    else if (c >= 0xE0)
        n = 3;
    else if (c >= 0xC0)
        n = 2;
    // Do not swallow the start of the next character when the sequence is broken.
    for (std::size_t i = 1; i < n && i < left; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80)
            return i;
    return n;
}

std::size_t cp950SequenceLength(const char *p, std::size_t left)
{
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x81 && c <= 0xFE && left >= 2) {
        const auto t = static_cast<unsigned char>(p[1]);
        // A valid trail byte belongs to this character; otherwise leave it for the next round.
        if ((t >= 0x40 && t <= 0x7E) || (t >= 0xA1 && t <= 0xFE))
            return 2;
    }
    return 1;
}

bool isAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

std::string fromUtf8(std::string_view utf8)
{
    if (isAscii(utf8))
        return std::string(utf8);
    thread_local Converter converter("CP950", "UTF-8");
    return converter.convert(utf8, utf8SequenceLength);
}

std::string toUtf8(std::string_view bytes)
{
    if (isAscii(bytes))
        return std::string(bytes);
    thread_local Converter converter("UTF-8", "CP950");
    return converter.convert(bytes, cp950SequenceLength);
}

std::size_t byteLength(std::string_view utf8)
{
    if (isAscii(utf8))
        return utf8.size();
    return fromUtf8(utf8).size();
}

} // namespace platform::cp950
