#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

#include "declarations/ebook/ebookcontroler.h"
#include "declarations/ebook/ebookgeometry.h"

// Runs a form page without widgets and writes down every control it makes: the trace is how
// a page program proves its numbering and layout against a reviewed golden text.

// Measures captions in a font; the controllers that make widgets use the real font.
class TEBookTextMeasurer
{
public:
    virtual ~TEBookTextMeasurer();
    virtual QSize TextSize(const QString &aText, const TEBookFont &aFont) const = 0;
};

// Independent of installed fonts: a text is as wide as its widest line's code-page-950 bytes
// × points × 2 / 3 px and as high as its lines × points × 4 / 3 px (8 px per byte and 16 px
// per line at 12 points, the cells of the Kai face). Lines end at LF.
class TEBookFixedMeasurer : public TEBookTextMeasurer
{
public:
    QSize TextSize(const QString &aText, const TEBookFont &aFont) const override;
};

// A controller that places its controls by the shared rules of ebookgeometry.h: cells pulled
// 3 px over their left neighbour, rows nCellHeight - aYOffSet high (3 for the editing rows, 0
// for the viewing ones), captions measured by its measurer.
class TEBookPlacingControler : public TEBookControler
{
protected:
    // aMeasurer: the fixed measurer when none is given.
    TEBookPlacingControler(const QString &aText, int aYOffSet, std::shared_ptr<const TEBookTextMeasurer> aMeasurer);

    // Where the rules put a control made by op at the cursor (the viewer's when yOffSet is 0,
    // else the editor's); measures aCaption for labels and check boxes.
    ebook::TEBookPlacement Placement(ebook::TEBookOp op, int nWidth, int nHeight, const QString &aCaption,
                                     bool aMoveTo = true) const;
    const TEBookTextMeasurer &Measurer() const { return *FMeasurer; }

private:
    std::shared_ptr<const TEBookTextMeasurer> FMeasurer;
};

// One Do call.
struct TEBookTraceLine {
    bool PageBreak = false; // "- NewPage"; nothing else is set
    int Seq = 0;            // the number, 0 for controls without one
    ebook::TEBookOp Op = ebook::TEBookOp::BorderLabel;
    int X = 0; // the cursor at the call
    int Y = 0;
    int Width = 0;  // the width argument; a check box: caption width + 22
    int Height = 0; // the pixel height argument; LabelText: nCellHeight
    TEBookFont Font;
    QString Text;  // caption, items as passed, or the ButtonEdit's action name
    QString Value; // the stored value shown by an input control (not written)
};

// The trace text of the lines: one line each, UTF-8, LF after every line:
//   <n> <Op> x=<X> y=<Y> w=<W> h=<H> pt=<P> "<text>"
// n the number or "-", P the points followed by b, i, u, s for the styles set; in the text
// backslash, quote, CR, LF and TAB are written \\ \" \r \n \t and other characters below
// U+0020 \u{hh}. A page break is "- NewPage".
QByteArray FormatTrace(const std::vector<TEBookTraceLine> &aLines);
QByteArray FormatTraceLine(const TEBookTraceLine &aLine);

// The editing controller's rows (22 px), offsets and advances, without widgets.
class TEBookRecordControler : public TEBookCallOperations<TEBookPlacingControler>
{
public:
    explicit TEBookRecordControler(const QString &aText = QString(),
                                   std::shared_ptr<const TEBookTextMeasurer> aMeasurer = nullptr);

    const std::vector<TEBookTraceLine> &Lines() const { return FLines; }
    QByteArray Trace() const { return FormatTrace(FLines); }

    void NewPage() override;
    // Written as the text "replace-date" of the ButtonEdit just made.
    void AttachReplacementDateAction() override;

protected:
    // Records the call and moves X as the editing controller would.
    void Made(const ebook::TEBookCall &aCall) override;

private:
    std::vector<TEBookTraceLine> FLines;
};
