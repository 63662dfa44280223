/*
 * A framed group with an optional caption band that holds an expand button and a caption label.
 * Below the band, a content widget packs children with EvGroupLayout. The New* factories create
 * items, subgroups, splitters and buttons inside the content widget, and AddElement registers each
 * with the packing. Whenever items, captions or orientation change, AlignCaptions gives
 * left-captioned items in a vertical group one shared caption width. A caption also turns on a
 * border, an inner margin and a filled background. Collapsing hides only the content, never the
 * band.
 */
#include "library/ui/evlayoutgroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "library/ui/core/evconvert.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/evgrouplayout.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evlook.h"

TevLayoutGroup::TevLayoutGroup(QWidget *parent)
    : QFrame(parent), m_band(new QWidget(this)), m_captionLabel(new QLabel(m_band)),
      m_expandButton(new QToolButton(m_band)), m_content(new QWidget(this)),
      m_packing(new EvGroupLayout(Qt::Vertical, m_content))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_band);
    // Stretch 1 gives all extra height to the content, never to the band.
    outer->addWidget(m_content, 1);

    auto *bandLayout = new QHBoxLayout(m_band);
    bandLayout->setContentsMargins(4, 1, 4, 1);
    bandLayout->addWidget(m_expandButton);
    bandLayout->addWidget(m_captionLabel, 1);
    m_band->setAutoFillBackground(true);
    QPalette bandPalette = m_band->palette();
    // Colours in evlook are converted from BGR before being set on the palette.
    bandPalette.setColor(QPalette::Window, evconvert::colorFromBgr(evlook::kGroupCaptionColor));
    m_band->setPalette(bandPalette);
    m_captionLabel->setFont(evlook::groupCaptionFont());
    m_expandButton->setCheckable(true);
    m_expandButton->setChecked(true);
    m_expandButton->setArrowType(Qt::DownArrow);
    m_expandButton->setAutoRaise(true);
    // The button starts checked and hidden. It appears only after SetAllowExpand(true), and its
    // toggling drives SetExpanded.
    m_expandButton->hide();
    connect(m_expandButton, &QToolButton::toggled, this, [this](bool on) { SetExpanded(on); });

    // The gap between packed children is one more than the look's item offset.
    m_packing->setSpacing(evlook::kItemOffset + 1);
    // The band stays hidden until a caption or an expand button gives it something to show (see
    // updateBand).
    m_band->hide();
}

QString TevLayoutGroup::Caption() const
{
    return m_captionLabel->text();
}

void TevLayoutGroup::SetCaption(const QString &value)
{
    // A non-empty caption also re-shows a group that was hidden; an empty one leaves visibility
    // alone.
    if (isHidden() && !value.isEmpty())
        show();
    m_border = !value.isEmpty();
    m_captionLabel->setText(value);
    const int margin = m_border ? 2 : 0;
    // Captioned groups get a 2-pixel inner margin, a filled background and a 1-pixel outer margin
    // for the border that paintEvent draws.
    m_packing->setContentsMargins(margin, margin, margin, margin);
    m_content->setAutoFillBackground(m_border);
    if (m_border) {
        QPalette p = m_content->palette();
        p.setColor(QPalette::Window, evconvert::colorFromBgr(evlook::kGroupColor));
        m_content->setPalette(p);
    }
    setContentsMargins(m_border ? QMargins(1, 1, 1, 1) : QMargins());
    updateBand();
    update();
}

bool TevLayoutGroup::IsHorizontal() const
{
    return m_packing->orientation() == Qt::Horizontal;
}

void TevLayoutGroup::SetHorizontal(bool horizontal)
{
    m_packing->setOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
    // Caption alignment applies only in vertical groups, so it is redone after every orientation
    // change.
    AlignCaptions();
}

TevLayOutControl *TevLayoutGroup::LayoutControl() const
{
    // Walks up the parent chain, since groups nest inside content widgets of other groups before
    // reaching the control.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *lc = qobject_cast<TevLayOutControl *>(w))
            return lc;
    return nullptr;
}

void TevLayoutGroup::AddElement(QWidget *element, TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz)
{
    // The element must already be a child of m_content, as the factories ensure, because m_packing
    // lays out m_content.
    m_packing->addWidget(element, aVert, aHorz);
    element->show();
    if (auto *item = qobject_cast<TevLayoutItem *>(element)) {
        // A designed width depends on the item's alignment, which exists only now that the item is
        // in the packing.
        item->ApplyDesignedWidth();
        AlignCaptions();
    }
}

static EvGroupLayout *packingOf(const QWidget *w)
{
    // Returns the packing only when the parent's layout is an EvGroupLayout; otherwise the
    // alignment accessors below fall back to defaults.
    return w->parentWidget() ? qobject_cast<EvGroupLayout *>(w->parentWidget()->layout()) : nullptr;
}

TdxLayoutAlignVert TevLayoutGroup::AlignVert() const
{
    auto *l = packingOf(this);
    // A group outside any EvGroupLayout, such as the root inside the scroll area, reports client
    // alignment.
    return l ? l->alignVert(const_cast<TevLayoutGroup *>(this)) : avClient;
}

TdxLayoutAlignHorz TevLayoutGroup::AlignHorz() const
{
    auto *l = packingOf(this);
    return l ? l->alignHorz(const_cast<TevLayoutGroup *>(this)) : ahClient;
}

