#pragma once

#include "filings/family/hazardreceipt.h"

// The acceptance receipt of a flammable high-pressure gas case as cells.
namespace filings::cim {

using ReceiptSnapshot = hazard::ReportDateReceipt;

// One line per requested item from 28 on, 7 mm each: "安全技術人員" (bit 1); "既設合法" with a
// line of "提報日期" and the date (bit 2, 14 mm); "液化石油氣容儲證明書" (4);
// "燃氣熱水器承裝業技術士" (8).
ReceiptCells receiptCells(const ReceiptSnapshot &r);

} // namespace filings::cim
