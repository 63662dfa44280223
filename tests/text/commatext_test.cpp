#include <gtest/gtest.h>

#include "platform/text/qt/commatext.h"
#include "tests/support/utf8.h"

using platform::text::JoinCommaText;
using platform::text::SplitCommaText;
using platform::text::ToVerticalText;

namespace {

TEST(CommaText, Writes)
{
    const struct {
        QStringList items;
        const char *text;
    } cases[] = {
        {{}, ""},
        {{""}, "\"\""},                       // a memo whose only line is empty
        {{" a", "b"}, "\" a\",b"},            // a blank makes quotes
        {{"a", "", "c\"d"}, "a,,\"c\"\"d\""}, // inner quotes doubled
        {{"a,b"}, "\"a,b\""},
        {{"", ""}, ","},
        {{u("Ｘ　全形"), "\t"}, "Ｘ　全形,\"\t\""}, // U+3000 is no blank here, TAB is
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinCommaText(c.items), u(c.text)) << c.text;
}

TEST(CommaText, Reads)
{
    const struct {
        const char *text;
        QStringList items;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"\"\"", {""}},
        {"\" a\",b", {" a", "b"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a,", {"a", ""}},
        {"a,,b", {"a", "", "b"}},
        {"a b", {"a", "b"}},                      // a blank ends an unquoted item
        {" ,○,Ｘ,/", {"", u("○"), u("Ｘ"), "/"}}, // the judgement items: four, the first empty
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitCommaText(u(c.text)), c.items) << c.text;
}

TEST(CommaText, ReadsBackWhatItWrites)
{
    const QList<QStringList> lists = {
        {""},
        {"", ""},
        {"", "a"},
        {"a", "", ""},
        {" "},
        {"\""},
        {"\"\"", ","},
        {u("第一行"), u(" 第二行 ")},
        {QString(QChar(0)), "x"},
        {"a\r\nb", "c"},
        {u("甲,乙"), u("丙 丁")},
    };
    for (const QStringList &list : lists)
        EXPECT_EQ(SplitCommaText(JoinCommaText(list)), list) << JoinCommaText(list).toStdString();
}

TEST(CommaText, VerticalText)
{
    EXPECT_EQ(ToVerticalText(u("甲乙")), u("甲\n乙\n"));
    EXPECT_EQ(ToVerticalText(u("(甲)")), u("︵\n甲\n︶\n"));
    EXPECT_EQ(ToVerticalText(QString()), QString());
    EXPECT_EQ(ToVerticalText(u("𪚥a")), u("𪚥\na\n")); // a pair of surrogates stays one character
}

} // namespace