void TevLayoutGroup::SetAlignment(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz)
{
    if (auto *l = packingOf(this))
        l->setItemAlignment(this, aVert, aHorz);
}

TevLayoutItem *TevLayoutGroup::NewLayoutItem(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                             const QString &aCaption)
{
    // Created in m_content so that AddElement's packing lays it out. The caption is set after it
    // joins, so captionChanged can find this group.
    auto *item = new TevLayoutItem(m_content);
    AddElement(item, aVert, aHorz);
    if (!aCaption.isEmpty())
        item->SetCaption(aCaption);
    return item;
}

TevLayoutItem *TevLayoutGroup::NewControl(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, QWidget *aControl,
                                          const QString &aCaption)
{
    TevLayoutItem *item = NewLayoutItem(aVert, aHorz, aCaption);
    item->SetControl(aControl);
    return item;
}

TevLayoutItem *TevLayoutGroup::NewLayoutCaption(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                const QString &aCaption)
{
    return NewLayoutItem(aVert, aHorz, aCaption);
}

TevLayoutGroup *TevLayoutGroup::NewSubGroup(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption,
                                            bool AllowExpand)
{
    auto *group = new TevLayoutGroup(m_content);
    AddElement(group, aVert, aHorz);
    group->SetCaption(aCaption);
    group->SetAllowExpand(AllowExpand);
    return group;
}

TevLayoutGroup *TevLayoutGroup::NewSubHoriGroup(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                                const QString &aCaption, bool AllowExpand)
{
    TevLayoutGroup *group = NewSubGroup(aVert, aHorz, aCaption, AllowExpand);
    group->SetHorizontal(true);
    return group;
}

TevSplitterItem *TevLayoutGroup::NewSpliterItem()
{
    auto *bar = new TevSplitterItem(IsHorizontal() ? Qt::Horizontal : Qt::Vertical, m_content);
    // In a row the bar spans the height and sits left; in a column it spans the width and sits on
    // top. Its 7-pixel size comes from the bar itself.
    AddElement(bar, IsHorizontal() ? avClient : avTop, IsHorizontal() ? ahLeft : ahClient);
    return bar;
}

TevButton *TevLayoutGroup::NewButton(TevAction *aAction, TdxLayoutAlignHorz aHorz, TdxLayoutAlignVert aVert)
{
    // When captionAnsiWidth returns 4, 4*8+10 gives 42, and the larger of that and
    // kDefaultButtonWidth is used.
    const int w = evconvert::captionAnsiWidth(aAction ? aAction->text() : QString());
    auto *button = new TevButton(m_content);
    button->setFixedHeight(evlook::kDefaultButtonHeight);
    // The width is stored before the button has a layout item; NewControl's SetControl applies it
    // once the item exists.
    setDesignedWidth(button, qMax(evlook::kDefaultButtonWidth, w * 8 + 10));
    button->SetAction(aAction);
    button->LayoutItem = NewControl(aVert, aHorz, button, QString());
    return button;
}

void TevLayoutGroup::SetAllowExpand(bool allow)
{
    m_expandButton->setVisible(allow);
    updateBand();
}

bool TevLayoutGroup::AllowExpand() const
{
    // isHidden reflects an explicit hide, so the answer holds even while the group itself is not
    // shown.
    return !m_expandButton->isHidden();
}

void TevLayoutGroup::Show32ExpandButton(bool IsExpand)
{
    // The button gets a fixed 32-by-32 size, is made visible, and the expanded state is set in the
    // same call.
    m_expandButton->setFixedSize(32, 32);
    SetAllowExpand(true);
    SetExpanded(IsExpand);
}

bool TevLayoutGroup::Expanded() const
{
    return !m_content->isHidden();
}

void TevLayoutGroup::SetExpanded(bool expanded)
{
    m_content->setVisible(expanded);
    // When called from the toggled signal the state already matches, and setChecked emits nothing
    // for an unchanged state, so the call does not loop.
    m_expandButton->setChecked(expanded);
    m_expandButton->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
}

void TevLayoutGroup::AlignCaptions()
{
    QList<TevLayoutItem *> items;
    // Only TevLayoutItem children take part. Subgroups, splitters and non-widget entries give null
    // from the cast and are skipped.
    for (int i = 0; i < m_packing->count(); ++i)
        if (auto *item = qobject_cast<TevLayoutItem *>(m_packing->itemAt(i)->widget()))
            items.append(item);
    int common = 0;
    const bool vertical = !IsHorizontal();
    for (TevLayoutItem *item : items)
        if (vertical && item->AutoAligned() && item->CaptionLayoutValue() == clLeft)
            common = qMax(common, item->NaturalCaptionWidth());
    for (TevLayoutItem *item : items) {
        const bool aligned = vertical && item->AutoAligned() && item->CaptionLayoutValue() == clLeft;
        // Aligned items with a caption get the shared width as their minimum; every other item is
        // reset to 0.
        item->SetCaptionWidth(aligned && !item->Caption().isEmpty() ? common : 0);
    }
}

void TevLayoutGroup::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!m_border)
        return;
    QPainter p(this);
    // The border is the caption colour darkened by 30%, drawn one pixel inside the widget's edge.
    p.setPen(evconvert::colorFromBgr(evlook::kGroupCaptionColor).darker(130));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TevLayoutGroup::updateBand()
{
    // The band shows while there is a caption or an expand button, and hides when neither remains.
    m_band->setVisible(m_border || AllowExpand());
}
