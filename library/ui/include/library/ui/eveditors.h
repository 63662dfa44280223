#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "library/ui/evtypes.h"

// Editors made by the group factories. Each knows the item that holds it (callers hide, enable or
// align the item through it).
//
// Convention for data-aware editors: the factory that binds an editor to a field sets the dynamic
// property kFieldNameProperty to the field name (and the object name to "ed" + field name), so that
// code and tests can find an editor by its field. An editor that buffers its value until it is
// posted implements EvPostable; dialogs post it when Enter moves on.
inline constexpr const char *kFieldNameProperty = "evFieldName";

class EvPostable
{
public:
    virtual ~EvPostable() = default;
    // Writes an edited value to its field; does nothing when unmodified. False when the field
    // refused the typed text (the refusal has been shown and the text stays in the editor).
    virtual bool PostEditValue() = 0;
};

// Posts the text a user is still typing: the data-aware editor that holds the focus (or that
// the focused widget is part of) writes its value into its field, as it does when it loses the
// focus. Every step that asks whether there are changes, stores or files runs this first
// (actions before they execute, case windows before a tab or the window closes). False when the
// text was refused: the step stops, and the editor keeps the text and the focus.
bool PostFocusedEditor();
// Every data-aware editor below root posts its text, the one the user has left included (its
// refusal was shown then; it is shown again). False when any text was refused.
bool PostEditors(QWidget *root);

// Marks an editor as bound to a field (see kFieldNameProperty).
void markFieldEditor(QWidget *editor, const QString &fieldName);

class TevTextEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    TevLayoutItem *LayoutItem = nullptr;
};

class TevMemoEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
    TevLayoutItem *LayoutItem = nullptr;
    // However little room its layout leaves it, the memo shows `lines` lines of its font.
    void ShowLinesAtLeast(int lines);
    // However much room its layout has, the memo takes no more than `lines` lines of its font
    // (a longer text scrolls): the rest goes to its neighbours.
    void ShowLinesAtMost(int lines);

private:
    int HeightOfLines(int lines);
};

class TevLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    TevLayoutItem *LayoutItem = nullptr;
    void SetTextColor(const QColor &color);
    // A label of automatic size keeps its text on one line where it has the room and wraps it
    // where its group is narrower (a vertical group gives it the height it then needs).
    void SetWrapsWhenNarrow(bool on);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool m_wrapsWhenNarrow = false;
};

class TevCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    TevLayoutItem *LayoutItem = nullptr;
};
