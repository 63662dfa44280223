/*
 * Adapts the loaded existing-legal data sets for the pure check and receipt by passing them, with
 * the module description, to the family's report-date snapshot builders.
 */
#include "filings/cjm/cjmsnapshot.h"

#include "filings/cjm/cjmmodule.h"
#include "filings/family/casesnapshot.h"

namespace filings::cjm {

CaseSnapshot caseSnapshot(const TCJMCDSEx &cjm, const TCJMAttsCDSEx &atts, const TCJMAttsKindCDS &kinds)
{
    return hazard::reportDateCase(module(), cjm, atts, kinds);
}

ReceiptSnapshot receiptSnapshot(const TCJRCDS &record, const TCJMCDS &cjm)
{
    return hazard::reportDateReceipt(module(), record, cjm);
}

} // namespace filings::cjm
