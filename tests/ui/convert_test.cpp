/*
 * Table tests for evconvert and evlook: colours written as one blue-green-red integer, caption
 * widths in code page 950 bytes, display format notation turned into Qt date and time formats and
 * applied to numbers, and font face names and heights mapped to installed fonts. Each case prints
 * its input when it fails.
 */
#include <QFontInfo>
#include <gtest/gtest.h>

#include "library/ui/core/evconvert.h"
#include "library/ui/evlook.h"

namespace {

struct ColorCase {
    quint32 bgr;
    int r, g, b;
};

TEST(Colors, WrittenBlueGreenRed)
{
    // The lowest byte is red and the highest blue, so 0xFF0000 is pure blue and 0x0000FF pure red.
    const ColorCase cases[] = {
        {0xFF0000, 0, 0, 255},     // blue
        {0x0000FF, 255, 0, 0},     // red
        {0xF0FBFF, 255, 251, 240}, // cream group colour
        {0xC0DCC0, 192, 220, 192}, // caption band
        {0xF0CAA6, 166, 202, 240}, // sky blue
        {0x000000, 0, 0, 0},
    };
    for (const ColorCase &c : cases) {
        const QColor color = evconvert::colorFromBgr(c.bgr);
        EXPECT_EQ(color, QColor(c.r, c.g, c.b)) << std::hex << c.bgr;
    }
}

struct WidthCase {
    const char *text;
    int bytes;
};

TEST(AnsiWidth, CountsCodePage950BytesWithoutHotKeyMarks)
{
    // Each Chinese character counts two bytes and a hot-key "&" counts none: "存檔(xls)" is 2 × 2 +
    // 5 = 9, and "&Save" is 4.
    const WidthCase cases[] = {
        {"存檔(xls)", 9}, {"檢修申報", 8}, {"abc", 3},     {"", 0},
        {"&Save", 4},     {"儲存(&S)", 7}, {" 確 認 ", 7}, {"a&&b", 2},
    };
    for (const WidthCase &c : cases)
        EXPECT_EQ(evconvert::captionAnsiWidth(QString::fromUtf8(c.text)), c.bytes) << c.text;
    // The plain measure keeps "&".
    EXPECT_EQ(evconvert::ansiWidth(QStringLiteral("&Save")), 5);
}

struct FormatCase {
    const char *display;
    const char *qt;
};

TEST(DisplayFormats, DateTimeNotationBecomesQt)
{
    // In display notation "nn" is minutes, and "mm" is month except right after hours. am/pm
    // becomes AP, and double-quoted literals become single-quoted.
    const FormatCase cases[] = {
        {"yyyy/mm/dd", "yyyy/MM/dd"},
        {"yyyy/mm/dd hh:nn", "yyyy/MM/dd hh:mm"},
        {"hh:nn:ss", "hh:mm:ss"},
        {"hh:mm", "hh:mm"}, // minutes right after hours
        {"yyyy/mm/dd hh:mm", "yyyy/MM/dd hh:mm"},
        {"mm/dd hh:mm:ss", "MM/dd hh:mm:ss"},
        {"yy/m/d", "yy/M/d"},
        {"hh:nn am/pm", "hh:mm AP"},
        {"yyyy\"年\"mm\"月\"", "yyyy'年'MM'月'"},
        {"hh:nn:ss.zzz", "hh:mm:ss.zzz"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(evconvert::qtDateTimeFormat(QString::fromUtf8(c.display)), QString::fromUtf8(c.qt)) << c.display;

    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(evconvert::formatDateTime(at, QStringLiteral("yyyy/mm/dd hh:nn")), QStringLiteral("2024/03/05 14:07"));
    EXPECT_EQ(evconvert::formatDateTime(at, QStringLiteral("hh:nn:ss")), QStringLiteral("14:07:09"));
    EXPECT_EQ(evconvert::formatDate(QDate(2099, 12, 31)), QStringLiteral("2099/12/31"));
    // An invalid date formats as an empty string.
    EXPECT_EQ(evconvert::formatDate(QDate()), QString());
}

struct NumberCase {
    double value;
    const char *format;
    const char *text;
};

TEST(DisplayFormats, NumbersFollowThePlaceholders)
{
    // "#" is an optional digit and "0" a required one, so 0.5 with "#.##" loses its leading zero
    // and 7 with "000" becomes 007. A section after ";" formats negatives without the sign, and a
    // third section formats zero.
    const NumberCase cases[] = {
        {1234567, "##,###,##0", "1,234,567"},
        {0, "##,###,##0", "0"},
        {999, "##,###,##0", "999"},
        {-1234.4, "##,###,##0", "-1,234"},
        {3.14159, "0.00", "3.14"},
        {2.5, "0.00", "2.50"},
        {0.5, "#.##", ".5"},
        {42, "##0", "42"},
        {7, "000", "007"},
        {1234.5, "#,##0.0#", "1,234.5"},
        {-5, "#,##0;(#,##0)", "(5)"},
        {0, "#,##0;(#,##0);-", "-"},
        {12, "0 元", "12 元"},
        {1.5, "", "1.5"},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(evconvert::formatNumber(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.text))
            << c.value << " " << c.format;
}

TEST(Fonts, WindowsFaceNamesResolveToInstalledChineseFonts)
{
    const struct {
        QString face;
        QString family;
    } cases[] = {
        {evlook::kKaiFont, QStringLiteral("AR PL UKai TW")},
        {evlook::kMingFont, QStringLiteral("AR PL UMing TW")},
        {evlook::kJhengHeiFont, QStringLiteral("AR PL UMing TW")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QFontInfo(QFont(c.face, 12)).family(), c.family) << c.face.toStdString();
    // Heights written negative are pixel sizes, positive ones points.
    for (int height : {-16, -15, -12}) {
        const QFont f = evlook::fontByHeight(evlook::kKaiFont, height);
        EXPECT_EQ(f.pixelSize(), -height);
        // QFontInfo confirms that the requested pixel size and family are what is actually
        // obtained.
        EXPECT_EQ(QFontInfo(f).pixelSize(), -height);
        EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("AR PL UKai TW"));
    }
    EXPECT_EQ(evlook::fontByHeight(evlook::kKaiFont, 12).pointSize(), 12);
}

} // namespace
