/*
 * The base layout cursor. Each public control operation turns its row count into pixels, calls the
 * virtual Do operation and then wraps the line once X has reached nMaxWidth. The base Do
 * operations only number input controls and call AfterAddControl, so overrides do the placing and
 * moving. Scripts are parsed into labels, edits and check boxes through those same public
 * operations. Pop, PopXY and StackPopXY throw EEBookEmptyStore when their column stack, position
 * queue or position stack is empty.
 */
#include "declarations/ebook/ebookcontroler.h"

EEBookEmptyStore::EEBookEmptyStore(const QString &operation)
    : EEBookError(QStringLiteral("表單頁面程式錯誤: %1 時沒有可取回的位置").arg(operation)), m_operation(operation)
{}

TEBookControler::TEBookControler(const QString &aText) : FDataValue(aText) {}

TEBookControler::~TEBookControler() = default;

void TEBookControler::AfterAddControl() {}
void TEBookControler::BeginLoad() {}
void TEBookControler::EndLoad() {}

void TEBookControler::NewPage()
{
    X = 0;
    Y = 0;
}

void TEBookControler::AttachReplacementDateAction() {}

// --- Do operations: numbering only ---

void TEBookControler::TakeNumber()
{
    // Numbers start at 1 because FSeq begins at 0. NewPage does not reset FSeq, so numbering runs
    // on across pages.
    ++FSeq;
}

// Non-input operations take no number and only call AfterAddControl.
void TEBookControler::DoLabelText(const QString &, int, TAlignment, TTextLayout)
{
    AfterAddControl();
}
void TEBookControler::DoBorder(int, int, bool)
{
    AfterAddControl();
}
void TEBookControler::DoBorderLabel(int, int, const QString &, bool)
{
    AfterAddControl();
}

void TEBookControler::DoFullEditText(int, int)
{
    // The number is taken before AfterAddControl, so an override already sees the control's own
    // number through LastSeq.
    TakeNumber();
    AfterAddControl();
}

void TEBookControler::DoEditText(int, int)
{
    TakeNumber();
    AfterAddControl();
}

void TEBookControler::DoDateEdit(int, int)
{
    TakeNumber();
    AfterAddControl();
}

void TEBookControler::DoCheckBox(const QString &, int)
{
    TakeNumber();
    AfterAddControl();
}

void TEBookControler::DoComboBox(int, int, const QString &)
{
    TakeNumber();
    AfterAddControl();
}

void TEBookControler::DoStringComboBox(int, int, const QString &)
{
    TakeNumber();
    AfterAddControl();
}

void TEBookControler::DoMemo(int, int, bool)
{
    TakeNumber();
    AfterAddControl();
}

void TEBookControler::DoButtonEdit(int, int)
{
    TakeNumber();
    AfterAddControl();
}

// --- Rows and line feeds ---

ebook::TEBookPlaceRequest TEBookControler::PlaceRequest(ebook::TEBookOp op, int nWidth, int nHeight, bool aMoveTo) const
{
    // Copies the cursor and this controller's offsets. CaptionSize stays empty for the caller to
    // fill.
    ebook::TEBookPlaceRequest request;
    request.Op = op;
    request.X = X;
    request.Y = Y;
    request.Width = nWidth;
    request.Height = nHeight;
    request.MoveTo = aMoveTo;
    request.xOffSet = xOffSet;
    request.nCellHeight = nCellHeight;
    return request;
}

int TEBookControler::RowHeight(int nRows) const
{
    // With nCellHeight 25 and yOffSet 3, RowHeight(0) and RowHeight(1) give 22, and RowHeight(2)
    // gives 44.
    return (nRows == 0 ? 1 : nRows) * (nCellHeight - yOffSet);
}

void TEBookControler::CheckLineFeed(int nHeight)
{
    // The base never moves X, so a wrap here comes only from an override's advance. A control that
    // ends short of nMaxWidth leaves the cursor on the same line.
    if (X >= nMaxWidth)
        DoLineFeed(nHeight);
}

void TEBookControler::DoLineFeed(int nHeight)
{
    // A height of 0 means one reduced row; any other value is used as pixels.
    Y += nHeight == 0 ? nCellHeight - yOffSet : nHeight;
    X = FStartX;
}

// --- Controls ---

void TEBookControler::BorderLabel(int nWidth, int nHeight, const QString &aCaption, bool aStretchMode)
{
    const int h = RowHeight(nHeight);
    DoBorderLabel(nWidth, h, aCaption, aStretchMode);
    CheckLineFeed(h);
}

void TEBookControler::Border(int nWidth, int nHeight, bool MoveTo)
{
    const int h = RowHeight(nHeight);
    DoBorder(nWidth, h, MoveTo);
    // Without MoveTo there is no wrap check; BorderToEnd passes false.
    if (MoveTo)
        CheckLineFeed(h);
}

