/*
 * Wraps one control with an optional caption in a box layout. The caption can sit left, right,
 * above or below, according to the caption layout. A control's designed width is kept as a dynamic
 * property: client-aligned items stretch the control, others fix its width to it. Helpers narrow
 * or widen that width for combo boxes and labels. Text editors lose their own frame, and the item
 * paints a thin border around them instead. TevSplitterItem is a 7-pixel bar that, when dragged,
 * sets the packing extent of the nearest visible widget before it.
 */
#include "library/ui/evlayoutitem.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "library/ui/core/evconvert.h"
#include "library/ui/evgrouplayout.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlook.h"

// A dynamic property holds the width, so any QWidget can carry one without a subclass.
static const char *const kDesignedWidth = "evDesignedWidth";

// Inside a TevLayoutItem the item decides whether the width is fixed or freed. A control outside
// one gets the width fixed at once.
void setDesignedWidth(QWidget *control, int width)
{
    control->setProperty(kDesignedWidth, width);
    if (auto *item = qobject_cast<TevLayoutItem *>(control->parentWidget()))
        item->ApplyDesignedWidth();
    else
        control->setFixedWidth(width);
}

namespace {

// The width a combo box needs to show its longest item whole.
int widthForLongestItem(QComboBox *combo)
{
    int text = 0;
    for (int i = 0; i < combo->count(); ++i)
        text = qMax(text, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    // An editable combo's line edit keeps a margin of 2 pixels each side of its text.
    const int room = text + (combo->isEditable() ? 4 : 0) + 2;
    // The style adds the arrow, frame and padding around the text room; only the resulting width
    // is used.
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(room, combo->height()), combo).width();
}

} // namespace

void narrowToLongestItem(QComboBox *combo)
{
    const int need = widthForLongestItem(combo);
    const int designed = designedWidth(combo);
    // Narrowing only ever lowers the width, unless none was set yet (-1), in which case the need
    // is taken as is.
    if (designed < 0 || need < designed)
        setDesignedWidth(combo, need);
}

void widenToLongestItem(QComboBox *combo)
{
    const int need = widthForLongestItem(combo);
    // An unset width reads -1, so any positive need sets it; otherwise the width only grows.
    if (need > designedWidth(combo))
        setDesignedWidth(combo, need);
}

void narrowToText(QLabel *label)
{
    const QMargins m = label->contentsMargins();
    // The text's advance plus contents margins, the frame margin on both sides, a non-negative
    // indent on both sides, and 4 pixels of slack.
    const int need = label->fontMetrics().horizontalAdvance(label->text()) + m.left() + m.right()
                     + 2 * label->margin() + 2 * qMax(label->indent(), 0) + 4;
    const int designed = designedWidth(label);
    if (designed < 0 || need < designed)
        setDesignedWidth(label, need);
}

int designedWidth(const QWidget *control)
{
    bool ok = false;
    const int width = control ? control->property(kDesignedWidth).toInt(&ok) : 0;
    // A null control, a missing property or one that does not convert to int all give -1.
    return ok ? width : -1;
}

// Text editors lose their own frame; the item draws the look's thin blue border around them.
// A control marked "evBorderless" (static texts) shows no border at all.
static bool takeOverFrame(QWidget *control)
{
    const bool borderless = control->property("evBorderless").toBool();
    // A borderless QFrame loses its own frame as well, whatever its type.
    if (borderless && qobject_cast<QFrame *>(control))
        static_cast<QFrame *>(control)->setFrameShape(QFrame::NoFrame);
    // Line edits lose their frame whether borderless or not; the item draws the border only when
    // they are not borderless.
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        line->setFrame(false);
        return !borderless;
    }
    if (borderless)
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        line->setFrame(false);
        return true;
    }
    // Spin boxes and text editors give up their own frame for the item's border. Any other control
    // keeps its frame and gets no border.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(control)) {
        spin->setFrame(false);
        return true;
    }
    if (qobject_cast<QPlainTextEdit *>(control) || qobject_cast<QTextEdit *>(control)) {
        static_cast<QFrame *>(control)->setFrameShape(QFrame::NoFrame);
        return true;
    }
    return false;
}

