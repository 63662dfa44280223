/*
 * Packs items in a single row or column. Each entry carries a vertical and a horizontal alignment
 * and an optional designed extent (-1 for none). Along the main axis, setGeometry places entries
 * in three blocks: leading items from the start, client and centred items in the middle, and
 * trailing items against the end. Within each block, items keep their insertion order. Client
 * items with no extent share the length the others leave over, and no client item goes below its
 * minimum. Across the axis, each entry is laid at the top or left, centred, trailing, or full
 * width, depending on its other alignment.
 */
#include "library/ui/evgrouplayout.h"

#include <QWidget>

EvGroupLayout::EvGroupLayout(Qt::Orientation orientation, QWidget *parent) : QLayout(parent), m_orientation(orientation)
{
    // Margins start at zero; owners such as TevLayoutGroup set their own later.
    setContentsMargins(0, 0, 0, 0);
}

EvGroupLayout::~EvGroupLayout()
{
    // Only the QLayoutItem wrappers are deleted here. Deleting a QWidgetItem does not delete its
    // widget, which stays owned by its parent.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void EvGroupLayout::setOrientation(Qt::Orientation orientation)
{
    if (m_orientation == orientation)
        return;
    m_orientation = orientation;
    invalidate();
}

void EvGroupLayout::addWidget(QWidget *widget, TdxLayoutAlignVert vert, TdxLayoutAlignHorz horz)
{
    addChildWidget(widget);
    // addChildWidget reparents the widget to the layout's parent widget. An extent of -1 means the
    // size comes from the item's size hint.
    m_entries.append({new QWidgetItem(widget), vert, horz, -1});
    invalidate();
}

void EvGroupLayout::addItem(QLayoutItem *item)
{
    // Items added through the generic QLayout path are packed top-left, with no extent.
    m_entries.append({item, avTop, ahLeft, -1});
    invalidate();
}

EvGroupLayout::Entry *EvGroupLayout::find(QWidget *widget)
{
    for (Entry &e : m_entries)
        if (e.item->widget() == widget)
            return &e;
    return nullptr;
}

const EvGroupLayout::Entry *EvGroupLayout::find(QWidget *widget) const
{
    // A single lookup serves both overloads; the const one only reads through the pointer it
    // returns.
    return const_cast<EvGroupLayout *>(this)->find(widget);
}

void EvGroupLayout::setItemAlignment(QWidget *widget, TdxLayoutAlignVert vert, TdxLayoutAlignHorz horz)
{
    if (Entry *e = find(widget)) {
        e->vert = vert;
        e->horz = horz;
        invalidate();
    }
}

TdxLayoutAlignVert EvGroupLayout::alignVert(QWidget *widget) const
{
    const Entry *e = find(widget);
    return e ? e->vert : avTop;
}

TdxLayoutAlignHorz EvGroupLayout::alignHorz(QWidget *widget) const
{
    const Entry *e = find(widget);
    return e ? e->horz : ahLeft;
}

int EvGroupLayout::indexOfWidget(QWidget *widget) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).item->widget() == widget)
            return i;
    return -1;
}

void EvGroupLayout::moveWidget(QWidget *widget, int index)
{
    const int from = indexOfWidget(widget);
    if (from < 0)
        return;
    // The target index is clamped into the list, so with 3 entries a request for 10 moves the
    // widget to index 2. The list is known to be non-empty here because from is valid.
    m_entries.move(from, qBound(0, index, int(m_entries.size()) - 1));
    invalidate();
}

void EvGroupLayout::setExtent(QWidget *widget, int extent)
{
    if (Entry *e = find(widget)) {
        e->extent = extent;
        invalidate();
    }
}

int EvGroupLayout::extent(QWidget *widget) const
{
    const Entry *e = find(widget);
    return e ? e->extent : -1;
}

int EvGroupLayout::count() const
{
    return int(m_entries.size());
}

QLayoutItem *EvGroupLayout::itemAt(int index) const
{
    // Out-of-range indices return null, which is how QLayout iteration knows it has reached the
    // end.
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

QLayoutItem *EvGroupLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    // The caller now owns the returned item, as the destructor's loop relies on.
    QLayoutItem *item = m_entries.takeAt(index).item;
    invalidate();
    return item;
}

