#pragma once

#include "filings/cgm/cgmcheck.h"
#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/cgmreceipt.h"

// Snapshots of loaded data sets for the pure check and receipt: the values of the current
// case row and of every nested row, read without moving any set's current row.
namespace filings::cgm {

CaseSnapshot caseSnapshot(const TCGMCDS &cgm, const TCGMManCDS &man, const TCGMFire2CDS &fire2,
                          const TCGMAttsCDSEx &atts, const TCGMAttsKindCDS &kinds);

// The kind rows of an open kind set, in its order.
std::vector<AttachmentKindRow> kindRows(const TCGMAttsKindCDS &kinds);

ReceiptSnapshot receiptSnapshot(const TCGRCDS &record, const TCGMCDS &cgm, const TCGMManCDS &man,
                                const TCGMFire2CDS &fire2);

} // namespace filings::cgm
