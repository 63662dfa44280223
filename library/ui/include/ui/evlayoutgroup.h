#pragma once

#include <QFrame>
#include <QStringList>

#include "ui/evtypes.h"

class QLabel;
class QToolButton;
class EvGroupLayout;
class TevLabel;
class TevTextEdit;
class TevMemoEdit;
class TevCheckBox;
class TevSplitterItem;

// A group of items and sub-groups, packed vertically or horizontally (see EvGroupLayout).
// A group with a caption shows a caption band and a border; an empty caption shows neither.
class TevLayoutGroup : public QFrame
{
    Q_OBJECT
public:
    explicit TevLayoutGroup(QWidget *parent = nullptr);

    QString Caption() const;
    // Caption rule: a non-empty caption shows the border and unhides a hidden group;
    // an empty caption hides the border and leaves the group as it is.
    void SetCaption(const QString &value);
    bool HasBorder() const { return m_border; }

    bool IsHorizontal() const;
    void SetHorizontal(bool horizontal);

    // The layout control this group belongs to (nullptr while not placed).
    TevLayOutControl *LayoutControl() const;
    EvGroupLayout *Packing() const { return m_packing; }
    QWidget *Content() const { return m_content; }

    // Places any widget in this group with the two alignments; the group becomes its parent.
    void AddElement(QWidget *element, TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz);
    TdxLayoutAlignVert AlignVert() const;
    TdxLayoutAlignHorz AlignHorz() const;
    void SetAlignment(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz);

    TevLayoutItem *NewLayoutItem(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption);
    TevLayoutItem *NewControl(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, QWidget *aControl,
                              const QString &aCaption);
    TevLayoutItem *NewLayoutCaption(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption);
    TevLayoutGroup *NewSubGroup(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                bool AllowExpand = false);
    TevLayoutGroup *NewSubHoriGroup(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                    bool AllowExpand = false);
    TevSplitterItem *NewSpliterItem();
    TevButton *NewButton(TevAction *aAction, TdxLayoutAlignHorz aHorz, TdxLayoutAlignVert aVert);
    TevPageControl *NewPageControl(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz);

    // Unbound editors and labels (more editor factories live beside these).
    TevTextEdit *NewTextEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                             int nWidth = 0);
    TevMemoEdit *NewMemoEdit(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption);
    TevLabel *NewLabel(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption, int nWidth = 0,
                       int nHeight = 0);
    TevLabel *NewLabelBlue(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                           int nWidth = 0, int nHeight = 0);
    TevLabel *NewLabelRed(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                          int nWidth = 0, int nHeight = 0);
    TevCheckBox *NewCheckBox(const QString &aCaption, TdxLayoutAlignHorz aHorz, TdxLayoutAlignVert aVert);

    // Expand button: shown by AllowExpand or Show32ExpandButton; collapsing hides the content.
    void SetAllowExpand(bool allow);
    bool AllowExpand() const;
    void Show32ExpandButton(bool IsExpand);
    bool Expanded() const;
    void SetExpanded(bool expanded);

    // Gives the left captions of the items of a vertical group one common width.
    void AlignCaptions();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateBand();

    QWidget *m_band;
    QLabel *m_captionLabel;
    QToolButton *m_expandButton;
    QWidget *m_content;
    EvGroupLayout *m_packing;
    bool m_border = false;
};
