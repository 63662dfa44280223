#pragma once

#include <QStringList>
#include <vector>

#include "filings/family/checks.h"

// The submission check of an existing-legal case over a snapshot of the rows loaded afresh from
// the server.
namespace filings::cjm {

// What the check reads of a case; labels are the display labels of the fields.
struct CaseSnapshot {
    qint64 kind = 0;                                   // CJMKIND
    CheckedValue squadName, name, address, reportDate; // S203NAME, CJMNAME, CJMADDR, PDATE
    std::vector<AttachmentRow> attachments;            // in the set's order
    std::vector<AttachmentKindRow> kinds;              // in the provider's order
};

// Every problem of the case in the check's order; empty when the case may be filed:
// the squad, the premises' name and address, the report date (bit 1), "未有任何上傳附件",
// then attachment by attachment its kind, its upload and, for the kind "既設合法", a name
// without "pdf"; last the required kinds of the case that no attachment carries, codes
// compared by value when both are whole numbers ("01" is "1"), else as trimmed text.
QStringList submissionProblems(const CaseSnapshot &c);

} // namespace filings::cjm
