// Where the editing and the viewing controller place each control, and how far X moves.
#include <gtest/gtest.h>

#include "declarations/ebook/ebookgeometry.h"

using namespace ebook;

namespace {

// One placement request, as passed to PlaceForEditing or PlaceForViewing, with the rectangle and X
// advance it should yield.
struct Case {
    const char *name;
    TEBookOp op;
    int x, y, w, h;
    // The measured caption, used in these cases only by check boxes and labels.
    QSize caption;
    bool moveTo;
    TEBookRect control;
    int advance;
};

TEST(Geometry, EditingController)
{
    // In the editor a bordered control right of X 0 starts 3 px left, is 3 px wider to overlap the
    // previous border, and is 1 px taller: X 160 and width 425 give 157 and 428. Inset edits sit 2
    // px down, are 4 px shorter and advance width + 4. A check box is 23 high and 1 px down
    // whatever its rows, and is as wide as its caption plus 22. A label sized by its caption is
    // caption + 5 wide and advances caption + 9.
    const Case cases[] = {
        {"a cell at the page's edge", TEBookOp::BorderLabel, 0, 22, 160, 44, {}, true, {0, 22, 160, 45}, 160},
        {"the next cell overlaps its border",
         TEBookOp::BorderLabel,
         160,
         22,
         425,
         22,
         {},
         true,
         {157, 22, 428, 23},
         425},
        {"a border that stays", TEBookOp::Border, 100, 0, 50, 22, {}, false, {97, 0, 53, 23}, 0},
        {"a border that moves", TEBookOp::Border, 0, 0, 50, 22, {}, true, {0, 0, 50, 23}, 50},
        {"an inset edit at the edge", TEBookOp::EditText, 0, 0, 50, 22, {}, true, {2, 2, 50, 18}, 54},
        {"an inset edit further right", TEBookOp::EditText, 160, 0, 50, 22, {}, true, {159, 2, 53, 18}, 54},
        {"a date edit", TEBookOp::DateEdit, 10, 0, 80, 22, {}, true, {9, 2, 83, 18}, 84},
        {"a full edit", TEBookOp::FullEditText, 160, 0, 200, 22, {}, true, {157, 0, 203, 23}, 200},
        {"a judgement combo", TEBookOp::ComboBox, 360, 0, 45, 22, {}, true, {357, 0, 48, 23}, 45},
        {"a memo", TEBookOp::Memo, 25, 0, 650, 220, {}, true, {22, 0, 653, 221}, 650},
        {"a button edit", TEBookOp::ButtonEdit, 560, 0, 115, 22, {}, true, {557, 0, 118, 23}, 115},
        {"a check box", TEBookOp::CheckBox, 100, 0, 0, 22, {48, 16}, true, {98, 1, 70, 23}, 70},
        {"a check box at the edge", TEBookOp::CheckBox, 0, 0, 0, 44, {48, 16}, true, {-1, 1, 70, 23}, 70},
        {"a check box at X = 1", TEBookOp::CheckBox, 1, 0, 0, 22, {48, 16}, true, {0, 1, 70, 23}, 70},
        {"a label as wide as its caption", TEBookOp::LabelText, 0, 0, 0, 25, {80, 16}, true, {-1, 1, 85, 19}, 89},
        {"a label of a given width", TEBookOp::LabelText, 0, 0, 675, 25, {80, 32}, true, {-1, 1, 674, 35}, 678},
    };
    for (const Case &c : cases) {
        TEBookPlaceRequest r;
        r.Op = c.op;
        r.X = c.x;
        r.Y = c.y;
        r.Width = c.w;
        r.Height = c.h;
        r.CaptionSize = c.caption;
        r.MoveTo = c.moveTo;
        const TEBookPlacement p = PlaceForEditing(r);
        EXPECT_TRUE(p.Made) << c.name;
        EXPECT_EQ(p.Control, c.control) << c.name;
        EXPECT_EQ(p.Advance, c.advance) << c.name;
    }
}

TEST(Geometry, ViewingController)
{
    // The viewer uses 25-px rows, so a two-row cell is 50 high and is drawn 51 high. An inset edit
    // at X 0 goes to −1 and is 3 px wider, where the editor keeps it at 2.
    const Case cases[] = {
        {"a cell", TEBookOp::BorderLabel, 0, 25, 160, 50, {}, true, {0, 25, 160, 51}, 160},
        {"a label of a given width", TEBookOp::LabelText, 10, 0, 100, 25, {80, 16}, true, {9, 1, 103, 19}, 107},
        {"a label as wide as its caption", TEBookOp::LabelText, 0, 0, 0, 25, {80, 16}, true, {-1, 1, 85, 19}, 89},
        {"an inset edit", TEBookOp::EditText, 0, 0, 50, 25, {}, true, {-1, 2, 53, 21}, 54},
        {"a combo", TEBookOp::ComboBox, 160, 0, 45, 25, {}, true, {157, 0, 48, 26}, 45},
    };
    for (const Case &c : cases) {
        TEBookPlaceRequest r;
        r.Op = c.op;
        r.X = c.x;
        r.Y = c.y;
        r.Width = c.w;
        r.Height = c.h;
        r.CaptionSize = c.caption;
        r.MoveTo = c.moveTo;
        const TEBookPlacement p = PlaceForViewing(r);
        EXPECT_EQ(p.Control, c.control) << c.name;
        EXPECT_EQ(p.Advance, c.advance) << c.name;
    }

    // Unlike the editor, the viewer splits a check box into a 17-px mark at X − 1 and a caption
    // right after it, 48 + 5 = 53 wide; the advance adds 2 more.
    TEBookPlaceRequest box;
    box.Op = TEBookOp::CheckBox;
    box.X = 100;
    box.CaptionSize = {48, 16};
    const TEBookPlacement p = PlaceForViewing(box);
    EXPECT_EQ(p.Control, (TEBookRect{99, 1, 17, 23}));  // the mark, 14 px and pulled
    EXPECT_EQ(p.Caption, (TEBookRect{116, 1, 53, 23})); // the caption after it
    EXPECT_EQ(p.Advance, 17 + 53 + 2);

    // A date edit makes nothing in the viewer and does not move X.
    box.Op = TEBookOp::DateEdit;
    EXPECT_FALSE(PlaceForViewing(box).Made);
    EXPECT_EQ(PlaceForViewing(box).Advance, 0);
}

} // namespace
