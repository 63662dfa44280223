/*
 * Tests the certificate-card rules: names built from a subject DN, the rare-character rule for
 * names, card types and id sources from a subject-type OID, PIN messages, serial text and validity
 * bounds. Each test runs a table of cases through EXPECT_EQ, tagging failures with the input.
 */
#include <gtest/gtest.h>

#include "frame/cards/cdcrules.h"

using namespace cdc;

TEST(CertificateCardRules, NameFromSubjectDn)
{
    // Key matching is case-sensitive: "serialNumber=1234" is dropped, but "SERIALNUMBER=5" adds
    // "5".
    struct Case {
        QString dn;
        QString name;
    } cases[] = {
        {"C=TW,CN=王小明,serialNumber=1234", "王小明"},
        {"  C=TW,CN=王小明,serialNumber=1234  ", "王小明"}, // the whole DN is trimmed
        {"C=TW,O=某某公司,CN=王小明", "某某公司王小明"},    // every other item adds its value
        {"C=TW,,CN=王小明,noequals", "王小明"},             // empty items and items without "="
        {"CN=王小明, C=TW", "王小明TW"},                    // items are not trimmed: " C=TW" is a name part
        {"CN=a=b", "a=b"},                                  // the value is all after the first "="
        {"C=JP,CN=王小明", "JP王小明"},                     // only "C=TW" is left out
        {"serialNumber=1234,SERIALNUMBER=5", "5"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nameFromSubjectDn(c.dn), c.name) << c.dn.toStdString();
}

// From the cases, a name of nine or more characters has its first spelled-out "#<...>" replaced by
// one "?". Shorter names, names without a closing ">", and characters below U+20000 are kept.
TEST(CertificateCardRules, RareCharactersInNames)
{
    struct Case {
        QString name;
        QString expected;
    } cases[] = {
        {"王#<U+2A6A5>明", "王?明"}, // 12 characters with "#", "<", ">"
        {"王小明", "王小明"},
        {QString::fromUcs4(U"王\U0002A6A5明"), "王?明"}, // one "?" per character, not per UTF-16 unit
        {QString::fromUcs4(U"王\U0001F600明"), QString::fromUcs4(U"王\U0001F600明")}, // below U+20000: kept
        {"王#<U+12>", "王#<U+12>"},                                                   // 8 characters: kept as it is
        {"王#<U+123>", "王?"},                                                        // 9 characters: the rule applies
        {"王#<U+2A6A5", "王#<U+2A6A5"},                                               // no ">": kept
        {"陳#<U+2A6A5>#<U+2B000>明", "陳?#<U+2B000>明"}, // only the first spelled-out character
        // 8 characters but 13 UTF-16 units: counted in characters, so kept
        {QString::fromUcs4(U"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600#<>"),
         QString::fromUcs4(U"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600#<>")},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(applyNameRules(c.name), c.expected) << c.name.toStdString();

    // At most 255 characters follow the first ">".
    const QString tail(300, QLatin1Char('x'));
    // Of 300 characters after the ">", 255 are kept and 45 are dropped.
    EXPECT_EQ(applyNameRules("王#<U+2A6A5>" + tail), "王?" + tail.left(255));
}

// Each OID must match whole after trimming. Each case also checks the id source of the resulting
// type, and an unmatched OID gives type 0 and CardIdSource::None.
TEST(CertificateCardRules, CardTypeFromSubjectTypeOid)
{
    struct Case {
        const char *oid;
        int type;
        CardIdSource source;
    } cases[] = {
        {"2.16.886.1.100.3.1.1", 1, CardIdSource::TailOfCitizenId},
        {"2.16.886.1.100.3.2.2.1.1", 2, CardIdSource::UniformOrganizationId},
        {"2.16.886.1.100.3.2.3.3.1", 3, CardIdSource::UniformOrganizationId},
        {"2.16.886.1.100.3.2.3.1", 4, CardIdSource::UniformOrganizationId},
        {"2.16.886.1.100.3.2.1.1", 10, CardIdSource::EntityOid},
        {"2.16.886.1.100.3.2.1.2", 11, CardIdSource::EntityOid},
        {"2.16.886.1.100.3.2.2.2.1", 20, CardIdSource::EntityOid},
        {"2.16.886.1.100.3.2.2.2.2", 21, CardIdSource::EntityOid},
        {"2.16.886.1.100.3.2.11", 22, CardIdSource::EntityOid},
        {"2.16.886.1.100.3.2.49", 23, CardIdSource::EntityOid},
        {"2.16.886.1.100.3.2.3.4", 24, CardIdSource::EntityOid},
        {" 2.16.886.1.100.3.1.1 ", 1, CardIdSource::TailOfCitizenId}, // trimmed first
        {"2.16.886.1.100.3.1", 0, CardIdSource::None},                // a prefix is not a match
        {"2.16.886.1.100.3.1.1.1", 0, CardIdSource::None},
        {"2.16.886.1.100.3.2.3.4.", 0, CardIdSource::None},
        {"", 0, CardIdSource::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.oid);
        EXPECT_EQ(cardTypeFromOid(QString::fromLatin1(c.oid)), c.type);
        EXPECT_EQ(cardIdSource(c.type), c.source);
    }
}

// With result 0xDA0000A0, status word 0x63C2 or 0x63C1 gives the tries left, while 0x63C0 and 0
// give no message. 0xDA0000A4 reports a locked card whatever the status word. Any other result
// gives the status word in decimal: 0x6982 is 27010.
TEST(CertificateCardRules, PinMessages)
{
    struct Case {
        std::uint32_t result;
        std::uint32_t statusWord;
        std::optional<QString> message;
    } cases[] = {
        {0xDA0000A0, 0x63C2, QStringLiteral("密碼錯誤，剩餘兩次機會")},
        {0xDA0000A0, 0x63C1, QStringLiteral("密碼錯誤，剩餘一次機會")},
        {0xDA0000A0, 0x63C0, std::nullopt},
        {0xDA0000A0, 0, std::nullopt},
        {0xDA0000A4, 0x63C2, QStringLiteral("密碼錯誤，卡片已鎖卡")},
        {0xDA0000A4, 0, QStringLiteral("密碼錯誤，卡片已鎖卡")},
        {0xDA0000A2, 0x63C1, QStringLiteral("PIN碼長度必須是6~8碼間，不可太長或太短")},
        {0xDA000005, 0x6982, QStringLiteral("27010")}, // any other: the status word in decimal
        {0xDB000007, 0, QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.result << " " << c.statusWord);
        EXPECT_EQ(pinMessage(c.result, c.statusWord), c.message);
    }
}

TEST(CertificateCardRules, SerialAndValidityBounds)
{
    // Gives lowercase hex with leading zeros kept, and an empty array gives a null QString.
    EXPECT_EQ(serialText(QByteArray::fromHex("00ff0a1B")), QStringLiteral("00ff0a1b"));
    EXPECT_EQ(serialText(QByteArray()), QString());

    // The expected times are eight hours after the given fields, crossing a day and a year. Feb 29
    // in 2026, month 13 and hour 24 give an invalid QDateTime.
    struct Case {
        int year, month, day, hour, minute, second;
        const char *taiwan; // empty: not a date
    } cases[] = {
        {2026, 3, 31, 16, 0, 0, "2026/04/01 00:00:00"},
        {2026, 12, 31, 20, 30, 5, "2027/01/01 04:30:05"},
        {2024, 2, 29, 0, 0, 0, "2024/02/29 08:00:00"},
        {2026, 2, 29, 0, 0, 0, ""},
        {2026, 13, 1, 0, 0, 0, ""},
        {2026, 1, 1, 24, 0, 0, ""},
    };
    for (const Case &c : cases) {
        const QDateTime bound = validityBound(c.year, c.month, c.day, c.hour, c.minute, c.second);
        // An invalid bound becomes an empty string, to match the "" cases.
        EXPECT_EQ(bound.isValid() ? bound.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) : QString(),
                  QString::fromLatin1(c.taiwan));
    }
}
