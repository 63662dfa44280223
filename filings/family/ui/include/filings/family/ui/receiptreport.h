#pragma once

#include "filings/family/receiptcells.h"

class QObject;
class QWidget;
class TCodeRep;

namespace filings::ui {

// The receipt's report from its cells: the styles "1" (標楷體 12), "2" (標楷體 12, framed) and
// "3" (標楷體 18), an A4 portrait page (printable 190 x 270 mm) and one stretching title band
// of height 1 holding a memo view per cell.
TCodeRep *NewReceiptReport(QObject *owner, const ReceiptCells &cells);

// Builds the report owned by `window`, shows it (ShowReport: the preview) and frees it.
void ShowReceipt(QWidget *window, const ReceiptCells &cells);

} // namespace filings::ui
