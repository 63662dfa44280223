/*
 * Turns a placement request for one page-program operation into the rectangle of its control, a
 * second rectangle for a viewed check box's caption, and how far the cursor moves on.
 * PlaceForEditing and PlaceForViewing share the helpers below and differ per operation. Most cases
 * shift a control whose left edge lies right of a threshold left by xOffSet and widen it by the
 * same amount, so its right edge stays put. OpName gives an operation's printable name and IsInput
 * tells inputs from labels and borders.
 */
#include "declarations/ebook/ebookgeometry.h"

namespace ebook {

namespace {

// Pull-left: a control right of the threshold overlaps its neighbour's border.
TEBookRect pulled(TEBookRect rect, int threshold, int xOffSet)
{
    // Example: Left 10, Width 50 and xOffSet 3 give Left 7 and Width 53, so the right edge stays
    // at 60.
    if (rect.Left > threshold) {
        rect.Left -= xOffSet;
        rect.Width += xOffSet;
    }
    return rect;
}

// Cells placed at the cursor, one pixel taller than their rows so that borders meet.
TEBookPlacement cell(const TEBookPlaceRequest &r, int advance)
{
    return {true, pulled({r.X, r.Y, r.Width, r.Height + 1}, 0, r.xOffSet), {}, advance};
}

// Edits inset in their cell.
TEBookPlacement inset(const TEBookPlaceRequest &r, int threshold)
{
    // The advance is the stated width plus 4, not the pulled width, which covers the 2 px inset on
    // each side.
    return {true, pulled({r.X + 2, r.Y + 2, r.Width, r.Height - 4}, threshold, r.xOffSet), {}, r.Width + 4};
}

TEBookPlacement label(const TEBookPlaceRequest &r, int statedWidth)
{
    // Width 0 fits the measured caption: a caption 40 px wide at X 10 with xOffSet 3 gives width
    // 42, pulled to Left 9 and width 45, and an advance of 49.
    const int width = r.Width == 0 ? r.CaptionSize.width() + 2 : statedWidth;
    const TEBookRect rect = pulled({r.X + 2, r.Y + 1, width, r.CaptionSize.height() + 3}, 0, r.xOffSet);
    return {true, rect, {}, rect.Width + 4};
}

} // namespace

QString OpName(TEBookOp op)
{
    switch (op) {
    case TEBookOp::LabelText:
        return QStringLiteral("LabelText");
    case TEBookOp::Border:
        return QStringLiteral("Border");
    case TEBookOp::BorderLabel:
        return QStringLiteral("BorderLabel");
    case TEBookOp::FullEditText:
        return QStringLiteral("FullEditText");
    case TEBookOp::EditText:
        return QStringLiteral("EditText");
    case TEBookOp::DateEdit:
        return QStringLiteral("DateEdit");
    case TEBookOp::ButtonEdit:
        return QStringLiteral("ButtonEdit");
    case TEBookOp::ComboBox:
        return QStringLiteral("ComboBox");
    case TEBookOp::StringComboBox:
        return QStringLiteral("StringComboBox");
    case TEBookOp::CheckBox:
        return QStringLiteral("CheckBox");
    case TEBookOp::Memo:
        return QStringLiteral("Memo");
    }
    // Reached only for a value outside the listed operations, which gets an empty name.
    return QString();
}

bool IsInput(TEBookOp op)
{
    return op != TEBookOp::LabelText && op != TEBookOp::Border && op != TEBookOp::BorderLabel;
}

TEBookPlacement PlaceForEditing(const TEBookPlaceRequest &r)
{
    switch (r.Op) {
    case TEBookOp::Border:
        // A border without MoveTo leaves the cursor where it is, so the next control is placed
        // inside it.
        return cell(r, r.MoveTo ? r.Width : 0);
    case TEBookOp::LabelText:
        return label(r, r.Width - 4);
    case TEBookOp::EditText:
    case TEBookOp::DateEdit:
        // Threshold 2 leaves an edit in the first column (X 0, Left 2) unpulled, while viewing
        // pulls it.
        return inset(r, 2);
    case TEBookOp::CheckBox: {
        TEBookRect rect{r.X - 1, r.Y + 1, r.CaptionSize.width() + 22, r.nCellHeight - 2};
        if (rect.Left > 0)
            rect.Left -= 1;
        return {true, rect, {}, rect.Width};
    }
    case TEBookOp::BorderLabel:
    case TEBookOp::FullEditText:
    case TEBookOp::ButtonEdit:
    case TEBookOp::ComboBox:
    case TEBookOp::StringComboBox:
    case TEBookOp::Memo:
        break;
    }
    return cell(r, r.Width);
}

TEBookPlacement PlaceForViewing(const TEBookPlaceRequest &r)
{
    switch (r.Op) {
    case TEBookOp::Border:
        return cell(r, r.MoveTo ? r.Width : 0);
    case TEBookOp::LabelText:
        return label(r, r.Width);
    case TEBookOp::EditText:
        return inset(r, 0);
    case TEBookOp::DateEdit:
        // A viewed date edit gets no rectangle and an advance of 0.
        return {false, {}, {}, 0};
    case TEBookOp::CheckBox: {
        const TEBookRect mark = pulled({r.X + 2, r.Y + 1, 14, r.nCellHeight - 2}, 0, r.xOffSet);
        const int captionX = r.X + mark.Width;
        const TEBookRect caption =
            pulled({captionX + 2, r.Y + 1, r.CaptionSize.width() + 2, r.nCellHeight - 2}, 0, r.xOffSet);
        return {true, mark, caption, mark.Width + caption.Width + 2};
    }
    case TEBookOp::BorderLabel:
    case TEBookOp::FullEditText:
    case TEBookOp::ButtonEdit:
    case TEBookOp::ComboBox:
    case TEBookOp::StringComboBox:
    case TEBookOp::Memo:
        break;
    }
    return cell(r, r.Width);
}

} // namespace ebook
