#pragma once

#include "filings/cim/cimcheck.h"
#include "filings/cim/cimdatasets.h"
#include "filings/cim/cimreceipt.h"

// Snapshots of loaded data sets for the pure check and receipt: the family's case and receipt
// heads and the report date.
namespace filings::cim {

CaseSnapshot caseSnapshot(const TCIMCDSEx &cim, const TCIMAttsCDSEx &atts, const TCIMAttsKindCDS &kinds);

ReceiptSnapshot receiptSnapshot(const TCIRCDS &record, const TCIMCDS &cim);

} // namespace filings::cim
