#pragma once

#include <QString>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include "declarations/ebook/ebookfont.h"
#include "declarations/ebook/ebookgeometry.h"
#include "declarations/ebook/ebookpagedata.h"

// The layout cursor of the inspection form pages. A page is a small program (a TEBook) that
// calls the operations below one after another; the controller keeps a cursor in pixels,
// places bordered cells, labels and input controls at it, moves it on and breaks the line at
// nMaxWidth. Every input control takes the next sequence number, and its value is stored in
// the page data under that number: the order of a page program's input controls is therefore
// the stored format of its pages.
//
// This base makes no controls and moves nothing in its Do operations (apart from numbering);
// the controllers that make widgets, the viewing layout and the recording controller override
// them (directly or through TEBookCallOperations), create or note their control at the cursor
// and advance X.

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

// A fault of a page program, such as a Pop with nothing pushed. It ends LoadEBook.
class EEBookError : public std::runtime_error
{
public:
    explicit EEBookError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Pop, PopXY or StackPopXY with an empty store; operation() names it ("Pop" ...).
class EEBookEmptyStore : public EEBookError
{
public:
    explicit EEBookEmptyStore(const QString &operation);
    const QString &operation() const { return m_operation; }

private:
    QString m_operation;
};

class TEBook;

class TEBookControler
{
public:
    // aText: the stored page data (see TEBookPageData).
    explicit TEBookControler(const QString &aText = QString());
    virtual ~TEBookControler();
    TEBookControler(const TEBookControler &) = delete;
    TEBookControler &operator=(const TEBookControler &) = delete;

    // Subtracted from nCellHeight to give a row's height; 3 in the editing controller.
    int yOffSet = 0;
    // Overlap of neighbouring cells, for the controllers that make widgets.
    int xOffSet = 0;
    // The cursor: top-left corner of the next control.
    int X = 0;
    int Y = 0;
    // The width limit. Every form page sets 675 first.
    int nMaxWidth = 740;
    int nCellHeight = 25;

    // The font every control is made with; page programs change its size or style between
    // operations (GetFont().Size = 8) and call RestoreFont.
    TEBookFont &GetFont() { return FFont; }
    const TEBookFont &GetFont() const { return FFont; }
    // The last sequence number given (0 before the first input control).
    int LastSeq() const { return FSeq; }
    // Left edge of the current column.
    int StartX() const { return FStartX; }

    // The placement request of a control made now at the cursor, with this controller's
    // offsets; the caller adds the caption's size where the rules need it.
    ebook::TEBookPlaceRequest PlaceRequest(ebook::TEBookOp op, int nWidth, int nHeight, bool aMoveTo = true) const;

    // --- Controls. Heights count rows (0 counts as 1) unless said. ---

    // A bordered cell with a centred caption.
    void BorderLabel(int nWidth, int nHeight, const QString &aCaption, bool aStretchMode = false);
    // An empty bordered cell; the cursor moves past it (and may wrap) only when MoveTo is set.
    void Border(int nWidth, int nHeight, bool MoveTo);
    // An empty bordered cell from the cursor to nMaxWidth; the cursor stays.
    void BorderToEnd(int nHeight);
    // A borderless label, nWidth 0 = as wide as the caption; the wrap check moves down by
    // nCellHeight.
    void LabelText(const QString &aCaption, int nWidth, TAlignment aAlignment, TTextLayout aTextLayout);
    // Input controls: each takes the next number.
    void EditText(int nWidth, int nHeight);
    void FullEditText(int nWidth, int nHeight);
    void DateEdit(int nWidth, int nHeight);
    void ButtonEdit(int nWidth, int nHeight);
    void ComboBox(int nWidth, int nHeight, const QString &aValues); // items as comma text
    void StringComboBox(int nWidth, int nHeight, const QString &st);
    void CheckBox(const QString &aCaption, int nHeight);
    void Memo(int nWidth, int nHeight, bool aStretchMode);

    // --- Scripts: mixed text, blanks to fill in and check boxes from one text. ---
    // Script: a run of spaces is one edit of 10 px per space, "#text#" or "□text□" a check
    // box, "$" an edit to the block's right edge, "<" and ">" push and pop a column, LF a new
    // line; anything else is label text. Script2 reads "_" as the blank, starts a check box at
    // every "□" and takes spaces and "#" as text. The BorderScript forms draw a bordered cell
    // nHeight rows high first and run the script inside it, leaving the cursor where
    // Border(nWidth, nHeight, true) would. An empty script does nothing.
    void Script(int nWidth, int nHeight, const QString &aScript);
    void Script2(int nWidth, int nHeight, const QString &aScript);
    void BorderScript(int nWidth, int nHeight, const QString &aScript);
    void BorderScript2(int nWidth, int nHeight, const QString &aScript);

