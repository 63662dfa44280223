// The extinguisher, signage, evacuation, lighting, smoke exhaust and summary forms: captions
// whose code points matter, the cells of the table sheets by row and column, the ticked kinds
// of form 46, and the replacement-date cells of forms 59 and 60.
#include <gtest/gtest.h>

#include <string>

#include "formrun.h"

using namespace formtest;

namespace {

using Op = ebook::TEBookOp;

// Captions whose code points matter (the characters that are easy to lose written as escapes).
const TCaptionAt kPortableCaptions[] = {
    // The judgement combos offer the full-width "Ｘ"; the notes name it with the sign "×".
    {59, Op::ComboBox, 160, 110, 12, u"\u0020,\u25CB,\uFF38,/"},
    {59, Op::LabelText, 0, 1241, 12,
     u"\uFF12\u3001檢查合格者於判定欄內打\u300C\u25CB\u300D\uFF1B有不良情形時於判定欄內打\u300C\u00D7\u300D"},
    {60, Op::LabelText, 0, 707, 12,
     u"\uFF12\u3001檢查合格者於判定欄內打\u300C\u25CB\u300D\uFF1B有不良情形時於判定欄內打\u300C\u00D7\u300D"},
    // Full-width digits and the full-width full stop in "種別．容量等情形".
    {59, Op::LabelText, 0, 1216, 12, u"\uFF11\u3001應於\u300C種別\uFF0E容量等情形\u300D欄內填入適當之項目\u3002"},
    {60, Op::LabelText, 0, 682, 12, u"\uFF11\u3001應於\u300C種別\uFF0E容量等情形\u300D欄內填入適當之項目\u3002"},
    // Leading blanks of the continued notes.
    {59, Op::LabelText, 0, 1266, 12, u"\u0020\u0020\u0020\u0020並將不良情形填載於\u300C不良狀況\u300D欄\u3002"},
    {59, Op::LabelText, 0, 1191, 12, u"\u0020\u0020\u0020\u0020\u0020\u0020F:強化液滅火器\u3001G:大型滅火器\u3002"},
    // Colons: form 59's note has ASCII ones after the letters; form 53's script full-width
    // ones up to D and ASCII ones from E on.
    {59, Op::LabelText, 0, 1166, 12,
     u"備註\uFF1AA:乾粉滅火器\u3001B:泡沫滅火器\u3001C:二氧化碳滅火器\u3001D:海龍滅火器\u3001E:水滅火器\u3001"},
    {53, Op::LabelText, 0, 1254, 12,
     u"備註\uFF1AA\uFF1A乾粉滅火器\u3001B\uFF1A泡沫滅火器\u3001C\uFF1A二氧化碳滅火器\u3001D\uFF1A海龍滅火器\u3001E:"
     u"水滅火器\u3001"},
    {53, Op::LabelText, 0, 1276, 12, u"F:強化液滅火器\u3001G:大型滅火器\u3002"},
    // An ASCII opening bracket with a full-width closing one.
    {47, Op::BorderLabel, 0, 0, 12, u"避難器具檢查表(附表\uFF09"},
    {14, Op::BorderLabel, 0, 330, 8, u"支固器具\uFF08固定架\uFF09及固定部"},
    {46, Op::BorderLabel, 0, 352, 8, u"支固器具\uFF08固定架\uFF09及固定部"},
    // Form 46's script: an ideographic space is text and stays in the label; a line ends the
    // label before it.
    {46, Op::LabelText, 239, 22, 12, u"處\u3000"},
    {46, Op::LabelText, 374, 22, 12, u"具\u3000"},
    {46, Op::LabelText, 644, 22, 12, u"具"},
    {46, Op::LabelText, 255, 44, 12, u"具\u3000"},
    // Three blanks on form 13, four on forms 41 and 60.
    {13, Op::BorderLabel, 75, 88, 12, u"外\u0020\u0020\u0020形"},
    {41, Op::BorderLabel, 75, 88, 12, u"外\u0020\u0020\u0020\u0020形"},
    {60, Op::BorderLabel, 75, 88, 12, u"外\u0020\u0020\u0020\u0020形"},
    {1, Op::BorderLabel, 0, 0, 12,
     u"滅\u0020\u0020\u0020\u0020\u0020\u0020火\u0020\u0020\u0020\u0020\u0020\u0020器\u0020\u0020\u0020\u0020\u0020"
     u"\u0020檢\u0020\u0020\u0020\u0020\u0020\u0020查\u0020\u0020\u0020\u0020\u0020\u0020表"},
    {21, Op::BorderLabel, 250, 66, 12, u"CO2"},
    // The lighting tables' script: five blanks make the edit, the label is "lux".
    {29, Op::LabelText, 630, 44, 12, u"lux"},
    // The small group labels of form 18.
    {18, Op::BorderLabel, 25, 330, 6, u"手動啟動裝置"},
    {18, Op::BorderLabel, 50, 330, 8, u"手動操作箱"},
    {18, Op::BorderLabel, 0, 704, 6, u"啟動裝置"},
    {18, Op::BorderLabel, 25, 836, 6, u"回轉葉片"},
};

TEST(PortableForms, CaptionsKeepTheirCodePoints)
{
    CheckCaptions(kPortableCaptions);
}

// Free rows of a table sheet: from number First on, Rows rows of the given cells, row r at
// Y + (r - 1) × 22; the cell in row r, column c carries First + (r - 1) × cells + c - 1.
struct Cell {
    Op op;
    int x, w;
};

struct FreeRows {
    int form;
    int first, rows, y;
    std::vector<Cell> cells;
};

std::vector<Cell> edits(int x, std::initializer_list<int> widths)
{
    std::vector<Cell> cells;
    for (int w : widths) {
        cells.push_back({Op::FullEditText, x, w});
        x += w;
    }
    return cells;
}

std::vector<Cell> lightingRow()
{
    std::vector<Cell> cells = edits(0, {120, 120, 135, 100, 100});
    cells.push_back({Op::EditText, 576, 50}); // inside the 100-px "     lux" cell
    return cells;
}

std::vector<Cell> floorCounts(int x)
{
    return edits(x, {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40});
}

std::vector<Cell> writtenKindRow()
{
    std::vector<Cell> cells = edits(0, {155});
    for (const Cell &c : floorCounts(155))
        cells.push_back(c);
    return cells;
}

const FreeRows kPortableTables[] = {
    {29, 1, 15, 44, lightingRow()},
    {32, 1, 25, 44, lightingRow()},
    {40, 1, 25, 44, edits(0, {175, 120, 80, 300})},
    {44, 1, 38, 44, edits(0, {80, 275, 120, 80, 120})},
    {47, 1, 23, 44, edits(0, {135, 135, 135, 135, 135})},
    {33, 1, 1, 22, floorCounts(155)},                                     // the floor heading
    {33, 14, 33, 44, floorCounts(155)},                                   // the 33 printed kinds
    {33, 443, 5, 770, writtenKindRow()},                                  // kinds written in
    {21, 298, 4, 1342, edits(25, {45, 70, 100, 70, 70, 70, 70, 85, 70})}, // per floor: "外觀檢查"
    {21, 334, 4, 1430, edits(25, {45, 70, 100, 70, 70, 70, 70, 85, 70})}, // per floor: "性能檢查"
};

TEST(PortableForms, TableCellsCarryTheirRowAndColumnNumbers)
{
    constexpr int rowHeight = 22;
    for (const FreeRows &t : kPortableTables) {
        const auto page = RunForm(t.form);
        const std::vector<TEBookTraceLine> inputs = Inputs(page->Lines());
        const int cells = int(t.cells.size());
        ASSERT_LE(t.first - 1 + t.rows * cells, int(inputs.size())) << "form " << t.form;
        for (int r = 1; r <= t.rows; ++r) {
            for (int c = 1; c <= cells; ++c) {
                const int n = t.first + (r - 1) * cells + c - 1;
                const TEBookTraceLine &input = inputs[std::size_t(n - 1)];
                const Cell &cell = t.cells[std::size_t(c - 1)];
                const std::string at = "form " + std::to_string(t.form) + " #" + std::to_string(n) + " (row "
                    + std::to_string(r) + ", column " + std::to_string(c) + ")";
                ASSERT_EQ(input.Op, cell.op) << at;
                ASSERT_EQ(input.X, cell.x) << at;
                ASSERT_EQ(input.Width, cell.w) << at;
                ASSERT_EQ(input.Y, t.y + (r - 1) * rowHeight) << at;
            }
        }
    }
}

// What closes each table sheet: the remark memo under the last row (29, 32, 40), or nothing.
TEST(PortableForms, TableSheetsEndWithTheirMemoOrTheirLastCell)
{
    struct End {
        int form, lastCell, memoY;
    };
    for (const End &e :
         {End{29, 90, 374}, End{32, 150, 594}, End{40, 100, 594}, End{44, 190, 0}, End{47, 115, 0}, End{33, 512, 0}}) {
        const auto page = RunForm(e.form);
        const std::vector<TEBookTraceLine> inputs = Inputs(page->Lines());
        if (e.memoY == 0) {
            EXPECT_EQ(int(inputs.size()), e.lastCell) << "form " << e.form;
            continue;
        }
        ASSERT_EQ(int(inputs.size()), e.lastCell + 1) << "form " << e.form;
        const TEBookTraceLine &memo = inputs.back();
        EXPECT_EQ(memo.Op, Op::Memo) << "form " << e.form;
        EXPECT_EQ(memo.Y, e.memoY) << "form " << e.form;
        EXPECT_EQ(memo.Height, 10 * 22) << "form " << e.form;
    }
}

// Form 33: each printed kind labels its row of 13 floor counts.
TEST(PortableForms, EquipmentKindsLabelTheirRows)
{
    const auto page = RunForm(33);
    const std::vector<QString> anchors = Anchors(page->Lines());
    EXPECT_EQ(anchors[1], QStringLiteral("設備種類(數量)樓層"));
    EXPECT_EQ(anchors[14], QStringLiteral("乾粉滅火器"));
    EXPECT_EQ(anchors[26], QStringLiteral("乾粉滅火器"));
    EXPECT_EQ(anchors[27], QStringLiteral("消防幫浦"));
    EXPECT_EQ(anchors[14 + 23 * 13], QStringLiteral("緊急照明燈")); // kind 24
    EXPECT_EQ(anchors[442], QStringLiteral("發電機"));              // kind 33, last count
}

// Form 46: the eight equipment kinds are ticked, each followed by a 20-px count edit (odd
// numbers 1 to 15 the boxes, even 2 to 16 the counts).
TEST(PortableForms, EvacuationKindsAreTickedWithTheirCounts)
{
    const char16_t *const kinds[] = {u"滑臺",   u"避難梯",   u"避難橋", u"救助袋",
                                     u"緩降機", u"避難繩索", u"滑杆",   u"其他"};
    const auto page = RunForm(46);
    const std::vector<TEBookTraceLine> inputs = Inputs(page->Lines());
    for (int k = 0; k < 8; ++k) {
        const TEBookTraceLine &box = inputs[std::size_t(2 * k)];
        const TEBookTraceLine &count = inputs[std::size_t(2 * k + 1)];
        EXPECT_EQ(box.Op, Op::CheckBox) << "#" << 2 * k + 1;
        EXPECT_EQ(box.Text, QString::fromUtf16(kinds[k])) << "#" << 2 * k + 1;
        EXPECT_EQ(count.Op, Op::EditText) << "#" << 2 * k + 2;
        EXPECT_EQ(count.Width, 20) << "#" << 2 * k + 2;
        EXPECT_EQ(count.X, box.X + box.Width) << "#" << 2 * k + 2;
        EXPECT_EQ(box.Y, k < 4 ? 22 : 44) << "#" << 2 * k + 1;
    }
    EXPECT_EQ(inputs[16].Op, Op::FullEditText); // #17, the floor
    EXPECT_EQ(inputs[16].Width, 515);
}

// The replacement-date cells are the last cell of every item row: on form 59 every tenth
// number (33 rows, the two-row items two rows high), on form 60 every sixth (16 rows).
TEST(PortableForms, ReplacementDateCellsCloseEveryItemRow)
{
    struct Sheet {
        int form, cells, rows;
    };
    for (const Sheet &s : {Sheet{59, 10, 33}, Sheet{60, 6, 16}, Sheet{61, 4, 9}}) {
        const auto page = RunForm(s.form);
        const std::vector<TEBookTraceLine> inputs = Inputs(page->Lines());
        int found = 0;
        for (const TEBookTraceLine &input : inputs) {
            if (input.Op != Op::ButtonEdit)
                continue;
            ++found;
            const std::string at = "form " + std::to_string(s.form) + " #" + std::to_string(input.Seq);
            EXPECT_EQ(input.Seq, found * s.cells) << at;
            EXPECT_EQ(input.Text, QStringLiteral("replace-date")) << at;
            EXPECT_EQ(input.X, 560) << at;
            EXPECT_EQ(input.Width, 115) << at;
            EXPECT_EQ(input.X + input.Width, 675) << at;
        }
        EXPECT_EQ(found, s.rows) << "form " << s.form;
        EXPECT_EQ(inputs.back().Op, Op::Memo) << "form " << s.form;
        EXPECT_EQ(int(inputs.size()), s.rows * s.cells + 1) << "form " << s.form;
    }
    // The two-row items of form 59 ("壓力調整器\n(輪架型)" and the like) have two-row cells.
    const std::vector<TEBookTraceLine> inputs59 = Inputs(RunForm(59)->Lines());
    const std::vector<QString> anchors59 = Anchors(RunForm(59)->Lines());
    for (const TEBookTraceLine &input : inputs59) {
        if (input.Op == Op::ButtonEdit) {
            const bool twoRows = anchors59[std::size_t(input.Seq - 9)].contains(QLatin1Char('\n'));
            EXPECT_EQ(input.Height, twoRows ? 44 : 22) << "form 59 #" << input.Seq;
        }
    }
}

} // namespace
