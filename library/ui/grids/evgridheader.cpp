/*
 * Implements a horizontal header that uses a strip at the right edge of each section as a filter
 * button. paintSection draws the normal section first, then a down arrow in that strip. Whether
 * the arrow appears depends on the room the caption leaves (CaptionWidth), on isFiltered, and on
 * m_hovered, which mouseMoveEvent and leaveEvent keep up to date. A left press in the strip emits
 * filterRequested instead of reaching the base header, and m_pressedOnButton makes the release
 * that follows it be swallowed too.
 */
#include "evgridheader.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace {
constexpr int kButtonWidth = 14;
}

EvGridHeader::EvGridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSortIndicatorShown(true);
    setSortIndicator(-1, Qt::AscendingOrder);
    setHighlightSections(false);
    setMouseTracking(true);
}

QRect EvGridHeader::buttonIn(const QRect &section) const
{
    // The strip is kButtonWidth pixels wide and ends on the section's last pixel: a section at x
    // 100 with width 80 (right edge 179) gets a strip from 166 to 179.
    return QRect(section.right() - kButtonWidth + 1, section.top(), kButtonWidth, section.height());
}

QRect EvGridHeader::FilterButtonRect(int logicalIndex) const
{
    if (isSectionHidden(logicalIndex))
        return {};
    // The rect is built from the section's viewport position, so it follows moved and scrolled
    // sections; a hidden section gets an empty rect, which contains no point.
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return buttonIn(section);
}

int EvGridHeader::CaptionWidth(int logicalIndex) const
{
    if (!model() || logicalIndex < 0 || logicalIndex >= model()->columnCount(rootIndex()))
        return 0;
    const QString caption = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    if (caption.isEmpty())
        return 0;
    const QVariant fontData = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    const QFont font = fontData.canConvert<QFont>() ? qvariant_cast<QFont>(fontData) : this->font();
    // Measuring with no flags takes every line of a multi-line caption and uses the widest one.
    const int text = QFontMetrics(font).size(0, caption).width();
    // What the style keeps around a section's label (margins, or a style sheet's border and
    // padding), measured on a section of some width.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.text = caption;
    option.textAlignment = defaultAlignment();
    option.sortIndicator = QStyleOptionHeader::None;
    constexpr int kSample = 400;
    // The sample is at least one text line plus 8 pixels tall, so the style gets a rect it can lay
    // a label out in even before the header has a height.
    option.rect = QRect(0, 0, kSample, std::max(height(), QFontMetrics(font).height() + 8));
    const int label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width();
    // The margins are whatever the style leaves out of the sample: a 388-pixel label on the
    // 400-pixel sample gives 12. A label width outside 1..400 counts as no margins.
    const int margins = label > 0 && label <= kSample ? kSample - label : 0;
    return text + margins;
}

void EvGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QRect button = buttonIn(rect);
    const bool filtered = isFiltered && isFiltered(logicalIndex);
    QHeaderView::paintSection(painter, rect, logicalIndex);
    // The caption is centred: the arrow shows where it stays clear of the caption, and in a
    // section only wide enough for its caption while the mouse is over it or the column is
    // filtered.
    const int caption = CaptionWidth(logicalIndex);
    // Clear means there is room for a button's width on both sides of the centred caption: a
    // caption 60 pixels wide needs a section of 88.
    const bool clear = caption == 0 || rect.width() >= caption + 2 * kButtonWidth;
    if (!clear && !filtered && logicalIndex != m_hovered)
        return;
    QStyleOption option;
    option.initFrom(this);
    // A 9×7 rectangle centred on the strip, in which the style draws the arrow.
    option.rect = QRect(button.center().x() - 4, button.center().y() - 3, 9, 7);
    // The highlight colours are set on the option rather than on the painter, so they still apply
    // to the arrow after the restore; only the light fill behind it is drawn inside the save and
    // restore.
    if (filtered) {
        painter->save();
        option.palette.setColor(QPalette::ButtonText, palette().color(QPalette::Highlight));
        option.palette.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
        painter->fillRect(button.adjusted(1, 2, -1, -2), palette().color(QPalette::Highlight).lighter(170));
        painter->restore();
    }
    painter->save();
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, painter, this);
    painter->restore();
}

void EvGridHeader::mouseMoveEvent(QMouseEvent *event)
{
    const int logical = logicalIndexAt(event->position().toPoint());
    if (logical != m_hovered) {
        m_hovered = logical;
        // The whole viewport is repainted because both the old and the new hovered section may
        // change whether they show their arrow.
        viewport()->update();
    }
    QHeaderView::mouseMoveEvent(event);
}

void EvGridHeader::leaveEvent(QEvent *event)
{
    if (m_hovered >= 0) {
        m_hovered = -1;
        viewport()->update();
    }
    QHeaderView::leaveEvent(event);
}

void EvGridHeader::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int logical = logicalIndexAt(pos);
    // This is remembered so the release that follows is also kept from the base header, which
    // would otherwise treat the click as a sort.
    m_pressedOnButton = event->button() == Qt::LeftButton && logical >= 0 && FilterButtonRect(logical).contains(pos);
    if (m_pressedOnButton) {
        event->accept();
        // The point under the strip's bottom-left corner, in global coordinates, lets a receiver
        // open its list just below the arrow.
        emit filterRequested(logical, mapToGlobal(FilterButtonRect(logical).bottomLeft()));
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void EvGridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressedOnButton) {
        m_pressedOnButton = false;
        event->accept();
        return;
    }
    const int logical = logicalIndexAt(event->position().toPoint());
    // Only a left-button release with Ctrl, on the section that carries the sort indicator, clears
    // it; any other release goes to the base header.
    if (logical >= 0 && (event->modifiers() & Qt::ControlModifier) && event->button() == Qt::LeftButton
        && sortIndicatorSection() == logical) {
        // Ctrl and a click on the sorted column: the data set's own order again.
        event->accept();
        setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}