    // --- Cursor ---
    void Push();                 // a new column starts at X
    void Pop();                  // back to the outer column's left edge, same line
    void PushXY();               // X, Y to the back of the queue
    void PopXY();                // X, Y from the front of the queue (first in, first out)
    void StackPushXY();          // X, Y on the position stack
    void StackPopXY();           // X, Y from the position stack (last in, first out)
    void OffSet(int nX, int nY); // nX px, nY rows
    void NewPos(int nX, int nY); // X := nX, Y := nY rows (0 counts as 1)
    void SetX(int nX);
    void LineFeed(int nHeight); // nHeight rows down (0: none), X back to the column's edge
    void RestoreFont();         // "標楷體", 12 points, plain

    // --- Page program and data ---
    // Runs the page program between BeginLoad and EndLoad. The page is freed in every case;
    // a failure passes on to the caller, and EndLoad is then not run.
    void LoadEBook(std::unique_ptr<TEBook> aEBook);
    QString GetData(int nSeq) const { return FDataValue.GetData(nSeq); }
    void SetData(int nSeq, const QString &aValue) { FDataValue.SetData(nSeq, aValue); }
    QString SortedData() { return FDataValue.SortedData(); }

    virtual void AfterAddControl();
    virtual void BeginLoad();
    virtual void EndLoad();
    // X := 0 and Y := 0; the column edge, the stores and the numbers are kept.
    virtual void NewPage();
    // Called right after the ButtonEdit of a replacement-date cell: a controller that makes
    // editors attaches the replacement-date dialog to it. What it attaches may hold the editor
    // only: the page program and its builders are gone by the time the button is clicked.
    virtual void AttachReplacementDateAction();

protected:
    // nHeight is in pixels in every Do operation. The input operations take the next number
    // here; an override calls the inherited operation first.
    virtual void DoLabelText(const QString &aCaption, int nWidth, TAlignment aAlignment, TTextLayout aTextLayout);
    virtual void DoBorder(int nWidth, int nHeight, bool MoveTo);
    virtual void DoBorderLabel(int nWidth, int nHeight, const QString &aCaption, bool aStretchMode);
    virtual void DoFullEditText(int nWidth, int nHeight);
    virtual void DoEditText(int nWidth, int nHeight);
    virtual void DoDateEdit(int nWidth, int nHeight);
    virtual void DoCheckBox(const QString &aCaption, int nHeight);
    virtual void DoComboBox(int nWidth, int nHeight, const QString &aValues);
    virtual void DoStringComboBox(int nWidth, int nHeight, const QString &st);
    virtual void DoMemo(int nWidth, int nHeight, bool aStretchMode);
    virtual void DoButtonEdit(int nWidth, int nHeight);

    // H(n): n rows in pixels, 0 counting as 1.
    int RowHeight(int nRows) const;
    // When X has reached nMaxWidth: nHeight px down and back to the column's edge.
    void CheckLineFeed(int nHeight);
    void DoLineFeed(int nHeight);

    int FStartX = 0;
    int FSeq = 0;
    TEBookFont FFont;
    TEBookPageData FDataValue;
    std::vector<int> FLineFeedList; // column stack
    std::deque<int> FXYList;        // position queue, X then Y
    std::vector<int> FXYStack;      // position stack, X then Y

private:
    void RunScript(int nWidth, const QString &aScript, bool script2);
    void RunBorderScript(int nWidth, int nHeight, const QString &aScript, bool script2);
    void TakeNumber();
};

// One Do operation as a controller receives it, its pixel height already worked out.
namespace ebook {
struct TEBookCall {
    TEBookCall(TEBookOp aOp, int aWidth, int aHeight, const QString &aCaption = QString(),
               TAlignment aAlignment = taLeftJustify, TTextLayout aLayout = tlCenter, bool aMoveTo = true)
        : Op(aOp), Width(aWidth), Height(aHeight), Caption(aCaption), Alignment(aAlignment), Layout(aLayout),
          MoveTo(aMoveTo)
    {}
    TEBookOp Op;
    int Width;            // as passed to the Do operation
    int Height;           // pixels
    QString Caption;      // LabelText, BorderLabel, CheckBox
    TAlignment Alignment; // LabelText
    TTextLayout Layout;   // LabelText
    bool MoveTo;          // Border
    QString Items;        // ComboBox, StringComboBox: the items as passed
};
} // namespace ebook

// The Do operations of a controller that treats every control alike, written once: each takes
// its number through the inherited operation and hands the call to Made, which makes or notes
// the control and moves the cursor on. Base is TEBookControler or a class derived from it that
// leaves the Do operations as they are.
template <class Base>
class TEBookCallOperations : public Base
{
public:
    using Base::Base;

protected:
    virtual void Made(const ebook::TEBookCall &aCall) = 0;

