/*
 * Fills the receipt: the snapshot's head is copied and titled, then each requested bit adds its
 * heading, and only the existing-legal plan adds a row with the report date.
 */
#include "filings/cim/cimreceipt.h"

#include "filings/cim/cimtexts.h"
#include "filings/family/kinds.h"

namespace filings::cim {

ReceiptCells receiptCells(const ReceiptSnapshot &r)
{
    // A copy, so the snapshot keeps its own title.
    hazard::ReceiptHead head = r.head;
    head.title = text::ReceiptTitle;
    return hazard::receiptCells(head, [&r](hazard::ReceiptLines &w) {
        const auto has = [&r](unsigned bit) { return sharesBit(r.kind, bit); };
        if (has(1))
            w.heading(text::ReceiptTechnicians);
        if (has(2)) {
            w.heading(text::ReceiptExistingLegal);
            w.pair(0, 25, text::ReceiptReportDate, 25, r.reportDate, CellHAlign::Left);
            w.next();
        }
        if (has(4))
            w.heading(text::ReceiptStorage);
        if (has(8))
            w.heading(text::ReceiptInstallers);
    });
}

} // namespace filings::cim
