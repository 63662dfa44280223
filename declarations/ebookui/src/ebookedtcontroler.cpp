/*
 * The editing controller turns each operation of a page program into a Qt control on the newest
 * page. Each Do method first runs the shared controller's own step, then asks Placement for the
 * control's rectangle and the cursor's advance, makes the widget on Surface() and places it.
 * Editors go through AddEditor: it tags them with the current sequence number, shows the stored
 * value, and only then connects their change signals to EditChange, which writes the value back
 * with SetData under the tag. ReadLoad swaps in new page data and reshows every tagged editor
 * while FShowing keeps EditChange silent.
 */
#include "declarations/ebookui/ebookedtcontroler.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>

#include "declarations/ebookui/replacementdatedialog.h"
#include "library/ui/editors/evcheckitems.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/eveditors.h"
#include "platform/text/qt/commatext.h"

using ebook::TEBookOp;

namespace {

// The drop-downs of narrow cells (the 35-px judgement cells) give their text the room it needs:
// the arrow button narrows, down to a few pixels, until the widest item fits beside it. Wider
// drop-downs look as the style draws them.
class TNarrowCellComboStyle : public QProxyStyle
{
public:
    // Builds its own instance of the named base style, so the application's style object is not
    // taken over by the proxy.
    explicit TNarrowCellComboStyle(const QString &aBase) : QProxyStyle(aBase) {}

    // Only a combo box's arrow and edit-field rectangles change, both by the same give: the
    // arrow's left edge moves right and the field's right edge follows it, so the two stay side by
    // side (give 8 on a 20-px arrow leaves 12 px, and the field grows by 8).
    QRect subControlRect(ComplexControl aControl, const QStyleOptionComplex *aOption, SubControl aPart,
                         const QWidget *aWidget) const override
    {
        const QRect base = QProxyStyle::subControlRect(aControl, aOption, aPart, aWidget);
        const auto *combo = qobject_cast<const QComboBox *>(aWidget);
        if (aControl != CC_ComboBox || !combo || (aPart != SC_ComboBoxArrow && aPart != SC_ComboBoxEditField))
            return base;
        // A give of zero or less means the widest item already fits, or the arrow cannot narrow
        // further, so the style's own rectangles stand.
        const int give = arrowGive(aOption, combo);
        if (give <= 0)
            return base;
        return aPart == SC_ComboBoxArrow ? base.adjusted(give, 0, 0, 0) : base.adjusted(0, 0, give, 0);
    }

private:
    // The width in pixels the arrow keeps however wide the items are.
    static constexpr int kNarrowestArrow = 7;

