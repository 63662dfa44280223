// The layout cursor and the two script languages, run through the recording controller
// (the editing controller's rows of 22 px and its advances).
#include <gtest/gtest.h>

#include <functional>

#include "declarations/ebook/ebookrecorder.h"
#include "tests/support/utf8.h"

using ebook::TEBookOp;

namespace {

// What a script made, without positions: number (0 = none), operation, width, text.
struct Made {
    int seq;
    TEBookOp op;
    int width;
    const char *text;
};

// Checks the count first and prints the whole trace on a mismatch. ASSERT returns before the loop,
// so the loop never steps past the end of Lines() when the sizes differ; then each recorded line
// is matched in order.
void expectMade(const TEBookRecordControler &c, std::initializer_list<Made> expected, const char *what)
{
    ASSERT_EQ(c.Lines().size(), expected.size()) << what << "\n" << c.Trace().toStdString();
    auto it = c.Lines().begin();
    for (const Made &m : expected) {
        EXPECT_EQ(it->Seq, m.seq) << what;
        EXPECT_EQ(it->Op, m.op) << what << " " << m.text;
        EXPECT_EQ(it->Width, m.width) << what << " " << m.text;
        EXPECT_EQ(it->Text, u(m.text)) << what;
        ++it;
    }
}

// Gives the tests a 675-px line so each wrap below can be traced to its numbers.
struct Page675 : TEBookRecordControler {
    Page675() { nMaxWidth = 675; }
};

TEST(Cursor, RowsAndMoves)
{
    Page675 c;
    c.NewPos(10, 0); // 0 rows count as one: one row down, not at the top
    EXPECT_EQ(c.X, 10);
    EXPECT_EQ(c.Y, 22);
    // Rows are 22 px: NewPos takes X as given and Y as rows × 22, so two rows give 44.
    c.NewPos(10, 2);
    EXPECT_EQ(c.Y, 44);
    c.OffSet(0, 0);
    EXPECT_EQ(c.Y, 44);
    // OffSet moves relative, X by pixels and Y by rows: (10, 44) plus (5, −1) is (15, 22).
    c.OffSet(5, -1);
    EXPECT_EQ(c.X, 15);
    EXPECT_EQ(c.Y, 22);
    c.LineFeed(0); // nothing down, X back to the column's edge
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.Y, 22);
    c.SetX(300);
    c.LineFeed(2);
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.Y, 66);
    c.BorderLabel(10, 0, u("a")); // H(0) = H(1)
    EXPECT_EQ(c.Lines().back().Height, 22);
}

TEST(Cursor, WrapsByTheHeightOfTheControlJustPlaced)
{
    Page675 c;
    c.BorderLabel(600, 3, u("a"));
    // A control wraps when its end reaches 675, not only when it passes it: 600 + 74 = 674 stays,
    // while 600 + 75 = 675 wraps.
    c.FullEditText(74, 1); // ends at 674: no wrap
    EXPECT_EQ(c.X, 674);
    c.SetX(600);
    c.FullEditText(75, 2); // ends at exactly 675: wraps by its own 44 px, not the 66 of the line
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.Y, 44);
    c.SetX(600);
    c.LabelText(u("x"), 75, taLeftJustify, tlCenter); // 71 wide, pulled to 74, advances 78
    // 600 + 78 = 678 passes 675, so X returns to 0.
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.Y, 44 + 25); // a label wraps by the full cell height
}

TEST(Cursor, BordersMoveOnlyWhenAsked)
{
    Page675 c;
    c.SetX(100);
    // Without moveTo a border is recorded but X stays at 100.
    c.Border(600, 1, false);
    EXPECT_EQ(c.X, 100);
    // BorderToEnd fills from X to the line's end, 675 − 100 = 575 wide, two rows or 44 px high,
    // and leaves X alone.
    c.BorderToEnd(2);
    EXPECT_EQ(c.Lines().back().Width, 575);
    EXPECT_EQ(c.Lines().back().Height, 44);
    EXPECT_EQ(c.X, 100);
    // With moveTo, 100 + 575 reaches 675, so the cursor wraps to the next row.
    c.Border(575, 1, true);
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.Y, 22);
}

