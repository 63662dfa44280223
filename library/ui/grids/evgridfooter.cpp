/*
 * Paints a strip of per-column texts under a tree view, lined up with the view's header sections.
 * The constructor ties a repaint to every header resize, move and geometry change and to
 * horizontal scrolling. Each paint therefore works out cell positions afresh from the header and
 * reads the texts from textOf. setStyleSheet supplies the font, background and pen colour used by
 * that paint.
 */
#include "evgridfooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>

#include "library/ui/grids/evgridstyle.h"

EvGridFooter::EvGridFooter(QTreeView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    QHeaderView *header = view->header();
    auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void EvGridFooter::setStyleSheet(const TevGridStyleSheet *sheet)
{
    m_sheet = sheet;
    if (sheet)
        setFont(sheet->fontOf(sheet->Footer));
    updateGeometry();
    update();
}

QSize EvGridFooter::sizeHint() const
{
    // The height is one line of the footer font plus 8 pixels, which leaves room for the two-pixel
    // insets cellRect applies at top and bottom.
    return {m_view->width(), fontMetrics().height() + 8};
}

int EvGridFooter::viewportOffset() const
{
    // The footer is a sibling of the view: compare both through their window.
    const QWidget *top = window();
    // sectionViewportPosition is relative to the view's viewport, so this x difference turns it
    // into footer coordinates: a viewport at window x 20 and a footer at x 8 give an offset of 12.
    return m_view->viewport()->mapTo(top, QPoint(0, 0)).x() - mapTo(top, QPoint(0, 0)).x();
}

QRect EvGridFooter::cellRect(int column) const
{
    const QHeaderView *header = m_view->header();
    if (header->isSectionHidden(column))
        return {};
    const int x = header->sectionViewportPosition(column) + viewportOffset();
    // The insets leave one pixel at each side and two at top and bottom, so neighbouring cells are
    // drawn with a gap between them.
    return QRect(x, 0, header->sectionSize(column), height()).adjusted(1, 2, -1, -2);
}

void EvGridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_sheet && m_sheet->Footer.background)
        painter.fillRect(rect(), *m_sheet->Footer.background);
    if (m_sheet && m_sheet->Footer.text)
        painter.setPen(*m_sheet->Footer.text);
    // Clipping to the viewport's span cuts off cells that are scrolled partly out of view, instead
    // of drawing them past the grid's edges.
    painter.setClipRect(QRect(viewportOffset(), 0, m_view->viewport()->width(), height()));
    const int columns = m_view->model() ? m_view->model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column) {
        const QString text = textOf ? textOf(column) : QString();
        // A column with no text gets no frame either.
        if (text.isEmpty())
            continue;
        const QRect cell = cellRect(column);
        if (cell.isEmpty())
            continue;
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.drawText(cell.adjusted(3, 0, -3, 0), int(Qt::AlignRight | Qt::AlignVCenter), text);
    }
}
