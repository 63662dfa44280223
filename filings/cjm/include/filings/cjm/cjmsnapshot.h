#pragma once

#include "filings/cjm/cjmcheck.h"
#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/cjmreceipt.h"

// Snapshots of loaded data sets for the pure check and receipt: the family's case and receipt
// heads and the report date.
namespace filings::cjm {

CaseSnapshot caseSnapshot(const TCJMCDSEx &cjm, const TCJMAttsCDSEx &atts, const TCJMAttsKindCDS &kinds);

ReceiptSnapshot receiptSnapshot(const TCJRCDS &record, const TCJMCDS &cjm);

} // namespace filings::cjm
