// The hydrant, sprinkler, foam, standpipe, water tank and water cannon forms: captions whose code
// points matter, and the cells their first and last numbers lie in.
#include <gtest/gtest.h>

#include <vector>

#include "formrun.h"

using namespace formtest;

namespace {

// A caption given by its code points, and how many bordered labels of the form carry exactly
// that caption. Written as numbers so that a caption retyped with a look-alike character (a
// space for U+3000, 布 for 佈, 結 for 接, a space run one short) is caught here as well as by
// the golden trace.
struct CaptionCount {
    int code;
    std::vector<char32_t> codePoints;
    int count;
};

// clang-format off
const CaptionCount kWaterCaptions[] = {
    {37, {0x76F4, 0x3000, 0x63A5, 0x64CD, 0x4F5C, 0x90E8}, 1}, // 直　接操作部
    {51, {0x5BA4, 0x3000, 0x5916, 0x6D88, 0x9632, 0x6813}, 1}, // 室　外消防栓
    {2, {0x76F4, 0x0020, 0x0020, 0x63A5, 0x000A, 0x64CD, 0x4F5C, 0x90E8}, 1}, // 直  接\n操作部
    {3, {0x6C34, 0x58D3, 0x958B, 0x000A, 0x95DC, 0x88DD, 0x7F6E}, 1}, // 水壓開\n關裝置
    {4, {0x624B, 0x52D5, 0x000A, 0x555F, 0x52D5}, 1}, // 手動\n啟動
    {50, {0x6C34, 0x5E36, 0x6C34, 0x58D3, 0x000A, 0x8A66, 0x9A57}, 1}, // 水帶水壓\n試驗
    {48, {0x6C34, 0x5E36, 0x6C34, 0x58D3, 0x8A66, 0x9A57, 0x000A, 0x0028, 0x9650, 0x7B2C, 0x4E00, 0x7A2E, 0x0029}, 1}, // 水帶水壓試驗\n(限第一種)
    {4, {0x5916, 0x0020, 0x0020, 0x0020, 0x0020, 0x5F62}, 3}, // 外    形
    {4, {0x5916, 0x0020, 0x5F62}, 1}, // 外 形
    {4, {0x5916, 0x5F62}, 2}, // 外形
    {16, {0x6C34, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x8CEA}, 1}, // 水          質
    {50, {0x914D, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x7BA1}, 1}, // 配             管
    {4, {0x8F14, 0x52A9, 0x6492, 0x6C34, 0x6813, 0x0020, 0x7BB1, 0x0020, 0x7B49}, 1}, // 輔助撒水栓 箱 等
    {6, {0x8B66, 0x6025, 0x505C, 0x6B62, 0x88DD, 0x7F6E, 0x0028, 0x9AD8, 0x767C, 0x6CE1, 0x0029}, 1}, // 警急停止裝置(高發泡)
    {52, {0x653E, 0x5C04, 0x5206, 0x4F48}, 1}, // 放射分佈
    {52, {0x653E, 0x5C04, 0x5206, 0x5E03, 0x7B49}, 1}, // 放射分布等
    {4, {0x611F, 0x71B1, 0x53CA, 0x6492, 0x6C34, 0x5206, 0x4F48, 0x969C, 0x7919}, 1}, // 感熱及撒水分佈障礙
    {5, {0x6492, 0x6C34, 0x5206, 0x5E03, 0x969C, 0x7919}, 1}, // 撒水分布障礙
    {36, {0x63A5, 0x7DDA, 0x63A5, 0x7E8C}, 1}, // 接線接續
    {36, {0x7D50, 0x7DDA, 0x63A5, 0x7E8C}, 0}, // 結線接續
    {16, {0x9023, 0x6210, 0x8868, 0x53CA, 0x58D3, 0x529B, 0x8868}, 1}, // 連成表及壓力表
    {16, {0x9023, 0x6210, 0x8868, 0x3001, 0x58D3, 0x529B, 0x8868}, 0}, // 連成表、壓力表
};
// clang-format on

TEST(WaterForms, CaptionsKeepTheirCodePoints)
{
    for (const CaptionCount &row : kWaterCaptions) {
        const QString caption = QString::fromUcs4(row.codePoints.data(), qsizetype(row.codePoints.size()));
        const auto page = RunForm(row.code);
        int count = 0;
        for (const TEBookTraceLine &line : page->Lines()) {
            if (!line.PageBreak && line.Op == ebook::TEBookOp::BorderLabel && line.Text == caption)
                ++count;
        }
        EXPECT_EQ(count, row.count) << "form " << row.code << ": \"" << caption.toStdString() << "\"";
    }
}

// Where a number lies: its kind, cell and caption (a check box's own, else empty).
struct InputCell {
    int code;
    int n; // 0: the last number
    ebook::TEBookOp kind;
    int x, y, w;
    const char16_t *caption;
};

constexpr int kLast = 0;
constexpr auto kEdit = ebook::TEBookOp::FullEditText;
constexpr auto kCheck = ebook::TEBookOp::CheckBox;

// Number 1 is the pump maker edit right of "幫浦" (the motor's maker edit is 130 px at 545);
// 22 and 52 begin with the equipment-method check boxes above the title, 56 with its five
// supply-method check boxes; the last number is always the last edit of the instrument table.
// clang-format off
const InputCell kCells[] = {
    {2, 1, kEdit, 230, 22, 175, u""}, {3, 1, kEdit, 230, 22, 175, u""}, {4, 1, kEdit, 230, 22, 175, u""},
    {5, 1, kEdit, 230, 22, 175, u""}, {6, 1, kEdit, 230, 22, 175, u""}, {48, 1, kEdit, 230, 22, 175, u""},
    {49, 1, kEdit, 230, 22, 175, u""}, {16, 1, kEdit, 230, 22, 175, u""}, {17, 1, kEdit, 230, 22, 175, u""},
    {36, 1, kEdit, 230, 22, 175, u""}, {37, 1, kEdit, 230, 22, 175, u""}, {50, 1, kEdit, 230, 22, 175, u""},
    {51, 1, kEdit, 230, 22, 175, u""},
    {22, 1, kCheck, 519, 0, 70, u"固定式"}, {22, 2, kCheck, 589, 0, 70, u"移動式"}, {22, 3, kEdit, 230, 69, 175, u""},
    {52, 1, kCheck, 519, 0, 70, u"固定式"}, {52, 2, kCheck, 589, 0, 70, u"移動式"}, {52, 3, kEdit, 230, 69, 175, u""},
    {56, 1, kCheck, 161, 22, 246, u"民生水箱共用式(A)           "},
    {56, 4, kCheck, 407, 44, 214, u"獨立水箱式-屋頂水箱型(D)"},
    {56, 5, kCheck, 161, 66, 214, u"獨立水箱式-樓層水箱型(E)"},
    {2, kLast, kEdit, 595, 2024, 80, u""}, {3, kLast, kEdit, 595, 1914, 80, u""}, {4, kLast, kEdit, 595, 2728, 80, u""},
    {5, kLast, kEdit, 595, 2244, 80, u""}, {6, kLast, kEdit, 595, 2728, 80, u""}, {22, kLast, kEdit, 595, 2753, 80, u""},
    {48, kLast, kEdit, 595, 2068, 80, u""}, {49, kLast, kEdit, 595, 1936, 80, u""}, {52, kLast, kEdit, 595, 2775, 80, u""},
    {16, kLast, kEdit, 595, 1606, 80, u""}, {17, kLast, kEdit, 595, 1672, 80, u""}, {36, kLast, kEdit, 595, 2090, 80, u""},
    {37, kLast, kEdit, 595, 1980, 80, u""}, {50, kLast, kEdit, 595, 1650, 80, u""}, {51, kLast, kEdit, 595, 2002, 80, u""},
    {56, kLast, kEdit, 595, 968, 80, u""},
};
// clang-format on

TEST(WaterForms, FirstAndLastNumbersLieInTheirCells)
{
    for (const InputCell &cell : kCells) {
        const auto page = RunForm(cell.code);
        const std::vector<TEBookTraceLine> inputs = Inputs(page->Lines());
        ASSERT_FALSE(inputs.empty()) << cell.code;
        const TEBookTraceLine &input = cell.n == kLast ? inputs.back() : inputs[std::size_t(cell.n - 1)];
        const std::string where = "form " + std::to_string(cell.code) + " #" + std::to_string(input.Seq);
        EXPECT_EQ(input.Op, cell.kind) << where;
        EXPECT_EQ(input.X, cell.x) << where;
        EXPECT_EQ(input.Y, cell.y) << where;
        EXPECT_EQ(input.Width, cell.w) << where;
        EXPECT_EQ(input.Height, 22) << where;
        if (cell.kind == kCheck) {
            EXPECT_EQ(input.Text, QString::fromUtf16(cell.caption)) << where;
        }
        if (cell.n == kLast) {
            // The instrument table's last edit is the page's last control.
            EXPECT_EQ(page->Lines().back().Seq, input.Seq) << where;
        }
    }
}

} // namespace