    // The give is the smaller of what the text lacks and what the arrow can spare. Example: widest
    // item 24 px, editable, so need 28; a 20-px field lacks 8; an 18-px arrow can spare 11; the
    // give is 8. With a 30-px field the result is -2 and nothing changes.
    int arrowGive(const QStyleOptionComplex *aOption, const QComboBox *aCombo) const
    {
        int widest = 0;
        for (int i = 0; i < aCombo->count(); ++i)
            widest = std::max(widest, aCombo->fontMetrics().horizontalAdvance(aCombo->itemText(i)));
        // The line edit keeps 2 pixels each side of its text.
        const int need = widest + (aCombo->isEditable() ? 4 : 0);
        // Measured on QProxyStyle itself, not through this style's override, so the give is
        // computed from the unadjusted rectangles and never feeds back into itself.
        const QRect field = QProxyStyle::subControlRect(CC_ComboBox, aOption, SC_ComboBoxEditField, aCombo);
        const QRect arrow = QProxyStyle::subControlRect(CC_ComboBox, aOption, SC_ComboBoxArrow, aCombo);
        return std::min(need - field.width(), arrow.width() - kNarrowestArrow);
    }
};

// One style is shared by every drop-down made here.
QStyle *narrowCellComboStyle()
{
    static QPointer<QStyle> style;
    // The QPointer turns null once the style is deleted, and a new one is then made on the next
    // call.
    if (!style) {
        style = new TNarrowCellComboStyle(QApplication::style()->name());
        // Parented to the application object so that it is deleted along with it.
        style->setParent(qApp);
    }
    return style;
}

// The lines of a memo: a final line break starts no line, an empty memo has none.
QStringList memoLines(const QPlainTextEdit *aMemo)
{
    // The raw text keeps Qt's paragraph and line separators, which are turned into plain line
    // breaks before splitting.
    QString text = aMemo->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    // Example: "a\nb\n" splits into "a", "b" and "" and loses the last; a memo holding only "\n"
    // gives one empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A stored date shows only when it reads as "yyyy/mm/dd" (a date after the zero date).
QDate storedDate(const QString &aValue)
{
    const QString format = QStringLiteral("yyyy/MM/dd");
    const QDate date = QDate::fromString(aValue, format);
    // The round trip rejects a value that parses but would be written back differently; the zero
    // date and anything before it show as no date.
    if (!date.isValid() || date.toString(format) != aValue || date <= QDate(1899, 12, 30))
        return {};
    return date;
}

bool hasLineBreak(const QString &aText)
{
    // Both a line feed and a carriage return count as a break.
    return aText.contains(u'\n') || aText.contains(u'\r');
}

// A drop-down that takes only its items: while typing, a text must begin one of them; on
// leaving, a beginning is completed to the first item it begins.
class TItemsOnlyValidator : public QValidator
{
public:
    TItemsOnlyValidator(const QStringList &aItems, QObject *parent) : QValidator(parent), FItems(aItems) {}

    // An empty text or an exact item is accepted; a case-insensitive beginning of some item is
    // Intermediate, so typing may go on; anything else is Invalid and the keystroke is refused.
    State validate(QString &input, int &) const override
    {
        if (input.isEmpty() || FItems.contains(input))
            return Acceptable;
        for (const QString &item : FItems) {
            if (item.startsWith(input, Qt::CaseInsensitive))
                return Intermediate;
        }
        return Invalid;
    }

    // The first item in list order that the input begins replaces it; with no such item the input
    // stays as typed.
    void fixup(QString &input) const override
    {
        for (const QString &item : FItems) {
            if (item.startsWith(input, Qt::CaseInsensitive)) {
                input = item;
                return;
            }
        }
    }

private:
    QStringList FItems;
};

} // namespace

// The editor passes a vertical offset of 3 to the shared controller; the viewer passes 0.
TEBookEdtControler::TEBookEdtControler(const QString &aText, std::shared_ptr<const TEBookTextMeasurer> aMeasurer)
    : TEBookWidgetControler(aText, 3, std::move(aMeasurer))
{}

// --- Cells and labels ---

void TEBookEdtControler::DoLabelText(const QString &aCaption, int nWidth, TAlignment aAlignment,
                                     TTextLayout aTextLayout)
{
    // The shared controller's step runs first, before any control is made; every Do method below
    // keeps this order.
    TEBookControler::DoLabelText(aCaption, nWidth, aAlignment, aTextLayout);
    const ebook::TEBookPlacement place = Placement(TEBookOp::LabelText, nWidth, nCellHeight, aCaption);
    // A page label has no border and always wraps; it takes the controller's font in Place.
    QLabel *label = NewLabel(aCaption, EBookAlignment(aAlignment, aTextLayout), true);
    Place(label, place.Control);
    // The cursor moves by the placement's advance, which need not equal the control's width.
    X += place.Advance;
}

void TEBookEdtControler::DoBorder(int nWidth, int nHeight, bool MoveTo)
{
    TEBookControler::DoBorder(nWidth, nHeight, MoveTo);
    const ebook::TEBookPlacement place = Placement(TEBookOp::Border, nWidth, nHeight, QString(), MoveTo);
    // An empty cream cell with a border; passing false to Place keeps the page's font rather than
    // the controller's.
    QLabel *cell = NewLabel(QString(), RepLabelItem().Alignment, RepLabelItem().WordWrap, TCellLook::Bordered);
    Place(cell, place.Control, false);
    X += place.Advance;
}

void TEBookEdtControler::DoBorderLabel(int nWidth, int nHeight, const QString &aCaption, bool aStretchMode)
{
    TEBookControler::DoBorderLabel(nWidth, nHeight, aCaption, aStretchMode);
    const ebook::TEBookPlacement place = Placement(TEBookOp::BorderLabel, nWidth, nHeight, aCaption);
    // A captioned cell on the blue of bordered labels, taking the controller's font.
    QLabel *cell = NewLabel(aCaption, RepLabelItem().Alignment, RepLabelItem().WordWrap, TCellLook::Blue);
    Place(cell, place.Control);
    X += place.Advance;
}

// --- Editors ---

void TEBookEdtControler::AddEditor(QWidget *aEditor, const ebook::TEBookPlacement &aPlace, bool aOwnFont)
{
    Place(aEditor, aPlace.Control, aOwnFont);
    X += aPlace.Advance;
    // The tag and the control table entry use FSeq, and the value shown is the one stored under
    // that same number.
    SetTag(aEditor);
    ShowValue(aEditor, GetData(FSeq));

    // Connected only now: showing the stored value was no change.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(aEditor)) {
        // Each connection has the editor as its context object, so it ends when the editor is
        // deleted.
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [this, memo] { EditChange(memo); });
    } else if (auto *date = qobject_cast<TevDateEdit *>(aEditor)) {
        QObject::connect(date, &TevDateEdit::ValueChanged, date, [this, date] { EditChange(date); });
    } else if (auto *box = qobject_cast<QCheckBox *>(aEditor)) {
        QObject::connect(box, &QCheckBox::toggled, box, [this, box] { EditChange(box); });
    } else if (auto *combo = qobject_cast<QComboBox *>(aEditor)) {
        QObject::connect(combo, &QComboBox::currentTextChanged, combo, [this, combo] { EditChange(combo); });
        if (QLineEdit *line = combo->lineEdit()) {
            QObject::connect(line, &QLineEdit::textChanged, line, [line](const QString &text) {
                // Setting the one-line text emits the signal again, and the combo reports the new
                // text through currentTextChanged.
                if (hasLineBreak(text))
                    line->setText(OneLineValue(text));
            });
        }
    } else if (auto *line = qobject_cast<QLineEdit *>(aEditor)) {
        // A pasted text of several lines becomes one line, blanks where the breaks were.
        QObject::connect(line, &QLineEdit::textChanged, line, [this, line](const QString &text) {
            // Setting the one-line text emits textChanged once more, now without breaks, so only
            // the joined value reaches EditChange.
            if (hasLineBreak(text))
                line->setText(OneLineValue(text));
            else
                EditChange(line);
        });
    }
}