TevLayoutItem::TevLayoutItem(QWidget *parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_box(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_box->setContentsMargins(evlook::kControlOffsetHorz, evlook::kControlOffsetVert, evlook::kControlOffsetHorz,
                              evlook::kControlOffsetVert);
    // A 4-pixel gap sits between the caption and the control.
    m_box->setSpacing(4);
    m_caption->setFont(evlook::itemCaptionFont());
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The caption keeps its width; extra room goes to the control.
    m_caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_caption->hide();
    // Builds the box with only the caption, which stays hidden until a caption text arrives.
    rebuild();
}

QString TevLayoutItem::Caption() const
{
    return m_caption->text();
}

void TevLayoutItem::SetCaption(const QString &caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
    // The parent group re-runs AlignCaptions, since an empty or changed caption alters the shared
    // width.
    captionChanged();
}

void TevLayoutItem::SetControl(QWidget *control)
{
    if (m_control == control)
        return;
    // The previous control leaves the box but is not deleted; it stays a child of this item.
    if (m_control)
        m_box->removeWidget(m_control);
    m_control = control;
    // Whether the item paints a border is decided once, as the control comes in.
    m_bordered = control && takeOverFrame(control);
    if (control) {
        control->setParent(this);
        control->show();
        // A focusable control becomes the caption's buddy, so the caption's mnemonic moves focus
        // to it.
        if (control->focusPolicy() != Qt::NoFocus)
            m_caption->setBuddy(control);
    }
    rebuild();
    // Applied after rebuild, so the width takes effect on the control once it sits in the box.
    ApplyDesignedWidth();
}

void TevLayoutItem::ApplyDesignedWidth()
{
    // A null control or one without a designed width gives -1, and nothing changes.
    const int width = designedWidth(m_control);
    if (width < 0)
        return;
    // A client-aligned item lets the control fill the item. Otherwise the designed width becomes
    // the control's fixed width.
    if (AlignHorz() == ahClient) {
        m_control->setMinimumWidth(0);
        m_control->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_control->setFixedWidth(width);
    }
}

TevLayoutGroup *TevLayoutItem::ParentGroup() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *g = qobject_cast<TevLayoutGroup *>(w))
            return g;
    return nullptr;
}

void TevLayoutItem::CaptionAlignHorz(const QString &aCaption, TdxLayoutAlignHorz aAlignHoz)
{
    SetCaption(aCaption);
    SetAlignHorz(aAlignHoz);
}

void TevLayoutItem::CaptionLayout(const QString &aCaption, TdxCaptionLayout aLayout)
{
    SetCaption(aCaption);
    Layout(aLayout);
}

void TevLayoutItem::Layout(TdxCaptionLayout aLayout)
{
    m_layout = aLayout;
    rebuild();
    captionChanged();
}

static EvGroupLayout *parentPacking(const QWidget *w)
{
    return w->parentWidget() ? qobject_cast<EvGroupLayout *>(w->parentWidget()->layout()) : nullptr;
}

TdxLayoutAlignHorz TevLayoutItem::AlignHorz() const
{
    auto *l = parentPacking(this);
    return l ? l->alignHorz(const_cast<TevLayoutItem *>(this)) : ahLeft;
}

TdxLayoutAlignVert TevLayoutItem::AlignVert() const
{
    auto *l = parentPacking(this);
    return l ? l->alignVert(const_cast<TevLayoutItem *>(this)) : avTop;
}

void TevLayoutItem::SetAlignHorz(TdxLayoutAlignHorz horz)
{
    if (auto *l = parentPacking(this))
        l->setItemAlignment(this, l->alignVert(this), horz);
    ApplyDesignedWidth();
}

void TevLayoutItem::SetAlignVert(TdxLayoutAlignVert vert)
{
    if (auto *l = parentPacking(this))
        l->setItemAlignment(this, vert, l->alignHorz(this));
}

void TevLayoutItem::SetCaptionTextAlignment(Qt::Alignment alignment)
{
    m_caption->setAlignment(alignment);
}

void TevLayoutItem::SetAutoAligned(bool on)
{
    m_autoAligned = on;
    // Turning auto-alignment off drops any shared width the group had imposed on the caption.
    if (!on)
        m_caption->setMinimumWidth(0);
    captionChanged();
}