    void DoLabelText(const QString &aCaption, int nWidth, TAlignment aAlignment, TTextLayout aTextLayout) override
    {
        Base::DoLabelText(aCaption, nWidth, aAlignment, aTextLayout);
        Made({ebook::TEBookOp::LabelText, nWidth, this->nCellHeight, aCaption, aAlignment, aTextLayout});
    }
    void DoBorder(int nWidth, int nHeight, bool MoveTo) override
    {
        Base::DoBorder(nWidth, nHeight, MoveTo);
        Made({ebook::TEBookOp::Border, nWidth, nHeight, QString(), taCenter, tlCenter, MoveTo});
    }
    void DoBorderLabel(int nWidth, int nHeight, const QString &aCaption, bool aStretchMode) override
    {
        Base::DoBorderLabel(nWidth, nHeight, aCaption, aStretchMode);
        Made({ebook::TEBookOp::BorderLabel, nWidth, nHeight, aCaption});
    }
    void DoFullEditText(int nWidth, int nHeight) override
    {
        Base::DoFullEditText(nWidth, nHeight);
        Made({ebook::TEBookOp::FullEditText, nWidth, nHeight});
    }
    void DoEditText(int nWidth, int nHeight) override
    {
        Base::DoEditText(nWidth, nHeight);
        Made({ebook::TEBookOp::EditText, nWidth, nHeight});
    }
    void DoDateEdit(int nWidth, int nHeight) override
    {
        Base::DoDateEdit(nWidth, nHeight);
        Made({ebook::TEBookOp::DateEdit, nWidth, nHeight});
    }
    void DoCheckBox(const QString &aCaption, int nHeight) override
    {
        Base::DoCheckBox(aCaption, nHeight);
        Made({ebook::TEBookOp::CheckBox, 0, nHeight, aCaption});
    }
    void DoComboBox(int nWidth, int nHeight, const QString &aValues) override
    {
        Base::DoComboBox(nWidth, nHeight, aValues);
        ebook::TEBookCall call(ebook::TEBookOp::ComboBox, nWidth, nHeight);
        call.Items = aValues;
        Made(call);
    }
    void DoStringComboBox(int nWidth, int nHeight, const QString &st) override
    {
        Base::DoStringComboBox(nWidth, nHeight, st);
        ebook::TEBookCall call(ebook::TEBookOp::StringComboBox, nWidth, nHeight);
        call.Items = st;
        Made(call);
    }
    void DoMemo(int nWidth, int nHeight, bool aStretchMode) override
    {
        Base::DoMemo(nWidth, nHeight, aStretchMode);
        Made({ebook::TEBookOp::Memo, nWidth, nHeight});
    }
    void DoButtonEdit(int nWidth, int nHeight) override
    {
        Base::DoButtonEdit(nWidth, nHeight);
        Made({ebook::TEBookOp::ButtonEdit, nWidth, nHeight});
    }
};

// The page program base: CreateControls calls the controller's operations in order.
class TEBook
{
public:
    virtual ~TEBook();
    TEBookControler *Controler() const { return FControler; }
    virtual void CreateControls() = 0;

private:
    friend class TEBookControler;
    TEBookControler *FControler = nullptr;
};

// Adds the judgement drop-down: an empty item, "○", "Ｘ" and "/".
class TSafeBook : public TEBook
{
public:
    void JudgeComboBox(int nWidth, int nHeight);
};

// The items of every judgement drop-down, as comma text.
inline const QString &JudgeComboItems()
{
    static const QString items = QStringLiteral(" ,○,Ｘ,/");
    return items;
}
