/*
 * Builds the check's and the receipt's snapshots by passing this module's description and sets to
 * the family's report-date builders.
 */
#include "filings/cim/cimsnapshot.h"

#include "filings/cim/cimmodule.h"
#include "filings/family/casesnapshot.h"

namespace filings::cim {

CaseSnapshot caseSnapshot(const TCIMCDSEx &cim, const TCIMAttsCDSEx &atts, const TCIMAttsKindCDS &kinds)
{
    return hazard::reportDateCase(module(), cim, atts, kinds);
}

ReceiptSnapshot receiptSnapshot(const TCIRCDS &record, const TCIMCDS &cim)
{
    return hazard::reportDateReceipt(module(), record, cim);
}

} // namespace filings::cim
