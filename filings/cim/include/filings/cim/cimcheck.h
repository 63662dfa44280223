#pragma once

#include <QStringList>
#include <vector>

#include "filings/family/checks.h"

// The submission check of a flammable high-pressure gas case over a snapshot of the rows
// loaded afresh from the server. The technician, storage and installer lists are not examined.
namespace filings::cim {

// What the check reads of a case; labels are the display labels of the fields.
struct CaseSnapshot {
    qint64 kind = 0;                        // CIMKIND
    CheckedValue squadName, name, address;  // S203NAME, CIMNAME, CIMADDR
    CheckedValue reportDate;                // PDATE "提報日期"
    std::vector<AttachmentRow> attachments; // in the set's order
    std::vector<AttachmentKindRow> kinds;   // in the provider's order
};

// Every problem of the case in the check's order; empty when the case may be filed:
// the squad, the premises' name and address, the report date for the existing-legal plan
// (bit 2), the attachments (none at all; per attachment its kind, its upload and the PDF rule
// of its kind row: a kind for the existing-legal plan (2) or for the storage certificate (4)
// wants "pdf" somewhere in the file's name), then the required kinds of the case that no
// attachment carries, codes compared by value when both are whole numbers, else as text.
QStringList submissionProblems(const CaseSnapshot &c);

} // namespace filings::cim
