/*
 * Decodes UTF-8 into UTF-16. Each byte that does not start a valid sequence becomes U+FFFD, and
 * decoding moves on by that one byte. Code points above U+FFFF become surrogate pairs.
 */
#include "utf16.h"

namespace platform::spreadsheet::detail {

std::u16string toUtf16(std::string_view s)
{
    constexpr char32_t kReplacement = 0xFFFD;
    std::u16string out;
    // The output never has more code units than the input has bytes, so this reserve is always
    // enough.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        char32_t cp = kReplacement;
        std::size_t len = 1;
        if (b0 < 0x80) {
            cp = b0;
        } else {
            int extra = 0;
            char32_t min = 0;
            if ((b0 & 0xE0) == 0xC0) {
                extra = 1;
                cp = b0 & 0x1F;
                min = 0x80;
            } else if ((b0 & 0xF0) == 0xE0) {
                extra = 2;
                cp = b0 & 0x0F;
                min = 0x800;
            } else if ((b0 & 0xF8) == 0xF0) {
                extra = 3;
                cp = b0 & 0x07;
                min = 0x10000;
            }
            bool ok = extra > 0;
            for (int k = 1; ok && k <= extra; ++k) {
                // A sequence cut off at the end of the input is invalid.
                if (i + k >= s.size()) {
                    ok = false;
                    break;
                }
                const auto b = static_cast<unsigned char>(s[i + k]);
                if ((b & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (b & 0x3F);
            }
            // Overlong forms, values past U+10FFFF and surrogates are refused. The bytes C0 80
            // give two replacement characters: one for the lead byte, one for the stray
            // continuation byte.
            if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                len = static_cast<std::size_t>(extra) + 1;
            } else {
                cp = kReplacement;
                len = 1;
            }
        }
        // U+1F600 minus 0x10000 is 0xF600, which gives 0xD800 + 0x3D and 0xDC00 + 0x200.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

} // namespace platform::spreadsheet::detail