TEST(Cursor, ColumnsAndPositionStores)
{
    Page675 c;
    c.BorderLabel(160, 2, u("項目"));
    c.Push(); // a column at 160
    // 515 from 160 ends at 675 and wraps to the new column edge at 160 rather than to 0.
    c.FullEditText(515, 1);
    EXPECT_EQ(c.X, 160);
    EXPECT_EQ(c.Y, 22);
    c.FullEditText(300, 1);
    c.Pop(); // back to the outer column's edge, same line
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.Y, 22);

    // NewPos(1, 2) and NewPos(3, 4) queue (1, 44) and (3, 88), which come back in that order.
    c.NewPos(1, 2);
    c.PushXY();
    c.NewPos(3, 4);
    c.PushXY();
    c.PopXY(); // the oldest first
    EXPECT_EQ(c.X, 1);
    EXPECT_EQ(c.Y, 44);
    c.PopXY();
    EXPECT_EQ(c.X, 3);
    EXPECT_EQ(c.Y, 88);

    c.NewPos(5, 1);
    c.StackPushXY();
    c.NewPos(7, 3);
    c.StackPushXY();
    c.StackPopXY(); // the newest first
    EXPECT_EQ(c.X, 7);
    EXPECT_EQ(c.Y, 66);
    c.StackPopXY();
    EXPECT_EQ(c.X, 5);
    EXPECT_EQ(c.Y, 22);
}

// Each case must throw EEBookEmptyStore whose operation() names the call and whose message
// contains it; the last case shows that one Push pays for one Pop only. The base TEBookControler
// is used, so recording plays no part.
TEST(Cursor, EmptyStoresAreFaultsOfThePage)
{
    const struct {
        const char *operation;
        std::function<void(TEBookControler &)> call;
    } cases[] = {
        {"Pop", [](TEBookControler &c) { c.Pop(); }},
        {"PopXY", [](TEBookControler &c) { c.PopXY(); }},
        {"StackPopXY", [](TEBookControler &c) { c.StackPopXY(); }},
        {"Pop",
         [](TEBookControler &c) {
             c.Push();
             c.Pop();
             c.Pop();
         }},
    };
    for (const auto &kase : cases) {
        TEBookControler c;
        try {
            kase.call(c);
            ADD_FAILURE() << kase.operation << " did not fail";
        } catch (const EEBookEmptyStore &e) {
            EXPECT_EQ(e.operation(), QString::fromLatin1(kase.operation));
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(kase.operation)));
        }
    }
}

TEST(Cursor, NumbersRunOnAcrossPagesAndFontsRestore)
{
    Page675 c;
    c.GetFont().Size = 8;
    c.GetFont().Bold = true;
    c.FullEditText(10, 1);
    c.Push();
    c.SetX(200);
    // NewPage is recorded as a line of its own, Lines()[1], and puts X and Y at 0.
    c.NewPage();
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.Y, 0);
    EXPECT_EQ(c.StartX(), 10); // the column edge is kept
    // RestoreFont brings back the default TEBookFont, so the check box after the break records it,
    // not size 8 bold.
    c.RestoreFont();
    c.CheckBox(u("a"), 1);
    // Numbers run on across the break: the edit was 1, so the check box is 2.
    EXPECT_EQ(c.LastSeq(), 2);
    EXPECT_EQ(c.Lines()[0].Font.Size, 8);
    EXPECT_TRUE(c.Lines()[1].PageBreak);
    EXPECT_EQ(c.Lines()[2].Font, TEBookFont());
    EXPECT_EQ(c.Lines()[2].Font.Name, u("標楷體"));
}

