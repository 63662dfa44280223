// The alarm and communication forms: captions whose code points matter, and the numbering
// of the table sheets' free rows.
#include <gtest/gtest.h>

#include <string>

#include "formrun.h"

using namespace formtest;

namespace {

using Op = ebook::TEBookOp;

const TCaptionAt kAlarmCaptions[] = {
    // Vertical captions: every character followed by LF, brackets turned, blanks kept as lines.
    {27, Op::BorderLabel, 0, 44, 12, u"回\n路\n編\n號\n"},
    {27, Op::BorderLabel, 25, 44, 12, u"名\n\u0020\n\u0020\n\u0020\n\u0020\n稱\n"},
    {27, Op::BorderLabel, 275, 154, 12, u"水\n高\nH\n/\n2\n"},
    {27, Op::BorderLabel, 480, 198, 12, u"濃\n度\n\u0394V"},
    {31, Op::BorderLabel, 480, 176, 12, u"濃\n度\n\u0394V"},
    {28, Op::BorderLabel, 175, 22, 12, u"瓦\n斯\n漏\n氣\n檢\n知\n器\n\uFE35\n天\n然\n氣\n\uFE36\n"},
    {28, Op::BorderLabel, 225, 22, 12, u"瓦\n斯\n漏\n氣\n檢\n知\n器\n\uFE35\n液\n化\n石\n油\n氣\n\uFE36\n"},
    // Ideographic spaces, not blanks.
    {27, Op::BorderLabel, 200, 154, 12, u"送\u3000\u3000氣"},
    {27, Op::BorderLabel, 225, 154, 12, u"動\u3000\u3000作"},
    {27, Op::BorderLabel, 250, 154, 12, u"繼\u3000\u3000續"},
    {27, Op::BorderLabel, 300, 154, 12, u"流\u3000\u3000通"},
    {31, Op::BorderLabel, 200, 132, 12, u"送\u3000\u3000氣"},
    // Full-width colons on the name plates, ASCII ones on form 57.
    {10, Op::BorderLabel, 160, 22, 12, u"製造廠\uFF1A"},
    {10, Op::BorderLabel, 160, 44, 12, u"型\u0020\u0020號\uFF1A"},
    {10, Op::BorderLabel, 390, 44, 12, u"標準檢驗局合格號碼\uFF1A"},
    {11, Op::BorderLabel, 475, 22, 12, u"製造廠\uFF1A"},
    {12, Op::BorderLabel, 475, 44, 12, u"型\u0020\u0020號\uFF1A"},
    {57, Op::LabelText, 161, 22, 12, u"製造廠:"},
    {57, Op::LabelText, 161, 44, 12, u"型\u0020\u0020號:"},
    // Leading and trailing blanks, with and without the enumeration comma.
    {10, Op::BorderLabel, 0, 132, 8, u"\u0020預備電源\u3001緊急電源(內藏型)"},
    {10, Op::BorderLabel, 0, 572, 12, u"預備電源緊急電源(內藏型)"},
    {57, Op::BorderLabel, 25, 286, 8, u"遠端啟動裝置等\u0020"},
    {57, Op::BorderLabel, 75, 506, 12, u"連動啟動\u0020"},
    // Line breaks inside captions, and the wordings kept as the sheets have them.
    {11, Op::BorderLabel, 0, 22, 12, u"檢修設備\n名稱"},
    {57, Op::BorderLabel, 55, 22, 12, u"一一九火災\n通報裝置"},
    {19, Op::BorderLabel, 80, 22, 12, u"洩波\n同輻電纜"},
    {12, Op::BorderLabel, 25, 836, 12, u"手動按扭裝置"},
    // Sizes: small labels beside edits in the controller's 12 points.
    {11, Op::BorderLabel, 75, 528, 6, u"端子電壓\u0020出力電壓"},
    {19, Op::BorderLabel, 160, 22, 10, u"製造廠"},
    {19, Op::FullEditText, 215, 22, 12, u""},
    {26, Op::BorderLabel, 250, 44, 10, u"定溫式"},
    {57, Op::BorderLabel, 25, 748, 9, u"遠端啟動裝置等\n(限有遠端啟動裝置者)"},
    // Check boxes of the wiring sheets: form 45's end at the closing mark, with ideographic
    // spaces as labels between them; form 58's keep their blanks up to the next box or line
    // end, and their widths follow.
    {45, Op::CheckBox, 161, 22, 12, u"室內消防栓設備", 134},
    {45, Op::LabelText, 295, 22, 12, u"\u3000\u3000"},
    {45, Op::CheckBox, 336, 154, 12, u"無線電通信輔助設備", 166},
    {58, Op::CheckBox, 161, 22, 12, u"室內消防栓設備\u0020\u0020\u0020\u0020", 166},
    {58, Op::CheckBox, 493, 88, 12, u"一一九火災通報裝置", 166},
    {58, Op::CheckBox, 161, 132, 12,
     u"瓦斯漏氣火警自動警報設備"
     "\u0020\u0020\u0020\u0020\u0020\u0020\u0020"
     "\u0020\u0020\u0020\u0020\u0020\u0020\u0020",
     326},
    {58, Op::CheckBox, 161, 198, 12, u"無線電通信輔助設備", 166},
};

TEST(AlarmForms, CaptionsKeepTheirCodePoints)
{
    CheckCaptions(kAlarmCaptions);
}

// A table sheet: a heading block, then free rows of cells; the cell in row r, column c
// carries the number (r - 1) × cells + c, and the remark memo follows the last row.
struct AlarmTableSheet {
    int form;
    int rows, cells;
    int firstRowY; // where free row 1 lies, below the heading
    Op lastCell;   // the kind of a row's last cell
    int memoRows;
};

const AlarmTableSheet kAlarmTables[] = {
    {26, 25, 22, 176, Op::ComboBox, 5},
    {27, 12, 19, 264, Op::FullEditText, 5},
    {28, 15, 8, 264, Op::FullEditText, 10},
    {31, 25, 19, 242, Op::FullEditText, 4},
};

TEST(AlarmForms, TableSheetCellsCarryTheirRowAndColumnNumbers)
{
    constexpr int rowHeight = 22;
    for (const AlarmTableSheet &t : kAlarmTables) {
        const auto page = RunForm(t.form);
        const std::vector<TEBookTraceLine> inputs = Inputs(page->Lines());
        ASSERT_EQ(int(inputs.size()), t.rows * t.cells + 1) << "form " << t.form;
        for (int n = 1; n <= t.rows * t.cells; ++n) {
            const int row = (n - 1) / t.cells + 1;
            const int column = (n - 1) % t.cells + 1;
            const TEBookTraceLine &cell = inputs[std::size_t(n - 1)];
            const std::string where = "form " + std::to_string(t.form) + " #" + std::to_string(n) + " (row "
                + std::to_string(row) + ", column " + std::to_string(column) + ")";
            ASSERT_EQ(cell.Y, t.firstRowY + (row - 1) * rowHeight) << where;
            if (column == 1) {
                ASSERT_EQ(cell.X, 0) << where;
            } else {
                const TEBookTraceLine &left = inputs[std::size_t(n - 2)];
                ASSERT_EQ(cell.X, left.X + left.Width) << where;
            }
            if (column == t.cells) {
                ASSERT_EQ(cell.X + cell.Width, 675) << where;
                ASSERT_EQ(cell.Op, t.lastCell) << where;
            }
        }
        const TEBookTraceLine &memo = inputs.back();
        EXPECT_EQ(memo.Op, Op::Memo) << "form " << t.form;
        EXPECT_EQ(memo.Y, t.firstRowY + t.rows * rowHeight) << "form " << t.form;
        EXPECT_EQ(memo.Width, 650) << "form " << t.form;
        EXPECT_EQ(memo.Height, t.memoRows * rowHeight) << "form " << t.form;
    }
}

// The two wiring sheets lay out the same rows after their check boxes (the cross-form
// facts); only the remark memo differs: 16 rows on form 45, 14 on form 58.
TEST(AlarmForms, WiringSheetsDifferInTheMemoHeightOnly)
{
    const auto f45 = RunForm(45);
    const auto f58 = RunForm(58);
    const TEBookTraceLine memo45 = Inputs(f45->Lines()).at(51);
    const TEBookTraceLine memo58 = Inputs(f58->Lines()).at(54);
    ASSERT_EQ(memo45.Op, Op::Memo);
    ASSERT_EQ(memo58.Op, Op::Memo);
    EXPECT_EQ(memo45.Height, 16 * 22);
    EXPECT_EQ(memo58.Height, 14 * 22);
    EXPECT_EQ(memo45.Y, memo58.Y - 44); // two more rows of check boxes on 58
}

} // namespace
