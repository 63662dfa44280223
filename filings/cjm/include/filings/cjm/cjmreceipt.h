#pragma once

#include "filings/family/hazardreceipt.h"

// The acceptance receipt of an existing-legal case as cells.
namespace filings::cjm {

using ReceiptSnapshot = hazard::ReportDateReceipt;

// With bit 1 the block "既設合法" at 28 and "提報日期" with the report date at 35, so the empty
// cell starts at 42; without it the empty cell starts at 28.
ReceiptCells receiptCells(const ReceiptSnapshot &r);

} // namespace filings::cjm
