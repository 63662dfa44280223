// The shared row builders, each alone, and the notation helpers they are written with.
#include <gtest/gtest.h>

#include "formrun.h"

using namespace formtest;

namespace {

// Unlike TFamilyBuilderRow, this row calls its builder through a std::function taking the book and
// a height, so builders with and without a height argument fit one table.
struct SharedBuilder {
    const char *name;
    // The LastSeq a fresh page must show after run. A value of 0 means the builder adds no
    // numbered input at all.
    int count;
    // When true, the count is checked at heights 0, 1 and 2, so it must not depend on the height.
    // Otherwise the builder runs once with 1, which its lambda ignores.
    bool takesHeight;
    bool resultGroup; // cells right of a 160-px item label, ending at the width limit
    // Builders without a height ignore the int, and AddReplacementDateEdit is always given width
    // 115.
    std::function<void(TCCMBook &, int)> run;
};

const SharedBuilder kShared[] = {
    {"AddResultCells", 4, true, true, [](TCCMBook &b, int h) { b.AddResultCells(h); }},
    {"AddSixJudgeCells", 8, true, true, [](TCCMBook &b, int h) { b.AddSixJudgeCells(h); }},
    {"AddEightJudgeCells", 10, true, true, [](TCCMBook &b, int h) { b.AddEightJudgeCells(h); }},
    {"Add6Editors", 6, false, true, [](TCCMBook &b, int) { b.Add6Editors(); }},
    {"AddExtinguisherCheckCells", 10, true, true, [](TCCMBook &b, int h) { b.AddExtinguisherCheckCells(h); }},
    {"AddSignageCheckCells", 6, false, true, [](TCCMBook &b, int) { b.AddSignageCheckCells(); }},
    {"AddLightingCheckCells", 4, true, true, [](TCCMBook &b, int h) { b.AddLightingCheckCells(h); }},
    {"AddReplacementDateEdit", 1, true, false, [](TCCMBook &b, int h) { b.AddReplacementDateEdit(115, h); }},
    {"AddResultHeader", 0, false, false, [](TCCMBook &b, int) { b.AddResultHeader(); }},
    {"AddPumpMotorHeader", 4, false, false, [](TCCMBook &b, int) { b.AddPumpMotorHeader(); }},
    {"AddExteriorTitle", 0, false, false, [](TCCMBook &b, int) { b.AddExteriorTitle(); }},
    {"AddPerformanceTitle", 0, false, false, [](TCCMBook &b, int) { b.AddPerformanceTitle(); }},
    {"AddOverallTitle", 0, false, false, [](TCCMBook &b, int) { b.AddOverallTitle(); }},
    {"AddRemarkMemo", 1, true, false, [](TCCMBook &b, int h) { b.AddRemarkMemo(h); }},
    {"AddInstrumentTable", 24, false, false, [](TCCMBook &b, int) { b.AddInstrumentTable(); }},
    {"AddPumpUnitExteriorRow", 4, false, false, [](TCCMBook &b, int) { b.AddPumpUnitExteriorRow(); }},
    {"AddPipingExteriorRow", 4, false, false, [](TCCMBook &b, int) { b.AddPipingExteriorRow(); }},
    {"AddSeismicMeasuresRow", 4, false, false, [](TCCMBook &b, int) { b.AddSeismicMeasuresRow(); }},
    {"AddInletPerformanceRow", 4, false, false, [](TCCMBook &b, int) { b.AddInletPerformanceRow(); }},
    {"AddRunningCurrentRow", 4, false, false, [](TCCMBook &b, int) { b.AddRunningCurrentRow(); }},
    {"AddRunningStateRow", 4, false, false, [](TCCMBook &b, int) { b.AddRunningStateRow(); }},
    {"AddMotorControlPerformanceRows", 24, false, false, [](TCCMBook &b, int) { b.AddMotorControlPerformanceRows(); }},
    {"AddPrimingUnitPerformanceRows", 16, false, false, [](TCCMBook &b, int) { b.AddPrimingUnitPerformanceRows(); }},
    {"AddMotorControlUnitExteriorRows", 24, false, false,
     [](TCCMBook &b, int) { b.AddMotorControlUnitExteriorRows(); }},
};

TEST(SharedBuilders, EachAloneMakesItsStatedCount)
{
    EXPECT_EQ(std::size(kShared), 24u);
    for (const SharedBuilder &builder : kShared) {
        for (int h : builder.takesHeight ? std::vector<int>{0, 1, 2} : std::vector<int>{1}) {
            // Each height gets its own fresh page, so counts never carry over from an earlier run.
            const auto page = RunSteps<TCCMBook>([&](TCCMBook &b) { builder.run(b, h); });
            EXPECT_EQ(page->LastSeq(), builder.count) << builder.name << " h=" << h;
        }
    }
}

TEST(SharedBuilders, ResultGroupsEndAtTheWidthLimit)
{
    for (const SharedBuilder &builder : kShared) {
        if (!builder.resultGroup)
            continue;
        const auto page = RunSteps<TCCMBook>([&](TCCMBook &b) {
            // Puts the cursor where a 160-px item label would leave it, the start every result
            // group assumes.
            b.Controler()->SetX(160);
            builder.run(b, 1);
        });
        const TEBookTraceLine &last = page->Lines().back();
        // A group started at 160 must end at 675, which leaves 515 px for its cells. Started at 0,
        // AddLightingCheckCells ends at 400 + 115 = 515, as checked below.
        EXPECT_EQ(last.X + last.Width, 675) << builder.name;
        // Reaching the limit wraps the cursor: X returns to 0 and Y moves down one row, 22 px at
        // height 1.
        EXPECT_EQ(page->X, 0) << builder.name << ": the line wraps";
        EXPECT_EQ(page->Y, 22) << builder.name;
    }
}

TEST(SharedBuilders, CellsTheSheetsNameExactly)
{
    // The remark memo is always 650 px; a replacement-date cell is a button edit with its action.
    auto page = RunSteps<TCCMBook>([](TCCMBook &b) { b.AddRemarkMemo(10); });
    EXPECT_EQ(page->Lines().back().Op, ebook::TEBookOp::Memo);
    EXPECT_EQ(page->Lines().back().Width, 650);
    // The memo stays 650 px wide whatever the height, and its height is 10 × 22 = 220 px.
    EXPECT_EQ(page->Lines().back().Height, 220);
    page = RunSteps<TCCMBook>([](TCCMBook &b) { b.AddLightingCheckCells(1); });
    // The fields are sequence number, op, x, y, width, height, point size and caption. So the
    // fourth and last input is the 115-px button edit at x=400.
    EXPECT_EQ(FormatTraceLine(page->Lines().back()),
              QByteArray("4 ButtonEdit x=400 y=0 w=115 h=22 pt=12 \"replace-date\""));
    // The 10-pt group labels of the motor control rows, their rows in 12 points.
    page = RunSteps<TCCMBook>([](TCCMBook &b) { b.AddMotorControlUnitExteriorRows(); });
    EXPECT_EQ(page->Lines()[0].Font.Size, 10);
    EXPECT_EQ(page->Lines()[1].Font.Size, 10);
    EXPECT_EQ(page->Lines()[2].Font.Size, 12);
}

TEST(Notation, GroupsRowsAndRepeats)
{
    const auto page = RunSteps<TCCMBook>([](TCCMBook &b) {
        // Group draws a 25-px label three rows (66 px) high at 8 pt, and its rows start at x=25.
        // Rows gives each label 135 px and passes the label's height k, 1 or 2, to the builder, so
        // the second edit is 44 px. Each row reaches 25 + 135 + 515 = 675 and wraps.
        b.Group(25, 3, u"組", 8_pt, [&] { b.Rows(135, [&](int k) { b.FullEditText(515, k); }, {u"一", {u"二", 2}}); });
        // A builder taking no argument is not given the label's height, so the combo boxes under
        // '四' stay 22 px beside a 44-px label. Row '三' ends at 160 + 45 + 45 = 250, short of 675,
        // so '四' follows on the same line at x=250, y=66.
        b.Rows(160, [&] { b.Times(2, [&] { b.JudgeComboBox(45, 1); }); }, {{u"三", 10_pt}, {u"四", 2, 6_pt}});
    });
    const char *expected = "- BorderLabel x=0 y=0 w=25 h=66 pt=8 \"組\"\n"
                           "- BorderLabel x=25 y=0 w=135 h=22 pt=12 \"一\"\n"
                           "1 FullEditText x=160 y=0 w=515 h=22 pt=12 \"\"\n"
                           "- BorderLabel x=25 y=22 w=135 h=44 pt=12 \"二\"\n"
                           "2 FullEditText x=160 y=22 w=515 h=44 pt=12 \"\"\n"
                           "- BorderLabel x=0 y=66 w=160 h=22 pt=10 \"三\"\n"
                           "3 ComboBox x=160 y=66 w=45 h=22 pt=12 \" ,○,Ｘ,/\"\n"
                           "4 ComboBox x=205 y=66 w=45 h=22 pt=12 \" ,○,Ｘ,/\"\n"
                           "- BorderLabel x=250 y=66 w=160 h=44 pt=6 \"四\"\n"
                           "5 ComboBox x=410 y=66 w=45 h=22 pt=12 \" ,○,Ｘ,/\"\n"
                           "6 ComboBox x=455 y=66 w=45 h=22 pt=12 \" ,○,Ｘ,/\"\n";
    EXPECT_EQ(page->Trace().toStdString(), std::string(expected));
    // Each character goes on its own line, with the parentheses turned into vertical forms, and no
    // newline follows the last one, as the appended ΔV shows.
    EXPECT_EQ(TCCMBook::ToVerticalText(u"(甲)") + QStringLiteral("ΔV"), QString::fromUtf8("︵\n甲\n︶\nΔV"));
}

TEST(Notation, AFamilysBuilderRunsOnlyOnItsFamily)
{
    struct OtherFamily : TCCMBook {
        void AddTwoCells()
        {
            FullEditText(10, 1);
            FullEditText(10, 1);
        }
    };
    // A member pointer of a derived family passed to Rows on a plain TCCMBook throws std::bad_cast
    // instead of running the builder.
    EXPECT_THROW(RunSteps<TCCMBook>([](TCCMBook &b) { b.Rows(160, &OtherFamily::AddTwoCells, {u"x"}); }),
                 std::bad_cast);
    const auto page = RunSteps<OtherFamily>([](OtherFamily &b) {
        b.Rows(160, &OtherFamily::AddTwoCells, {u"x", u"y"});
    });
    // Two labels with two inputs each give 2 × 2 = 4.
    EXPECT_EQ(page->LastSeq(), 4);
}

} // namespace