TEST(Script, LabelsBlanksAndCheckBoxes)
{
    {
        Page675 c;
        // From X 430 the opening label advances 89 (its 80-px caption plus 9) and each 70-px check
        // box advances 70, so ")" is placed at 430 + 89 + 70 + 70 = 659.
        c.OffSet(430, 0);
        c.Script(999, 999, u("(設備方式:#固定式##移動式#)"));
        expectMade(c,
                   {{0, TEBookOp::LabelText, 0, "(設備方式:"},
                    {1, TEBookOp::CheckBox, 70, "固定式"},
                    {2, TEBookOp::CheckBox, 70, "移動式"},
                    {0, TEBookOp::LabelText, 0, ")"}},
                   "check boxes between marks");
        // The closing ")" passes the limit at 676: the line wraps by a label's 25 px, and the
        // script's Pop leaves the cursor at the outer column's edge.
        EXPECT_EQ(c.Lines()[3].X, 659);
        EXPECT_EQ(c.X, 0);
        EXPECT_EQ(c.Y, 25);
    }
    {
        Page675 c;
        // A check box's width is its caption plus 22: two CJK characters are 32 px, giving 54.
        c.Script(999, 999, u("區劃名稱:              設備方式:#全區##局部##移動#"));
        expectMade(c,
                   {{0, TEBookOp::LabelText, 0, "區劃名稱:"},
                    {1, TEBookOp::EditText, 140, ""},
                    {0, TEBookOp::LabelText, 0, "設備方式:"},
                    {2, TEBookOp::CheckBox, 54, "全區"},
                    {3, TEBookOp::CheckBox, 54, "局部"},
                    {4, TEBookOp::CheckBox, 54, "移動"}},
                   "14 spaces make one 140-px edit");
    }
    {
        Page675 c;
        // A "#" opens a check box and the next "#" closes it; one letter gives 8 + 22 = 30.
        c.Script(200, 1, u("#a# #b#"));
        expectMade(
            c, {{1, TEBookOp::CheckBox, 30, "a"}, {2, TEBookOp::EditText, 10, ""}, {3, TEBookOp::CheckBox, 30, "b"}},
            "a space between two check boxes is an edit");
    }
    {
        Page675 c;
        // Script2 marks a box with □ and does not end it at a space, so "a " keeps its space: 16 +
        // 22 = 38.
        c.Script2(200, 1, u("□a □b"));
        expectMade(c, {{1, TEBookOp::CheckBox, 38, "a "}, {2, TEBookOp::CheckBox, 30, "b"}},
                   "Script2: a space ends nothing");
    }
    {
        Page675 c;
        // The space that ends the box also becomes a 10-px edit, as in the case before.
        c.Script(200, 1, u("處　#滑臺 x\r"));
        expectMade(c,
                   {{0, TEBookOp::LabelText, 0, "處　"},
                    {1, TEBookOp::CheckBox, 54, "滑臺"},
                    {2, TEBookOp::EditText, 10, ""},
                    {0, TEBookOp::LabelText, 0, "x\r"}},
                   "U+3000 and CR are text; a space ends a check box");
    }
}

TEST(Script, FillColumnsAndLines)
{
    Page675 c;
    c.SetX(50);
    // The block runs from 50 to 250. "ab" advances 25, so the "$" fill starts at 75 and is 250 −
    // 75 − 4 = 171 wide.
    c.Script(200, 1, u("ab$cd"));
    expectMade(c, {{0, TEBookOp::LabelText, 0, "ab"}, {1, TEBookOp::EditText, 171, ""}}, "fill");
    EXPECT_EQ(c.Lines()[1].X + 171 + 4, 250); // the fill ends at the block's right edge
    EXPECT_EQ(c.X, 0);

    Page675 d;
    // "a" advances 17 (8 + 9), so "<" sets the nested column edge at 17, where "b" starts.
    d.Script(300, 1, u("a<b\nc>d"));
    ASSERT_EQ(d.Lines().size(), 4u);
    const auto at = [&](int i) { return std::pair(d.Lines()[i].X, d.Lines()[i].Y); };
    EXPECT_EQ(at(0), std::pair(0, 0));
    EXPECT_EQ(at(1), std::pair(17, 0));
    EXPECT_EQ(at(2), std::pair(17, 22)); // the line feed returns to the nested column
    EXPECT_EQ(at(3), std::pair(0, 22));  // ">" back to the script's own column
    EXPECT_EQ(d.X, 0);
}

