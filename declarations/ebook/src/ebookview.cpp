/*
 * Turns one page-program call into the items a viewer draws. ViewShape places the call with the
 * viewing rules, then picks for each operation the text, look, alignment and font of each item. It
 * reads the stored value under the controller's last number. TEBookViewLayout runs these rules
 * without widgets, collecting the items per sheet and growing each sheet to their far edges.
 * BeginLoad must open the first sheet before any control is made.
 */
#include "declarations/ebook/ebookview.h"

#include <algorithm>

#include "platform/text/commatext.h"

namespace ebook {

namespace {

// The font of the page itself: cells, memos and check marks are drawn in it whatever font the
// page program has set for its captions and values.
const TEBookFont kPageFont{};

TEBookViewItem item(const TEBookRect &aRect, const QString &aText, TEBookViewLook aLook, TAlignment aAlignment,
                    TTextLayout aLayout, bool aWordWrap, const TEBookFont &aFont, int aSeq = 0)
{
    TEBookViewItem i;
    i.Rect = aRect;
    i.Text = aText;
    i.Look = aLook;
    i.Alignment = aAlignment;
    i.Layout = aLayout;
    i.WordWrap = aWordWrap;
    i.Font = aFont;
    i.Seq = aSeq;
    return i;
}

} // namespace

QString CheckMark(bool aTicked)
{
    return aTicked ? QStringLiteral("■") : QStringLiteral("□");
}

TEBookViewShape ViewShape(const TEBookControler &c, const TEBookCall &aCall, const TEBookTextMeasurer &aMeasurer)
{
    TEBookPlaceRequest request = c.PlaceRequest(aCall.Op, aCall.Width, aCall.Height, aCall.MoveTo);
    if (aCall.Op == TEBookOp::LabelText || aCall.Op == TEBookOp::CheckBox)
        request.CaptionSize = aMeasurer.TextSize(aCall.Caption, c.GetFont());
    const TEBookPlacement place = PlaceForViewing(request);

    TEBookViewShape shape;
    shape.Advance = place.Advance;
    const TEBookFont &font = c.GetFont();
    const int seq = c.LastSeq();
    // Items are filled in order through Count, and no operation adds more than two (a check box).
    const auto add = [&](const TEBookViewItem &i) { shape.Items[shape.Count++] = i; };
    using enum TEBookViewLook;

    switch (aCall.Op) {
    case TEBookOp::LabelText: {
        TEBookViewItem label = item(place.Control, aCall.Caption, Plain, aCall.Alignment, aCall.Layout, true, font);
        label.Opaque = true;
        add(label);
        break;
    }
    case TEBookOp::Border:
        add(item(place.Control, QString(), Bordered, taCenter, tlCenter, true, kPageFont));
        break;
    case TEBookOp::BorderLabel:
        add(item(place.Control, aCall.Caption, Caption, taCenter, tlCenter, true, font));
        break;
    case TEBookOp::FullEditText:
        add(item(place.Control, c.GetData(seq), Bordered, taLeftJustify, tlCenter, false, font, seq));
        break;
    case TEBookOp::EditText:
        add(item(place.Control, c.GetData(seq), Plain, taCenter, tlCenter, false, font, seq));
        break;
    case TEBookOp::ButtonEdit:
    case TEBookOp::ComboBox:
    case TEBookOp::StringComboBox:
        add(item(place.Control, c.GetData(seq), Bordered, taCenter, tlCenter, false, font, seq));
        break;
    case TEBookOp::Memo: {
        // Stored comma text becomes one line per element, drawn from the top with word wrap in the
        // page font.
        const QString lines = platform::text::SplitCommaText(c.GetData(seq)).join(u'\n');
        add(item(place.Control, lines, Bordered, taLeftJustify, tlTop, true, kPageFont, seq));
        break;
    }
    case TEBookOp::CheckBox:
        // Only the exact stored value "Y" ticks the mark; an empty value or any other value draws
        // "□".
        add(item(place.Control, CheckMark(c.GetData(seq) == QStringLiteral("Y")), Plain, taLeftJustify, tlCenter, false,
                 kPageFont, seq));
        add(item(place.Caption, aCall.Caption, Plain, taLeftJustify, tlCenter, false, font));
        break;
    case TEBookOp::DateEdit:
        // PlaceForViewing gives an advance of 0 here, so the cursor stays put.
        break; // nothing shown; the number is taken all the same
    }
    return shape;
}

} // namespace ebook

using ebook::TEBookCall;

// Offset 0 makes Placement use the viewing rules, the same geometry that ViewShape applies.
TEBookViewLayout::TEBookViewLayout(const QString &aData, std::shared_ptr<const TEBookTextMeasurer> aMeasurer)
    : TEBookCallOperations<TEBookPlacingControler>(aData, 0, std::move(aMeasurer))
{}

void TEBookViewLayout::BeginLoad()
{
    NewPage();
}

void TEBookViewLayout::NewPage()
{
    FSheets.emplace_back();
    TEBookControler::NewPage();
}

void TEBookViewLayout::Made(const TEBookCall &aCall)
{
    if (FSheets.empty())
        throw EEBookError(QStringLiteral("表單頁面尚未開始: 控制項須在 BeginLoad 之後建立"));
    const ebook::TEBookViewShape shape = ebook::ViewShape(*this, aCall, Measurer());
    Sheet &sheet = FSheets.back();
    for (const ebook::TEBookViewItem &i : shape) {
        // The sheet grows to the right and bottom edges of its items and never shrinks: an item at
        // Left 9 with Width 45 makes the sheet at least 54 wide.
        sheet.Width = std::max(sheet.Width, i.Rect.Left + i.Rect.Width);
        sheet.Height = std::max(sheet.Height, i.Rect.Top + i.Rect.Height);
        sheet.Items.push_back(i);
    }
    // The cursor moves even when no item was added, by the placement's advance.
    X += shape.Advance;
}
