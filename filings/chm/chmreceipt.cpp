/*
 * Turns a receipt snapshot into cells. receiptCells gives the family receipt this module's title
 * and a callback that writes one block per requested item group, in a fixed order. Each block is a
 * heading, then labelled pairs, with next() closing each row.
 */
#include "filings/chm/chmreceipt.h"

#include "filings/chm/chmtexts.h"
#include "filings/family/kinds.h"

namespace filings::chm {

namespace {

using H = CellHAlign;
using V = CellVAlign;

// Both rows end at 190. The first runs 0+23+35 = 58, 58+23+35 = 116 and 116+23+51 = 190; in the
// second, the certificate value starts at 58+23 = 81 and runs 109.
void staffBlock(hazard::ReceiptLines &w, const QString &heading, const StaffTexts &s)
{
    w.heading(heading);
    w.pair(0, 23, s.appointed.label, 35, s.appointed.text, H::Center);
    w.pair(58, 23, s.name.label, 35, s.name.text, H::Left);
    w.pair(116, 23, s.jobs.label, 51, s.jobs.text, H::Left);
    w.next();
    w.pair(0, 23, s.certificateDate.label, 35, s.certificateDate.text, H::Center);
    w.pair(58, 23, s.certificate.label, 109, s.certificate.text, H::Left);
    w.next();
}

// A dated block with its year and a second value: the training's term or the month.
void datedBlock(hazard::ReceiptLines &w, const QString &heading, const QString &dateLabel, const QString &date,
                const QString &year, const QString &secondLabel, const QString &second)
{
    w.heading(heading);
    w.pair(0, 25, dateLabel, 25, date, H::Left);
    w.pair(50, 15, text::ReceiptYear, 15, year, H::Center);
    w.pair(80, 15, secondLabel, 15, second, H::Center);
    // An empty cell fills the row from 110 for 80, so this row also ends at 190.
    w.cell(110, 80, QString(), H::Left, V::Top);
    w.next();
}

} // namespace

ReceiptCells receiptCells(const ReceiptSnapshot &r)
{
    // The head is copied, so the title is set on the copy and the snapshot's head stays as it was.
    hazard::ReceiptHead head = r.head;
    head.title = text::ReceiptTitle;
    return hazard::receiptCells(head, [&r](hazard::ReceiptLines &w) {
        const auto any = [&r](unsigned bits) { return sharesBit(r.kind, bits); };
        if (any(1 | 16))
            staffBlock(w, text::ReceiptSupervisor, r.supervisor);
        if (any(128 | 256))
            staffBlock(w, text::ReceiptInspector, r.inspector);
        if (any(2 | 32)) {
            w.heading(text::ReceiptPlan);
            w.pair(0, 25, text::ReceiptPlanDate, 25, r.planDate, H::Left);
            w.next();
        }
        // The training and self-check blocks print the same r.year.
        if (any(4 | 64))
            datedBlock(w, text::ReceiptTraining, text::ReceiptTrainingDate, r.trainingDate, r.year, text::ReceiptTerm,
                       r.term);
        if (any(8))
            datedBlock(w, text::ReceiptSelfCheck, text::ReceiptSelfCheckDate, r.selfCheckDate, r.year,
                       text::ReceiptMonth, r.month);
    });
}

} // namespace filings::chm
