// The stored text of a form page: what a declaration keeps in CCMDATA, and what the
// department reads. Every case below is a text that a page may have stored.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "declarations/ebook/ebookpagedata.h"
#include "tests/support/utf8.h"

namespace {

// A stored page text, the SetData calls applied to it, and what the page must give back after
// them.
struct PageDataCase {
    const char *name;
    // Loaded with any mix of CR LF, CR and LF breaks.
    const char *stored;
    std::vector<std::pair<int, const char *>> steps; // SetData(number, value) in order
    const char *sorted;                              // SortedData afterwards
    std::vector<std::pair<int, const char *>> reads; // GetData(number) afterwards
};

TEST(PageData, Corpus)
{
    // Lines sort as text, not as numbers, so 10 comes before 2 and 551 comes last; SortedData ends
    // every line with CR LF. A key matches only as plain digits before the first "=", so 07, a
    // bare 7 and abc never match. GetData reads the first line of a number. SetData replaces that
    // line, drops its duplicates, and removes the line when the trimmed value is empty. Breaks
    // inside a value become single spaces.
    const PageDataCase cases[] = {
        {"a new page left untouched", "", {}, "", {{1, ""}}},
        {"numbers 2 and 10", "", {{2, "b"}, {10, "j"}}, "10=j\r\n2=b\r\n", {{2, "b"}, {10, "j"}}},
        {"numbers 1 and 10", "", {{10, "j"}, {1, "a"}}, "1=a\r\n10=j\r\n", {}},
        {"a long mixed set",
         "",
         {{551, "v"},
          {20, "v"},
          {3, "v"},
          {101, "v"},
          {1, "v"},
          {19, "v"},
          {281, "v"},
          {2, "v"},
          {100, "v"},
          {11, "v"},
          {10, "v"}},
         "1=v\r\n10=v\r\n100=v\r\n101=v\r\n11=v\r\n19=v\r\n2=v\r\n20=v\r\n281=v\r\n3=v\r\n551=v\r\n",
         {}},
        {"CR LF, CR and LF breaks, with a final break",
         "3=c\r\n1=a\r2=b\n",
         {},
         "1=a\r\n2=b\r\n3=c\r\n",
         {{1, "a"}, {2, "b"}, {3, "c"}}},
        {"no final break", "2=b\r\n1=a", {}, "1=a\r\n2=b\r\n", {}},
        {"an inner empty line stays", "1=a\r\n\r\n2=b\r\n", {}, "\r\n1=a\r\n2=b\r\n", {}},
        {"foreign lines are kept and never match",
         "abc\r\n=q\r\n07=z\r\n999=y\r\n7",
         {},
         "=q\r\n07=z\r\n7\r\n999=y\r\nabc\r\n",
         {{7, ""}, {999, "y"}}},
        {"the value runs from the first \"=\"", "5=a=b", {}, "5=a=b\r\n", {{5, "a=b"}}},
        {"the first line of a number wins", "5=a\r\n5=b", {}, "5=a\r\n5=b\r\n", {{5, "a"}}},
        {"a change among duplicates leaves one line", "5=a\r\n6=x\r\n5=b", {{5, "c"}}, "5=c\r\n6=x\r\n", {{5, "c"}}},
        {"clearing among duplicates leaves none", "5=a\r\n5=b\r\n", {{5, ""}}, "", {{5, ""}}},
        {"blanks U+0000 to U+0020 are trimmed, U+3000 and U+00A0 stay",
         "",
         {{1, " \t x　"}, {2, "\x01y\xc2\xa0"}},
         "1=x　\r\n2=y\xc2\xa0\r\n",
         {}},
        {"a value of blanks only removes the line", "1=a\r\n2=b\r\n", {{1, "   "}}, "2=b\r\n", {{1, ""}}},
        {"clearing removes the line", "1=a\r\n", {{1, ""}}, "", {}},
        {"a value never holds a line break", "", {{1, "a\r\nb\rc\nd\r\n"}}, "1=a b c d\r\n", {{1, "a b c d"}}},
        {"a break cannot forge another number", "", {{1, "x\r\n2=forged"}}, "1=x 2=forged\r\n", {{2, ""}}},
        {"nothing is normalised", "", {{1, "Ｘ"}, {2, "○"}}, "1=Ｘ\r\n2=○\r\n", {}},
        {"a replaced line keeps its place until sorted", "2=b\r\n1=a\r\n", {{2, "c"}}, "1=a\r\n2=c\r\n", {}},
    };
    // Each case starts from a fresh page built from its stored text.
    for (const PageDataCase &c : cases) {
        TEBookPageData data(u(c.stored));
        for (const auto &[seq, value] : c.steps)
            data.SetData(seq, u(value));
        EXPECT_EQ(data.SortedData(), u(c.sorted)) << c.name;
        // A read of a number with no matching line, such as 7 beside the foreign line "7", gives
        // an empty string.
        for (const auto &[seq, value] : c.reads)
            EXPECT_EQ(data.GetData(seq), u(value)) << c.name << ": number " << seq;
    }
}

TEST(PageData, SplitsStoredText)
{
    const struct {
        const char *stored;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\r\n", {"a"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb\r", {"a", "", "b"}},
        {"a\r\n\nb", {"a", "", "b"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TEBookPageData(u(c.stored)).Lines(), c.lines) << c.stored;
}

TEST(PageData, LineOrder)
{
    // "=" before the digits, digits before anything else, letters without case, prefix first.
    const char *ordered[] = {"", "=", "1", "1=", "1=z", "10=", "1a", "2=", "9=", "A=", "a=b", "B=", "~", "Ｘ", "𪚥"};
    // Each adjacent pair is checked both ways, so the list is a strict order. The last entry lies
    // outside the Basic Multilingual Plane and is a surrogate pair in QString.
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_TRUE(PageDataLineLess(u(ordered[i]), u(ordered[i + 1]))) << ordered[i] << " < " << ordered[i + 1];
        EXPECT_FALSE(PageDataLineLess(u(ordered[i + 1]), u(ordered[i]))) << ordered[i + 1];
    }
    EXPECT_FALSE(PageDataLineLess(u("a=1"), u("A=1"))); // equal: the sort keeps their order
    EXPECT_FALSE(PageDataLineLess(u("A=1"), u("a=1")));
}

TEST(PageData, SortingIsStableAndRepeatable)
{
    // b=1 and B=1 compare equal, so they keep their input order through every sort.
    TEBookPageData data(u("b=1\r\nB=1\r\n10=x\r\n1=y"));
    const QString once = data.SortedData();
    EXPECT_EQ(once, u("1=y\r\n10=x\r\nb=1\r\nB=1\r\n"));
    data.SetData(2, u("z")); // appended at the end, sorted on the next read
    EXPECT_EQ(data.Lines().back(), u("2=z"));
    EXPECT_EQ(data.SortedData(), u("1=y\r\n10=x\r\n2=z\r\nb=1\r\nB=1\r\n"));
    // Sorting already sorted text changes nothing.
    EXPECT_EQ(TEBookPageData(data.SortedData()).SortedData(), data.SortedData());
}

} // namespace
