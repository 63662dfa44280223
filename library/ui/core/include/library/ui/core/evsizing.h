#pragma once

#include <QString>
#include <QStringList>

// The fixed width rules of the editor factories, in pixels of the standard look. Widths from a
// field use its display width (characters); widths from a caption use either its code-page-950
// byte count ("ANSI width") or its character count, as each rule says. A Chinese character is
// two bytes but one character, so the two measures differ for Chinese text.
namespace evsizing {

enum TimeFormat : int { HourMinSec, HourMin, Hour };

// Text edits, static texts and memos: n characters wide plus the inner margins.
constexpr int textEdit(int n)
{
    return n * 8 + 6;
}
// Editors with a button (spin, combo, button edit, lookup): room for the button too.
constexpr int buttonEdit(int n)
{
    return n * 8 + 26;
}
constexpr int kDateEdit = 106;
constexpr int timeEdit(TimeFormat f)
{
    return f == HourMinSec ? 90 : f == HourMin ? 66 : 42;
}
// Data-aware time and date-time edits are measured with WidthForChars.
constexpr int widthForChars(int n)
{
    return n * 8 + 26;
}
constexpr int dbTimeEdit(TimeFormat f)
{
    return widthForChars(f == HourMin ? 5 : 8);
}
constexpr int dbDateTimeEdit(TimeFormat f)
{
    return widthForChars(f == HourMin ? 17 : 20);
}
// A data-aware label shows one character more than the field's display width.
constexpr int dbLabel(int displayWidth)
{
    return widthForChars(displayWidth + 1);
}
constexpr int kListViewWidth = 500;
constexpr int kListViewHeight = 200;

// Check boxes captioned by a text measured in code-page-950 bytes (NewCheckBox).
int checkBoxByBytes(const QString &caption);
// Check boxes captioned by a text measured in characters (NewDBCheckBox, NewKeyCheckBox,
// NewTempCheckBox).
int checkBoxByChars(const QString &caption);
// Static label of a text (NewStaticLabel).
int staticLabel(const QString &text);
// Check combo over item descriptions: 8 per byte of every description, 8 per item, 16 for the
// button; never wider than 300.
int checkCombo(const QStringList &descriptions);
constexpr int kCheckComboMax = 300;

// Lookup list column: the larger of the field's display width and twice its label's character
// count, plus 2, times 8.
int lookupColumn(int displayWidth, const QString &displayLabel);

} // namespace evsizing
