/*
 * Holds helpers that make editors implementing EvPostable give up their typed text, and helpers
 * that tag a widget with its field name. It also holds TevLayoutGroup factories for labels, text
 * and memo editors and check boxes. Each factory creates the widget on the group's Content(),
 * sizes it in 8-pixel character units, registers it through NewControl and keeps the returned item
 * in the widget's LayoutItem. TevLabel adds text colour and an optional one-line size hint that
 * wraps only when squeezed, and TevMemoEdit sizes itself by lines.
 */
#include "library/ui/eveditors.h"

#include <QApplication>

#include <algorithm>

#include "library/ui/core/evconvert.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evlook.h"

bool PostFocusedEditor()
{
    // Walks from the application's focus widget up to its window. The first EvPostable found posts
    // and its result is returned; with no focus, or none before the window, the answer is true.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto *editor = dynamic_cast<EvPostable *>(w))
            return editor->PostEditValue();
        if (w->isWindow())
            return true;
    }
    return true;
}

bool PostEditors(QWidget *root)
{
    bool taken = true;
    // Every descendant EvPostable is asked. PostEditValue stands before the &&, so a refusal does
    // not stop the rest from posting, and the result is false if any refused.
    for (QWidget *child : root->findChildren<QWidget *>())
        if (auto *editor = dynamic_cast<EvPostable *>(child))
            taken = editor->PostEditValue() && taken;
    return taken;
}

void markFieldEditor(QWidget *editor, const QString &fieldName)
{
    editor->setProperty(kFieldNameProperty, fieldName);
    // The object name is "ed" plus the field name, e.g. "edX" for field X.
    editor->setObjectName(QStringLiteral("ed") + fieldName);
}

void TevLabel::SetTextColor(const QColor &color)
{
    QPalette p = palette();
    // Labels paint their text with the WindowText role.
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void TevLabel::SetWrapsWhenNarrow(bool on)
{
    m_wrapsWhenNarrow = on;
    setWordWrap(on);
    updateGeometry();
}

QSize TevLabel::sizeHint() const
{
    if (!m_wrapsWhenNarrow)
        return QLabel::sizeHint();
    // The one-line size: the label wraps only when given less.
    const QRect line = fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX / 2, QWIDGETSIZE_MAX / 2),
                                                  int(alignment()) | Qt::TextExpandTabs, text());
    const QMargins m = contentsMargins();
    return line.size() + QSize(m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin());
}

QSize TevLabel::minimumSizeHint() const
{
    if (!m_wrapsWhenNarrow)
        return QLabel::minimumSizeHint();
    // Never narrower than a few characters, never shorter than one line.
    const QSize line = sizeHint();
    // The width is the smaller of the one-line width and six ideograph advances, and the height is
    // one line plus margins, so a label shorter than six such characters never wraps.
    return QSize(qMin(line.width(), fontMetrics().horizontalAdvance(QChar(0x4E00)) * 6),
                 fontMetrics().height() + contentsMargins().top() + contentsMargins().bottom() + 2 * margin());
}

TevTextEdit *TevLayoutGroup::NewTextEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                         int nWidth)
{
    auto *edit = new TevTextEdit(Content());
    // nWidth is in character units, 8 pixels each plus 6: 10 gives 86. Zero or less leaves the
    // width to the layout.
    if (nWidth > 0)
        setDesignedWidth(edit, nWidth * 8 + 6);
    edit->setFixedHeight(evlook::StandardItemHeight);
    edit->LayoutItem = NewControl(aVert, aHorz, edit, aCaption);
    return edit;
}

int TevMemoEdit::HeightOfLines(int lines)
{
    // Polished first, so the font and margins used are final.
    ensurePolished();
    // Lines times line spacing, plus the document margin at the top and bottom, plus the contents
    // margins.
    const int text = lines * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin());
    const QMargins margins = contentsMargins();
    return text + margins.top() + margins.bottom();
}

void TevMemoEdit::ShowLinesAtLeast(int lines)
{
    setMinimumHeight(HeightOfLines(lines));
}

void TevMemoEdit::ShowLinesAtMost(int lines)
{
    // The maximum never falls below the minimum, so a later at-most cannot undo an at-least.
    setMaximumHeight(std::max(HeightOfLines(lines), minimumHeight()));
}

TevMemoEdit *TevLayoutGroup::NewMemoEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption)
{
    // A captioned memo stands alone, filling a captioned sub-group.
    TevLayoutGroup *host = aCaption.isEmpty() ? this : NewSubGroup(aVert, aHorz, aCaption, false);
    auto *memo = new TevMemoEdit(host->Content());
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(false);
    memo->setMinimumSize(40, evlook::StandardItemHeight);
    if (aCaption.isEmpty())
        memo->LayoutItem = host->NewControl(aVert, aHorz, memo, QString());
    else
        memo->LayoutItem = host->NewControl(avClient, ahClient, memo, QString());
    return memo;
}

namespace {

TevLabel *makeLabel(TevLayoutGroup *group, TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                    int nWidth, int nHeight)
{
    auto *label = new TevLabel(aCaption, group->Content());
    label->setAttribute(Qt::WA_TranslucentBackground);
    if (nWidth > 0)
        setDesignedWidth(label, nWidth * 8 + 6);
    else if (aHorz == ahClient)
        label->setMinimumWidth(0);
    if (nHeight != 0)
        label->setFixedHeight(nHeight);
    else if (nWidth <= 0 && aHorz != ahClient)
        label->SetWrapsWhenNarrow(true);
    label->LayoutItem = group->NewControl(aVert, aHorz, label, QString());
    return label;
}

} // namespace

TevLabel *TevLayoutGroup::NewLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                   int nWidth, int nHeight)
{
    return makeLabel(this, aVert, aHorz, aCaption, nWidth, nHeight);
}

TevLabel *TevLayoutGroup::NewLabelBlue(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                       int nWidth, int nHeight)
{
    TevLabel *label = makeLabel(this, aVert, aHorz, aCaption, nWidth, nHeight);
    label->SetTextColor(evconvert::colorFromBgr(evlook::kBlueText));
    return label;
}

TevLabel *TevLayoutGroup::NewLabelRed(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                      int nWidth, int nHeight)
{
    TevLabel *label = makeLabel(this, aVert, aHorz, aCaption, nWidth, nHeight);
    label->SetTextColor(evconvert::colorFromBgr(evlook::kRedText));
    return label;
}

TevCheckBox *TevLayoutGroup::NewCheckBox(const QString &aCaption, TdxLayoutAlignHorz aHorz, TdxLayoutAlignVert aVert)
{
    auto *box = new TevCheckBox(aCaption, Content());
    // Width is the caption's ansiWidth times 8 plus 26 pixels, e.g. 4 gives 58.
    setDesignedWidth(box, evconvert::ansiWidth(aCaption) * 8 + 26);
    box->LayoutItem = NewControl(aVert, aHorz, box, QString());
    return box;
}
