#include <gtest/gtest.h>

#include "frame/login/core/userid.h"

namespace {

// Both card kinds give a citizen the same user ID: the last four characters of the national
// ID and the name.
TEST(LoginUserId, DerivedFromTheCardsIdByLength)
{
    const QString name = QStringLiteral("王小明");
    struct Case {
        const char *id;
        const char *userId;
    };
    const Case citizen[] = {
        {"1234", "1234王小明"},       // tail of a national ID
        {"A123451234", "1234王小明"}, // full national ID
        {"12345678", "12345678"},     // organisation number, no name
        {"", ""},
        {"123456789012345", "123456789012345"}, // 15: unchanged
        {"2.16.886.1.100.3.2", "86.1.100.3.2"}, // 18: last 12
        {"1234567890123456", "567890123456"},   // 16: last 12
        {"12345", "12345"},
    };
    for (const Case &c : citizen)
        EXPECT_EQ(CitizenCardUserId(QString::fromUtf8(c.id), name), QString::fromUtf8(c.userId)) << c.id;

    const Case health[] = {
        {"A000001234", "1234王小明"},
        {"A00000123", "A00000123"},
        {"A0000012345", "A0000012345"},
        {"", ""},
    };
    for (const Case &c : health)
        EXPECT_EQ(HealthCardUserId(QString::fromUtf8(c.id), name), QString::fromUtf8(c.userId)) << c.id;
    EXPECT_EQ(HealthCardUserId(QStringLiteral("A000001234"), name), CitizenCardUserId(QStringLiteral("1234"), name));
}

} // namespace
