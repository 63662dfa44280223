#include "evgridheader.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace {
constexpr int kButtonWidth = 14;
}

EvGridHeader::EvGridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSortIndicatorShown(true);
    setSortIndicator(-1, Qt::AscendingOrder);
    setHighlightSections(false);
}

QRect EvGridHeader::buttonIn(const QRect &section) const
{
    return QRect(section.right() - kButtonWidth + 1, section.top(), kButtonWidth, section.height());
}

QRect EvGridHeader::FilterButtonRect(int logicalIndex) const
{
    if (isSectionHidden(logicalIndex))
        return {};
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return buttonIn(section);
}

void EvGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    const QRect button = buttonIn(rect);
    const bool filtered = isFiltered && isFiltered(logicalIndex);
    QStyleOption option;
    option.initFrom(this);
    option.rect = QRect(button.center().x() - 4, button.center().y() - 3, 9, 7);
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

void EvGridHeader::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int logical = logicalIndexAt(pos);
    m_pressedOnButton = event->button() == Qt::LeftButton && logical >= 0 && FilterButtonRect(logical).contains(pos);
    if (m_pressedOnButton) {
        event->accept();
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
    if (logical >= 0 && (event->modifiers() & Qt::ControlModifier) && event->button() == Qt::LeftButton
        && sortIndicatorSection() == logical) {
        // Ctrl and a click on the sorted column: the data set's own order again.
        event->accept();
        setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}