int TevLayoutItem::NaturalCaptionWidth() const
{
    if (Caption().isEmpty())
        return 0;
    // Mnemonic ampersands are stripped before measuring, and 2 pixels are added. AlignCaptions
    // compares these widths.
    return m_caption->fontMetrics().horizontalAdvance(m_caption->text().remove(QLatin1Char('&'))) + 2;
}

void TevLayoutItem::SetCaptionWidth(int width)
{
    // A minimum rather than a fixed width, so a caption wider than the shared width is not
    // clipped.
    m_caption->setMinimumWidth(width);
}

void TevLayoutItem::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The border is drawn only while a framed control is present and not hidden.
    if (!m_bordered || !m_control || m_control->isHidden())
        return;
    QPainter p(this);
    p.setPen(evconvert::colorFromBgr(evlook::kControlBorderColor));
    // Shifting the top-left out by one puts the 1-pixel pen line just outside the control on the
    // left and top.
    p.drawRect(m_control->geometry().adjusted(-1, -1, 0, 0));
}

void TevLayoutItem::rebuild()
{
    // Deleting the layout items leaves the caption and control widgets alive; they are re-added
    // below.
    while (m_box->count())
        delete m_box->takeAt(0);
    const bool horizontal = m_layout == clLeft || m_layout == clRight;
    m_box->setDirection(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Beside the control the caption keeps a fixed width; above or below it, it may widen.
    m_caption->setSizePolicy(horizontal ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Preferred);
    const bool captionFirst = m_layout == clLeft || m_layout == clTop;
    if (captionFirst)
        m_box->addWidget(m_caption);
    if (m_control)
        m_box->addWidget(m_control, 1);
    if (!captionFirst)
        m_box->addWidget(m_caption);
}

void TevLayoutItem::captionChanged()
{
    // Only items inside a TevLayoutGroup realign; a free-standing item does nothing.
    if (auto *g = ParentGroup())
        g->AlignCaptions();
}

TevSplitterItem::TevSplitterItem(Qt::Orientation groupOrientation, QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    // 7 pixels along the group's axis; across it the bar spans the whole group.
    if (groupOrientation == Qt::Horizontal) {
        setFixedWidth(7);
        setMinimumHeight(7);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setCursor(Qt::SplitHCursor);
    } else {
        setFixedHeight(7);
        setMinimumWidth(7);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::SplitVCursor);
    }
}

QSize TevSplitterItem::sizeHint() const
{
    // The hint is 7 in both directions; the fixed size on the group's axis and the expanding
    // policy across it decide the real size.
    return {7, 7};
}

void TevSplitterItem::mousePressEvent(QMouseEvent *event)
{
    auto *l = parentPacking(this);
    // Clearing first means a right-button press, or one outside a packing, leaves no drag active.
    m_target = nullptr;
    if (!l || event->button() != Qt::LeftButton)
        return;
    // The item just before the bar in packing order is the one the bar resizes.
    for (int i = l->indexOfWidget(this) - 1; i >= 0; --i) {
        QWidget *w = l->itemAt(i)->widget();
        if (w && !w->isHidden()) {
            m_target = w;
            break;
        }
    }
    if (!m_target)
        return;
    const bool horizontal = l->orientation() == Qt::Horizontal;
    // The drag is measured from the target's current size and the cursor's global position on the
    // packing axis.
    m_startExtent = horizontal ? m_target->width() : m_target->height();
    m_startPos = horizontal ? event->globalPosition().toPoint().x() : event->globalPosition().toPoint().y();
}

void TevSplitterItem::mouseMoveEvent(QMouseEvent *event)
{
    auto *l = parentPacking(this);
    if (!l || !m_target)
        return;
    const bool horizontal = l->orientation() == Qt::Horizontal;
    const int pos = horizontal ? event->globalPosition().toPoint().x() : event->globalPosition().toPoint().y();
    // Pressed with the target at 120 and the cursor at 300, a move to 280 sets the extent to 100.
    // The extent never goes below 0, and designedAlong still raises it to the target's minimum.
    l->setExtent(m_target, qMax(0, m_startExtent + pos - m_startPos));
}

void TevSplitterItem::mouseReleaseEvent(QMouseEvent *)
{
    // Without a target, later moves do nothing until the next left press.
    m_target = nullptr;
}
