#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "declarations/ebook/ebookcontroler.h"
#include "declarations/ebook/ebookgeometry.h"
#include "declarations/ebook/ebookrecorder.h"

// A form page as the viewing controller shows it: for every control a page program makes, the
// labels the viewer puts at the cursor (where, by the placement rules of ebookgeometry.h, and
// with which text, look, alignment and font) and how far the cursor then moves. The viewer's
// widgets on screen and the server's printed pages draw these same items, so that screen and
// paper agree to the pixel.
namespace ebook {

enum class TEBookViewLook {
    Plain,    // no border and no ground of its own
    Bordered, // a bordered cell on the page's ground
    Caption,  // a bordered caption cell on the sky blue of bordered labels
};

struct TEBookViewItem {
    TEBookRect Rect;
    QString Text; // plain text, never markup; LF breaks a line
    TEBookViewLook Look = TEBookViewLook::Plain;
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlCenter;
    bool WordWrap = false;
    bool Opaque = false; // a plain label that covers what lies under it with the page's ground
    TEBookFont Font;     // the face and size it is drawn in
    int Seq = 0;         // the number whose stored value it shows; 0 for captions and cells
};

// What one Do operation shows: nothing (the viewer's DateEdit), one item, or a check box's
// mark followed by its caption.
struct TEBookViewShape {
    TEBookViewItem Items[2];
    int Count = 0;
    int Advance = 0; // how far X moves
    const TEBookViewItem *begin() const { return Items; }
    const TEBookViewItem *end() const { return Items + Count; }
};

// The mark of a check box: "■" when ticked (the stored value "Y"), "□" otherwise. Both are in
// the Kai face and in code page 950.
QString CheckMark(bool aTicked);

// What the viewing controller shows for aCall made now at aControler's cursor, in its font and
// with its offsets; an input shows the stored value of the controller's current number (the
// one the inherited Do operation has just taken). Captions are measured by aMeasurer.
TEBookViewShape ViewShape(const TEBookControler &aControler, const TEBookCall &aCall,
                          const TEBookTextMeasurer &aMeasurer);

} // namespace ebook

// The viewing controller without widgets: runs a page program and keeps what the viewer shows,
// sheet by sheet, for whoever draws it elsewhere (the server's declaration documents). Rows
// are 25 px, as in the viewer.
class TEBookViewLayout : public TEBookCallOperations<TEBookPlacingControler>
{
public:
    struct Sheet {
        std::vector<ebook::TEBookViewItem> Items; // in the order the viewer makes them
        int Width = 0;                            // right and bottom edges of the items
        int Height = 0;
    };

    // aMeasurer: how captions are measured; the fixed measurer when none is given.
    explicit TEBookViewLayout(const QString &aData = QString(),
                              std::shared_ptr<const TEBookTextMeasurer> aMeasurer = nullptr);

    const std::vector<Sheet> &Sheets() const { return FSheets; }

    void BeginLoad() override;
    void NewPage() override;

protected:
    void Made(const ebook::TEBookCall &aCall) override;

private:
    std::vector<Sheet> FSheets;
};
