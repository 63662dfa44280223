/*
 * Lays out a receipt as a list of positioned cells. The fixed part is a title, the receipt number
 * and a framed row for place name, address and owner. The caller's blocks are then written line by
 * line through ReceiptLines from kBlocksTop. A framed filler reaches down to kReceiptBottomTop,
 * and the bottom row holds the received time, squad and officer.
 */
#include "filings/family/hazardreceipt.h"

#include "filings/family/hazardtexts.h"

namespace filings::hazard {

using H = CellHAlign;
using V = CellVAlign;

void ReceiptLines::cell(double left, double width, const QString &text, CellHAlign h, CellVAlign v)
{
    // Each cell sits at the current line's y with height kLine and a frame; cell does not move y,
    // so several cells can share one line.
    m_cells.push_back({m_y, left, width, kLine, text, receiptstyle::Framed, h, v});
}

void ReceiptLines::pair(double left, double labelWidth, const QString &label, double valueWidth, const QString &value,
                        CellHAlign valueAlign)
{
    // The label is centred, and the value starts at left plus labelWidth.
    cell(left, labelWidth, label, H::Center);
    cell(left + labelWidth, valueWidth, value, valueAlign);
}

void ReceiptLines::heading(const QString &text)
{
    // A heading spans the full width and then moves on to the next line.
    cell(0, kReceiptWidth, text, H::Center);
    next();
}

ReceiptCells receiptCells(const ReceiptHead &head, const std::function<void(ReceiptLines &)> &blocks)
{
    ReceiptCells cells;
    const auto add = [&cells](double top, double left, double width, double height, const QString &text,
                              const QString &style, H h, V v) {
        cells.push_back({top, left, width, height, text, style, h, v});
    };
    using receiptstyle::Framed;
    add(5, 0, kReceiptWidth, 10, head.title, receiptstyle::Title, H::Center, V::Top);
    add(12, 0, kReceiptWidth, 5, receiptNumberText(head.number), receiptstyle::Plain, H::Right, V::Top);
    // At top 18 the three label-value pairs sit side by side: labels 15 wide at 0, 80 and 160, and
    // values 65, 65 and 15 wide right after them.
    add(18, 0, 15, 10, text::ReceiptPlaceName, Framed, H::Center, V::Center);
    add(18, 15, 65, 10, head.name, Framed, H::Left, V::Center);
    add(18, 80, 15, 10, text::ReceiptPlaceAddress, Framed, H::Center, V::Center);
    add(18, 95, 65, 10, head.address, Framed, H::Left, V::Center);
    add(18, 160, 15, 10, text::ReceiptOwner, Framed, H::Center, V::Center);
    add(18, 175, 15, 10, head.owner, Framed, H::Left, V::Center);

    ReceiptLines lines(cells, kBlocksTop);
    // Without blocks, lines.y() is still kBlocksTop, so the filler starts there.
    if (blocks)
        blocks(lines);
    const double y = lines.y();
    // The filler's height is the space left between the last block line and kReceiptBottomTop, so
    // the frame reaches the bottom row however many lines the blocks wrote.
    add(y, 0, kReceiptWidth, kReceiptBottomTop - y, QString(), Framed, H::Left, V::Top);
    addReceiptBottomRow(cells, head.receivedAt, head.squad, head.officer);
    return cells;
}

} // namespace filings::hazard
