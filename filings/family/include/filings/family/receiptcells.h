#pragma once

#include <QString>
#include <vector>

// An acceptance receipt as a list of text cells in millimetres on one A4 portrait page
// (printable 190 x 270 mm). A module computes its cells from the loaded rows; the window turns
// them into the report's memo views. Nothing here knows a window or a report.
namespace filings {

enum class CellHAlign { Left, Center, Right };
enum class CellVAlign { Top, Center, Bottom };

// The three styles every receipt uses: "1" 標楷體 12, "2" 標楷體 12 framed, "3" 標楷體 18.
namespace receiptstyle {
inline const QString Plain = QStringLiteral("1");
inline const QString Framed = QStringLiteral("2");
inline const QString Title = QStringLiteral("3");
} // namespace receiptstyle

struct ReceiptCell {
    double top = 0;
    double left = 0;
    double width = 0;
    double height = 0;
    QString text;
    QString style;
    CellHAlign hAlign = CellHAlign::Left;
    CellVAlign vAlign = CellVAlign::Top;

    bool operator==(const ReceiptCell &) const = default;
};

using ReceiptCells = std::vector<ReceiptCell>;

// A field as a receipt prints it: its display label and its display text.
struct LabelledText {
    QString label;
    QString text;
};

// The receipt's printable page.
inline constexpr double kReceiptWidth = 190;
inline constexpr double kReceiptHeight = 270;
// Where the bottom row of every receipt starts, and its height.
inline constexpr double kReceiptBottomTop = 240;
inline constexpr double kReceiptBottomHeight = 17;

// "編號：" and the receipt number with leading zeros to six digits (longer numbers in full).
QString receiptNumberText(qint64 number);

// The bottom row at 240, 17 mm high, framed and centred: "受理日期", the date, "受理單位", the
// squad, "受理人員", the officer.
void addReceiptBottomRow(ReceiptCells &cells, const QString &date, const QString &squad, const QString &officer);

} // namespace filings
