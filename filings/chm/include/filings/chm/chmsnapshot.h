#pragma once

#include "filings/chm/chmcheck.h"
#include "filings/chm/chmdatasets.h"
#include "filings/chm/chmreceipt.h"

// Snapshots of loaded data sets for the pure check and receipt: the values of the current case
// row, of the first row of each staff set and of every attachment and kind row, read without
// moving any set's current row.
namespace filings::chm {

using CaseSets = filings::CaseSetsOf<CaseShape>;
using ReceiptSets = filings::ReceiptSetsOf<CaseShape>;

CaseSnapshot caseSnapshot(const CaseSets &sets, const TCHMAttsKindCDS &kinds);

ReceiptSnapshot receiptSnapshot(const TCHRCDS &record, const ReceiptSets &sets);

} // namespace filings::chm
