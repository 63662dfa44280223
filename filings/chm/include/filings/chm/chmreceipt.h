#pragma once

#include "filings/family/hazardreceipt.h"

// The acceptance receipt of a public hazardous-materials case as cells.
namespace filings::chm {

// A staff row as the receipt prints it (labels even without a row).
struct StaffTexts {
    LabelledText appointed, name, jobs, certificateDate, certificate; // UDATE, UNAME, UJOBS, PASSDATE, PASSID
};

struct ReceiptSnapshot {
    hazard::ReceiptHead head; // its title is the module's
    qint64 kind = 0;          // CHMKIND
    StaffTexts supervisor;    // the first row of qCHMMan
    StaffTexts inspector;     // the first row of qCHMMa2
    QString planDate;         // FDATE as displayed
    QString trainingDate;     // TDATE
    QString year, term;       // LYEAR, LSEQ
    QString selfCheckDate;    // SDATE
    QString month;            // LMONTH
};

// The blocks, each only for its requested items: the supervisor (bits 1, 16) and the inspector
// (128, 256) 21 mm each, the plan (2, 32), the training (4, 64) and the self-inspection (8)
// 14 mm each.
ReceiptCells receiptCells(const ReceiptSnapshot &r);

} // namespace filings::chm
