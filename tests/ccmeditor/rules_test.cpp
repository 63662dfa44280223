// What the editor and the address entry decide without a window.
#include <gtest/gtest.h>

#include "declarations/address/core/addrtext.h"
#include "declarations/editor/core/ccmeditrules.h"
#include "platform/text/qt/cp950qt.h"
#include "tests/support/utf8.h"

namespace {

// Each case carries its reason, which is printed when it fails. The last two rows show the sum
// being tested: 48 fails and 50 passes.
TEST(CheckIDNo, NationalIdentificationNumbers)
{
    const struct {
        const char *id;
        bool valid;
        const char *why;
    } cases[] = {
        {"A123456789", true, "the published example"},
        {"a123456789", true, "lower case counts as capitals"},
        {"A110001234", true, "ends in the demo user's four digits"},
        {"AA00000009", true, "a letter as second character counts its code times 8"},
        {"AB00000001", true, "B is 11"},
        {"AB00000009", false, "wrong sum with a letter"},
        {"A123456788", false, "wrong sum"},
        {"A12345678", false, "nine characters"},
        {"A1234567890", false, "eleven characters"},
        {"", false, "empty"},
        {"1123456789", false, "first character not a letter"},
        {"A12345678X", false, "a letter among characters 3 to 10"},
        {"A1234 6789", false, "a blank among the digits"},
        {"A-23456789", false, "second character neither digit nor letter"},
        {"Ａ123456789", false, "a full-width letter is no ASCII letter"},
        {"I100000001", false, "I is 34, not 18: 3 + 36 + 8 + 1 = 48"},
        {"I100000003", true, "I is 34: 3 + 36 + 8 + 3 = 50"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckIDNo(u(c.id)), c.valid) << c.id << ": " << c.why;
}

// Parts go in the order county, district, village, road, then the numbers followed by 巷, 弄, 號, 樓
// and 之, as the full case shows. The village appears only when withVillage is set.
TEST(GenAddr, PartsJoinedAsTyped)
{
    // Every part is filled in, so the first two cases differ only in the village.
    const TAddrParts full{u("霽嶺市"), u("雲岫區"), u("雲岫里"), u("雲岫路"), u("3"), u("7"), u("12"), u("5"), u("1")};
    const struct {
        TAddrParts parts;
        bool withVillage;
        const char *address;
    } cases[] = {
        {full, false, "霽嶺市雲岫區雲岫路3巷7弄12號5樓之1"},
        {full, true, "霽嶺市雲岫區雲岫里雲岫路3巷7弄12號5樓之1"},
        {{u("霽嶺市"), u("雲岫區"), {}, u("雲岫路"), u("  "), {}, u("12"), {}, {}},
         false,
         "霽嶺市雲岫區雲岫路  巷12號"},
        {{u("霽嶺市"), u("雲岫區"), {}, u("雲岫路"), {}, {}, u("8"), u("2"), {}}, false, "霽嶺市雲岫區雲岫路8號2樓"},
        {{u(" 霽嶺市"), u("雲岫區 "), {}, {}, {}, {}, {}, {}, u(" 1")}, false, " 霽嶺市雲岫區 之 1"},
        {TAddrParts{}, true, ""},
    };
    // A part that is blank but not empty, like the "  " lane, keeps its suffix, while an empty
    // part drops both. Spaces around a part are kept as typed. With no parts at all the result is
    // empty.
    for (const auto &c : cases)
        EXPECT_EQ(GenAddrText(c.parts, c.withVillage), u(c.address)) << c.address;
}

// Values are joined without a separator, and an empty value becomes "*". A null county and a null
// district therefore give different keys, "*東興區" and "霽嶺市*".
TEST(PostCacheKey, EmptyValuesAreStars)
{
    EXPECT_EQ(PostCacheKey({u("霽嶺市")}), u("霽嶺市"));
    EXPECT_EQ(PostCacheKey({QString()}), u("*"));
    EXPECT_EQ(PostCacheKey({u("霽嶺市"), QString()}), u("霽嶺市*"));
    EXPECT_EQ(PostCacheKey({QString(), u("東興區")}), u("*東興區"));
    EXPECT_EQ(PostCacheKey({u("霽嶺市"), u("東興區")}), u("霽嶺市東興區"));
}

// The name is what comes before the last dot, cut to kCCMFileNameBytes in code page 950 and only
// between whole characters. The extension is at most three characters of the last suffix, so
// "docx" gives "doc". Twenty-five 檔 keep 20, which is 40 bytes at two bytes each.
TEST(AttachmentNames, StoredNameCutAtACharacterAndExtensionOfThree)
{
    const QString twentyFive = QString(25, QChar(0x6A94)); // 檔
    const struct {
        QString path;
        QString name;
        QString ext;
    } cases[] = {
        {u("/home/a/平面圖.png"), u("平面圖"), u("png")},
        {u("/home/a/報告.docx"), u("報告"), u("doc")},
        {u("/home/a/a.b.report.pdf"), u("a.b.report"), u("pdf")},
        {u("/home/a/README"), u("README"), QString()},
        {u("/home/a/") + twentyFive + u(".jpg"), QString(20, QChar(0x6A94)), u("jpg")},
        // 39 bytes, then a character of two that would make 41: it stays out.
        {u("/home/a/a") + QString(20, QChar(0x6A94)) + u(".jpg"), u("a") + QString(19, QChar(0x6A94)), u("jpg")},
        {u("/home/a/") + QString(40, u'x') + u("yz.tif"), QString(40, u'x'), u("tif")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AttachmentFileName(c.path), c.name) << c.path.toStdString();
        // Every case, short ones included, must stay within the byte limit once converted to code
        // page 950.
        EXPECT_LE(platform::cp950::byteLength(AttachmentFileName(c.path)), kCCMFileNameBytes);
        EXPECT_EQ(AttachmentExt(c.path), c.ext) << c.path.toStdString();
    }
    // A character the code page lacks counts as the "?" it becomes.
    EXPECT_EQ(CutToAnsiBytes(u("😀") + QString(39, u'a') + u("b"), 40), u("😀") + QString(39, u'a'));
}

// The highest value is found wherever it stands. An empty list gives 0, and a null entry is passed
// over, so {0, null, 2} gives 2.
TEST(AttachmentNumbers, NumberedOnFromTheHighestWhateverTheOrder)
{
    EXPECT_EQ(HighestCCMSeq({}), 0);
    EXPECT_EQ(HighestCCMSeq({1, 2, 3}), 3);
    EXPECT_EQ(HighestCCMSeq({3, 1, 2}), 3) << "not the last row's";
    EXPECT_EQ(HighestCCMSeq({0, QVariant(), 2}), 2);
}

// Returns the year before the date's year and the date's year, oldest first, across a new year
// too.
TEST(DeclarationYears, LastYearAndThisYear)
{
    EXPECT_EQ(DeclarationYears(QDate(2026, 12, 10)), (QStringList{u("2025"), u("2026")}));
    EXPECT_EQ(DeclarationYears(QDate(2027, 1, 1)), (QStringList{u("2026"), u("2027")}));
}

// Only the filed states, 申報中, 待簽章 and 已受理, are read-only. An empty status can still be modified.
TEST(CCMCanModify, FiledAndAcceptedCasesAreReadOnly)
{
    for (const char *status : {"編輯中", "已退件", ""})
        EXPECT_TRUE(CCMCanModify(u(status))) << status;
    for (const char *status : {"申報中", "待簽章", "已受理"})
        EXPECT_FALSE(CCMCanModify(u(status))) << status;
}

} // namespace