bool EvGroupLayout::isClientAlong(const Entry &e) const
{
    // Asks whether the item stretches along the packing direction: its horizontal alignment in a
    // row, its vertical alignment in a column.
    return m_orientation == Qt::Horizontal ? e.horz == ahClient : e.vert == avClient;
}

bool EvGroupLayout::isClientAcross(const Entry &e) const
{
    return m_orientation == Qt::Horizontal ? e.vert == avClient : e.horz == ahClient;
}

// A set extent wins over the size hint, but neither may go below the minimum. For example, an
// extent of 50 with a minimum of 80 gives 80.
int EvGroupLayout::designedAlong(const Entry &e) const
{
    const int minimum = along(e.item->minimumSize());
    if (e.extent >= 0)
        return qMax(e.extent, minimum);
    return qMax(along(e.item->sizeHint()), minimum);
}

int EvGroupLayout::thicknessOf(const Entry &e, int crossLength) const
{
    // Client items take the whole cross length; others take their hint capped at it. Either way
    // the result is raised to the minimum, itself capped. With a cross length of 100, a hint of
    // 140 and a minimum of 30, a non-client item gets 100.
    int thick = isClientAcross(e) ? crossLength : qMin(across(e.item->sizeHint()), crossLength);
    return qMax(thick, qMin(across(e.item->minimumSize()), crossLength));
}

int EvGroupLayout::designedAlong(const Entry &e, int thickness) const
{
    // Only a column asks height-for-width, and only for items without an explicit extent. The
    // height is then measured at the width the item will actually get.
    if (m_orientation == Qt::Vertical && e.extent < 0 && e.item->hasHeightForWidth())
        return qMax(e.item->heightForWidth(thickness), e.item->minimumSize().height());
    return designedAlong(e);
}

bool EvGroupLayout::hasHeightForWidth() const
{
    // Rows never report height-for-width, so Qt will not call heightForWidth on them.
    if (m_orientation != Qt::Vertical)
        return false;
    for (const Entry &e : m_entries)
        if (!e.item->isEmpty() && e.item->hasHeightForWidth())
            return true;
    return false;
}

int EvGroupLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // The cross length is the width inside the margins, the same one setGeometry uses for
    // thicknessOf.
    const int crossLength = width - m.left() - m.right();
    int total = 0, visible = 0;
    for (const Entry &e : m_entries) {
        if (e.item->isEmpty())
            continue;
        ++visible;
        total += designedAlong(e, thicknessOf(e, crossLength));
    }
    if (visible > 1)
        total += (visible - 1) * spacing();
    return total + m.top() + m.bottom();
}