void TEBookEdtControler::AddTextEdit(QLineEdit *aEdit, TEBookOp op, int nWidth, int nHeight)
{
    // Placed with an empty caption; the fit helper is parented to the edit and is deleted with it.
    AddEditor(aEdit, Placement(op, nWidth, nHeight, QString()));
    // Placed, with the page's font: from now on its value shows whole.
    new TEBookEditFit(aEdit);
}

void TEBookEdtControler::DoFullEditText(int nWidth, int nHeight)
{
    TEBookControler::DoFullEditText(nWidth, nHeight);
    auto *edit = new TevTextEdit(Surface());
    // Only the full text edit takes the shared text alignment, left and centred vertically; the
    // plain text edit keeps the editor's default.
    RepTextItem().ApplyTo(edit);
    AddTextEdit(edit, TEBookOp::FullEditText, nWidth, nHeight);
}

void TEBookEdtControler::DoEditText(int nWidth, int nHeight)
{
    TEBookControler::DoEditText(nWidth, nHeight);
    AddTextEdit(new TevTextEdit(Surface()), TEBookOp::EditText, nWidth, nHeight);
}

void TEBookEdtControler::DoButtonEdit(int nWidth, int nHeight)
{
    TEBookControler::DoButtonEdit(nWidth, nHeight);
    auto *edit = new TevButtonEdit(Surface());
    edit->setAlignment(Qt::AlignCenter);
    AddTextEdit(edit, TEBookOp::ButtonEdit, nWidth, nHeight);
}

