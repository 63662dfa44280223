/*
 * Supplies the number text and the shared bottom row that every receipt ends with.
 */
#include "filings/family/receiptcells.h"

#include "library/data/sqlgen.h"

namespace filings {

QString receiptNumberText(qint64 number)
{
    return QStringLiteral("編號：") + IntToZeroPadStr(number, 6);
}

void addReceiptBottomRow(ReceiptCells &cells, const QString &date, const QString &squad, const QString &officer)
{
    const auto cell = [&](double left, double width, const QString &text) {
        cells.push_back({kReceiptBottomTop, left, width, kReceiptBottomHeight, text, receiptstyle::Framed,
                         CellHAlign::Center, CellVAlign::Center});
    };
    // The six cells run edge to edge: 23+35+23+35+23+51 = 190, the full printable width.
    cell(0, 23, QStringLiteral("受理日期"));
    cell(23, 35, date);
    cell(58, 23, QStringLiteral("受理單位"));
    cell(81, 35, squad);
    cell(116, 23, QStringLiteral("受理人員"));
    cell(139, 51, officer);
}

} // namespace filings
