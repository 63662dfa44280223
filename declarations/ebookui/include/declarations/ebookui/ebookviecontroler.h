#pragma once

#include "declarations/ebook/ebookview.h"
#include "declarations/ebookui/ebookwidgets.h"

// The viewing controller of the page view dialog: the same page program drawn with labels
// only, each input's stored value shown as text at the place of its editor. Rows are 25 px
// (offsets 3 and 0). A check box is a mark, "■" ticked or "□" not, then its caption; a date
// edit shows nothing but still takes its number. What it shows, and where, is the shared
// viewing rules of declarations/ebook (ebookview.h), which the server's printed pages draw too:
// this class only makes a label of each item.
//
//     TEBookVieControler controler(pageRow.CCMDATA);
//     layout->addWidget(controler.EBookFrame());
//     controler.LoadEBook(GetCCMBookClass(code).Create(cdCCM, cdCCMPage, cdCCMAtts));
class TEBookVieControler : public TEBookWidgetControler
{
public:
    explicit TEBookVieControler(const QString &aData = QString(),
                                std::shared_ptr<const TEBookTextMeasurer> aMeasurer = nullptr);

    // The marks of a check box, and the font they are drawn in: the Kai face at 12 points,
    // whose glyphs and code page 950 both hold them.
    static QString CheckMark(bool aTicked);
    static QFont CheckMarkFont();

protected:
    void DoLabelText(const QString &aCaption, int nWidth, TAlignment aAlignment, TTextLayout aTextLayout) override;
    void DoBorder(int nWidth, int nHeight, bool MoveTo) override;
    void DoBorderLabel(int nWidth, int nHeight, const QString &aCaption, bool aStretchMode) override;
    void DoFullEditText(int nWidth, int nHeight) override;
    void DoEditText(int nWidth, int nHeight) override;
    void DoCheckBox(const QString &aCaption, int nHeight) override;
    void DoComboBox(int nWidth, int nHeight, const QString &aValues) override;
    void DoStringComboBox(int nWidth, int nHeight, const QString &st) override;
    void DoMemo(int nWidth, int nHeight, bool aStretchMode) override;
    void DoButtonEdit(int nWidth, int nHeight) override;

private:
    // Makes a label of every item the viewing rules give for aCall, then moves the cursor on.
    void Show(const ebook::TEBookViewCall &aCall);
    static TCellLook CellLook(ebook::TEBookViewLook aLook);
};
