/*
 * Checks AskReplacementDate with a callback that stands in for the dialog. On OK, the text is
 * replaced by the date as yyyy/MM/dd plus a fixed suffix, or by the suffix alone when no date is
 * given. On cancel, the current text is kept.
 */
#include <gtest/gtest.h>

#include "declarations/forms/replacementdate.h"

namespace {

TEST(ReplacementDate, TextAfterTheAnswer)
{
    const struct {
        const char *current;
        TReplacementDateAnswer answer;
        const char *text;
    } cases[] = {
        {"", {true, QDate(2024, 3, 5)}, "2024/03/05更換新品"},
        {"舊的處置", {true, QDate(2024, 12, 31)}, "2024/12/31更換新品"}, // whatever it held is replaced
        {"舊的處置", {true, QDate()}, "更換新品"},                       // OK without a date
        {"舊的處置", {false, QDate(2024, 3, 5)}, "舊的處置"},            // cancel leaves the text
        {"", {false, QDate()}, ""},
    };
    for (const auto &c : cases) {
        int asked = 0;
        const QString text = AskReplacementDate(QString::fromUtf8(c.current), [&] {
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.text;
        // The callback runs exactly once per case, whatever the current text holds.
        EXPECT_EQ(asked, 1);
    }
}

} // namespace
