/*
 * Builds the existing-legal receipt from the family's receipt head under this module's title,
 * adding the report-date block only when bit 1 is set.
 */
#include "filings/cjm/cjmreceipt.h"

#include "filings/cjm/cjmtexts.h"
#include "filings/family/kinds.h"

namespace filings::cjm {

ReceiptCells receiptCells(const ReceiptSnapshot &r)
{
    hazard::ReceiptHead head = r.head;
    // A copy, so the title is changed without touching the snapshot's head.
    head.title = text::ReceiptTitle;
    return hazard::receiptCells(head, [&r](hazard::ReceiptLines &w) {
        if (!sharesBit(r.kind, 1))
            return;
        w.heading(text::ReceiptExistingLegal);
        w.pair(0, 25, text::ReceiptReportDate, 25, r.reportDate, CellHAlign::Left);
        w.next();
    });
}

} // namespace filings::cjm