void TEBookControler::BorderToEnd(int nHeight)
{
    Border(nMaxWidth - X, nHeight, false);
}

void TEBookControler::LabelText(const QString &aCaption, int nWidth, TAlignment aAlignment, TTextLayout aTextLayout)
{
    DoLabelText(aCaption, nWidth, aAlignment, aTextLayout);
    // Labels are checked with the full nCellHeight, not a row reduced by yOffSet.
    CheckLineFeed(nCellHeight);
}

void TEBookControler::EditText(int nWidth, int nHeight)
{
    const int h = RowHeight(nHeight);
    DoEditText(nWidth, h);
    CheckLineFeed(h);
}

void TEBookControler::FullEditText(int nWidth, int nHeight)
{
    const int h = RowHeight(nHeight);
    DoFullEditText(nWidth, h);
    CheckLineFeed(h);
}

void TEBookControler::DateEdit(int nWidth, int nHeight)
{
    const int h = RowHeight(nHeight);
    DoDateEdit(nWidth, h);
    CheckLineFeed(h);
}

void TEBookControler::ButtonEdit(int nWidth, int nHeight)
{
    const int h = RowHeight(nHeight);
    DoButtonEdit(nWidth, h);
    CheckLineFeed(h);
}

void TEBookControler::ComboBox(int nWidth, int nHeight, const QString &aValues)
{
    const int h = RowHeight(nHeight);
    DoComboBox(nWidth, h, aValues);
    CheckLineFeed(h);
}

void TEBookControler::StringComboBox(int nWidth, int nHeight, const QString &st)
{
    const int h = RowHeight(nHeight);
    DoStringComboBox(nWidth, h, st);
    CheckLineFeed(h);
}

void TEBookControler::CheckBox(const QString &aCaption, int nHeight)
{
    const int h = RowHeight(nHeight);
    DoCheckBox(aCaption, h);
    CheckLineFeed(h);
}

void TEBookControler::Memo(int nWidth, int nHeight, bool aStretchMode)
{
    const int h = RowHeight(nHeight);
    DoMemo(nWidth, h, aStretchMode);
    CheckLineFeed(h);
}

// --- Scripts ---

void TEBookControler::Script(int nWidth, int, const QString &aScript)
{
    // The height argument is ignored: script line feeds always move one row.
    RunScript(nWidth, aScript, false);
}
void TEBookControler::Script2(int nWidth, int, const QString &aScript)
{
    RunScript(nWidth, aScript, true);
}

void TEBookControler::BorderScript(int nWidth, int nHeight, const QString &aScript)
{
    RunBorderScript(nWidth, nHeight, aScript, false);
}

void TEBookControler::BorderScript2(int nWidth, int nHeight, const QString &aScript)
{
    RunBorderScript(nWidth, nHeight, aScript, true);
}

// The cell's two corners are kept here rather than in the shared position queue, so a
// script cell works whatever a page program left in the queue.
void TEBookControler::RunBorderScript(int nWidth, int nHeight, const QString &aScript, bool script2)
{
    // The cell's corners and the cursor after Border (which may have wrapped) are kept so that,
    // whatever the script does, the cursor ends where Border left it. The script starts one pixel
    // inside the cell with one pixel less width. RunScript pushes a column at X, so script line
    // feeds return to cellX + 1.
    const int cellX = X;
    const int cellY = Y;
    Border(nWidth, nHeight, true);
    const int afterX = X;
    const int afterY = Y;
    X = cellX + 1;
    Y = cellY;
    ++FStartX;
    RunScript(nWidth - 1, aScript, script2);
    --FStartX;
    X = afterX;
    Y = afterY;
}