TEST(Script, BorderScripts)
{
    {
        Page675 c;
        // BorderScript2 records the 675-px border first and runs the script inside it. "______"
        // becomes a 60-px edit, and the last box keeps the closing ")" because no mark follows it.
        c.BorderScript2(675, 1, u("惰 性 氣 體 (______) 滅 火 設 備 檢 查 表   (設備方式:□全區□局部□移動式)"));
        expectMade(c,
                   {{0, TEBookOp::Border, 675, ""},
                    {0, TEBookOp::LabelText, 0, "惰 性 氣 體 ("},
                    {1, TEBookOp::EditText, 60, ""},
                    {0, TEBookOp::LabelText, 0, ") 滅 火 設 備 檢 查 表   (設備方式:"},
                    {2, TEBookOp::CheckBox, 54, "全區"},
                    {3, TEBookOp::CheckBox, 54, "局部"},
                    {4, TEBookOp::CheckBox, 78, "移動式)"}},
                   "the title script");
        EXPECT_EQ(c.Lines()[1].X, 1); // inside the cell
    }
    // For each start, including 575, where 575 + 100 reaches 675 and wraps, BorderScript must
    // leave X, Y and the column edge where a plain moving Border would. The queued position and
    // the column pushed at 40 give both stores content while the script runs.
    for (int x : {0, 300, 575}) {
        Page675 script, plain;
        for (TEBookRecordControler *c :
             {static_cast<TEBookRecordControler *>(&script), static_cast<TEBookRecordControler *>(&plain)}) {
            c->BorderLabel(40, 1, u("a"));
            c->Push();
            c->SetX(x);
            c->PushXY(); // whatever the page left in the queue
        }
        script.BorderScript(100, 1, u("     lux"));
        plain.Border(100, 1, true);
        expectMade(script,
                   {{0, TEBookOp::BorderLabel, 40, "a"},
                    {0, TEBookOp::Border, 100, ""},
                    {1, TEBookOp::EditText, 50, ""},
                    {0, TEBookOp::LabelText, 0, "lux"}},
                   "lux");
        EXPECT_EQ(script.X, plain.X) << x;
        EXPECT_EQ(script.Y, plain.Y) << x;
        EXPECT_EQ(script.StartX(), plain.StartX()) << x;
    }
}

TEST(Script, EmptyScriptDoesNothing)
{
    Page675 c;
    c.SetX(30);
    // A null script records nothing and keeps X at 30.
    c.Script(100, 1, QString());
    c.Script2(100, 1, QString());
    EXPECT_TRUE(c.Lines().empty());
    EXPECT_EQ(c.X, 30);
    EXPECT_THROW(c.Pop(), EEBookEmptyStore); // nothing was pushed
}

// LoadEBook frees the page in every case and runs EndLoad only after a sound page program.
TEST(LoadEBook, FreesThePageAndPassesFailuresOn)
{
    // Counts BeginLoad and EndLoad, so each case can check that begin ran once and end ran only
    // for the sound program.
    struct Controller : TEBookRecordControler {
        int begins = 0, ends = 0;
        void BeginLoad() override { ++begins; }
        void EndLoad() override { ++ends; }
    };
    // The destructor sets *freed, so the test can see that LoadEBook destroyed the page it was
    // handed.
    struct Page : TEBook {
        bool *freed;
        std::function<void(TEBookControler &)> body;
        Page(bool *f, std::function<void(TEBookControler &)> b) : freed(f), body(std::move(b)) {}
        ~Page() override { *freed = true; }
        void CreateControls() override { body(*Controler()); }
    };
    const struct {
        const char *name;
        std::function<void(TEBookControler &)> body;
        bool fails;
    } cases[] = {
        {"sound", [](TEBookControler &c) { c.FullEditText(10, 1); }, false},
        {"pops an empty stack",
         [](TEBookControler &c) {
             c.FullEditText(10, 1);
             c.Pop();
         },
         true},
        {"throws", [](TEBookControler &) { throw std::runtime_error("boom"); }, true},
    };
    for (const auto &kase : cases) {
        Controller c;
        bool freed = false;
        bool failed = false;
        try {
            c.LoadEBook(std::make_unique<Page>(&freed, kase.body));
        } catch (const std::exception &) {
            failed = true;
        }
        EXPECT_EQ(failed, kase.fails) << kase.name;
        EXPECT_TRUE(freed) << kase.name;
        EXPECT_EQ(c.begins, 1) << kase.name;
        EXPECT_EQ(c.ends, kase.fails ? 0 : 1) << kase.name;
    }
    TEBookControler c;
    EXPECT_THROW(c.LoadEBook(nullptr), EEBookError);
}

} // namespace
