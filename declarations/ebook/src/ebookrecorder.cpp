/*
 * Records each control a page program makes as a trace line, and formats the trace as text with
 * one line per control or page break. TEBookPlacingControler measures captions, by default in code
 * page 950 bytes. It places them with the editing rules when yOffSet is nonzero and with the
 * viewing rules when it is zero. TEBookRecordControler passes offset 3, so its trace follows the
 * editing geometry. Made reads the cursor X, Y and the current number before moving X on by the
 * placement's advance.
 */
#include "declarations/ebook/ebookrecorder.h"

#include <algorithm>

#include "platform/text/cp950qt.h"

using ebook::TEBookOp;

TEBookTextMeasurer::~TEBookTextMeasurer() = default;

QSize TEBookFixedMeasurer::TextSize(const QString &aText, const TEBookFont &aFont) const
{
    const QStringList lines = aText.split(u'\n');
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, platform::cp950::byteLength(line));
    // Example: a widest line of 4 bytes at 12 pt gives width 4*12*2/3 = 32, and one line gives
    // height 16.
    return QSize(widest * aFont.Size * 2 / 3, int(lines.size()) * aFont.Size * 4 / 3);
}

namespace {

void appendEscaped(QByteArray &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'\\':
            out += "\\\\";
            break;
        case u'"':
            out += "\\\"";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u{";
                out += QByteArray::number(int(c), 16).rightJustified(2, '0');
                out += '}';
            } else {
                // Whole characters, surrogate pairs included.
                qsizetype len = 1;
                // A high surrogate followed by a low one is converted together, so the pair is
                // encoded as one four-byte UTF-8 character.
                if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                    len = 2;
                out += QStringView(text).mid(i, len).toUtf8();
                i += len - 1;
            }
        }
    }
}

} // namespace

QByteArray FormatTraceLine(const TEBookTraceLine &aLine)
{
    if (aLine.PageBreak)
        return QByteArrayLiteral("- NewPage");
    QByteArray out;
    // A Seq of 0 or below prints as "-". A full line reads like: 3 EditText x=10 y=25 w=80 h=22
    // pt=12b "text".
    out += aLine.Seq > 0 ? QByteArray::number(aLine.Seq) : QByteArrayLiteral("-");
    out += ' ';
    out += ebook::OpName(aLine.Op).toLatin1();
    out += " x=" + QByteArray::number(aLine.X);
    out += " y=" + QByteArray::number(aLine.Y);
    out += " w=" + QByteArray::number(aLine.Width);
    out += " h=" + QByteArray::number(aLine.Height);
    out += " pt=" + QByteArray::number(aLine.Font.Size);
    if (aLine.Font.Bold)
        out += 'b';
    if (aLine.Font.Italic)
        out += 'i';
    if (aLine.Font.Underline)
        out += 'u';
    if (aLine.Font.StrikeOut)
        out += 's';
    out += " \"";
    appendEscaped(out, aLine.Text);
    out += '"';
    return out;
}

QByteArray FormatTrace(const std::vector<TEBookTraceLine> &aLines)
{
    QByteArray out;
    out.reserve(qsizetype(aLines.size()) * 64);
    for (const TEBookTraceLine &line : aLines) {
        out += FormatTraceLine(line);
        out += '\n';
    }
    return out;
}

// A null measurer falls back to TEBookFixedMeasurer. xOffSet is always 3, and yOffSet decides
// which placement rules Placement uses.
TEBookPlacingControler::TEBookPlacingControler(const QString &aText, int aYOffSet,
                                               std::shared_ptr<const TEBookTextMeasurer> aMeasurer)
    : TEBookControler(aText), FMeasurer(aMeasurer ? std::move(aMeasurer) : std::make_shared<TEBookFixedMeasurer>())
{
    xOffSet = 3;
    yOffSet = aYOffSet;
}

ebook::TEBookPlacement TEBookPlacingControler::Placement(TEBookOp op, int nWidth, int nHeight, const QString &aCaption,
                                                         bool aMoveTo) const
{
    ebook::TEBookPlaceRequest request = PlaceRequest(op, nWidth, nHeight, aMoveTo);
    // Only the label and check box rules read CaptionSize, so other operations skip the measuring.
    if (op == TEBookOp::LabelText || op == TEBookOp::CheckBox)
        request.CaptionSize = FMeasurer->TextSize(aCaption, FFont);
    return yOffSet == 0 ? ebook::PlaceForViewing(request) : ebook::PlaceForEditing(request);
}

TEBookRecordControler::TEBookRecordControler(const QString &aText, std::shared_ptr<const TEBookTextMeasurer> aMeasurer)
    : TEBookCallOperations<TEBookPlacingControler>(aText, 3, std::move(aMeasurer))
{}

void TEBookRecordControler::NewPage()
{
    TEBookTraceLine line;
    // This marker line makes FormatTrace write "- NewPage" between the pages' controls.
    line.PageBreak = true;
    FLines.push_back(line);
    TEBookControler::NewPage();
}

void TEBookRecordControler::AttachReplacementDateAction()
{
    // Searches backwards past page breaks for the latest button edit. With none recorded, nothing
    // changes.
    for (auto it = FLines.rbegin(); it != FLines.rend(); ++it) {
        if (!it->PageBreak && it->Op == TEBookOp::ButtonEdit) {
            it->Text = QStringLiteral("replace-date");
            return;
        }
    }
}

void TEBookRecordControler::Made(const ebook::TEBookCall &aCall)
{
    const TEBookOp op = aCall.Op;
    // The caption as the page program passed it, or a drop-down's items.
    const QString &aText = op == TEBookOp::ComboBox || op == TEBookOp::StringComboBox ? aCall.Items : aCall.Caption;
    const ebook::TEBookPlacement placement = Placement(op, aCall.Width, aCall.Height, aText, aCall.MoveTo);

    TEBookTraceLine line;
    line.Op = op;
    line.X = X;
    line.Y = Y;
    // A check box's width comes from its measured caption, not from the call.
    line.Width = op == TEBookOp::CheckBox ? placement.Control.Width : aCall.Width;
    line.Height = aCall.Height;
    line.Font = FFont;
    line.Text = aText;
    if (ebook::IsInput(op)) {
        line.Seq = FSeq;
        line.Value = GetData(FSeq);
    }
    FLines.push_back(std::move(line));
    // The line keeps the cursor from before the call, and only then does X move on by the advance.
    X += placement.Advance;
}