void TEBookEdtControler::DoDateEdit(int nWidth, int nHeight)
{
    TEBookControler::DoDateEdit(nWidth, nHeight);
    // A date edit gets no fit helper.
    AddEditor(new TevDateEdit(Surface()), Placement(TEBookOp::DateEdit, nWidth, nHeight, QString()));
}

void TEBookEdtControler::DoCheckBox(const QString &aCaption, int nHeight)
{
    TEBookControler::DoCheckBox(aCaption, nHeight);
    // "&" is a caption's own character here, not a shortcut mark.
    auto *box = new TevCheckBox(QString(aCaption).replace(u'&', QStringLiteral("&&")), Surface());
    // A check box is placed with width 0, the caption going to Placement.
    AddEditor(box, Placement(TEBookOp::CheckBox, 0, nHeight, aCaption));
}

void TEBookEdtControler::AddCombo(int nWidth, int nHeight, const QString &aValues, bool aFreeText)
{
    auto *combo = new TevComboBox(Surface());
    // Always editable; NoInsert keeps Enter from adding a typed text to the items.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    const QStringList items = platform::text::SplitCommaText(aValues);
    combo->addItems(items);
    // Shows every item without scrolling, and at least one row when the value list is empty.
    combo->setMaxVisibleItems(std::max<int>(1, int(items.size())));
    combo->lineEdit()->setAlignment(Qt::AlignCenter);
    combo->setStyle(narrowCellComboStyle());
    // Only string drop-downs restrict input to their items; free-text ones take anything.
    if (!aFreeText)
        combo->setValidator(new TItemsOnlyValidator(items, combo));
    // A combo is not a memo, so a wheel turn over it always scrolls the page instead of changing
    // the choice.
    EBookFrame()->LastSheet()->RouteWheel(combo);
    // The placement operation differs between free-text and item-only drop-downs.
    AddEditor(combo, Placement(aFreeText ? TEBookOp::ComboBox : TEBookOp::StringComboBox, nWidth, nHeight, QString()));
    // A text typed beside the items shows whole as well.
    if (aFreeText)
        new TEBookEditFit(combo->lineEdit());
}

void TEBookEdtControler::DoComboBox(int nWidth, int nHeight, const QString &aValues)
{
    TEBookControler::DoComboBox(nWidth, nHeight, aValues);
    AddCombo(nWidth, nHeight, aValues, true);
}

void TEBookEdtControler::DoStringComboBox(int nWidth, int nHeight, const QString &st)
{
    TEBookControler::DoStringComboBox(nWidth, nHeight, st);
    AddCombo(nWidth, nHeight, st, false);
}

