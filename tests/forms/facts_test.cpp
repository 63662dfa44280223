// Facts the sheets state across forms: versions of one sheet lay out the same inputs over a
// range of numbers, and part at a stated number. Checked once both forms are registered.
#include <gtest/gtest.h>

#include "formrun.h"

using namespace formtest;

namespace {

bool registered(int code)
{
    const std::vector<int> codes = RegisteredCCMForms();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Numbers [first, last] of form a lay out as numbers from firstB on of form b: same kind,
// size, font, caption or items, X, anchor, and one vertical shift for the whole range.
struct SameInputs {
    int a, first, last;
    int b, firstB;
    bool ignoreHeight; // a memo whose rows differ
};

const SameInputs kSame[] = {
    {2, 1, 240, 48, 1, false},   {37, 1, 236, 51, 1, false}, {1, 1, 200, 21, 1, false},   {27, 1, 228, 31, 1, false},
    {29, 1, 90, 32, 1, false},   {14, 2, 39, 46, 17, false}, // floor and place, then every row up to the overall checks
    {6, 1, 164, 22, 3, false},   {6, 1, 164, 52, 3, false},  {9, 1, 441, 24, 6, false},   {39, 1, 370, 55, 2, false},
    {45, 20, 51, 58, 23, false}, {45, 52, 52, 58, 55, true}, {45, 53, 76, 58, 56, false},
};

// Number n of a form: its kind and anchor.
struct InputAt {
    int code, n;
    ebook::TEBookOp kind;
    const char16_t *anchor;
};

const InputAt kAt[] = {
    {2, 241, ebook::TEBookOp::FullEditText, u"第二種消防栓"},
    {48, 241, ebook::TEBookOp::FullEditText, u"水帶水壓試驗\n(限第一種)"},
    {37, 237, ebook::TEBookOp::FullEditText, u"室外消防栓"},
    {51, 237, ebook::TEBookOp::FullEditText, u"水帶水壓試驗"},
    {1, 201, ebook::TEBookOp::ComboBox, u"壓力調整器\n(輪架型)"},
    {21, 201, ebook::TEBookOp::ComboBox, u"開閉式噴嘴等"},
    {27, 229, ebook::TEBookOp::Memo, u"備註"},
    {31, 229, ebook::TEBookOp::FullEditText, u"處\n置\n措\n施\n"},
    {29, 91, ebook::TEBookOp::Memo, u"備註"},
    {32, 91, ebook::TEBookOp::FullEditText, u"lux"},
    {54, 4, ebook::TEBookOp::CheckBox, u"移動式)"},
};

TEST(CrossFormFacts, VersionsLayOutTheSameInputs)
{
    for (const SameInputs &fact : kSame) {
        if (!registered(fact.a) || !registered(fact.b))
            continue;
        const auto a = RunForm(fact.a);
        const auto b = RunForm(fact.b);
        const std::vector<TEBookTraceLine> inputsA = Inputs(a->Lines());
        const std::vector<TEBookTraceLine> inputsB = Inputs(b->Lines());
        const std::vector<QString> anchorsA = Anchors(a->Lines());
        const std::vector<QString> anchorsB = Anchors(b->Lines());
        const int shift = fact.firstB - fact.first;
        ASSERT_LE(fact.last, int(inputsA.size()));
        ASSERT_LE(fact.last + shift, int(inputsB.size()));
        const int dy = inputsB[std::size_t(fact.firstB - 1)].Y - inputsA[std::size_t(fact.first - 1)].Y;
        for (int n = fact.first; n <= fact.last; ++n) {
            const TEBookTraceLine &x = inputsA[std::size_t(n - 1)];
            const TEBookTraceLine &y = inputsB[std::size_t(n + shift - 1)];
            const std::string where = "form " + std::to_string(fact.a) + " #" + std::to_string(n) + " against form "
                + std::to_string(fact.b) + " #" + std::to_string(n + shift);
            EXPECT_EQ(x.Op, y.Op) << where;
            EXPECT_EQ(x.Width, y.Width) << where;
            if (!fact.ignoreHeight) {
                EXPECT_EQ(x.Height, y.Height) << where;
            }
            EXPECT_EQ(x.Font, y.Font) << where;
            EXPECT_EQ(x.Text, y.Text) << where;
            EXPECT_EQ(x.X, y.X) << where;
            EXPECT_EQ(y.Y - x.Y, dy) << where;
            EXPECT_EQ(anchorsA[std::size_t(n)], anchorsB[std::size_t(n + shift)]) << where;
        }
    }
}

TEST(CrossFormFacts, VersionsPartAtTheirStatedNumbers)
{
    for (const InputAt &fact : kAt) {
        if (!registered(fact.code))
            continue;
        const auto page = RunForm(fact.code);
        const std::vector<TEBookTraceLine> inputs = Inputs(page->Lines());
        ASSERT_LE(fact.n, int(inputs.size())) << fact.code;
        EXPECT_EQ(inputs[std::size_t(fact.n - 1)].Op, fact.kind) << "form " << fact.code << " #" << fact.n;
        EXPECT_EQ(Anchors(page->Lines())[std::size_t(fact.n)], QString::fromUtf16(fact.anchor))
            << "form " << fact.code << " #" << fact.n;
    }
}

} // namespace