QSize EvGroupLayout::calcSize(bool minimum) const
{
    int total = 0, thickness = 0, visible = 0;
    for (const Entry &e : m_entries) {
        if (e.item->isEmpty())
            continue;
        ++visible;
        const bool client = isClientAlong(e);
        // For the minimum size, client items with no extent count only their own minimum, since
        // they can shrink to it. Every other item counts its full designed length.
        total += (minimum && client && e.extent < 0) ? along(e.item->minimumSize()) : designedAlong(e);
        thickness = qMax(thickness, across(minimum ? e.item->minimumSize() : e.item->sizeHint()));
    }
    if (visible > 1)
        total += (visible - 1) * spacing();
    const QMargins m = contentsMargins();
    // Length and thickness are mapped back onto width and height according to the orientation.
    const QSize s = m_orientation == Qt::Horizontal ? QSize(total, thickness) : QSize(thickness, total);
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize EvGroupLayout::sizeHint() const
{
    return calcSize(false);
}

QSize EvGroupLayout::minimumSize() const
{
    return calcSize(true);
}

Qt::Orientations EvGroupLayout::expandingDirections() const
{
    // Only visible items decide the directions, and only their client alignments count.
    Qt::Orientations o;
    for (const Entry &e : m_entries) {
        if (e.item->isEmpty())
            continue;
        if (e.horz == ahClient)
            o |= Qt::Horizontal;
        if (e.vert == avClient)
            o |= Qt::Vertical;
    }
    return o;
}

void EvGroupLayout::setGeometry(const QRect &rect)
{
    // The base call records the rectangle, so geometry() reports it.
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int start = horizontal ? area.left() : area.top();
    const int length = horizontal ? area.width() : area.height();
    const int crossStart = horizontal ? area.top() : area.left();
    const int crossLength = horizontal ? area.height() : area.width();

    // extents holds the final main-axis length per entry; hidden entries keep 0 and are skipped
    // when placing.
    QList<int> extents(m_entries.size(), 0);
    int fixedTotal = 0, clientCount = 0, clientMinimum = 0, visible = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries.at(i);
        if (e.item->isEmpty())
            continue;
        ++visible;
        // Client items without an extent are sized only after the fixed lengths are known; for now
        // only their minimums are summed.
        if (isClientAlong(e) && e.extent < 0) {
            ++clientCount;
            clientMinimum += along(e.item->minimumSize());
        } else {
            extents[i] = designedAlong(e, thicknessOf(e, crossLength));
            fixedTotal += extents[i];
        }
    }
    const int gaps = visible > 1 ? (visible - 1) * spacing() : 0;
    // free is what remains after fixed items and gaps, never negative.
    int free = qMax(0, length - fixedTotal - gaps);
    // Client items share the free length equally, none below its minimum.
    if (clientCount > 0) {
        // When the free space is below the clients' minimums, the minimums are used and the block
        // overflows. Each share is the rest divided by the clients still unserved. For example,
        // with 100 free and 3 clients of minimum 10, the shares come out 33, 33 and 34.
        int left = qMax(free, clientMinimum), remaining = clientCount;
        for (int i = 0; i < m_entries.size(); ++i) {
            const Entry &e = m_entries.at(i);
            if (e.item->isEmpty() || !isClientAlong(e) || e.extent >= 0)
                continue;
            const int share = left / remaining;
            extents[i] = qMax(share, along(e.item->minimumSize()));
            left -= extents[i];
            --remaining;
        }
        // Clients fill the whole free length, so none is left to centre anything with.
        free = 0;
    }

    // Positions entry i at pos on the main axis. Across the axis it takes its thickness and is
    // pushed to the centre or the far side, according to its cross-axis alignment.
    auto place = [&](int i, int pos) {
        const Entry &e = m_entries.at(i);
        const int thick = thicknessOf(e, crossLength);
        int crossPos = crossStart;
        const bool centre = horizontal ? e.vert == avCenter : e.horz == ahCenter;
        const bool trailing = horizontal ? e.vert == avBottom : e.horz == ahRight;
        if (centre)
            crossPos += (crossLength - thick) / 2;
        else if (trailing)
            crossPos += crossLength - thick;
        const QRect r = horizontal ? QRect(pos, crossPos, extents[i], thick) : QRect(crossPos, pos, thick, extents[i]);
        e.item->setGeometry(r);
    };
    // Block membership comes from the main-axis alignment, while place uses the cross-axis one.
    auto kindOf = [&](const Entry &e) {
        // 0 leading, 1 client or centre (middle block), 2 trailing
        const bool trailing = horizontal ? e.horz == ahRight : e.vert == avBottom;
        const bool middle =
            horizontal ? (e.horz == ahClient || e.horz == ahCenter) : (e.vert == avClient || e.vert == avCenter);
        return trailing ? 2 : middle ? 1 : 0;
    };

    // Leading block from the start, in creation order.
    int pos = start;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).item->isEmpty() || kindOf(m_entries.at(i)) != 0)
            continue;
        place(i, pos);
        pos += extents[i] + spacing();
    }
    // Trailing block against the end, still in creation order from left to right.
    int trailingTotal = 0;
    for (int i = 0; i < m_entries.size(); ++i)
        if (!m_entries.at(i).item->isEmpty() && kindOf(m_entries.at(i)) == 2)
            trailingTotal += extents[i] + spacing();
    // Middle block: client items fill it; centred ones sit in the middle of the free length.
    int mid = pos + (clientCount == 0 ? free / 2 : 0);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).item->isEmpty() || kindOf(m_entries.at(i)) != 1)
            continue;
        place(i, mid);
        mid += extents[i] + spacing();
    }
    // The example is a length of 300 from 0, trailing items of 40 and 60, and spacing 5.
    // trailingTotal is 110 and the tail starts at 195. The items then take 195 to 235 and 240 to
    // 300, ending flush with the edge. qMax keeps the trailing block from starting before the
    // middle block ends.
    int tail = qMax(mid, start + length - trailingTotal + spacing());
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).item->isEmpty() || kindOf(m_entries.at(i)) != 2)
            continue;
        place(i, tail);
        tail += extents[i] + spacing();
    }
}
