#pragma once

#include <QStringList>
#include <vector>

#include "filings/family/checks.h"
#include "filings/family/hazardcheck.h"

// The submission check of a flammable high-pressure gas case over a snapshot of the rows
// loaded afresh from the server. The technician, storage and installer lists are not examined.
namespace filings::cim {

// What the check reads of a case; labels are the display labels of the fields.
using CaseSnapshot = hazard::ReportDateCase;

// Every problem of the case in the check's order; empty when the case may be filed:
// the squad, the premises' name and address, the report date for the existing-legal plan
// (bit 2), the attachments (none at all; per attachment its kind, its upload and the PDF rule
// of its kind row: a kind for the existing-legal plan (2) or for the storage certificate (4)
// wants "pdf" somewhere in the file's name), then the required kinds of the case that no
// attachment carries, codes compared by value when both are whole numbers, else as text.
QStringList submissionProblems(const CaseSnapshot &c);

} // namespace filings::cim
