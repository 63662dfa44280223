/*
 * Checks the code page 950 conversions both ways: UTF-8 to bytes compared as hex text, bytes back
 * to UTF-8 with "?" for undefined or incomplete input, byte counts for std::string_view and
 * QString, and QString round trips. A last test checks the braced upper-case GUID text.
 */
#include <gtest/gtest.h>

#include "platform/text/cp950.h"
#include "platform/text/qt/cp950qt.h"

using namespace platform;

namespace {
// Two lowercase digits per byte, high half first, so byte 0xa4 gives "a4" and an empty string
// gives an empty one.
std::string hex(const std::string &s)
{
    static const char *digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
} // namespace

TEST(Cp950, EncodesLikeWindowsCodePage950)
{
    struct Case {
        const char *utf8;
        const char *hexBytes;
    } cases[] = {
        {"ABC 123", "41424320313233"},
        {"王小明", "a4fda470a9fa"},
        {"€", "a3e1"}, // ICU's CP950 lacks these two; Windows has them
        {"碁", "f9d6"},
        {"王𪚥明", "a4fd3fa9fa"}, // a character outside the code page becomes "?"
        {"a\xff"
         "b",
         "613f62"}, // invalid UTF-8 too
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hex(cp950::fromUtf8(c.utf8)), c.hexBytes) << c.utf8;
}

TEST(Cp950, DecodesAndReplacesUndefinedBytes)
{
    EXPECT_EQ(cp950::toUtf8("\xa4\xfd\xa4\x70\xa9\xfa"), "王小明");
    EXPECT_EQ(cp950::toUtf8("A\xff"
                            "B"),
              "A?B");
    EXPECT_EQ(cp950::toUtf8("A\xa4"), "A?");     // truncated double-byte character at the end
    EXPECT_EQ(cp950::toUtf8("A\xa4 B"), "A? B"); // a lead byte without its trail byte keeps what follows
    EXPECT_EQ(cp950::toUtf8(cp950::fromUtf8("申請中")), "申請中");
}

TEST(Cp950, CountsBytesAndWorksWithQString)
{
    // Three double-byte characters and one ASCII letter make 3 × 2 + 1 = 7.
    EXPECT_EQ(cp950::byteLength(std::string_view("編輯中A")), 7u);
    EXPECT_EQ(cp950::byteLength(QStringLiteral("編輯中A")), 7);
    EXPECT_EQ(cp950::decode(cp950::encode(QStringLiteral("已受理"))), QStringLiteral("已受理"));
    // The character outside the code page survives the round trip only as "?".
    EXPECT_EQ(cp950::decode(cp950::encode(QString::fromUtf8("王𪚥明"))), QStringLiteral("王?明"));
}

#include "platform/guid.h"

TEST(GuidText, IsThirtyEightUpperCaseCharactersWithBraces)
{
    EXPECT_EQ(platform::guidText(QUuid(QStringLiteral("{5a2e7c91-3d4b-4f60-8b1a-2c9d0e7f6a35}"))),
              QStringLiteral("{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A35}"));
    const QString a = platform::newGuidText();
    // Two braces, 32 hex digits and four hyphens make 38.
    EXPECT_EQ(a.size(), 38);
    EXPECT_EQ(a, a.toUpper());
    EXPECT_NE(a, platform::newGuidText());
}
