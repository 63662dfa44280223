// The gas, powder and gas-table forms: captions whose code points matter, the numbering of the
// container tables' free rows, and the rows made in 8 points on form 42.
#include <gtest/gtest.h>

#include "formrun.h"

using namespace formtest;

namespace {

// Captions written with escapes, so that no editor or normaliser that touches this file can
// make a look-alike pass: each must stand in the form's trace exactly, as often as the sheet
// lays it out.
struct CaptionCase {
    int code;
    ebook::TEBookOp kind;
    const char16_t *caption;
    int count;
};

// clang-format off
const CaptionCase kGasCaptions[] = {
    {7, ebook::TEBookOp::BorderLabel, u"操作管\uFF0E逆止閥", 1},          // U+FF0E
    {7, ebook::TEBookOp::BorderLabel, u"連結管\uFF0E集合管", 1},
    {9, ebook::TEBookOp::BorderLabel, u"連結管\u2027集合管", 1},          // U+2027
    {23, ebook::TEBookOp::BorderLabel, u"加壓用\u2027啟動\n用氣體重量\n(kg)", 1},
    {7, ebook::TEBookOp::BorderLabel, u"啟動裝置\u002C選擇閥", 1},        // ASCII comma
    {7, ebook::TEBookOp::BorderLabel, u"啟動裝置\uFF0E選擇閥", 1},
    {7, ebook::TEBookOp::BorderLabel, u"放射表示燈\u0020", 1},            // trailing space
    {7, ebook::TEBookOp::BorderLabel, u"放射表示燈", 2},
    {8, ebook::TEBookOp::BorderLabel, u"放射表示燈\u0020", 1},
    {9, ebook::TEBookOp::BorderLabel, u"\u0020蓄壓式滅火藥劑儲存容器", 1}, // leading space
    {9, ebook::TEBookOp::BorderLabel, u"\u0020容器閥開放裝置", 1},
    {9, ebook::TEBookOp::BorderLabel, u"容器閥開放裝置", 3},
    {8, ebook::TEBookOp::BorderLabel, u"連結管\u0020集合管", 1},
    {8, ebook::TEBookOp::BorderLabel, u"連結管\u0020\u0020集合管", 1},
    {9, ebook::TEBookOp::BorderLabel, u"連結管集合管", 1},
    {9, ebook::TEBookOp::BorderLabel, u"連結管\u0020集合管", 1},
    {39, ebook::TEBookOp::BorderLabel, u"滅火藥劑量\n\uFF08m3\uFF09", 1}, // full-width parentheses
    {39, ebook::TEBookOp::BorderLabel, u"充填壓力\n\uFF0820\u2103\uFF09\n(MPa)", 1},
    {55, ebook::TEBookOp::BorderLabel, u"充填壓力\n\uFF0820\u2103\uFF09\n(MPa)", 1},
    {39, ebook::TEBookOp::BorderLabel, u"檢查時氣體之重量\uFF08kg\uFF09或容器內壓力(MPa)", 1},
    {7, ebook::TEBookOp::BorderLabel, u"自動冷\u6DB7機", 2},               // 涷
    {54, ebook::TEBookOp::BorderLabel, u"自動冷\u6DB7機", 1},
    {54, ebook::TEBookOp::BorderLabel, u"自動冷\u51CD機\n(限使用CO2低壓)", 1}, // 凍
    {54, ebook::TEBookOp::BorderLabel, u"滅火藥劑\uF97E", 1},              // compatibility ideographs
    {54, ebook::TEBookOp::BorderLabel, u"滅火藥劑\u91CF", 1},
    {54, ebook::TEBookOp::BorderLabel, u"\uF99A結管及集合管", 1},
    {54, ebook::TEBookOp::BorderLabel, u"\u9023結管及集合管", 0},
    {54, ebook::TEBookOp::CheckBox, u"移動式)", 1},
    {7, ebook::TEBookOp::BorderLabel, u"控製裝置", 1},
    {34, ebook::TEBookOp::BorderLabel, u"啟動用氣體容氣等", 1},
    {34, ebook::TEBookOp::BorderLabel, u"手動啟動裝置", 3},
    {9, ebook::TEBookOp::BorderLabel, u"電源標示燈", 1},
    {24, ebook::TEBookOp::BorderLabel, u"電源標示燈", 1},
};
// clang-format on

QString codePointList(const QString &text)
{
    QStringList out;
    for (char32_t c : text.toUcs4())
        out << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return out.join(QLatin1Char(' '));
}

TEST(GasForms, CaptionsKeepTheirCodePoints)
{
    for (const CaptionCase &c : kGasCaptions) {
        const QString caption = QString::fromUtf16(c.caption);
        const auto page = RunForm(c.code);
        const auto count = std::count_if(page->Lines().begin(), page->Lines().end(), [&](const TEBookTraceLine &line) {
            return !line.PageBreak && line.Op == c.kind && line.Text == caption;
        });
        EXPECT_EQ(count, c.count) << "form " << c.code << ": " << codePointList(caption).toStdString();
    }
}

// The container tables: after the heading's inputs come 30 free rows without labels, and the
// cell in column c of row r is number heading + (r - 1) * cells + c.
struct GasTableSheet {
    int code;
    int heading; // inputs of the heading block (form 55: the gas name in the title, then 10)
    int cells;   // cells per free row
};

const GasTableSheet kGasTables[] = {
    {23, 6, 11}, {25, 6, 11}, {30, 6, 11}, {38, 6, 11}, {43, 6, 11}, {39, 10, 12}, {55, 11, 12},
};

TEST(GasForms, TableRowsCarryTheNumbersOfTheFormula)
{
    for (const GasTableSheet &t : kGasTables) {
        const auto page = RunForm(t.code);
        const std::vector<TEBookTraceLine> inputs = Inputs(page->Lines());
        ASSERT_EQ(int(inputs.size()), t.heading + 30 * t.cells) << "form " << t.code;
        const auto at = [&](int row, int column) -> const TEBookTraceLine & {
            return inputs[std::size_t(t.heading + (row - 1) * t.cells + column - 1)];
        };
        const int top = at(1, 1).Y;
        EXPECT_LT(inputs[std::size_t(t.heading - 1)].Y, top) << "form " << t.code << ": the heading lies above row 1";
        for (int row : {1, 30}) {
            const std::string where = "form " + std::to_string(t.code) + " row " + std::to_string(row);
            const TEBookTraceLine &first = at(row, 1);
            const TEBookTraceLine &last = at(row, t.cells);
            EXPECT_EQ(first.Op, ebook::TEBookOp::FullEditText) << where;
            EXPECT_EQ(last.Op, ebook::TEBookOp::FullEditText) << where;
            EXPECT_EQ(first.X, 0) << where;
            EXPECT_EQ(last.X + last.Width, 675) << where;
            EXPECT_EQ(first.Y, top + (row - 1) * 22) << where;
            EXPECT_EQ(last.Y, first.Y) << where;
        }
    }
}

// Form 42 sets 8 points before four row labels and restores the font after their cells: these
// 16 inputs, and no other input of the 15 forms, are made in another size than 12 points.
TEST(GasForms, OnlyFortyTwosFourRowsMakeInputsInEightPoints)
{
    const std::vector<int> eightPoint = {57, 58, 59, 60, 97, 98, 99, 100, 177, 178, 179, 180, 281, 282, 283, 284};
    for (int code : {7, 8, 9, 23, 24, 25, 30, 34, 35, 38, 39, 42, 43, 54, 55}) {
        const auto page = RunForm(code);
        for (const TEBookTraceLine &input : Inputs(page->Lines())) {
            const bool small = code == 42 && std::count(eightPoint.begin(), eightPoint.end(), input.Seq) > 0;
            EXPECT_EQ(input.Font.Size, small ? 8 : 12) << "form " << code << " #" << input.Seq;
        }
    }
}

} // namespace
