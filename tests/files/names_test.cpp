/*
 * Checks the library's GUID texts and its file-name helpers against tables of inputs and expected
 * results. The tables cover the format and uniqueness of braced and bare-hex GUIDs, and removal of
 * characters given as a set. They also cover names cleaned of forbidden characters and of
 * characters outside the code page, splitting a path into name and extension, and shortening a
 * name to a byte budget counted in that code page.
 */
#include "library/files.h"

#include "platform/text/qt/cp950qt.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

TEST(Guids, KeyTextsAreUpperCaseAndUnique)
{
    const QRegularExpression key(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    const QRegularExpression hex(QStringLiteral("^[0-9A-F]{32}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString text = NewGuidString();
        EXPECT_TRUE(key.match(text).hasMatch()) << text.toStdString();
        const QString digits = NewGuidHex();
        EXPECT_TRUE(hex.match(digits).hasMatch()) << digits.toStdString();
        seen << text << digits;
    }
    // Each of the 200 rounds adds two strings, so 400 distinct entries means no text repeated.
    EXPECT_EQ(seen.size(), 400);

    QUuid id;
    NewGuid(id);
    EXPECT_FALSE(id.isNull());
    // QUuid::Random is the random-number UUID version.
    EXPECT_EQ(id.version(), QUuid::Random);
}

TEST(FileNames, RemoveCharsTakesOnlyEightBitCodes)
{
    const struct {
        const char *text, *set, *expected;
    } cases[] = {
        {"{AB-CD}", "{}-", "ABCD"},
        {"a\xC3\xA9"
         "b",
         "\xC3\xA9", "ab"}, // é is U+00E9: removed
        {"a\xE4\xB8\x80"
         "b",
         "\xE4\xB8\x80",
         "a\xE4\xB8\x80"
         "b"}, // 一 is above U+00FF: kept
        {"", "x", ""},
        {"xxx", "x", ""},
        {"abc", "", "abc"},
    };
    // In each case the text and the set both hold the character. The é case shows that a character
    // up to U+00FF is removed, and the 一 case shows that one above it stays. Empty text and an
    // empty set change nothing, and "xxx" shows that every occurrence goes.
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.text);
        RemoveChars(text, QString::fromUtf8(c.set));
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(FileNames, SafeFileNameDropsForbiddenAndForeignCharacters)
{
    const struct {
        const char *name, *expected;
    } cases[] = {
        {"a\\b/c:d*e\"f<g>h|i?j", "abcdefghij"},
        {"消防安全設備檢修申報書.pdf", "消防安全設備檢修申報書.pdf"},
        {"報告\xF0\x9F\x98\x80.doc", "報告.doc"}, // an emoji is not in the code page
        {"\xED\x95\x9C"
         "x",
         "x"}, // nor is Hangul
        {"\\/:*\"<>|?", ""},
        {"  spaced name .txt", "  spaced name .txt"},
    };
    // Emoji and Hangul are dropped just like the separator and wildcard characters. Spaces,
    // including leading and trailing ones, are kept.
    for (const auto &c : cases)
        EXPECT_EQ(SafeFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(FileNames, NameAndExtensionOfAPath)
{
    const struct {
        const char *path, *name, *ext;
    } cases[] = {
        {"C:\\scans\\PHOTO.JPEG", "PHOTO", "JPEG"},
        {"/home/user/photo.jpg", "photo", "jpg"},
        {"report.final.pdf", "report.final", "pdf"},
        {"README", "README", ""},
        {"C:\\dir.v2\\README", "README", ""},
        {"/home/user.d/README", "README", ""},
        {"C:file.txt", "file", "txt"},
        {"trailing.", "trailing", ""},
        {"", "", ""},
    };
    // Only the last path component counts: a dot in a folder name such as "dir.v2" or "user.d"
    // gives no extension. Both separators split components, a bare "C:" drive prefix is stripped,
    // and a trailing dot leaves an empty extension.
    for (const auto &c : cases) {
        EXPECT_EQ(FileNameNoExt(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(FileExtNoDot(QString::fromUtf8(c.path)), QString::fromUtf8(c.ext)) << c.path;
    }
}

TEST(FileNames, ShortenFileNameCountsCodePageBytes)
{
    // 76 letters plus ".pdf" is 80 bytes. Cutting to 60 keeps the 4-byte extension and 56 letters.
    const QString eightyLatin = QString(76, u'a') + QStringLiteral(".pdf");
    // 40 characters are 80 bytes. With ".pdf" the name gets 56 bytes, or 28 characters. With a
    // leading "A", 1 + 27×2 = 55 bytes, because a 28th character would make 57.
    const QString fortyChinese = QString(40, QChar(0x6A94)); // 檔, two bytes each
    const struct {
        const char *what;
        QString name;
        int max;
        QString expected;
    } cases[] = {
        {"80 bytes cut to 60", eightyLatin, 60, QString(56, u'a') + QStringLiteral(".pdf")},
        {"Chinese cut at a character", fortyChinese + QStringLiteral(".pdf"), 60,
         QString(28, QChar(0x6A94)) + QStringLiteral(".pdf")},
        {"half a character dropped", QStringLiteral("A") + fortyChinese + QStringLiteral(".pdf"), 60,
         QStringLiteral("A") + QString(27, QChar(0x6A94)) + QStringLiteral(".pdf")},
        {"extension text twice", QStringLiteral("x.pdf.pdf"), 60, QStringLiteral("x.pdf")},
        {"extension text inside the name", QStringLiteral("report.pdf-copy.pdf"), 60,
         QStringLiteral("report-copy.pdf")},
        {"extension matched by case", QStringLiteral("a.PDF.pdf"), 60, QStringLiteral("a.PDF.pdf")},
        {"folder dropped", QStringLiteral("C:\\docs\\plan.doc"), 60, QStringLiteral("plan.doc")},
        {"forbidden characters dropped", QStringLiteral("a*b.txt"), 60, QStringLiteral("ab.txt")},
        {"short name untouched", QStringLiteral("短.doc"), 60, QStringLiteral("短.doc")},
        {"no extension", QStringLiteral("README"), 3, QStringLiteral("REA")},
        {"no room for the name", QStringLiteral("abc.jpeg"), 3, QStringLiteral(".jpeg")},
    };
    for (const auto &c : cases) {
        const QString shortened = ShortenFileName(c.name, c.max);
        EXPECT_EQ(shortened, c.expected) << c.what;
        // The byte check is skipped for short results, among them ".jpeg", which at 5 bytes is
        // over its max of 3.
        if (c.expected.size() > 5) {
            EXPECT_LE(platform::cp950::byteLength(shortened), c.max) << c.what;
        }
    }
}
