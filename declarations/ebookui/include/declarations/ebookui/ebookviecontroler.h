#pragma once

#include "declarations/ebook/ebookview.h"
#include "declarations/ebookui/ebookwidgets.h"

// The viewing controller of the page view dialog: the same page program drawn with labels
// only, each input's stored value shown as text at the place of its editor. Rows are 25 px
// (offsets 3 and 0). A check box is a mark, "■" ticked or "□" not, then its caption; a date
// edit shows nothing but still takes its number. What it shows, and where, is the shared
// viewing rules of declarations/ebook (ebookview.h), which the server's printed pages draw too:
// this class only makes a label of each item. A value too long for its label at the page's
// size is shown whole on hover.
//
//     TEBookVieControler controler(pageRow.CCMDATA);
//     layout->addWidget(controler.EBookFrame());
//     controler.LoadEBook(GetCCMBookClass(code).Create(cdCCM, cdCCMPage, cdCCMAtts));
class TEBookVieControler : public TEBookCallOperations<TEBookWidgetControler>
{
public:
    explicit TEBookVieControler(const QString &aData = QString(),
                                std::shared_ptr<const TEBookTextMeasurer> aMeasurer = nullptr);

    // The marks of a check box, and the font they are drawn in: the Kai face at 12 points,
    // whose glyphs and code page 950 both hold them.
    static QString CheckMark(bool aTicked);
    static QFont CheckMarkFont();

protected:
    // Makes a label of every item the viewing rules give for aCall, then moves the cursor on.
    void Made(const ebook::TEBookCall &aCall) override;

private:
    static TCellLook CellLook(ebook::TEBookViewLook aLook);
};
