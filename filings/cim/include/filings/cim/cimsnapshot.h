#pragma once

#include "filings/cim/cimcheck.h"
#include "filings/cim/cimdatasets.h"
#include "filings/cim/cimreceipt.h"

// Snapshots of loaded data sets for the pure check and receipt: the values of the current case
// row and of every attachment and kind row, read without moving any set's current row.
namespace filings::cim {

CaseSnapshot caseSnapshot(const TCIMCDSEx &cim, const TCIMAttsCDSEx &atts, const TCIMAttsKindCDS &kinds);

// The kind rows of an open kind set, in its order.
std::vector<AttachmentKindRow> kindRows(const TCIMAttsKindCDS &kinds);

ReceiptSnapshot receiptSnapshot(const TCIRCDS &record, const TCIMCDS &cim);

} // namespace filings::cim
