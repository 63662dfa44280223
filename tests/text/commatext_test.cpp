#include <gtest/gtest.h>

#include "platform/text/commatext.h"

using platform::text::JoinCommaText;
using platform::text::SplitCommaText;
using platform::text::ToVerticalText;

namespace {

QString str(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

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
        {{str("Ｘ　全形"), "\t"}, "Ｘ　全形,\"\t\""}, // U+3000 is no blank here, TAB is
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinCommaText(c.items), str(c.text)) << c.text;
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
        {"a b", {"a", "b"}},                          // a blank ends an unquoted item
        {" ,○,Ｘ,/", {"", str("○"), str("Ｘ"), "/"}}, // the judgement items: four, the first empty
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitCommaText(str(c.text)), c.items) << c.text;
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
        {str("第一行"), str(" 第二行 ")},
        {QString(QChar(0)), "x"},
        {"a\r\nb", "c"},
        {str("甲,乙"), str("丙 丁")},
    };
    for (const QStringList &list : lists)
        EXPECT_EQ(SplitCommaText(JoinCommaText(list)), list) << JoinCommaText(list).toStdString();
}

TEST(CommaText, VerticalText)
{
    EXPECT_EQ(ToVerticalText(str("甲乙")), str("甲\n乙\n"));
    EXPECT_EQ(ToVerticalText(str("(甲)")), str("︵\n甲\n︶\n"));
    EXPECT_EQ(ToVerticalText(QString()), QString());
    EXPECT_EQ(ToVerticalText(str("𪚥a")), str("𪚥\na\n")); // a pair of surrogates stays one character
}

} // namespace
