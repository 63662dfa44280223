#pragma once

#include <QSize>
#include <QString>

// Where the controllers that make widgets put each control, and how far the cursor then
// moves: the two placement tables of the editing and the viewing controller as pure
// functions, so that the widgets and the recording controller agree to the pixel.
namespace ebook {

// The Do operations of the layout cursor.
enum class TEBookOp {
    LabelText,
    Border,
    BorderLabel,
    FullEditText,
    EditText,
    DateEdit,
    ButtonEdit,
    ComboBox,
    StringComboBox,
    CheckBox,
    Memo,
};

// "BorderLabel", "FullEditText", ...: the operation without "Do".
QString OpName(TEBookOp op);
// True for the operations that take a sequence number.
bool IsInput(TEBookOp op);

struct TEBookRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TEBookRect &) const = default;
};

struct TEBookPlaceRequest {
    TEBookOp Op = TEBookOp::BorderLabel;
    int X = 0; // the cursor
    int Y = 0;
    int Width = 0;      // the width passed to the Do operation
    int Height = 0;     // the pixel height passed to the Do operation
    QSize CaptionSize;  // the caption measured in the controller's font (labels, check boxes)
    bool MoveTo = true; // Border only
    int xOffSet = 3;    // how far a cell is pulled over its left neighbour
    int nCellHeight = 25;
};

struct TEBookPlacement {
    bool Made = true;   // false: no control (the viewer's DateEdit)
    TEBookRect Control; // the control; for the viewer's check box its mark
    TEBookRect Caption; // the viewer's check box caption label; empty otherwise
    int Advance = 0;    // how far X moves
};

// The editing controller (rows of nCellHeight - 3 px). A control whose left edge lies right
// of its threshold (2 for EditText and DateEdit, else 0) is pulled left by xOffSet and made
// as much wider, so that neighbouring borders lie on each other; a check box instead moves
// one more pixel left. X advances by the stated width unless the table says final width.
TEBookPlacement PlaceForEditing(const TEBookPlaceRequest &r);

// The viewing controller: labels only; a check box is a 14-px mark and a caption label.
TEBookPlacement PlaceForViewing(const TEBookPlaceRequest &r);

} // namespace ebook
