#pragma once

#include <optional>

#include "filings/family/receiptcells.h"

// The acceptance receipt of a fire-prevention case as cells, from what the department's
// record and the case hold.
namespace filings::cgm {

struct ReceiptSnapshot {
    // the department's record
    qint64 number = 0;  // CGRNO
    QString receivedAt; // CGRDATE as displayed
    QString squad;      // S203NAME
    QString officer;    // USERNAME
    // the case
    qint64 kind = 0;              // CGMKIND
    QString name, address, owner; // CGMNAME, CGMADDR, CGMMAN
    QString applyDate;            // the case's CGADATE as displayed
    // the manager row, when the case has one
    bool hasManager = false;
    LabelledText appointed, managerName, jobs, certificateDate, certificate; // UDATE, UNAME, UJOBS, PASSDATE, PASSID
    std::optional<LabelledText> office;                                      // TOFFICE, unless null
    // the training row (labels even without a row)
    LabelledText trainingDate, year, term; // TDATE, TYEAR, TSEQ
};

ReceiptCells receiptCells(const ReceiptSnapshot &r);

} // namespace filings::cgm
