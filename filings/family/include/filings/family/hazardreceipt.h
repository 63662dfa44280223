#pragma once

#include <functional>

#include "filings/family/receiptcells.h"

// The acceptance receipt of the three hazardous-materials modules: the module's title, "編號："
// with the number, one header row at 18 with the premises' name, address and owner, the
// module's blocks from 28 on, one empty framed cell down to 240 and the bottom row.
namespace filings::hazard {

// Where the blocks start, and the height of one block line.
inline constexpr double kBlocksTop = 28;
inline constexpr double kLine = 7;

// What every hazardous receipt prints besides the module's blocks, as the fields display.
struct ReceiptHead {
    QString title;
    // the department's record
    qint64 number = 0;
    QString receivedAt, squad, officer;
    // the case
    QString name, address, owner;
};

// The receipt of a flammable-gas or existing-legal case: the head, the requested items and the
// report date as displayed.
struct ReportDateReceipt {
    ReceiptHead head; // its title is the module's
    qint64 kind = 0;
    QString reportDate; // PDATE
};

// Writes a module's block lines from the top of the blocks down: framed cells 7 mm high,
// vertically centred, on the current line.
class ReceiptLines
{
public:
    ReceiptLines(ReceiptCells &cells, double top) : m_cells(cells), m_y(top) {}

    double y() const { return m_y; }
    // A cell on the current line.
    void cell(double left, double width, const QString &text, CellHAlign h, CellVAlign v = CellVAlign::Center);
    // A centred label cell and its value on the current line.
    void pair(double left, double labelWidth, const QString &label, double valueWidth, const QString &value,
              CellHAlign valueAlign);
    // A block's heading across the page, centred, on a line of its own.
    void heading(const QString &text);
    // Goes to the next line.
    void next() { m_y += kLine; }

private:
    ReceiptCells &m_cells;
    double m_y;
};

// The whole receipt: the head, `blocks` from 28 on, the empty cell and the bottom row.
ReceiptCells receiptCells(const ReceiptHead &head, const std::function<void(ReceiptLines &)> &blocks);

} // namespace filings::hazard
