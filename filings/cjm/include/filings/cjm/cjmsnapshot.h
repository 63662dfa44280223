#pragma once

#include "filings/cjm/cjmcheck.h"
#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/cjmreceipt.h"

// Snapshots of loaded data sets for the pure check and receipt: the values of the current case
// row and of every attachment and kind row, read without moving any set's current row.
namespace filings::cjm {

CaseSnapshot caseSnapshot(const TCJMCDSEx &cjm, const TCJMAttsCDSEx &atts, const TCJMAttsKindCDS &kinds);

// The kind rows of an open kind set, in its order.
std::vector<AttachmentKindRow> kindRows(const TCJMAttsKindCDS &kinds);

ReceiptSnapshot receiptSnapshot(const TCJRCDS &record, const TCJMCDS &cjm);

} // namespace filings::cjm
