// A page program using every operation of the cursor, traced by the recording controller.
// The expected trace was worked out by hand from the placement rules.
#include <gtest/gtest.h>

#include "declarations/ebook/ebookrecorder.h"
#include "tests/support/utf8.h"

namespace {

// Runs every cursor operation once. Its CreateControls is called from LoadEBook and sets its own
// 675-px line.
class EveryOperation : public TSafeBook
{
public:
    void CreateControls() override
    {
        TEBookControler &c = *Controler();
        c.nMaxWidth = 675;
        c.BorderLabel(100, 1, u("甲"));
        // Size 10 bold applies to the label only, which the trace writes as pt=10b; RestoreFont
        // returns the next control to 12.
        c.GetFont().Size = 10;
        c.GetFont().Bold = true;
        c.LabelText(u("ab"), 0, taLeftJustify, tlCenter);
        c.RestoreFont();
        c.FullEditText(50, 1);
        // Two rows record h=44, yet the next control starts at 172 + 40 + 4 = 216.
        c.EditText(40, 2);
        c.DateEdit(60, 0);
        c.ButtonEdit(70, 1);
        c.AttachReplacementDateAction();
        JudgeComboBox(45, 1);
        c.StringComboBox(80, 1, u("a,\"b c\""));
        c.CheckBox(u("是"), 1);
        c.Memo(100, 1, true);
        c.Border(62, 1, true); // reaches 675: wraps
        c.BorderToEnd(1);
        // (10, 44) is queued, (300, 22) stacked and a column set at 300, and the 375 edit wraps
        // back to (300, 44). Pop then leaves X 0, StackPopXY restores (300, 22) and PopXY restores
        // (10, 44), so LineFeed(2) starts the script at 0, 88.
        c.OffSet(10, 1);
        c.PushXY();
        c.NewPos(300, 0);
        c.StackPushXY();
        c.Push();
        c.FullEditText(375, 1); // wraps back to the column at 300
        c.SetX(500);
        c.Pop();
        c.StackPopXY();
        c.PopXY();
        c.LineFeed(2);
        // The label advances 49 and the 30-px edit 34, and the box ends at 121. The "$" then fills
        // to the block's edge: 300 − 121 − 4 = 175.
        c.Script(300, 1, u("名稱:   #甲#$x"));
        c.LineFeed(1);
        // Script2 turns "__" into a 20-px edit, keeps " #d" in the box's caption, and the line
        // break moves to X 0 one row down.
        c.Script2(200, 1, u("a b__□c #d\ne"));
        c.LineFeed(1);
        c.BorderScript(100, 1, u("     lux"));
        c.BorderScript2(575, 1, u("□A"));
        c.LabelText(u("a\"b\\c\td\x01\r\n"), 200, taRightJustify, tlTop);
        c.GetFont().Bold = true;
        c.GetFont().Italic = true;
        c.GetFont().Underline = true;
        c.GetFont().StrikeOut = true;
        c.BorderLabel(50, 0, QString());
        c.RestoreFont();
        c.NewPage();
        c.ComboBox(45, 1, QString());
    }
};

const char *const kExpected = R"(- BorderLabel x=0 y=0 w=100 h=22 pt=12 "甲"
- LabelText x=100 y=0 w=0 h=25 pt=10b "ab"
1 FullEditText x=122 y=0 w=50 h=22 pt=12 ""
2 EditText x=172 y=0 w=40 h=44 pt=12 ""
3 DateEdit x=216 y=0 w=60 h=22 pt=12 ""
4 ButtonEdit x=280 y=0 w=70 h=22 pt=12 "replace-date"
5 ComboBox x=350 y=0 w=45 h=22 pt=12 " ,○,Ｘ,/"
6 StringComboBox x=395 y=0 w=80 h=22 pt=12 "a,\"b c\""
7 CheckBox x=475 y=0 w=38 h=22 pt=12 "是"
8 Memo x=513 y=0 w=100 h=22 pt=12 ""
- Border x=613 y=0 w=62 h=22 pt=12 ""
- Border x=0 y=22 w=675 h=22 pt=12 ""
9 FullEditText x=300 y=22 w=375 h=22 pt=12 ""
- LabelText x=0 y=88 w=0 h=25 pt=12 "名稱:"
10 EditText x=49 y=88 w=30 h=22 pt=12 ""
11 CheckBox x=83 y=88 w=38 h=22 pt=12 "甲"
12 EditText x=121 y=88 w=175 h=22 pt=12 ""
- LabelText x=0 y=110 w=0 h=25 pt=12 "a b"
13 EditText x=33 y=110 w=20 h=22 pt=12 ""
14 CheckBox x=57 y=110 w=54 h=22 pt=12 "c #d"
- LabelText x=0 y=132 w=0 h=25 pt=12 "e"
- Border x=0 y=154 w=100 h=22 pt=12 ""
15 EditText x=1 y=154 w=50 h=22 pt=12 ""
- LabelText x=55 y=154 w=0 h=25 pt=12 "lux"
- Border x=100 y=154 w=575 h=22 pt=12 ""
16 CheckBox x=101 y=154 w=30 h=22 pt=12 "A"
- LabelText x=0 y=176 w=200 h=25 pt=12 "a\"b\\c\td\u{01}\r\n"
- BorderLabel x=203 y=176 w=50 h=22 pt=12bius ""
- NewPage
17 ComboBox x=0 y=0 w=45 h=22 pt=12 ""
)";

TEST(Trace, EveryOperation)
{
    TEBookRecordControler c;
    c.LoadEBook(std::make_unique<EveryOperation>());
    EXPECT_EQ(c.Trace().toStdString(), std::string(kExpected));
    EXPECT_EQ(c.X, 45);
}

TEST(Trace, ValuesAreReadForEveryInput)
{
    // Values are read by number: the edit is 1 and the check box 2, while the unnumbered
    // BorderLabel reads none.
    TEBookRecordControler c(u("2=b\r\n1=a\r\n9=z\r\n"));
    c.FullEditText(10, 1);
    c.BorderLabel(10, 1, u("x"));
    c.CheckBox(u("y"), 1);
    EXPECT_EQ(c.Lines()[0].Value, u("a"));
    EXPECT_EQ(c.Lines()[1].Value, QString());
    EXPECT_EQ(c.Lines()[2].Value, u("b"));
    EXPECT_EQ(c.SortedData(), u("1=a\r\n2=b\r\n9=z\r\n")); // a number above the page's count survives
}

TEST(Trace, FixedMeasurer)
{
    const TEBookFixedMeasurer m;
    TEBookFont font;
    // At 12 points the expected widths are 16 px per CJK character and 8 per space, with one 16-px
    // row per line of text.
    EXPECT_EQ(m.TextSize(u("緊急電源"), font), QSize(64, 16));
    EXPECT_EQ(m.TextSize(u("緊  急\n照明燈"), font), QSize(48, 32));
    font.Size = 10;
    EXPECT_EQ(m.TextSize(u("ab"), font), QSize(13, 13)); // integer division
    font.Size = 8;
    EXPECT_EQ(m.TextSize(QString(), font), QSize(0, 10));
}

} // namespace
