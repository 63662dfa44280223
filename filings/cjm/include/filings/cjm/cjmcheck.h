#pragma once

#include <QStringList>
#include <vector>

#include "filings/family/checks.h"
#include "filings/family/hazardcheck.h"

// The submission check of an existing-legal case over a snapshot of the rows loaded afresh from
// the server.
namespace filings::cjm {

// What the check reads of a case; labels are the display labels of the fields.
using CaseSnapshot = hazard::ReportDateCase;

// Every problem of the case in the check's order; empty when the case may be filed:
// the squad, the premises' name and address, the report date (bit 1), "未有任何上傳附件",
// then attachment by attachment its kind, its upload and, for the kind "既設合法", a name
// without "pdf"; last the required kinds of the case that no attachment carries, codes
// compared by value when both are whole numbers ("01" is "1"), else as trimmed text.
QStringList submissionProblems(const CaseSnapshot &c);

} // namespace filings::cjm