void TEBookControler::RunScript(int nWidth, const QString &aScript, bool script2)
{
    // Returns before Push, so an empty script leaves the column stack untouched.
    if (aScript.isEmpty())
        return;
    enum class Pending { None, Label, Blank, CheckBox, Fill };
    // x0 is the script's left edge. Fill uses it: with nWidth 200, x0 100 and X 150, the edit is
    // 200 + 100 - 150 - 4 = 146 px.
    const int x0 = X;
    Push();
    Pending pending = Pending::None;
    qsizetype begin = 0;

    // Makes the pending element from its beginning up to position i; i begins the next one.
    const auto finish = [&](qsizetype i) {
        switch (pending) {
        case Pending::None:
            break;
        case Pending::Label:
            LabelText(aScript.mid(begin, i - begin), 0, taLeftJustify, tlCenter);
            break;
        case Pending::Blank:
            // One edit 10 px per blank character; three blanks give a 30-px edit.
            EditText(10 * int(i - begin), 1);
            break;
        case Pending::CheckBox:
            // The caption skips the opening mark and runs up to position i.
            CheckBox(aScript.mid(begin + 1, i - begin - 1), 1);
            break;
        case Pending::Fill:
            EditText(nWidth + x0 - X - 4, 1);
            break;
        }
        begin = i;
    };
    const auto start = [&](qsizetype i, Pending kind) {
        finish(i);
        pending = kind;
    };

    const QChar blank = script2 ? u'_' : u' ';
    for (qsizetype i = 0; i < aScript.size(); ++i) {
        const QChar c = aScript[i];
        // Finishes the pending element and moves down one row to the column edge. The next
        // character starts a fresh element.
        if (c == u'\n') {
            finish(i);
            LineFeed(1);
            pending = Pending::None;
        } else if (c == blank) {
            // Consecutive blanks extend the same edit. In Script a space inside "#...#" ends the
            // caption there.
            if (pending != Pending::Blank)
                start(i, Pending::Blank);
        } else if (c == u'□' || (!script2 && c == u'#')) {
            // In Script a second "#" or "□" closes the box. The mark itself becomes no label,
            // because the next ordinary character starts a new Label at its own position.
            if (!script2 && pending == Pending::CheckBox)
                start(i, Pending::None); // the closing mark
            else
                start(i, Pending::CheckBox);
        } else if (c == u'$') {
            start(i, Pending::Fill);
        } else if (c == u'<') {
            start(i, Pending::None);
            Push();
        } else if (c == u'>') {
            start(i, Pending::None);
            Pop();
        } else if (pending == Pending::None || pending == Pending::Blank) {
            start(i, Pending::Label);
        }
    }
    // Makes the last element, then Pop matches the Push at the start and returns X to the script's
    // column edge.
    finish(aScript.size());
    Pop();
}

// --- Cursor ---

void TEBookControler::Push()
{
    // Saves the outer column's edge and makes the cursor's X the new edge.
    FLineFeedList.push_back(FStartX);
    FStartX = X;
}

void TEBookControler::Pop()
{
    // Throws before changing anything, so the cursor and edge stay as they were.
    if (FLineFeedList.empty())
        throw EEBookEmptyStore(QStringLiteral("Pop"));
    FStartX = FLineFeedList.back();
    FLineFeedList.pop_back();
    X = FStartX;
}

void TEBookControler::PushXY()
{
    FXYList.push_back(X);
    FXYList.push_back(Y);
}

void TEBookControler::PopXY()
{
    // Entries come in X, Y pairs, so X is read first from the front.
    if (FXYList.size() < 2)
        throw EEBookEmptyStore(QStringLiteral("PopXY"));
    X = FXYList.front();
    FXYList.pop_front();
    Y = FXYList.front();
    FXYList.pop_front();
}

void TEBookControler::StackPushXY()
{
    FXYStack.push_back(X);
    FXYStack.push_back(Y);
}

void TEBookControler::StackPopXY()
{
    if (FXYStack.size() < 2)
        throw EEBookEmptyStore(QStringLiteral("StackPopXY"));
    // Y was pushed last, so it comes off the stack first.
    Y = FXYStack.back();
    FXYStack.pop_back();
    X = FXYStack.back();
    FXYStack.pop_back();
}

void TEBookControler::OffSet(int nX, int nY)
{
    X += nX;
    // Rows here have no 0-as-1 rule: OffSet(5, 0) moves only 5 px right, and OffSet(0, -1) moves
    // one row up.
    Y += nY * (nCellHeight - yOffSet);
}

void TEBookControler::NewPos(int nX, int nY)
{
    X = nX;
    // NewPos(x, 0) puts Y one row down, the same as NewPos(x, 1).
    Y = RowHeight(nY);
}

void TEBookControler::SetX(int nX)
{
    X = nX;
}

void TEBookControler::LineFeed(int nHeight)
{
    // Unlike DoLineFeed, 0 here leaves Y alone but still returns X to the column edge.
    Y += nHeight * (nCellHeight - yOffSet);
    X = FStartX;
}

void TEBookControler::RestoreFont()
{
    // Back to the default TEBookFont values.
    FFont = TEBookFont();
}

// --- Page program ---

void TEBookControler::LoadEBook(std::unique_ptr<TEBook> aEBook)
{
    // A missing page is reported before any load hook runs.
    if (!aEBook)
        throw EEBookError(QStringLiteral("表單頁面程式錯誤: 沒有頁面程式"));
    // Binds the page so that Controler() works inside CreateControls. If CreateControls throws,
    // EndLoad is skipped, and the unique_ptr frees the page on either path.
    aEBook->FControler = this;
    BeginLoad();
    aEBook->CreateControls();
    EndLoad();
}

TEBook::~TEBook() = default;

void TSafeBook::JudgeComboBox(int nWidth, int nHeight)
{
    // Controler() is set only once LoadEBook has bound this page.
    Controler()->ComboBox(nWidth, nHeight, JudgeComboItems());
}