void TEBookEdtControler::DoMemo(int nWidth, int nHeight, bool aStretchMode)
{
    TEBookControler::DoMemo(nWidth, nHeight, aStretchMode);
    auto *memo = new TevMemoEdit(Surface());
    memo->setTabChangesFocus(true); // Tab moves on; a memo holds no tab characters
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Memos at most 100 px wide centre their text and show no scroll bars; wider ones always show
    // a vertical bar.
    if (nWidth <= 100) {
        memo->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // The wheel over an unfocused memo scrolls the page; a focused memo scrolls its own text.
    EBookFrame()->LastSheet()->RouteWheel(memo);
    AddEditor(memo, Placement(TEBookOp::Memo, nWidth, nHeight, QString()), false);
}

// --- Values ---

void TEBookEdtControler::ShowValue(QWidget *aEditor, const QString &aValue)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(aEditor)) {
        // A memo is stored as comma text, one field per line. Example: fields "a" and "" join to
        // "a\n", then get a second "\n"; memoLines reads "a\n\n" back as "a" and "", so the value
        // round-trips.
        const QStringList lines = platform::text::SplitCommaText(aValue);
        QString text = lines.join(u'\n');
        // The memo's final line break starts no line: a final empty line needs one more.
        if (!lines.isEmpty() && lines.last().isEmpty())
            text += u'\n';
        memo->setPlainText(text);
    } else if (auto *date = qobject_cast<TevDateEdit *>(aEditor)) {
        // When SetDate reports false the edit is cleared instead.
        if (!date->SetDate(storedDate(aValue)))
            date->Clear();
    } else if (auto *box = qobject_cast<QCheckBox *>(aEditor)) {
        // An empty stored value is passed as a null variant, which the check item shows unticked.
        box->setChecked(RepCheckItem().isChecked(aValue.isEmpty() ? QVariant() : QVariant(aValue)));
    } else if (auto *combo = qobject_cast<QComboBox *>(aEditor)) {
        const int index = combo->findText(aValue);
        // With no matching item the index becomes -1 and the raw value is set as the edit text, so
        // it still shows.
        combo->setCurrentIndex(index);
        if (index < 0)
            combo->setEditText(aValue);
    } else if (auto *line = qobject_cast<QLineEdit *>(aEditor)) {
        line->setText(aValue);
    }
}

void TEBookEdtControler::ReadLoad(const QString &aText)
{
    FDataValue = TEBookPageData(aText);
    // Setting editor values emits their change signals; while FShowing is true EditChange drops
    // them, and Done's destructor resets the flag even when ShowValue throws.
    FShowing = true;
    struct Done {
        bool &showing;
        ~Done() { showing = false; }
    } done{FShowing};
    // Sequence numbers that no control took are skipped.
    for (int seq = 1; seq <= LastSeq(); ++seq) {
        if (QWidget *editor = Control(seq))
            ShowValue(editor, GetData(seq));
    }
}

void TEBookEdtControler::EditChange(QWidget *aEditor)
{
    const int tag = Tag(aEditor);
    // Tag 0 marks an editor without a sequence number.
    if (FShowing || tag <= 0)
        return;
    if (auto *memo = qobject_cast<QPlainTextEdit *>(aEditor))
        SetData(tag, platform::text::JoinCommaText(memoLines(memo)));
    else if (auto *date = qobject_cast<TevDateEdit *>(aEditor))
        SetData(tag, date->IsEmpty() ? QString() : date->format(date->Value()));
    else if (auto *box = qobject_cast<QCheckBox *>(aEditor))
        SetData(tag, RepCheckItem().valueOf(box->isChecked()).toString());
    else if (auto *combo = qobject_cast<QComboBox *>(aEditor))
        SetData(tag, combo->currentText());
    else if (auto *line = qobject_cast<QLineEdit *>(aEditor))
        SetData(tag, line->text());
}

// --- The replacement-date cell ---

void TEBookEdtControler::AttachReplacementDateAction()
{
    // Acts on the control placed last; anything other than a button edit gets no action.
    auto *edit = qobject_cast<TevButtonEdit *>(GetLastControll());
    if (!edit)
        return;
    // The page program is gone when the button is clicked, and the page may be closed while
    // the question is open: the handler holds the editor, weakly, and nothing else.
    QObject::connect(edit, &TevButtonEdit::ButtonClick, edit, [target = QPointer<TevButtonEdit>(edit)] {
        // The dialog runs while other events are handled, so the editor is checked again after it
        // returns.
        if (!target)
            return;
        const TReplacementDateAnswer answer = ExecuteReplacementDateDialog();
        if (target)
            target->setText(ReplacementDateText(target->text(), answer));
    });
}
