#pragma once

// The cells every receipt shares, as the tests expect them: framed cells, the hazardous
// modules' head, the cell reaching down to the bottom row and the bottom row itself.

#include <initializer_list>

#include "filings/family/receiptcells.h"
#include "support/utf8.h"

namespace receipttest {

using filings::ReceiptCell;
using filings::ReceiptCells;
using H = filings::CellHAlign;
using V = filings::CellVAlign;

inline ReceiptCell framed(double top, double left, double width, double height, const QString &text, H h = H::Center,
                          V v = V::Center)
{
    return {top, left, width, height, text, filings::receiptstyle::Framed, h, v};
}

inline ReceiptCell framed(double top, double left, double width, double height, const char *text, H h = H::Center,
                          V v = V::Center)
{
    return framed(top, left, width, height, u(text), h, v);
}

// The hazardous modules' title, number, and the place's name, address and owner.
inline ReceiptCells hazardHead(const char *title, const char *number, const char *name, const char *address,
                               const char *owner)
{
    return {{5, 0, 190, 10, u(title), filings::receiptstyle::Title, H::Center, V::Top},
            {12, 0, 190, 5, u(number), filings::receiptstyle::Plain, H::Right, V::Top},
            framed(18, 0, 15, 10, "場所\n名稱"),
            framed(18, 15, 65, 10, name, H::Left),
            framed(18, 80, 15, 10, "場所\n地址"),
            framed(18, 95, 65, 10, address, H::Left),
            framed(18, 160, 15, 10, "管理\n權人"),
            framed(18, 175, 15, 10, owner, H::Left)};
}

// The framed cell from `top` down to the bottom row, with the text it holds.
inline ReceiptCell downToBottom(double top, const QString &text = {})
{
    return framed(top, 0, 190, 240 - top, text, H::Left, V::Top);
}

// When, where and by whom the case was received.
inline ReceiptCells bottomRow(const char *receivedAt, const char *squad, const char *officer)
{
    return {framed(240, 0, 23, 17, "受理日期"),   framed(240, 23, 35, 17, receivedAt),
            framed(240, 58, 23, 17, "受理單位"),  framed(240, 81, 35, 17, squad),
            framed(240, 116, 23, 17, "受理人員"), framed(240, 139, 51, 17, officer)};
}

inline ReceiptCells join(std::initializer_list<ReceiptCells> parts)
{
    ReceiptCells out;
    for (const ReceiptCells &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace receipttest
