#pragma once

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include "library/ui/evtypes.h"

class QLabel;
class QBoxLayout;

// The width a factory designed for a control. The control keeps it exactly unless its item is
// client-aligned horizontally; then it stretches with the item.
void setDesignedWidth(QWidget *control, int width);
int designedWidth(const QWidget *control); // -1 when none
// Where a row does not fit the screen: a combo box's designed width narrowed to what its longest
// item needs with the combo's font and style, never widened.
void narrowToLongestItem(class QComboBox *combo);
// Where our fonts are wider than the designed width allows: widened to what its longest item
// needs, never narrowed.
void widenToLongestItem(class QComboBox *combo);
// A label that only shows a value: its designed width narrowed to what its text needs with its
// font, never widened, so that a row of values fits where the designed widths would not.
void narrowToText(QLabel *label);

// One control with its caption. The caption stands left, top, right or bottom of the control;
// items with a left caption in a vertical group share one caption width unless told otherwise.
class TevLayoutItem : public QWidget
{
    Q_OBJECT
public:
    explicit TevLayoutItem(QWidget *parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString &caption);
    TdxCaptionLayout CaptionLayoutValue() const { return m_layout; }
    QWidget *Control() const { return m_control; }
    void SetControl(QWidget *control);
    TevLayoutGroup *ParentGroup() const;

    void CaptionAlignHorz(const QString &aCaption, TdxLayoutAlignHorz aAlignHoz);
    void CaptionLayout(const QString &aCaption, TdxCaptionLayout aLayout);
    void Layout(TdxCaptionLayout aLayout);

    TdxLayoutAlignHorz AlignHorz() const;
    TdxLayoutAlignVert AlignVert() const;
    void SetAlignHorz(TdxLayoutAlignHorz horz);
    void SetAlignVert(TdxLayoutAlignVert vert);

    // Alignment of the caption text inside its own area.
    void SetCaptionTextAlignment(Qt::Alignment alignment);
    // Takes part in the equal caption width of a vertical group (on by default).
    bool AutoAligned() const { return m_autoAligned; }
    void SetAutoAligned(bool on);

    QLabel *CaptionLabel() const { return m_caption; }
    // Width of the caption as it would be shown alone; the group widens it to the common width.
    int NaturalCaptionWidth() const;
    void SetCaptionWidth(int width);
    // Applies the control's designed width for the item's current alignment.
    void ApplyDesignedWidth();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void captionChanged();

    QLabel *m_caption;
    QPointer<QWidget> m_control;
    QBoxLayout *m_box;
    TdxCaptionLayout m_layout = clLeft;
    bool m_autoAligned = true;
    bool m_bordered = false; // the item draws the control's border in the look's colour
};

// A bar between two items of a group, 7 pixels thick, spanning the group across its axis;
// dragging it resizes the item before it.
class TevSplitterItem : public QFrame
{
    Q_OBJECT
public:
    explicit TevSplitterItem(Qt::Orientation groupOrientation, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<QWidget> m_target;
    int m_startExtent = 0;
    int m_startPos = 0;
};
